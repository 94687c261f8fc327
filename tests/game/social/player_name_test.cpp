/*
 * Checks how a player's name travels from the input field to the saved setting and the labels that
 * show it, and how picture file names map to indexes and back. Names are untrusted text: they are
 * cut to length, repaired where the UTF-8 is broken, and drawn literally even when they look like
 * markup. The parameterised cases call the display function directly, while the field tests run
 * the whole path in a small scene.
 */
#include "game/social/player_name.h"

#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/storage/prefs.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/utf8.h"
#include "game/flow/saved_keys.h"
#include "game/social/gallery_username.h"
#include "game/social/set_name.h"
#include "social_scene.h"

using namespace engine;
using namespace game;

namespace {

// The name becomes part of the generated test name, so it has to be unique and made of letters,
// digits or underscores.
struct NameCase {
  std::string name;
  std::string typed;
  std::string shown;
};

class PlayerNameShown : public ::testing::TestWithParam<NameCase> {};

// Checks the parsed rich text as well as the raw string. Had a tag been taken as markup, the raw
// string would still match but the tag would be absent from the parsed characters.
TEST_P(PlayerNameShown, AsTypedNeverAsTags) {
  HeadlessRunner runner;
  Text& text = GameObject::Create("Name").AddComponent<Text>();
  ShowPlayerName(text, GetParam().typed);
  EXPECT_EQ(text.text, GetParam().shown);
  EXPECT_EQ(EncodeUtf8(text.richText().text), GetParam().shown) << "every character is drawn, tags included";
}

// The limit counts characters, not bytes: the last case has 21 two-byte characters (42 bytes) and
// keeps 20 of them (40 bytes), so no character is split. In the broken case the bytes FF and FE
// each turn into one replacement character, EF BF BD.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerNameShown,
    ::testing::Values(NameCase{"Plain", "Mo Remakes", "Mo Remakes"},
                      NameCase{"ColourTag", "<color=red>B</color>", "<color=red>B</color>"},
                      NameCase{"SizeTag", "<size=300>BIG", "<size=300>BIG"},
                      NameCase{"BrokenUtf8", "Ana\xff\xfe", "Ana\xEF\xBF\xBD\xEF\xBF\xBD"},
                      NameCase{"CutAtTwentyCharacters", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
                      NameCase{"CutBetweenCharacters", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                                        "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}),
    [](const auto& info) { return info.param.name; });

TEST(PictureFileName, FollowsTheFileRuleBothWays) {
  EXPECT_EQ(PictureFileName(0), "Hemloft_L0.png");
  EXPECT_EQ(PictureFileName(60), "Hemloft_L60.png");
  EXPECT_EQ(PictureIndexFromName("Hemloft_L12.png"), 12);
  // Signs are refused although common number parsers accept them, and so are missing digits,
  // trailing characters and a different letter case. 99999999999 does not fit a 32-bit int and
  // must be refused, not wrapped to some other index.
  for (const char* bad : {"Hemloft_L.png", "Hemloft_L-1.png", "Hemloft_L+1.png", "Hemloft_L1x.png", "Post",
                          "Hemloft_L99999999999.png", "hemloft_L1.png"})
    EXPECT_FALSE(PictureIndexFromName(bad)) << bad;
}

class NameFieldTest : public hemloft::testing::SocialScene {
 protected:
  void SetUp() override {
    SocialScene::SetUp();
    build = [this] {
      Canvas& canvas = ui::MakeCanvas("UI", nullptr);
      RectTransform& field = ui::MakeRect("Field", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {400, 80});
      auto& input = field.gameObject().AddComponent<InputField>();
      input.textComponent = ui::AddText(ui::MakeStretched("Text", field), "", 30, Color::white());
      auto& set = field.gameObject().AddComponent<SetName>();
      set.tmp = input;
      set.tmp1 = ui::AddText(ui::MakeRect("Shown", canvas.transform(), {0.5f, 0.5f}, {0, 100}, {400, 80}), "", 30,
                             Color::white());
      auto& header = canvas.gameObject().AddComponent<GalleryUsername>();
      header.tmp = ui::AddText(ui::MakeRect("Header", canvas.transform(), {0.5f, 0.5f}, {0, 200}, {400, 80}), "", 30,
                               Color::white());
      setName = set;
      username = header;
    };
    // Saved before Load, so the components find a previous name when they start.
    store.SetString(keys::Username, "Lina");
    Load();
  }
  // Stands in for a finished edit: the text is put in the field first, because onFinish takes the
  // name from there.
  void Type(const std::string& text) {
    setName->tmp->text = text;
    setName->onFinish();
  }
  Ref<SetName> setName;
  Ref<GalleryUsername> username;
};

TEST_F(NameFieldTest, ABlankNameIsRefusedAndThePreviousOneStays) {
  // The last entry is U+3000, the ideographic space, so blankness is not limited to ASCII. The
  // saved name is checked after each attempt, so one accepted blank cannot be covered up by the
  // next.
  for (const char* blank : {"", "   ", "\t \n", "\xE3\x80\x80"}) {
    Type(blank);
    EXPECT_EQ(store.GetString(keys::Username), "Lina") << "'" << blank << "'";
  }
  EXPECT_EQ(setName->tmp1->text, "Lina");
}

TEST_F(NameFieldTest, ANameWithTagsIsStoredAndShownLiterally) {
  Type("<b>Ada</b> <i>K</i>");
  EXPECT_EQ(store.GetString(keys::Username), "<b>Ada</b> <i>K</i>");
  EXPECT_EQ(setName->tmp1->text, "<b>Ada</b> <i>K</i>");
  EXPECT_FALSE(setName->tmp1->supportRichText);
  // The header is a separate component in the same scene and follows the new name without a
  // reload.
  EXPECT_EQ(username->tmp->text, "<b>Ada</b> <i>K</i>") << "the profile shows it too";
  EXPECT_FALSE(username->tmp->supportRichText);
}

}  // namespace
