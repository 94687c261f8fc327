#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "game/tailoring/clothe_resizer_info.h"

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine

namespace game {

class ResizeClothes;
class SliderResizer;

// One adjustment of the resizing step: a gauge with a target zone that the player drags; the
// garment's blend shapes follow the gauge live. A release is judged green (done, happy), yellow or
// red (a banner, a wrong result counted, and another try). In free-hand mode the finger drives the
// gauge directly and the first release after a drag is final.
class ClotheResizer : public engine::Component {
 public:
  engine::Ref<SliderResizer> _sliderParent;
  bool sliderChanged = false;
  bool verticalInput = false, horizontalInput = false, diagonalTopRightInput = false,
       diagonalTopLeftInput = false;
  bool flipVertical = false, flipHorizontal = false, flipDiagonalTopRight = false,
       flipDiagonalTopLeft = false;
  bool skip = false;
  ClotheResizerInfo info;
  std::vector<engine::Ref<engine::GameObject>> objectsToHideAfter, objectsToShowAfter;
  std::shared_ptr<engine::Sprite> handleSpriteNormal, handleSpriteGreen;
  bool disableHide = false;
  engine::Ref<engine::GameObject> handModel;
  engine::Ref<engine::ParticleSystem> handleTrailEffect;

  // Run-time state.
  GaugeBinding gauge;  // its handle images are authored, not looked up
  bool isActivated = false;
  bool mouseDown = false;
  engine::Ref<ResizeClothes> triggererScript;
  engine::Vec3 lastMousePosition{0.0f};
  std::string currentResult;

  bool isDone() const { return isDone_; }

  void StartResizer(ResizeClothes* triggerer);
  void StartResizer() { StartResizer(nullptr); }
  void SetupResizer();
  // The gauge reports every release here.
  void SliderInteraction();
  // Judges a distance from the target: green within 0.03, yellow within 0.2, else red.
  bool CheckIfCorrectSliderValue(float difference);
  void ChangeHandleSprite();
  void SpawnMoreEmoji();
  void StopSpawnMoreEmoji();

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::Routine StartRoutine();
  engine::Routine DoneRoutine();
  engine::Routine EmojiBurst();
  float Difference() const;

  bool isDone_ = false;
  bool doneStarted_ = false;
  bool movedThisPress_ = false;  // free-hand: the gauge moved since the finger went down
};

}  // namespace game
