/*
 * Turns font files into cached glyph boxes and packs their coverage into shared atlas textures.
 * Load shares one Font per set of paths; each Font reads its files into memory once and opens a
 * face per size and style on demand. Glyph looks in the face's cache, and on a miss Rasterise
 * measures and renders the character, crops it and hands it to GlyphAtlas::Add. Failures are
 * cached like successes, so a missing file or a full atlas costs one attempt per entry and text
 * keeps its spacing.
 */
#include "engine/ui/font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace engine {
namespace {

bool EnsureTtf() {
  // The static makes the start-up attempt run once; a failure is remembered and logged a single
  // time.
  static const bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    Log(std::string("UI text: SDL_ttf failed to start (") + TTF_GetError() +
        "); text lays out with estimated sizes and draws nothing");
    return false;
  }();
  return ok;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::uint64_t NextFontId() {
  static std::uint64_t next = 1;
  return next++;
}

// The enumerator values index bytes_, so they must follow the order regular, bold, italic, bold
// italic.
int StyleIndex(FontStyle s) { return static_cast<int>(s); }

}  // namespace

std::shared_ptr<Font> Font::Default() { return Load(defaultFiles); }

std::shared_ptr<Font> Font::Load(const Files& files) {
  // Fonts live for the whole run (a game has a handful); never destroyed at exit, so no
  // static-destruction order question with the renderer arises.
  static auto* cache = new std::map<std::string, std::shared_ptr<Font>>();
  // The newline separators keep different sets apart: "ab" with no bold file and "a" with bold "b"
  // would otherwise give the same key.
  const std::string key =
      files.regular + '\n' + files.bold + '\n' + files.italic + '\n' + files.boldItalic;
  auto& slot = (*cache)[key];
  if (!slot) slot = std::make_shared<Font>(files);
  return slot;
}

Font::Font(Files files) : files_(std::move(files)), id_(NextFontId()) {
  const std::string* paths[4] = {&files_.regular, &files_.bold, &files_.italic, &files_.boldItalic};
  for (int i = 0; i < 4; ++i) bytes_[size_t(i)] = ReadFile(*paths[i]);
  // A path without a slash gives npos, and npos + 1 wraps to 0, so the whole path becomes the
  // name.
  name_ = files_.regular.substr(files_.regular.find_last_of('/') + 1);
  valid_ = !bytes_[0].empty() && EnsureTtf();
  if (bytes_[0].empty())
    Log("UI font missing: '" + files_.regular +
        "'; text lays out with estimated sizes and draws nothing");
}

Font::~Font() {
  // Open faces still read from bytes_, so they are closed here, before the members are destroyed.
  for (auto& [key, face] : faces_)
    if (face->ttf) TTF_CloseFont(face->ttf);
}

