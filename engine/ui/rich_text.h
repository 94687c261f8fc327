#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// How one shown character is styled by the tags around it.
struct CharStyle {
  std::optional<Color> color;  // none: the text's own colour
  bool bold = false;
  bool italic = false;
  float size = 0.0f;  // 0: the text's own font size
  bool operator==(const CharStyle&) const = default;
};

// Text with its tags taken out: the characters to show and a style per character.
struct RichText {
  std::u32string text;
  std::vector<CharStyle> styles;
};

// Reads <color=NAME>, <color=#RRGGBB>, <color=#RRGGBBAA>, <b>, <i>, <size=N> and their closing
// tags, nested to any depth. Anything that is not exactly one of those (an unknown name, a bad
// value, a closing tag with nothing open, a '<' without '>') is kept as literal text, so a typo
// shows on screen instead of eating words. A tag left open runs to the end of the text.
// With richText false every character is literal.
RichText ParseRichText(std::string_view utf8, bool richText = true);

// A colour name from the tag table (case-insensitive) or "#RRGGBB" / "#RRGGBBAA".
std::optional<Color> ParseTagColor(std::string_view value);

// The text without its tags (what ParseRichText would show), as UTF-8.
std::string StripRichTextTags(std::string_view utf8);

}  // namespace engine
