#pragma once

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/flow/step.h"

namespace engine {
class Animator;
class Graphic;
class Text;
}  // namespace engine

namespace game {

// The first step of a level: the customer's target picture with the price she offers and the
// "Day" button. A tap anywhere outside the UI (or on the button) once the button shows starts
// play through the game manager; a level set to skip its intro starts at once.
class Intro : public Step {
 public:
  engine::Ref<engine::Graphic> targetPictureContainer;  // not read
  // Gets "out" when the player starts the level.
  engine::Ref<engine::Animator> targetPictureAnim;
  // Its second child holds the button's text; a Button on it starts the level like a tap, and
  // a StartButton on it takes the player's start (tap or button) to the game manager.
  engine::Ref<engine::GameObject> nextButton;
  engine::Ref<engine::GameObject> vipObject;
  engine::Ref<engine::GameObject> dialogueBox;
  engine::Ref<engine::Text> numberText;
  engine::Ref<engine::GameObject> introCanvas;
  bool canClick = false;
  // A press outside the UI has been seen during this step.
  bool mouseDown = false;

  static constexpr float kDialogueDelay = 1.0f;
  static constexpr float kButtonDelay = 1.0f;

  void OnStepStart() override;
  void OnStepEnd() override;

  // Hands the level over to the game manager; with skipIntro without the picture's "out",
  // haptic and sound. Only the first call of a step counts.
  void StartGame(bool skipIntro);
  // What a tap outside the UI does once the button shows (the button's click does the same).
  void StartFromTap();
  void showDialogue();
  void ShowVIP();
  void ShowNextButton();

 protected:
  void Update() override;

 private:
  bool started_ = false;
  engine::Subscription click_;
};

}  // namespace game
