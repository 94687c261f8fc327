#include "game/economy/coin_text.h"

#include <cstdlib>

namespace game {

std::string CoinText(int amount) {
  // Widened first: the magnitude of the lowest int does not fit an int.
  long long magnitude = std::llabs(static_cast<long long>(amount));
  std::string digits = std::to_string(magnitude);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return amount < 0 ? "-" + out : out;
}

std::string ShortCoinText(int amount) {
  if (amount < 1000 || amount % 100 != 0) return CoinText(amount);
  const int thousands = amount / 1000, hundreds = amount / 100 % 10;
  return CoinText(thousands) + (hundreds ? "." + std::to_string(hundreds) : "") + "K";
}

}  // namespace game
