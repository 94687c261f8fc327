/*
 * Checks that catalogue JSON is turned into level records and a default rack, or refused with one
 * message that names the file, the level and the field. Most tests start from a generated valid
 * pair of documents, edit one spot, write both out as text and load them, then compare the records
 * or the exact message. The shipped-data tests instead load the real asset files and check the
 * rules the game's content has to keep. The rest check records built in code, files in a temporary
 * folder, and randomly damaged text.
 */
#include "game/flow/level_catalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/file_util.h"
#include "engine/storage/json.h"
#include "game/flow/hands_on.h"

namespace game {
namespace {

using engine::Json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The build has to define this macro. Both the catalogue files and the README that lists the
// content names are found below it.
const std::filesystem::path kAssets = HEMLOFT_ASSETS_DIR;

// A garment level with every list and blend set in use, so each limit can be broken on its own.
Json ValidLevel() {
  // Two garments make slots 0 and 1 the valid targets, and changeInitial has one entry per
  // garment. Blend set 1 holds two shapes and set 2 holds one. Messages expected further down
  // quote these sizes, such as "1 materials for 2 garments", so changing a list length here
  // changes them as well.
  return Json::parse(R"({
    "mainConfig": {
      "clothesName": ["Top_Crop", "Jeans_Flared"],
      "hangeredClothesName": ["Hanger_Top_Crop", "Hanger_Jeans_Flared"],
      "hangeredParentName": ["HangerUpper", "HangerLower"],
      "flipName": ["Flip_Hem"],
      "clothesMat": ["Cotton_White", "Denim_Blue"],
      "customTop": true, "customBottom": true, "bottomTarget": 1,
      "changeInitial": [true, false], "targetBlendChange": [1, 0], "changeValue": [50, 0],
      "changeBlend1": true, "targetBlend1": 1, "blendshapeNum1": [0, 3], "blendValue1": [20, 100],
      "changeBlend2": true, "targetBlend2": 0, "blendshapeNum2": [2], "blendValue2": [40]
    },
    "charBuild": {"hairColor": "pinkBlue", "necklaceType": 3}
  })");
}

// Builds the rack that agrees with the first three levels, which the loader demands. For n = 2 it
// copies the hanger lists and materials of level 1 into clothes2Parent, clothes2 and clothesMat2
// and sets levelNumber2 to 1. The list must hold at least three levels, each with a mainConfig.
Json RackFor(const Json& levels) {
  Json rack = Json::object();
  for (int n = 1; n <= 3; ++n) {
    const Json& config = levels[static_cast<std::size_t>(n - 1)]["mainConfig"];
    const std::string s = std::to_string(n);
    rack["clothes" + s + "Parent"] = config["hangeredParentName"];
    rack["clothes" + s] = config["hangeredClothesName"];
    rack["clothesMat" + s] = config["clothesMat"];
    rack["levelNumber" + s] = n - 1;
  }
  return rack;
}

// The two documents stay editable JSON until they are loaded. The rack is not rebuilt when a level
// changes, so an edit to the hanger lists or materials of levels 0 to 2 also makes the rack
// disagree. Tests that aim at another rule edit later levels for that reason.
struct Inputs {
  Json levels = Json::array();
  Json rack;
};

Inputs ValidInputs() {
  Inputs in;
  // Uses the smallest count the loader accepts, so removing a single level is enough to break the
  // minimum.
  for (std::size_t i = 0; i < kMinCatalogueLevels; ++i) in.levels.push_back(ValidLevel());
  in.rack = RackFor(in.levels);
  return in;
}

// Goes through text on purpose, so the parser is exercised along with the checks on the records.
std::optional<LevelCatalogue> Load(const Inputs& in, std::string* error) {
  return LevelCatalogue::LoadFromStrings(engine::DumpJson(in.levels), engine::DumpJson(in.rack),
                                         error);
}

// For inputs that must be refused. If the load succeeds after all, the expectation marks the test
// as failed and the returned text is whatever the loader left in it, so the caller's comparison
// normally fails too.
std::string LoadError(const Inputs& in) {
  std::string error;
  EXPECT_FALSE(Load(in, &error).has_value());
  return error;
}

// A fresh folder under $HEMLOFT_TEST_TMP, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    const char* base = std::getenv("HEMLOFT_TEST_TMP");
    // An unset variable and an empty one both fall back to the system's temporary folder.
    const std::filesystem::path root =
        base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
    static int counter = 0;
    // The process ID keeps test processes running side by side apart, and the counter separates
    // several folders within one process.
    path_ = root / ("catalogue-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process IDs are reused, so a folder left behind by an earlier run could have the same name.
    // Clearing it first keeps stale files from standing in for missing ones.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_ / "catalogue");
  }
  ~TempFolder() {
    // The overload with an error code reports trouble instead of throwing, since an exception
    // leaving a destructor would end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// ASSERT_TRUE needs a function that returns void. A failure here leaves this function and marks
// the test as failed, but the calling test carries on with its next line.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::string error;
  ASSERT_TRUE(engine::WriteFileAtomic(file, text, &error)) << error;
}

// ---------------------------------------------------------------------------------------------
// The shipped data.

class ShippedCatalogue : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the bodies can read the
  // catalogue without testing the optional again.
  void SetUp() override {
    std::string error;
    auto loaded = LevelCatalogue::LoadFromAssets(kAssets, &error);
    ASSERT_TRUE(loaded.has_value()) << error;
    catalogue_ = std::move(*loaded);
  }
  const std::vector<Level>& levels() const { return catalogue_->levels(); }

