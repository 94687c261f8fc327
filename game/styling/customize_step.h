#pragma once

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/math/math.h"
#include "game/economy/unlock_targets.h"
#include "game/styling/styling_step.h"

namespace engine {
class Material;
class Texture;
class VirtualCamera;
struct PointerEventData;
}  // namespace engine

namespace game {

class ItemLockedState;

// One styling sub-step of a level (and, with the game manager's isShop set, the shop's styling
// editor): a small state machine over CustomizeStates whose state picks the option panel and the
// camera, the model turned by buttons or a drag, and the option changes with their lock, reward
// and interstitial checks, saved under the outfit keys.
class CustomizeStep : public OutfitStylingStep, public GarmentOptionTarget {
 public:
  using Materials = std::vector<std::shared_ptr<engine::Material>>;
  using Textures = std::vector<std::shared_ptr<engine::Texture>>;
  using Objects = std::vector<engine::Ref<engine::GameObject>>;

  // --- settings ---
  // Take the garment materials from the top, bottom and dress steps of `getFrom`.
  bool customizable = false;
  std::vector<engine::Ref<CustomizeStep>> getFrom;
  engine::Ref<engine::Transform> customizeUI, customizeTopBarUI, nextStepButton;
  engine::Ref<engine::Transform> targetModel, charModel;
  // Index for index with the texture buttons; from index 8 on, pattern materials.
  Materials materialList;
  Textures colorTextures, dantelleColorTextures, glitterColorTextures, organzaColorTextures;
  Textures patternTextures;
  Objects shoeList, accessoryList, hairList, waistBeltList, hipBeltList;
  float rotateSpeed = 120.0f;
  float rotateBackSpeed = 0.05f;
  engine::Ref<engine::Transform> customizeCameraParent;
  // One camera per state, indexed by the CustomizeStates value.
  std::vector<engine::Ref<engine::VirtualCamera>> cameraList;
  engine::Quat oriDefaultRotation{0.0f, 0.0f, 1.0f, 0.0f};  // w, x, y, z: a half turn about Y
  // A garment state's camera frames the whole garment above its option sheet, this much of the
  // screen's height clear of the top (the pause and balance buttons) and of its width clear of
  // each side (the turning arrows). Not in the shop, whose cameras are its own.
  bool frameGarments = true;
  float framedTopClearance = 0.12f, framedSideClearance = 0.17f;
  bool allowButtonRotate = true;
  engine::Ref<engine::GameObject> rotateButtonTrigger;
  // Option groups: child i is option i with its ItemLockedState.
  engine::Ref<engine::GameObject> topTex, botTex, dresTex, topCol, botCol, dressCol;
  engine::Ref<engine::GameObject> shoe, hair, acce, waist, hip;
  engine::Template noAdsCanvas;
  Objects BeltsListForShop;

  // --- run time ---
  int currentState = 0;
  std::shared_ptr<engine::Texture> currentColor;
  std::shared_ptr<engine::Material> currentMaterial;
  int currentColorIndex = 0;
  bool normalState = true, glitterState = false, dantelleState = false, organzaState = false,
       patternState = false;
  engine::Quat oriRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool rotateRight = false, rotateLeft = false;
  bool isRewarded = false;
  int patternIndex = 0;
  bool changeColorFromTex = false;

  void OnStepStart() override;
  void OnStepEnd() override;

  void ChangeState(CustomStateTag& tag) override;
  void AddDefaultHair(engine::GameObject& hairObject) override;
  // True goes back to the overview of categories with the finishing button.
  void SelectionStateChange(bool active);
  // Finishing buttons: an interstitial first, except in the shop.
  void NextStepButton();
  void nextStep();
  void RotateRight(bool on) { rotateRight = on; }
  void RotateLeft(bool on) { rotateLeft = on; }
  void StopRotation() { rotateRight = rotateLeft = false; }
  void Rotate(const engine::PointerEventData& drag);
  void RotateModel(float degreesPerSecond);
  void HapticApply();
  void CloseAllClothes();

  // Option changes (each with the index of the tapped option).
  void ChangeColorTexture(int index) override;
  void ChangeMaterial(int index) override;
  void ShoeChange(int index) override;
  void AccessoriesChange(int index) override;
  void HairChange(int index) override;
  void WaistBeltChange(int index) override;
  void HipBeltChange(int index) override;
  void BeltsChangeForShop(int index);
  void ApplyNewMaterialToModel();

  void AddDefaultMaterial();
  void OnStateChange();
  void AssignState();
  void ResetRotationOfModel();
  engine::Routine RotateModelToDefault(float duration);

  // The colour list the current family reads from.
  const Textures& CurrentColorList() const;

 protected:
  void Update() override;

 private:
  enum class Worn { shoe, accessory, hair, waist, hip };
  // What a missing advertisement leaves behind besides the no-ads panel.
  enum class NoAdsReset { none, checkmark, checkmarkAndBadges };
  engine::Routine SetStartStateAndModel();
  void WornChange(Worn kind, int index);
  void ShowWorn(Worn kind, int index);
  // The rewarded-ad request; false when the operation must stop (no ad ready).
  bool RequestRewarded(const char* location, int index, engine::GameObject* group, bool isColour,
                       bool isWorn, NoAdsReset reset);
  void DisableCheckmarkOf(engine::GameObject* group, int index);
  // A rewarded colour tried on while its ad runs goes when the ad pays nothing: the look shown
  // before comes back on the model and in the option panel.
  void TryOnColour(int index);
  void TakeBackTriedColour(engine::GameObject* group, int tried);
  void WriteColour(int index);
  ItemLockedState* OptionOf(engine::GameObject* group, int index) const;
  engine::GameObject* TextureGroup() const;
  engine::GameObject* ColourGroup() const;

  void FrameGarmentAboveSheet(engine::VirtualCamera& camera, const CustomStateTag& tag);
  bool StillCurrent() const;
  int NearestColourOption(const engine::Material& material) const;

  bool finishing_ = false;
  // What the model wore before a rewarded colour was tried on (the material shown and the
  // step's own material and colour), until the ad's result.
  struct ColourTryOn {
    int tried = -1;
    int colourIndex = 0;
    std::shared_ptr<engine::Texture> colour;
    std::shared_ptr<engine::Material> templateCopy, worn;
  };
  ColourTryOn tryOn_;
  // Materials this step put on the model; re-entering a state with one of them on the garment
  // keeps the step's own material list.
  std::vector<std::weak_ptr<engine::Material>> applied_;
};

}  // namespace game
