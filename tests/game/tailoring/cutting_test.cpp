/*
 * Plays cutting steps frame by frame and checks how holding, releasing and pressing again move
 * each cut along. The fixture builds a level with one CutClothes step, and AddCut hangs cuts under
 * its parent object before the level starts. While a cut is active, holding the finger advances
 * its line, the scissors' motion and a blend shape of the garment together. When one cut is done
 * the next child takes over, and after the last the following step begins. Twenty frames make one
 * second here.
 */
#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "game/services/tweener.h"
#include "game/tailoring/clothe_cutter.h"
#include "game/tailoring/cut_clothes.h"
#include "tests/game/tailoring/tailoring_fixture.h"

using namespace engine;
using namespace game;

namespace {

// A cutting step whose cuts each shorten the one garment and fly its piece away.
class CuttingTest : public tailoring_test::TailoringFixture {
 protected:
  void SetUp() override {
    cut = &MakeLevel<CutClothes>();
    GameObject& scissors = GameObject::Create("Scissors", &cut->transform());
    cut->mainScissor = scissors.AddComponent<Tweener>();
    cut->mainScissorAnimator = scissors.AddComponent<Animator>();
    GameObject& origin = GameObject::Create("Origin", &cut->transform());
    origin.transform().localPosition = {1, 2, 3};
    cut->scissorModelOrigin = origin.transform();
    cut->ScissorAnimator = GameObject::Create("Path", &cut->transform()).AddComponent<Animator>();
    cut->clotheResizerParent = GameObject::Create("Cuts", &cut->transform()).transform();
  }

  // Adds a cut as the last child, so the order of calls is the order of cutting. The start and end
  // values bound the part of the progress over which blend shape 0 goes from 0 to 100. Call it
  // before the level starts.
  ClotheCutter& AddCut(const std::string& name, float start = 0.0f, float end = 1.0f) {
    GameObject& o = GameObject::Create(name, &*cut->clotheResizerParent);
    auto& c = o.AddComponent<ClotheCutter>();
    c.info.sliderSpeed = 1.3f;  // one second of holding
    c.info.resizers = {Resizers{*garment, 0, BlendShapeDirection::positive, start, end, 1.0f}};
    c.info.resizerCam = GameObject::Create("Cam", &o.transform()).AddComponent<VirtualCamera>();
    c.flyRenderer = *garment;
    // A different shape from the one the cut resizes, so the flying piece can be checked apart
    // from the shortened garment.
    c.cutFlyBlendshapeIndex = 3;
    GameObject& lineParent = GameObject::Create("LineGroup", &o.transform());
    // Hidden at first, so a test can see that activating the cut is what shows the line.
    lineParent.SetActive(false);
    auto& line = GameObject::Create("Line", &lineParent.transform()).AddComponent<LineRenderer>();
    line.SetPositions({{0, 0, 0}, {1, 0, 0}});
    line.SetSharedMaterial(Material::Create(shaders::kCutLine));
    c.lineRenderer = line;
    c.scissorAnimator = o.transform();
    return c;
  }

  // Starts the level; the first cut reacts to the finger after its 0.1 s and 1 s of set-up.
  void StartAndWaitForTheFirstCut() {
    steps->StartLevel();
    // Runs 0.1 s beyond the 1.1 s of set-up, so no test depends on the exact frame of activation.
    runner.RunFor(1.2f);
  }

  float Progress(ClotheCutter& c) { return c.lineRenderer->material()->GetFloat("_Progress"); }

