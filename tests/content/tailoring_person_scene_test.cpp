// The cut, line-tracing and resize steps of the real game scene, played from what the screen
// shows: the person presses on the marker and drags it onto the zone, reads the instruction of a
// line and does what it says, and watches what becomes of a cut-off piece.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/autoplay.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/storage/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "game/flow/steps_manager.h"
#include "game/tailoring/clothe_cutter.h"
#include "game/tailoring/clothe_resizer.h"
#include "game/tailoring/cut_clothes.h"
#include "game/tailoring/line_cut_step.h"
#include "game/tailoring/line_follower.h"
#include "game/tailoring/resize_clothes.h"
#include "game/tailoring/slider_resizer.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/param_names.h"
#include "tests/support/thrift_shop_player.h"

using namespace engine;
using namespace game;

namespace {

using hemloft::testing::ScreenCentreOf;

template <class T>
T* Active(Transform* parent) {
  for (int i = 0; parent && i < parent->childCount(); ++i)
    if (T* c = parent->GetChild(i).GetComponent<T>(); c && c->isActivated && !c->isDone()) return c;
  return nullptr;
}

// The bot plays the day up to the step under test; from there the test's own finger plays.
class PersonTailoringScene : public hemloft::testing::GameSceneFixture {
 protected:
  void OpenLevel(int catalogueIndex) {
    for (auto key : {keys::Cloth1Rack, keys::Cloth2Rack, keys::Cloth3Rack}) Prefs::SetInt(key, catalogueIndex);
    runner.engine().LoadSceneNow(1);
  }
  Step* Current() {
    StepsManager* steps = StepsManager::instance.get();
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
  // Steps until `done` holds, at most `frames` frames.
  bool StepUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
      services.DeliverAll();
      runner.Step();
      if (done()) return true;
    }
    return false;
  }
  // A hand's drag: `frames` moves from where the finger is to `to`.
  void DragTo(Vec2 to, int frames) {
    const Vec2 from = runner.pointer();
    for (int f = 1; f <= frames; ++f) {
      runner.MoveTo(from + (to - from) * (float(f) / float(frames)));
      runner.Step();
    }
  }

  app::AutoplayDriver bot{runner.engine(), 7};
};

// --- the resize gauges ------------------------------------------------------------------------

struct GaugeLevel {
  const char* name;
  int catalogueIndex;
};

class PersonResizes : public PersonTailoringScene, public ::testing::WithParamInterface<GaugeLevel> {};

// Standing (drag and free-hand), lying and slanted gauges: whichever way a gauge is drawn, the
// marker stays under a finger that took it and lands where the finger lets go.
TEST_P(PersonResizes, EachMarkerFollowsTheFingerFromItselfOntoTheZone) {
  OpenLevel(GetParam().catalogueIndex);
  ResizeClothes* step = PlayUntil<ResizeClothes>();
  ASSERT_NE(step, nullptr);
  GameManager& gm = *GameManager::instance;
  const int wrongBefore = gm.numOfWrongAdjustments;
  int played = 0;
  while (Current() == step) {
    ClotheResizer* fit = nullptr;
    if (!StepUntil([&] {
          fit = Active<ClotheResizer>(step->clotheResizerParent.get());
          return (fit && fit->gauge.sliderParent->activeInHierarchy()) || Current() != step;
        }, 600))
      FAIL() << "no gauge came up";
    if (!fit || Current() != step) break;
    SCOPED_TRACE(fit->gameObject().name);
    SliderResizer& gauge = *fit->_sliderParent;
    const Vec2 marker = ScreenCentreOf(*gauge.handle);
    const Vec2 zone = ScreenCentreOf(*gauge.targetArea);

    // A person first touches the marker: that alone is no answer.
    runner.Tap(marker);
    runner.Step(10);
    EXPECT_FALSE(fit->isDone());
    EXPECT_EQ(gm.numOfWrongAdjustments, wrongBefore);

    runner.Press(marker);
    runner.Step();
    DragTo(marker + (zone - marker) * 0.5f, 12);
    // Half way, the marker is still under the finger (the zone snaps it away only inside).
    EXPECT_LT(glm::length(ScreenCentreOf(*gauge.handle) - runner.pointer()), 3.0f);
    DragTo(zone, 12);
    runner.Step(4);
    // The marker stands for its value where it is drawn: on the zone's middle, it is on target.
    EXPECT_NEAR(fit->gauge.slider->value, fit->info.GreenCenter(), 0.01f);
    runner.Release();
    runner.Step();
    EXPECT_EQ(fit->currentResult, "green");
    ASSERT_TRUE(fit->isDone());
    ++played;
  }
  EXPECT_GE(played, 1);
  EXPECT_EQ(gm.numOfWrongAdjustments, wrongBefore);
}

