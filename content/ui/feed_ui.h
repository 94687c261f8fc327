#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"

namespace game {
class GalleryManager;
}

namespace content {

// The feed screen in the style of a social profile: avatar, name, post and follower counts, the
// grid of 61 posts with empty "Day N" slots, the full view of one post with its likes and the
// name field, and the video promotion of another game. Built hidden on its own canvas; the gallery manager opens it.
struct FeedUI {
  engine::Ref<game::GalleryManager> gallery;
  engine::Ref<engine::Button> backButton, fullViewClose, editName;
  engine::Ref<engine::InputField> nameField;
  // The promotion of another game, opened with "More games".
  engine::Ref<engine::GameObject> promotion;
};
FeedUI BuildFeedUI();

}  // namespace content
