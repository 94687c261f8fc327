#include "content/ui/avatar_panel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "content/art/canvas.h"
#include "content/art/character_parts.h"
#include "content/ui/ui_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/sprites.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "game/character/check_on.h"
#include "game/character/player_character.h"
#include "game/economy/checkmark.h"
#include "game/economy/item_locked_state.h"
#include "game/flow/game_manager.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

// The badge of a character that a rewarded video unlocks: a play sign on a pink pill. The badge
// image tints it grey while no video is ready.
std::shared_ptr<Sprite> AdBadgeSprite() {
  static std::shared_ptr<Sprite> sprite = [] {
    constexpr int w = 150, h = 56;
    Canvas c(w, h);
    c.FillRoundedRect({0, 0}, {float(w), float(h)}, h * 0.5f, palette::pink);
    const Vec2 tri[] = {{58, 14}, {58, 42}, {94, 28}};
    c.FillPolygon(tri, Color::white());
    return c.ToSprite();
  }();
  return sprite;
}


constexpr float kSlot = 210.0f, kPitch = 228.0f;

// A soft backdrop per character, so neighbours read apart.
const Color kBackdrops[kCharacterCount] = {
    Color::FromBytes(255, 214, 224), Color::FromBytes(214, 232, 255), Color::FromBytes(222, 246, 214),
    Color::FromBytes(255, 236, 200), Color::FromBytes(234, 220, 255), Color::FromBytes(206, 242, 236),
    Color::FromBytes(255, 222, 206), Color::FromBytes(228, 228, 240)};

// Draws a character's portrait the first time the choice is shown, so a day that never opens the
// choice does not pay for eight renders at load.
class PortraitLoader : public Component {
 public:
  int character = 0;

 protected:
  void OnEnable() override {
    auto* image = GetComponent<RawImage>();
    if (!image || image->texture) return;
    const CharacterLook look = LookOfCharacter(character);
    image->texture = CharacterPortrait(look.head, look.skin, look.hair, kBackdrops[character], 192);
  }
};

// One character's toggle. Its first child's first child is the tick (the ring round the
// portrait), its second child the lock overlay with the price badge, as the tick and lock
// components expect.
Toggle& CharacterToggle(Transform& parent, int index, game::Checkmark& check) {
  const int column = index % 4, row = index / 4;
  RectTransform& slot = MakeRect("Character" + std::to_string(index), parent, {0.5f, 0.5f},
                                 {(float(column) - 1.5f) * kPitch, (0.5f - float(row)) * kPitch}, {kSlot, kSlot});
  UIImage& hit = AddImage(slot, Sprites::Circle(128), Color(1, 1, 1, 0.0f));

  RectTransform& frame = MakeStretched("Frame", slot);
  AddImage(frame, Sprites::Circle(128), Color::white()).raycastTarget = false;
  RectTransform& tickRect = MakeStretched("Tick", frame);
  UIImage& tick = AddImage(tickRect, Sprites::Ring(128, 12), palette::pink);
  tick.raycastTarget = false;
  RectTransform& portraitRect = MakeRect("Portrait", frame, {0.5f, 0.5f}, {0, 0}, {kSlot - 34.0f, kSlot - 34.0f});
  portraitRect.gameObject().AddComponent<RawImage>().raycastTarget = false;
  portraitRect.gameObject().AddComponent<PortraitLoader>().character = index;

  RectTransform& lock = MakeStretched("Lock", slot);
  AddImage(lock, Sprites::Circle(128), Color(0.23f, 0.16f, 0.30f, 0.45f)).raycastTarget = false;
  RectTransform& badge = MakeRect("Badge", lock, {0.5f, 0.0f}, {0, 6}, {150, 56});
  AddImage(badge, Sprites::RoundedRect(28), Color::white()).raycastTarget = false;
  AddText(MakeRect("Cost", badge, {1.0f, 0.5f}, {-16, 0}, {90, 50}), "0", 34, palette::ink, TextAnchor::MiddleRight, true);
  RectTransform& coin = MakeRect("PriceIcon", badge, {0.0f, 0.5f}, {12, 0}, {36, 36});
  AddImage(coin, Sprites::Circle(64), Color(1.0f, 0.8f, 0.25f, 1.0f)).raycastTarget = false;
  lock.gameObject().SetActive(false);

  auto& toggle = slot.gameObject().AddComponent<Toggle>();
  toggle.targetGraphic = hit;
  toggle.graphic = tick;
  auto& locked = slot.gameObject().AddComponent<game::ItemLockedState>();
  locked.isThisCharacter = true;
  locked.lockReward = AdBadgeSprite();

  Ref<game::Checkmark> tickOwner(check);
  toggle.onValueChanged.AddListener([index, tickOwner](bool on) {
    if (!on) return;
    if (game::Checkmark* c = tickOwner.get()) c->WhenClicked(index);
    if (game::GameManager* gm = game::GameManager::instance.get()) gm->changeCharacter(index);
  });
  return toggle;
}

}  // namespace

