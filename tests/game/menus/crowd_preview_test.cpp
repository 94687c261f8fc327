// Renders the street's walkers through the real GL backend and checks them coarsely.

#include <gtest/gtest.h>

#include "content/templates/crowd.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "game/flow/walk_forward.h"
#include "tests/content/art/preview_stage.h"

namespace content::test {
namespace {

using namespace engine;

class CrowdPreview : public PreviewTest {};

TEST_F(CrowdPreview, EightWalkersMidStride) {
  std::vector<Template> walkers = CrowdWalkerTemplates();
  std::vector<Image> side, front;
  for (int i = 0; i < kCrowdWalkerCount; ++i) {
    GameObject& w = Instantiate(walkers[size_t(i)]);
    // Switched off so that the walker stays at the origin, where both cameras point.
    w.GetComponent<game::WalkForward>()->SetEnabled(false);
    w.GetComponent<Animator>()->Tick(0.25f);  // a quarter stride: legs apart
    side.push_back(Shoot({3.0f, 1.0f, 0.0f}, {0, 0.85f, 0}, 36.0f, 120, 240));
    front.push_back(Shoot({0.0f, 1.1f, 3.0f}, {0, 0.85f, 0}, 36.0f, 120, 240));
    // The picture has 120 x 240 = 28800 pixels, so 1500 asks for about 5% to be walker. That
    // catches a missing or tiny figure, not a wrong detail.
    EXPECT_GT(CountNonBackdrop(side.back(), 0, 0, 120, 240), 1500) << i;
    EXPECT_GT(CountNonBackdrop(front.back(), 0, 0, 120, 240), 1500) << i;
    // Removed at once, so that it does not appear in the next walker's pictures.
    DestroyImmediate(w);
  }
  Save(SideBySide(side), "crowd_side.png");
  Save(SideBySide(front), "crowd_front.png");
}

}  // namespace
}  // namespace content::test
