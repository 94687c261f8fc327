#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"

namespace game {

// The game's sound effects, the tools' machine loops and the saved mute setting. One lives for
// the whole run; a later copy removes itself.
class SoundManager : public engine::Component {
 public:
  static inline engine::Ref<SoundManager> instance;

  bool muted = false;
  // One-shot sound objects by index (0 confirm, 1 cut or resize done, 2 resize sequence, 4 coin,
  // 5 recap); each is an object with a playing AudioSource.
  std::vector<engine::Template> sounds;
  std::vector<engine::Template> girlhappySounds, girlSadSounds;
  engine::Template steamerSFX, painterSFX, printerSFX;
  engine::Ref<engine::GameObject> steamer, painter, printer;

  // A copy of sound `index` under the manager, gone 3 s later whatever its length.
  void TriggerSound(int index);
  void GirlHappySound();
  void GirlSadSound();
  void StartSteamer() { StartLoop(steamerSFX, steamer); }
  void StartPainter() { StartLoop(painterSFX, painter); }
  void StartPrinter() { StartLoop(printerSFX, printer); }
  void StopSteamer() { StopLoop(steamer); }
  void StopPainter() { StopLoop(painter); }
  void StopPrinter() { StopLoop(printer); }
  // Flips the mute setting, applies it and saves it.
  void ToggleMusicMuted();
  // Applies `muted` to the master volume.
  void ApplyVolume() const;

 protected:
  void Awake() override;

 private:
  void Play(const engine::Template& sound);
  void StartLoop(const engine::Template& sfx, engine::Ref<engine::GameObject>& playing);
  void StopLoop(engine::Ref<engine::GameObject>& playing);
};

}  // namespace game
