#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// The audience overlay: emoji float up while it is enabled, bursts of hearts and stars on cue.
class EmojiCanvas : public engine::Component {
 public:
  static inline engine::Ref<EmojiCanvas> instance;

  std::vector<engine::Ref<engine::ParticleSystem>> emojiParticle;  // one per emoji kind
  float repeatRate = 1.0f;
  float repeatRateForFlip = 1.0f;
  engine::Ref<engine::ParticleSystem> perfectStarFX;
  engine::Ref<engine::ParticleSystem> HeartExplosion;
  int heartNum = 3;
  engine::Template heartBurst;
  engine::Ref<engine::Transform> explosionPoint;

  // Shows every emoji and plays one of them, picked at random.
  void SpawnEmoji();
  void SpawnEmojiFunc(float rate);
  void CancelEmojiFunc();
  void StopParticle();
  void emojiPerfect();
  void emojiGood();
  void emojiBad() {}
  void perfectFX();
  void SpawnHeart();
  engine::Routine SpawnExplosion();
  engine::Routine LightHapticForExplosion();

 protected:
  void Awake() override { instance = this; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RaiseRate(int child);
};

}  // namespace game
