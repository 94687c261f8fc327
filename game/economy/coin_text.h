#pragma once

#include <string>

namespace game {

// A sum of money as the screens write it, with thousands grouped: "999,999", "-1,200".
std::string CoinText(int amount);

// A price for a small badge: below 1,000 as it is, from there in thousands ("2.5K", "12K").
// Exact for whole hundreds; any other amount is written in full.
std::string ShortCoinText(int amount);

}  // namespace game
