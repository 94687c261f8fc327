// The tracker and the progress header as the game builds them: inside the real level template,
// in the game scene through a played day, and the header's parts the game manager fills.

#include <gtest/gtest.h>

#include <set>

#include "app/autoplay.h"
#include "content/content.h"
#include "content/templates/templates.h"
#include "content/ui/level_header_ui.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/ui/text.h"
#include "game/economy/unlock_system.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_catalogue.h"
#include "game/flow/level_manager.h"
#include "publisher/recording_services.h"
#include "tests/game/tracker/tracker_fixture.h"
#include "tests/support/bot_played_scene_fixture.h"
#include "tests/support/thrift_shop_player.h"
#include "tests/support/catalogue.h"

using namespace engine;
using namespace game;
using tracker_test::View;

namespace {

using hemloft::testing::Catalogue;

// Gives an empty name when there is no sequencer or no current step, so it can be asked on each
// frame, even while a scene is still loading.
std::string CurrentStepName() {
  StepsManager* s = StepsManager::instance.get();
  return s && s->GetCurrentStep() ? s->GetCurrentStep()->gameObject().name : "";
}

// Counts the entries' own switches and not their visibility on screen, so the number is the same
// while the whole row is hidden.
int ShownEntries(const StepsTracker& t) {
  int n = 0;
  for (int i = 0; i < t.transform().childCount(); ++i) n += t.transform().GetChild(i).gameObject().activeSelf();
  return n;
}

// Runs the real level template with its settings kept in a store that belongs to the test, so
// nothing carries over from one test to the next.
class LevelTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogEcho(false);
    Prefs::Use(&store);
  }
  void TearDown() override {
    // Detaches the store before the fixture's members are destroyed, so Prefs isn't left pointing
    // at a store that is gone.
    Prefs::Use(nullptr);
    SetLogEcho(true);
  }
  KeyValueStore store;
  HeadlessRunner runner;
};

TEST_F(LevelTemplateTest, LevelsTrackerSitsBesideTheStepCanvasAndFollowsItsSteps) {
  GameObject& level = Instantiate(content::LevelTemplate(Catalogue()));
  auto* sm = level.GetComponentInChildren<StepsManager>(true);
  auto* tracker = level.GetComponentInChildren<StepsTracker>(true);
  ASSERT_TRUE(sm && tracker);
  // Holds before the first frame: creating the level is enough to register its tracker.
  EXPECT_EQ(StepsTracker::instance.get(), tracker);
  // The step canvas keeps exactly one entry per step.
  EXPECT_EQ(sm->stepUI->transform().childCount(), sm->stepParent->transform().childCount());
  // The row must stay outside the step canvas, whose children are matched one to one with the
  // steps; the row's own entries would upset that count.
  EXPECT_FALSE(tracker->transform().IsChildOf(sm->stepUI->transform()));

  // A level that cuts, traces, resizes, steams, smooths and decorates.
  auto* runtime = level.GetComponent<LevelManager>();
  ASSERT_NE(runtime, nullptr);
  runtime->handsOnKinds = {"cut", "lineCut", "resize", "iron", "smooth", "decorate"};
  // Removes the hands-on steps that aren't in the list. It comes before StartLevel, so the steps
  // played and the entries built both follow the six kinds.
  runtime->SkipUnlistedHandsOn();
  sm->StartLevel();
  runner.Step();
  // The intro is being played, and the row stays hidden for it.
  EXPECT_FALSE(tracker->gameObject().activeSelf());
  sm->NextStep();  // the cut
  runner.Step();
  ASSERT_TRUE(tracker->gameObject().activeSelf());
  // Hold-to-cut, line cut, resize, steam, smooth and decorate; both cuts show the scissors, the
  // line cut's is cutUI.
  EXPECT_EQ(ShownEntries(*tracker), 6);
  // The step being played is the hold-to-cut, while cutUI belongs to the line cut after it, so
  // that entry isn't enlarged yet.
  EXPECT_FLOAT_EQ(View(*tracker->cutUI).scale, 1.0f);
  // The line cut: no garment of the catalogue is worn here, so it moves on at once.
  sm->NextStep();
  // The line cut hands over by itself, so this one call ends at the resize step. Its entry is
  // ticked all the same, since the tick comes from the step ending and not from any cutting done.
  runner.Step();
  EXPECT_FLOAT_EQ(View(*tracker->resizeUI).scale, 1.25f);
  EXPECT_TRUE(View(*tracker->cutUI).ticked);
  for (int i = 0; i < 3; ++i) {  // steaming, smoothing, decorating
    sm->NextStep();
    runner.Step();
    EXPECT_TRUE(tracker->gameObject().activeSelf()) << i;
  }
  EXPECT_NE(tracker->smoothUI.get(), nullptr);
  EXPECT_NE(tracker->decorateUI.get(), nullptr);
  // Styling steps have no entry, and the row goes away for them.
  sm->NextStep();  // the first styling step
  runner.Step();
  EXPECT_FALSE(tracker->gameObject().activeSelf());
}