INSTANTIATE_TEST_SUITE_P(Levels, PersonResizes,
                         ::testing::Values(GaugeLevel{"FirstDayStandingGauges", 0},
                                           GaugeLevel{"SlantedAndFreeHand", 3},
                                           GaugeLevel{"LyingGauge", 18}),
                         [](const auto& info) { return std::string(info.param.name); });

// The size labels sit on tags light enough that ink on them reads over the darkest fabric.
TEST_F(PersonTailoringScene, SizeLabelsReadOverBlackFabric) {
  OpenLevel(0);
  ResizeClothes* step = PlayUntil<ResizeClothes>();
  ASSERT_NE(step, nullptr);
  ClotheResizer* fit = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    fit = Active<ClotheResizer>(step->clotheResizerParent.get());
    return fit && fit->gauge.sliderParent->activeInHierarchy();
  }, 600));
  // Relative luminance of an sRGB colour.
  auto luminance = [](Color c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
  };
  int labels = 0;
  for (Text* text : fit->gauge.sliderParent->GetComponentsInChildren<Text>()) {
    SCOPED_TRACE(text->text);
    // What lies right under the letters: their own tag, laid over black.
    Color under(0, 0, 0, 1);
    for (Transform* t = text->transform().parent(); t && t != &fit->gauge.sliderParent->transform(); t = t->parent())
      if (auto* tag = t->GetComponent<UIImage>()) {
        const float a = tag->color.a;
        under = Color(tag->color.r * a, tag->color.g * a, tag->color.b * a, 1);
        break;
      }
    const float lighter = std::max(luminance(under), luminance(text->color)) + 0.05f;
    const float darker = std::min(luminance(under), luminance(text->color)) + 0.05f;
    EXPECT_GE(lighter / darker, 4.5f);
    ++labels;
  }
  EXPECT_EQ(labels, 5);
}

// --- line tracing ---------------------------------------------------------------------------

struct LineLevel {
  const char* name;
  int catalogueIndex;
};

class PersonTracesLines : public PersonTailoringScene, public ::testing::WithParamInterface<LineLevel> {
 protected:
  // The line's points on screen.
  std::vector<Vec2> OnScreen(LineFollower& line) {
    std::vector<Vec2> out;
    for (const Vec3& p : line.positions()) {
      const Vec3 s = Camera::main()->WorldToScreenPoint(p);
      out.emplace_back(s.x, s.y);
    }
    return out;
  }
  // The screen box of a rect, grown by `margin` pixels.
  static bool Covers(const RectTransform& r, Vec2 p, float margin) {
    const auto c = r.GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec3& q : c) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    return p.x > x0 - margin && p.x < x1 + margin && p.y > y0 - margin && p.y < y1 + margin;
  }
};

