/*
 * Cleans, checks and shows player names, and converts between post indices and picture file names.
 * Text is decoded to whole characters before it is cut or tested, so multi-byte characters count
 * as one.
 */
#include "game/social/player_name.h"

#include <charconv>

#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace game {

std::string CleanPlayerName(std::string_view typed) {
  std::u32string chars = engine::DecodeUtf8(typed);
  if (chars.size() > size_t(kMaxNameLength)) chars.resize(size_t(kMaxNameLength));
  return engine::EncodeUtf8(chars);
}

bool IsUsableName(std::string_view typed) {
  // One character outside this list is enough; the list also covers no-break, ideographic and
  // zero-width spaces.
  for (char32_t c : engine::DecodeUtf8(typed))
    if (!(c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == 0xA0 ||
          c == 0x3000 || (c >= 0x2000 && c <= 0x200B)))
      return true;
  return false;
}

void ShowPlayerName(engine::Text& text, std::string_view name) {
  text.supportRichText = false;
  text.text = CleanPlayerName(name);
}

std::string PictureFileName(int index) { return "Hemloft_L" + std::to_string(index) + ".png"; }

std::optional<int> PictureIndexFromName(std::string_view name) {
  constexpr std::string_view prefix = "Hemloft_L", suffix = ".png";
  // A name must be longer than prefix and suffix together, so digits[0] exists below. For index
  // 12, 15 - 9 - 4 leaves 2 digits.
  if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
      name.substr(name.size() - suffix.size()) != suffix)
    return std::nullopt;
  const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Rejects overflow, trailing characters and negative values.
  if (ec != std::errc() || end != digits.data() + digits.size() || value < 0 || digits[0] == '+') return std::nullopt;
  return value;
}

}  // namespace game
