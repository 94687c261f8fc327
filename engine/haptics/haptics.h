#pragma once

#include <cstddef>
#include <vector>

#include "engine/haptics/haptic_type.h"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace engine {

enum class HapticCallKind { Vibrate, StartContinuous, StopContinuous };

// One call made to the haptics service, for tests.
struct HapticCall {
  HapticCallKind kind = HapticCallKind::Vibrate;
  HapticType type = HapticType::None;  // Vibrate
  float intensity = 0.0f;              // StartContinuous, clamped to 0..1
  float sharpness = 0.0f;              // StartContinuous, clamped to 0..1
  float duration = 0.0f;               // StartContinuous, seconds; 0 = until stopped

  bool operator==(const HapticCall&) const = default;
};

struct HapticsConfig {
  // False never touches SDL (tests, headless runs): every call only logs and records.
  bool openDevices = true;
  // Falls back to a game controller's rumble motors when there is no haptic device.
  bool useControllers = true;
  // recorded() keeps at most this many entries, dropping the oldest.
  std::size_t recordLimit = 4096;
};

// Vibrations through SDL's haptic device or a game controller's rumble, picked once at
// construction. Without either, each vibration is a log line ("Haptic LightImpact"), so a
// desktop or CI run shows what a phone would have felt. Construction never fails.
// Main thread only.
class Haptics {
 public:
  explicit Haptics(HapticsConfig config = {});
  ~Haptics();
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  // True when vibrations reach hardware.
  bool hasDevice() const { return haptic_ != nullptr || controller_ != nullptr; }

  // One vibration of the kind. None is recorded but neither vibrates nor logs. During a
  // continuous vibration the pulse plays on top and the continuous one resumes after it.
  void Vibrate(HapticType type);
  // Holds a vibration of intensity and sharpness 0..1 for `duration` seconds, or until
  // StopContinuous when duration is 0 (or not finite). Replaces a running one.
  void StartContinuous(float intensity, float sharpness, float duration);
  // Ends the continuous vibration; nothing happens when none is running.
  void StopContinuous();
  bool isContinuous() const { return continuous_.active; }

  // Advances continuous vibrations by real time; called once per frame.
  void Update(float unscaledDt);

  const std::vector<HapticCall>& recorded() const { return recorded_; }
  // The kinds passed to Vibrate, in order.
  std::vector<HapticType> recordedTypes() const;
  void ClearRecorded() { recorded_.clear(); }

 private:
  struct Continuous {
    bool active = false;
    float intensity = 0.0f;
    float sharpness = 0.0f;
    double remaining = 0.0;   // infinity when held until stopped
    double refreshIn = 0.0;   // device rumbles are re-issued before they run out
  };

  void Record(const HapticCall& call);
  void Rumble(float strength, float sharpness, double seconds);
  void StopRumble();
  void RumbleContinuous();

  HapticsConfig config_;
  bool hapticInit_ = false;
  bool controllerInit_ = false;
  _SDL_Haptic* haptic_ = nullptr;
  _SDL_GameController* controller_ = nullptr;
  bool reportedFailure_ = false;
  Continuous continuous_;
  double pulseRemaining_ = 0.0;
  std::vector<HapticCall> recorded_;
};

}  // namespace engine
