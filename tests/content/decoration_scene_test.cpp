// The decoration step through the real game scene, with the pointer: a tap on a choice offers
// Done at once, which sews the piece on; or the chosen piece is carried onto the garment, where
// its snap chain takes it in. Drawn through the GL backend when there is one;
// HEMLOFT_DECORATION_SHOTS=<folder> keeps the screens.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/storage/png_codec.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/steps_manager.h"
#include "game/styling/drag_to_snap.h"
#include "game/styling/select_clothe_decoration.h"
#include "tests/support/rendered_game_scene_fixture.h"
#include "tests/support/thrift_shop_player.h"

using namespace engine;
using hemloft::testing::ScreenCentreOf;

namespace {

class DecorationScene : public hemloft::testing::RenderedGameSceneFixture {
 protected:
  DecorationScene() : RenderedGameSceneFixture("HEMLOFT_DECORATION_SHOTS") {}
  void SetUp() override {
    RenderedGameSceneFixture::SetUp();
    OpenGameScene();
  }

  // Spawns the first catalogue entry (a cropped top that gets decorated) and skips to its
  // decoration step; the steps before it are other tests' business.
  game::SelectClotheDecoration* ToDecoration() {
    Destroy(gm().transform().GetChild(0).gameObject());
    gm().spawnLevel(0);
    runner.Step(3);
    gm().ShowAvatarPage(false);
    for (int guard = 0; guard < 20 && !dynamic_cast<game::SelectClotheDecoration*>(step()); ++guard) {
      game::StepsManager::instance->NextStep();
      runner.Step(2);
    }
    runner.RunFor(1.5f);  // the camera settles on the garment
    return dynamic_cast<game::SelectClotheDecoration*>(step());
  }
  static GameObject& Done(game::SelectClotheDecoration& choice) {
    return choice.selectDecorationUI->transform().parent()->Find("Done")->gameObject();
  }
  static Toggle& ChoiceButton(game::SelectClotheDecoration& choice, int index) {
    return *choice.selectDecorationUI->GetComponentsInChildren<Toggle>()[size_t(index)];
  }
  static Vec2 OnScreen(const Vec3& world) {
    const Vec3 p = Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // Press on the piece, carry it to `to` in `frames` frames, hold there `hold` frames.
  void Carry(GameObject& piece, Vec2 to, int frames, int hold) {
    const Vec2 from = OnScreen(piece.transform().position());
    runner.Press(from);
    runner.Step(2);
    for (int f = 1; f <= frames; ++f) {
      runner.MoveTo(from + (to - from) * (float(f) / float(frames)));
      runner.Step();
    }
    for (int f = 0; f < hold; ++f) runner.Step();
  }
};

// What a person does who has not found out that the piece can be carried: tap a choice, then
// the Done that shows.
struct TapCase {
  const char* name;
  int offset;  // from the wanted choice
  int wrong;   // wrong results the step adds
};
class DecorationTapOnly : public DecorationScene, public ::testing::WithParamInterface<TapCase> {};

TEST_P(DecorationTapOnly, ATappedChoiceOffersDoneWhichSewsItOnAndMovesOn) {
  const TapCase& c = GetParam();
  game::SelectClotheDecoration* choice = ToDecoration();
  ASSERT_NE(choice, nullptr);
  GameObject& done = Done(*choice);
  const int wrongBefore = gm().numOfWrongAdjustments;

  // Nothing is chosen yet: no piece is out, no choice is marked, and the line says to choose.
  for (const auto& piece : choice->decorations) EXPECT_FALSE(piece->activeSelf()) << piece->name;
  for (int i = 0; i < int(choice->decorations.size()); ++i) EXPECT_FALSE(ChoiceButton(*choice, i).isOn) << i;
  EXPECT_FALSE(done.activeSelf());
  EXPECT_EQ(choice->hint->text, choice->hintChoose);
  Shot("decoration_start.png");

  const int n = int(choice->decorations.size());
  const int picked = (choice->correctIndex + c.offset) % n;
  runner.Tap(ScreenCentreOf(ChoiceButton(*choice, picked).gameObject()));
  runner.Step(3);
  ASSERT_TRUE(done.activeInHierarchy()) << "Done shows as soon as a choice is made";
  EXPECT_EQ(choice->hint->text, choice->hintCarry);
  Shot("decoration_chosen.png");

  // A second tap on the same choice keeps it chosen.
  runner.Tap(ScreenCentreOf(ChoiceButton(*choice, picked).gameObject()));
  runner.Step(3);
  EXPECT_TRUE(ChoiceButton(*choice, picked).isOn);
  EXPECT_TRUE(done.activeInHierarchy());

  runner.Tap(ScreenCentreOf(done));
  runner.Step(3);
  EXPECT_NE(step(), choice);
  EXPECT_EQ(gm().numOfWrongAdjustments, wrongBefore + c.wrong);
  GameObject& piece = *choice->decorations[size_t(picked)];
  EXPECT_TRUE(piece.activeInHierarchy()) << "the piece stays on the garment";
  auto* drag = piece.GetComponent<game::DragToSnap>();
  ASSERT_NE(drag, nullptr);
  EXPECT_TRUE(drag->snapped());
  EXPECT_LT(glm::distance(piece.transform().position(), drag->snapper->snapParents.back()->position()), 1e-4f);
  EXPECT_TRUE(piece.transform().Find("Sewn")->Find("Stitches")->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Choices, DecorationTapOnly,
                         ::testing::Values(TapCase{"TheWantedOne", 0, 0}, TapCase{"AnotherOne", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DecorationScene, ADroppedPieceStaysLooseAndOneCarriedToItsPlaceSnapsOn) {
  game::PlayJournal::Clear();
  game::SelectClotheDecoration* choice = ToDecoration();
  ASSERT_NE(choice, nullptr);
  GameObject* done = &Done(*choice);
  const int wanted = choice->correctIndex;
  const int wrongBefore = gm().numOfWrongAdjustments;

  // Choosing shows the piece beside the garment, loose, and offers Done at once.
  std::vector<Toggle*> toggles = choice->selectDecorationUI->GetComponentsInChildren<Toggle>();
  ASSERT_GT(int(toggles.size()), wanted);
  runner.Tap(ScreenCentreOf(toggles[size_t(wanted)]->gameObject()));
  runner.Step(3);
  GameObject& piece = *choice->decorations[size_t(wanted)];
  ASSERT_TRUE(piece.activeInHierarchy());
  auto* drag = piece.GetComponent<game::DragToSnap>();
  ASSERT_NE(drag, nullptr);
  game::ObjectSnapper& snapper = *drag->snapper;
  ASSERT_EQ(snapper.snapParents.size(), 2u);
  const Transform& spot = *snapper.snapParents[1];
  EXPECT_TRUE(done->activeSelf());
  EXPECT_FALSE(snapper.enabled());
  // The pieces ride on the model, who sways a little: positions are compared on her.
  auto local = [&piece] { return piece.transform().localPosition; };
  const Vec3 loose = piece.transform().position(), looseLocal = local();
  EXPECT_GT(glm::distance(loose, spot.position()), 0.1f);
  Shot("decoration_loose.png");

  // A press away from the piece moves nothing.
  runner.Press(OnScreen(loose) + Vec2{0.0f, Screen::height * 0.2f});
  runner.Step(10);
  runner.Release();
  runner.Step(2);
  EXPECT_LT(glm::distance(local(), looseLocal), 1e-5f);

  // Carried half way and let go: it stays where it was dropped, still loose.
  const Vec2 halfWay = (OnScreen(loose) + OnScreen(snapper.snapParents[0]->position())) * 0.5f;
  Carry(piece, halfWay, 15, 10);
  runner.Release();
  runner.Step(20);
  const Vec3 dropped = local();
  EXPECT_GT(glm::distance(dropped, looseLocal), 0.05f);
  runner.Step(20);
  EXPECT_LT(glm::distance(local(), dropped), 1e-5f) << "it lies where it was dropped";
  EXPECT_FALSE(drag->caught());
  EXPECT_EQ(snapper.index_, 0);
  EXPECT_EQ(choice->hint->text, choice->hintCarry);

  // Picked up again and brought near its place: the chain pulls it on while the finger stays.
  Carry(piece, OnScreen(snapper.snapParents[0]->position()) + Vec2{6.0f, -5.0f}, 15, 0);
  EXPECT_TRUE(drag->caught());
  ASSERT_TRUE(runner.StepUntil([&] { return drag->snapped(); }, 120));
  runner.Step(2);  // the snapper reports the end of its chain on its next frame
  EXPECT_LT(glm::distance(piece.transform().position(), spot.position()), 0.004f);
  EXPECT_GT(std::abs(glm::dot(piece.transform().rotation(), spot.rotation())), 0.999f);
  EXPECT_FALSE(snapper.enabled()) << "the chain ends for good";
  EXPECT_TRUE(piece.transform().Find("Sewn")->Find("Stitches")->gameObject().activeSelf());
  EXPECT_FALSE(piece.transform().Find("Sewn")->Find("Loose")->gameObject().activeSelf());
  EXPECT_TRUE(done->activeSelf());
  EXPECT_EQ(choice->hint->text, choice->hintSewn);
  runner.Release();
  runner.Step(5);
  const Vec3 sewnAt = local();
  Shot("decoration_snapped.png");

  // Pressing again leaves it sewn where it is.
  Carry(piece, OnScreen(loose), 10, 5);
  runner.Release();
  runner.Step(2);
  EXPECT_LT(glm::distance(local(), sewnAt), 1e-5f);

  runner.Tap(ScreenCentreOf(*done));
  runner.Step(3);
  EXPECT_NE(step(), choice);
  EXPECT_EQ(gm().numOfWrongAdjustments, wrongBefore);
  EXPECT_TRUE(piece.activeInHierarchy()) << "the piece stays on the garment";
}

}  // namespace