CharacterLook LookOfCharacter(int character) {
  return {character + 1, character + 1, game::PlayerCharacter::OwnHair(character)};
}

std::shared_ptr<Sprite> PlayerAvatarSprite() {
  const game::CharacterBuild look = game::PlayerCharacter::Look();
  const int character = game::PlayerCharacter::Character();
  static std::map<std::tuple<int, int, int>, std::shared_ptr<Sprite>> made;
  auto& sprite = made[{look.headType, look.skinType, look.hairType}];
  if (!sprite)
    sprite = Sprite::Create(CharacterPortrait(look.headType, look.skinType, look.hairType, kBackdrops[character], 192));
  return sprite;
}

AvatarPanel BuildAvatarPanel(Transform& canvas) {
  RectTransform& root = MakeStretched("AvatarPanel", canvas);
  // Built hidden: its parts wake, and its portraits are drawn, when the choice first shows.
  root.gameObject().SetActive(false);
  AddImage(root, nullptr, palette::shade);
  auto& check = root.gameObject().AddComponent<game::Checkmark>();

  // Panel -> card -> group -> toggles parent -> toggles: the toggles parent's great-grandparent
  // is the panel, and each level is its parent's first child.
  RectTransform& card = MakeRect("Card", root, {0.5f, 0.5f}, {0, 0}, {1000, 860});
  AddImage(card, Sprites::RoundedRect(48), palette::cream);
  RectTransform& group = MakeRect("CharacterGroup", card, {0.5f, 0.5f}, {0, 10}, {4 * kPitch, 2 * kPitch});
  RectTransform& characters = MakeStretched("Character", group);
  characters.gameObject().AddComponent<ToggleGroup>();
  for (int i = 0; i < kCharacterCount; ++i)
    CharacterToggle(characters, i, check).SetGroup(characters.gameObject().GetComponent<ToggleGroup>());

  AddText(MakeRect("Title", card, {0.5f, 1.0f}, {0, -40}, {900, 90}), "Choose your character", 56, palette::ink,
          TextAnchor::MiddleCenter, true);
  RectTransform& done = MakeRect("Close", card, {0.5f, 0.0f}, {0, 44}, {360, 110});
  AddImage(done, Sprites::RoundedRect(55), palette::pink);
  AddText(MakeRect("Label", done, {0.5f, 0.5f}, {0, 0}, {340, 100}), "Done", 50, Color::white(),
          TextAnchor::MiddleCenter, true);
  auto& close = done.gameObject().AddComponent<Button>();
  Ref<GameObject> panel(root.gameObject());
  close.onClick.AddListener([panel] {
    if (game::GameManager* gm = game::GameManager::instance.get()) gm->ChangeCharacterOff();
    if (GameObject* p = panel.get()) p->SetActive(false);
  });

  auto& checkOn = root.gameObject().AddComponent<game::CheckOn>();
  checkOn.parent = characters.gameObject();
  checkOn.iconChangeOnEnable = true;

  AvatarPanel out;
  out.panel = root.gameObject();
  out.character = characters.gameObject();
  out.characterGroupParent = group.gameObject();
  out.closeButton = close;
  return out;
}

}  // namespace content
