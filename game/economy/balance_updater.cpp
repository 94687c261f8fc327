#include "game/economy/balance_updater.h"

#include <string>

#include "engine/storage/prefs.h"
#include "engine/ui/text.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/saved_keys.h"

namespace game {

void BalanceUpdater::Awake() {
  // The token drops the handler with this component; the event outlives scene reloads.
  granted_ = UpgradeManager::UpdateBalance.Subscribe([this] { Refresh(); });
}

void BalanceUpdater::Refresh() {
  if (engine::Text* t = balanceText.get()) t->text = std::to_string(engine::Prefs::GetInt(keys::balance, 0));
}

}  // namespace game
