#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace engine {

// A label. Rich text tags (<color=purple>..</color>, <b>, <i>, <size=N>) style parts of it; bad
// tags show as written. Glyphs come from the font's atlas at the pixel size the canvas scale
// gives, so text is sharp at any screen size. The layout is redone only when the text, its
// settings, its rect size or the canvas scale change.
class Text : public Graphic, public ILayoutElement {
 public:
  Text() { color = Color(0.2f, 0.2f, 0.2f, 1.0f); }
  ILayoutElement* layoutElement() override { return this; }

  std::string text;
  std::shared_ptr<Font> font;  // null: Font::Default()
  float fontSize = 36.0f;      // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.0f;
  bool supportRichText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // Picks the largest size in [min, max] that fits the rect.
  bool resizeTextForBestFit = false;
  float resizeTextMinSize = 10.0f;
  float resizeTextMaxSize = 40.0f;

  // Width of the longest line without wrapping, and height of all lines at the current width.
  float preferredWidth();
  float preferredHeight();
  float preferredSize(int axis) override { return axis == 0 ? preferredWidth() : preferredHeight(); }

  // The layout as it would be drawn now (in the rect's space).
  const TextLayout& layout();
  const RichText& richText();

  bool snapToPixels() const override { return true; }

 protected:
  void OnPopulateMesh(UIMesh& mesh, const Rect& rect, const MeshContext& context) override;
  bool StateChanged() override;

 private:
  TextLayoutSettings Settings(float scale) const;
  float CurrentScale() const;
  void EnsureParsed();

  using Key = std::tuple<std::string, const Font*, float, FontStyle, float, bool, TextAnchor,
                         HorizontalWrapMode, VerticalWrapMode, bool, float, float, Color>;
  Key CurrentKey() const;
  // Same as CurrentKey() == k, without copying the text.
  bool Matches(const Key& k) const;
  Key meshKey_{};
  // Parsed text and the layouts kept for reuse.
  std::string parsedText_;
  bool parsedRich_ = true;
  bool parsed_ = false;
  RichText rich_;
  struct Cached {
    bool valid = false;
    Key key;
    Rect rect;
    float scale = 0.0f;
    TextLayout layout;
  } layout_;
  struct Measured {
    bool valid = false;
    Key key;
    float scale = 0.0f;
    float wrapWidth = 0.0f;
    Vec2 size{0.0f};
  } preferredW_, preferredH_;
};

}  // namespace engine
