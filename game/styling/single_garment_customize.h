#pragma once

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "game/economy/unlock_targets.h"
#include "game/styling/styling_step.h"

namespace engine {
class Material;
class Texture;
struct PointerEventData;
}  // namespace engine

namespace game {

// The state tags of the single-garment steps' top bars.
class TopCustomStateTag final : public CustomStateTag {};
class ButtomCustomStateTag final : public CustomStateTag {};

// A step that restyles one garment, the top or the bottom, with textures and colours: the same
// top bar and states as the full styling step, but no cameras, advertisements or saving. Locked
// options go to the registry's top or bottom prompt.
class SingleGarmentCustomize : public StylingStep, public GarmentOptionTarget {
 public:
  engine::Ref<engine::Transform> customizeUI, customizeTopBarUI, nextStepButton;
  engine::Ref<engine::Transform> targetModel, charModel;
  std::vector<std::shared_ptr<engine::Material>> materialList;
  std::vector<std::shared_ptr<engine::Texture>> colorTextures, dantelleColorTextures, glitterColorTextures,
      organzaColorTextures;
  float rotateSpeed = 120.0f;
  int currentState = 0;
  std::shared_ptr<engine::Texture> currentColor;
  std::shared_ptr<engine::Material> currentMaterial;
  int currentColorIndex = 0;
  bool normalState = true, glitterState = false, dantelleState = false, organzaState = false;
  engine::Quat oriRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool rotateRight = false, rotateLeft = false;
  bool allowButtonRotate = true;
  engine::Ref<engine::GameObject> rotateButtonTrigger;

  void OnStepStart() override;
  void OnStepEnd() override;
  void ChangeState(CustomStateTag& tag) override;
  void SelectionStateChange(bool active);
  void ChangeColorTexture(int index) override;
  void ChangeMaterial(int index) override;
  void RotateRight(bool on) { rotateRight = on; }
  void RotateLeft(bool on) { rotateLeft = on; }
  void StopRotation() { rotateRight = rotateLeft = false; }
  void Rotate(const engine::PointerEventData& drag);
  void RotateModel(float degreesPerSecond);
  void ResetRotationOfModel();
  void NextStepButton();
  void nextStep() { NextStepButton(); }

 protected:
  explicit SingleGarmentCustomize(bool top) : top_(top) {}
  void Update() override;

 private:
  engine::Routine StartState();
  void OnStateChange();
  void AddDefaultMaterial();
  void AssignState();
  void ApplyToModel();

  bool top_;
};

class TopCustomize final : public SingleGarmentCustomize {
 public:
  TopCustomize() : SingleGarmentCustomize(true) {}
};
class BottomCustomize final : public SingleGarmentCustomize {
 public:
  BottomCustomize() : SingleGarmentCustomize(false) {}
};

}  // namespace game
