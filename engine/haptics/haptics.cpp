/*
 * Plays one-off pulses and one continuous rumble on a single SDL device, preferring a haptic
 * device over a game controller. Requests are recorded before any device is looked for, so the
 * record is the same on machines without one. A continuous rumble is sent in short chunks that
 * Update renews, so Update has to be called with unscaled frame time; without it the motor stops
 * when the chunk runs out. Pulse and continuous rumble share the motor, and the later request
 * replaces the earlier one.
 */
#include "engine/haptics/haptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// Device rumbles are issued for a bounded time and topped up, so a lost StopContinuous (a crash
// of the game logic, a dropped frame loop) cannot leave a controller buzzing for minutes.
constexpr double kRumbleChunkSeconds = 2.0;
// Half the chunk length, so a renewal comes about a second before the motor would stop, which
// bridges a frame stall shorter than that.
constexpr double kRefreshSeconds = 1.0;

// NaN would pass through clamp unchanged, so non-finite input is mapped to 0; that includes
// infinity.
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

Uint32 Milliseconds(double seconds) {
  // Rounding alone would turn 0.0004 s into 0; the lower bound makes it 1 ms. The upper bound is
  // one minute.
  return Uint32(std::clamp(std::lround(seconds * 1000.0), 1L, 60000L));
}

}  // namespace

Haptics::Haptics(HapticsConfig config) : config_(config) {
  if (!config_.openDevices) return;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    // SDL counts subsystem initializations, so the destructor must quit exactly those that
    // succeeded here.
    hapticInit_ = true;
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
      SDL_Haptic* device = SDL_HapticOpen(i);
      if (!device) continue;
      // SDL requires a successful rumble init before SDL_HapticRumblePlay. A device that fails
      // either test is closed and the search goes on.
      if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
        haptic_ = device;
        const char* name = SDL_HapticName(i);
        Log(std::string("Haptics: using ") + (name ? name : "haptic device"));
      } else {
        SDL_HapticClose(device);
      }
    }
  }
  if (!haptic_ && config_.useControllers && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    controllerInit_ = true;
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
      if (!SDL_IsGameController(i)) continue;
      SDL_GameController* pad = SDL_GameControllerOpen(i);
      if (!pad) continue;
      if (SDL_GameControllerHasRumble(pad) == SDL_TRUE) {
        controller_ = pad;
        const char* name = SDL_GameControllerName(pad);
        Log(std::string("Haptics: using ") + (name ? name : "game controller"));
      } else {
        SDL_GameControllerClose(pad);
      }
    }
  }
  if (!hasDevice()) Log("Haptics: no vibration device");
}

