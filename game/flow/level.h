#pragma once

// The level catalogue records: one `Level` per garment of the catalogue, its garment configuration,
// the model's appearance and the content of the three thrift-shop rack slots. Plain data; the game
// manager is the only component that reads or writes them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Materials are named here and built by the content layer ("Denim_Blue", "Glitter_Pink"), so the
// records stay plain data that a catalogue file can describe.
using MaterialRef = std::string;

// Appearance enumerations. 0 (`random`) lets the character builder choose; 1 is the first real
// variant. Catalogue files hold these numbers: append values, never reorder them.

enum class HeadType : std::int32_t {
  random,
  head1,
  head2,
  head3,
  head4,
  head5,
  head6,
  head7,
  head8
};

enum class SkinType : std::int32_t {
  random,
  skin1,
  skin2,
  skin3,
  skin4,
  skin5,
  skin6,
  skin7,
  skin8
};

enum class HairType : std::int32_t { random, hair1, hair2, hair3, hair4, hair5, hair6, hair7 };

enum class HairColor : std::int32_t {
  random,
  black,
  blonde,
  blue,
  brown,
  gray,
  green,
  orange,
  pink,
  purple,
  red,
  blondeBlue,
  orangeBlue,
  pinkBlue,
  blondePink,
  bluePink,
  blondePurple,
  redPurple,
  grayPurple,
  purpleRed,
  greySkyBlue,
  greenSkyBlue,
};

enum class NecklaceType : std::int32_t {
  random,
  none,
  necklace1,
  necklace2,
  necklace3,
  necklace4,
  necklace5,
  necklace6,
};

enum class BootsType : std::int32_t { random, none, boots1, boots2, boots3, boots4 };

enum class ArmAccessories : std::int32_t {
  random,
  none,
  armAccessories1,
  armAccessories2,
  armAccessories3,
  armAccessories4,
  armAccessories5,
};

enum class LegAccessories : std::int32_t { random, none, legAccessories1, legAccessories2 };

enum class ChestTattoo : std::int32_t {
  random,
  none,
  chestTattoo1,
  chestTattoo2,
  chestTattoo3,
  chestTattoo4,
  chestTattoo5,
  chestTattoo6,
  chestTattoo7,
};

enum class ArmTattoo : std::int32_t {
  random,
  none,
  armTattoo1,
  armTattoo2,
  armTattoo3,
  armTattoo4,
  armTattoo5,
  armTattoo6,
};

enum class LegTattoo : std::int32_t {
  random,
  none,
  legTattoo1,
  legTattoo2,
  legTattoo3,
  legTattoo4,
  legTattoo5,
  legTattoo6,
  legTattoo7,
  legTattoo8,
};

enum class BellyTattoo : std::int32_t { random, none, bellyTattoo, bellyTattoo1, bellyTattoo2 };

// Value names by number, as catalogue files may spell them. `kValues.size()` is the number of
// values including `random`; the static_asserts tie each table to its last enumerator.
template <class E>
struct AppearanceEnum;

template <>
struct AppearanceEnum<HeadType> {
  static constexpr std::string_view kName = "HeadType";
  static constexpr std::array<std::string_view, 9> kValues = {
      "random", "head1", "head2", "head3", "head4", "head5", "head6", "head7", "head8"};
};
template <>
struct AppearanceEnum<SkinType> {
  static constexpr std::string_view kName = "SkinType";
  static constexpr std::array<std::string_view, 9> kValues = {
      "random", "skin1", "skin2", "skin3", "skin4", "skin5", "skin6", "skin7", "skin8"};
};
template <>
struct AppearanceEnum<HairType> {
  static constexpr std::string_view kName = "HairType";
  static constexpr std::array<std::string_view, 8> kValues = {"random", "hair1", "hair2", "hair3",
                                                              "hair4",  "hair5", "hair6", "hair7"};
};
template <>
struct AppearanceEnum<HairColor> {
  static constexpr std::string_view kName = "HairColor";
  static constexpr std::array<std::string_view, 22> kValues = {
      "random",     "black",     "blonde",      "blue",        "brown",        "gray",
      "green",      "orange",    "pink",        "purple",      "red",          "blondeBlue",
      "orangeBlue", "pinkBlue",  "blondePink",  "bluePink",    "blondePurple", "redPurple",
      "grayPurple", "purpleRed", "greySkyBlue", "greenSkyBlue"};
};
template <>
struct AppearanceEnum<NecklaceType> {
  static constexpr std::string_view kName = "NecklaceType";
  static constexpr std::array<std::string_view, 8> kValues = {"random",    "none",      "necklace1",
                                                              "necklace2", "necklace3", "necklace4",
                                                              "necklace5", "necklace6"};
};
template <>
struct AppearanceEnum<BootsType> {
  static constexpr std::string_view kName = "BootsType";
  static constexpr std::array<std::string_view, 6> kValues = {"random", "none",   "boots1",
                                                              "boots2", "boots3", "boots4"};
};
template <>
struct AppearanceEnum<ArmAccessories> {
  static constexpr std::string_view kName = "ArmAccessories";
  static constexpr std::array<std::string_view, 7> kValues = {
      "random",          "none",           "armAccessories1", "armAccessories2", "armAccessories3",
      "armAccessories4", "armAccessories5"};
};
template <>
struct AppearanceEnum<LegAccessories> {
  static constexpr std::string_view kName = "LegAccessories";
  static constexpr std::array<std::string_view, 4> kValues = {"random", "none", "legAccessories1",
                                                              "legAccessories2"};
};
template <>
struct AppearanceEnum<ChestTattoo> {
  static constexpr std::string_view kName = "ChestTattoo";
  static constexpr std::array<std::string_view, 9> kValues = {
      "random",       "none",         "chestTattoo1", "chestTattoo2", "chestTattoo3",
      "chestTattoo4", "chestTattoo5", "chestTattoo6", "chestTattoo7"};
};
template <>
struct AppearanceEnum<ArmTattoo> {
  static constexpr std::string_view kName = "ArmTattoo";
  static constexpr std::array<std::string_view, 8> kValues = {
      "random",     "none",       "armTattoo1", "armTattoo2",
      "armTattoo3", "armTattoo4", "armTattoo5", "armTattoo6"};
};
template <>
struct AppearanceEnum<LegTattoo> {
  static constexpr std::string_view kName = "LegTattoo";
  static constexpr std::array<std::string_view, 10> kValues = {
      "random",     "none",       "legTattoo1", "legTattoo2", "legTattoo3",
      "legTattoo4", "legTattoo5", "legTattoo6", "legTattoo7", "legTattoo8"};
};
template <>
struct AppearanceEnum<BellyTattoo> {
  static constexpr std::string_view kName = "BellyTattoo";
  static constexpr std::array<std::string_view, 5> kValues = {"random", "none", "bellyTattoo",
                                                              "bellyTattoo1", "bellyTattoo2"};
};