  std::optional<LevelCatalogue> catalogue_;
};

TEST_F(ShippedCatalogue, HoldsEveryCatalogueIndexTheRackCanReach) {
  EXPECT_GE(catalogue_->size(), kMinCatalogueLevels);
  // CheckLevel returns an empty string for a good level, and otherwise the message, which the
  // failure output then shows.
  for (const Level& level : levels()) EXPECT_EQ(CheckLevel(level), "");
}

TEST_F(ShippedCatalogue, DefaultRackHoldsTheFirstThreeLevels) {
  const FleaMarket& rack = catalogue_->defaultFlea();
  EXPECT_EQ(rack.levelNumber1, 0);
  EXPECT_EQ(rack.levelNumber2, 1);
  EXPECT_EQ(rack.levelNumber3, 2);
  EXPECT_EQ(rack.clothes2, levels()[1].mainConfig.hangeredClothesName);
  EXPECT_EQ(rack.clothesMat3, levels()[2].mainConfig.clothesMat);
}

// Hanger piece i shares material i with garment slot i, so the rack only looks like the level
// when the pieces follow the garment slots.
TEST_F(ShippedCatalogue, HangerPiecesFollowTheGarmentSlots) {
  for (std::size_t i = 0; i < levels().size(); ++i) {
    const MainConfiguration& c = levels()[i].mainConfig;
    // A garment may have no hanger piece, but not the other way round. The assertion also keeps
    // clothesName[k] in range in the loop below, where a garment called Top_Crop must hang as
    // Hanger_Top_Crop.
    ASSERT_LE(c.hangeredClothesName.size(), c.clothesName.size()) << "level " << i;
    for (std::size_t k = 0; k < c.hangeredClothesName.size(); ++k)
      EXPECT_EQ(c.hangeredClothesName[k], "Hanger_" + c.clothesName[k]) << "level " << i;
  }
}

TEST_F(ShippedCatalogue, OffersVipAndThemedGarmentsWithDistinctNames) {
  std::set<std::string> vipNames;
  int vips = 0;
  int themed = 0;
  for (const Level& level : levels()) {
    if (level.mainConfig.isVIP) {
      ++vips;
      // insert reports false in second when the name is already in the set, so a repeated VIP name
      // fails here and is printed.
      EXPECT_TRUE(vipNames.insert(level.VIPName).second) << level.VIPName;
    }
    if (level.mainConfig.isSailormoon) ++themed;
  }
  EXPECT_GE(vips, 3);
  EXPECT_GE(themed, 1);
  // The first days are ordinary garments: a new player meets a rewarded pick only later.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(levels()[i].mainConfig.isVIP) << i;
}

// Levels play different hands-on steps, each at least one, and every kind is played somewhere.
TEST_F(ShippedCatalogue, LevelsChooseDifferentHandsOnSteps) {
  // The set compares whole lists, so the same kinds in a different order count as another
  // combination.
  std::set<std::vector<std::string>> combinations;
  std::set<std::string> kinds;
  for (std::size_t i = 0; i < levels().size(); ++i) {
    EXPECT_FALSE(levels()[i].handsOn.empty()) << "level " << i;
    combinations.insert(levels()[i].handsOn);
    kinds.insert(levels()[i].handsOn.begin(), levels()[i].handsOn.end());
  }
  EXPECT_GE(combinations.size(), 5u);
  // Equality works in both directions: a kind no level plays fails, and so does a kind missing
  // from kHandsOnKinds.
  EXPECT_EQ(kinds, (std::set<std::string>{std::begin(game::kHandsOnKinds), std::end(game::kHandsOnKinds)}));
}

// Over the catalogue every kind comes round several times, and no level asks for everything.
TEST_F(ShippedCatalogue, EveryKindOfHandsOnStepIsPlayedInSeveralLevels) {
  std::map<std::string, int> levelsWith;
  for (const auto& level : levels()) {
    // A new map entry starts at 0. The loader refuses a kind listed twice, so a level adds at most
    // one to each count.
    for (const std::string& kind : level.handsOn) ++levelsWith[kind];
    EXPECT_LE(level.handsOn.size(), 4u);
  }
  // A kind that was never counted is created here with 0 and fails the minimum of 3.
  for (std::string_view kind : game::kHandsOnKinds) EXPECT_GE(levelsWith[std::string(kind)], 3) << kind;
}

// The content layer builds what the README lists, and resolves materials by family.
TEST_F(ShippedCatalogue, EveryNameIsListedForTheContentLayer) {
  std::string error;
  const auto readme = engine::ReadFile(kAssets / "catalogue/README.md", &error);
  ASSERT_TRUE(readme.has_value()) << error;
  // The backticks are part of the search, so a name has to be listed in full. Without them
  // Top_Crop would be found inside Hanger_Top_Crop.
  const auto listed = [&](const std::string& name) {
    return readme->find("`" + name + "`") != std::string::npos;
  };
  const std::set<std::string> families = {"Glitter", "Dantelle", "Organza", "Patterns", "Denim",
                                          "Cotton",  "Leather",  "Silk",    "Knit"};
  for (std::size_t i = 0; i < levels().size(); ++i) {
    const MainConfiguration& c = levels()[i].mainConfig;
    for (const auto* names : {&c.clothesName, &c.hangeredClothesName, &c.hangeredParentName,
                              &c.flipName, &c.clothesMat})
      for (const std::string& name : *names) EXPECT_TRUE(listed(name)) << name << ", level " << i;
    // The family is the text before the first underscore, so Denim_Blue belongs to Denim. In a
    // name without an underscore, find returns npos and substr yields the whole name, which must
    // then be a family itself.
    for (const MaterialRef& material : c.clothesMat)
      EXPECT_TRUE(families.contains(material.substr(0, material.find('_'))))
          << material << ", level " << i;
  }
}

