#include "game/economy/balance_updater.h"

#include <string>

#include "engine/storage/prefs.h"
#include "engine/ui/text.h"
#include "game/economy/coin_text.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/saved_keys.h"
#include "game/flow/saved_values.h"

namespace game {

void BalanceUpdater::Awake() {
  // The token drops the handler with this component; the event outlives scene reloads.
  granted_ = UpgradeManager::UpdateBalance.Subscribe([this] { Refresh(); });
}

void BalanceUpdater::Refresh() {
  if (engine::Text* t = balanceText.get()) t->text = CoinText(SavedValues::Counter(keys::balance));
}

}  // namespace game
