/*
 * Breaks styled text into lines and places its glyphs. Measure does the shared work in pixels with
 * y down: it looks up glyphs, splits lines and stacks them. MeasureText converts the resulting
 * size back to canvas units, while LayoutText first picks a size when best fit is on, then drops
 * lines that don't fit, aligns the rest and flips y into the rect's space. The scale passes
 * through SafeScale in both, so it is finite and above zero wherever they divide by it.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Character styles can add bold or italic but not take them away: a Bold base with an italic run
// gives BoldAndItalic.
FontStyle Combine(FontStyle base, const CharStyle& s) {
  const bool bold = s.bold || base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
  const bool italic = s.italic || base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
  if (bold && italic) return FontStyle::BoldAndItalic;
  if (bold) return FontStyle::Bold;
  if (italic) return FontStyle::Italic;
  return FontStyle::Normal;
}

float SafeScale(float s) { return std::isfinite(s) ? std::clamp(s, 1e-4f, 100.0f) : 1.0f; }

struct CharInfo {
  const GlyphInfo* glyph = nullptr;
  float advance = 0.0f;  // including kerning against the previous character
  int kern = 0;
  FontMetrics metrics;
};

struct LineSpan {
  int start = 0;
  int end = 0;  // exclusive
};

// Everything in pixels, y down from the top of the rect.
struct PixelLayout {
  // One entry per character, newlines included, so an index here is also an index into text.text
  // and text.styles.
  std::vector<CharInfo> chars;
  std::vector<LineSpan> spans;
  std::vector<float> widths;     // trailing spaces excluded
  std::vector<float> penEnds;    // trailing spaces included
  std::vector<FontMetrics> lineMetrics;
  std::vector<float> tops;
  float height = 0.0f;  // top of the first line to the lowest descent of the last
  float maxWidth = 0.0f;
  FontMetrics baseMetrics;
};

// The size comes in as fontSize, apart from st.fontSize, so that best fit can try other sizes with
// the same settings.
PixelLayout Measure(const RichText& text, const TextLayoutSettings& st, Font& font, float fontSize,
                    bool wrap, float widthPx) {
  PixelLayout out;
  // Sizes read from data may be anything; keep every pixel size a small positive number.
  if (!std::isfinite(fontSize)) fontSize = 0.0f;
  fontSize = std::clamp(fontSize, 0.0f, 10000.0f);
  const float scale = SafeScale(st.scaleFactor);
  // Sizes set on single characters shrink or grow with the tried size. With a setting of 40 and a
  // trial of 20, a run of size 60 is measured at 30.
  const float sizeRatio = st.fontSize > 0.0f ? fontSize / st.fontSize : 1.0f;
  const int basePx = std::clamp(int(std::lround(std::min(fontSize * scale, 4096.0f))), 1, 4096);
  out.baseMetrics = font.Metrics(basePx, st.fontStyle);
  const int n = int(text.text.size());
  out.chars.resize(size_t(n));

  char32_t prev = 0;
  int prevPx = 0;
  FontStyle prevStyle = FontStyle::Normal;
  for (int i = 0; i < n; ++i) {
    const char32_t c = text.text[size_t(i)];
    const CharStyle& cs = text.styles[size_t(i)];
    const int px = cs.size > 0.0f
                       ? std::clamp(int(std::lround(std::min(cs.size * sizeRatio * scale, 4096.0f))), 1, 4096)
                       : basePx;
    const FontStyle style = Combine(st.fontStyle, cs);
    CharInfo& ci = out.chars[size_t(i)];
    // Held by address until the layout is done, so the reference Glyph returns has to survive the
    // lookups that follow.
    ci.glyph = &font.Glyph(c, px, style);
    ci.metrics = font.Metrics(px, style);
    // Kerning applies between neighbours of one size and style; prev is zeroed at a newline so
    // that no pair reaches across it.
    if (prev && px == prevPx && style == prevStyle && c != U'\n') ci.kern = font.Kerning(prev, c, px, style);
    ci.advance = ci.glyph->advance + float(ci.kern);
    prev = c == U'\n' ? 0 : c;
    prevPx = px;
    prevStyle = style;
  }

  // Line breaks: at '\n'; when wrapping, after the last space that keeps the line inside the
  // width, or inside a word that is longer than the whole line.
  int lineStart = 0;
  int lastSpace = -1;
  float pen = 0.0f;
  for (int i = 0; i < n; ++i) {
    const char32_t c = text.text[size_t(i)];
    if (c == U'\n') {
      out.spans.push_back({lineStart, i});
      lineStart = i + 1;
      pen = 0.0f;
      lastSpace = -1;
      continue;
    }
    const float adv = out.chars[size_t(i)].advance;
    // Spaces may hang past the edge, and a line takes at least one character however narrow the
    // rect, so the loop moves on. The half pixel absorbs rounding: at width 100 with the pen at
    // 95, an advance of 5 stays and 6 breaks.
    if (wrap && c != U' ' && i > lineStart && pen + adv > widthPx + 0.5f) {
      if (lastSpace >= lineStart) {
        // The space at the break belongs to neither line, and the characters after it move down,
        // so the pen is summed again. With 10 px per character and width 40, "ab cd" overflows at
        // 'd': the first line is "ab", and the pen restarts at 10, after 'c'.
        out.spans.push_back({lineStart, lastSpace});
        lineStart = lastSpace + 1;
        pen = 0.0f;
        for (int k = lineStart; k < i; ++k) pen += out.chars[size_t(k)].advance;
      } else {
        out.spans.push_back({lineStart, i});
        lineStart = i;
        pen = 0.0f;
      }
      lastSpace = -1;
    }
    if (c == U' ') lastSpace = i;
    pen += adv;
  }
  // Pushed even when empty, so "a" followed by a newline gives the spans 0 to 1 and 2 to 2. Empty
  // text gives no line at all.
  if (n > 0) out.spans.push_back({lineStart, n});

  float top = 0.0f;
  for (size_t l = 0; l < out.spans.size(); ++l) {
    const LineSpan& s = out.spans[l];
    // Starting from the base metrics gives an empty line its height and stops small runs from
    // shrinking a line. Descent lies below zero, so the smaller value is the deeper one.
    FontMetrics m = out.baseMetrics;
    float width = 0.0f;
    float penEnd = 0.0f;
    for (int i = s.start; i < s.end; ++i) {
      const CharInfo& ci = out.chars[size_t(i)];
      m.ascent = std::max(m.ascent, ci.metrics.ascent);
      m.descent = std::min(m.descent, ci.metrics.descent);
      m.lineSkip = std::max(m.lineSkip, ci.metrics.lineSkip);
      // The first glyph of a line drops its kerning, since after a wrap its partner sits on the
      // line above.
      penEnd += i == s.start ? ci.glyph->advance : ci.advance;
      if (text.text[size_t(i)] != U' ') width = penEnd;
    }
    if (l > 0) {
      const float spacing = std::isfinite(st.lineSpacing) ? st.lineSpacing : 1.0f;
      // The distance comes from the line above: this line's metrics are not pushed yet. Rounding
      // keeps baselines on whole pixels, so a skip of 41 at spacing 1.5 moves down 62.
      const float skip = float(out.lineMetrics.back().lineSkip) * spacing;
      top += std::round(skip);
    }
    out.widths.push_back(width);
    out.penEnds.push_back(penEnd);
    out.lineMetrics.push_back(m);
    out.tops.push_back(top);
    out.maxWidth = std::max(out.maxWidth, width);
    out.height = top + float(m.ascent - m.descent);
  }
  return out;
}

bool Fits(const PixelLayout& p, bool wrap, float widthPx, float heightPx) {
  // The same one pixel of slack as the truncation test in LayoutText, so a size accepted here
  // doesn't lose its last line there.
  if (p.height > heightPx + 1.0f) return false;
  if (!wrap && p.maxWidth > widthPx + 0.5f) return false;
  if (wrap)
    for (float w : p.widths)
      if (w > widthPx + 0.5f) return false;
  return true;
}

}  // namespace

Vec2 TextAnchorFraction(TextAnchor a) {
  // Relies on the enum running row by row from the top left. MiddleRight is 5: 5 % 3 = 2 gives x =
  // 1, and 5 / 3 = 1 gives y = 0.5.
  const int i = static_cast<int>(a);
  return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

Vec2 MeasureText(const RichText& text, const TextLayoutSettings& st, float wrapWidth) {
  std::shared_ptr<Font> font = st.font ? st.font : Font::Default();
  const float scale = SafeScale(st.scaleFactor);
  const bool wrap = wrapWidth > 0.0f;
  PixelLayout p = Measure(text, st, *font, st.fontSize, wrap, wrapWidth * scale);
  return {p.maxWidth / scale, p.height / scale};
}

TextLayout LayoutText(const RichText& text, const TextLayoutSettings& st, const Rect& rect) {
  TextLayout out;
  std::shared_ptr<Font> font = st.font ? st.font : Font::Default();
  const float scale = SafeScale(st.scaleFactor);
  const float widthPx = rect.width * scale;
  const float heightPx = rect.height * scale;
  const bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap;

  float size = st.fontSize;
  PixelLayout p;
  if (st.bestFit) {
    // Largest whole size in the range that fits the rect; the smallest when none does.
    int lo = int(std::ceil(std::max(1.0f, st.bestFitMinSize)));
    int hi = std::max(lo, int(std::floor(st.bestFitMaxSize)));
    int best = lo;
    // Binary search, which takes it that a size below a fitting one fits too. For 10 to 40 it
    // tries 25 first, then 33 if that fits or 17 if not. A maximum below the minimum leaves just
    // the minimum to try.
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (Fits(Measure(text, st, *font, float(mid), wrap, widthPx), wrap, widthPx, heightPx)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = float(best);
  }
  p = Measure(text, st, *font, size, wrap, widthPx);
  out.fontSize = size;

  size_t shown = p.spans.size();
  if (st.verticalOverflow == VerticalWrapMode::Truncate) {
    shown = 0;
    // Stops at the first line that sticks out, so a shorter line after it is dropped as well. A
    // rect lower than its first line shows nothing.
    while (shown < p.spans.size()) {
      const FontMetrics& m = p.lineMetrics[shown];
      if (p.tops[shown] + float(m.ascent - m.descent) > heightPx + 1.0f) break;
      ++shown;
    }
    out.truncated = shown < p.spans.size();
  }
  // Counts the shown lines only, so that what remains after truncation is what gets aligned.
  float blockHeight = 0.0f;
  if (shown > 0) {
    const FontMetrics& m = p.lineMetrics[shown - 1];
    blockHeight = p.tops[shown - 1] + float(m.ascent - m.descent);
  }
  const Vec2 anchor = TextAnchorFraction(st.alignment);
  // The anchor's y counts from the bottom, so 1 - y is the share of spare height left above. In
  // 100 px a block of 40 set to the middle starts at 30. With overflow the spare height is
  // negative and middle text spills out at both ends.
  const float offsetY = std::floor((heightPx - blockHeight) * (1.0f - anchor.y));
  auto lineX = [&](float w) { return std::floor((widthPx - w) * anchor.x); };
  auto toUnitsX = [&](float px) { return rect.x + px / scale; };
  auto toUnitsY = [&](float pxDown) { return rect.yMax() - pxDown / scale; };

  for (size_t l = 0; l < shown; ++l) {
    const LineSpan& s = p.spans[l];
    const FontMetrics& m = p.lineMetrics[l];
    const float x0 = lineX(p.widths[l]);
    const float top = offsetY + p.tops[l];
    const float baseline = top + float(m.ascent);
    float pen = x0;
    for (int i = s.start; i < s.end; ++i) {
      const CharInfo& ci = p.chars[size_t(i)];
      // Must skip the same kerning as Measure does, or glyphs would drift from the measured
      // widths.
      if (i > s.start) pen += float(ci.kern);
      const GlyphInfo& g = *ci.glyph;
      // A glyph without a picture, such as a space, gets no quad but still moves the pen below.
      if (g.page && g.width > 0 && g.height > 0) {
        const float left = pen + float(g.offsetX);
        const float bottomDown = baseline - float(g.offsetY);
        PlacedGlyph pg;
        pg.quad = Rect{toUnitsX(left), toUnitsY(bottomDown), float(g.width) / scale,
                       float(g.height) / scale};
        pg.uv = g.uv;
        pg.page = g.page;
        const CharStyle& cs = text.styles[size_t(i)];
        // A character's own colour replaces the RGB, but its alpha is multiplied by the text's, so
        // fading the label fades coloured runs too: 0.5 of 0.5 gives 0.25.
        pg.color = cs.color ? Color(cs.color->r, cs.color->g, cs.color->b, cs.color->a * st.color.a)
                            : st.color;
        pg.charIndex = i;
        out.glyphs.push_back(pg);
      }
      pen += g.advance;
    }
    TextLine line;
    line.firstChar = s.start;
    line.charCount = s.end - s.start;
    line.x = toUnitsX(x0);
    line.width = p.widths[l] / scale;
    line.baseline = toUnitsY(baseline);
    line.top = toUnitsY(top);
    line.height = float(m.ascent - m.descent) / scale;
    out.lines.push_back(line);
    out.width = std::max(out.width, line.width);
    // An end index into the text, so newlines and spaces swallowed by earlier breaks count as
    // well.
    out.visibleChars = s.end;
  }
  out.height = blockHeight / scale;

  // Caret after the last shown character; an empty text puts it where its first line would be.
  const FontMetrics& bm = shown > 0 ? p.lineMetrics[shown - 1] : p.baseMetrics;
  out.caretHeight = float(bm.ascent - bm.descent) / scale;
  if (shown > 0 && !(shown == p.spans.size() && !text.text.empty() && text.text.back() == U'\n')) {
    // The line is aligned by its width without trailing spaces, but the caret uses the pen end
    // with them, so it moves on as spaces are typed.
    const float x0 = lineX(p.widths[shown - 1]);
    out.caret = {toUnitsX(x0 + p.penEnds[shown - 1]), out.lines.back().baseline};
  } else {
    const float top = shown > 0 ? offsetY + p.tops[shown - 1] + std::round(float(bm.lineSkip) * st.lineSpacing)
                                : std::floor((heightPx - float(bm.ascent - bm.descent)) * (1.0f - anchor.y));
    out.caret = {toUnitsX(lineX(0.0f)), toUnitsY(top + float(bm.ascent))};
  }
  return out;
}

}  // namespace engine
