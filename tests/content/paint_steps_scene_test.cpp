// The colouring, printing, paint-over and recolouring steps in the real game scene, played with
// the pointer like a person would: swatches tapped where they are drawn, the tool pressed and
// dragged on the garment; what was painted is read back from the garment's layers. Also the bot
// at these steps, in both styles.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "app/autoplay.h"
#include "app/autoplay_style.h"
#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/paint/paint_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "game/flow/steps_manager.h"
#include "game/styling/free_movement_drag.h"
#include "game/tailoring/coloring.h"
#include "game/tailoring/line_cut_step.h"
#include "game/tailoring/printing.h"
#include "game/tailoring/tool_step.h"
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

// Whether texel (u, v) of a layer, or one a few texels from it, has paint (a print's pattern
// has gaps).
bool PaintedNear(const PaintLayer& layer, Vec2 uv) {
  const Image image = layer.ReadBack();
  const int cx = int(uv.x * float(image.width)), cy = int(uv.y * float(image.height));
  for (int y = cy - 6; y <= cy + 6; ++y)
    for (int x = cx - 6; x <= cx + 6; ++x)
      if (x >= 0 && y >= 0 && x < image.width && y < image.height && image.At(x, y)[3] > 0) return true;
  return false;
}

// Where `garment` is drawn under a screen point: the camera's ray through it meets the garment
// before anything else.
std::optional<RaycastHit> GarmentUnder(Vec2 at, const GameObject& garment) {
  Camera* camera = Camera::main();
  RaycastHit hit;
  if (!camera || !Physics::Raycast(camera->ScreenPointToRay({at.x, at.y, 0.0f}), hit, 100.0f)) return std::nullopt;
  if (!hit.collider || &hit.collider->gameObject() != &garment) return std::nullopt;
  return hit;
}

// The garment's box on screen (its bounds' corners projected), as a point of it by fractions.
Vec2 OnGarment(const GameObject& garment, Vec2 fraction) {
  const Bounds b = garment.GetComponent<Renderer>()->bounds();
  Vec2 lo{1e9f}, hi{-1e9f};
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z);
    const Vec3 s = Camera::main()->WorldToScreenPoint(corner);
    lo = glm::min(lo, Vec2(s.x, s.y));
    hi = glm::max(hi, Vec2(s.x, s.y));
  }
  return lo + (hi - lo) * fraction;
}

// The garment the level's tools work on.
GameObject* FirstGarmentOfTheLevel() {
  game::GameManager* gm = game::GameManager::instance.get();
  if (!gm) return nullptr;
  for (const auto& g : gm->clothes)
    if (GameObject* garment = g.get()) return garment;
  return nullptr;
}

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

TEST_F(PaintScene, NothingUnseenTakesTheFingerOverTheGarmentAfterTheDaysVerdicts) {
  // Resizing and steaming come first, and their verdicts show and fade over the garment.
  runner.engine().LoadSceneNow(1);
  game::Coloring* coloring = PlayUntil<game::Coloring>();
  ASSERT_NE(coloring, nullptr) << "no colouring step";
  runner.Step(120);
  GameObject& garment = *coloring->objectsToAffect[0];
  GameObject* badge = GameObject::Find("PlayerFeedback");
  ASSERT_TRUE(badge && badge->activeInHierarchy()) << "no verdict was shown: the case is not played";

  int unseen = 0;
  std::string what;
  for (float y = 0.1f; y < 1.0f; y += 0.05f)
    for (float x = 0.1f; x < 1.0f; x += 0.05f) {
      const Vec2 at = OnGarment(garment, {x, y});
      if (!GarmentUnder(at, garment)) continue;
      for (const RaycastResult& r : EventSystem::RaycastAll(at))
        if (Graphic* g = r.graphic.get(); g && g->color.a < 0.05f) ++unseen, what = g->gameObject().name;
    }
  EXPECT_EQ(unseen, 0) << "an invisible " << what << " takes the finger over the garment";

  // Where the badge was (its lower part lies on the chest), the gun comes under the finger.
  const auto corners = static_cast<RectTransform&>(badge->transform()).GetWorldCorners();
  const Vec2 where{(corners[0].x + corners[2].x) * 0.5f, corners[0].y + (corners[2].y - corners[0].y) * 0.2f};
  ASSERT_TRUE(GarmentUnder(where, garment)) << "the badge is not over the garment";
  runner.Press(where);
  runner.Step(60);
  const Vec3 tip = Camera::main()->WorldToScreenPoint(coloring->toolTarget->position());
  EXPECT_LT(glm::distance(Vec2(tip.x, tip.y), where), float(Screen::width) * 0.02f);
  runner.Release();
}

// A press and a drag from the middle of the garment on screen, by fractions of the screen (y up).
struct ToolGesture {
  const char* name;
  Vec2 from, to;
  bool underFinger;  // false: the finger ends off the garment, past the tool's reach
};
constexpr ToolGesture kToolGestures[] = {
    {"pressed away from the tool, then down and across", {-0.08f, 0.06f}, {0.06f, -0.07f}, true},
    {"up the garment", {0.07f, -0.03f}, {-0.04f, 0.07f}, true},
    {"side to side", {-0.09f, 0.0f}, {0.09f, 0.02f}, true},
    {"off the side of the screen", {0.0f, 0.0f}, {0.9f, 0.0f}, false},
};

