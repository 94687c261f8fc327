// Fabric materials: every catalogue name resolves to the right shader with its textures, any
// Family_Colour of a known family resolves, textures tile and normal maps are sane.

#include "content/art/fabrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace content::test {
namespace {

using engine::Color;
using engine::Texture2D;

// Null both for an empty slot and for a texture that is not a Texture2D, so one null check in the
// tests covers the two cases.
std::shared_ptr<Texture2D> Tex(const std::shared_ptr<engine::Material>& m, const char* slot) {
  return std::dynamic_pointer_cast<Texture2D>(m->GetTexture(slot));
}

class EveryCatalogueFabric : public ::testing::TestWithParam<std::string> {};

// Runs once per catalogue name. The part before the underscore decides which shader and which
// texture slots are expected.
TEST_P(EveryCatalogueFabric, ResolvesWithoutComplaintToItsFamilysShader) {
  engine::LogCapture log;
  auto m = FabricMaterial(GetParam());
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  EXPECT_EQ(m->name, GetParam());
  EXPECT_TRUE(m->isKnownShader());
  EXPECT_EQ(m->cullMode(), engine::CullMode::Off) << "garments are single sheets";
  // "Organza_Blush" gives "Organza". Without an underscore find returns npos and the whole name is
  // taken as the family.
  const std::string family = GetParam().substr(0, GetParam().find('_'));
  if (family == "Patterns") {
    EXPECT_EQ(m->shader(), engine::shaders::kPattern);
    ASSERT_NE(Tex(m, "_Texture"), nullptr);
    EXPECT_EQ(m->GetColor("_Color"), Color::white()) << "the pattern carries its own colours";
  } else if (family == "Glitter") {
    EXPECT_EQ(m->shader(), engine::shaders::kGlitter);
    ASSERT_NE(Tex(m, "_BaseMap"), nullptr);
    EXPECT_GT(m->GetFloat("_SparkleDensity"), 0.1f);
    EXPECT_GT(m->GetFloat("_SparkleIntensity"), 1.0f);
    EXPECT_GT(m->GetFloat("_SparkleScale"), 50.0f);
  } else {
    EXPECT_EQ(m->shader(), engine::shaders::kLit);
    ASSERT_NE(Tex(m, "_BaseMap"), nullptr);
    ASSERT_NE(Tex(m, "_BumpMap"), nullptr) << "every lit fabric has its normal map";
    // Works in both directions: these two families must be transparent, and every other lit family
    // must not be.
    const bool sheer = family == "Dantelle" || family == "Organza";
    EXPECT_EQ(m->isTransparent(), sheer);
  }
  // Not the grey of an unknown name (white cotton and iridescent organza are near white).
  const Color c = m->color();
  // All three channels have to be within 0.01 of the grey for this to fail, so a colour sharing
  // just one or two of them still passes.
  EXPECT_FALSE(std::fabs(c.r - 0.6f) < 0.01f && std::fabs(c.g - 0.6f) < 0.01f &&
               std::fabs(c.b - 0.62f) < 0.01f);
  EXPECT_EQ(FabricMaterial(GetParam()), m) << "built once";
}

// The names are copied into strings to suit the parameter type. They also serve as test names,
// which googletest limits to letters, digits and underscores, without repeats.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryCatalogueFabric,
                         ::testing::ValuesIn(std::vector<std::string>(FabricMaterialNames().begin(),
                                                                      FabricMaterialNames().end())),
                         [](const auto& info) { return info.param; });

