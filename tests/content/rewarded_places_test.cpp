// Every place that offers a rewarded video, through the real game scene: a video closed before
// its end leaves nothing behind (not the item, not its look on the model, not a saved choice, not
// the money), and one watched to the end grants its reward exactly once.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/objects.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/economy/item_locked_state.h"
#include "game/economy/item_purchase.h"
#include "game/economy/shop_canvas.h"
#include "game/economy/unlockable_items.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/saved_keys.h"
#include "game/flow/steps_manager.h"
#include "game/social/outro.h"
#include "game/social/photo_mode.h"
#include "game/styling/customize_step.h"
#include "game/thriftshop/intro.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/thrift_shop_player.h"

using namespace engine;
using hemloft::testing::ScreenCentreOf;

namespace {

// Runs a table of rewarded offers through one test body, once with the video closed early and once
// with it watched. An entry supplies three functions called in a fixed order: reach loads the
// scene and plays up to the offer, ask starts the video, and signs counts what the reward left in
// the game. They pass notes to each other through the fixture's fields, so ask and signs depend on
// a reach that succeeded. The answer to a video waits until the services deliver it, which lets a
// case look at the game while the video still runs.
class RewardedPlaceTest;

// One rewarded offer: how to get there, how the player asks for the video, and the signs of its
// reward in the game afterwards (the item unlocked, shown, saved, the money or level given),
// which a watched video leaves `watchedSigns` of and a video closed early none.
struct RewardedPlace {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters and
  // digits.
  const char* name;
  const char* location;  // where the video is asked for
  // Writes its saved keys before loading the scene. Returning false stops the test before a video
  // is asked for.
  std::function<bool(RewardedPlaceTest&)> reach;
  // Runs just after the call log is cleared and has to lead to exactly one request for a video.
  std::function<void(RewardedPlaceTest&)> ask;
  // May run the game further before it counts, and may hold checks of its own for the state a
  // closed video has to restore.
  std::function<int(RewardedPlaceTest&)> signs;
  // The count when the whole reward arrived. A part of it, such as an item unlocked but not saved,
  // matches neither this number nor 0 and so fails in both outcomes.
  int watchedSigns;
  bool logsWatched = true;  // "rvWatched" after the reward (photo mode logs no ad events)
};

// gtest finds this by the argument's type and prints the name; without it a failure would show the
// raw bytes of the struct and its functions.
void PrintTo(const RewardedPlace& p, std::ostream* out) { *out << p.name; }

struct Outcome {
  const char* name;
  bool watched;
};

class RewardedPlaceTest : public hemloft::testing::GameSceneFixture,
                          public ::testing::WithParamInterface<std::tuple<RewardedPlace, Outcome>> {
 public:
  // The fixture's parts, for the cases.
  using GameSceneFixture::runner;
  using GameSceneFixture::services;
  using GameSceneFixture::store;

  game::GameManager& gm() { return *game::GameManager::instance; }
  game::UnlockableItems& registry() { return *game::UnlockableItems::instance; }
  // Null while there is no manager or no step. CurrentAs passes that null through its cast, so its
  // callers see null both for no step and for a step of another type.
  game::Step* Current() {
    game::StepsManager* steps = game::StepsManager::instance.get();
    return steps ? steps->GetCurrentStep() : nullptr;
  }
  template <class T>
  T* CurrentAs() { return dynamic_cast<T*>(Current()); }

  bool ThriftReady() {
    auto* intro = FindObjectOfType<game::NewIntro>();
    // The intro exists before it takes taps, so finding it is not enough; a tap sent before
    // canClick would be lost.
    return intro && intro->canClick;
  }
  bool ToThriftScreen() { return runner.StepUntil([&] { return ThriftReady(); }, 900); }
  // The Day button, then taps count on the rack.
  bool ToPick() {
    if (!ToThriftScreen()) return false;
    runner.Tap(ScreenCentreOf(*GameObject::Find("DayButton")));
    // The selection step becomes current before the rack accepts a tap, so both are awaited, for
    // at most 300 frames.
    return runner.StepUntil([&] {
      auto* pick = CurrentAs<game::ClotheSelection>();
      return pick && pick->canTap;
    }, 300);
  }
  // Plays the day's first garment (level 5 styles a top, a bottom and shoes) up to the
  // step named `name`; the steps before it are skipped as the development key does.
  bool ToStep(const std::string& name) {
    // Each pass runs one frame and takes at most one action, so the state is read anew before the
    // next. 8000 frames bound the search.
    for (int i = 0; i < 8000; ++i) {
      services.DeliverAll();
      game::Step* step = Current();
      // The condition given to StepUntil is true from the start, so this reports success with at
      // most a frame's advance.
      if (step && step->gameObject().name == name) return runner.StepUntil([] { return true; }, 1);
      // The shop player goes first, and when it handles the frame the empty branch ends the
      // choice. Otherwise an action comes only on frames 0, 20, 40 and so on, which gives the game
      // time to respond before the next one.
      if (hemloft::testing::PlayThriftShop(runner) || i % 20 != 0) {
      } else if (gm().avatarPanel && gm().avatarPanel->activeInHierarchy()) {
        // An open character panel is closed before the step beneath it is dealt with.
        runner.Tap(ScreenCentreOf(*GameObject::Find("Close")));
      } else if (auto* intro = dynamic_cast<game::Intro*>(step); intro && intro->canClick && intro->nextButton) {
        runner.Tap(ScreenCentreOf(*intro->nextButton));
      } else if (step && !dynamic_cast<game::Intro*>(step)) {
        // The condition leaves the intro out: one that is not ready for its tap is waited for, not
        // skipped.
        game::StepsManager::instance->NextStep();
      }
      runner.Step();
    }
    ADD_FAILURE() << "never reached " << name << "; at " << (Current() ? Current()->gameObject().name : "no step");
    return false;
  }
  // A styling step in its own category, with its option sheet up.
  game::CustomizeStep* ToStyling(const std::string& name, game::CustomizeStates state) {
    if (!ToStep(name)) return nullptr;
    auto* step = CurrentAs<game::CustomizeStep>();
    // The step can start in another category, so its arrival alone does not mean the wanted sheet
    // is up. Null comes back if the category does not open within 600 frames.
    if (!step || !runner.StepUntil([&] { return step->currentState == int(state); }, 600)) return nullptr;
    runner.RunFor(1.0f);
    return step;
  }
  // The first option of `group` that only a video opens.
  int RewardedOptionOf(Transform* group) {
    // Only an option that is still locked will do, since an unlocked one would ask for no video.
    // The index returned is both the child's place and the option's number. A null group skips the
    // loop and ends as a failure with -1.
    for (int i = 0; group && i < group->childCount(); ++i)
      if (auto* s = group->GetChild(i).GetComponent<game::ItemLockedState>(); s && s->isRewarded && s->LockedState())
        return i;
    ADD_FAILURE() << "no rewarded option";
    return -1;
  }
  void Tap(GameObject& uiObject) { runner.Tap(ScreenCentreOf(uiObject)); }
  // A failed ASSERT returns from this helper alone: the failure is recorded and nothing is tapped,
  // but the caller carries on.
  void TapOption(Transform* group, int index) {
    ASSERT_TRUE(group && index >= 0 && index < group->childCount());
    Tap(group->GetChild(index).gameObject());
  }

  int RvWatched() {
    int n = 0;
    // Adds 1 for a matching name and 0 for any other call, over the log since it was last cleared.
    for (const auto& c : services.CallsOf("LogEvent")) n += c.name == "rvWatched";
    return n;
  }

  // What a case notes on the way (the option it asks for, what showed before).
  int option = -1;
  // What it holds depends on the case: a saved number, a colour, pose or backdrop index, or for
  // the recap the plain payout.
  int before = -1;
  int balanceBefore = 0;
  // Shared ownership keeps the old texture and material alive, so comparing with them later cannot
  // match a new object at a reused address.
  std::shared_ptr<Texture> lookBefore;
  std::shared_ptr<Material> materialBefore;
  // An item already worn cannot be seen to be put on, so the shoe and hair cases count it as a
  // sign only when this is false.
  bool wornBefore = false;
  // Owned by the scene, so it is valid only until the next load; reach sets it after its own load.
  game::ItemLockedState* item = nullptr;
};

game::CustomizeStep* Styling(RewardedPlaceTest& t) { return t.CurrentAs<game::CustomizeStep>(); }
// A case that never set the item counts as not unlocked.
bool Unlocked(RewardedPlaceTest& t) { return t.item && !t.item->LockedState(); }

// The functions capture nothing and keep their notes in the fixture they are given, so one entry
// can serve both outcomes without carrying anything over.
const RewardedPlace kPlaces[] = {
    {"VipGarment", "VIPClotheSelection",
     [](RewardedPlaceTest& t) {
       t.store.SetInt(game::keys::Cloth1Rack, 9);  // a VIP garment in front
       t.runner.engine().LoadSceneNow(1);
       // The cast is dereferenced only after ToPick has seen the selection step, so the order of
       // the two conditions matters.
       return t.ToPick() && t.CurrentAs<game::ClotheSelection>()->isVip;
     },
     [](RewardedPlaceTest& t) {
       auto* pick = t.CurrentAs<game::ClotheSelection>();
       t.runner.Tap(hemloft::testing::FrontGarmentOnScreen(*pick->WheelRotationScript_));
     },
     [](RewardedPlaceTest& t) {
       t.runner.RunFor(3.5f);  // the walk to the level
       // One sign for the VIP mark and one for a level that has started; a video closed early has
       // to leave the player at the rack with neither.
       return int(t.gm().isVIP) + int(t.gm().levelManagerScript.get() != nullptr);
     },
     2},
    {"Character", "CharacterSelection",
     [](RewardedPlaceTest& t) {
       t.runner.engine().LoadSceneNow(1);
       if (!t.ToThriftScreen()) return false;
       t.Tap(*GameObject::Find("CharactersButton"));
       t.runner.RunFor(0.5f);
       t.option = t.RewardedOptionOf(&t.gm().character->transform());
       return t.option >= 0;
     },
     [](RewardedPlaceTest& t) { t.TapOption(&t.gm().character->transform(), t.option); },
     [](RewardedPlaceTest& t) {
       t.runner.RunFor(2.5f);
       // The saved number is also the place of that character's toggle, so the same index finds
       // the one that should be on.
       const int icon = t.store.GetInt(game::keys::Icon);
       if (icon != t.option) {
         // The current character is the chosen one again, so the video one can be asked for anew.
         EXPECT_TRUE(t.gm().character->transform().GetChild(icon).GetComponent<Toggle>()->isOn);
         EXPECT_FALSE(t.gm().character->transform().GetChild(t.option).GetComponent<Toggle>()->isOn);
       }
       // Chosen and unlocked are counted apart, so a character that is selected but still locked
       // gives 1 and fails.
       return int(icon == t.option) + int(!t.registry().CheckCharacterLocked(t.option));
     },
     2},
    {"RoomFloor", "FloorUpgrade",
     [](RewardedPlaceTest& t) {
       t.runner.engine().LoadSceneNow(1);
       if (!t.ToThriftScreen()) return false;
       t.store.SetInt(game::keys::balance, 0);  // the price tag turns into a video offer
       t.Tap(*GameObject::Find("RoomButton"));
       t.runner.RunFor(1.0f);
       return game::UpgradeManager::instance->upgradeUIPanel->activeInHierarchy();
     },
     [](RewardedPlaceTest&) { game::UpgradeManager::instance->Buy("floor"); },
     [](RewardedPlaceTest& t) { return t.store.GetInt(game::keys::floorLevel); },
     1},
    {"ShopShoes", "ShoeSelection",
     [](RewardedPlaceTest& t) {
       t.runner.engine().LoadSceneNow(1);
       if (!t.ToThriftScreen()) return false;
       t.Tap(*GameObject::Find("ShopButton"));
       t.runner.RunFor(1.5f);
       game::ShopCanvas* shop = game::ShopCanvas::instance.get();
       if (!shop || shop->CurrentTab() != 2) return false;  // the shoes, the first tab a new player sees
       auto* items = shop->itemPanel[2]->GetComponentInChildren<game::ItemPurchase>();
       for (int i = 0; items && i < int(items->toggle.size()); ++i)
         if (auto* s = items->Item(i); s && s->isRewarded && s->LockedState()) {
           t.option = i;
           t.item = s;
           // This tap only selects the pair. The video is asked for with the panel's own button,
           // after the log has been cleared.
           t.Tap(items->toggle[size_t(i)]->gameObject());
           t.runner.RunFor(0.5f);
           return true;
         }
       return false;
     },
     [](RewardedPlaceTest& t) {
       auto* items = game::ShopCanvas::instance->itemPanel[2]->GetComponentInChildren<game::ItemPurchase>();
       t.Tap(*items->button);
     },
     [](RewardedPlaceTest& t) { return int(Unlocked(t)); },
     1},
    {"StylingFabric", "TextureSelection",
     [](RewardedPlaceTest& t) {
       t.store.SetInt(game::keys::Cloth1Rack, 5);
       t.runner.engine().LoadSceneNow(1);
       game::CustomizeStep* step = t.ToStyling("TopCustomize", game::CustomizeStates::topState);
       if (!step) return false;
       t.option = t.RewardedOptionOf(&step->topTex->transform());
       t.item = step->topTex->transform().GetChild(t.option).GetComponent<game::ItemLockedState>();
       t.before = t.store.GetInt(game::keys::TopNum);
       return t.option >= 0 && step->topTex->activeInHierarchy();
     },
     [](RewardedPlaceTest& t) { t.TapOption(&Styling(t)->topTex->transform(), t.option); },
     [](RewardedPlaceTest& t) {
       game::CustomizeStep& step = *Styling(t);
       // The material list follows the order of the option sheet, so the option's index finds the
       // material it should have put on the garment.
       const bool shown = step.currentMaterial == step.materialList[size_t(t.option)];
       // Unlocked, shown and saved count one each: 1 + 1 + 1 = 3 after a watched video and 0 after
       // a closed one.
       return int(Unlocked(t)) + int(shown) + int(t.store.GetInt(game::keys::TopNum) == t.option);
     },
     3},
    {"StylingColour", "ColorSelection",
     [](RewardedPlaceTest& t) {
       t.store.SetInt(game::keys::Cloth1Rack, 5);
       t.runner.engine().LoadSceneNow(1);
       game::CustomizeStep* step = t.ToStyling("TopCustomize", game::CustomizeStates::topState);
       if (!step) return false;
       t.option = t.RewardedOptionOf(&step->topCol->transform());
       t.item = step->topCol->transform().GetChild(t.option).GetComponent<game::ItemLockedState>();
       t.before = step->currentColorIndex;
       t.lookBefore = step->currentColor;
       // Read from the renderer, not from the step, so the later check covers what is drawn as
       // well as what the step remembers.
       t.materialBefore = step->targetModel->GetComponent<SkinnedMeshRenderer>()->sharedMaterial();
       // Reaching the offer fails if its colour is already on show, because trying it on would
       // then change nothing.
       return t.option >= 0 && t.before != t.option && step->topCol->activeInHierarchy();
     },
     [](RewardedPlaceTest& t) {
       t.TapOption(&Styling(t)->topCol->transform(), t.option);
       // While the video runs the colour is tried on.
       EXPECT_EQ(Styling(t)->currentColorIndex, t.option);
     },
     [](RewardedPlaceTest& t) {
       game::CustomizeStep& step = *Styling(t);
       const bool shown = step.currentColorIndex == t.option;
       // After a closed video the index, the texture and the drawn material are checked one by
       // one, since putting back one of them does not bring back the others.
       if (!shown) {
         EXPECT_EQ(step.currentColorIndex, t.before);
         EXPECT_EQ(step.currentColor, t.lookBefore);
         EXPECT_EQ(step.targetModel->GetComponent<SkinnedMeshRenderer>()->sharedMaterial(), t.materialBefore)
             << "the look shown before is back";
       }
       return int(Unlocked(t)) + int(shown) + int(t.store.GetInt(game::keys::TopColor) == t.option);
     },
     3},
    {"StylingShoes", "ShoeSelection",
     [](RewardedPlaceTest& t) {
       t.store.SetInt(game::keys::Cloth1Rack, 5);
       t.runner.engine().LoadSceneNow(1);
       game::CustomizeStep* step = t.ToStyling("ShoeCustomize", game::CustomizeStates::shoeState);
       if (!step) return false;
       t.option = t.RewardedOptionOf(&step->shoe->transform());
       t.item = step->shoe->transform().GetChild(t.option).GetComponent<game::ItemLockedState>();
       // The model may have come in those shoes; a free pair first, so a change shows.
       t.TapOption(&step->shoe->transform(), 0);
       // Settles whatever the free pair asked of the services before the offer is made, so its
       // answers cannot arrive among the video's.
       t.services.DeliverAll();
       t.runner.RunFor(0.5f);
       // Read after the free pair is on; read earlier, it would tell what the model came in.
       t.wornBefore = t.option >= 0 && step->shoeList[size_t(t.option)]->activeSelf();
       return t.option >= 0;
     },
     [](RewardedPlaceTest& t) { t.TapOption(&Styling(t)->shoe->transform(), t.option); },
     [](RewardedPlaceTest& t) {
       game::CustomizeStep& step = *Styling(t);
       GameObject* worn = step.shoeList[size_t(t.option)].get();
       const bool putOn = worn && worn->activeSelf() && !t.wornBefore;
       return int(Unlocked(t)) + int(putOn) + int(t.store.GetInt(game::keys::ShoeNum) == t.option);
     },
     3},
    {"StylingHair", "HairSelection",
     [](RewardedPlaceTest& t) {
       t.store.SetInt(game::keys::Cloth1Rack, 7);  // a dress with hair to style
       t.store.SetInt(game::keys::ToUnlock, 3);     // once the track has unlocked hair
       t.runner.engine().LoadSceneNow(1);
       game::CustomizeStep* step = t.ToStyling("HairCustomize", game::CustomizeStates::hairState);
       if (!step) return false;
       t.option = t.RewardedOptionOf(&step->hair->transform());
       t.item = step->hair->transform().GetChild(t.option).GetComponent<game::ItemLockedState>();
       t.TapOption(&step->hair->transform(), 0);  // the model's own hair first
       t.services.DeliverAll();
       t.runner.RunFor(0.5f);
       // Option 0 is the model's own hair and has no entry in the list, so option k is entry k -
       // 1: option 3 is entry 2. That is why this case needs an option of at least 1, where the
       // others accept 0.
       t.wornBefore = t.option >= 1 && step->hairList[size_t(t.option - 1)]->activeSelf();
       return t.option >= 1;
     },
     [](RewardedPlaceTest& t) { t.TapOption(&Styling(t)->hair->transform(), t.option); },
     [](RewardedPlaceTest& t) {
       game::CustomizeStep& step = *Styling(t);
       GameObject* worn = step.hairList[size_t(t.option - 1)].get();
       const bool putOn = worn && worn->activeSelf() && !t.wornBefore;
       return int(Unlocked(t)) + int(putOn) + int(t.store.GetInt(game::keys::HairNum) == t.option);
     },
     3},
    {"PhotoPose", "PoseSelection",
     [](RewardedPlaceTest& t) {
       t.store.SetInt(game::keys::Cloth1Rack, 5);
       t.runner.engine().LoadSceneNow(1);
       if (!t.ToStep("PhotoMode")) return false;
       t.runner.RunFor(1.0f);
       auto* photo = t.CurrentAs<game::PhotoMode>();
       t.option = t.RewardedOptionOf(photo->pose.get());
       // The flag chooses the sheet: true looks among the poses, false among the backdrops.
       t.item = photo->Item(true, t.option);
       t.before = photo->currentPose;
       return t.option >= 0;
     },
     [](RewardedPlaceTest& t) {
       t.TapOption(t.CurrentAs<game::PhotoMode>()->pose.get(), t.option);
       EXPECT_EQ(t.CurrentAs<game::PhotoMode>()->currentPose, t.option) << "tried on while the video runs";
     },
     [](RewardedPlaceTest& t) {
       auto* photo = t.CurrentAs<game::PhotoMode>();
       // A pose that is not the offered one has to be the one from before the video, not some
       // default.
       if (photo->currentPose != t.option) {
         EXPECT_EQ(photo->currentPose, t.before);
       }
       return int(Unlocked(t)) + int(photo->currentPose == t.option);
     },
     2, false},
    {"PhotoBackdrop", "BackdropSelection",
     [](RewardedPlaceTest& t) {
       t.store.SetInt(game::keys::Cloth1Rack, 5);
       t.runner.engine().LoadSceneNow(1);
       if (!t.ToStep("PhotoMode")) return false;
       t.runner.RunFor(1.0f);
       auto* photo = t.CurrentAs<game::PhotoMode>();
       t.option = t.RewardedOptionOf(photo->backdrop.get());
       t.item = photo->Item(false, t.option);
       t.before = photo->currentBackdrop;
       return t.option >= 0;
     },
     [](RewardedPlaceTest& t) {
       t.TapOption(t.CurrentAs<game::PhotoMode>()->backdrop.get(), t.option);
       EXPECT_EQ(t.CurrentAs<game::PhotoMode>()->currentBackdrop, t.option) << "tried on while the video runs";
     },
     [](RewardedPlaceTest& t) {
       auto* photo = t.CurrentAs<game::PhotoMode>();
       GameObject* screen = t.gm().greenScreen.get();
       // Takes the material from the renderer in the scene and compares it with the current index.
       // This holds for both outcomes, so an index that was put back without its picture is
       // caught.
       Material* shown = screen->transform().GetChild(1).GetComponent<MeshRenderer>()->sharedMaterial().get();
       EXPECT_EQ(shown, photo->backdropMaterials[size_t(photo->currentBackdrop)].get()) << "what the photo shows";
       if (photo->currentBackdrop != t.option) {
         EXPECT_EQ(photo->currentBackdrop, t.before);
       }
       return int(Unlocked(t)) + int(photo->currentBackdrop == t.option);
     },
     2, false},
    {"RecapSell", "EndingReward",
     [](RewardedPlaceTest& t) {
       t.store.SetInt(game::keys::Cloth1Rack, 5);
       t.runner.engine().LoadSceneNow(1);
       if (!t.ToStep("Outro")) return false;
       auto* outro = t.CurrentAs<game::Outro>();
       // The sell offer: on the recap, or on the unlock pop-up while the track still unlocks.
       auto up = [](const Ref<GameObject>& o) { return o && o->activeInHierarchy(); };
       // Either button will do, as they make the same offer in two places; 1200 frames bound the
       // wait.
       if (!t.runner.StepUntil([&] { return up(outro->sellButton) || up(outro->ButtonForUnlockPopout); }, 1200))
         return false;
       t.runner.RunFor(1.0f);
       t.balanceBefore = t.store.GetInt(game::keys::balance);
       // Noted before the offer is taken, as the measure for the tripled payout.
       t.before = outro->PaidMoney();
       return true;
     },
     [](RewardedPlaceTest& t) { t.CurrentAs<game::Outro>()->SellButtonRewarded(); },
     [](RewardedPlaceTest& t) {
       t.runner.RunFor(2.0f);
       // Money paid over what a plain sell pays, in thirds of the tripled payout.
       const int paid = t.store.GetInt(game::keys::balance) - t.balanceBefore;
       // With a plain payout of 50, a rise of 150 counts as 1 and no rise as 0. A reward paid
       // twice would be 300 and give 400, which matches neither and shows the wrong sum in the
       // failure.
       return paid == 0 ? 0 : paid == 3 * t.before ? 1 : 100 + paid;
     },
     1},
};

TEST_P(RewardedPlaceTest, GrantsOnlyAWatchedVideoAndOnlyOnce) {
  const auto& [place, outcome] = GetParam();
  // Set before play begins, so the answer to the video is already decided when it is asked for.
  services.rewardEarned = outcome.watched;
  ASSERT_TRUE(place.reach(*this)) << "could not reach the offer";
  // Drops the calls made on the way to the offer; the counts below then belong to this one video.
  services.Clear();
  place.ask(*this);
  const auto asked = services.CallsOf("ShowRewardedAd");
  ASSERT_EQ(asked.size(), 1u) << "the offer asks for one video";
  EXPECT_EQ(asked[0].name, place.location);
  services.DeliverAll();
  runner.Step(3);
  // A second round of answers and frames gives a repeated or late reward the chance to happen, so
  // that it shows up in the counts.
  services.DeliverAll();
  runner.Step(3);
  // Comes before the log is counted, because signs may run the game for seconds more and anything
  // logged in that time should count too.
  EXPECT_EQ(place.signs(*this), outcome.watched ? place.watchedSigns : 0);
  // Exactly one entry after a watched video; a second would mean the reward was handled twice.
  EXPECT_EQ(RvWatched(), outcome.watched && place.logsWatched ? 1 : 0);
}

// Crosses each place with both outcomes, so a new entry in the table brings two tests.
INSTANTIATE_TEST_SUITE_P(
    Places, RewardedPlaceTest,
    ::testing::Combine(::testing::ValuesIn(kPlaces),
                       ::testing::Values(Outcome{"ClosedEarly", false}, Outcome{"WatchedToTheEnd", true})),
    [](const auto& info) {
      // Gives names such as RoomFloor_ClosedEarly, so one place or one outcome can be picked with
      // a test filter.
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