struct ToolCase {
  const char* name;
  int level;
  const char* step;
};
void PrintTo(const ToolCase& c, std::ostream* out) { *out << c.name; }

class ToolUnderTheFinger : public PaintScene, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolUnderTheFinger, PressingOnTheGarmentBringsTheToolUnderTheFingerAndItFollowsTheDrag) {
  UseLevel(GetParam().level);
  runner.engine().LoadSceneNow(1);
  game::ToolStep* step = nullptr;
  for (int i = 0; i < 30000 && !step; ++i) {
    services.DeliverAll();
    if (game::Step* s = Current(); s && s->gameObject().name == GetParam().step) step = dynamic_cast<game::ToolStep*>(s);
    if (step) break;
    if (!hemloft::testing::PlayThriftShop(runner)) bot.BeforeFrame();
    runner.Step();
  }
  ASSERT_NE(step, nullptr) << "no " << GetParam().step << " step";
  runner.Release();
  runner.Step(90);  // the bot's last gesture is over and the camera has settled
  ASSERT_EQ(step->objectsToAffect.size(), 1u);
  GameObject& garment = *step->objectsToAffect[0];
  const int layerIndex = GetParam().step == std::string("Coloring") ? kColorLayer : kPrintLayer;
  PaintLayer& layer = *garment.GetComponent<PaintSurface>()->layer(layerIndex);
  Transform& tool = *step->toolTarget;
  game::FreeMovementDrag& drag = *step->toolTargetScript;
  // What the finger covers: the tool's tip within this many pixels of it.
  const float reach = float(Screen::width) * 0.02f;
  auto expectUnder = [&](Vec2 finger, const char* when) {
    const std::optional<RaycastHit> hit = GarmentUnder(finger, garment);
    ASSERT_TRUE(hit.has_value()) << when << ": the garment is not drawn at " << finger.x << "," << finger.y;
    const Vec3 tip = Camera::main()->WorldToScreenPoint(tool.position());
    EXPECT_LT(glm::distance(Vec2(tip.x, tip.y), finger), reach) << when;
    EXPECT_TRUE(PaintedNear(layer, hit->textureCoord)) << when << ": nothing painted under the finger";
  };

