/*
 * Turns names such as "Denim_Blue" into shared render materials. FabricMaterial looks in its cache
 * and otherwise calls Build, which splits the name at the first underscore into a family and a
 * colour word, finds a colour, fetches the painted tile and sets up a shader. Tiles, pattern
 * textures and materials are made on first use and kept for the life of the program, so callers
 * share the same objects. Names it does not recognise still yield a usable material, with a log
 * line.
 */
#include "content/art/fabrics.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "content/art/canvas.h"
#include "content/art/fabric_textures.h"
#include "engine/core/log.h"

namespace content {
namespace {

using engine::Color;
using engine::Material;
using engine::Texture2D;

// The order must match kFamilyNames, because FamilyByName casts an index in that array straight to
// this enum.
enum class Family { Glitter, Dantelle, Organza, Patterns, Denim, Cotton, Leather, Silk, Knit };

constexpr std::array<std::string_view, 9> kFamilyNames{
    "Glitter", "Dantelle", "Organza", "Patterns", "Denim", "Cotton", "Leather", "Silk", "Knit"};

// A list for callers to browse. Build does not consult it, so names outside it, such as
// "Silk_Teal", work as well.
constexpr std::array<std::string_view, 33> kCatalogueMaterials{
    "Glitter_Gold",       "Glitter_Midnight", "Glitter_Pink",     "Glitter_Silver",
    "Dantelle_Black",     "Dantelle_Cream",   "Dantelle_White",   "Organza_Blush",
    "Organza_Iridescent", "Organza_Lilac",    "Organza_Peach",    "Patterns_Checked",
    "Patterns_Floral",    "Patterns_Leopard", "Patterns_Stripes", "Denim_Black",
    "Denim_Blue",         "Denim_Light",      "Cotton_Black",     "Cotton_Grey",
    "Cotton_Lilac",       "Cotton_Mustard",   "Cotton_Navy",      "Cotton_Pink",
    "Cotton_Red",         "Cotton_White",     "Leather_Black",    "Leather_Brown",
    "Silk_Black",         "Silk_Champagne",   "Silk_Emerald",     "Knit_Cream",
    "Knit_Mustard"};

// The order must match PatternKind: PatternTextures casts the index to that enum, and Build uses
// the same index to pick the texture.
constexpr std::array<std::string_view, 4> kPatternNames{"Checked", "Floral", "Leopard", "Stripes"};

// KnownColor adds these to its table in lower case, so each swatch name also works as a colour
// word, as in "Cotton_Teal".
const std::array<Swatch, 12> kSwatches{{
    {"Crimson", Color(0.78f, 0.1f, 0.2f)},
    {"Coral", Color(0.98f, 0.5f, 0.42f)},
    {"Tangerine", Color(0.98f, 0.58f, 0.16f)},
    {"Sunflower", Color(0.99f, 0.82f, 0.22f)},
    {"Mint", Color(0.6f, 0.9f, 0.76f)},
    {"Sage", Color(0.56f, 0.66f, 0.5f)},
    {"Teal", Color(0.06f, 0.52f, 0.54f)},
    {"Sky", Color(0.52f, 0.76f, 0.96f)},
    {"Cobalt", Color(0.14f, 0.3f, 0.78f)},
    {"Lavender", Color(0.72f, 0.62f, 0.92f)},
    {"Rose", Color(0.94f, 0.56f, 0.66f)},
    {"Charcoal", Color(0.22f, 0.22f, 0.25f)},
}};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for negative values, which a plain char can hold for
  // bytes above 127.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Ignores case and also takes "lace" and "pattern" as aliases. Anything else gives nullopt, which
// callers turn into plain grey or a null texture.
std::optional<Family> FamilyByName(std::string_view name) {
  const std::string l = Lower(name);
  for (size_t i = 0; i < kFamilyNames.size(); ++i)
    if (Lower(kFamilyNames[i]) == l) return Family(i);
  if (l == "lace") return Family::Dantelle;
  if (l == "pattern") return Family::Patterns;
  return std::nullopt;
}

// Expects word in lower case already. The family's own shades are tried first and other words fall
// through to the common table, so "blue" on denim differs from "blue" on cotton, while "red" is
// the same on both.
std::optional<Color> KnownColor(Family family, const std::string& word) {
  // Colours that differ by fabric: dyed denim, tanned leather, yarn.
  if (family == Family::Denim) {
    if (word == "blue") return Color(0.22f, 0.34f, 0.56f);
    if (word == "light") return Color(0.56f, 0.68f, 0.84f);
    if (word == "black") return Color(0.18f, 0.18f, 0.2f);
  }
  if (family == Family::Leather) {
    if (word == "black") return Color(0.13f, 0.12f, 0.12f);
    if (word == "brown") return Color(0.45f, 0.26f, 0.15f);
  }
  if (family == Family::Glitter && word == "pink") return Color(0.95f, 0.45f, 0.68f);
  static const std::map<std::string, Color> table = [] {
    std::map<std::string, Color> t{
        {"black", Color(0.1f, 0.1f, 0.11f)},     {"white", Color(0.96f, 0.96f, 0.95f)},
        {"grey", Color(0.55f, 0.56f, 0.58f)},    {"gray", Color(0.55f, 0.56f, 0.58f)},
        {"lilac", Color(0.74f, 0.64f, 0.86f)},   {"mustard", Color(0.86f, 0.66f, 0.18f)},
        {"navy", Color(0.13f, 0.18f, 0.36f)},    {"pink", Color(0.96f, 0.62f, 0.74f)},
        {"red", Color(0.82f, 0.16f, 0.18f)},     {"cream", Color(0.96f, 0.92f, 0.82f)},
        {"gold", Color(0.9f, 0.72f, 0.32f)},     {"midnight", Color(0.12f, 0.14f, 0.36f)},
        {"silver", Color(0.8f, 0.82f, 0.86f)},   {"blush", Color(0.97f, 0.76f, 0.76f)},
        {"iridescent", Color(1.0f, 1.0f, 1.0f)}, {"peach", Color(0.99f, 0.74f, 0.6f)},
        {"blue", Color(0.25f, 0.42f, 0.75f)},    {"light", Color(0.8f, 0.86f, 0.94f)},
        {"brown", Color(0.45f, 0.28f, 0.18f)},   {"champagne", Color(0.93f, 0.85f, 0.68f)},
        {"emerald", Color(0.08f, 0.52f, 0.34f)}, {"green", Color(0.2f, 0.6f, 0.3f)},
        {"yellow", Color(0.98f, 0.86f, 0.3f)},   {"orange", Color(0.96f, 0.52f, 0.16f)},
        {"purple", Color(0.5f, 0.28f, 0.66f)},   {"beige", Color(0.86f, 0.78f, 0.64f)},
        {"khaki", Color(0.66f, 0.62f, 0.44f)},   {"burgundy", Color(0.46f, 0.1f, 0.18f)},
    };
    // emplace leaves existing entries alone, so a swatch that shares a name with a colour above
    // would not replace it.
    for (const Swatch& s : kSwatches) t.emplace(Lower(s.name), s.color);
    return t;
  }();
  auto it = table.find(word);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

// A steady colour for a word no table knows, so "Cotton_Wisteria" always looks the same.
Color ColorForWord(const std::string& word) {
  std::uint32_t h = 2166136261u;
  // FNV-1a over the bytes. The cast to an unsigned byte keeps the result the same whether char is
  // signed or not; the shifts and multiply after it stir the low 16 bits, which alone choose the
  // hue.
  for (char c : word) h = (h ^ std::uint8_t(c)) * 16777619u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  const float hue = float(h & 0xffffu) / 65536.0f;
  const float r = std::fabs(hue * 6.0f - 3.0f) - 1.0f, g = 2.0f - std::fabs(hue * 6.0f - 2.0f),
              b = 2.0f - std::fabs(hue * 6.0f - 4.0f);
  // Keeps each channel between 0.425 and 0.85, so an invented colour is neither near black nor
  // glaring. Hue 0 gives (0.85, 0.425, 0.425).
  auto mix = [](float k) { return 0.85f * (0.5f + 0.5f * engine::Mathf::Clamp01(k)); };
  return {mix(r), mix(g), mix(b), 1.0f};
}

// The colour word matters only for organza, where "iridescent" selects a tile with its own
// colours. Patterns map to the cotton weave; Build handles that family before it gets here, so
// this serves the texture lookups by family.
FabricKind KindOf(Family f, const std::string& colorWord) {
  switch (f) {
    case Family::Denim:
      return FabricKind::Denim;
    case Family::Knit:
      return FabricKind::Knit;
    case Family::Leather:
      return FabricKind::Leather;
    case Family::Silk:
      return FabricKind::Silk;
    case Family::Dantelle:
      return FabricKind::Lace;
    case Family::Organza:
      return colorWord == "iridescent" ? FabricKind::OrganzaIridescent : FabricKind::Organza;
    case Family::Glitter:
      return FabricKind::Glitter;
    case Family::Cotton:
    case Family::Patterns:
      return FabricKind::Cotton;
  }
  return FabricKind::Cotton;
}

// How strongly each fabric's relief shows in its normal map.
float BumpStrength(FabricKind k) {
  switch (k) {
    case FabricKind::Knit:
      return 5.0f;
    case FabricKind::Leather:
      return 3.0f;
    case FabricKind::Denim:
      return 2.5f;
    case FabricKind::Lace:
      return 2.0f;
    case FabricKind::Silk:
      return 1.0f;
    default:
      return 2.0f;
  }
}

struct Tile {
  std::shared_ptr<Texture2D> albedo, normal;
};

// Paints each tile once. The lock is held while painting, so a second thread that wants any tile
// waits instead of doing the work twice. The returned reference stays good after the lock is
// released, because map entries do not move when others are added and none is erased.
const Tile& TileFor(FabricKind k) {
  static std::mutex mutex;
  static std::map<FabricKind, Tile> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(k);
  if (it != cache.end()) return it->second;
  FabricTile t = MakeFabricTile(k);
  Tile tile{t.albedo, NormalMapFromHeight(t.height, BumpStrength(k))};
  // Indexed by the kind's value, so the order must follow FabricKind.
  static constexpr std::array<std::string_view, 9> kNames{
      "Denim",  "Cotton", "Knit", "Leather", "Silk", "Lace", "Organza", "OrganzaIridescent",
      "Glitter"};
  tile.albedo->name = std::string(kNames[size_t(k)]) + "Detail";
  tile.normal->name = std::string(kNames[size_t(k)]) + "Normal";
  return cache.emplace(k, tile).first->second;
}

std::shared_ptr<Material> Plain(std::string name) {
  auto m = Material::Create(engine::shaders::kLit, std::move(name));
  m->SetColor("_BaseColor", Color(0.6f, 0.6f, 0.62f));
  m->SetCullMode(engine::CullMode::Off);
  return m;
}

std::shared_ptr<Material> Build(std::string_view name) {
  const size_t sep = name.find('_');
  const std::optional<Family> family =
      sep == std::string_view::npos ? std::nullopt : FamilyByName(name.substr(0, sep));
  if (!family) {
    engine::Log("FabricMaterial: unknown fabric \"" + std::string(name) + "\", using plain grey");
    return Plain(std::string(name));
  }
  // Keeps everything after the first underscore, so "Cotton_Dark_Red" looks up "dark_red".
  const std::string word = Lower(name.substr(sep + 1));
  const std::string materialName(name);

  if (*family == Family::Patterns) {
    const auto it = std::find_if(kPatternNames.begin(), kPatternNames.end(),
                                 [&](std::string_view p) { return Lower(p) == word; });
    if (it == kPatternNames.end()) {
      engine::Log("FabricMaterial: unknown pattern \"" + std::string(name) +
                  "\", using plain grey");
      return Plain(materialName);
    }
    auto m = Material::Create(engine::shaders::kPattern, materialName);
    // The position of the matched name doubles as the texture index.
    m->SetTexture("_Texture", PatternTextures()[size_t(it - kPatternNames.begin())]);
    m->SetTextureScale("_Texture", {4.0f, 4.0f});
    // White leaves the art's own colours untinted.
    m->SetColor("_Color", Color::white());
    m->SetFloat("_Smoothness", 0.2f);
    m->SetCullMode(engine::CullMode::Off);
    return m;
  }

  std::optional<Color> color = KnownColor(*family, word);
  if (!color) {
    static std::mutex mutex;
    static std::set<std::string> told;
    std::lock_guard lock(mutex);
    // insert reports whether the word is new, so each unknown word is logged once, even if several
    // fabrics use it. The lock guards the set, which all callers share.
    if (told.insert(word).second)
      engine::Log("FabricMaterial: no colour called \"" + word + "\" (in \"" + materialName +
                  "\"); giving it one of its own");
    color = ColorForWord(word);
  }
  const FabricKind kind = KindOf(*family, word);
  const Tile& tile = TileFor(kind);

  if (*family == Family::Glitter) {
    auto m = Material::Create(engine::shaders::kGlitter, materialName);
    m->SetTexture("_BaseMap", tile.albedo);
    m->SetTextureScale("_BaseMap", {2.0f, 2.0f});
    m->SetColor("_BaseColor", *color);
    // Sparkles are the fabric's colour moved 65% of the way to white, so they keep a hint of the
    // tint.
    m->SetColor("_SparkleColor", Color::Lerp(*color, Color::white(), 0.65f));
    m->SetFloat("_SparkleDensity", 0.35f);
    m->SetFloat("_SparkleScale", 160.0f);
    m->SetFloat("_SparkleIntensity", 2.5f);
    m->SetFloat("_Smoothness", 0.6f);
    m->SetCullMode(engine::CullMode::Off);
    return m;
  }

  auto m = Material::Create(engine::shaders::kLit, materialName);
  m->SetTexture("_BaseMap", tile.albedo);
  m->SetTexture("_BumpMap", tile.normal);
  m->SetColor("_BaseColor", *color);
  m->SetCullMode(engine::CullMode::Off);
  // Tiling is the number of repeats per unit of texture coordinate: knit at 4 repeats its stitches
  // four times, while silk at 1 spreads its single broad sheen over the whole unit. Glitter and
  // patterns have returned by now, so the switch covers each family that gets here.
  float tiling = 5.0f, smooth = 0.15f, bump = 0.7f;
  switch (*family) {
    case Family::Denim:
      tiling = 5.0f, smooth = 0.12f, bump = 0.8f;
      break;
    case Family::Cotton:
      tiling = 6.0f, smooth = 0.15f, bump = 0.6f;
      break;
    case Family::Knit:
      tiling = 4.0f, smooth = 0.08f, bump = 1.0f;
      break;
    case Family::Leather:
      tiling = 3.0f, smooth = 0.62f, bump = 0.6f;
      break;
    case Family::Silk:
      tiling = 1.0f, smooth = 0.85f, bump = 0.3f;
      break;
    case Family::Dantelle:
      tiling = 5.0f, smooth = 0.3f, bump = 0.5f;
      break;
    case Family::Organza:
      tiling = 3.0f, smooth = 0.7f, bump = 0.3f;
      break;
    default:
      break;
  }
  m->SetTextureScale("_BaseMap", {tiling, tiling});
  m->SetFloat("_Smoothness", smooth);
  m->SetFloat("_BumpScale", bump);
  // These two tiles carry their design in alpha (0.14 between lace threads, for example), which
  // needs blending to show what lies behind.
  if (*family == Family::Dantelle || *family == Family::Organza)
    m->SetBlendMode(engine::BlendMode::Alpha);
  return m;
}

}  // namespace

// The lock is released while Build runs, so a slow paint does not hold up lookups of finished
// materials. Two threads may then build the same name; emplace keeps the first and both get that
// one. Keys are case-sensitive although Build is not, so "denim_blue" and "Denim_Blue" are
// separate materials. The result is shared: changing it changes it for everyone who asked for that
// name.
std::shared_ptr<Material> FabricMaterial(std::string_view name) {
  static std::mutex mutex;
  // std::less<> lets find compare a string_view directly, without making a string for each lookup.
  static std::map<std::string, std::shared_ptr<Material>, std::less<>> cache;
  {
    std::lock_guard lock(mutex);
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
  }
  auto m = Build(name);
  std::lock_guard lock(mutex);
  return cache.emplace(std::string(name), m).first->second;
}

std::span<const std::string_view> FabricMaterialNames() {
  return kCatalogueMaterials;
}

std::span<const std::string_view> FabricFamilies() {
  return kFamilyNames;
}

std::span<const Swatch> SwatchColors() {
  return kSwatches;
}

std::span<const std::string_view> PatternNames() {
  return kPatternNames;
}

// The first call paints all four, and C++ makes other threads wait for a local static to be ready.
// The span points into that static, so it stays valid afterwards.
std::span<const std::shared_ptr<Texture2D>> PatternTextures() {
  static const std::array<std::shared_ptr<Texture2D>, 4> textures = [] {
    std::array<std::shared_ptr<Texture2D>, 4> t;
    for (size_t i = 0; i < t.size(); ++i) {
      t[i] = MakePatternTexture(PatternKind(i));
      t[i]->name = "Pattern" + std::string(kPatternNames[i]);
    }
    return t;
  }();
  return textures;
}

// Takes a family name alone: "Denim" works, while "Denim_Blue" matches no family and returns null.
// The empty colour word means "Organza" gives the plain tile, not the iridescent one.
std::shared_ptr<Texture2D> FabricDetailTexture(std::string_view family) {
  const auto f = FamilyByName(family);
  return f ? TileFor(KindOf(*f, "")).albedo : nullptr;
}

// Uses the same cached tile as FabricDetailTexture, so the two maps line up pixel for pixel. Also
// null for an unknown family.
std::shared_ptr<Texture2D> FabricNormalMap(std::string_view family) {
  const auto f = FamilyByName(family);
  return f ? TileFor(KindOf(*f, "")).normal : nullptr;
}

}  // namespace content
