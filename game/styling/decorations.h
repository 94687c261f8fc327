#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "game/economy/decoration_stages.h"

namespace engine {
class CanvasGroup;
class VirtualCamera;
}  // namespace engine

namespace game {

// One upgrade level of a room track: what it adds, what it replaces and, optionally, the camera
// that shows it off.
struct Decoration {
  std::vector<engine::Ref<engine::GameObject>> objectsToShow;
  std::vector<engine::Ref<engine::GameObject>> objectsToHide;
  engine::Ref<engine::VirtualCamera> cam;
};

// The room's decorations of one track up to its upgrade level. A new level is showcased: the
// camera moves to it, each new object appears with sparkles, and the buy and back buttons stay
// blocked while the camera travels.
class Decorations : public DecorationStages {
 public:
  std::vector<Decoration> decorationList;
  engine::Template objectShownEffects;
  engine::Ref<engine::VirtualCamera> originCam;
  engine::Ref<engine::CanvasGroup> buyButtons;
  engine::Ref<engine::GameObject> backButton;
  // The room camera's orbit control (its enable switch, Setup and Resetval), reached through
  // these so the room's orbit component stays its own.
  std::function<void(bool)> orbitEnable;
  std::function<void()> orbitSetup, orbitReset;

  int DecorationsCount() const override { return static_cast<int>(decorationList.size()); }

  // Every level up to `index` in place; with showSparkle, level `index` is showcased instead of
  // just switched on. An index beyond the list shows every level without a showcase.
  void UpdateDecorations(int index, bool showSparkle) override;

 private:
  engine::Routine Showcase(int index);
  bool CamAnglesDiffer(const engine::VirtualCamera& cam) const;
  void SetButtonsBlocked(bool blocked);
};

}  // namespace game
