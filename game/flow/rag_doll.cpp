#include "game/flow/rag_doll.h"

#include <random>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace game {

using namespace engine;

namespace {
std::mt19937& Random() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}
}  // namespace

void RagDoll::Start() { time = std::uniform_real_distribution<float>(1.0f, 4.0f)(Random()); }

void RagDoll::Update() {
  if (done_) return;
  counter += Time::deltaTime;
  if (counter > time) {
    if (Animator* a = GetComponent<Animator>()) a->SetEnabled(false);
    // Once is enough: the animator may be switched on again by someone else on purpose.
    done_ = true;
  }
}

}  // namespace game
