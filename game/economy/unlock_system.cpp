/*
 * Picks the next milestone for a level and turns the distance to it into percentages. SetLevel
 * stores the level and starts the search; HandleCurrentUnlockable then publishes progress and
 * sprites in public fields. Once no milestone is left, just the flag is set and those fields keep
 * their last values.
 */
#include "game/economy/unlock_system.h"

#include <sstream>

#include "engine/core/log.h"

namespace game {

void UnlockSystem::SetLevel(int index) {
  currentLevelIndex = float(index);
  GetCurrentUnlockable();
}

void UnlockSystem::GetCurrentUnlockable() {
  for (size_t i = 0; i < unlockables.size(); ++i) {
    if (float(unlockables[i].levelIndexToUnlock) >= currentLevelIndex) {
      currentUnlockableIndex = float(i);
      HandleCurrentUnlockable(int(i));
      return;
    }
  }
  engine::Log("All items already unlocked");
  allIsUnlocked = true;
}

const UnlockInfo* UnlockSystem::GetCurrentUnlockableInfo() const {
  int i = int(currentUnlockableIndex);
  if (i < 0 || i >= int(unlockables.size())) return nullptr;
  return &unlockables[size_t(i)];
}

void UnlockSystem::HandleCurrentUnlockable(int index) {
  if (index < 0 || index >= int(unlockables.size())) return;
  const UnlockInfo& u = unlockables[size_t(index)];
  float from = 0.0f, to = 1.0f;
  if (index > 0) {
    // With milestones at levels 3 and 7 and the player at level 5, p is 3 and d is 4, so progress
    // runs from (5 - 1 - 3) / 4 = 25% to (5 - 3) / 4 = 50%.
    const float L = currentLevelIndex;
    const float p = float(unlockables[size_t(index - 1)].levelIndexToUnlock);
    const float d = float(u.levelIndexToUnlock) - p;
    if (d > 0.0f) {
      from = (L - 1.0f - p) / d;
      to = (L - p) / d;
    } else {
      // Two milestones at one level: the second is reached as soon as the first.
      from = to = 1.0f;
    }
  }
  fromTo_x = from * 100.0f;
  fromTo_y = to * 100.0f;
  shadowSprite = u.unlockShadowSprite;
  fillSprite = u.unlockFillSprite;
  smallIcon = u.smallIcon;
  smallIconShadow = u.smallIconShadow;
  engine::Log("Index " + std::to_string(index));
  std::ostringstream line;
  line << fromTo_x << "% -> " << fromTo_y << "%";
  engine::Log(line.str());
}

int UnlockSystem::CountUnlockType(Unlockable type) const {
  int n = 0;
  // The milestone at currentUnlockableIndex itself is not counted, as it is still ahead.
  for (int i = 0; i < int(currentUnlockableIndex) && i < int(unlockables.size()); ++i)
    if (unlockables[size_t(i)].unlockType == type) ++n;
  return n;
}

}  // namespace game
