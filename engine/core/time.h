#pragma once

namespace engine {

// Frame timing, written by Engine::Frame at the start of every frame and read everywhere.
struct Time {
  // Scaled seconds of this frame (unscaledDeltaTime * timeScale).
  static inline float deltaTime = 0.0f;
  // Real seconds of this frame, clamped to maximumDeltaTime.
  static inline float unscaledDeltaTime = 0.0f;
  // 0 pauses everything driven by scaled time (waits, scheduled calls, deltaTime).
  static inline float timeScale = 1.0f;
  static inline float fixedDeltaTime = 0.02f;
  // A stalled frame never counts for more than this, so no routine jumps ahead.
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  // Scaled seconds since the engine started.
  static inline float time = 0.0f;
  static inline double timeAsDouble = 0.0;
  // Real seconds since the engine started.
  static inline float unscaledTime = 0.0f;
  static inline double unscaledTimeAsDouble = 0.0;
  // Number of frames started so far (1 during the first frame).
  static inline int frameCount = 0;

  // Back to the state of a fresh start (timeScale 1, everything else 0).
  static void Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    timeScale = 1.0f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    time = unscaledTime = 0.0f;
    timeAsDouble = unscaledTimeAsDouble = 0.0;
    frameCount = 0;
  }
};

}  // namespace engine