  for (const ToolGesture& g : kToolGestures) {
    SCOPED_TRACE(g.name);
    layer.Clear();
    const Vec2 screen{float(Screen::width), float(Screen::height)};
    const Vec2 middle = OnGarment(garment, {0.5f, 0.5f});
    const Vec2 from = middle + g.from * screen, to = middle + g.to * screen;
    runner.Press(from);
    runner.Step(45);  // the tool comes on
    expectUnder(from, "pressed");
    for (int f = 1; f <= 40; ++f) {
      runner.MoveTo(from + (to - from) * (float(f) / 40.0f));
      runner.Step();
    }
    runner.Step(20);  // held still, the tool catches up
    if (g.underFinger) {
      expectUnder(to, "dragged");
    } else {
      const Vec3 origin = drag.transform().localPosition;
      EXPECT_LE(origin.x, std::max(drag.xPosMinMax.x, drag.xPosMinMax.y) + 1e-4f) << "past the framing's limits";
      EXPECT_LE(glm::distance(Vec2(Camera::main()->WorldToScreenPoint(tool.position())), to), float(Screen::width))
          << "the tool is lost";
    }
    runner.Release();
    runner.Step(5);
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolUnderTheFinger,
                         ::testing::Values(ToolCase{"SprayGun", kLineCutThenSprayLevel, "Coloring"},
                                           ToolCase{"Roller", kSprayAndPrintLevel, "Printing"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The instruction of each step with a row of choices stays clear of the row and of the buttons
// above it, so it can be read.
struct HintCase {
  const char* screen;
  int level;
};
void PrintTo(const HintCase& c, std::ostream* out) { *out << c.screen; }
class HintClearOfTheRow : public PaintScene, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintClearOfTheRow, TheHintIsNotUnderTheChoicesOrTheButtons) {
  UseLevel(GetParam().level);
  runner.engine().LoadSceneNow(1);
  runner.Step(5);
  game::GameManager& gm = *game::GameManager::instance;
  Destroy(gm.transform().GetChild(0).gameObject());
  gm.spawnLevel(GetParam().level);
  runner.Step(2);
  game::StepsManager& steps = *game::StepsManager::instance;
  Transform* entry = steps.stepUI->transform().Find(std::string(GetParam().screen) + "UI");
  ASSERT_NE(entry, nullptr);
  GameObject* screen = &entry->gameObject();
  screen->SetActive(true);
  Canvas::ForceUpdateCanvases();
  auto box = [](Transform& t) {
    auto c = static_cast<RectTransform&>(t).GetWorldCorners();
    return std::array<Vec2, 2>{Vec2(std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y)),
                               Vec2(std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y))};
  };
  auto overlap = [](const std::array<Vec2, 2>& a, const std::array<Vec2, 2>& b) {
    return a[0].x < b[1].x && b[0].x < a[1].x && a[0].y < b[1].y && b[0].y < a[1].y;
  };
  // Wherever it hangs (the print step's goes with its panel).
  std::function<Transform*(Transform&)> findHint = [&](Transform& t) -> Transform* {
    for (int i = 0; i < t.childCount(); ++i) {
      if (t.GetChild(i).gameObject().name == "Hint") return &t.GetChild(i);
      if (Transform* found = findHint(t.GetChild(i))) return found;
    }
    return nullptr;
  };
  Transform* hint = findHint(screen->transform());
  ASSERT_NE(hint, nullptr);
  const auto hintBox = box(*hint);
  Transform* row = screen->transform().Find("Choices");
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(overlap(hintBox, box(*row))) << "the hint is behind the row";
  for (Button* b : screen->GetComponentsInChildren<Button>(true))
    EXPECT_FALSE(overlap(hintBox, box(b->transform()))) << "the hint is under " << b->gameObject().name;
  EXPECT_GT(hintBox[0].y, 0.0f);
  EXPECT_LT(hintBox[1].y, float(Screen::height));
}

INSTANTIATE_TEST_SUITE_P(Screens, HintClearOfTheRow,
                         ::testing::Values(HintCase{"Coloring", kSprayAndPrintLevel},
                                           HintCase{"Printing", kSprayAndPrintLevel},
                                           HintCase{"PaintDress", 16}, HintCase{"Coloring2", 5}),
                         [](const auto& info) { return std::string(info.param.screen); });

// The bot, in both styles, plays each paint step to its end without standing still: within 90
// seconds of play, with its work left on the garment.
struct BotCase {
  const char* name;
  int level;
  const char* step;
  app::AutoplayStyle style;
};
void PrintTo(const BotCase& c, std::ostream* out) { *out << c.name; }

class BotAtAPaintStep : public hemloft::testing::GameSceneFixture,
                        public ::testing::WithParamInterface<BotCase> {
 protected:
  game::Step* Current() {
    game::StepsManager* steps = game::StepsManager::instance.get();
    return steps ? steps->GetCurrentStep() : nullptr;
  }
  void Frame() {
    services.DeliverAll();
    if (!hemloft::testing::PlayThriftShop(runner)) bot.BeforeFrame();
    runner.Step();
  }
  app::AutoplayDriver bot{runner.engine(), 5, nullptr, GetParam().style};
};

TEST_P(BotAtAPaintStep, PlaysTheStepToItsEndWithinNinetySecondsAndLeavesItsWork) {
  for (auto key : {game::keys::Cloth1Rack, game::keys::Cloth2Rack, game::keys::Cloth3Rack})
    Prefs::SetInt(key, GetParam().level);
  runner.engine().LoadSceneNow(1);
  game::Step* step = nullptr;
  for (int i = 0; i < 30000 && !step; ++i) {
    if (game::Step* s = Current(); s && s->gameObject().name == GetParam().step) step = s;
    else Frame();
  }
  ASSERT_NE(step, nullptr) << "no " << GetParam().step << " step";
  Ref<game::Step> playing(*step);
  const int kNinetySeconds = 90 * 60;
  int frames = 0;
  while (Current() == playing.get() && frames < kNinetySeconds) Frame(), ++frames;
  EXPECT_LT(frames, kNinetySeconds) << "the step is still up after 90 s";

  GameObject* garment = FirstGarmentOfTheLevel();
  ASSERT_NE(garment, nullptr);
  const std::string name = GetParam().step;
  if (name == "Coloring2") {
    EXPECT_TRUE(runner.logs().Contains("Color Done!"));
  } else {
    const int layer = name == "Coloring" ? kColorLayer : kPrintLayer;
    EXPECT_GT(Painted(*garment->GetComponent<PaintSurface>()->layer(layer)), 0) << "nothing painted";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BotAtAPaintStep,
    ::testing::Values(BotCase{"SprayAfterALineCutAsAPerson", kLineCutThenSprayLevel, "Coloring", app::AutoplayStyle::Person},
                      BotCase{"SprayAfterALineCut", kLineCutThenSprayLevel, "Coloring", app::AutoplayStyle::Default},
                      BotCase{"SprayAsAPerson", kSprayAndPrintLevel, "Coloring", app::AutoplayStyle::Person},
                      BotCase{"PrintAsAPerson", kSprayAndPrintLevel, "Printing", app::AutoplayStyle::Person},
                      BotCase{"Print", kSprayAndPrintLevel, "Printing", app::AutoplayStyle::Default},
                      BotCase{"PaintOverAsAPerson", 16, "PaintDress", app::AutoplayStyle::Person},
                      BotCase{"PaintOver", 16, "PaintDress", app::AutoplayStyle::Default},
                      BotCase{"RecolourAsAPerson", 5, "Coloring2", app::AutoplayStyle::Person},
                      BotCase{"Recolour", 5, "Coloring2", app::AutoplayStyle::Default}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
