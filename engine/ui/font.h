#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/rich_text.h"

struct _TTF_Font;

namespace engine {

// A glyph as laid out: pen advance and the drawn box relative to the pen on the baseline (y up),
// in pixels of the size it was rasterised at, and where its coverage sits in the atlas.
struct GlyphInfo {
  float advance = 0.0f;
  int offsetX = 0;  // left edge of the box from the pen
  int offsetY = 0;  // bottom edge of the box from the baseline
  int width = 0;
  int height = 0;
  const Texture2D* page = nullptr;  // null: nothing to draw (spaces, missing fonts)
  Rect uv;
};

// Vertical metrics of one face at one pixel size.
struct FontMetrics {
  int ascent = 0;   // baseline to the top of the tallest glyphs
  int descent = 0;  // baseline to the bottom (negative)
  int lineSkip = 0; // baseline to baseline
};

// A typeface read with SDL2_ttf: a regular file and optional bold/italic files (a missing variant
// is synthesised from the regular one). Glyphs are rasterised on first use at the pixel size a
// text asks for and packed into the shared glyph atlas; faces and glyphs are cached per style and
// size. A font whose file can't be read logs one line and keeps working with estimated metrics:
// text still lays out and sizes itself, it just draws nothing.
class Font {
 public:
  struct Files {
    std::string regular, bold, italic, boldItalic;
  };

  // DejaVu Sans from the system fonts (the game's UI face).
  static std::shared_ptr<Font> Default();
  // Fonts are shared: loading the same files twice gives the same font.
  static std::shared_ptr<Font> Load(const Files& files);
  static std::shared_ptr<Font> Load(const std::string& regularPath) { return Load(Files{regularPath, "", "", ""}); }

  // Where Default() reads from; tests point it at a missing file to exercise the fallback.
  static inline Files defaultFiles{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"};

  explicit Font(Files files);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  // False when the regular file could not be opened (estimated metrics, nothing drawn).
  bool valid() const { return valid_; }

  FontMetrics Metrics(int pixelSize, FontStyle style);
  // The glyph for a code point; characters the face lacks show as '?'.
  const GlyphInfo& Glyph(char32_t c, int pixelSize, FontStyle style);
  // Extra advance between two characters (usually negative or 0).
  int Kerning(char32_t previous, char32_t c, int pixelSize, FontStyle style);

  // Text laid out with this font is kept until its layout inputs change; the layout cache keys
  // on this so a font swap invalidates it.
  std::uint64_t id() const { return id_; }

 private:
  struct Face {
    _TTF_Font* ttf = nullptr;
    FontMetrics metrics;
    std::unordered_map<char32_t, GlyphInfo> glyphs;
    int pixelSize = 0;
    bool synthBold = false;
    bool synthItalic = false;
  };
  Face& FaceFor(int pixelSize, FontStyle style);
  GlyphInfo Rasterise(Face& face, char32_t c);

  Files files_;
  std::string name_;
  std::array<std::vector<std::uint8_t>, 4> bytes_;  // file contents per style (empty: missing)
  std::map<std::pair<int, int>, std::unique_ptr<Face>> faces_;
  bool valid_ = false;
  std::uint64_t id_;
};

// The atlas pages glyphs are packed into (one-channel textures, shared by every font). Pages are
// added as they fill, up to a limit; past it new glyphs are not drawn and one line is logged.
class GlyphAtlas {
 public:
  static GlyphAtlas& Shared();
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPages = 8;

  // Copies a coverage block (row 0 at the bottom) into a page; false when there is no room.
  bool Add(const Image& coverage, const Texture2D*& page, Rect& uv);
  const std::vector<std::shared_ptr<Texture2D>>& pages() const { return pages_; }

 private:
  struct Shelf {
    int y = 0, height = 0, x = 0;
  };
  struct Page {
    std::vector<Shelf> shelves;
    int nextY = 0;
  };
  std::vector<std::shared_ptr<Texture2D>> pages_;
  std::vector<Page> packing_;
  bool warnedFull_ = false;
};

}  // namespace engine