Haptics::~Haptics() {
  // Devices are stopped and closed before their subsystems shut down.
  if (haptic_) {
    SDL_HapticRumbleStop(haptic_);
    SDL_HapticClose(haptic_);
  }
  if (controller_) {
    SDL_GameControllerRumble(controller_, 0, 0, 0);
    SDL_GameControllerClose(controller_);
  }
  if (controllerInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (hapticInit_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void Haptics::Record(const HapticCall& call) {
  // Drops the older half at once instead of one entry per call, so the shifting is rare: with a
  // limit of 100, the 101st call leaves 51 entries. A limit of 0 keeps everything.
  if (config_.recordLimit > 0 && recorded_.size() >= config_.recordLimit)
    recorded_.erase(recorded_.begin(), recorded_.begin() + std::ptrdiff_t(recorded_.size() / 2));
  recorded_.push_back(call);
}

std::vector<HapticType> Haptics::recordedTypes() const {
  std::vector<HapticType> types;
  for (const HapticCall& call : recorded_)
    if (call.kind == HapticCallKind::Vibrate) types.push_back(call.type);
  return types;
}

void Haptics::Rumble(float strength, float sharpness, double seconds) {
  int result = 0;
  if (haptic_) {
    // This call takes a single strength, so sharpness has an effect only on controllers.
    result = SDL_HapticRumblePlay(haptic_, strength, Milliseconds(seconds));
  } else if (controller_) {
    // Soft feels come from the heavy low-frequency motor, crisp ones from the light
    // high-frequency motor; the middle drives both fully.
    const float low = strength * std::min(1.0f, 2.0f * (1.0f - sharpness));
    // Strength 0.5 with sharpness 0.8 gives low 0.5 * 0.4 = 0.2 and high 0.5.
    const float high = strength * std::min(1.0f, 2.0f * sharpness);
    result = SDL_GameControllerRumble(controller_, Uint16(std::lround(low * 65535.0f)),
                                      Uint16(std::lround(high * 65535.0f)),
                                      Milliseconds(seconds));
  }
  // Logged once per object, since a continuous rumble would otherwise repeat the message at every
  // renewal.
  if (result != 0 && !reportedFailure_) {
    reportedFailure_ = true;
    Log(std::string("Haptics: rumble failed (") + SDL_GetError() + ")");
  }
}

void Haptics::StopRumble() {
  if (haptic_) SDL_HapticRumbleStop(haptic_);
  if (controller_) SDL_GameControllerRumble(controller_, 0, 0, 0);
}

void Haptics::RumbleContinuous() {
  // The last chunk is just the time left, so the motor ends on time: with 1.2 s remaining it gets
  // 1.2 s, and a held rumble gets the full 2 s.
  Rumble(continuous_.intensity, continuous_.sharpness,
         std::min(continuous_.remaining, kRumbleChunkSeconds));
  continuous_.refreshIn = kRefreshSeconds;
}

void Haptics::Vibrate(HapticType type) {
  Record({HapticCallKind::Vibrate, type});
  const HapticPulse pulse = HapticPulseFor(type);
  if (pulse.seconds <= 0.0f) return;
  if (!hasDevice()) {
    Log(std::string("Haptic ") + std::string(HapticTypeName(type)));
    return;
  }
  Rumble(pulse.strength, pulse.sharpness, pulse.seconds);
  // Lets Update hold back renewals of a continuous rumble until the pulse has played out.
  pulseRemaining_ = pulse.seconds;
}

void Haptics::StartContinuous(float intensity, float sharpness, float duration) {
  // Such a duration means "until StopContinuous". It is recorded as 0 but counted down as
  // infinity, which no frame time reduces.
  const bool held = !std::isfinite(duration) || duration <= 0.0f;
  HapticCall call{HapticCallKind::StartContinuous, HapticType::None, Unit(intensity),
                  Unit(sharpness), held ? 0.0f : duration};
  Record(call);
  continuous_.active = true;
  continuous_.intensity = call.intensity;
  continuous_.sharpness = call.sharpness;
  continuous_.remaining = held ? std::numeric_limits<double>::infinity() : double(duration);
  // The new rumble takes the motor over from any pulse, so there is no pulse end left to wait for.
  pulseRemaining_ = 0.0;
  if (!hasDevice()) {
    Log("Haptic continuous");
    return;
  }
  RumbleContinuous();
}

void Haptics::StopContinuous() {
  Record({HapticCallKind::StopContinuous});
  // Without an active rumble the motor is not touched, so a stray stop doesn't cut off a pulse.
  if (!continuous_.active) return;
  continuous_ = {};
  if (!hasDevice()) {
    Log("Haptic continuous stop");
    return;
  }
  StopRumble();
}

void Haptics::Update(float unscaledDt) {
  const double dt = std::isfinite(unscaledDt) && unscaledDt > 0.0f ? double(unscaledDt) : 0.0;
  // Read before the countdown to detect the update in which a pulse ends. With frames of 0.016 s,
  // a 0.06 s pulse ends in the fourth, and the continuous rumble returns then without waiting for
  // its refresh time.
  const bool pulsing = pulseRemaining_ > 0.0;
  pulseRemaining_ = std::max(0.0, pulseRemaining_ - dt);
  if (!continuous_.active) return;
  continuous_.remaining -= dt;
  if (continuous_.remaining <= 0.0) {
    // The device rumble was issued for exactly this long and ends by itself.
    continuous_ = {};
    return;
  }
  if (!hasDevice()) return;
  continuous_.refreshIn -= dt;
  // A pulse replaced the continuous rumble on the motor; bring it back once the pulse is over.
  if (pulseRemaining_ <= 0.0 && (pulsing || continuous_.refreshIn <= 0.0)) RumbleContinuous();
}

}  // namespace engine
