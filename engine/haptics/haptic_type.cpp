/*
 * Maps each haptic kind to its printable name and to the pulse that represents it. Neither switch
 * has a default case, so a kind added to the enum without a case here ends up at the return below
 * the switch, as "Unknown" or as an empty pulse.
 */
#include "engine/haptics/haptic_type.h"

namespace engine {

std::string_view HapticTypeName(HapticType type) {
  switch (type) {
    case HapticType::Selection: return "Selection";
    case HapticType::Success: return "Success";
    case HapticType::Warning: return "Warning";
    case HapticType::Failure: return "Failure";
    case HapticType::LightImpact: return "LightImpact";
    case HapticType::MediumImpact: return "MediumImpact";
    case HapticType::HeavyImpact: return "HeavyImpact";
    case HapticType::RigidImpact: return "RigidImpact";
    case HapticType::SoftImpact: return "SoftImpact";
    case HapticType::None: return "None";
  }
  return "Unknown";
}

HapticPulse HapticPulseFor(HapticType type) {
  // Short and light for taps that happen all the time; notifications last longer so they read
  // as a message rather than a bump.
  switch (type) {
    // The values are strength, seconds and sharpness, in that order: a quarter of full strength
    // for 10 ms, on the crisp side.
    case HapticType::Selection: return {0.25f, 0.010f, 0.8f};
    case HapticType::Success: return {0.50f, 0.060f, 0.6f};
    case HapticType::Warning: return {0.65f, 0.080f, 0.5f};
    case HapticType::Failure: return {0.85f, 0.120f, 0.4f};
    case HapticType::LightImpact: return {0.35f, 0.015f, 0.6f};
    case HapticType::MediumImpact: return {0.55f, 0.025f, 0.5f};
    case HapticType::HeavyImpact: return {0.85f, 0.035f, 0.4f};
    case HapticType::RigidImpact: return {0.75f, 0.012f, 1.0f};
    case HapticType::SoftImpact: return {0.45f, 0.045f, 0.0f};
    case HapticType::None: break;
  }
  // Also reached by numbers outside the enum. The zero length is what makes Haptics::Vibrate leave
  // the motor alone.
  return {0.0f, 0.0f, 0.5f};
}

}  // namespace engine