// ---------------------------------------------------------------------------------------------
// Records and enumerations.

// Catalogue files and saved characters hold these numbers.
TEST(AppearanceEnums, FieldsMapToTheirEnumerationsWithTheirValueCounts) {
  // Rows follow the order of kAppearanceFields, because the two are compared by index. The count
  // includes the value "random", which holds number 0 in each enumeration.
  struct Expected {
    const char* field;
    const char* enumeration;
    std::size_t count;
  };
  const Expected expected[] = {
      {"headType", "HeadType", 9},
      {"skinType", "SkinType", 9},
      {"hairType", "HairType", 8},
      {"hairColor", "HairColor", 22},
      {"necklaceType", "NecklaceType", 8},
      {"bootsType", "BootsType", 6},
      {"armAccessories", "ArmAccessories", 7},
      {"legAccessories", "LegAccessories", 4},
      {"chestTattooType", "ChestTattoo", 9},
      {"armTattooType", "ArmTattoo", 8},
      {"legTattooType", "LegTattoo", 10},
      {"bellyTattooType", "BellyTattoo", 5},
  };
  // Stops before the loop if the sizes differ, since the loop indexes both tables with the same
  // counter.
  ASSERT_EQ(kAppearanceFields.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].field);
    EXPECT_EQ(kAppearanceFields[i].fieldName, expected[i].field);
    EXPECT_EQ(kAppearanceFields[i].enumName, expected[i].enumeration);
    EXPECT_EQ(kAppearanceFields[i].values.size(), expected[i].count);
    EXPECT_EQ(kAppearanceFields[i].values[0], "random");
  }
  // Spot checks deep inside the lists catch a value inserted or removed before them, which would
  // shift the numbers while the names still looked right. In BellyTattoo the plain bellyTattoo is
  // 2 and bellyTattoo1 is 3, so the suffix is not the number.
  EXPECT_EQ(static_cast<int>(HairColor::pinkBlue), 13);
  EXPECT_EQ(AppearanceEnum<HairColor>::kValues[13], "pinkBlue");
  EXPECT_EQ(static_cast<int>(HairColor::greySkyBlue), 20);
  EXPECT_EQ(static_cast<int>(BellyTattoo::bellyTattoo), 2);
  EXPECT_EQ(AppearanceEnum<BellyTattoo>::kValues[3], "bellyTattoo1");
  EXPECT_EQ(static_cast<int>(NecklaceType::none), 1);
}

TEST(LevelCatalogueParse, MissingFieldsKeepTheRecordDefaults) {
  Inputs in = ValidInputs();
  // Replaces the whole level, leaving just the four lists that a loadable garment needs here.
  // Level 5 is not on the rack, so the rack comparison is unaffected.
  in.levels[5] = Json::parse(R"({"mainConfig": {
      "clothesName": ["Dress_Slip"], "hangeredClothesName": ["Hanger_Dress_Slip"],
      "hangeredParentName": ["HangerFull"], "clothesMat": ["Silk_Champagne"]}})");
  std::string error;
  auto catalogue = Load(in, &error);
  ASSERT_TRUE(catalogue.has_value()) << error;

  // Everything not set here keeps the value of a default-built record, and the comparison covers
  // the whole level. A parser that put its own value in a missing field would fail.
  Level expected;
  expected.mainConfig.clothesName = {"Dress_Slip"};
  expected.mainConfig.hangeredClothesName = {"Hanger_Dress_Slip"};
  expected.mainConfig.hangeredParentName = {"HangerFull"};
  expected.mainConfig.clothesMat = {"Silk_Champagne"};
  EXPECT_EQ(catalogue->levels()[5], expected);
}

