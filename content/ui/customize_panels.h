#pragma once

// The styling steps' screens: option sheets of item buttons with their lock, price and ad
// badges and the selection tick, the category button of the top bar, the finishing and turning
// buttons, and the icons drawn from the real items.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "game/styling/custom_state_tag.h"

namespace content {

// An option's picture: a sprite, or a texture drawn the first time the sheet shows.
struct OptionIcon {
  std::shared_ptr<engine::Sprite> sprite;
  std::function<std::shared_ptr<engine::Texture>()> lazyTexture;
  bool round = false;
};

// What makes an option's lock badge and what a tap does.
struct OptionGroupLayout {
  std::string title;
  std::vector<OptionIcon> icons;
  game::CustomizeStates state = game::CustomizeStates::selectionState;
  bool textureOrColor = false, colour = false;
  int columns = 6;
  float itemSize = 140.0f;
  std::function<void(int)> onChosen;
};

// Panel root (with the tick keeper) -> card -> scroll -> group (child i = option i).
struct OptionGroupUi {
  engine::GameObject* root = nullptr;
  engine::GameObject* group = nullptr;
  float height = 0.0f;
};
// A titled grid of options whose top edge sits `top` units below the top of `parent`.
OptionGroupUi BuildOptionGroup(engine::RectTransform& parent, float top, const OptionGroupLayout& layout);

// The sheet along the bottom of the screen that holds a category's option groups, with the back
// chevron (to the overview) and the Done button.
struct OptionSheet {
  engine::RectTransform* sheet = nullptr;
  engine::RectTransform* body = nullptr;
  engine::GameObject* back = nullptr;
  engine::GameObject* done = nullptr;
};
OptionSheet BuildOptionSheet(engine::Transform& parent, const std::string& name, float height);

// A round category button for the top bar.
engine::GameObject& BuildCategoryButton(engine::Transform& bar, const std::string& label,
                                        std::shared_ptr<engine::Sprite> icon, engine::Vec2 position);
// A pink pill button with a label.
engine::GameObject& BuildPillButton(engine::Transform& parent, const std::string& name, const std::string& label,
                                    engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// A round white button with an arrow, for turning the model.
engine::GameObject& BuildRotateButton(engine::Transform& parent, bool right);

// ---- icons ----
// A fabric swatch (a rounded square of the texture, shaded like cloth).
std::shared_ptr<engine::Sprite> FabricIcon(const std::shared_ptr<engine::Texture>& texture, engine::Color tint);
// A colour option: a round swatch of its colour texture.
std::shared_ptr<engine::Sprite> ColourIcon(const std::shared_ptr<engine::Texture>& texture);
// The garment as it came: a hanger.
std::shared_ptr<engine::Sprite> HangerIcon();
// Nothing worn.
std::shared_ptr<engine::Sprite> NoneIcon();
std::shared_ptr<engine::Sprite> BootIcon(int index);      // 1..4, as the model's boots
std::shared_ptr<engine::Sprite> NecklaceIcon(int index);  // 1..6, as the model's necklaces
std::shared_ptr<engine::Sprite> WaistBeltIcon(int index);
std::shared_ptr<engine::Sprite> HipBeltIcon(int index);
// Category pictograms for the top bar.
std::shared_ptr<engine::Sprite> CategoryIcon(game::CustomizeStates state);
// The badge of an option that a rewarded video unlocks.
std::shared_ptr<engine::Sprite> AdBadge();

}  // namespace content