// Number of values of an appearance enumeration, `random` included.
template <class E>
inline constexpr std::int32_t kAppearanceCount =
    static_cast<std::int32_t>(AppearanceEnum<E>::kValues.size());

static_assert(kAppearanceCount<HeadType> == static_cast<std::int32_t>(HeadType::head8) + 1);
static_assert(kAppearanceCount<SkinType> == static_cast<std::int32_t>(SkinType::skin8) + 1);
static_assert(kAppearanceCount<HairType> == static_cast<std::int32_t>(HairType::hair7) + 1);
static_assert(kAppearanceCount<HairColor> ==
              static_cast<std::int32_t>(HairColor::greenSkyBlue) + 1);
static_assert(kAppearanceCount<NecklaceType> ==
              static_cast<std::int32_t>(NecklaceType::necklace6) + 1);
static_assert(kAppearanceCount<BootsType> == static_cast<std::int32_t>(BootsType::boots4) + 1);
static_assert(kAppearanceCount<ArmAccessories> ==
              static_cast<std::int32_t>(ArmAccessories::armAccessories5) + 1);
static_assert(kAppearanceCount<LegAccessories> ==
              static_cast<std::int32_t>(LegAccessories::legAccessories2) + 1);
static_assert(kAppearanceCount<ChestTattoo> ==
              static_cast<std::int32_t>(ChestTattoo::chestTattoo7) + 1);
static_assert(kAppearanceCount<ArmTattoo> == static_cast<std::int32_t>(ArmTattoo::armTattoo6) + 1);
static_assert(kAppearanceCount<LegTattoo> == static_cast<std::int32_t>(LegTattoo::legTattoo8) + 1);
static_assert(kAppearanceCount<BellyTattoo> ==
              static_cast<std::int32_t>(BellyTattoo::bellyTattoo2) + 1);

// The model's appearance: one value of the matching enumeration per field (0 = random).
struct CharacterBuild {
  std::int32_t headType = 0;         // HeadType
  std::int32_t skinType = 0;         // SkinType
  std::int32_t hairType = 0;         // HairType
  std::int32_t hairColor = 0;        // HairColor (carried along; no look depends on it)
  std::int32_t necklaceType = 0;     // NecklaceType
  std::int32_t bootsType = 0;        // BootsType
  std::int32_t armAccessories = 0;   // ArmAccessories
  std::int32_t legAccessories = 0;   // LegAccessories
  std::int32_t chestTattooType = 0;  // ChestTattoo
  std::int32_t armTattooType = 0;    // ArmTattoo
  std::int32_t legTattooType = 0;    // LegTattoo
  std::int32_t bellyTattooType = 0;  // BellyTattoo

  bool operator==(const CharacterBuild&) const = default;
};

// The twelve fields in record order with their enumerations, so a loader or a debug view can walk
// them without a hand-written switch.
struct AppearanceField {
  std::string_view fieldName;
  std::string_view enumName;
  std::span<const std::string_view> values;
  std::int32_t CharacterBuild::*member;
};

template <class E>
constexpr AppearanceField MakeAppearanceField(std::string_view fieldName,
                                              std::int32_t CharacterBuild::*member) {
  return {fieldName, AppearanceEnum<E>::kName, AppearanceEnum<E>::kValues, member};
}

