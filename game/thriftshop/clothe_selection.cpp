/*
 * Turns a tap on the rack into a chosen level. TakeFront records the front hanger's pieces, VIP
 * flag and level, either when the trigger reports a hanger or at the tap if nothing was reported
 * yet. Update filters the taps, copies that level aside and calls OnTapTheClothe, which dresses
 * the hand and starts one of the two ad paths. Both ads answer through callbacks that meet in
 * StartGoingToLevel, and GoToLevel then runs the timed hand-over. Two flags guard the flow:
 * waitingForAd_ while an ad is pending, and committed_ once a pick has gone ahead.
 */
#include "game/thriftshop/clothe_selection.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/event_system.h"
#include "game/flow/game_manager.h"
#include "game/services/haptic_manager.h"
#include "game/services/utils.h"
#include "game/thriftshop/check_clothes_material.h"
#include "game/thriftshop/detect_clothes_reference.h"
#include "game/thriftshop/dialouge_checking.h"
#include "game/thriftshop/flea_intro.h"
#include "game/thriftshop/wheel_rotation_script.h"
#include "publisher/services.h"

namespace game {

using namespace engine;

namespace {
void LightHaptic() {
  if (HapticManager* h = HapticManager::instance.get()) h->LightHaptic();
}
// Counts from one: a levelCount of 4 is reported as 5, and with no game manager the result is 1.
int LastMissionId() { return (GameManager::instance ? GameManager::instance->levelCount : 0) + 1; }
}  // namespace

void ClotheSelection::OnEnable() {
  if (FleaIntro* intro = IntroMain.get()) intro->SetEnabled(false);
}

void ClotheSelection::OnStepStart() {
  Step::OnStepStart();
  GameManager* gm = GameManager::instance.get();
  if (gm) gm->turnThrift();
  if (DialougeChecking* bubble = DialougeChecking_.get()) bubble->PlayBubleAnimation();
  if (Animator* a = animator.get()) a->SetTrigger("newIntroThriftShop");
  Utils::SetVisible(hanger, true);
  Utils::SetVisible(rack, true);
  canTap = false;
  // Taps made during the wait are dropped, not queued. With the 1.5 second delay, a release at 1.4
  // seconds does nothing, while one at 1.6 counts even if its press came earlier, because Update
  // records the press position regardless of canTap.
  StartCoroutine(AllowTaps());
  if (gm && gm->isThereVIP) {
    publisher::Services& services = publisher::Services::Get();
    services.LogEvent(publisher::kAnalyticsTarget, "rvImpression",
                      {{"location", std::string(kVipLocation)},
                       {"adReady", services.IsRewardedAdReady() ? 1 : 0},
                       {"lastMissionID", LastMissionId()}});
  }
}

Routine ClotheSelection::AllowTaps() {
  co_await WaitForSeconds{kTapDelay};
  canTap = true;
}

void ClotheSelection::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Clothes")) TakeFront(other.gameObject());
}

// Called from the trigger, and from Update when a tap comes before any trigger report. An object
// without a DetectClothesReference is ignored and leaves the previous front garment in place.
void ClotheSelection::TakeFront(GameObject& hangerObject) {
  auto* ref = hangerObject.GetComponent<DetectClothesReference>();
  if (!ref) return;
  detectScene = ref;
  isVip = ref->isVIP;
  // Emptied first, or the previous hanger's pieces would be shown in the hand along with this
  // one's. Only children that are themselves active are listed, so pieces switched off on the
  // hanger stay off in the hand.
  ClothName.clear();
  Utils::SetVisible(shineFX, isVip);
  Utils::SetVisible(sparkleFX, isVip);
  if (isVip && sparkleFX)
    if (auto* ps = sparkleFX->GetComponent<ParticleSystem>()) ps->Play();
  if (auto* sway = hangerObject.GetComponent<Animator>()) sway->SetEnabled(isVip);
  Transform& t = hangerObject.transform();
  for (int i = 0; i < t.childCount(); ++i)
    if (t.GetChild(i).gameObject().activeSelf()) ClothName.push_back(t.GetChild(i).gameObject().name);
  // With a wheel present, the level is taken only while its index lies within Colliders: for three
  // colliders, 0 to 2 pass, while -1 or 3 keep the earlier LevelNum. Without a wheel it is always
  // taken.
  const WheelRotationScript* wheel = WheelRotationScript_.get();
  if (!wheel || (wheel->clothesCountIndex >= 0 && wheel->clothesCountIndex < int(wheel->Colliders.size())))
    LevelNum = ref->SceneNumber;
}