// Each line is traced by doing what the instruction says, and the instruction stays clear of it.
TEST_P(PersonTracesLines, TheInstructionSaysTheGestureThatTracesEachLine) {
  OpenLevel(GetParam().catalogueIndex);
  LineCutStep* step = PlayUntil<LineCutStep>();
  ASSERT_NE(step, nullptr);
  StepsManager& steps = *StepsManager::instance;
  Transform& screen = steps.stepUI->transform().GetChild(steps.GetCurrentStepIndex());
  auto* pill = dynamic_cast<RectTransform*>(screen.Find("Hint"));
  ASSERT_NE(pill, nullptr);
  Text* label = pill->Find("Label")->GetComponent<Text>();
  int traced = 0;
  while (Current() == step) {
    LineFollower* line = nullptr;
    if (!StepUntil([&] { return (line = step->CurrentLine()) != nullptr || Current() != step; }, 600))
      FAIL() << "no line came up";
    if (!line) break;
    runner.Step(60);  // the camera settles on the step
    SCOPED_TRACE(line->gameObject().name + ": " + label->text);
    for (Vec2 p : OnScreen(*line)) EXPECT_FALSE(Covers(*pill, p, 0.02f * float(Screen::height))) << p.x << "," << p.y;

    const Vec2 at{Screen::width * 0.5f, Screen::height * 0.6f};
    runner.Press(at);
    runner.Step();
    std::string said = label->text;
    std::transform(said.begin(), said.end(), said.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (said.find("drag down") != std::string::npos) DragTo(at - Vec2(0.0f, 0.1f * float(Screen::height)), 15);
    // Then the finger stays still until the line is done.
    const int frames = int(60.0f / line->_speed) + 30;
    ASSERT_TRUE(StepUntil([&] { return !line->enabled(); }, frames)) << "the line did not fill";
    runner.Release();
    runner.Step(5);
    ++traced;
  }
  EXPECT_GE(traced, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, PersonTracesLines,
                         ::testing::Values(LineLevel{"DragDownLines", 10}, LineLevel{"HoldLines", 3},
                                           LineLevel{"BothKinds", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the cut-off piece ------------------------------------------------------------------------

// After a cut the piece drops out of the way onto the floor, then goes, instead of hanging
// around the model.
TEST_F(PersonTailoringScene, ACutOffPieceFallsToTheFloorAndGoes) {
  OpenLevel(0);
  CutClothes* step = PlayUntil<CutClothes>();
  ASSERT_NE(step, nullptr);
  ClotheCutter* cutter = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (cutter = Active<ClotheCutter>(step->clotheResizerParent.get())) != nullptr; }, 600));
  SkinnedMeshRenderer& piece = *cutter->flyRenderer;
  // Pressed as soon as the scissors are ready, while the level's opening wipe is still fading.
  runner.Press({Screen::width * 0.5f, Screen::height * 0.6f});
  ASSERT_TRUE(StepUntil([&] { return cutter->isDone(); }, 300));
  runner.Release();
  ASSERT_TRUE(StepUntil([&] { return piece.GetBlendShapeWeight(cutter->cutFlyBlendshapeIndex) >= 100.0f; }, 120));
  // Where the drawn triangles' corners are now.
  const auto& v = piece.currentVertices();
  float highest = -1e9f;
  for (std::uint32_t i : piece.sharedMesh()->triangles()) highest = std::max(highest, piece.transform().TransformPoint(v[i]).y);
  EXPECT_LT(highest, 0.1f);
  EXPECT_TRUE(StepUntil([&] { return !piece.gameObject().activeInHierarchy(); }, 90));
}

// --- the built-in player ----------------------------------------------------------------------

struct BotCase {
  const char* name;
  int catalogueIndex;
  app::AutoplayStyle style;
};

class BotPlaysTailoring : public PersonTailoringScene, public ::testing::WithParamInterface<BotCase> {};

// Both styles of the built-in player get through the cut, line and gauge steps, each well within
// a minute and a half of play, and the person style only from what is drawn.
TEST_P(BotPlaysTailoring, EachHandsOnStepIsDoneInTime) {
  OpenLevel(GetParam().catalogueIndex);
  app::AutoplayDriver player(runner.engine(), 11, nullptr, GetParam().style);
  auto ours = [](const Step* s) {
    return dynamic_cast<const CutClothes*>(s) || dynamic_cast<const LineCutStep*>(s) || dynamic_cast<const ResizeClothes*>(s);
  };
  Ref<Step> step;  // the step being timed; thrift-shop steps go with the shop
  std::string name;
  int frames = 0, played = 0;
  bool reached = false;
  for (int i = 0; i < 60 * 60 * 8 && !(reached && !ours(Current())); ++i) {
    services.DeliverAll();
    if (!hemloft::testing::PlayThriftShop(runner)) player.BeforeFrame();
    runner.Step();
    if (Current() != step.get()) {
      if (ours(step.get())) {
        EXPECT_LT(float(frames) * runner.frameTime(), 90.0f) << name;
        ++played;
      }
      step = Current();
      name = step ? step->gameObject().name : "";
      frames = 0;
      reached = reached || ours(step.get());
    }
    ++frames;
  }
  EXPECT_TRUE(reached && !ours(Current())) << "still at " << name;
  EXPECT_EQ(played, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, BotPlaysTailoring,
    ::testing::Values(BotCase{"DefaultCutsAndStandingGauges", 0, app::AutoplayStyle::Default},
                      BotCase{"PersonCutsAndStandingGauges", 0, app::AutoplayStyle::Person},
                      BotCase{"DefaultDragDownLines", 10, app::AutoplayStyle::Default},
                      BotCase{"PersonDragDownLines", 10, app::AutoplayStyle::Person},
                      BotCase{"PersonHoldLinesAndSlantedGauge", 3, app::AutoplayStyle::Person},
                      BotCase{"PersonLyingGauge", 18, app::AutoplayStyle::Person}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
