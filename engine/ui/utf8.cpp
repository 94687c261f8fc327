/*
 * Converts between UTF-8 bytes and code points and measures text in code points. All reading goes
 * through DecodeOne, a strict decoder for one sequence, so DecodeUtf8, LastCodePointLength and
 * CodePointCount agree on what a character is; where it refuses, they take a single byte. Writing
 * goes through AppendUtf8, which EncodeUtf8 calls once per code point.
 */
#include "engine/ui/utf8.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence starting at text[i] and its code point; 0 when the bytes are broken.
size_t DecodeOne(std::string_view text, size_t i, char32_t& out) {
  // The caller keeps i below text.size(); out is written only on success.
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  size_t len;
  char32_t cp;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  // Checked before the loop so that text[i + k] stays in range when the text ends inside a
  // sequence.
  if (i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past the last plane are not characters.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // kMin is indexed by length: C0 AF yields 0x2F, below the two-byte minimum 0x80, so it is
  // refused.
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  out = cp;
  return len;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  // A code point takes at least one byte, so the byte count is an upper bound.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t n = DecodeOne(text, i, cp);
    if (n == 0) {
      out.push_back(kReplacement);
      // Moving one byte, not a whole sequence, keeps what follows a bad lead byte: E2 41 gives
      // U+FFFD, then 'A'.
      ++i;
    } else {
      out.push_back(cp);
      i += n;
    }
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // The same limits as in DecodeOne, so whatever is written here decodes again.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

size_t LastCodePointLength(std::string_view text) {
  if (text.empty()) return 0;
  // Walk back over continuation bytes (at most three) to a lead byte that decodes to the end.
  for (size_t len = 1; len <= 4 && len <= text.size(); ++len) {
    const size_t start = text.size() - len;
    const auto b = static_cast<unsigned char>(text[start]);
    if ((b & 0xC0) == 0x80) continue;
    char32_t cp;
    // The sequence must reach exactly to the end: in C3 A9 80 the lead byte covers two of three
    // bytes, so the stray 80 counts alone.
    if (DecodeOne(text, start, cp) == len) return len;
    break;
  }
  return 1;
}

size_t CodePointCount(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    char32_t cp;
    const size_t n = DecodeOne(text, i, cp);
    // The same step as in DecodeUtf8, so the count equals the size of its result.
    i += n == 0 ? 1 : n;
  }
  return count;
}

}  // namespace engine
