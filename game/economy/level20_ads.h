#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class Outro;

// Per level: shows the advertisement notice and moves the recap's header clear of it.
class Level20Ads : public engine::Component {
 public:
  bool activateAds = false;
  engine::Ref<Outro> outroScript;
  engine::Ref<engine::GameObject> textAds;

 protected:
  void Start() override;
};

}  // namespace game
