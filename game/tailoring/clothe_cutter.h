#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "game/tailoring/clothe_resizer_info.h"

namespace engine {
class Renderer;
class SkinnedMeshRenderer;
class Sprite;
}  // namespace engine

namespace game {

class CutClothes;

// One cut of the cutting step. While the finger is held down the cut advances at a fixed rate
// (1.3 / sliderSpeed seconds for the whole cut), the scissors snip along the line, the line fills
// and the garment morphs; at the end the cut-off piece flies away. A cut is always judged green.
class ClotheCutter : public engine::Component {
 public:
  bool skip = false;
  ClotheResizerInfo info;
  engine::Ref<engine::SkinnedMeshRenderer> flyRenderer;
  std::int32_t cutFlyBlendshapeIndex = 0;
  engine::Vec2 cutFlyFromTo{0.0f, 100.0f};
  std::vector<engine::Ref<engine::GameObject>> objectsToHideAfter, objectsToShowAfter;
  std::shared_ptr<engine::Sprite> handleSpriteNormal, handleSpriteGreen;
  bool disableHide = false;
  engine::Ref<engine::Transform> scissorAnimator;  // the anchor the scissors follow while cutting
  engine::Ref<engine::Renderer> lineRenderer;      // the cut line; its parent shows at the start

  // Run-time state.
  GaugeBinding gauge;
  bool isActivated = false;
  bool mouseDown = false;
  engine::Ref<CutClothes> triggererScript;
  engine::Ref<engine::GameObject> handModel;
  engine::Vec3 lastMousePosition{0.0f};
  float slideValue = 0.0f;
  float localSpeed = 0.0f;
  std::string currentResult;

  bool isDone() const { return isDone_; }
  bool isUsingGlobalSlider() const { return gauge.isUsingGlobalSlider; }

  // Remembers the step (when given), sets the cut up and starts it.
  void StartResizer(CutClothes* triggerer);
  void StartResizer() { StartResizer(nullptr); }
  void SetupResizer();
  void ChangeHandleSprite();
  bool CheckIfCorrectSliderValue();

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine StartRoutine();
  engine::Routine DoneRoutine();
  engine::Routine FlyRoutine();
  CutClothes* Step() const;

  bool isDone_ = false;
};

}  // namespace game