TEST(Fabrics, TheLevelsAndTheReadmeNameOnlyKnownMaterials) {
  std::set<std::string> named;
  std::ifstream in(std::filesystem::path(HEMLOFT_ASSETS_DIR) / "catalogue" / "levels.json");
  // A level without "clothesMat" falls back to an empty array and adds nothing, but "mainConfig"
  // itself has to be there.
  for (const auto& level : nlohmann::json::parse(in))
    for (const auto& n : level["mainConfig"].value("clothesMat", nlohmann::json::array()))
      named.insert(n.get<std::string>());
  std::ifstream readme(std::filesystem::path(HEMLOFT_ASSETS_DIR) / "catalogue" / "README.md");
  std::string line;
  std::set<std::string> listed;
  // Keeps only table rows that contain a backtick and mention neither "Hanger" nor "Flip_", since
  // those rows list other things than fabrics.
  while (std::getline(readme, line)) {
    // | Family | `A_B`, `A_C` |
    if (!line.starts_with("| ") || line.find('`') == std::string::npos ||
        line.find("Hanger") != std::string::npos || line.find("Flip_") != std::string::npos)
      continue;
    // Moves from one opening backtick to the next: the inner find reaches the closing one, the
    // outer find starts just after it. For `A_B`, `A_C` the second round therefore begins at A_C
    // and not at the comma between them.
    for (size_t p = line.find('`'); p != std::string::npos;
         p = line.find('`', line.find('`', p + 1) + 1)) {
      const size_t q = line.find('`', p + 1);
      // Leaves out both backticks: with p = 10 and q = 14 it takes the three characters from 11
      // on.
      const std::string name = line.substr(p + 1, q - p - 1);
      if (name.find('_') != std::string::npos) listed.insert(name);
    }
  }
  const std::set<std::string> ours(FabricMaterialNames().begin(), FabricMaterialNames().end());
  // Set equality, so a fabric missing from the README fails just as one that only the README
  // knows. The levels below merely have to stay within the list.
  EXPECT_EQ(listed, ours);
  for (const auto& n : named) EXPECT_TRUE(ours.count(n)) << n;
}

TEST(Fabrics, AnyColourOfAKnownFamilyResolves) {
  engine::LogCapture log;
  auto teal = FabricMaterial("Cotton_Teal");
  ASSERT_NE(teal, nullptr);
  EXPECT_EQ(teal->shader(), engine::shaders::kLit);
  const Swatch* swatch = nullptr;
  for (const Swatch& s : SwatchColors())
    if (s.name == "Teal") swatch = &s;
  ASSERT_NE(swatch, nullptr);
  EXPECT_EQ(teal->color(), swatch->color) << "swatch names are colour words too";
  // Compares the colours, not the materials, so the two spellings are free to be separate objects.
  EXPECT_EQ(FabricMaterial("denim_LIGHT")->color(), FabricMaterial("Denim_Light")->color())
      << "any letter case";
  EXPECT_EQ(FabricMaterial("Knit_Emerald")->shader(), engine::shaders::kLit);
  EXPECT_EQ(FabricMaterial("Glitter_Teal")->shader(), engine::shaders::kGlitter);
  EXPECT_TRUE(log.lines().empty());
}

TEST(Fabrics, AnUnheardOfColourGetsASteadyColourOfItsOwnAndOneLogLine) {
  engine::LogCapture log;
  auto a = FabricMaterial("Silk_Wisteria");
  auto b = FabricMaterial("Leather_Wisteria");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->shader(), engine::shaders::kLit);
  EXPECT_EQ(a->color(), b->color()) << "the colour comes from the word";
  // Two fabrics share the unknown word, yet only one line is logged. This has to be counted before
  // the last check below, which brings in another unknown word.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("wisteria"));
  EXPECT_NE(a->color(), FabricMaterial("Silk_Periwinkle")->color());
}

TEST(Fabrics, UnknownFamiliesAndPatternsArePlainGreyWithALogLine) {
  // Different ways to fail: a family that does not exist, a pattern that does not exist, and names
  // lacking a family or a colour part.
  for (const char* name : {"Velvet_Red", "Patterns_Polka", "Denim", "", "_Blue"}) {
    // Made anew for each name, so the count of one line applies to that name alone.
    engine::LogCapture log;
    auto m = FabricMaterial(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->shader(), engine::shaders::kLit) << name;
    EXPECT_EQ(m->GetTexture("_BaseMap"), nullptr) << name;
    EXPECT_NEAR(m->color().r, 0.6f, 0.01f) << name;
    EXPECT_EQ(log.lines().size(), 1u) << name;
  }
}

