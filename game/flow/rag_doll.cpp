#include "game/flow/rag_doll.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/thriftshop/scenery_random.h"

namespace game {

using namespace engine;

void RagDoll::Start() { time = RandomFloat(1.0f, 4.0f); }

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
