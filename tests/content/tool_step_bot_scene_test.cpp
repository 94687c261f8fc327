// The built-in player at the hand-held tool steps of real levels, in both of its styles: each step
// ends well within the time a person is given, and a decoration ends up sewn on the garment.
// Level 27 matters most: its decoration step follows a step framed from far away, so the camera
// is still moving in while the first piece is carried.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/autoplay.h"
#include "engine/core/objects.h"
#include "game/flow/game_manager.h"
#include "game/flow/steps_manager.h"
#include "game/styling/drag_to_snap.h"
#include "game/styling/select_clothe_decoration.h"
#include "game/tailoring/iron_deformer.h"
#include "game/tailoring/ironing.h"
#include "tests/support/game_scene_fixture.h"

using namespace engine;

namespace {

enum class Kind { Steam, Smooth, Decorate };

struct ToolCase {
  const char* name;
  int level;
  Kind kind;
  app::AutoplayStyle style;
  unsigned seed;
};

bool IsKind(game::Step* step, Kind kind) {
  switch (kind) {
    case Kind::Steam: return dynamic_cast<game::Ironing*>(step) != nullptr;
    case Kind::Smooth: return step && step->GetComponentInChildren<game::IronDeformer>() != nullptr;
    case Kind::Decorate: return dynamic_cast<game::SelectClotheDecoration*>(step) != nullptr;
  }
  return false;
}

class ToolStepBot : public hemloft::testing::GameSceneFixture, public ::testing::WithParamInterface<ToolCase> {
 protected:
  game::Step* Current() {
    game::StepsManager* steps = game::StepsManager::instance.get();
    return steps ? steps->GetCurrentStep() : nullptr;
  }
  // Frames played until `done` holds, or -1 when `maxFrames` run out first.
  int PlayUntil(app::AutoplayDriver& bot, const std::function<bool()>& done, int maxFrames) {
    for (int f = 0; f < maxFrames; ++f) {
      services.DeliverAll();
      if (done()) return f;
      bot.BeforeFrame();
      runner.Step();
    }
    return -1;
  }
};

TEST_P(ToolStepBot, FinishesTheStepWellWithinAPersonsTime) {
  const ToolCase& c = GetParam();
  runner.engine().LoadSceneNow(1);
  runner.Step(2);
  game::GameManager& gm = *game::GameManager::instance;
  Destroy(gm.transform().GetChild(0).gameObject());
  gm.spawnLevel(c.level);
  runner.Step(3);
  gm.ShowAvatarPage(false);
  app::AutoplayDriver bot(runner.engine(), c.seed, nullptr, c.style);

  ASSERT_GE(PlayUntil(bot, [&] { return IsKind(Current(), c.kind); }, 60 * 240), 0) << "the step never came";
  game::Step* step = Current();
  const int frames = PlayUntil(bot, [&] { return Current() != step; }, 60 * 90);
  ASSERT_GE(frames, 0) << "the step still stood after 90 s";

  if (auto* choice = dynamic_cast<game::SelectClotheDecoration*>(step)) {
    GameObject& piece = *choice->decorations[size_t(choice->currentIndex)];
    EXPECT_TRUE(piece.activeInHierarchy());
    EXPECT_TRUE(piece.GetComponent<game::DragToSnap>()->snapped()) << "the piece is sewn on";
  }
}

constexpr auto kDefault = app::AutoplayStyle::Default;
constexpr auto kPerson = app::AutoplayStyle::Person;

INSTANTIATE_TEST_SUITE_P(
    Levels, ToolStepBot,
    ::testing::Values(ToolCase{"SteamDefault", 0, Kind::Steam, kDefault, 1},
                      ToolCase{"SteamPerson", 0, Kind::Steam, kPerson, 1},
                      ToolCase{"SmoothDefault", 3, Kind::Smooth, kDefault, 2},
                      ToolCase{"SmoothPerson", 3, Kind::Smooth, kPerson, 2},
                      ToolCase{"DecorateAfterAFarFramingDefault", 27, Kind::Decorate, kDefault, 127},
                      ToolCase{"DecorateAfterAFarFramingDefaultOtherSeed", 27, Kind::Decorate, kDefault, 427},
                      ToolCase{"DecorateAfterAFarFramingPerson", 27, Kind::Decorate, kPerson, 127},
                      ToolCase{"DecorateAfterAFarFramingPersonOtherSeed", 27, Kind::Decorate, kPerson, 527},
                      ToolCase{"DecorateDefault", 0, Kind::Decorate, kDefault, 3},
                      ToolCase{"DecoratePerson", 0, Kind::Decorate, kPerson, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