void ClotheSelection::Update() {
  const WheelRotationScript* wheel = WheelRotationScript_.get();
  if (Input::GetMouseButtonDown(0)) pressPosition_ = Input::mousePosition();
  const bool turning = wheel && wheel->rotating;
  // The release is what counts as a tap. It is ignored while time is stopped, during the opening
  // delay, while the wheel turns, while an ad is pending and after a pick has gone ahead.
  if (Time::timeScale != 0.0f && canTap && !turning && Input::GetMouseButtonUp(0) && !committed_ &&
      !waitingForAd_) {
    const Vec3 p = Input::mousePosition();
    // A swipe turns the rack; a press on a panel belongs to the panel.
    const bool swipe = std::abs(p.x - pressPosition_.x) > WheelRotationScript::kSwipeThreshold;
    Camera* cam = Camera::main();
    RaycastHit hit;
    // The raycast comes last, so it is reached only with a camera present and after swipes and UI
    // presses are ruled out.
    if (!swipe && cam && !EventSystem::IsPointerOverGameObject() &&
        Physics::Raycast(cam->ScreenPointToRay(p), hit) && hit.collider && hit.collider->CompareTag("Clothes")) {
      if (auto* ref = hit.collider->GetComponent<DetectClothesReference>()) {
        // No trigger report yet (the rack has not been stepped): the hit garment is the front one.
        if (!detectScene) TakeFront(ref->gameObject());
        // A copy, because another hanger entering the trigger during the ad or the fade overwrites
        // LevelNum. GoToLevel builds from this value.
        correctLevelNum = LevelNum;
        holder = ref->ClothesNumOnRack;
        ref->ClotheHide = true;
        chosenVIPName_ = ref->VIPName;
        rackNum = ref->ClothesNumOnRack;
        OnTapTheClothe();
        LightHaptic();
        if (ParticleSystem* s = sparkles.get()) s->Play();
      }
    }
  }
  if (wheel && wheel->TurnOffTutorial && !OffClickTutorial) Utils::SetVisible(clickTutorial, true);
  // Development shortcut: on to the level without a tap.
  if (Input::GetKey(KeyCode::M)) NextLevel();
}

void ClotheSelection::OnTapTheClothe() {
  CheckClothesMaterial::CanCheck = true;
  if (GameObject* hint = clickTutorial.get(); hint && hint->activeInHierarchy()) {
    if (auto* a = hint->GetComponent<Animator>()) a->SetTrigger("FadeOut");
    Invoke("turnOffTutorial", 1.0f, [this] { turnOffTutorial(); });
    // Stops Update from showing the hint again while the wheel's TurnOffTutorial stays set. The
    // delayed call hides the object one second after its fade is triggered.
    OffClickTutorial = true;
  }
  if (Animator* face = faceAnim.get()) face->SetTrigger("happy");

  // The order matters: the hand is emptied before the new pieces go on, and all hangers return
  // before the picked one is hidden. Putting them back later would show the picked garment on the
  // rack again and clear its ClotheHide. Names with no match in the hand are skipped.
  HandOff();
  PutEverythingBack();
  if (GameObject* hand = ClothesOnHand.get())
    for (const std::string& name : ClothName)
      if (Transform* piece = hand->transform().Find(name)) piece->gameObject().SetActive(true);
  // The garment now in the hand is off the rack until it goes back, and the rack skips it.
  if (holder >= 0 && holder < int(ClothesOnRack.size()))
    if (GameObject* h = ClothesOnRack[size_t(holder)].get()) {
      h->SetActive(false);
      if (auto* ref = h->GetComponent<DetectClothesReference>()) ref->ClotheHide = true;
    }

  if (isVip) {
    Utils::SetVisible(shineFX2, true);
    Utils::SetVisible(sparkleFX2, true);
    Utils::SetVisible(shineFX, false);
    Utils::SetVisible(sparkleFX, false);
    OnRewardedAdsButtonClicked();
  } else {
    Utils::SetVisible(shineFX2, false);
    Utils::SetVisible(sparkleFX2, false);
    NextLevel();
    if (GameManager* gm = GameManager::instance.get()) gm->isVIP = false;
  }
}

