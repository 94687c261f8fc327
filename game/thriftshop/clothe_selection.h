#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/math/math.h"
#include "game/flow/step.h"

namespace engine {
class Animator;
class Collider;
class ParticleSystem;
}  // namespace engine

namespace game {

class DetectClothesReference;
class DialougeChecking;
class FleaIntro;
class WheelRotationScript;

// The garment pick, the thrift shop's second step: a tap on the front garment puts it in the
// keeper's hand, takes an interstitial (or, for a VIP garment, a rewarded ad), fades out and hands
// the chosen level to the game manager. Its trigger at the front of the rack tells it which
// hanger is in front.
class ClotheSelection : public Step {
 public:
  // No tap counts this long after the step starts.
  static constexpr float kTapDelay = 1.5f;
  static constexpr const char* kVipLocation = "VIPClotheSelection";

  engine::Ref<WheelRotationScript> WheelRotationScript_;
  engine::Ref<DetectClothesReference> detectScene;
  int LevelNum = 0;
  int correctLevelNum = 0;
  engine::Ref<FleaIntro> IntroMain;
  engine::Ref<DialougeChecking> DialougeChecking_;
  // The keeper's hand: one child per hanger child, by the same names.
  engine::Ref<engine::GameObject> ClothesOnHand;
  std::vector<std::string> ClothName;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> hanger, rack;
  // The hangers, by rack slot.
  std::vector<engine::Ref<engine::GameObject>> ClothesOnRack;
  engine::Ref<engine::ParticleSystem> sparkles;
  engine::Ref<engine::GameObject> Button, flipItButton, flipItRewardButton;  // carried, not read
  engine::Ref<engine::Animator> faceAnim;
  engine::Ref<engine::GameObject> clickTutorial;
  engine::Ref<engine::GameObject> shineFX, sparkleFX, shineFX2, sparkleFX2;
  engine::Template noAdsCanvas;
  // Seconds from the pick's go-ahead to the fade, and from the fade's start to the level being
  // built behind it. The level is built as soon as the fade has covered the screen; a longer
  // cover only shows the player an empty screen.
  float secondsBeforeFade = 1.5f;
  float secondsCovered = 1.5f;
  int rackNum = 0;
  int holder = 0;
  bool canTap = false;
  bool isVip = false;
  bool OffClickTutorial = false;

  void OnStepStart() override;
  void OnTapTheClothe();
  // The ordinary path: an interstitial, then the level.
  void NextLevel();
  // The VIP path: a rewarded ad, or the no-ads panel when none is ready.
  void OnRewardedAdsButtonClicked();
  void turnOffTutorial();

  // True between a pick that goes ahead and the end of the thrift shop.
  bool committed() const { return committed_; }
  bool waitingForAd() const { return waitingForAd_; }

 protected:
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine AllowTaps();
  engine::Routine GoToLevel();
  engine::Routine HideClickTutorial();
  void StartGoingToLevel();
  void PutEverythingBack();
  void HandOff();
  void TakeFront(engine::GameObject& hangerObject);


  engine::Vec3 pressPosition_{0.0f};
  // The picked garment's VIP name, kept from the tap: swiping during the hand-over changes which
  // hanger is in front.
  std::string chosenVIPName_;
  bool committed_ = false;
  bool waitingForAd_ = false;
};

}  // namespace game
