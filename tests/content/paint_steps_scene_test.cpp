// The colouring and printing steps in the real game scene, played with the pointer like a person
// would; what was painted is read back from the garment's layers and stays there afterwards.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/autoplay.h"
#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/paint/paint_surface.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "game/flow/steps_manager.h"
#include "game/tailoring/coloring.h"
#include "game/tailoring/line_cut_step.h"
#include "game/tailoring/printing.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/thrift_shop_player.h"

using namespace engine;

namespace {

// Painted texels of a layer (any alpha).
int Painted(const PaintLayer& layer) {
  const Image image = layer.ReadBack();
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) n += image.At(x, y)[3] > 0;
  return n;
}

// The catalogue entries played here: one that sprays and prints after resizing and steaming, and
// one that opens with a quick line cut and sprays next.
constexpr int kSprayAndPrintLevel = 2;
constexpr int kLineCutThenSprayLevel = 13;

class PaintScene : public hemloft::testing::GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    UseLevel(kSprayAndPrintLevel);
  }
  // Every rack slot holds catalogue entry `level`.
  void UseLevel(int level) {
    for (auto key : {game::keys::Cloth1Rack, game::keys::Cloth2Rack, game::keys::Cloth3Rack}) Prefs::SetInt(key, level);
  }
  game::Step* Current() {
    game::StepsManager* steps = game::StepsManager::instance.get();
    return steps ? steps->GetCurrentStep() : nullptr;
  }
  template <class T>
  T* PlayUntil() {
    for (int i = 0; i < 30000; ++i) {
      services.DeliverAll();
      if (auto* step = dynamic_cast<T*>(Current())) {
        runner.Release();
        runner.Step(40);  // the bot's last gesture is over; the step is ours
        return step;
      }
      if (!hemloft::testing::PlayThriftShop(runner)) bot.BeforeFrame();
      runner.Step();
    }
    return nullptr;
  }
  // The running step's screen.
  Transform& StepScreen() {
    game::StepsManager& steps = *game::StepsManager::instance;
    return steps.stepUI->transform().GetChild(steps.GetCurrentStepIndex());
  }
  // The row's choice whose swatch shows what the wish card shows, as a person matches them.
  int ChoiceLikeTheWish() {
    Transform* wish = StepScreen().Find("Wish/Icon");
    Transform* buttons = StepScreen().Find("Choices/Panel/Row/Buttons");
    if (!wish || !buttons) return -1;
    const auto& wanted = wish->gameObject().GetComponent<UIImage>()->sprite;
    for (int i = 0; i < buttons->childCount(); ++i)
      if (buttons->GetChild(i).GetChild(0).gameObject().GetComponent<UIImage>()->sprite == wanted) return i;
    return -1;
  }
  // The named button of the running step's screen, on screen.
  Vec2 ButtonAt(game::Step& step, const std::string& path) {
    game::StepsManager& steps = *game::StepsManager::instance;
    Transform* screen = &steps.stepUI->transform().GetChild(steps.GetCurrentStepIndex());
    Transform* t = screen->Find(path);
    EXPECT_NE(t, nullptr) << path << " on " << step.gameObject().name;
    auto p = t ? app::PressablePoint(t->gameObject().GetComponent<Button>()) : std::nullopt;
    EXPECT_TRUE(p.has_value()) << path << " cannot be pressed";
    return p.value_or(Vec2(0.0f));
  }
  void TapAt(Vec2 at) {
    runner.Tap(at);
    runner.Step(5);
  }
  // Hold on the middle of the picture, wait for the tool, and drag it side to side.
  void DragTool(int frames) {
    const Vec2 centre{Screen::width * 0.5f, Screen::height * 0.55f};
    runner.Press(centre);
    runner.Step(40);
    for (int f = 0; f < frames; ++f) {
      runner.MoveTo(centre + Vec2{std::sin(float(f) * 0.12f) * Screen::width * 0.15f,
                                  std::sin(float(f) * 0.03f) * Screen::height * 0.05f});
      runner.Step();
    }
    runner.Release();
    runner.Step(3);
  }
  app::AutoplayDriver bot{runner.engine(), 7};
};

