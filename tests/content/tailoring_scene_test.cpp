// A level's cut and resize played through the real game scene with the pointer.

#include <gtest/gtest.h>

#include <functional>

#include "app/autoplay.h"
#include "engine/anim/animator.h"
#include "engine/core/objects.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/slider.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/steps_manager.h"
#include "game/social/emoji_canvas.h"
#include "game/tailoring/clothe_cutter.h"
#include "game/tailoring/clothe_resizer.h"
#include "game/tailoring/cut_clothes.h"
#include "game/tailoring/resize_clothes.h"
#include "tests/support/bot_played_scene_fixture.h"
#include "tests/support/thrift_shop_player.h"

using namespace engine;
using namespace game;

namespace {

// Gives an empty string while there is no manager or no step, so it can be polled from the first
// frame of loading.
std::string CurrentStepName() {
  StepsManager* s = StepsManager::instance.get();
  return s && s->GetCurrentStep() ? s->GetCurrentStep()->gameObject().name : "";
}

// Returns the first direct child whose T is activated and not yet done, or null if there is none.
// A null parent also gives null, so it can be polled before the parent exists. Deeper descendants
// are not searched.
template <class T>
T* Active(Transform* parent) {
  for (int i = 0; parent && i < parent->childCount(); ++i)
    if (T* c = parent->GetChild(i).GetComponent<T>(); c && c->isActivated && !c->isDone()) return c;
  return nullptr;
}

class TailoringSceneTest : public hemloft::testing::BotPlayedSceneFixture {
 protected:
  TailoringSceneTest() : BotPlayedSceneFixture(5) {}
};

// The first day's level (crop top and jeans) plays both garments' cuts and resizes.
TEST_F(TailoringSceneTest, FirstDayCutsAndResizesItsGarmentsWithThePointer) {
  // The journal is shared static state. Clearing it makes entry 0 of Days() the day played here.
  PlayJournal::Clear();
  runner.engine().LoadSceneNow(1);
  ASSERT_TRUE(PlayUntil([] { return CurrentStepName() == "CutClothes"; }));
  EXPECT_TRUE(EmojiCanvas::instance && EmojiCanvas::instance->enabled());
  CutClothes* cut = CutClothes::instance.get();
  ASSERT_NE(cut, nullptr);
  ASSERT_TRUE(PlayUntil([&] { return Active<ClotheCutter>(cut->clotheResizerParent.get()) != nullptr; }));
  // Only the level's own garments are cut.
  runner.Step();
  EXPECT_EQ(cut->clotheResizerParent->childCount(), 2);
  // Kept for the rest of the test, because the same cutter is checked again after its step has
  // ended.
  ClotheCutter* first = Active<ClotheCutter>(cut->clotheResizerParent.get());
  // Stops the bot part way through the slide, so that the values below are sampled during the cut
  // and not after it.
  ASSERT_TRUE(PlayUntil([&] { return first->slideValue > 0.4f; }));
  // Mid-cut: the scissors snip, the line and the garment are part way.
  EXPECT_TRUE(cut->mainScissorAnimator->WasTriggered("cut"));
  const float progress = first->lineRenderer->material()->GetFloat("_Progress");
  EXPECT_GT(progress, 0.3f);
  EXPECT_LT(progress, 1.0f);
  // The first resizer stands for the whole garment. Its blend shape must be above 20 of 100 here
  // and at exactly 100 once the cut is complete.
  const Resizers& driver = first->info.resizers.front();
  EXPECT_GT(driver.clotheMesh->GetBlendShapeWeight(driver.meshBlendShapeIndex), 20.0f);

  ASSERT_TRUE(PlayUntil([] { return CurrentStepName() == "ResizeClothes"; }));
  EXPECT_TRUE(first->isDone());
  EXPECT_FLOAT_EQ(driver.clotheMesh->GetBlendShapeWeight(driver.meshBlendShapeIndex), 100.0f);
  EXPECT_TRUE(LevelManager::instance->headAnim->WasTriggered("happy"));
  ResizeClothes* resize = ResizeClothes::instance.get();
  ASSERT_TRUE(PlayUntil([&] { return Active<ClotheResizer>(resize->clotheResizerParent.get()) != nullptr; }));
  // Fetched while the adjustment is active; once done, Active would skip it and could return
  // another garment's resizer or null.
  ClotheResizer* fit = Active<ClotheResizer>(resize->clotheResizerParent.get());
  EXPECT_TRUE(fit->gauge.sliderParent->activeInHierarchy());
  // Misses add further releases, so the length of this step varies. It counts as over as soon as
  // another step's name is current.
  ASSERT_TRUE(PlayUntil([] { return CurrentStepName() != "ResizeClothes"; }, 8000));
  EXPECT_TRUE(fit->isDone());

  // The journal has every verdict of the two steps.
  GameManager* gm = GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  gm->NextLevel();
  ASSERT_FALSE(PlayJournal::Days().empty());
  const Json& day = PlayJournal::Days()[0];
  // Both counts stay 0 if the journal lacks the step, so a missing entry fails the checks below.
  size_t cuts = 0, fits = 0;
  for (const Json& step : day["steps"]) {
    if (step["name"] == "CutClothes") cuts = step["verdicts"].size();
    if (step["name"] == "ResizeClothes") fits = step["verdicts"].size();
  }
  // Two garments with one cut verdict each make exactly two.
  EXPECT_EQ(cuts, 2u);
  // One verdict per release: at least one per adjustment, more after misses.
  EXPECT_GE(fits, 2u);
}

}  // namespace
