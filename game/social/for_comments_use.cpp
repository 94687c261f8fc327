/*
 * Gives the value of on to the first child of the comments object, not to that object itself, and
 * to the whole emoji object; whichever is absent is skipped.
 */
#include "game/social/for_comments_use.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

using namespace engine;

void ForCommentsUse::OnEnable() {
  if (GameObject* comments = GameObject::FindWithTag("Comments"))
    if (comments->transform().childCount() > 0) comments->transform().GetChild(0).gameObject().SetActive(on);
  if (GameObject* emoji = GameObject::FindWithTag("EmojiCanvas")) emoji->SetActive(on);
}

}  // namespace game
