#pragma once

#include <string_view>

namespace engine {

// Kinds of one-off vibration; the order (values from 0) is fixed because saved settings and
// authored data store the number.
enum class HapticType {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  None,
};

// The kind's name as written above ("LightImpact"); "Unknown" for values outside the enum.
std::string_view HapticTypeName(HapticType type);

// How a kind feels on a rumble motor: strength 0..1, length, and sharpness 0..1 (0 = soft, low
// motor; 1 = crisp, high motor). None has zero strength and length.
struct HapticPulse {
  float strength = 0.0f;
  float seconds = 0.0f;
  float sharpness = 0.5f;
};
HapticPulse HapticPulseFor(HapticType type);

}  // namespace engine
