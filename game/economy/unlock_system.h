#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/sprite.h"

namespace game {

enum class Unlockable { painter = 0, texturePainter = 1, iron = 2, XL_Tag = 3 };

// One milestone of the level track, in order of increasing level.
struct UnlockInfo {
  int levelIndexToUnlock = 0;
  std::shared_ptr<engine::Sprite> unlockFillSprite, unlockShadowSprite, smallIcon, smallIconShadow;
  Unlockable unlockType = Unlockable::painter;
};

// The milestones along the levels: which one is next for the current level and how far the
// player has come toward it, in percent before and after the level.
class UnlockSystem : public engine::Component {
 public:
  static inline engine::Ref<UnlockSystem> instance;

  std::vector<UnlockInfo> unlockables;
  float currentLevelIndex = 0;
  float currentUnlockableIndex = 0;
  float fromTo_x = 0, fromTo_y = 0;
  std::shared_ptr<engine::Sprite> shadowSprite, fillSprite, smallIcon, smallIconShadow;
  bool allIsUnlocked = false;

  void SetLevel(int index);
  // Finds the first milestone at or after the current level and computes its progress.
  void GetCurrentUnlockable();
  const UnlockInfo* GetCurrentUnlockableInfo() const;
  void HandleCurrentUnlockable(int index);
  // Milestones before the next one that bring `type`.
  int CountUnlockType(Unlockable type) const;

 protected:
  void Awake() override { instance = this; }
};

}  // namespace game
