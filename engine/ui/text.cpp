/*
 * Turns a label's settings into coloured glyph quads and preferred sizes. The settings are plain
 * fields with no change hooks, so each result is stored with a key of the field values behind it,
 * and a query compares that key with the present values to decide on a rebuild. Parsed text feeds
 * both the layout and the two measurements. StateChanged records the key that OnPopulateMesh later
 * relies on, so it has to run before the mesh is filled.
 */
#include "engine/ui/text.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// The order here must match the Key tuple and the indices in Matches. A setting left out of them
// would keep stale layouts in use after it changes.
Text::Key Text::CurrentKey() const {
  return Key{text, font.get(), fontSize, fontStyle, lineSpacing, supportRichText, alignment,
             horizontalOverflow, verticalOverflow, resizeTextForBestFit, resizeTextMinSize,
             resizeTextMaxSize, color};
}

bool Text::Matches(const Key& k) const {
  return std::get<0>(k) == text && std::get<1>(k) == font.get() && std::get<2>(k) == fontSize &&
         std::get<3>(k) == fontStyle && std::get<4>(k) == lineSpacing &&
         std::get<5>(k) == supportRichText && std::get<6>(k) == alignment &&
         std::get<7>(k) == horizontalOverflow && std::get<8>(k) == verticalOverflow &&
         std::get<9>(k) == resizeTextForBestFit && std::get<10>(k) == resizeTextMinSize &&
         std::get<11>(k) == resizeTextMaxSize && std::get<12>(k) == color;
}

bool Text::StateChanged() {
  if (Matches(meshKey_)) return false;
  meshKey_ = CurrentKey();
  return true;
}

void Text::EnsureParsed() {
  // Depends on the text and the tag switch alone: a new font, size or colour reuses the parsed
  // result.
  if (parsed_ && parsedText_ == text && parsedRich_ == supportRichText) return;
  rich_ = ParseRichText(text, supportRichText);
  parsedText_ = text;
  parsedRich_ = supportRichText;
  parsed_ = true;
}

const RichText& Text::richText() {
  EnsureParsed();
  return rich_;
}

float Text::CurrentScale() const {
  const Canvas* c = canvas();
  // Layout divides by the scale, so a zero or negative canvas factor is lifted to a small positive
  // one.
  return c ? std::max(c->scaleFactor, 1e-4f) : 1.0f;
}

TextLayoutSettings Text::Settings(float scale) const {
  TextLayoutSettings s;
  s.font = font;
  s.fontSize = fontSize;
  s.fontStyle = fontStyle;
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.bestFit = resizeTextForBestFit;
  s.bestFitMinSize = resizeTextMinSize;
  s.bestFitMaxSize = resizeTextMaxSize;
  s.color = color;
  s.scaleFactor = scale;
  return s;
}

const TextLayout& Text::layout() {
  RectTransform* rt = rectTransform();
  const Rect r = rt ? rt->rect() : Rect{};
  const float scale = CurrentScale();
  if (!layout_.valid || !Matches(layout_.key) || layout_.rect != r || layout_.scale != scale) {
    layout_.layout = LayoutText(richText(), Settings(scale), r);
    layout_.key = CurrentKey();
    layout_.rect = r;
    layout_.scale = scale;
    layout_.valid = true;
  }
  return layout_.layout;
}

float Text::preferredWidth() {
  const float scale = CurrentScale();
  if (!preferredW_.valid || !Matches(preferredW_.key) || preferredW_.scale != scale) {
    TextLayoutSettings s = Settings(scale);
    s.bestFit = false;
    preferredW_.size = MeasureText(richText(), s, 0.0f);
    preferredW_.key = CurrentKey();
    preferredW_.scale = scale;
    preferredW_.valid = true;
  }
  return preferredW_.size.x;
}

float Text::preferredHeight() {
  RectTransform* rt = rectTransform();
  const float width = rt ? rt->rect().width : 0.0f;
  // MeasureText takes 0 as no wrapping, so a wrapping label in a rect of zero width passes 0.001
  // instead; otherwise it would report the height of unwrapped text.
  const float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(width, 1e-3f) : 0.0f;
  const float scale = CurrentScale();
  if (!preferredH_.valid || !Matches(preferredH_.key) || preferredH_.scale != scale ||
      preferredH_.wrapWidth != wrap) {
    TextLayoutSettings s = Settings(scale);
    s.bestFit = false;
    preferredH_.size = MeasureText(richText(), s, wrap);
    preferredH_.key = CurrentKey();
    preferredH_.scale = scale;
    preferredH_.wrapWidth = wrap;
    preferredH_.valid = true;
  }
  return preferredH_.size.y;
}

void Text::OnPopulateMesh(UIMesh& mesh, const Rect& rect, const MeshContext& context) {
  const float scale = std::max(context.scaleFactor, 1e-4f);
  // Compares with meshKey_, not with the live fields as layout() does. Both share layout_, so a
  // layout already asked for with the same settings, rect and scale is drawn without being redone.
  if (!layout_.valid || layout_.key != meshKey_ || layout_.rect != rect || layout_.scale != scale) {
    layout_.layout = LayoutText(richText(), Settings(scale), rect);
    layout_.key = meshKey_;
    layout_.rect = rect;
    layout_.scale = scale;
    layout_.valid = true;
  }
  for (const PlacedGlyph& g : layout_.layout.glyphs) {
    // Glyphs of one text can lie on different atlas pages, so the texture is set per glyph.
    mesh.SetTexture(g.page);
    mesh.AddQuad(g.quad, g.uv, g.color);
  }
}

}  // namespace engine
