/*
 * Prices the plain good-result sell; the default 100 coins give 100 * 3 * 10 = 3000.
 */
#include "game/economy/payout.h"

#include "game/flow/level_manager.h"

namespace game {

int OfferedPay() {
  const LevelManager* level = LevelManager::instance.get();
  return LevelPay(level ? level->coinsAfterWinning : kDefaultCoinsAfterWinning, true, false);
}

}  // namespace game
