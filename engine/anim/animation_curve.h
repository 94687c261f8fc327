#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// One key of a curve: the value at a time and the slopes (value per second) arriving and
// leaving. An infinite slope makes the segment a step that holds the earlier value.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

// A value over time: cubic Hermite segments between keys, held flat before the first key and
// after the last. Keys are kept sorted by time; no two share a time.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; of several at one time the first is kept.
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Straight line from (t0, v0) to (t1, v1); with t0 == t1 a single key at v1.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Starts and ends with zero slope (smooth in, smooth out).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // The same value from t0 to t1 (and, being clamped, everywhere).
  static AnimationCurve Constant(float t0, float t1, float value);

  // The value at t; 0 for a curve without keys, the first key's value for a NaN time.
  float Evaluate(float t) const;

  // Inserts in time order and returns the new index, or -1 when a key already has that time
  // (or the time or value is not finite).
  int AddKey(const Keyframe& key);
  // A key with flat tangents.
  int AddKey(float time, float value);
  // Replaces key `index` (it may move in time order); returns its new index, or -1 when the
  // index is out of range or another key has that time.
  int MoveKey(int index, const Keyframe& key);
  // Out of range is ignored.
  void RemoveKey(int index);

  const std::vector<Keyframe>& keys() const { return keys_; }
  // Number of keys.
  int length() const { return static_cast<int>(keys_.size()); }
  // Time of the first and last keys (0 without keys).
  float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
