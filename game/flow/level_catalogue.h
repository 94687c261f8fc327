#pragma once

// The level catalogue: the ordered list of levels (position = catalogue index) and the rack
// content of a fresh game, read from JSON files under the assets folder and checked before the
// game uses them, so a broken file stops loading with one clear line instead of a crash mid-level.
//
// Garment blend shapes. Every garment mesh carries the same shapes by index, so a level can name
// them by number (`targetBlendChange`, `blendshapeNum1`, `blendshapeNum2`), weights 0..100:
//   0  cut shorter     - hem (or legs, sleeves) shortened; 100 = the cut length
//   1  wider           - loosened, oversized fit
//   2  narrower        - taken in, fitted
//   3  fly-away piece  - a loose piece (flap, ruffle, sleeve) lifted away from the body
// A catalogue that names any other index is refused.
//
// File format. levels.json is a JSON array of level objects; default_rack.json is one rack object.
// Keys are the record field names (`VIPName`, `mainConfig`, `clothesName`, `charBuild`, ...);
// a missing key keeps the record default (false, empty, 0) and an unknown key is an error, so a
// typo cannot silently drop a setting. `charBuild` values are numbers or value names
// ("pinkBlue", "necklace2"). Materials are named as the content layer builds them.
//
// Decisions on the checked limits:
// - Every level has at least one garment, and `topTarget`, `bottomTarget`, `dressTarget`,
//   `targetBlend1` and `targetBlend2` must be real garment slots even when their customization
//   or blend set is off (no -1): switching a flag on later can then never point past the slots.
// - An empty `changeInitial` turns the initial weights off, and `targetBlendChange`/`changeValue`
//   may then hold anything of any length; their values are still range-checked.
// - Each rack slot of the default rack must be exactly the hanger content of the level it leads
//   to, or the rack would show one garment and open another.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/level.h"

namespace game {

enum class GarmentShape : std::int32_t { cutShorter = 0, wider = 1, narrower = 2, flyAway = 3 };
inline constexpr std::int32_t kGarmentShapeCount = 4;

inline constexpr float kMinBlendWeight = 0.0f;
inline constexpr float kMaxBlendWeight = 100.0f;

// The rack advances in triples and wraps after the triple 27, 28, 29.
inline constexpr std::size_t kMinCatalogueLevels = 30;

// First broken limit of one record as "field: problem" (for example
// "mainConfig.clothesMat: 1 materials for 2 garments"), or an empty string when it is sound.
std::string CheckLevel(const Level& level);
std::string CheckCharacterBuild(const CharacterBuild& build);
// Also checks that each slot leads to a level of `levels` and shows that level's hanger content.
std::string CheckRack(const FleaMarket& rack, std::span<const Level> levels);

class LevelCatalogue {
 public:
  static constexpr std::string_view kLevelsFile = "catalogue/levels.json";
  static constexpr std::string_view kDefaultRackFile = "catalogue/default_rack.json";

  // The load operations never throw. On failure they return nullopt and set `error` (when given)
  // to one line naming the file, the level (catalogue index) and the field of the first problem:
  //   ".../catalogue/levels.json: level 12: mainConfig.clothesMat: 1 materials for 2 garments"
  // Nothing is logged; the caller decides where the line goes.

  // Reads kLevelsFile and kDefaultRackFile under `assetsDir`.
  static std::optional<LevelCatalogue> LoadFromAssets(const std::filesystem::path& assetsDir,
                                                      std::string* error);
  static std::optional<LevelCatalogue> LoadFromFiles(const std::filesystem::path& levelsFile,
                                                     const std::filesystem::path& rackFile,
                                                     std::string* error);
  // The names only label error lines.
  static std::optional<LevelCatalogue> LoadFromStrings(
      std::string_view levelsText, std::string_view rackText, std::string* error,
      std::string_view levelsName = "levels.json", std::string_view rackName = "default_rack.json");

  // Catalogue order; the game manager copies these and makes its run-time writes on the copy.
  const std::vector<Level>& levels() const { return levels_; }
  const FleaMarket& defaultFlea() const { return defaultFlea_; }
  std::size_t size() const { return levels_.size(); }

 private:
  LevelCatalogue() = default;

  std::vector<Level> levels_;
  FleaMarket defaultFlea_;
};

}  // namespace game
