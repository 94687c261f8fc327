#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "game/styling/garment_records.h"

namespace engine {
class Animator;
class Texture;
}  // namespace engine

namespace game {

class BottomAndTop;
class CharacterBuilder;
class CharacterClothe;
class CustomizeStep;
class PhotoMode;

// The shop screen: one tab per kind of item, each with its item panel and its camera, and the
// shop's model, who is put back into her own look whenever another tab opens.
class ShopCanvas : public engine::Component {
 public:
  static inline engine::Ref<ShopCanvas> instance;

  // --- settings ---
  // Parallel lists, one entry per tab. A tab button's second child is its highlight.
  std::vector<engine::Ref<engine::GameObject>> itemPanel, barSelection, camera;
  int hairBarNum = 0, accBarNum = 1, waistBeltBarNum = 3, hipBeltBarNum = 4;
  engine::Ref<engine::Animator> character, fader;
  engine::Ref<engine::GameObject> hanger;
  engine::Ref<game::CharacterClothe> characterClothe;
  engine::Ref<game::CharacterBuilder> CharacterBuilder;
  engine::Ref<game::CustomizeStep> customizeStep;
  engine::Ref<game::BottomAndTop> bottomAndTop;
  engine::Ref<game::PhotoMode> photoMode;
  std::vector<ClotheColorList> clotheColorList;
  // What the model can try on, per kind.
  std::vector<engine::Ref<engine::GameObject>> hair, acc, shoe, hipBelt, waistBelt;
  // The object that turns back to the front view (the model's root).
  engine::Ref<engine::Transform> model;
  float rotateBackSpeed = 0.05f;
  engine::Quat oriDefaultRotation{0.0f, 0.0f, 1.0f, 0.0f};  // w, x, y, z: a half turn about y

  // --- run time ---
  int clotheNumber = 0;
  engine::Color TopMaterialColor = engine::Color::white(), BottomMaterialColor = engine::Color::white();
  std::shared_ptr<engine::Texture> TopTexture, BottomTexture;
  engine::Ref<engine::GameObject> currentItemPanel;
  bool canTrigger = false;
  int unlockNumber = 0;

  // Tab button handler.
  void SelectItemPanelType(int typeIndex);
  // Takes off whatever the model is trying on and puts her own look back on.
  void GoBackDefault();
  void TurnOffAllItemPanels();
  void TurnOffAllCameras();
  void TurnOffAllBarSelection();
  // The back button.
  void LeaveShop();
  // For animation events: lets the next tab change play the idle again after 4 s.
  engine::Routine delayTriggerTrue();

  // The tab index showing now, or -1.
  int CurrentTab() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // What the model wore when the shop opened, shown again by GoBackDefault.
  std::vector<engine::Ref<engine::GameObject>> ownLook_;
};

}  // namespace game
