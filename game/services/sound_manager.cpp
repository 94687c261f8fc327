#include "game/services/sound_manager.h"

#include <random>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/storage/prefs.h"
#include "game/character/character_builder.h"
#include "game/flow/saved_keys.h"

namespace game {

using namespace engine;

void SoundManager::Awake() {
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());
  // Read at creation rather than at start, so the mute switch built in the same scene shows the
  // saved state whichever of the two starts first. Kept in memory for the rest of the run.
  muted = Prefs::GetInt(keys::isMuted) == 1;
  ApplyVolume();
}

void SoundManager::ApplyVolume() const {
  if (Engine* e = Engine::Current()) AudioService(*e).SetMasterVolume(muted ? 0.0f : 1.0f);
}

void SoundManager::Play(const Template& sound) {
  if (!sound) return;
  GameObject& copy = Instantiate(sound, &transform());
  Destroy(copy, 3.0f);
}

void SoundManager::TriggerSound(int index) {
  if (index < 0 || index >= int(sounds.size())) {
    Log("No sound " + std::to_string(index));
    return;
  }
  Play(sounds[size_t(index)]);
}

namespace {
const Template* PickOne(const std::vector<Template>& list) {
  if (list.empty()) return nullptr;
  std::uniform_int_distribution<size_t> pick(0, list.size() - 1);
  return &list[pick(CharacterBuilder::Random())];
}
}  // namespace

void SoundManager::GirlHappySound() {
  if (const Template* t = PickOne(girlhappySounds)) Play(*t);
}

void SoundManager::GirlSadSound() {
  if (const Template* t = PickOne(girlSadSounds)) Play(*t);
}

void SoundManager::StartLoop(const Template& sfx, Ref<GameObject>& playing) {
  // Starting again without a stop leaves the first copy playing (and forgets it).
  if (!sfx) return;
  playing = Instantiate(sfx);
}

void SoundManager::StopLoop(Ref<GameObject>& playing) {
  if (GameObject* g = playing.get()) Destroy(*g);
  playing = nullptr;
}

void SoundManager::ToggleMusicMuted() {
  muted = !muted;
  ApplyVolume();
  Prefs::SetInt(keys::isMuted, muted ? 1 : 0);
}

}  // namespace game