TEST(LevelCatalogueParse, ReadsEveryFieldOfALevel) {
  Inputs in = ValidInputs();
  in.levels[0]["VIPName"] = "Starlight Gown";
  in.levels[0]["customization"] = true;
  in.levels[0]["shoes"] = true;
  in.levels[0]["mainConfig"]["isVIP"] = true;
  in.levels[0]["mainConfig"]["isSailormoon"] = true;
  // Level 0 is the one shown in the first rack place, so the rack's VIP flag and name are set to
  // go with it.
  in.rack["isVip1"] = true;
  in.rack["vipName1"] = "Starlight Gown";
  std::string error;
  auto catalogue = Load(in, &error);
  ASSERT_TRUE(catalogue.has_value()) << error;

  const Level& level = catalogue->levels()[0];
  EXPECT_EQ(level.VIPName, "Starlight Gown");
  EXPECT_TRUE(level.customization && level.shoes && level.mainConfig.isVIP &&
              level.mainConfig.isSailormoon);
  // Flags absent from the document must stay false, which would reveal a parser that reads one
  // flag into a neighbouring field.
  EXPECT_FALSE(level.accesories || level.belts || level.hair);
  const MainConfiguration& c = level.mainConfig;
  EXPECT_EQ(c.flipName, std::vector<std::string>{"Flip_Hem"});
  EXPECT_TRUE(c.customTop && c.customBottom);
  EXPECT_FALSE(c.customDress || c.customWaist || c.customHip || c.customShoe || c.customHair ||
               c.customAcce);
  EXPECT_EQ(c.bottomTarget, 1);
  EXPECT_EQ(c.changeInitial, (std::vector<bool>{true, false}));
  EXPECT_EQ(c.targetBlendChange, (std::vector<std::int32_t>{1, 0}));
  EXPECT_EQ(c.changeValue, (std::vector<float>{50, 0}));
  EXPECT_TRUE(c.changeBlend1 && c.changeBlend2);
  EXPECT_EQ(c.targetBlend1, 1);
  EXPECT_EQ(c.blendshapeNum1, (std::vector<std::int32_t>{0, 3}));
  EXPECT_EQ(c.blendValue1, (std::vector<float>{20, 100}));
  EXPECT_EQ(c.blendshapeNum2, (std::vector<std::int32_t>{2}));
  EXPECT_EQ(c.blendValue2, (std::vector<float>{40}));
  // The document gives the hair colour by name and the necklace by number, and both end up as
  // numbers in the record. headType is absent from the document and stays 0.
  EXPECT_EQ(level.charBuild.hairColor, static_cast<std::int32_t>(HairColor::pinkBlue));
  EXPECT_EQ(level.charBuild.necklaceType, 3);
  EXPECT_EQ(level.charBuild.headType, 0);
  EXPECT_TRUE(catalogue->defaultFlea().isVip1);
  EXPECT_EQ(catalogue->defaultFlea().vipName1, "Starlight Gown");
}

// A level may carry weights that only come into play once `changeInitial` is filled in.
TEST(LevelCatalogueParse, EmptyChangeInitialIgnoresTheOtherLists) {
  Inputs in = ValidInputs();
  Json& config = in.levels[7]["mainConfig"];
  config["changeInitial"] = Json::array();
  // Three shapes and one weight match neither each other nor the two garments. With a filled
  // changeInitial the lengths would be refused, but an empty one switches off that comparison. The
  // entries still have to be in range, as 1 to 3 and 10 are.
  config["targetBlendChange"] = {1, 2, 3};
  config["changeValue"] = {10};
  std::string error;
  auto catalogue = Load(in, &error);
  ASSERT_TRUE(catalogue.has_value()) << error;
  EXPECT_TRUE(catalogue->levels()[7].mainConfig.changeInitial.empty());
  EXPECT_EQ(catalogue->levels()[7].mainConfig.targetBlendChange.size(), 3u);
}

// Every appearance field accepts its last value and refuses the next, by number and by name.
TEST(LevelCatalogueParse, AppearanceValuesStopAtTheEndOfTheirEnumeration) {
  for (const AppearanceField& field : kAppearanceFields) {
    SCOPED_TRACE(std::string(field.fieldName));
    const auto count = static_cast<std::int32_t>(field.values.size());
    // The last value is tried both as a number and as a name, and both must give the same record.
    // For headType, with 9 values, that is 8.
    for (const Json& last : {Json(count - 1), Json(field.values.back())}) {
      Inputs in = ValidInputs();
      // The double braces make an object with one key. A single pair of braces would make a list
      // holding the name and the value.
      in.levels[3]["charBuild"] = {{std::string(field.fieldName), last}};
      std::string error;
      auto catalogue = Load(in, &error);
      ASSERT_TRUE(catalogue.has_value()) << error;
      EXPECT_EQ(catalogue->levels()[3].charBuild.*(field.member), count - 1);
    }
    Inputs in = ValidInputs();
    // The count itself is the first number past the end. For headType that is 9, and the message
    // gives the valid range as 0..8.
    in.levels[3]["charBuild"] = {{std::string(field.fieldName), count}};
    EXPECT_EQ(LoadError(in), "levels.json: level 3: charBuild." + std::string(field.fieldName) +
                                 ": " + std::to_string(count) + " is not a " +
                                 std::string(field.enumName) + " value (0.." +
                                 std::to_string(count - 1) + ")");
  }
}

// ---------------------------------------------------------------------------------------------
// Broken levels: each names the file, the level and the field of the broken limit.

struct BrokenLevel {
  // One way to break a valid level. The edit is made on level 12, which the rack does not show, so
  // the rack still agrees with its own levels.
  const char* what;
  std::function<void(Json& level)> edit;
  std::string message;  // after "levels.json: level 12: "
};