Font::Face& Font::FaceFor(int pixelSize, FontStyle style) {
  // Clamping comes before the lookup, so a request for 0 shares the face of size 1 and 9000 that
  // of 512.
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto& slot = faces_[{pixelSize, StyleIndex(style)}];
  if (slot) return *slot;
  slot = std::make_unique<Face>();
  Face& face = *slot;
  face.pixelSize = pixelSize;
  if (valid_) {
    int file = StyleIndex(style);
    // Only a missing variant gets synthetic styling. Bold italic with just a bold file takes that
    // file and slants it; with just an italic file it takes that one and thickens it; with
    // neither, the regular file gets both.
    if (bytes_[size_t(file)].empty()) {
      // Synthesise the missing variant from the closest file we have.
      const bool wantBold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
      const bool wantItalic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
      file = 0;
      if (wantBold && wantItalic && !bytes_[1].empty()) file = 1;
      else if (wantBold && wantItalic && !bytes_[2].empty()) file = 2;
      face.synthBold = wantBold && file != 1;
      face.synthItalic = wantItalic && file != 2;
    }
    const auto& data = bytes_[size_t(file)];
    // SDL reads this memory in place rather than copying it, so bytes_ must stay unchanged while
    // the face is open.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
    // The 1 hands rw over to SDL_ttf, which closes it with the font, and also when opening fails.
    face.ttf = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!face.ttf) {
      Log("UI font '" + name_ + "' could not be opened at size " + std::to_string(pixelSize) +
          ": " + TTF_GetError());
    } else {
      int ttfStyle = TTF_STYLE_NORMAL;
      if (face.synthBold) ttfStyle |= TTF_STYLE_BOLD;
      if (face.synthItalic) ttfStyle |= TTF_STYLE_ITALIC;
      TTF_SetFontStyle(face.ttf, ttfStyle);
      TTF_SetFontHinting(face.ttf, TTF_HINTING_LIGHT);
      TTF_SetFontKerning(face.ttf, 1);
      face.metrics.ascent = TTF_FontAscent(face.ttf);
      face.metrics.descent = TTF_FontDescent(face.ttf);
      face.metrics.lineSkip = TTF_FontLineSkip(face.ttf);
    }
  }
  if (!face.ttf) {
    // Proportions of a typical sans face, so layouts keep their shape without the file.
    face.metrics.ascent = int(std::lround(pixelSize * 0.93f));
    // Descent is negative, as SDL_ttf reports it: size 100 gives ascent 93, descent -24 and line
    // skip 117.
    face.metrics.descent = -int(std::lround(pixelSize * 0.24f));
    face.metrics.lineSkip = int(std::lround(pixelSize * 1.17f));
  }
  return face;
}

FontMetrics Font::Metrics(int pixelSize, FontStyle style) { return FaceFor(pixelSize, style).metrics; }

int Font::Kerning(char32_t previous, char32_t c, int pixelSize, FontStyle style) {
  Face& face = FaceFor(pixelSize, style);
  // A previous character of 0 means there is no pair to kern.
  if (!face.ttf || previous == 0) return 0;
  return TTF_GetFontKerningSizeGlyphs32(face.ttf, previous, c);
}

const GlyphInfo& Font::Glyph(char32_t c, int pixelSize, FontStyle style) {
  Face& face = FaceFor(pixelSize, style);
  auto it = face.glyphs.find(c);
  if (it != face.glyphs.end()) return it->second;
  // Rasterising a tab can insert a space into this same map, so the iterator from the lookup is
  // not used again. References to map elements survive such growth.
  return face.glyphs.emplace(c, Rasterise(face, c)).first->second;
}