void ClotheSelection::NextLevel() {
  // A repeated call while the interstitial is pending, or after the pick has gone ahead, must not
  // request another ad.
  if (committed_ || waitingForAd_) return;
  waitingForAd_ = true;
  // The callback holds a Ref instead of the raw pointer, so it can detect that this step is gone
  // and return without touching it.
  Ref<ClotheSelection> self(this);
  publisher::Services::Get().ShowInterstitial("flipStart", [self] {
    ClotheSelection* s = self.get();
    if (!s) return;
    s->waitingForAd_ = false;
    LightHaptic();
    if (Animator* a = s->animator.get()) a->SetTrigger("IntroHappy");
    s->StartGoingToLevel();
  });
}

void ClotheSelection::OnRewardedAdsButtonClicked() {
  publisher::Services& services = publisher::Services::Get();
  const bool ready = services.IsRewardedAdReady();
  services.LogEvent(publisher::kAnalyticsTarget, "rvClicked",
                    {{"location", std::string(kVipLocation)}, {"adReady", ready ? 1 : 0},
                     {"lastMissionID", LastMissionId()}});
  if (ready) {
    // Set before the ad is requested, so taps and NextLevel are blocked until the callback clears
    // it.
    waitingForAd_ = true;
    Ref<ClotheSelection> self(this);
    services.ShowRewardedAd(kVipLocation, [self](bool earned) {
      ClotheSelection* s = self.get();
      if (!s) return;
      s->waitingForAd_ = false;
      if (earned) {
        if (Animator* a = s->animator.get()) a->SetTrigger("IntroHappy");
        publisher::Services::Get().LogEvent(publisher::kAnalyticsTarget, "rvWatched",
                                            {{"location", std::string(kVipLocation)},
                                             {"lastMissionID", LastMissionId()}});
        if (GameManager* gm = GameManager::instance.get()) gm->isVIP = true;
        s->StartGoingToLevel();
      } else {
        // Without the reward the pick is undone: the hand is emptied and the rack filled again. As
        // committed_ is still false, the player can choose another garment.
        s->HandOff();
        s->PutEverythingBack();
        Utils::SetVisible(s->shineFX2, false);
        Utils::SetVisible(s->sparkleFX2, false);
      }
    });
  } else {
    // No ad was requested here, so waitingForAd_ stays false and the rack accepts a new tap
    // straight away.
    if (noAdsCanvas) Instantiate(noAdsCanvas, &transform());
    HandOff();
    Utils::SetVisible(shineFX2, false);
    Utils::SetVisible(sparkleFX2, false);
    PutEverythingBack();
  }
}

void ClotheSelection::turnOffTutorial() { Utils::SetVisible(clickTutorial, false); }

void ClotheSelection::StartGoingToLevel() {
  // One hand-over per thrift shop, however many callbacks arrive.
  if (committed_) return;
  // Nothing here sets this back, so later taps and callbacks cannot start a second hand-over.
  committed_ = true;
  StartCoroutine(GoToLevel());
}

// With the default times the level is built 3 seconds after the go-ahead: 1.5 before the fade and
// 1.5 behind it.
Routine ClotheSelection::GoToLevel() {
  co_await WaitForSeconds{secondsBeforeFade};
  if (GameManager* gm = GameManager::instance.get()) gm->OnFader();
  co_await WaitForSeconds{secondsCovered};
  HandOff();
  // Looked up again after the wait, since the manager may have gone in the meantime; without one,
  // no level is built.
  GameManager* gm = GameManager::instance.get();
  if (!gm) co_return;
  gm->VIPName = chosenVIPName_;
  gm->moveLevels(rackNum);
  // Child 0 is removed before the new level is spawned, so the index cannot pick out the level
  // just built.
  Utils::DestroyChild(gm->transform(), 0);
  gm->spawnLevel(correctLevelNum);
}

void ClotheSelection::PutEverythingBack() {
  // Restores every hanger, not just the last one picked; empty references are skipped.
  for (auto& o : ClothesOnRack)
    if (GameObject* h = o.get()) {
      h->SetActive(true);
      if (auto* ref = h->GetComponent<DetectClothesReference>()) ref->ClotheHide = false;
    }
}

void ClotheSelection::HandOff() {
  if (GameObject* hand = ClothesOnHand.get())
    for (int i = 0; i < hand->transform().childCount(); ++i) hand->transform().GetChild(i).gameObject().SetActive(false);
}

}  // namespace game
