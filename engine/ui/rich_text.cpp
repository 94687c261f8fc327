/*
 * Splits marked-up UTF-8 into plain code points and a style for each one. ParseRichText finds tag
 * candidates and ParseTag judges them; accepted tags change the running style, while rejected ones
 * stay in the text as typed. Open colors and sizes are kept on stacks, bold and italic as
 * counters. StripRichTextTags runs the same parse, so both agree on what is a tag.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/ui/utf8.h"

namespace engine {
namespace {

struct NamedColor {
  std::string_view name;
  unsigned rgb;
};

// The names writers use in dialogue and tips; web colour values, so they look as expected.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00FFFF},      {"black", 0x000000},     {"blue", 0x0000FF},
    {"brown", 0xA52A2A},     {"cyan", 0x00FFFF},      {"darkblue", 0x0000A0},
    {"fuchsia", 0xFF00FF},   {"gold", 0xFFD700},      {"gray", 0x808080},
    {"green", 0x008000},     {"grey", 0x808080},      {"lightblue", 0xADD8E6},
    {"lime", 0x00FF00},      {"magenta", 0xFF00FF},   {"maroon", 0x800000},
    {"navy", 0x000080},      {"olive", 0x808000},     {"orange", 0xFFA500},
    {"pink", 0xFFC0CB},      {"purple", 0x800080},    {"red", 0xFF0000},
    {"silver", 0xC0C0C0},    {"teal", 0x008080},      {"violet", 0xEE82EE},
    {"white", 0xFFFFFF},     {"yellow", 0xFFFF00},
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // std::tolower is undefined for negative values other than EOF, and a plain char from a
  // multi-byte sequence can be negative, hence the casts.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

enum class TagKind { Color, Bold, Italic, Size };

// color and size are filled in for opening tags of their kind; a closing tag carries just its
// kind.
struct Tag {
  TagKind kind = TagKind::Bold;
  bool closing = false;
  Color color;
  float size = 0.0f;
};

// The whole value must be a number: "24" passes, "24px" stops short of the end and fails, and so
// does an empty value. The range test is written negated so that NaN, which from_chars can parse,
// is refused too.
std::optional<float> ParseSize(std::string_view v) {
  float value = 0.0f;
  const char* end = v.data() + v.size();
  auto [ptr, ec] = std::from_chars(v.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  // Sizes outside this range are typos; a 0 or a huge size would hide the text.
  if (!(value >= 1.0f && value <= 1000.0f)) return std::nullopt;
  return value;
}

// Reads the tag body between '<' and '>'; nullopt when it is not a tag we know.
std::optional<Tag> ParseTag(std::string_view body) {
  Tag tag;
  tag.kind = TagKind::Bold;
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  const size_t eq = body.find('=');
  // Without an '=' eq is npos, and substr then takes the whole body as the name. Spaces are not
  // trimmed, so "< b>" stays literal.
  std::string_view name = body.substr(0, eq);
  std::string_view value;
  const bool hasValue = eq != std::string_view::npos;
  if (hasValue) {
    value = body.substr(eq + 1);
    // Quotes come off as a matching pair; a lone or mixed quote stays in the value and makes it
    // fail to parse.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
  }
  if (tag.closing && hasValue) return std::nullopt;
  if (EqualsIgnoreCase(name, "color")) {
    tag.kind = TagKind::Color;
    if (tag.closing) return tag;
    if (!hasValue) return std::nullopt;
    auto c = ParseTagColor(value);
    if (!c) return std::nullopt;
    tag.color = *c;
    return tag;
  }
  if (EqualsIgnoreCase(name, "size")) {
    tag.kind = TagKind::Size;
    if (tag.closing) return tag;
    if (!hasValue) return std::nullopt;
    auto s = ParseSize(value);
    if (!s) return std::nullopt;
    tag.size = *s;
    return tag;
  }
  // Bold and italic take no value, so "<b=1>" is shown as text.
  if (hasValue) return std::nullopt;
  if (EqualsIgnoreCase(name, "b")) {
    tag.kind = TagKind::Bold;
    return tag;
  }
  if (EqualsIgnoreCase(name, "i")) {
    tag.kind = TagKind::Italic;
    return tag;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Color> ParseTagColor(std::string_view v) {
  if (!v.empty() && v.front() == '#') {
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    // Alpha starts at 255 for the six-digit form: "#FF8000" gives 255, 128, 0, 255.
    int bytes[4] = {0, 0, 0, 255};
    // The length check above guarantees complete pairs, so i + 1 stays in range.
    for (size_t i = 0; i < v.size(); i += 2) {
      const int hi = HexDigit(v[i]);
      const int lo = HexDigit(v[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes[i / 2] = hi * 16 + lo;
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  }
  // The packed value is split from the top byte down: orange, 0xFFA500, becomes 255, 165, 0.
  for (const auto& named : kNamedColors)
    if (EqualsIgnoreCase(v, named.name))
      return Color::FromBytes(int(named.rgb >> 16), int((named.rgb >> 8) & 0xFF),
                              int(named.rgb & 0xFF));
  return std::nullopt;
}

RichText ParseRichText(std::string_view utf8, bool richText) {
  RichText out;
  // Decoding comes first so that text and styles are indexed by code point, not by byte.
  const std::u32string chars = DecodeUtf8(utf8);
  out.text.reserve(chars.size());
  out.styles.reserve(chars.size());

  // Closing a tag brings back the value outside it: in "<color=red>a<color=blue>b</color>c" the c
  // is red again. Each kind is tracked apart, so "<b><i>x</b>y</i>" works although the tags
  // overlap. A tag left open lasts to the end of the text.
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0;
  int italic = 0;
  auto current = [&] {
    CharStyle s;
    if (!colors.empty()) s.color = colors.back();
    if (!sizes.empty()) s.size = sizes.back();
    s.bold = bold > 0;
    s.italic = italic > 0;
    return s;
  };
  // The one place that appends output, which keeps text and styles the same length.
  auto emit = [&](char32_t c) {
    out.text.push_back(c);
    out.styles.push_back(current());
  };

  for (size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (!richText || c != U'<') {
      emit(c);
      continue;
    }
    // A tag ends at the next '>'; another '<' first means this one was literal.
    size_t close = i + 1;
    while (close < chars.size() && chars[close] != U'>' && chars[close] != U'<') ++close;
    std::optional<Tag> tag;
    if (close < chars.size() && chars[close] == U'>')
      tag = ParseTag(EncodeUtf8(std::u32string_view(chars).substr(i + 1, close - i - 1)));
    // A closing tag with nothing of its kind open is not applied, so a stray "</b>" remains
    // visible.
    bool applied = false;
    if (tag) {
      applied = true;
      switch (tag->kind) {
        case TagKind::Color:
          if (!tag->closing) colors.push_back(tag->color);
          else if (!colors.empty()) colors.pop_back();
          else applied = false;
          break;
        case TagKind::Size:
          if (!tag->closing) sizes.push_back(tag->size);
          else if (!sizes.empty()) sizes.pop_back();
          else applied = false;
          break;
        case TagKind::Bold:
          if (!tag->closing) ++bold;
          else if (bold > 0) --bold;
          else applied = false;
          break;
        case TagKind::Italic:
          if (!tag->closing) ++italic;
          else if (italic > 0) --italic;
          else applied = false;
          break;
      }
    }
    if (applied) {
      // Lands on the '>', and the loop's own increment steps past it.
      i = close;
    } else {
      // Emits just the '<' and carries on with the next character, so in "<x <b>y" the second '<'
      // still gets its chance as a tag.
      emit(c);
    }
  }
  return out;
}

std::string StripRichTextTags(std::string_view utf8) {
  return EncodeUtf8(ParseRichText(utf8, true).text);
}

}  // namespace engine
