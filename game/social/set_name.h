#pragma once

#include "engine/core/component.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace game {

class CheckOn;

// The name field of the profile: shows the saved name when it opens and saves what the player
// typed when the edit ends, unless it is empty or only white space.
class SetName : public engine::Component {
 public:
  engine::Ref<engine::InputField> tmp;
  engine::Ref<engine::Text> tmp1;
  // The avatar toggles, brought in line with the saved avatar when the field opens.
  engine::Ref<CheckOn> avatarToggles;

  void onFinish();
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
};

}  // namespace game
