#pragma once

// Readable names for the cases of parameterized tests, so a test's name says what it checks and
// is the same in every build (never the raw bytes of a printed value).

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

namespace hemloft::testing {

// Letters and digits kept, every other run of characters one '_'; "Empty" for nothing left.
inline std::string TestName(std::string_view text) {
  std::string out;
  bool gap = false;
  for (char c : text) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!word) {
      gap = !out.empty();
      continue;
    }
    if (gap) out += '_';
    gap = false;
    out += c;
  }
  return out.empty() ? "Empty" : out;
}

// A number as a name part: 0.25 -> "0p25", -7 -> "Minus7", "NaN", "Inf".
inline std::string NumberName(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "MinusInf" : "Inf";
  std::ostringstream s;
  s << std::fabs(v);
  std::string text = s.str();
  for (char& c : text)
    if (c == '.') c = 'p';
  return (v < 0 ? "Minus" : "") + TestName(text);
}

}  // namespace hemloft::testing
