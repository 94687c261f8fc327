/*
 * Builds the character-choice panel on a bare canvas and checks its object layout, its portraits
 * and how it reacts to opening, switching and closing. Character i is child i of the toggle
 * parent, and the saved choice uses the same index. The preferences carry that choice between test
 * and panel, so they are wiped before each test. Tests that change or close the choice first
 * create a game manager wired to the panel, then activate the panel and run frames before reading
 * the toggles.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "content/art/character_parts.h"
#include "content/ui/avatar_panel.h"
#include "content/ui/ui_builder.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/render/texture.h"
#include "engine/storage/png_codec.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/toggle.h"
#include "game/character/check_on.h"
#include "game/economy/checkmark.h"
#include "game/economy/item_locked_state.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"

using namespace engine;

namespace content {
namespace {

class AvatarPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Preferences are shared static state. Wiping them keeps one test's choice out of the next and
    // makes character 0 the selected one by default.
    Prefs::DeleteAll();
    Canvas& canvas = ui::MakeCanvas("UI", nullptr);
    avatar = BuildAvatarPanel(canvas.transform());
  }
  // Assumes that the child exists and has a Toggle; the layout test checks both.
  Toggle& ToggleOf(int i) { return *avatar.character->transform().GetChild(i).GetComponent<Toggle>(); }
  std::vector<bool> States() {
    std::vector<bool> out;
    for (int i = 0; i < kCharacterCount; ++i) out.push_back(ToggleOf(i).isOn);
    return out;
  }
  // The expected pattern for a single choice: comparing whole vectors also catches a second toggle
  // left on. The index must be from 0 to kCharacterCount - 1.
  std::vector<bool> OnlyOn(int index) {
    std::vector<bool> out(kCharacterCount, false);
    out[size_t(index)] = true;
    return out;
  }
  // Wires by hand only the three fields that tie the manager to the panel. Call it before
  // activating the panel, as the tests here do, so that the manager is in place when the toggles
  // are set.
  game::GameManager& Manager() {
    auto& gm = GameObject::Create("GameManager").AddComponent<game::GameManager>();
    gm.character = avatar.character;
    gm.characterGroupParent = avatar.characterGroupParent;
    gm.avatarPanel = avatar.panel;
    return gm;
  }

  // As a member, the runner exists before SetUp creates the canvas.
  HeadlessRunner runner;
  AvatarPanel avatar;
};

TEST_F(AvatarPanelTest, CharacterIOfTheToggleParentIsCharacterIWithTheLayoutTheLocksAndTicksUse) {
  ASSERT_TRUE(avatar.panel && avatar.character && avatar.characterGroupParent && avatar.closeButton);
  EXPECT_FALSE(avatar.panel->activeSelf());
  Transform& toggles = avatar.character->transform();
  ASSERT_EQ(toggles.childCount(), kCharacterCount);
  // The toggle parent sits exactly three levels below the panel, so adding or removing a wrapper
  // in between fails here.
  EXPECT_EQ(toggles.parent()->parent()->parent(), &avatar.panel->transform());
  EXPECT_TRUE(toggles.IsChildOf(avatar.characterGroupParent->transform()));
  EXPECT_NE(avatar.panel->GetComponent<game::Checkmark>(), nullptr);
  for (int i = 0; i < kCharacterCount; ++i) {
    Transform& t = toggles.GetChild(i);
    Toggle* toggle = t.GetComponent<Toggle>();
    ASSERT_NE(toggle, nullptr) << i;
    EXPECT_NE(t.GetComponent<game::ItemLockedState>(), nullptr) << i;
    EXPECT_TRUE(t.GetComponent<game::ItemLockedState>()->isThisCharacter);
    // The tick is the first child of the first child; the lock overlay is the second child and
    // holds the price text.
    ASSERT_GT(t.childCount(), 1);
    EXPECT_EQ(toggle->graphic.get(), t.GetChild(0).GetChild(0).GetComponent<Graphic>()) << i;
    EXPECT_NE(t.GetChild(1).gameObject().GetComponentInChildren<Text>(true), nullptr);
  }
  // CheckOn::instance is read only after the panel has been active for a frame; until then the
  // panel is hidden.
  avatar.panel->SetActive(true);
  runner.Step();
  EXPECT_EQ(game::CheckOn::instance->toggles.size(), size_t(kCharacterCount));
}

TEST_F(AvatarPanelTest, EveryCharacterHasItsOwnRoundPortrait) {
  avatar.panel->SetActive(true);  // portraits are drawn when the choice first shows
  // Collects texture addresses. Two characters sharing one texture would leave the set smaller
  // than the character count.
  std::set<const Texture*> seen;
  for (int i = 0; i < kCharacterCount; ++i) {
    auto* raw = avatar.character->transform().GetChild(i).gameObject().GetComponentInChildren<RawImage>(true);
    ASSERT_NE(raw, nullptr);
    auto tex = std::dynamic_pointer_cast<Texture2D>(raw->texture);
    ASSERT_NE(tex, nullptr) << i;
    seen.insert(tex.get());
    // The width serves for both axes, so the portraits are taken to be square.
    const int s = tex->width();
    EXPECT_LT(tex->GetPixel(1, 1).a, 0.05f) << "corner outside the disc, character " << i;
    EXPECT_GT(tex->GetPixel(s / 2, s / 2).a, 0.99f);
    // The neck below the chin shows the character's own skin tone (light changes brightness only).
    const Color neck = tex->GetPixel(s / 2, s / 10);
    // Skin tones are numbered from 1, characters from 0.
    const Color tone = SkinTone(i + 1);
    // Compares channel ratios because dimming scales all channels alike: 0.8 / 0.6 and 0.4 / 0.3
    // are both 1.33. The floor of 0.01 avoids dividing by zero.
    EXPECT_NEAR(neck.r / std::max(neck.g, 0.01f), tone.r / std::max(tone.g, 0.01f), 0.12f) << i;
    EXPECT_NEAR(neck.g / std::max(neck.b, 0.01f), tone.g / std::max(tone.b, 0.01f), 0.12f) << i;
  }
  EXPECT_EQ(seen.size(), size_t(kCharacterCount));
  // HEMLOFT_PORTRAITS_PNG=<file> keeps the eight in a row for a person to look at.
  if (const char* out = std::getenv("HEMLOFT_PORTRAITS_PNG")) {
    std::vector<Texture2D*> row;
    for (int i = 0; i < kCharacterCount; ++i)
      row.push_back(static_cast<Texture2D*>(
          avatar.character->transform().GetChild(i).gameObject().GetComponentInChildren<RawImage>(true)->texture.get()));
    const int s = row[0]->width();
    // Sized from the first portrait, so the others must be at least as large.
    Image sheet(s * kCharacterCount, s, 4);
    for (int i = 0; i < kCharacterCount; ++i)
      for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
          const Color c = row[size_t(i)]->GetPixel(x, y);
          const Color bg = Color::FromBytes(255, 246, 235);
          // Blends the portrait over an opaque cream: alpha 0 gives the background, alpha 1 the
          // portrait. The sheet itself therefore needs no transparency.
          const Color o = Color::Lerp(bg, Color(c.r, c.g, c.b, 1), c.a);
          std::uint8_t* p = sheet.At(i * s + x, y);
          // Adding 0.5 rounds to the nearest byte instead of cutting off: 0.5 * 255 + 0.5 gives
          // 128.
          p[0] = std::uint8_t(o.r * 255.0f + 0.5f), p[1] = std::uint8_t(o.g * 255.0f + 0.5f);
          p[2] = std::uint8_t(o.b * 255.0f + 0.5f), p[3] = 255;
        }
    std::string error;
    EXPECT_TRUE(WritePngFile(out, sheet, &error)) << error;
  }
}

TEST_F(AvatarPanelTest, LooksFollowTheChosenCharacterAndStayWithinTheStyles) {
  // The hair values fit (index + 1) % 7 + 1: character 5 gets 7, character 6 wraps to 1 and
  // character 7 gets 2, the same as character 0. Head and skin do not wrap there and reach 8.
  EXPECT_EQ(LookOfCharacter(0).hair, 2);
  EXPECT_EQ(LookOfCharacter(5).hair, 7);
  EXPECT_EQ(LookOfCharacter(6).hair, 1);
  EXPECT_EQ(LookOfCharacter(7).hair, 2);
  EXPECT_EQ(LookOfCharacter(7).head, 8);
  EXPECT_EQ(LookOfCharacter(7).skin, 8);
}

TEST_F(AvatarPanelTest, OpeningShowsTheSavedCharacterWithoutChangingIt) {
  game::GameManager& gm = Manager();
  Prefs::SetInt(game::keys::Icon, 5);
  avatar.panel->SetActive(true);
  runner.Step(2);
  // Setting a toggle from the saved value must not be taken for a new choice, so the stored index
  // and the manager's finished flag have to stay as they were.
  EXPECT_EQ(States(), OnlyOn(5));
  EXPECT_EQ(Prefs::GetInt(game::keys::Icon), 5);
  EXPECT_TRUE(gm.isFinishChanging);  // no change started
}

TEST_F(AvatarPanelTest, SwitchingAToggleOnChangesToItsCharacter) {
  game::GameManager& gm = Manager();
  avatar.panel->SetActive(true);
  runner.Step(2);
  EXPECT_EQ(States(), OnlyOn(0));
  // No frame runs between this assignment and the checks, so the save, the start of the change and
  // the switching off of the old toggle must happen within the assignment itself.
  ToggleOf(3).isOn = true;
  EXPECT_EQ(Prefs::GetInt(game::keys::Icon), 3);
  EXPECT_FALSE(gm.isFinishChanging);
  EXPECT_EQ(States(), OnlyOn(3));
  // While the change runs, the toggles take no taps; two seconds later they do again.
  EXPECT_FALSE(ToggleOf(1).interactable);
  // Just past the two seconds, so the lock on the toggles must have ended.
  runner.RunFor(2.1f);
  EXPECT_TRUE(ToggleOf(1).interactable);
}

TEST_F(AvatarPanelTest, DoneClosesThePanelAndTheChoiceMode) {
  game::GameManager& gm = Manager();
  gm.ChangeCharacterOn();
  gm.ShowAvatarPage(true);
  runner.Step();
  // Presses the button directly, without a pointer. No frame follows, so the panel and the choice
  // mode must both be off when the call returns.
  avatar.closeButton->Press();
  EXPECT_FALSE(avatar.panel->activeSelf());
  EXPECT_FALSE(gm.isOnChangeCharacter);
}

}  // namespace
}  // namespace content