TEST_F(LevelTemplateTest, ThePaintOverStepHasTheBrushEntryLitWhileItRunsAndTickedAfter) {
  GameObject& level = Instantiate(content::LevelTemplate(Catalogue()));
  auto* sm = level.GetComponentInChildren<StepsManager>(true);
  auto* tracker = level.GetComponentInChildren<StepsTracker>(true);
  auto* runtime = level.GetComponent<LevelManager>();
  ASSERT_TRUE(sm && tracker && runtime);
  runtime->handsOnKinds = {"cut", "paint"};
  // With only the cut and the paint-over left, the hold-to-cut is the one cutting step, so here
  // cutUI is its entry, unlike in the test above.
  runtime->SkipUnlistedHandsOn();
  sm->StartLevel();
  runner.Step();
  sm->NextStep();  // the cut
  runner.Step();
  ASSERT_TRUE(tracker->gameObject().activeSelf());
  EXPECT_EQ(ShownEntries(*tracker), 2);
  ASSERT_NE(tracker->paintUI.get(), nullptr);
  EXPECT_EQ(tracker->paintUI->name, "PaintDress");
  EXPECT_EQ(View(*tracker->paintUI).icon, content::StepTrackerIcons().paint.get());
  // Painting and printing are separate steps and must be told apart by their icons.
  EXPECT_NE(content::StepTrackerIcons().paint, content::StepTrackerIcons().printing);
  // The entry is there from the moment the row is built, but isn't enlarged while the cut is still
  // being played.
  EXPECT_FLOAT_EQ(View(*tracker->paintUI).scale, 1.0f);

  sm->NextStep();
  runner.Step();
  ASSERT_EQ(CurrentStepName(), "PaintDress");
  EXPECT_TRUE(tracker->gameObject().activeSelf());  // the row stays up for the paint-over
  EXPECT_FLOAT_EQ(View(*tracker->paintUI).scale, 1.25f);
  EXPECT_FALSE(View(*tracker->paintUI).masked);
  EXPECT_TRUE(View(*tracker->cutUI).ticked);
  sm->NextStep();
  runner.Step();
  // The tick is set on the entry itself, so it can be read whether or not the row is still
  // showing.
  EXPECT_TRUE(View(*tracker->paintUI).ticked);
}

// --- the progress header ---

TEST(LevelHeaderTest, BuildsEveryPartTheGameManagerFills) {
  HeadlessRunner runner;
  Canvas& canvas = content::ui::MakeCanvas("UI", nullptr);
  const content::LevelHeader h = content::BuildLevelHeader(canvas.transform());
  ASSERT_TRUE(h.levelTracker && h.levelSlider && h.levelSliderText && h.levelText && h.levelTrackerIcon &&
              h.toolNotif && h.unlockablesParent && h.fiveDayTrack);
  EXPECT_EQ(h.levelSlider->type, UIImage::Type::Filled);
  EXPECT_EQ(h.levelSlider->fillMethod, UIImage::FillMethod::Horizontal);
  // The builder's own texts. In a played day the same parts read "0%" and "Day 1" once a level has
  // filled them.
  EXPECT_EQ(h.levelSliderText->text, "45%");
  EXPECT_EQ(h.levelText->text, "Day 3");
  EXPECT_FALSE(h.levelTracker->activeSelf());  // until a level fills it
  EXPECT_FALSE(h.toolNotif->activeSelf());
  EXPECT_FALSE(h.fiveDayTrack->activeSelf());
  // Everything has to hang under levelTracker, because the game shows and hides the header by that
  // one object.
  for (auto* part : {h.levelSlider->gameObject().transform().parent(), &h.toolNotif->transform(),
                     &h.unlockablesParent->transform(), &h.fiveDayTrack->transform()})
    EXPECT_TRUE(part->IsChildOf(h.levelTracker->transform()));

  // One slot per unlockable, in track order, each with a first child that marks it not won yet.
  const Transform& slots = h.unlockablesParent->transform();
  // Slot j must carry icon j, since the slots and UnlockableIcons are matched by position alone.
  // Changing the order of one without the other puts the wrong picture on a slot.
  ASSERT_EQ(slots.childCount(), 4);
  std::set<const Sprite*> icons;
  for (int j = 0; j < 4; ++j) {
    const Transform& slot = slots.GetChild(j);
    ASSERT_GE(slot.childCount(), 1);
    EXPECT_TRUE(slot.GetChild(0).gameObject().activeSelf());
    EXPECT_EQ(slot.GetComponent<UIImage>()->sprite, content::UnlockableIcons()[size_t(j)].icon);
    icons.insert(slot.GetComponent<UIImage>()->sprite.get());
  }
  // A set of pointers drops repeats, so four entries mean that no two slots share a sprite.
  EXPECT_EQ(icons.size(), 4u);

  // Three parallel lists with one element per day of the five-day track; index j means the same
  // day in each.
  ASSERT_EQ(h.levelTexts.size(), 5u);
  ASSERT_EQ(h.giftImages.size(), 5u);
  ASSERT_EQ(h.levelTrackerSliderValues.size(), 5u);
  for (size_t j = 0; j < 5; ++j) {
    EXPECT_TRUE(h.levelTexts[j] && h.giftImages[j]);
    EXPECT_FALSE(h.giftImages[j]->gameObject().activeSelf());
    // The marks must rise strictly and stay between 0 and 1, both ends excluded. The first is
    // compared with 0 and each later one with the mark before it, so two days can't share a point
    // on the slider.
    EXPECT_GT(h.levelTrackerSliderValues[j], j ? h.levelTrackerSliderValues[j - 1] : 0.0f);
    EXPECT_LT(h.levelTrackerSliderValues[j], 1.0f);
  }
  // A display only: taps reach the game under it.
  for (Graphic* g : h.levelTracker->GetComponentsInChildren<Graphic>(true))
    EXPECT_FALSE(g->raycastTarget) << g->gameObject().name;
}

