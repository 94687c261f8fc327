/*
 * Plays emoji, star and heart particles. Enabling the canvas starts a repeating timer that plays
 * one random emoji kind per tick; disabling it cancels the timer and deactivates those emitters.
 * The rating effects and the heart burst run on request, apart from that timer. The burst also
 * borrows the shared haptic manager, starting its repeat before the first heart and stopping it
 * after the last.
 */
#include "game/social/emoji_canvas.h"

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/render/particle_system.h"
#include "game/services/haptic_manager.h"
#include "game/thriftshop/scenery_random.h"

namespace game {

using namespace engine;

namespace {
constexpr const char* kTimer = "SpawnEmoji";
}

void EmojiCanvas::OnEnable() { SpawnEmojiFunc(repeatRate); }

void EmojiCanvas::OnDisable() {
  CancelEmojiFunc();
  StopParticle();
}

void EmojiCanvas::SpawnEmoji() {
  std::vector<ParticleSystem*> kinds;
  for (auto& p : emojiParticle)
    if (ParticleSystem* ps = p.get()) {
      // StopParticle deactivates these objects, so they are switched on again before one is
      // picked.
      ps->gameObject().SetActive(true);
      kinds.push_back(ps);
    }
  if (kinds.empty()) return;
  kinds[size_t(RandomInt(0, int(kinds.size()) - 1))]->Play();
}

void EmojiCanvas::SpawnEmojiFunc(float rate) {
  CancelEmojiFunc();  // one timer, however often it is asked for
  InvokeRepeating(kTimer, 0.0f, rate, [this] { SpawnEmoji(); });
}

void EmojiCanvas::CancelEmojiFunc() { CancelInvoke(kTimer); }

void EmojiCanvas::StopParticle() {
  for (auto& p : emojiParticle)
    if (ParticleSystem* ps = p.get()) ps->gameObject().SetActive(false);
}

void EmojiCanvas::RaiseRate(int child) {
  if (child >= transform().childCount()) return;
  if (auto* ps = transform().GetChild(child).GetComponent<ParticleSystem>()) {
    // The increase adds up: three calls leave the rate 12 above where it began.
    ps->emission.rateOverTime += 4.0f;
    ps->Play();
  }
}

void EmojiCanvas::emojiPerfect() { RaiseRate(0); }
void EmojiCanvas::emojiGood() { RaiseRate(1); }

void EmojiCanvas::perfectFX() {
  if (ParticleSystem* ps = perfectStarFX.get()) ps->Play();
  Log("StarFX should be playing");
}

void EmojiCanvas::SpawnHeart() {
  if (ParticleSystem* ps = HeartExplosion.get()) ps->Play();
}

Routine EmojiCanvas::SpawnExplosion() {
  if (auto* h = HapticManager::instance.get()) h->StartContinousHaptic();
  for (int i = 0; i < heartNum; ++i) {
    if (heartBurst) Instantiate(heartBurst, explosionPoint.get());
    co_await WaitForSeconds{0.01f};
  }
  // The manager's stop ends all of its coroutines, so a repeat started by something else ends here
  // too.
  if (auto* h = HapticManager::instance.get()) h->StopContinousHaptic();
}

Routine EmojiCanvas::LightHapticForExplosion() {
  for (int i = 0; i < 25; ++i) {
    // Looked up on each pass because the manager can disappear during the waits.
    if (auto* h = HapticManager::instance.get()) h->LightHaptic();
    co_await WaitForSeconds{0.01f};
  }
}

}  // namespace game