  CutClothes* cut = nullptr;
};

TEST_F(CuttingTest, HoldingForTheCutsDurationFinishesIt) {
  ClotheCutter& c = AddCut("Hem");
  StartAndWaitForTheFirstCut();
  ASSERT_TRUE(c.isActivated);
  EXPECT_TRUE(c.lineRenderer->transform().parent()->gameObject().activeSelf());
  EXPECT_EQ(cut->mainScissor->target.get(), &c.transform());
  runner.Press({100, 100});
  // 19 frames of 0.05 s give a progress of 0.95, one frame short of the end.
  runner.Step(19);
  EXPECT_FALSE(c.isDone());
  EXPECT_NEAR(Progress(c), 0.95f, 1e-4f);
  EXPECT_NEAR(cut->ScissorAnimator->GetFloat("motionTime"), 0.95f, 1e-4f);
  runner.Step();
  EXPECT_TRUE(c.isDone());
  // The slide value rests at 0.99 when the cut is done, so completion must not be tested as
  // slideValue reaching 1.
  EXPECT_FLOAT_EQ(c.slideValue, 0.99f);
  EXPECT_FLOAT_EQ(Progress(c), 1.0f);  // the line shows the whole cut
  EXPECT_FLOAT_EQ(garment->GetBlendShapeWeight(0), 100.0f);
  EXPECT_EQ(c.currentResult, "green");
  EXPECT_TRUE(runtime->headAnim->WasTriggered("happy"));
  EXPECT_EQ(cut->mainScissor->target.get(), cut->scissorModelOrigin.get());
  runner.RunFor(1.1f);
  EXPECT_FLOAT_EQ(garment->GetBlendShapeWeight(3), 100.0f);  // the piece has flown
}

TEST_F(CuttingTest, ReleasingPausesTheCutAndPressingResumesIt) {
  ClotheCutter& c = AddCut("Hem", 0.2f, 0.6f);
  StartAndWaitForTheFirstCut();
  runner.Press({100, 100});
  // 8 frames of 0.05 s bring the progress to 0.4, and the ten frames after the release must add
  // nothing.
  runner.Step(8);
  runner.Release();
  runner.Step(10);
  EXPECT_NEAR(c.slideValue, 0.4f, 1e-4f);
  EXPECT_TRUE(cut->mainScissorAnimator->WasTriggered("idle"));
  // The drive reads the progress at the start of the frame: 0.4 of a shape morphing from 0.2 to 0.6.
  EXPECT_NEAR(garment->GetBlendShapeWeight(0), 50.0f, 1e-2f);
  runner.Press({100, 100});
  // 8 frames before the pause and 11 now make 19, or 0.95. The next one is the twentieth and
  // finishes the cut.
  runner.Step(11);
  EXPECT_FALSE(c.isDone());
  runner.Step();
  EXPECT_TRUE(c.isDone());
}

TEST_F(CuttingTest, CutsRunInChildOrderSkippedOnesAreRemovedAndTheStepEndsAfterTheLast) {
  ClotheCutter& first = AddCut("First");
  ClotheCutter& skipped = AddCut("Skipped");
  skipped.skip = true;
  GameObject& hidden = AddCut("Hidden").gameObject();
  hidden.SetActive(false);
  ClotheCutter& last = AddCut("Last");
  StartAndWaitForTheFirstCut();
  // Four cuts were added. The skipped one and the inactive one are gone, which leaves First and
  // Last.
  EXPECT_EQ(cut->clotheResizerParent->childCount(), 2);
  EXPECT_TRUE(first.isActivated);
  EXPECT_FALSE(last.isActivated);
  runner.Press({100, 100});
  runner.Step(20);
  EXPECT_TRUE(first.isDone());
  runner.RunFor(2.2f);  // done routine, then the next cut's start
  EXPECT_TRUE(last.isActivated);
  EXPECT_FALSE(after->started);
  // Held for a whole cut's duration, yet nothing advances: each cut needs a press of its own,
  // hence the release and new press below.
  runner.Step(20);  // a finger still down from the last cut does not cut
  EXPECT_FALSE(last.isDone());
  runner.Release();
  runner.Step();
  runner.Press({100, 100});
  runner.Step(20);
  EXPECT_TRUE(last.isDone());
  // Shown on purpose just before the end, so that its being hidden proves the step did it.
  hand->SetActive(true);
  runner.RunFor(1.1f);
  EXPECT_TRUE(after->started);
  EXPECT_FALSE(hand->activeSelf());
}

TEST_F(CuttingTest, AStepWithEveryCutSkippedEndsAfterATenthOfASecond) {
  AddCut("Skipped").skip = true;
  steps->StartLevel();
  // One frame is 0.05 s, still inside the tenth of a second. Two more make 0.15 s and pass it.
  runner.Step();
  EXPECT_FALSE(after->started);
  runner.Step(2);
  EXPECT_TRUE(after->started);
}

// Free-hand: only the hidden gauge would move; the first release ends the cut where it stands.
TEST_F(CuttingTest, AFreeHandCutEndsOnTheFirstRelease) {
  ClotheCutter& c = AddCut("Hem");
  c.info.freeHandControl = true;
  StartAndWaitForTheFirstCut();
  runner.Press({100, 100});
  runner.Step(3);
  EXPECT_FALSE(c.isDone());
  runner.Release();
  runner.Step();
  EXPECT_TRUE(c.isDone());
  // The cut counts as done with its slide value still at 0, so done does not imply any slide
  // progress.
  EXPECT_FLOAT_EQ(c.slideValue, 0.0f);
}

}  // namespace