GlyphInfo Font::Rasterise(Face& face, char32_t c) {
  GlyphInfo g;
  const float size = float(face.pixelSize);
  // Tested before the control characters, which would otherwise swallow the tab. It is four
  // normal-style spaces wide, so a 5 pixel space gives 20.
  if (c == U'\t') {
    g.advance = Glyph(U' ', face.pixelSize, FontStyle::Normal).advance * 4.0f;
    return g;
  }
  if (c < 0x20 || c == 0x7F) return g;  // control characters take no room
  if (!face.ttf) {
    // At size 20 a space takes 6 pixels and any other character 11.
    g.advance = std::round(c == U' ' ? size * 0.32f : size * 0.56f);
    return g;
  }
  char32_t shown = c;
  // The substitute is U+FFFD if the face has it, else a question mark; the result is still cached
  // under the character asked for.
  if (!TTF_GlyphIsProvided32(face.ttf, shown)) shown = TTF_GlyphIsProvided32(face.ttf, 0xFFFD) ? 0xFFFD : U'?';
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(face.ttf, shown, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
  g.advance = float(advance);
  if (shown == U' ' || maxx <= minx) return g;

  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face.ttf, shown, SDL_Color{255, 255, 255, 255});
  if (!rendered) return g;
  // RGBA32 fixes the byte order in memory on every platform, which lets alphaAt read alpha at byte
  // 3.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!s) return g;
  SDL_LockSurface(s);
  auto alphaAt = [&](int x, int y) {
    return static_cast<const std::uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
  };
  // Tight box of the coverage; the surface is a whole line high with the baseline at `ascent`.
  int x0 = s->w, x1 = 0, y0 = s->h, y1 = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (alphaAt(x, y)) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y + 1);
      }
  // The upper bounds are exclusive. With no covered pixel they stay 0 and the glyph keeps only its
  // advance.
  if (x1 > x0 && y1 > y0) {
    Image coverage(x1 - x0, y1 - y0, 1);
    // Surface rows run downwards while the atlas wants row 0 at the bottom, so row y1 - 1 is
    // copied to row 0.
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) *coverage.At(x - x0, y1 - 1 - y) = alphaAt(x, y);
    // SDL_ttf shifts the pen right when a glyph reaches left of it.
    const int penStart = minx < 0 ? -minx : 0;
    // With minx -2 the pen sits at column 2, so coverage starting at column 0 gets offsetX -2.
    g.offsetX = x0 - penStart;
    // With ascent 19, coverage ending at row 23 gives -4: the box reaches 4 pixels below the
    // baseline.
    g.offsetY = face.metrics.ascent - y1;
    g.width = x1 - x0;
    g.height = y1 - y0;
    const Texture2D* page = nullptr;
    Rect uv;
    // When the atlas refuses the glyph, its size and advance stay and page stays null, so the
    // layout is unaffected.
    if (GlyphAtlas::Shared().Add(coverage, page, uv)) {
      g.page = page;
      g.uv = uv;
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return g;
}

GlyphAtlas& GlyphAtlas::Shared() {
  static auto* atlas = new GlyphAtlas();  // lives for the run, like the fonts that point into it
  return *atlas;
}

bool GlyphAtlas::Add(const Image& coverage, const Texture2D*& page, Rect& uv) {
  // One texel of empty border around every glyph keeps bilinear sampling from bleeding.
  const int w = coverage.width + 2;
  const int h = coverage.height + 2;
  if (w > kPageSize || h > kPageSize) return false;
  // Takes the first page with room, trying existing shelves before a new one. The loop ends
  // because an empty page fits any block that passed the size check, and the page limit returns
  // false.
  for (size_t p = 0;; ++p) {
    if (p == pages_.size()) {
      if (pages_.size() >= size_t(kMaxPages)) {
        if (!warnedFull_) Log("UI glyph atlas is full; further new glyphs are not drawn");
        warnedFull_ = true;
        return false;
      }
      pages_.push_back(std::make_shared<Texture2D>(kPageSize, kPageSize, 1));
      pages_.back()->name = "UI glyph atlas " + std::to_string(p);
      // New glyphs land on a page the frame in flight is still drawing text from.
      pages_.back()->SetStreaming(true);
      // packing_ runs parallel to pages_, so both must grow together.
      packing_.emplace_back();
    }
    Page& pk = packing_[p];
    Shelf* shelf = nullptr;
    for (auto& s : pk.shelves)
      if (h <= s.height && s.height <= h + h / 3 + 2 && s.x + w <= kPageSize) {
        shelf = &s;
        break;
      }
    if (!shelf && pk.nextY + h <= kPageSize) {
      pk.shelves.push_back({pk.nextY, h, 0});
      pk.nextY += h;
      // The pointer is taken after push_back, which may move the shelves.
      shelf = &pk.shelves.back();
    }
    if (!shelf) continue;
    const int x = shelf->x + 1;
    const int y = shelf->y + 1;
    shelf->x += w;
    pages_[p]->SetPixels(x, y, coverage);
    page = pages_[p].get();
    const float inv = 1.0f / float(kPageSize);
    // The rectangle leaves out the border: a glyph 12 wide at x 1 gets u 1/1024 and width 12/1024.
    uv = Rect{float(x) * inv, float(y) * inv, float(coverage.width) * inv,
              float(coverage.height) * inv};
    return true;
  }
}

}  // namespace engine
