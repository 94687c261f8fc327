#pragma once

#include <string>
#include <string_view>

namespace engine {

// UTF-8 text to code points. Broken sequences become U+FFFD, one per bad byte, so text read from
// data files never stops a layout.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(std::u32string_view text);
// Byte length of the last code point of `text` (0 when empty); used to delete one character.
size_t LastCodePointLength(std::string_view text);
// Number of code points (broken bytes count one each).
size_t CodePointCount(std::string_view text);

}  // namespace engine
