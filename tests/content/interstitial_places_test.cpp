// Every tap that may bring an interstitial, through the real game scene and the publisher's real
// overlay: while the ad shows nothing of the tap happens, and once the player closes it, what
// the tap asked for does, without a second tap.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/autoplay.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "game/economy/item_locked_state.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/saved_keys.h"
#include "game/flow/steps_manager.h"
#include "game/social/outro.h"
#include "game/social/photo_mode.h"
#include "game/styling/customize_step.h"
#include "game/tailoring/clothe_resizer.h"
#include "game/tailoring/resize_clothes.h"
#include "game/thriftshop/intro.h"
#include "publisher/local/local_services.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/thrift_shop_player.h"

using namespace engine;
using hemloft::testing::ScreenCentreOf;

namespace {

// The rows of `kPlaces` and the one test body work together: a row says where an ad is due, and
// its three callbacks drive the game there, which is why the fixture is declared ahead of the row
// type. `reach` plays with the fixture's `services` up to the moment before the tap. Only then
// does the test switch to the real ads, so the interstitial it sees comes from `tap`. `done` must
// still be false while the ad is up and become true after it closes. What `reach` finds, it hands
// to the later callbacks through `before` and `target`.
class InterstitialPlaceTest;

struct InterstitialPlace {
  const char* name;
  // Looked up in the log between quotes, so it has to equal the place the game reports, letter
  // case included.
  const char* location;
  int level;  // the catalogue entry played
  // False when the place was not reached, which ends the test before the ads are switched.
  std::function<bool(InterstitialPlaceTest&)> reach;
  std::function<void(InterstitialPlaceTest&)> tap;
  std::function<bool(InterstitialPlaceTest&)> done;  // what the tap asked for has happened
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the struct;
// without it a failing case would print the row as raw bytes.
void PrintTo(const InterstitialPlace& p, std::ostream* out) { *out << p.name; }

// The lambdas in `kPlaces` are not members, so whatever they use has to be public here, including
// what the base fixture provides.
class InterstitialPlaceTest : public hemloft::testing::GameSceneFixture,
                              public ::testing::WithParamInterface<InterstitialPlace> {
 public:
  using GameSceneFixture::runner;
  using GameSceneFixture::services;
  using GameSceneFixture::store;

  game::GameManager& gm() { return *game::GameManager::instance; }
  // Null as long as no steps manager exists, so callers that poll across a level change have to
  // allow for it.
  game::Step* Current() {
    game::StepsManager* steps = game::StepsManager::instance.get();
    return steps ? steps->GetCurrentStep() : nullptr;
  }
  // Null for a missing step as well as for one of another type.
  template <class T>
  T* CurrentAs() { return dynamic_cast<T*>(Current()); }
  std::string CurrentName() { return Current() ? Current()->gameObject().name : std::string(); }

  bool ThriftReady() {
    auto* intro = FindObjectOfType<game::NewIntro>();
    return intro && intro->canClick;
  }
  // Two waits, since the day button and the rack each ignore taps for a while after they appear:
  // up to 900 frames for the first, up to 300 for the second.
  bool ToPick() {
    if (!runner.StepUntil([&] { return ThriftReady(); }, 900)) return false;
    runner.Tap(ScreenCentreOf(*GameObject::Find("DayButton")));
    return runner.StepUntil([&] {
      auto* pick = CurrentAs<game::ClotheSelection>();
      return pick && pick->canTap;
    }, 300);
  }
  // Plays the day's garment up to the step named `name` (the steps before it skipped as the
  // development key does); `before` runs as the step before it is left.
  bool ToStep(const std::string& name, const std::function<void()>& before = {}) {
    // Each round is one frame: pending service answers first, then the arrival check, then at most
    // one action. Checking before acting keeps the wanted step from being skipped itself.
    for (int i = 0; i < 8000; ++i) {
      services.DeliverAll();
      game::Step* step = Current();
      if (step && step->gameObject().name == name) {
        CloseCharacterChoice();
        return true;
      }
      // Outside the shop it acts only on every 20th frame (0, 20, 40, ...), which leaves each
      // transition time to run; the empty branch just lets the frame pass.
      if (hemloft::testing::PlayThriftShop(runner) || i % 20 != 0) {
      } else if (gm().avatarPanel && gm().avatarPanel->activeInHierarchy()) {
        runner.Tap(ScreenCentreOf(*GameObject::Find("Close")));
      } else if (auto* intro = dynamic_cast<game::Intro*>(step); intro && intro->canClick && intro->nextButton) {
        // An intro is left through its own button; while that is not ready, no other branch takes
        // the step on.
        runner.Tap(ScreenCentreOf(*intro->nextButton));
      } else if (step && !dynamic_cast<game::Intro*>(step)) {
        game::StepsManager* steps = game::StepsManager::instance.get();
        // `before` runs only if the step about to start is the wanted one, so its changes are in
        // place when that step begins.
        if (GameObject* next = steps->NextStepParent(); before && next && next->name == name) before();
        steps->NextStep();
      }
      runner.Step();
    }
    ADD_FAILURE() << "never reached " << name << "; at " << CurrentName();
    return false;
  }
  void Tap(GameObject& uiObject) { runner.Tap(ScreenCentreOf(uiObject)); }
  // Set once the level runs: a balance stored before the scene's first frame is replaced by the
  // first-launch grant, which no longer covers the dearer options.
  void GiveMoreThanAnyPrice() { store.SetInt(game::keys::balance, 900000); }
  // A new player's first day offers the character choice over the level; it is closed first.
  void CloseCharacterChoice() {
    // Does nothing when the panel is not open. The second afterwards gives it time to go before
    // the caller's next tap.
    if (gm().avatarPanel && gm().avatarPanel->activeInHierarchy()) {
      runner.Tap(ScreenCentreOf(*GameObject::Find("Close")));
      runner.RunFor(1.0f);
    }
  }

  // From here on the game talks to the publisher's real package: ads fill and show at once.
  void UseRealAds() {
    // No waiting time, no free first levels and the highest count per level, so that none of these
    // limits holds back the ad under test.
    publisher::LocalServicesConfig config;
    config.startDelay = config.minGap = 0.0;
    config.firstAfterLevels = 0;
    config.interstitialsPerLevel = publisher::LocalServicesConfig::kMaxInterstitialsPerLevel;
    config.interstitialCountdown = 1.0;
    ads.emplace(runner.engine(), folder.path(), config);
    publisher::Services::Use(&*ads);
  }
  void TearDown() override {
    // Unregistered before it is destroyed, so the game is not left with a pointer to a dead
    // object; the scene's own teardown comes last.
    publisher::Services::Use(nullptr);
    ads.reset();
    GameSceneFixture::TearDown();
  }

  // Declared before `ads`, which is given its path, and so destroyed after it.
  hemloft::testing::TempDir folder{"interstitial-places"};
  std::optional<publisher::LocalServices> ads;
  // Meaning depends on the row: the index of the chosen item in BoughtFabric and BoughtPose, the
  // balance before the sale in RecapSell.
  int before = 0;
  Ref<GameObject> target;
};

// The object is on screen and a press at its centre reaches it (no transition over it).
bool Pressable(GameObject* uiObject) {
  if (!uiObject || !uiObject->activeInHierarchy()) return false;
  const std::vector<RaycastResult> hits = EventSystem::RaycastAll(ScreenCentreOf(*uiObject));
  // Only the front hit counts, so a fader lying over the button makes this false. The hit may be a
  // child of the button, hence the test by ancestry.
  return !hits.empty() && hits.front().gameObject && hits.front().gameObject->transform().IsChildOf(uiObject->transform());
}

const InterstitialPlace kPlaces[] = {
    {"RackPick", "flipStart", 5,
     [](InterstitialPlaceTest& t) { return t.ToPick(); },
     [](InterstitialPlaceTest& t) {
       t.runner.Tap(hemloft::testing::FrontGarmentOnScreen(*t.CurrentAs<game::ClotheSelection>()->WheelRotationScript_));
     },
     [](InterstitialPlaceTest& t) { return t.gm().levelManagerScript.get() != nullptr; }},
    {"LevelStart", "levelStart", 5,
     [](InterstitialPlaceTest& t) {
       // The step is current before its button works, so arriving is not enough.
       if (!t.ToStep("Intro")) return false;
       auto* intro = t.CurrentAs<game::Intro>();
       return t.runner.StepUntil([&] { return intro->canClick && intro->nextButton && intro->nextButton->activeInHierarchy(); }, 900);
     },
     [](InterstitialPlaceTest& t) { t.Tap(*t.CurrentAs<game::Intro>()->nextButton); },
     [](InterstitialPlaceTest& t) { return t.CurrentName() != "Intro"; }},
    {"ResizeEnd", "FlippingEnd", 0,
     [](InterstitialPlaceTest& t) { return t.ToStep("ResizeClothes"); },
     [](InterstitialPlaceTest& t) {
       // The bot drags the gauges until the last adjustment is done and the step asks for its
       // interstitial (a bot without the services cannot close it).
       app::AutoplayDriver bot(t.runner.engine(), 7);
       // Here the ad follows from a whole run of drags, not one tap. The loop stops the moment it
       // shows; if 6000 frames pass without one, the test's own check fails.
       for (int i = 0; i < 6000 && !t.ads->adShowing(); ++i) {
         bot.BeforeFrame();
         t.runner.Step();
       }
     },
     [](InterstitialPlaceTest& t) { return t.CurrentName() != "ResizeClothes"; }},
    {"StylingDone", "NextCustomization", 5,
     [](InterstitialPlaceTest& t) {
       if (!t.ToStep("TopCustomize")) return false;
       auto* step = t.CurrentAs<game::CustomizeStep>();
       if (!t.runner.StepUntil([&] { return step->currentState == int(game::CustomizeStates::topState); }, 600)) return false;
       // The option sheet's Done.
       Transform* sheet = step->topTex->transform().parent();
       while (sheet && !sheet->Find("Done")) sheet = sheet->parent();
       // The climb ends at the nearest ancestor with a Done, or at null; a null target is never
       // pressable, so the wait below runs out and the row fails.
       t.target = sheet ? &sheet->Find("Done")->gameObject() : nullptr;
       return t.runner.StepUntil([&] { return Pressable(t.target.get()); }, 900);
     },
     [](InterstitialPlaceTest& t) { t.Tap(*t.target); },
     [](InterstitialPlaceTest& t) { return t.CurrentName() == "BottomCustomize"; }},
    {"BoughtFabric", "ChangeMaterial", 5,
     [](InterstitialPlaceTest& t) {
       if (!t.ToStep("TopCustomize")) return false;
       auto* step = t.CurrentAs<game::CustomizeStep>();
       if (!t.runner.StepUntil([&] { return step->currentState == int(game::CustomizeStates::topState); }, 600)) return false;
       t.runner.RunFor(1.0f);
       t.GiveMoreThanAnyPrice();
       Transform& fabrics = step->topTex->transform();
       // Takes the first fabric that is locked but not marked as rewarded. If 0 and 1 are open and
       // 2 qualifies, `before` is 2, and `done` expects `materialList[2]` worn and 2 saved, so
       // children and materials must share one order.
       for (int i = 0; i < fabrics.childCount(); ++i)
         if (auto* s = fabrics.GetChild(i).GetComponent<game::ItemLockedState>(); s && s->LockedState() && !s->isRewarded) {
           t.before = i;
           return true;
         }
       return false;
     },
     [](InterstitialPlaceTest& t) { t.Tap(t.CurrentAs<game::CustomizeStep>()->topTex->transform().GetChild(t.before).gameObject()); },
     [](InterstitialPlaceTest& t) {
       auto* step = t.CurrentAs<game::CustomizeStep>();
       return step->currentMaterial == step->materialList[size_t(t.before)] && t.store.GetInt(game::keys::TopNum) == t.before;
     }},
    {"TakeThePhoto", "FinishPhoto", 5,
     [](InterstitialPlaceTest& t) {
       if (!t.ToStep("PhotoMode")) return false;
       t.runner.RunFor(1.0f);
       return t.CurrentAs<game::PhotoMode>()->finishButton->activeInHierarchy();
     },
     [](InterstitialPlaceTest& t) { t.Tap(*t.CurrentAs<game::PhotoMode>()->finishButton); },
     [](InterstitialPlaceTest& t) { return t.CurrentName() == "Outro"; }},
    {"BoughtPose", "ChangePose", 5,
     [](InterstitialPlaceTest& t) {
       if (!t.ToStep("PhotoMode")) return false;
       t.runner.RunFor(1.0f);
       t.GiveMoreThanAnyPrice();
       auto* photo = t.CurrentAs<game::PhotoMode>();
       // Same search as for the fabrics, but `done` looks only at whether the lock is gone.
       for (int i = 0; i < photo->pose->childCount(); ++i)
         if (auto* s = photo->Item(true, i); s && s->LockedState() && !s->isRewarded) {
           t.before = i;
           return true;
         }
       return false;
     },
     [](InterstitialPlaceTest& t) { t.Tap(t.CurrentAs<game::PhotoMode>()->pose->GetChild(t.before).gameObject()); },
     [](InterstitialPlaceTest& t) { return !t.CurrentAs<game::PhotoMode>()->Item(true, t.before)->LockedState(); }},
    {"RecapSell", "SellButton", 5,
     [](InterstitialPlaceTest& t) {
       if (!t.ToStep("Outro")) return false;
       auto* outro = t.CurrentAs<game::Outro>();
       // The plain sell: the first of the pair on the recap, or on the unlock pop-up, which
       // its own button opens while the track still unlocks.
       auto sellOf = [](const Ref<GameObject>& pair) -> GameObject* {
         // A missing or empty pair gives null, which `Pressable` answers with false, so the waits
         // can poll before the buttons exist.
         return pair && pair->transform().childCount() > 0 ? &pair->transform().GetChild(0).gameObject() : nullptr;
       };
       if (!t.runner.StepUntil([&] { return Pressable(sellOf(outro->sellButton)) || Pressable(outro->ButtonForUnlockPopout.get()); }, 1200))
         return false;
       // The wait above ends on either button, so this asks again which one it was.
       if (!Pressable(sellOf(outro->sellButton))) {
         t.Tap(*outro->ButtonForUnlockPopout);
         if (!t.runner.StepUntil([&] { return Pressable(sellOf(outro->sellButtonUnlocked)); }, 600)) return false;
         t.target = sellOf(outro->sellButtonUnlocked);
       } else {
         t.target = sellOf(outro->sellButton);
       }
       // Read as late as possible, so that only the sale can raise it; `done` checks for a rise,
       // not for the sum.
       t.before = t.store.GetInt(game::keys::balance);
       return true;
     },
     [](InterstitialPlaceTest& t) { t.Tap(*t.target); },
     [](InterstitialPlaceTest& t) { return t.store.GetInt(game::keys::balance) > t.before; }},
};

TEST_P(InterstitialPlaceTest, TheTapsActionHappensOnceTheAdIsClosed) {
  const InterstitialPlace& place = GetParam();
  // Stored before the load, so the scene finds it from its first frame.
  store.SetInt(game::keys::Cloth1Rack, place.level);
  runner.engine().LoadSceneNow(1);
  ASSERT_TRUE(place.reach(*this)) << "could not reach the place";
  // Answers still queued in `services` are delivered and given a frame now, because nothing
  // delivers them after the switch.
  services.DeliverAll();
  runner.Step();
  CloseCharacterChoice();
  UseRealAds();
  // Opened after the way here, so only lines logged from the tap onwards count.
  LogCapture log;
  place.tap(*this);
  ASSERT_TRUE(ads->adShowing()) << ::testing::PrintToString(log.lines());
  EXPECT_TRUE(log.Contains(std::string("interstitial shown at \"") + place.location + "\""))
      << ::testing::PrintToString(log.lines());
  // Longer than the 1 s countdown set in `UseRealAds`, and time enough for an action that wrongly
  // started under the ad to show.
  runner.RunFor(3.0f);
  EXPECT_FALSE(place.done(*this)) << "nothing happens under the ad";

  runner.Tap(ScreenCentreOf(ads->adCloseButton()->gameObject()));
  EXPECT_FALSE(ads->adShowing());
  EXPECT_TRUE(runner.StepUntil([&] { return place.done(*this); }, 600)) << "the tap's action after the ad";
  // The limits would allow a second ad, so this also proves that neither closing nor the resumed
  // action asked for another.
  EXPECT_EQ(ads->interstitialsShown(), 1);
}

// The row names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Places, InterstitialPlaceTest, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