inline constexpr std::array<AppearanceField, 12> kAppearanceFields = {
    MakeAppearanceField<HeadType>("headType", &CharacterBuild::headType),
    MakeAppearanceField<SkinType>("skinType", &CharacterBuild::skinType),
    MakeAppearanceField<HairType>("hairType", &CharacterBuild::hairType),
    MakeAppearanceField<HairColor>("hairColor", &CharacterBuild::hairColor),
    MakeAppearanceField<NecklaceType>("necklaceType", &CharacterBuild::necklaceType),
    MakeAppearanceField<BootsType>("bootsType", &CharacterBuild::bootsType),
    MakeAppearanceField<ArmAccessories>("armAccessories", &CharacterBuild::armAccessories),
    MakeAppearanceField<LegAccessories>("legAccessories", &CharacterBuild::legAccessories),
    MakeAppearanceField<ChestTattoo>("chestTattooType", &CharacterBuild::chestTattooType),
    MakeAppearanceField<ArmTattoo>("armTattooType", &CharacterBuild::armTattooType),
    MakeAppearanceField<LegTattoo>("legTattooType", &CharacterBuild::legTattooType),
    MakeAppearanceField<BellyTattoo>("bellyTattooType", &CharacterBuild::bellyTattooType),
};

// How one garment of the catalogue is set up in its level and on the rack.
struct MainConfiguration {
  bool isVIP = false;
  // Garment objects under the model; entry i is garment slot i. At most kMaxGarments.
  std::vector<std::string> clothesName;
  // Garment pieces on a rack hanger, and for each the hanger object that holds it.
  std::vector<std::string> hangeredClothesName;
  std::vector<std::string> hangeredParentName;
  // Children of the level's resizer switched on at spawn: the parts the resizing step works on.
  std::vector<std::string> flipName;
  // Material of garment slot i, and of hanger piece i.
  std::vector<MaterialRef> clothesMat;
  // Styling sub-steps that run. `customTop` also gates both the top and the bottom targets.
  bool customTop = false;
  bool customBottom = false;
  bool customDress = false;
  bool customWaist = false;
  bool customHip = false;
  bool customShoe = false;
  bool customHair = false;
  bool customAcce = false;
  // Garment slots the styling sub-steps act on.
  std::int32_t topTarget = 0;
  std::int32_t bottomTarget = 0;
  std::int32_t dressTarget = 0;
  bool isSailormoon = false;
  // Per garment slot: whether to set blend shape `targetBlendChange[i]` to `changeValue[i]` at
  // spawn. An empty `changeInitial` turns the whole set off.
  std::vector<bool> changeInitial;
  std::vector<std::int32_t> targetBlendChange;
  std::vector<float> changeValue;
  // Two further sets of blend-shape weights, each on one garment slot.
  bool changeBlend1 = false;
  std::int32_t targetBlend1 = 0;
  std::vector<std::int32_t> blendshapeNum1;
  std::vector<float> blendValue1;
  bool changeBlend2 = false;
  std::int32_t targetBlend2 = 0;
  std::vector<std::int32_t> blendshapeNum2;
  std::vector<float> blendValue2;

  bool operator==(const MainConfiguration&) const = default;
};

// One catalogue entry. `accesories`, `belts` and `hair` are unlock flags the game manager sets at
// run time for every level at once; `customization` and `shoes` are carried but drive nothing.
struct Level {
  std::string VIPName;
  // The kinds of hands-on step this level plays (see hands_on.h), each at most once; the level's
  // other hands-on steps are skipped.
  std::vector<std::string> handsOn;
  bool customization = false;
  bool accesories = false;
  bool belts = false;
  bool hair = false;
  bool shoes = false;
  MainConfiguration mainConfig;
  CharacterBuild charBuild;

  bool operator==(const Level&) const = default;
};

// The three thrift-shop rack slots. Only `skinType` and `headType` of `charBuild` are used.
struct FleaMarket {
  std::vector<std::string> clothes1Parent;
  std::vector<std::string> clothes1;
  std::vector<std::string> clothes2Parent;
  std::vector<std::string> clothes2;
  std::vector<std::string> clothes3Parent;
  std::vector<std::string> clothes3;
  std::vector<MaterialRef> clothesMat1;
  std::vector<MaterialRef> clothesMat2;
  std::vector<MaterialRef> clothesMat3;
  std::int32_t levelNumber1 = 0;
  std::int32_t levelNumber2 = 0;
  std::int32_t levelNumber3 = 0;
  CharacterBuild charBuild;
  bool isVip1 = false;
  bool isVip2 = false;
  bool isVip3 = false;
  std::string vipName1;
  std::string vipName2;
  std::string vipName3;

  bool operator==(const FleaMarket&) const = default;
};

// A rack slot and a level each hold at most this many garment pieces (the rack keeps 5 per hanger,
// the game manager 5 garment slots).
inline constexpr std::size_t kMaxGarments = 5;

}  // namespace game