TEST(LevelCatalogueLimits, EachBrokenLimitNamesItsField) {
  // Messages are compared in full, so their wording, field paths and numbers are part of what
  // these cases fix. Numbers too large for their type must be refused, not wrapped or rounded:
  // 3000000000 is above the int32 maximum of 2147483647, and 1e300 is beyond the largest float.
  const std::vector<BrokenLevel> cases = {
      {"six garments",
       [](Json& l) {
         l["mainConfig"]["clothesName"] = {"A", "B", "C", "D", "E", "F"};
         // The materials grow along with the garments, so their counts agree. changeInitial still
         // has two entries, so the expected message also relies on the garment limit being checked
         // before that length.
         l["mainConfig"]["clothesMat"] = {"M", "M", "M", "M", "M", "M"};
       },
       "mainConfig.clothesName: 6 garments, at most 5"},
      {"no garment", [](Json& l) { l["mainConfig"]["clothesName"] = Json::array(); },
       "mainConfig.clothesName: a level needs at least one garment"},
      {"empty garment name", [](Json& l) { l["mainConfig"]["clothesName"][1] = ""; },
       "mainConfig.clothesName[1]: empty name"},
      {"six hanger pieces",
       [](Json& l) {
         auto& c = l["mainConfig"];
         c["hangeredClothesName"] = {"A", "B", "C", "D", "E", "F"};
         // Parents and materials grow with the hanger pieces, so neither list is too short for six
         // pieces.
         c["hangeredParentName"] = {"P", "P", "P", "P", "P", "P"};
         c["clothesMat"] = {"M", "M", "M", "M", "M", "M"};
       },
       "mainConfig.hangeredClothesName: 6 hanger pieces, at most 5"},
      {"nothing on the hanger",
       [](Json& l) {
         l["mainConfig"]["hangeredClothesName"] = Json::array();
         // The parents are emptied as well, so the two lists still have equal lengths and the
         // empty hanger is what gets reported.
         l["mainConfig"]["hangeredParentName"] = Json::array();
       },
       "mainConfig.hangeredClothesName: nothing to hang on the rack"},
      {"parent missing", [](Json& l) { l["mainConfig"]["hangeredParentName"] = {"HangerUpper"}; },
       "mainConfig.hangeredParentName: 1 parents for 2 hanger pieces"},
      {"parent too many",
       [](Json& l) {
         l["mainConfig"]["hangeredParentName"] = {"P", "P", "P"};
       },
       "mainConfig.hangeredParentName: 3 parents for 2 hanger pieces"},
      {"empty flip name", [](Json& l) { l["mainConfig"]["flipName"] = {""}; },
       "mainConfig.flipName[0]: empty name"},
      {"material per garment", [](Json& l) { l["mainConfig"]["clothesMat"] = {"Cotton_White"}; },
       "mainConfig.clothesMat: 1 materials for 2 garments"},
      {"material per hanger piece",
       [](Json& l) {
         auto& c = l["mainConfig"];
         // With one garment and one material the garment comparison passes, and the two hanger
         // pieces are what one material cannot cover. Slot 1 no longer exists, so the targets that
         // used it move to 0, and changeInitial is emptied because its two entries would not fit
         // one garment.
         c["clothesName"] = {"Top_Crop"};
         c["clothesMat"] = {"Cotton_White"};
         c["bottomTarget"] = 0;
         c["targetBlend1"] = 0;
         c["changeInitial"] = Json::array();
       },
       "mainConfig.clothesMat: 1 materials for 2 hanger pieces"},
      {"empty material", [](Json& l) { l["mainConfig"]["clothesMat"][0] = ""; },
       "mainConfig.clothesMat[0]: empty name"},
      {"top target past the slots", [](Json& l) { l["mainConfig"]["topTarget"] = 2; },
       "mainConfig.topTarget: slot 2 is not one of the 2 garment slots"},
      {"negative bottom target", [](Json& l) { l["mainConfig"]["bottomTarget"] = -1; },
       "mainConfig.bottomTarget: slot -1 is not one of the 2 garment slots"},
      // Targets of steps that are off are checked too: turning the step on must stay safe.
      {"dress target with the dress step off", [](Json& l) { l["mainConfig"]["dressTarget"] = 5; },
       "mainConfig.dressTarget: slot 5 is not one of the 2 garment slots"},
      {"blend set 1 target with the set off",
       [](Json& l) {
         l["mainConfig"]["changeBlend1"] = false;
         l["mainConfig"]["targetBlend1"] = 2;
       },
       "mainConfig.targetBlend1: slot 2 is not one of the 2 garment slots"},
      {"blend set 2 target", [](Json& l) { l["mainConfig"]["targetBlend2"] = -1; },
       "mainConfig.targetBlend2: slot -1 is not one of the 2 garment slots"},
      {"changeInitial shorter than the garments",
       [](Json& l) {
         auto& c = l["mainConfig"];
         // All three lists shrink to one entry, so they agree with each other and differ from the
         // garment count alone.
         c["changeInitial"] = {true};
         c["targetBlendChange"] = {1};
         c["changeValue"] = {50};
       },
       "mainConfig.changeInitial: 1 entries for 2 garments"},
      {"targetBlendChange length",
       [](Json& l) {
         l["mainConfig"]["targetBlendChange"] = {1, 0, 2};
       },
       "mainConfig.targetBlendChange: 3 entries, changeInitial has 2"},
      {"changeValue length", [](Json& l) { l["mainConfig"]["changeValue"] = {50}; },
       "mainConfig.changeValue: 1 entries, changeInitial has 2"},
      {"blend set 1 lengths", [](Json& l) { l["mainConfig"]["blendValue1"] = {20}; },
       "mainConfig.blendValue1: 1 entries, blendshapeNum1 has 2"},
      {"blend set 2 lengths",
       [](Json& l) {
         // The shape list grows while the weights stay at one. The message names the weight list,
         // because its length is measured against the shapes.
         l["mainConfig"]["blendshapeNum2"] = {2, 1};
       },
       "mainConfig.blendValue2: 1 entries, blendshapeNum2 has 2"},
      {"initial weight above 100", [](Json& l) { l["mainConfig"]["changeValue"][1] = 100.5; },
       "mainConfig.changeValue[1]: weight 100.5 is outside 0..100"},
      {"negative weight", [](Json& l) { l["mainConfig"]["blendValue1"][0] = -1; },
       "mainConfig.blendValue1[0]: weight -1 is outside 0..100"},
      {"weight of set 2", [](Json& l) { l["mainConfig"]["blendValue2"][0] = 150; },
       "mainConfig.blendValue2[0]: weight 150 is outside 0..100"},
      {"weights are checked with changeInitial empty",
       [](Json& l) {
         l["mainConfig"]["changeInitial"] = Json::array();
         // An empty changeInitial turns off the length comparison but not the limit of 100 on the
         // weights.
         l["mainConfig"]["changeValue"] = {150};
       },
       "mainConfig.changeValue[0]: weight 150 is outside 0..100"},
      {"unknown blend shape", [](Json& l) { l["mainConfig"]["targetBlendChange"][0] = 4; },
       "mainConfig.targetBlendChange[0]: blend shape 4 is not one of 0..3"},
      {"negative blend shape", [](Json& l) { l["mainConfig"]["blendshapeNum2"][0] = -1; },
       "mainConfig.blendshapeNum2[0]: blend shape -1 is not one of 0..3"},
      {"blend shape of set 1", [](Json& l) { l["mainConfig"]["blendshapeNum1"][1] = 9; },
       "mainConfig.blendshapeNum1[1]: blend shape 9 is not one of 0..3"},
      {"hair colour past the list", [](Json& l) { l["charBuild"]["hairColor"] = 22; },
       "charBuild.hairColor: 22 is not a HairColor value (0..21)"},
      {"negative head", [](Json& l) { l["charBuild"]["headType"] = -1; },
       "charBuild.headType: -1 is not a HeadType value (0..8)"},
      {"unknown value name", [](Json& l) { l["charBuild"]["legAccessories"] = "legAccessories3"; },
       "charBuild.legAccessories: \"legAccessories3\" is not a LegAccessories value"},
      {"VIP without a name", [](Json& l) { l["mainConfig"]["isVIP"] = true; },
       "VIPName: a VIP garment needs a name"},
      // Typos and wrong types.
      {"unknown level field", [](Json& l) { l["VIPname"] = "Gown"; }, "VIPname: unknown field"},
      {"unknown garment field", [](Json& l) { l["mainConfig"]["clothesMats"] = Json::array(); },
       "mainConfig.clothesMats: unknown field"},
      {"unknown appearance field", [](Json& l) { l["charBuild"]["hairColour"] = 1; },
       "charBuild.hairColour: unknown field"},
      {"flag as text", [](Json& l) { l["mainConfig"]["customTop"] = "yes"; },
       "mainConfig.customTop: expected true or false, found string"},
      {"fractional slot", [](Json& l) { l["mainConfig"]["topTarget"] = 0.5; },
       "mainConfig.topTarget: expected a whole number, found number"},
      {"slot beyond int32", [](Json& l) { l["mainConfig"]["topTarget"] = 3000000000u; },
       "mainConfig.topTarget: number out of range"},
      {"slot below int32", [](Json& l) { l["mainConfig"]["dressTarget"] = -3000000000ll; },
       "mainConfig.dressTarget: number out of range"},
      {"weight beyond float", [](Json& l) { l["mainConfig"]["changeValue"][0] = 1e300; },
       "mainConfig.changeValue[0]: number out of range"},
      {"name list as text", [](Json& l) { l["mainConfig"]["clothesName"] = "Top_Crop"; },
       "mainConfig.clothesName: expected a list, found string"},
      {"flag list of numbers",
       [](Json& l) {
         // The numbers 1 and 0 are not taken as flags.
         l["mainConfig"]["changeInitial"] = {1, 0};
       },
       "mainConfig.changeInitial[0]: expected true or false, found number"},
      {"null name", [](Json& l) { l["mainConfig"]["hangeredParentName"][0] = nullptr; },
       "mainConfig.hangeredParentName[0]: expected a string, found null"},
      {"garment configuration as a list", [](Json& l) { l["mainConfig"] = Json::array(); },
       "mainConfig: expected an object, found array"},
      {"level as a list", [](Json& l) { l = Json::array(); }, "expected an object, found array"},
      {"unknown hands-on kind", [](Json& l) { l["handsOn"] = {"cut", "knit"}; },
       "handsOn[1]: \"knit\" is not a kind of hands-on step (cut, lineCut, resize, iron, smooth, decorate, "
       "color, colorParts, print, paint, restyleTop, restyleBottom)"},
      {"hands-on kind twice", [](Json& l) { l["handsOn"] = {"resize", "cut", "resize"}; },
       "handsOn[2]: \"resize\" is listed twice"},
      {"hands-on kinds as one string", [](Json& l) { l["handsOn"] = "cut"; },
       "handsOn: expected a list, found string"},
  };
  for (const BrokenLevel& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts again from valid documents for each case, so an edit cannot carry over into the next
    // one.
    Inputs in = ValidInputs();
    c.edit(in.levels[12]);
    EXPECT_EQ(LoadError(in), "levels.json: level 12: " + c.message);
  }
}