// Four icons and four shadows give eight different sprites. This also rules out a shadow that is
// the same sprite as its icon.
TEST(LevelHeaderTest, UnlockableIconsAreDistinctWithAGreyShadowEach) {
  HeadlessRunner runner;
  std::set<const Sprite*> seen;
  for (const content::UnlockableIcon& u : content::UnlockableIcons()) {
    ASSERT_TRUE(u.icon && u.shadow);
    seen.insert(u.icon.get());
    seen.insert(u.shadow.get());
  }
  EXPECT_EQ(seen.size(), 8u);
  const content::StepIcons& s = content::StepTrackerIcons();
  // The five step icons are compared in the same way: a sprite used twice would make the set
  // smaller than five.
  EXPECT_EQ((std::set<const Sprite*>{s.resize.get(), s.coloring.get(), s.printing.get(), s.ironing.get(),
                                     s.cutting.get()})
                .size(),
            5u);
}

// --- a played day ---

class GameDayTest : public hemloft::testing::BotPlayedSceneFixture {
 protected:
  GameDayTest() : BotPlayedSceneFixture(11) {}
};

// Follows one day from the rack to the recap, with the bot playing. Each PlayUntil is an ASSERT
// because the checks after it make sense only in the step it waited for.
TEST_F(GameDayTest, HeaderShowsTheDayUntilPlayAndTheRowShowsTheHandsOnSteps) {
  runner.engine().LoadSceneNow(1);
  ASSERT_TRUE(PlayUntil([] { return CurrentStepName() == "ClotheSelection"; }));
  // Fetched only after the scene has loaded and the bot has reached the rack, since the manager
  // lives in that scene.
  GameManager* gm = GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(gm->levelTracker && gm->levelText && gm->levelSliderText && gm->levelTrackerIcon);
  // At the rack the header has no day's level to tell about yet.
  EXPECT_FALSE(gm->levelTracker->activeInHierarchy());

  ASSERT_TRUE(PlayUntil([] { return CurrentStepName() == "Intro"; }));
  // Asks for the whole chain of parents, as the header is on screen only when they are active too.
  EXPECT_TRUE(gm->levelTracker->activeInHierarchy());
  EXPECT_EQ(gm->levelText->text, "Day 1");
  EXPECT_EQ(gm->levelSliderText->text, "0%");
  EXPECT_TRUE(gm->toolNotif->activeSelf());
  // The first tool on the track is the painter.
  EXPECT_EQ(gm->levelTrackerIcon->sprite, content::UnlockableIcons()[0].shadow);
  ASSERT_NE(StepsTracker::instance.get(), nullptr);
  EXPECT_FALSE(StepsTracker::instance->gameObject().activeSelf());

  ASSERT_TRUE(PlayUntil([] { return CurrentStepName() == "CutClothes"; }));
  // Kept for the rest of the day: the same tracker, with its entries, is read again at the recap.
  StepsTracker* tracker = StepsTracker::instance.get();
  EXPECT_TRUE(tracker->gameObject().activeInHierarchy());
  // Header and row take turns: the header leaves as the first hands-on step brings the row in.
  EXPECT_FALSE(gm->levelTracker->activeSelf());
  runner.Step();
  EXPECT_FLOAT_EQ(View(*tracker->cutUI).scale, 1.25f);

  ASSERT_TRUE(PlayUntil([] { return CurrentStepName() == "Outro"; }));
  EXPECT_FALSE(tracker->gameObject().activeSelf());
  // The row is hidden by now, but its entries keep their marks. A step marked as failed would have
  // no tick, so this also shows that the bot got through both steps.
  EXPECT_TRUE(View(*tracker->cutUI).ticked);
  EXPECT_TRUE(View(*tracker->resizeUI).ticked);
}

}  // namespace
