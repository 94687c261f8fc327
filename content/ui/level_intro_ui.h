#pragma once

#include "content/templates/templates.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace engine {
class Camera;
}
namespace game {
class ChangeOutfit;
class Intro;
}  // namespace game

namespace content {

// The level's intro step with its screen: the customer's card showing the finished look (a
// photo of the model in the level's garment), the price she offers, a VIP badge, her speech
// bubble and the big "Day N" button. Adds the step slot at the end of `lists` and wires the
// screen into the step and into the level runtime on `root` (its introCanvas and
// targetPicture). The runtime's model and outfit switcher must be set already.
game::Intro& AddLevelIntro(engine::GameObject& root, const StepLists& lists, engine::Vec3 cameraPosition,
                           engine::Vec3 lookAt);

// On the card's picture: the first time the card shows, dresses the model in the level's
// garment for one draw of `pictureCamera` into the card's texture, then puts everything back
// as it was. Once per level: the garment does not change before play starts.
class TargetPictureSnapshot : public engine::Component {
 public:
  engine::Ref<engine::Camera> pictureCamera;
  engine::Ref<engine::GameObject> model;
  engine::Ref<game::ChangeOutfit> outfit;  // for the themed extras; optional

  bool taken() const { return taken_; }

 protected:
  void LateUpdate() override;

 private:
  bool taken_ = false;
};

}  // namespace content
