/*
 * Builds, edits and samples keyframe curves. Every way in, whether constructor, factory, AddKey or
 * MoveKey, keeps keys_ finite in time and value, sorted and free of duplicate times. Evaluate
 * relies on that for its binary search and for dividing by the gap between two keys.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) {
  return a.time < b.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  // Non-finite keys go first, since a NaN time would break the ordering the sort needs. The sort
  // is stable so that unique keeps the earliest given of several keys at one time.
  std::erase_if(
      keys, [](const Keyframe& k) { return !std::isfinite(k.time) || !std::isfinite(k.value); });
  std::stable_sort(keys.begin(), keys.end(), ByTime);
  keys.erase(std::unique(keys.begin(), keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
             keys.end());
  keys_ = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0.0f, 0.0f}});
  // Giving both inner tangents the chord's slope reduces the cubic to a straight line.
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe{t0, v0, 0.0f, slope}, Keyframe{t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0.0f, 0.0f}});
  return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({Keyframe{t0, value, 0.0f, 0.0f}, Keyframe{t1, value, 0.0f, 0.0f}});
}

// Blends the two surrounding keys with Hermite weights. EaseInOut(0, 0, 2, 10) at t = 0.5 gives s
// = 0.25 and h01 = 0.15625, so the result is 1.5625; Linear with the same arguments gives 2.5.
float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (std::isnan(t) || t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The first key after t; keys have distinct times, so the segment has a positive length.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                             [](float time, const Keyframe& k) { return time < k.time; });
  const Keyframe& a = *(it - 1);
  const Keyframe& b = *it;
  const float dt = b.time - a.time;
  // Slopes are per second but s runs from 0 to 1 over the segment, so they are scaled by its
  // length.
  const float m0 = a.outTangent * dt;
  const float m1 = b.inTangent * dt;
  if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;  // stepped
  const float s = (t - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * m0 + h01 * b.value + h11 * m1;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time) || !std::isfinite(key.value)) return -1;
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
  if (it != keys_.end() && it->time == key.time) return -1;
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
  return AddKey(Keyframe{time, value, 0.0f, 0.0f});
}

// All checks come before the erase, so a refused move leaves the curve unchanged. With keys at 0,
// 1 and 2, moving index 0 to time 1.5 returns 1.
int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length()) return -1;
  if (!std::isfinite(key.time) || !std::isfinite(key.value)) return -1;
  for (int i = 0; i < length(); ++i)
    if (i != index && keys_[size_t(i)].time == key.time) return -1;
  keys_.erase(keys_.begin() + index);
  return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  keys_.erase(keys_.begin() + index);
}

}  // namespace engine
