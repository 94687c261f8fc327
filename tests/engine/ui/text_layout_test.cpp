/*
 * Lays out short texts in rectangles of known size and checks the lines, glyph quads, caret and
 * measured sizes that come back. Text is first parsed into characters with styles, then laid out
 * with a settings value that some tests change between calls to compare results. Layout y grows
 * upwards, so a later line has a smaller baseline. Tolerances of about one unit allow for
 * placement on whole pixels. The last test goes through the Text component instead, where the
 * rectangle comes from the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "ui_test_util.h"
#include "tests/support/param_names.h"

namespace engine {
namespace {

// Beyond the size, the defaults matter: tests rely on them to wrap long lines and to drop lines
// that don't fit the height, and set the overflow modes to get the opposite.
TextLayoutSettings Settings(float size = 40.0f) {
  TextLayoutSettings s;
  s.fontSize = size;
  return s;
}

RichText Plain(const std::string& s) { return ParseRichText(s, false); }

TEST(TextLayoutTest, WrapsAtSpacesAndKeepsEveryLineInsideTheWidth) {
  const Rect rect{0, 0, 300, 1000};
  const RichText text = Plain("a quick brown fox jumps over the lazy sewing machine");
  const TextLayout l = LayoutText(text, Settings(), rect);
  ASSERT_GT(l.lines.size(), 2u);
  for (const TextLine& line : l.lines) {
    EXPECT_LE(line.width, rect.width + 0.5f);
    // Lines break between words: none starts or ends inside one.
    const int first = line.firstChar;
    // The space at a break belongs to neither line: if the first line were "a quick", it would
    // hold characters 0 to 6, and the next would start at 8.
    const int end = line.firstChar + line.charCount;
    EXPECT_TRUE(first == 0 || text.text[size_t(first - 1)] == U' ');
    EXPECT_TRUE(end == int(text.text.size()) || text.text[size_t(end)] == U' ');
  }
  EXPECT_EQ(l.visibleChars, int(text.text.size()));
}

TEST(TextLayoutTest, AWordLongerThanTheLineBreaksInsideIt) {
  const TextLayout l = LayoutText(Plain("supercalifragilistic"), Settings(), {0, 0, 120, 1000});
  ASSERT_GT(l.lines.size(), 1u);
  for (const TextLine& line : l.lines) EXPECT_LE(line.width, 120.5f);
}

TEST(TextLayoutTest, NewLinesAlwaysBreakAndOverflowNeverWraps) {
  TextLayoutSettings s = Settings();
  // Now only the newline may break, so the first line runs past the 100 units.
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  const TextLayout l = LayoutText(Plain("a long line that does not fit\nsecond"), s, {0, 0, 100, 1000});
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_GT(l.lines[0].width, 100.0f);
  // An empty line between two breaks still takes its height.
  const TextLayout three = LayoutText(Plain("a\n\nb"), s, {0, 0, 100, 1000});
  ASSERT_EQ(three.lines.size(), 3u);
  EXPECT_NEAR(three.lines[2].baseline - three.lines[1].baseline,
              three.lines[1].baseline - three.lines[0].baseline, 0.01f);
}

struct AnchorCase {
  TextAnchor anchor;
  float x;  // 0 left edge, 0.5 centred, 1 right edge of the line in the rect
  float y;  // 1 top, 0.5 middle, 0 bottom of the block in the rect
};

class TextAlignmentTest : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(TextAlignmentTest, PlacesTheBlockAtTheAnchor) {
  const AnchorCase c = GetParam();
  TextLayoutSettings s = Settings();
  s.alignment = c.anchor;
  const Rect rect{-200, -150, 400, 300};
  const TextLayout l = LayoutText(Plain("Hem"), s, rect);
  ASSERT_EQ(l.lines.size(), 1u);
  const TextLine& line = l.lines[0];
  // What the rect has left over once the block is in it; the anchor decides how that is shared. If
  // the line were 80 wide in the 400, centring would put 160 on its left.
  const float freeX = rect.width - line.width;
  const float freeY = rect.height - l.height;
  // Whole pixels: at most one unit off the exact place.
  EXPECT_NEAR(line.x - rect.x, freeX * c.x, 1.0f);
  const float blockTop = line.top;
  // Measured down from the top edge, hence 1 - y: a top anchor leaves no gap, and a bottom one
  // leaves the whole free height above the block.
  EXPECT_NEAR(rect.yMax() - blockTop, freeY * (1.0f - c.y), 1.0f);
}

// The test name comes from a table indexed by the enum's value, so the table has to keep
// TextAnchor's order. The parentheses around the lambda keep the commas in its braces from being
// taken as macro argument separators.
INSTANTIATE_TEST_SUITE_P(
    Anchors, TextAlignmentTest,
    ::testing::Values(AnchorCase{TextAnchor::UpperLeft, 0, 1}, AnchorCase{TextAnchor::UpperCenter, 0.5f, 1},
                      AnchorCase{TextAnchor::UpperRight, 1, 1}, AnchorCase{TextAnchor::MiddleLeft, 0, 0.5f},
                      AnchorCase{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                      AnchorCase{TextAnchor::MiddleRight, 1, 0.5f}, AnchorCase{TextAnchor::LowerLeft, 0, 0},
                      AnchorCase{TextAnchor::LowerCenter, 0.5f, 0}, AnchorCase{TextAnchor::LowerRight, 1, 0}),
    ([](const auto& info) { static const char* const k[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"}; return std::string(k[int(info.param.anchor)]); }));

TEST(TextLayoutTest, TruncateDropsLinesThatDoNotFitAndOverflowKeepsThem) {
  TextLayoutSettings s = Settings();
  const RichText text = Plain("one two three four five six seven eight nine ten");
  const Rect rect{0, 0, 150, 100};
  const TextLayout cut = LayoutText(text, s, rect);
  EXPECT_TRUE(cut.truncated);
  EXPECT_LE(cut.height, rect.height + 1.0f);
  EXPECT_LT(cut.visibleChars, int(text.text.size()));
  s.verticalOverflow = VerticalWrapMode::Overflow;
  const TextLayout all = LayoutText(text, s, rect);
  EXPECT_FALSE(all.truncated);
  EXPECT_GT(all.height, rect.height);
  EXPECT_GT(all.lines.size(), cut.lines.size());
}

TEST(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  TextLayoutSettings s = Settings();
  s.bestFit = true;
  s.bestFitMinSize = 10;
  s.bestFitMaxSize = 120;
  const RichText text = Plain("Thrift shop opens at nine");
  const Rect rect{0, 0, 400, 120};
  const TextLayout l = LayoutText(text, s, rect);
  // Strictly between the limits, so the size comes from fitting the text and not from either
  // bound.
  EXPECT_GT(l.fontSize, 10.0f);
  EXPECT_LT(l.fontSize, 120.0f);
  EXPECT_FALSE(l.truncated);
  // One size up no longer fits.
  TextLayoutSettings bigger = s;
  // Best fit has to be off, or fontSize wouldn't decide the size and the check one step up would
  // prove nothing.
  bigger.bestFit = false;
  bigger.fontSize = l.fontSize + 1.0f;
  const TextLayout over = LayoutText(text, bigger, rect);
  EXPECT_TRUE(over.truncated || over.height > rect.height + 1.0f);
}

TEST(TextLayoutTest, GlyphsSitOnTheBaselineAndDescendersGoBelow) {
  const TextLayout l = LayoutText(Plain("Hg"), Settings(60), {0, 0, 400, 200});
  ASSERT_EQ(l.glyphs.size(), 2u);
  const float baseline = l.lines[0].baseline;
  EXPECT_NEAR(l.glyphs[0].quad.yMin(), baseline, 1.01f);  // H
  EXPECT_LT(l.glyphs[1].quad.yMin(), baseline - 5.0f);   // g
  EXPECT_GT(l.glyphs[0].quad.height, 30.0f);
  EXPECT_GT(l.glyphs[1].quad.xMin(), l.glyphs[0].quad.xMax() - 1.0f);
}

TEST(TextLayoutTest, LineSpacingMultipliesTheDistanceBetweenBaselines) {
  TextLayoutSettings s = Settings();
  const TextLayout one = LayoutText(Plain("a\nb"), s, {0, 0, 400, 400});
  s.lineSpacing = 2.0f;
  const TextLayout two = LayoutText(Plain("a\nb"), s, {0, 0, 400, 400});
  const float d1 = one.lines[0].baseline - one.lines[1].baseline;
  const float d2 = two.lines[0].baseline - two.lines[1].baseline;
  EXPECT_NEAR(d2, 2.0f * d1, 1.0f);
}

TEST(TextLayoutTest, TaggedGlyphsTakeTheTagColourAndKeepTheTextAlpha) {
  TextLayoutSettings s = Settings();
  s.color = Color(0.1f, 0.1f, 0.1f, 0.5f);
  const TextLayout l = LayoutText(ParseRichText("a<color=red>b</color>c"), s, {0, 0, 400, 100});
  ASSERT_EQ(l.glyphs.size(), 3u);
  EXPECT_EQ(l.glyphs[0].color, s.color);
  // The tag sets red, green and blue, while the alpha of 0.5 stays that of the text, so faded text
  // fades its tagged words too.
  EXPECT_EQ(l.glyphs[1].color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(l.glyphs[2].color, s.color);
}

TEST(TextLayoutTest, SizeAndBoldTagsChangeTheGlyphs) {
  const TextLayout l = LayoutText(ParseRichText("M<size=80>M</size><b>M</b>"), Settings(40), {0, 0, 600, 200});
  ASSERT_EQ(l.glyphs.size(), 3u);
  EXPECT_NEAR(l.glyphs[1].quad.height, 2.0f * l.glyphs[0].quad.height, 2.0f);
  EXPECT_GT(l.glyphs[2].quad.width, l.glyphs[0].quad.width);
  // The tall glyph sets the line's ascent: every glyph shares one baseline.
  EXPECT_NEAR(l.glyphs[0].quad.yMin(), l.glyphs[1].quad.yMin(), 1.01f);
}

TEST(TextLayoutTest, CanvasScaleRasterisesAtScreenPixelsAndKeepsUnits) {
  TextLayoutSettings s = Settings(40);
  const RichText text = Plain("Measure twice");
  const Vec2 atOne = MeasureText(text, s);
  // Half a pixel per unit: size 40 is rasterised at 20 pixels, and one pixel covers two units, so
  // the quad widths and x positions below must be multiples of 2.
  s.scaleFactor = 0.5f;
  const Vec2 atHalf = MeasureText(text, s);
  // Hinting at 20 px differs slightly from 40 px, but the size in units stays close.
  EXPECT_NEAR(atHalf.x, atOne.x, atOne.x * 0.06f);
  EXPECT_NEAR(atHalf.y, atOne.y, atOne.y * 0.1f);
  s.scaleFactor = 0.5f;
  const TextLayout l = LayoutText(text, s, {0, 0, 600, 100});
  for (const PlacedGlyph& g : l.glyphs) {
    // 2 units per pixel: quads are whole pixels.
    EXPECT_NEAR(std::fmod(g.quad.width, 2.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(std::fmod(g.quad.x, 2.0f), 0.0f, 1e-3f);
  }
}

TEST(TextLayoutTest, CaretFollowsTrailingSpacesAndEmptyText) {
  const TextLayout word = LayoutText(Plain("ab"), Settings(), {0, 0, 400, 100});
  const TextLayout spaced = LayoutText(Plain("ab "), Settings(), {0, 0, 400, 100});
  EXPECT_GT(spaced.caret.x, word.caret.x + 5.0f);
  // No lines and no height, yet the caret still has a place and a height, so an empty field can
  // show one.
  const TextLayout empty = LayoutText(Plain(""), Settings(), {0, 0, 400, 100});
  EXPECT_TRUE(empty.lines.empty());
  EXPECT_EQ(empty.height, 0.0f);
  EXPECT_NEAR(empty.caret.x, 0.0f, 1.0f);
  EXPECT_GT(empty.caretHeight, 30.0f);
}

TEST(TextLayoutTest, AMissingFontLogsOnceAndStillLaysOut) {
  // In place before the load, or the message about the missing file would not be captured.
  LogCapture logs;
  Font::Files files{"/nonexistent/Missing.ttf", "", "", ""};
  auto font = Font::Load(files);
  EXPECT_FALSE(font->valid());
  EXPECT_TRUE(logs.Contains("/nonexistent/Missing.ttf"));
  TextLayoutSettings s = Settings();
  s.font = font;
  const TextLayout l = LayoutText(Plain("no font here at all"), s, {0, 0, 200, 400});
  EXPECT_TRUE(l.glyphs.empty());
  // Characters without a usable font still take up width, so the text wraps and has a height
  // though there are no glyphs to draw.
  EXPECT_GT(l.lines.size(), 1u);
  EXPECT_GT(l.height, 40.0f);
  EXPECT_GT(MeasureText(Plain("abc"), s).x, 40.0f);
  // Loading it again gives the same font and no second line.
  logs.Clear();
  // The failed font is handed out again as the same object, and the failure isn't reported a
  // second time.
  EXPECT_EQ(Font::Load(files), font);
  EXPECT_FALSE(logs.Contains("Missing.ttf"));
}

TEST(TextComponentTest, PreferredSizeFollowsTheTextAndTheWidth) {
  HeadlessRunner runner;
  ui_test::ScreenSize screen(1080, 1920);
  Canvas& canvas = ui_test::MakeCanvas();
  GameObject& go = ui_test::Node("Label", canvas.transform(), {0, 0}, {300, 50});
  Text& t = go.AddComponent<Text>();
  t.text = "a few words to wrap across lines";
  t.fontSize = 40;
  // Ignores the 300 units of the rect: this is the width on one line. No frame is stepped in this
  // test, so the getters must work from the current values.
  const float unwrapped = t.preferredWidth();
  EXPECT_GT(unwrapped, 300.0f);
  const float tallAt300 = t.preferredHeight();
  // Height does depend on the width: at 1000 the words need fewer lines than at 300.
  ui_test::RT(go).sizeDelta.x = 1000;
  EXPECT_LT(t.preferredHeight(), tallAt300);
  t.text = "short";
  EXPECT_LT(t.preferredWidth(), unwrapped);
}

}  // namespace
}  // namespace engine
