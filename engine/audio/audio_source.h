#pragma once

#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component.h"

namespace engine {

class Engine;

// The engine's audio system, created on first use with a per-frame update (real time, so sounds
// run on while the game is paused).
AudioSystem& AudioService(Engine& engine);

// A sound attached to an object: with playOnAwake it starts when the object becomes active, and
// it stops when the object is disabled or destroyed.
class AudioSource : public Component {
 public:
  AudioClip clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = true;

  void Play();
  void Stop();
  bool isPlaying() const;

  std::unique_ptr<Component> Clone() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::optional<SoundId> oneShot_;
  LoopHandle loopHandle_;
};

}  // namespace engine
