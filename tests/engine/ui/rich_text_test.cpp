/*
 * Checks how text with markup tags is split into characters with one style each, and how UTF-8
 * bytes turn into code points and back. The table-driven cases parse an input, encode the
 * characters again and write each style as one letter, so a failure shows as two short strings
 * that differ. The tests share no state, so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/rich_text.h"
#include "engine/ui/utf8.h"
#include "tests/support/param_names.h"

namespace engine {
namespace {

// One letter per shown character for its tag colour: '.' untagged, r red, g lime, b blue,
// h half-transparent blue, p purple, o orange.
char ColourLetter(const CharStyle& s) {
  if (!s.color) return '.';
  static const std::map<char, Color> letters = {
      {'r', Color(1, 0, 0)},
      {'g', Color(0, 1, 0)},
      {'b', Color(0, 0, 1)},
      {'h', Color::FromBytes(0, 0, 255, 128)},
      {'p', Color::FromBytes(128, 0, 128)},
      {'o', Color::FromBytes(255, 165, 0)},
  };
  // The match is exact, which is why the half-transparent blue is built from bytes: the tag's
  // alpha of 80 in hex is 128, and 128 of 255 is not quite 0.5.
  for (auto& [letter, c] : letters)
    if (*s.color == c) return letter;
  // No expected string holds a '?', so a colour outside the table fails the comparison instead of
  // passing unnoticed.
  return '?';
}

struct TagCase {
  const char* input;
  const char* shown;
  const char* colours;
};

std::ostream& operator<<(std::ostream& os, const TagCase& c) { return os << c.input; }

class TagParserTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagParserTest, ShowsTheRightCharactersInTheRightColours) {
  const TagCase& c = GetParam();
  const RichText rt = ParseRichText(c.input);
  EXPECT_EQ(EncodeUtf8(rt.text), c.shown);
  std::string colours;
  // One letter per style also checks the count: "café été" is 11 bytes but 8 characters, so it
  // needs 8 styles, five untagged and three blue.
  for (const CharStyle& s : rt.styles) colours.push_back(ColourLetter(s));
  EXPECT_EQ(colours, c.colours);
}

// In the nested case, closing blue goes back to the red around it rather than to no colour, hence
// "rbr.". The index in front of each name keeps names unique, which GoogleTest requires, even if
// two inputs differ only in punctuation.
INSTANTIATE_TEST_SUITE_P(
    Tags, TagParserTest,
    ::testing::Values(
        TagCase{"plain", "plain", "....."},
        TagCase{"<color=red>red</color> rest", "red rest", "rrr....."},
        TagCase{"<color=#00FF00>g</color>", "g", "g"},
        TagCase{"<color=#0000ff80>h</color>", "h", "h"},
        TagCase{"<color=red>a<color=blue>b</color>c</color>d", "abcd", "rbr."},
        TagCase{"<COLOR=Purple>p</Color>", "p", "p"},
        TagCase{"<color=\"orange\">o</color>", "o", "o"},
        TagCase{"<color='red'>r</color>", "r", "r"},
        // A tag left open runs to the end.
        TagCase{"<color=red>runs", "runs", "rrrr"},
        // Two opening '<': the first is text.
        TagCase{"<<color=red>r</color>", "<r", ".r"},
        // Tags closed out of order still close their own kind.
        TagCase{"<color=red><b>x</color></b>y", "xy", "r."},
        TagCase{"caf\xc3\xa9 <color=blue>\xc3\xa9t\xc3\xa9</color>", "caf\xc3\xa9 \xc3\xa9t\xc3\xa9", ".....bbb"},
        // Everything below is not a tag we know, so it shows as written.
        TagCase{"<foo>x</foo>", "<foo>x</foo>", "............"},
        TagCase{"<color=>x</color>", "<color=>x</color>", "................."},
        TagCase{"<color=notacolour>x", "<color=notacolour>x", "..................."},
        TagCase{"<color=#12345>x", "<color=#12345>x", "..............."},
        TagCase{"<color=#GG0000>x", "<color=#GG0000>x", "................"},
        TagCase{"<color=red", "<color=red", ".........."},
        TagCase{"< color=red>x", "< color=red>x", "............."},
        TagCase{"a < b > c", "a < b > c", "........."},
        TagCase{"x</color>", "x</color>", "........."},
        TagCase{"<>", "<>", ".."},
        TagCase{"</b=1>x", "</b=1>x", "......."},
        TagCase{"<b=1>x", "<b=1>x", "......"},
        TagCase{"<size=0>x", "<size=0>x", "........."},
        TagCase{"<size=big>x", "<size=big>x", "..........."},
        // A bad tag inside a good one keeps the good one's colour.
        TagCase{"<color=red>a<oops>b</color>", "a<oops>b", "rrrrrrrr"}),
    [](const auto& info) { return std::to_string(info.index) + "_" + hemloft::testing::TestName(info.param.input); });

TEST(RichTextTest, StylesFollowBoldItalicAndSizeTags) {
  const RichText rt = ParseRichText("a<b>b<i>c</i></b><size=50>d</size>e");
  // Stops here on a wrong length, since the checks below index one style per character.
  ASSERT_EQ(rt.text, U"abcde");
  EXPECT_FALSE(rt.styles[0].bold);
  EXPECT_TRUE(rt.styles[1].bold);
  EXPECT_FALSE(rt.styles[1].italic);
  EXPECT_TRUE(rt.styles[2].bold);
  EXPECT_TRUE(rt.styles[2].italic);
  EXPECT_EQ(rt.styles[3].size, 50.0f);
  EXPECT_FALSE(rt.styles[3].bold);
  EXPECT_EQ(rt.styles[4], CharStyle{});
}

TEST(RichTextTest, WithoutRichTextEveryCharacterIsLiteral) {
  // The second argument turns tag parsing off, so the eight characters of the input come through
  // as eight unstyled ones.
  const RichText rt = ParseRichText("<b>x</b>", false);
  EXPECT_EQ(EncodeUtf8(rt.text), "<b>x</b>");
  for (const CharStyle& s : rt.styles) EXPECT_EQ(s, CharStyle{});
}

TEST(RichTextTest, StripRemovesOnlyTheTagsItUnderstands) {
  EXPECT_EQ(StripRichTextTags("<color=red>Sew</color> <x>now</x>"), "Sew <x>now</x>");
}

TEST(RichTextTest, NamedColoursFromTheTable) {
  struct Named {
    const char* name;
    int r, g, b;
  };
  // green is the darker 0, 128, 0, while lime is the full 0, 255, 0; both spellings of grey give
  // one value.
  const Named table[] = {
      {"red", 255, 0, 0},       {"green", 0, 128, 0},     {"blue", 0, 0, 255},
      {"yellow", 255, 255, 0},  {"purple", 128, 0, 128},  {"orange", 255, 165, 0},
      {"white", 255, 255, 255}, {"black", 0, 0, 0},       {"grey", 128, 128, 128},
      {"gray", 128, 128, 128},  {"cyan", 0, 255, 255},    {"magenta", 255, 0, 255},
      {"pink", 255, 192, 203},  {"brown", 165, 42, 42},   {"lime", 0, 255, 0},
      {"navy", 0, 0, 128},      {"teal", 0, 128, 128},    {"silver", 192, 192, 192},
  };
  for (const Named& n : table) {
    SCOPED_TRACE(n.name);
    auto c = ParseTagColor(n.name);
    // The value is dereferenced next, so an unknown name has to end the test here.
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(*c, Color::FromBytes(n.r, n.g, n.b));
  }
  EXPECT_FALSE(ParseTagColor("").has_value());
  EXPECT_FALSE(ParseTagColor("#").has_value());
  EXPECT_FALSE(ParseTagColor("redd").has_value());
  // With eight digits the last two are alpha: 80 in hex is 128.
  EXPECT_EQ(*ParseTagColor("#FF000080"), Color::FromBytes(255, 0, 0, 128));
}

// Each bad byte gives its own U+FFFD, so the four sequences give 1, 2, 2 and 3 of them. The input
// literal is split before each letter because a hex escape takes in any hex digits that follow:
// \x80b in one piece would be a single escape too large for a char.
TEST(Utf8Test, BrokenBytesBecomeOneReplacementEach) {
  // A lone continuation byte, a truncated 3-byte sequence, an overlong '/', a surrogate.
  const std::u32string out = DecodeUtf8("a\x80" "b\xe2\x82" "c\xc0\xaf" "d\xed\xa0\x80");
  EXPECT_EQ(out, U"a\uFFFDb\uFFFD\uFFFDc\uFFFD\uFFFDd\uFFFD\uFFFD\uFFFD");
}

TEST(Utf8Test, LastCodePointLengthStepsOverWholeCharacters) {
  EXPECT_EQ(LastCodePointLength(""), 0u);
  EXPECT_EQ(LastCodePointLength("a"), 1u);
  EXPECT_EQ(LastCodePointLength("a\xc3\xa9"), 2u);          // é
  EXPECT_EQ(LastCodePointLength("\xe2\x82\xac"), 3u);       // €
  EXPECT_EQ(LastCodePointLength("\xf0\x9f\x91\x97"), 4u);   // a dress emoji
  EXPECT_EQ(LastCodePointLength("a\x80"), 1u);              // a stray byte goes alone
  // Six bytes but four code points: the two accented letters take two bytes each.
  EXPECT_EQ(CodePointCount("d\xc3\xa9j\xc3\xa0"), 4u);
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("\xf0\x9f\x91\x97 ok")), "\xf0\x9f\x91\x97 ok");
}

}  // namespace
}  // namespace engine
