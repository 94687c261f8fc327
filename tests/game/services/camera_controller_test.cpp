/*
 * Tests a camera controller that moves between viewpoints, switches the objects tied to the
 * current step and keeps an offset that follows a drag. SetUp builds the rig inside a template, so
 * the controller's references are set before it wakes, and the tests then drive it with method
 * calls and stepped frames.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "game/services/camera_controller.h"

using namespace engine;
using game::CameraController;

namespace {

class CameraControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Template t{"Camera", [this](GameObject& root) {
                 auto& viewpoints = GameObject::Create("Viewpoints");
                 for (int i = 0; i < 3; ++i) {
                   // The viewpoints lie at x = 0, 10 and 20, each with a child 5 above it, so step
                   // 1 with sub-step 0 is at (10, 5, 0).
                   auto& v = GameObject::Create("v" + std::to_string(i), &viewpoints.transform());
                   v.transform().localPosition = {float(i) * 10.0f, 0, 0};
                   GameObject::Create("sub", &v.transform()).transform().localPosition = {0, 5, 0};
                 }
                 auto& parent = GameObject::Create("Parent");
                 for (int i = 0; i < 3; ++i) GameObject::Create("p" + std::to_string(i), &parent.transform());
                 auto& cc = root.AddComponent<CameraController>();
                 cc.steps = viewpoints;
                 cc.stepsParents = {Ref<GameObject>(parent)};
                 for (int i = 0; i < 3; ++i) {
                   auto& g = GameObject::Create("g" + std::to_string(i));
                   cc.stepsGroup.push_back(g);
                 }
                 this->parent = &parent;
               }};
    cc = Instantiate(t).GetComponent<CameraController>();
  }
  HeadlessRunner runner{0.1f};
  CameraController* cc = nullptr;
  GameObject* parent = nullptr;
};

TEST_F(CameraControllerTest, StepsClampAtBothEnds) {
  EXPECT_EQ(CameraController::Instance.get(), cc);
  cc->PrevStep();
  EXPECT_EQ(cc->step, 0);
  cc->SetFinalStep();
  cc->NextStep();
  // Steps run from 0 to 2, and a call past either end leaves the step where it is.
  EXPECT_EQ(cc->step, 2);
  EXPECT_TRUE(cc->stepsGroup[2]->activeSelf());
  EXPECT_FALSE(cc->stepsGroup[0]->activeSelf());
  EXPECT_TRUE(parent->transform().GetChild(2).gameObject().activeSelf());
  EXPECT_FALSE(parent->transform().GetChild(1).gameObject().activeSelf());
}

TEST_F(CameraControllerTest, DirectJumpAndSmoothGlide) {
  cc->ToStepDirect(1);
  EXPECT_EQ(cc->transform().position(), Vec3(10, 0, 0));
  cc->SetSubStep(0);
  runner.Step(2);  // Start, then one glide frame
  // The target height is 5: a value of 0 would mean no movement, and 5 a jump instead of a glide.
  EXPECT_GT(cc->transform().position().y, 0.0f);
  EXPECT_LT(cc->transform().position().y, 5.0f);
  cc->SetSmooth(false);
  runner.Step();
  EXPECT_EQ(cc->transform().position(), Vec3(10, 5, 0));
}

TEST_F(CameraControllerTest, ZeroDragPullsTheOffsetBack) {
  runner.Step();
  cc->SetDirection({1, 0, 0});
  EXPECT_NEAR(cc->offset.x, 0.1f, 1e-5);  // halfway to 0.2 at 5/s over 0.1 s
  cc->SetDirection({0, 0, 0});
  // The target is now 0 and the factor is the same 5 * 0.1 = 0.5, so 0.1 drops to 0.05.
  EXPECT_NEAR(cc->offset.x, 0.05f, 1e-5);
  cc->SetDirection({1e-7f, 0, 0});  // too short to count as a direction
  // Had the tiny vector been scaled up to full length, the offset would have moved halfway to 0.2
  // again, giving 0.125.
  EXPECT_NEAR(cc->offset.x, 0.025f, 1e-5);
}

}  // namespace
