#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/flow/step.h"

namespace engine {
class Animator;
class Text;
class UIImage;
}  // namespace engine

namespace game {

// The thrift shop's first step: the customer's picture with what her order pays, the keeper's
// greeting and the "Day" button. The button (or a tap outside the UI once it shows) moves on to
// the garment pick.
class NewIntro : public Step {
 public:
  engine::Ref<engine::UIImage> targetPictureContainer;  // carried, not read
  engine::Ref<engine::Animator> targetPictureAnim;
  // Its second child holds the button's text.
  engine::Ref<engine::GameObject> nextButton;
  engine::Ref<engine::GameObject> vipObject;  // carried, not read
  engine::Ref<engine::GameObject> dialogueBox;
  engine::Ref<engine::Text> numberText;
  engine::Ref<engine::GameObject> introCanvas;
  bool firstClick = false;  // carried, not read
  engine::Ref<engine::Animator> charHeadAnim;
  engine::Ref<engine::GameObject> hider;
  bool clicked = false;
  bool canClick = false;
  bool mouseDown = false;

  void OnStepStart() override;
  void OnStepEnd() override;

  // Leaves the intro; skipIntro leaves out the picture's exit, the haptic and the sound.
  void StartGame(bool skipIntro);
  void clickTrue() { clicked = true; }
  // Schedules the dialogue box and the button (while none is pending).
  void introOn();
  void showDialogue();
  void ShowNextButton();
  void ShowVIP() {}

 protected:
  void Awake() override { canClick = false; }
  // A Button on nextButton is bound to clickTrue and StartGame(false).
  void Start() override;
  void Update() override;

 private:
  bool running_ = false;
  engine::Subscription dayClick_;
};

}  // namespace game