// The jump across the tile's wrap seam against the jumps inside: the average between
// neighbouring columns (and rows), or the jump a quarter of the way in, whichever is bigger, so
// a pattern whose stripes meet exactly at the tile edge is not taken for a seam. A tile that
// does not wrap shows a much bigger jump at its edge. Textures smooth enough that even the seam
// barely changes pass outright.
float SeamRatio(const Texture2D& t) {
  const int w = t.width(), h = t.height();
  // Sums the absolute differences of all four channels, so a change in alpha alone, as at the edge
  // of a lace hole, counts as a jump too.
  auto diff = [&](int x0, int y0, int x1, int y1) {
    const Color a = t.GetPixel(x0, y0), b = t.GetPixel(x1, y1);
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) +
           std::fabs(a.a - b.a);
  };
  double seam = 0.0, average = 0.0, quarter = 0.0;
  for (int y = 0; y < h; ++y) {
    // The last column against the first, which lie side by side once the tile repeats.
    seam += diff(w - 1, y, 0, y);
    // For a width of 256 this compares columns 63 and 64.
    quarter += diff(w / 4 - 1, y, w / 4, y);
    // Dividing by the number of jumps makes each row add its mean jump. All three totals then hold
    // one value per row and per column and can be compared directly.
    for (int x = 0; x + 1 < w; ++x) average += diff(x, y, x + 1, y) / double(w - 1);
  }
  for (int x = 0; x < w; ++x) {
    seam += diff(x, h - 1, x, 0);
    quarter += diff(x, h / 4 - 1, x, h / 4);
    for (int y = 0; y + 1 < h; ++y) average += diff(x, y, x, y + 1) / double(h - 1);
  }
  // Mean seam jump per row and column. For a 256 by 256 tile the total has to reach 5.12 before a
  // ratio is worked out at all.
  if (seam / double(w + h) < 0.01) return 0.0f;
  // With mean jumps of 0.30 at the seam, 0.05 inside and 0.30 at the quarter the ratio is 1, a
  // stripe pattern; with 0.05 at the quarter it is 6, a visible seam. The 1e-6 keeps a flat
  // interior from dividing by zero.
  return float(seam / std::max({average, quarter, 1e-6}));
}

TEST(Fabrics, DetailTexturesAndNormalMapsTileAndAreSane) {
  for (std::string_view family : FabricFamilies()) {
    auto detail = FabricDetailTexture(family);
    auto normal = FabricNormalMap(family);
    ASSERT_NE(detail, nullptr) << family;
    ASSERT_NE(normal, nullptr) << family;
    EXPECT_EQ(detail->width(), 256) << family;
    EXPECT_EQ(detail->height(), 256) << family;
    EXPECT_EQ(detail->wrapMode(), engine::TextureWrapMode::Repeat) << family;
    EXPECT_LT(SeamRatio(*detail), 2.0f) << family << " shows its tile edge";
    EXPECT_LT(SeamRatio(*normal), 2.0f) << family << " normals show their tile edge";
    // Normals: unit length when decoded, pointing out of the surface.
    for (int y = 0; y < normal->height(); y += 17)
      for (int x = 0; x < normal->width(); x += 13) {
        const Color c = normal->GetPixel(x, y);
        // Maps 0..1 back to -1..1, so the flat colour (0.5, 0.5, 1) becomes (0, 0, 1) with length
        // 1.
        const engine::Vec3 n(c.r * 2 - 1, c.g * 2 - 1, c.b * 2 - 1);
        ASSERT_NEAR(glm::length(n), 1.0f, 0.03f) << family;
        ASSERT_GT(n.z, 0.3f) << family;
      }
  }
  // Unlike FabricMaterial, which falls back to grey, this gives null for an unknown family.
  EXPECT_EQ(FabricDetailTexture("Velvet"), nullptr);
}

