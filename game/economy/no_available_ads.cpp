#include "game/economy/no_available_ads.h"

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/transform.h"

namespace game {

void NoAvailableAds::DestroyParent() {
  // Without a parent there is no panel around it; removing the object alone still closes it.
  engine::Transform* parent = transform().parent();
  engine::Destroy(parent ? parent->gameObject() : gameObject());
}

}  // namespace game
