#pragma once

#include "engine/core/component.h"

namespace game {

// A hint that removes itself when the pointer goes down or up, and optionally on days after
// the catalogue has been played through once.
class TutorialUI : public engine::Component {
 public:
  bool destroyOnMouseUp = false;
  bool destroyOnMouseDown = false;
  bool checkIfLevelAlreadyLooped = false;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Remove();
};

}  // namespace game
