/*
 * Stores a clip's data and keeps its events sorted by time, so playback can walk them in order and
 * stop early.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationClip::AnimationClip(std::string clipName, float seconds, bool looping, Sampler sampler)
    : name(std::move(clipName)), length(seconds), loop(looping), sample(std::move(sampler)) {}

float AnimationClip::duration() const {
  return std::isfinite(length) && length > 0.0f ? length : 0.0f;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string eventName, EventCallback callback) {
  // Clamped against the current length: in a 2 s clip, an event at 5 lands on 2.
  const float t = std::isfinite(time) ? std::clamp(time, 0.0f, duration()) : 0.0f;
  Event e{t, std::move(eventName), std::move(callback)};
  // Upper bound places equal times after existing ones, preserving the order added.
  auto it = std::upper_bound(events_.begin(), events_.end(), t,
                             [](float v, const Event& ev) { return v < ev.time; });
  events_.insert(it, std::move(e));
  return *this;
}

}  // namespace engine
