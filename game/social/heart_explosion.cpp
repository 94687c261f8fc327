/*
 * Plays the particle system once and then checks it every frame; an object without a particle
 * system is removed at its first Update.
 */
#include "game/social/heart_explosion.h"

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/render/particle_system.h"

namespace game {

using namespace engine;

void HeartExplosion::Start() {
  if (auto* ps = gameObject().GetComponentInChildren<ParticleSystem>()) ps->Play();
}

void HeartExplosion::Update() {
  auto* ps = gameObject().GetComponentInChildren<ParticleSystem>();
  if (!ps || ps->isStopped()) Destroy(gameObject());
}

}  // namespace game