TEST(Fabrics, LaceHasHolesAndOrganzaIsSheer) {
  auto lace = Tex(FabricMaterial("Dantelle_White"), "_BaseMap");
  auto organza = Tex(FabricMaterial("Organza_Blush"), "_BaseMap");
  int holes = 0, threads = 0, sheer = 0, total = 0;
  // Every third pixel both ways gives 86 * 86 = 7396 samples. So more than 1479 must be holes,
  // more than 739 threads and more than 6656 sheer.
  for (int y = 0; y < 256; y += 3)
    for (int x = 0; x < 256; x += 3) {
      const float a = lace->GetPixel(x, y).a, o = organza->GetPixel(x, y).a;
      // A true comparison adds 1. Lace alpha between 0.3 and 0.8 counts as neither hole nor
      // thread.
      holes += a < 0.3f;
      threads += a > 0.8f;
      sheer += o > 0.5f && o < 0.95f;
      ++total;
    }
  EXPECT_GT(holes, total / 5);
  EXPECT_GT(threads, total / 10);
  EXPECT_GT(sheer, total * 9 / 10);
}

TEST(Fabrics, TheIridescentOrganzaShimmersThroughColours) {
  auto t = Tex(FabricMaterial("Organza_Iridescent"), "_BaseMap");
  float maxR = 0, maxG = 0, maxB = 0;
  for (int y = 0; y < 256; y += 8)
    for (int x = 0; x < 256; x += 8) {
      const Color c = t->GetPixel(x, y);
      // The three differences of one pixel add up to zero, so no single colour can make all of
      // them positive. Passing all three limits therefore takes pixels of different hues.
      maxR = std::max(maxR, c.r - c.g), maxG = std::max(maxG, c.g - c.b),
      maxB = std::max(maxB, c.b - c.r);
    }
  EXPECT_GT(maxR, 0.03f);
  EXPECT_GT(maxG, 0.03f);
  EXPECT_GT(maxB, 0.03f);
}

TEST(Swatches, TwelveNamedDistinctColours) {
  const auto swatches = SwatchColors();
  ASSERT_EQ(swatches.size(), 12u);
  std::set<std::string_view> names;
  for (size_t i = 0; i < swatches.size(); ++i) {
    EXPECT_TRUE(names.insert(swatches[i].name).second) << swatches[i].name;
    for (size_t j = 0; j < i; ++j) {
      const Color a = swatches[i].color, b = swatches[j].color;
      // Names alone could hide near twins, so each pair must also differ by more than 0.15, summed
      // over red, green and blue.
      EXPECT_GT(std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b), 0.15f)
          << swatches[i].name << " vs " << swatches[j].name;
    }
  }
}

TEST(Patterns, FourColouredTileableTexturesMatchingThePatternMaterials) {
  const auto textures = PatternTextures();
  ASSERT_EQ(textures.size(), 4u);
  ASSERT_EQ(PatternNames().size(), 4u);
  for (size_t i = 0; i < textures.size(); ++i) {
    ASSERT_NE(textures[i], nullptr);
    // The limit is looser than the 2.0 used for the fabric details.
    EXPECT_LT(SeamRatio(*textures[i]), 2.5f) << PatternNames()[i];
    // Coloured art: some clearly saturated pixels.
    int coloured = 0;
    for (int y = 0; y < 256; y += 4)
      for (int x = 0; x < 256; x += 4) {
        const Color c = textures[i]->GetPixel(x, y);
        // The gap between the strongest and weakest channel is 0 for any grey. Of the 4096 samples
        // more than 100 must exceed 0.18.
        coloured += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.18f;
      }
    EXPECT_GT(coloured, 100) << PatternNames()[i];
    // Builds the material's name from the same index, so PatternNames and PatternTextures have to
    // keep the same order.
    auto m = FabricMaterial("Patterns_" + std::string(PatternNames()[i]));
    EXPECT_EQ(m->GetTexture("_Texture"), textures[i]) << "the material shares the texture";
    for (size_t j = 0; j < i; ++j) EXPECT_NE(textures[i]->GetPixels(), textures[j]->GetPixels());
  }
}

}  // namespace
}  // namespace content::test
