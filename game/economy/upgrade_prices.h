#pragma once

#include <vector>

#include "engine/core/component.h"

namespace game {

// The price list of one room track: entry L is the price of reaching level L (entry 0 is never
// charged).
class UpgradePrices : public engine::Component {
 public:
  std::vector<int> prices;

  // The price of reaching `level`; 0 when the list has no entry for it.
  int PriceOf(int level) const {
    return level >= 0 && level < int(prices.size()) ? prices[size_t(level)] : 0;
  }
};

}  // namespace game