TEST_F(PaintScene, SprayingAndPrintingWithThePointerPaintTheGarmentForTheRestOfTheLevel) {
  runner.engine().LoadSceneNow(1);
  game::Coloring* coloring = PlayUntil<game::Coloring>();
  ASSERT_NE(coloring, nullptr) << "no colouring step";
  ASSERT_EQ(coloring->objectsToAffect.size(), 1u);
  GameObject& garment = *coloring->objectsToAffect[0];
  PaintSurface& surface = *garment.GetComponent<PaintSurface>();
  PaintLayer& colour = *surface.layer(kColorLayer);
  PaintLayer& print = *surface.layer(kPrintLayer);
  EXPECT_TRUE(colour.enabled());
  const int wrongBefore = game::GameManager::instance->numOfWrongAdjustments;

  // A long press on the wanted colour's button picks it and sprays nothing.
  const Vec2 wanted = ButtonAt(*coloring, "Choices/Panel/Row/Buttons/Choice" + std::to_string(coloring->correctIndex));
  runner.Press(wanted);
  runner.Step(60);
  runner.Release(wanted);
  runner.Step(40);
  EXPECT_EQ(coloring->currentIndex, coloring->correctIndex);
  EXPECT_EQ(Painted(colour), 0);
  EXPECT_FALSE(coloring->isWin);

  DragTool(150);
  EXPECT_TRUE(coloring->isWin);
  const int sprayed = Painted(colour);
  EXPECT_GT(sprayed, 2000);
  // The sprayed texels carry the wanted colour.
  const Color want = coloring->paintColors[size_t(coloring->correctIndex)];
  const Image image = colour.ReadBack();
  int matching = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (const std::uint8_t* p = image.At(x, y); p[3] > 0)
        matching += std::abs(p[0] / 255.0f - want.r) < 0.03f && std::abs(p[2] / 255.0f - want.b) < 0.03f;
  EXPECT_GT(matching, sprayed * 9 / 10);
  TapAt(ButtonAt(*coloring, "Done"));
  EXPECT_TRUE(coloring->isDone);

  game::Printing* printing = PlayUntil<game::Printing>();
  ASSERT_NE(printing, nullptr) << "no printing step";
  EXPECT_TRUE(colour.enabled());  // the spray is still on the garment
  EXPECT_EQ(Painted(colour), sprayed);
  GameObject& confirm = *printing->confirmationButton;
  EXPECT_FALSE(confirm.activeSelf());
  // A wrong pattern first, rolled on, then taken back.
  const int n = int(printing->texture.size());
  TapAt(ButtonAt(*printing, "Choices/Panel/Row/Buttons/Choice" + std::to_string((printing->correctIndex + 1) % n)));
  DragTool(120);
  EXPECT_TRUE(confirm.activeSelf());
  EXPECT_GT(Painted(print), 500);
  runner.Step(20);
  TapAt(ButtonAt(*printing, "Undo"));
  EXPECT_EQ(Painted(print), 0);
  EXPECT_FALSE(confirm.activeSelf());
  runner.Step(20);  // the patterns come back
  TapAt(ButtonAt(*printing, "Choices/Panel/Row/Buttons/Choice" + std::to_string(printing->correctIndex)));
  DragTool(120);
  const int printed = Painted(print);
  EXPECT_GT(printed, 500);
  TapAt(ButtonAt(*printing, "Done"));
  EXPECT_TRUE(printing->isDone);
  EXPECT_EQ(game::GameManager::instance->numOfWrongAdjustments, wrongBefore);

  // Later steps still show both.
  runner.RunFor(1.2f);
  EXPECT_NE(Current(), printing);
  EXPECT_TRUE(print.enabled());
  EXPECT_TRUE(colour.enabled());
  EXPECT_EQ(Painted(print), printed);
}

TEST_F(PaintScene, ThePaletteTakesATapAsSoonAsTheSprayStepOpensAfterAQuickFirstStep) {
  UseLevel(kLineCutThenSprayLevel);
  runner.engine().LoadSceneNow(1);
  ASSERT_NE(PlayUntil<game::LineCutStep>(), nullptr) << "no line cut";
  // Held down, the cut runs along its line and the spray step opens.
  runner.Press({Screen::width * 0.5f, Screen::height * 0.5f});
  ASSERT_TRUE(runner.StepUntil([&] { return dynamic_cast<game::Coloring*>(Current()) != nullptr; }, 900));
  runner.Release();
  runner.Step(2);
  auto* coloring = dynamic_cast<game::Coloring*>(Current());
  GameObject* wipe = GameObject::Find("Transition");
  ASSERT_TRUE(wipe && wipe->activeInHierarchy()) << "the day's opening wipe is gone: the quick start is not played";

  const int wanted = ChoiceLikeTheWish();
  ASSERT_GE(wanted, 0) << "no swatch looks like the wish";
  EXPECT_EQ(wanted, coloring->correctIndex);
  TapAt(ButtonAt(*coloring, "Choices/Panel/Row/Buttons/Choice" + std::to_string(wanted)));
  EXPECT_EQ(coloring->currentIndex, wanted);
}

}  // namespace
