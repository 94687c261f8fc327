/*
 * At start one flag sets both the notice and the outro, so they agree; only a true flag is
 * journalled.
 */
#include "game/economy/level20_ads.h"

#include "game/flow/play_journal.h"
#include "game/social/outro.h"

namespace game {

void Level20Ads::Start() {
  if (engine::GameObject* notice = textAds.get()) notice->SetActive(activateAds);
  if (Outro* outro = outroScript.get()) outro->useSquidGameLose = activateAds;
  if (activateAds) PlayJournal::SetField("adNotice", true);
}

}  // namespace game