TEST(LevelCatalogueLimits, TheFirstBrokenLimitIsReported) {
  Inputs in = ValidInputs();
  // Levels are checked in order, so level 4 is reported although level 20 is broken too. Within
  // level 4 the material count comes before the slot target and the appearance, whatever order the
  // edits were made in.
  in.levels[20]["mainConfig"]["clothesMat"] = Json::array();
  in.levels[4]["mainConfig"]["topTarget"] = 7;
  in.levels[4]["charBuild"]["hairColor"] = 99;
  in.levels[4]["mainConfig"]["clothesMat"] = {"Cotton_White"};
  EXPECT_EQ(LoadError(in),
            "levels.json: level 4: mainConfig.clothesMat: 1 materials for 2 garments");
}

// Records built in code go through the same checks, NaN included.
TEST(LevelCatalogueLimits, CheckLevelCoversRecordsBuiltInCode) {
  EXPECT_EQ(CheckLevel(Level{}), "mainConfig.clothesName: a level needs at least one garment");
  // The smallest record that passes: one garment with its material, and one hanger piece with its
  // parent.
  Level level;
  level.mainConfig.clothesName = {"Dress_Maxi"};
  level.mainConfig.hangeredClothesName = {"Hanger_Dress_Maxi"};
  level.mainConfig.hangeredParentName = {"HangerFull"};
  level.mainConfig.clothesMat = {"Organza_Lilac"};
  EXPECT_EQ(CheckLevel(level), "");
  level.mainConfig.blendshapeNum1 = {3};
  // Comparisons with NaN are false, so a test for below 0 or above 100 would let it through. The
  // refusal depends on asking whether the weight lies inside the range.
  level.mainConfig.blendValue1 = {std::numeric_limits<float>::quiet_NaN()};
  // Just the start is compared, because the way NaN is printed can differ between platforms.
  EXPECT_THAT(CheckLevel(level), StartsWith("mainConfig.blendValue1[0]: weight "));
  // Called directly, the check names the bare field. In the loader's messages the same field
  // appears as charBuild.skinType. The value 9 is one past the last of the 9 skin types.
  EXPECT_EQ(CheckCharacterBuild(CharacterBuild{.skinType = 9}),
            "skinType: 9 is not a SkinType value (0..8)");
}

