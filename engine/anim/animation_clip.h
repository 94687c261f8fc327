#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A procedural clip: a duration, looping or not, and a function that poses the animated object
// (moves transforms, sets colours, alpha, ...). Clips are shared between animators, so
// everything they touch is reached through the object they are given.
class AnimationClip {
 public:
  // Poses `target` at `time` seconds into the clip (0..length) and `normalized` (time / length).
  using Sampler = std::function<void(GameObject& target, float time, float normalized)>;
  using EventCallback = std::function<void(GameObject& target)>;

  struct Event {
    float time = 0.0f;  // seconds into the clip, within 0..length
    std::string name;
    EventCallback callback;  // may be empty: the animator still raises the event by name
  };

  AnimationClip() = default;
  AnimationClip(std::string clipName, float seconds, bool looping, Sampler sampler = {});

  std::string name;
  // Seconds; negative or non-finite values count as 0 (a clip that is over at once).
  float length = 1.0f;
  bool loop = false;
  Sampler sample;

  // Fires once per pass when playback reaches `time` (clamped into the clip). Returns *this so
  // events chain while building.
  AnimationClip& AddEvent(float time, std::string eventName, EventCallback callback = {});
  // In time order.
  const std::vector<Event>& events() const { return events_; }

  // The usable length (see length).
  float duration() const;

 private:
  std::vector<Event> events_;
};

}  // namespace engine
