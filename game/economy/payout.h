#pragma once

namespace game {

// A level pays in coins; each coin is ten of the balance's money.
inline constexpr int kMoneyPerCoin = 10;
// The coins an order is worth when the level runtime does not say otherwise.
inline constexpr int kDefaultCoinsAfterWinning = 100;

// The money a level pays: three times its coins for a good result, and three times that again
// after the rewarded sell.
constexpr int LevelPay(int coinsAfterWinning, bool goodResult, bool rewarded) {
  return coinsAfterWinning * (goodResult ? 3 : 1) * (rewarded ? 3 : 1) * kMoneyPerCoin;
}

// What the customer's order offers: the plain sell of a good result of the level being played,
// or, before one is spawned (the thrift shop), of the default level. The order cards show it.
int OfferedPay();

}  // namespace game