// ---------------------------------------------------------------------------------------------
// Whole files and the default rack.

TEST(LevelCatalogueFiles, BrokenFilesAreRefusedWithTheirName) {
  // A case either edits the valid documents or replaces a file's text outright. Replacement text
  // is for content whose top level has the wrong type.
  struct Case {
    const char* what;
    std::function<void(Inputs&)> edit;
    std::string levelsText;  // replaces the levels file when set
    std::string rackText;    // replaces the rack file when set
    std::string message;
  };
  // The rack numbers are indices, so with 30 levels 29 is the last valid one and 30 is refused.
  // Apart from its level numbers the rack repeats the hanger names, parents and materials of the
  // levels it points at, and a difference in one of these lists is an error.
  const std::vector<Case> cases = {
      {"too few levels", [](Inputs& in) { in.levels.erase(in.levels.size() - 1); }, "", "",
       "levels.json: 29 levels, the catalogue needs at least 30"},
      {"no levels", [](Inputs& in) { in.levels = Json::array(); }, "", "",
       "levels.json: 0 levels, the catalogue needs at least 30"},
      {"levels not a list", nullptr, R"({"levels": []})", "",
       "levels.json: expected a list of levels, found object"},
      {"rack not an object", nullptr, "", "[]",
       "default_rack.json: expected an object, found array"},
      {"rack past the catalogue", [](Inputs& in) { in.rack["levelNumber2"] = 30; }, "", "",
       "default_rack.json: levelNumber2: level 30 is not in the catalogue (30 levels)"},
      {"negative rack level", [](Inputs& in) { in.rack["levelNumber1"] = -1; }, "", "",
       "default_rack.json: levelNumber1: level -1 is not in the catalogue (30 levels)"},
      {"rack shows another garment",
       [](Inputs& in) { in.rack["clothes3"] = {"Hanger_Dress_Slip"}; }, "", "",
       "default_rack.json: clothes3: differs from hangeredClothesName of level 2"},
      {"rack hangs on another parent",
       [](Inputs& in) {
         in.rack["clothes1Parent"] = {"HangerFull", "HangerLower"};
       },
       "", "", "default_rack.json: clothes1Parent: differs from hangeredParentName of level 0"},
      {"rack in another material",
       [](Inputs& in) {
         in.rack["clothesMat2"] = {"Glitter_Pink", "Denim_Blue"};
       },
       "", "", "default_rack.json: clothesMat2: differs from clothesMat of level 1"},
      {"rack leads to a level with other content",
       [](Inputs& in) {
         // The generated levels are all alike, so pointing the rack at level 9 alone would still
         // match. Giving level 9 another material makes clothesMat3 the list that differs, and
         // shows that the comparison follows levelNumber3, not the rack position.
         in.levels[9]["mainConfig"]["clothesMat"] = {"Knit_Cream", "Denim_Blue"};
         in.rack["levelNumber3"] = 9;
       },
       "", "", "default_rack.json: clothesMat3: differs from clothesMat of level 9"},
      {"rack appearance",
       [](Inputs& in) {
         // The double braces make an object with the key skinType, as a charBuild must be.
         in.rack["charBuild"] = {{"skinType", 9}};
       },
       "", "", "default_rack.json: charBuild.skinType: 9 is not a SkinType value (0..8)"},
      {"rack typo", [](Inputs& in) { in.rack["vipname1"] = "x"; }, "", "",
       "default_rack.json: vipname1: unknown field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Inputs in = ValidInputs();
    // Cases that replace a file's text have no edit, and calling an empty std::function would
    // throw.
    if (c.edit) c.edit(in);
    std::string error;
    const std::string levelsText =
        c.levelsText.empty() ? engine::DumpJson(in.levels) : c.levelsText;
    const std::string rackText = c.rackText.empty() ? engine::DumpJson(in.rack) : c.rackText;
    EXPECT_FALSE(LevelCatalogue::LoadFromStrings(levelsText, rackText, &error).has_value());
    EXPECT_EQ(error, c.message);
  }
}

TEST(LevelCatalogueFiles, MalformedJsonNamesTheFile) {
  const Inputs in = ValidInputs();
  const std::string levels = engine::DumpJson(in.levels);
  const std::string rack = engine::DumpJson(in.rack);
  std::string error;
  // Cutting the text in half leaves its brackets open, as a partly written file would.
  EXPECT_FALSE(LevelCatalogue::LoadFromStrings(levels.substr(0, levels.size() / 2), rack, &error));
  EXPECT_THAT(error, StartsWith("levels.json: not valid JSON: "));
  // The rack is complete here, and the comma after it must still be refused: nothing but the one
  // document may stand in the file.
  EXPECT_FALSE(LevelCatalogue::LoadFromStrings(levels, rack + ",", &error));
  EXPECT_THAT(error, StartsWith("default_rack.json: not valid JSON: "));
  // Empty text is not a JSON document either, so it gives a parse error and not a catalogue with
  // no levels.
  EXPECT_FALSE(LevelCatalogue::LoadFromStrings("", rack, &error));
  EXPECT_THAT(error, StartsWith("levels.json: not valid JSON: "));
  // No error sink: still a clean refusal.
  EXPECT_FALSE(LevelCatalogue::LoadFromStrings("[", rack, nullptr));
}

TEST(LevelCatalogueFiles, LoadsFromAFolderAndNamesMissingOrBrokenFiles) {
  TempFolder folder;
  const auto levelsFile = folder.path() / LevelCatalogue::kLevelsFile;
  const auto rackFile = folder.path() / LevelCatalogue::kDefaultRackFile;
  std::string error;

  // Neither file exists yet, and the error names the levels file. Once that one is written, the
  // next attempt gets as far as the missing rack.
  EXPECT_FALSE(LevelCatalogue::LoadFromAssets(folder.path(), &error));
  EXPECT_THAT(error, HasSubstr(levelsFile.string()));

  Inputs in = ValidInputs();
  Write(levelsFile, engine::DumpJson(in.levels));
  EXPECT_FALSE(LevelCatalogue::LoadFromAssets(folder.path(), &error));
  EXPECT_THAT(error, HasSubstr(rackFile.string()));

  Write(rackFile, engine::DumpJson(in.rack));
  auto catalogue = LevelCatalogue::LoadFromAssets(folder.path(), &error);
  ASSERT_TRUE(catalogue.has_value()) << error;
  EXPECT_EQ(catalogue->size(), kMinCatalogueLevels);

  // Files loaded from disk are named by their path in the message, where the string loader says
  // levels.json. The text after the name is the same for both.
  in.levels[12]["mainConfig"]["clothesMat"] = {"Cotton_White"};
  Write(levelsFile, engine::DumpJson(in.levels, 2));
  EXPECT_FALSE(LevelCatalogue::LoadFromAssets(folder.path(), &error));
  EXPECT_EQ(error,
            levelsFile.string() + ": level 12: mainConfig.clothesMat: 1 materials for 2 garments");

  // A folder exists but cannot be read as a file, so it must give an error that names it and not
  // count as an empty document.
  EXPECT_FALSE(LevelCatalogue::LoadFromFiles(folder.path(), rackFile, &error));
  EXPECT_THAT(error, HasSubstr(folder.path().string()));
}

// Whatever a damaged file holds, loading ends in a catalogue or in one line naming the file.
TEST(LevelCatalogueFiles, DamagedShippedFileNeverEscapesAsACrash) {
  std::string error;
  const auto levels = engine::ReadFile(kAssets / LevelCatalogue::kLevelsFile, &error);
  const auto rack = engine::ReadFile(kAssets / LevelCatalogue::kDefaultRackFile, &error);
  // Both reads must succeed first, since the loop below dereferences the two texts.
  ASSERT_TRUE(levels && rack) << error;
  // Mostly characters with a meaning in JSON, so many edits disturb the structure, the numbers or
  // the escapes and not just the letters of a name.
  const std::string replacements = "{}[]\",:0-9.etn\\x \n";
  // The fixed seed gives the same damage on each run, so a failure can be repeated. Taking
  // remainders of the raw output avoids the standard distributions, whose results may differ
  // between libraries.
  std::mt19937 random(20240611);
  for (int round = 0; round < 400; ++round) {
    std::string damaged = *levels;
    // One to three characters are replaced per round. Two edits may hit the same place, or put
    // back the character that was there, so some copies can stay intact.
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int e = 0; e < edits; ++e)
      damaged[random() % damaged.size()] = replacements[random() % replacements.size()];
    error.clear();
    auto catalogue = LevelCatalogue::LoadFromStrings(damaged, *rack, &error);
    // A damaged copy may still load, for example when a letter changes inside a name the rack does
    // not repeat, so success is accepted. The rack file can be the one named although its text is
    // intact, because damage to a level it shows makes the two disagree.
    if (!catalogue) {
      EXPECT_THAT(error,
                  ::testing::AnyOf(StartsWith("levels.json: "), StartsWith("default_rack.json: ")));
    }
  }
}

}  // namespace
}  // namespace game
