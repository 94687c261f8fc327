#pragma once

#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"

namespace engine {

// Where a text (or a child of a layout group) sits in its rect.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// 0, 0.5 or 1 along each axis for an anchor (x from the left, y from the bottom).
Vec2 TextAnchorFraction(TextAnchor a);

struct TextLayoutSettings {
  std::shared_ptr<Font> font;  // null: Font::Default()
  float fontSize = 36.0f;      // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool bestFit = false;
  float bestFitMinSize = 10.0f;
  float bestFitMaxSize = 40.0f;
  Color color = Color::white();
  // Screen pixels per canvas unit: glyphs are rasterised at fontSize * scale so they stay sharp.
  float scaleFactor = 1.0f;
};

struct PlacedGlyph {
  Rect quad;  // canvas units, in the space of the rect the text was laid out in
  Rect uv;
  const Texture2D* page = nullptr;
  Color color;
  int charIndex = 0;  // index into RichText::text
};

struct TextLine {
  int firstChar = 0;
  int charCount = 0;
  float x = 0.0f;         // left edge, canvas units in the rect's space
  float width = 0.0f;     // trailing spaces excluded
  float baseline = 0.0f;  // y of the baseline
  float top = 0.0f;
  float height = 0.0f;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;  // drawn glyphs only (no spaces, nothing when the font is missing)
  std::vector<TextLine> lines;      // lines shown (after truncation)
  float width = 0.0f;               // widest shown line
  float height = 0.0f;              // shown lines, top of the first to the bottom of the last
  float fontSize = 0.0f;            // size used (differs from the setting with best fit)
  int visibleChars = 0;             // characters on shown lines
  bool truncated = false;           // lines were dropped to fit the height
  Vec2 caret{0.0f};                 // pen position after the last shown character (on its baseline)
  float caretHeight = 0.0f;
};

// Lays text out in `rect` (canvas units): line breaks at spaces (or inside a word longer than the
// line), explicit '\n', alignment of each line and of the block, truncation of lines that don't
// fit the height, best fit. Glyph quads are placed on whole screen pixels.
TextLayout LayoutText(const RichText& text, const TextLayoutSettings& settings, const Rect& rect);

// The size the text needs: width unwrapped (or wrapped at `wrapWidth` when > 0) and the height
// of all its lines at that width, in canvas units.
Vec2 MeasureText(const RichText& text, const TextLayoutSettings& settings, float wrapWidth = 0.0f);

}  // namespace engine
