// The built-in player in its person style through the real game scene, from the thrift shop to
// the photo: it presses only on what the screen draws. The rack is swiped from the garment in
// front and that garment is tapped where it is drawn; the level starts with a tap where no card
// or button is drawn; the photo is taken with a press on the drawn button. Every step it plays
// ends within 90 s of game time.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_manager.h"
#include "game/flow/steps_manager.h"
#include "game/social/photo_mode.h"
#include "game/thriftshop/clothe_selection.h"
#include "game/thriftshop/dialouge_checking.h"
#include "game/thriftshop/intro.h"
#include "game/thriftshop/new_intro.h"
#include "tests/support/game_scene_fixture.h"

using namespace engine;

namespace {

// A box on screen in pixels, y up.
struct Box {
  Vec2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
  void Add(Vec2 p) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  bool Contains(Vec2 p, float margin = 0.0f) const {
    return p.x >= low.x - margin && p.y >= low.y - margin && p.x <= high.x + margin && p.y <= high.y + margin;
  }
};

// The garment in front as drawn: the nearest hanger's pieces projected.
std::optional<Box> FrontGarmentDrawn(const game::ClotheSelection& pick) {
  const Camera* camera = Camera::main();
  std::optional<Box> front;
  float nearest = std::numeric_limits<float>::max();
  for (const auto& hanger : pick.ClothesOnRack) {
    GameObject* h = hanger.get();
    if (!h || !h->activeInHierarchy()) continue;
    Box box;
    float distance = std::numeric_limits<float>::max();
    for (Renderer* r : h->GetComponentsInChildren<Renderer>(false)) {
      const Bounds b = r->bounds();
      for (int i = 0; i < 8; ++i) {
        const Vec3 p = camera->WorldToScreenPoint(
            Vec3(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z));
        box.Add({p.x, p.y});
      }
      distance = std::min(distance, glm::distance(b.center, camera->transform().position()));
    }
    if (distance < nearest) {
      nearest = distance;
      front = box;
    }
  }
  return front;
}

Box RectOnScreen(GameObject& uiObject) {
  Box box;
  for (const Vec3& c : dynamic_cast<RectTransform&>(uiObject.transform()).GetWorldCorners()) box.Add({c.x, c.y});
  return box;
}

// One press of the finger, what was drawn under it, and where it was let go.
struct Press {
  std::string step;
  Vec2 down{0.0f}, up{0.0f};
  bool onFrontGarment = false;  // the rack's front garment as drawn, at the press
  bool speechShown = false;     // the keeper's bubble was up
  bool dayButtonShown = false;  // the level intro's button was up
  bool uiUnder = false;         // some widget is drawn under the press
  bool onFinish = false;        // on the drawn "Take the photo" button
  bool onItem = false;          // on a drawn pose or backdrop
};

class PersonStyleScene : public hemloft::testing::GameSceneFixture, public ::testing::WithParamInterface<unsigned> {};

TEST_P(PersonStyleScene, PressesOnlyWhatIsDrawnFromTheRackToThePhoto) {
  app::AutoplayDriver bot(runner.engine(), GetParam(), nullptr, app::AutoplayStyle::Person);
  runner.engine().LoadSceneNow(1);
  std::vector<Press> presses;
  std::map<std::string, float> seconds;  // game time spent on each step
  std::string left;                      // the step the intro handed over to
  bool pressing = false;
  int picked = -1;  // the press whose release took the garment
  for (int frame = 0; frame < 60 * 600; ++frame) {
    // What the screen shows as this frame's input arrives (a pick takes the garment off the rack
    // within the frame), and whether the pick had gone ahead before the publisher's answers.
    std::optional<Box> frontBefore;
    bool committedBefore = false;
    if (auto* pick = dynamic_cast<game::ClotheSelection*>(
            game::StepsManager::instance ? game::StepsManager::instance->GetCurrentStep() : nullptr)) {
      frontBefore = FrontGarmentDrawn(*pick);
      committedBefore = pick->committed();
    }
    services.DeliverAll();
    bot.BeforeFrame();
    runner.Step();
    game::StepsManager* steps = game::StepsManager::instance.get();
    game::Step* step = steps ? steps->GetCurrentStep() : nullptr;
    std::string name = step ? step->gameObject().name : "";
    // The first day's character choice comes over the level's intro; its own player answers it.
    if (game::GameManager* gm = game::GameManager::instance.get(); gm && gm->avatarPanel && gm->avatarPanel->activeInHierarchy())
      name = "CharacterChoice";
    if (!name.empty()) seconds[name] += runner.frameTime();
    if (dynamic_cast<game::PhotoMode*>(step) == nullptr && seconds.count("PhotoMode")) break;  // the photo is taken
    const Vec2 at(Input::mousePosition().x, Input::mousePosition().y);
    if (Input::GetMouseButtonDown(0)) {
      Press p;
      p.step = name;
      p.down = at;
      p.uiUnder = !EventSystem::RaycastAll(at).empty();
      if (auto* pick = dynamic_cast<game::ClotheSelection*>(step)) {
        p.onFrontGarment = frontBefore && frontBefore->Contains(at, 6.0f);
        const game::DialougeChecking* speech = pick->DialougeChecking_.get();
        p.speechShown = speech && speech->DialogueUI && speech->DialogueUI->activeInHierarchy();
      }
      if (auto* intro = dynamic_cast<game::Intro*>(step))
        p.dayButtonShown = intro->nextButton && intro->nextButton->activeInHierarchy();
      if (auto* photo = dynamic_cast<game::PhotoMode*>(step)) {
        p.onFinish = photo->finishButton && RectOnScreen(*photo->finishButton).Contains(at);
        for (Transform* panel : {photo->pose.get(), photo->backdrop.get()})
          for (int i = 0; panel && i < panel->childCount(); ++i)
            p.onItem = p.onItem || RectOnScreen(panel->GetChild(i).gameObject()).Contains(at);
      }
      presses.push_back(p);
      pressing = true;
    }
    if (pressing && Input::GetMouseButtonUp(0)) {
      presses.back().up = at;
      pressing = false;
    }
    if (auto* pick = dynamic_cast<game::ClotheSelection*>(step); pick && pick->committed() && !committedBefore)
      picked = int(presses.size()) - 1;
  }
  ASSERT_GT(seconds["PhotoMode"], 0.0f) << "the bot reached the photo shoot";

  auto of = [&](const std::string& step) {
    std::vector<Press> out;
    for (const Press& p : presses)
      if (p.step == step) out.push_back(p);
    return out;
  };
  const float width = float(Screen::width);

  // The rack: swipes start on the garment in front, and the pick is a tap on it.
  const std::vector<Press> rack = of("ClotheSelection");
  ASSERT_FALSE(rack.empty());
  for (const Press& p : rack) {
    EXPECT_TRUE(p.speechShown) << "pressed before the keeper spoke, at " << p.down.x << "," << p.down.y;
    if (std::fabs(p.up.x - p.down.x) > 30.0f) {
      EXPECT_TRUE(p.onFrontGarment) << "a swipe from " << p.down.x << "," << p.down.y << " off the garment";
    }
  }
  ASSERT_GE(picked, 0) << "no press took a garment";
  const Press& pick = presses[size_t(picked)];
  EXPECT_EQ(pick.step, "ClotheSelection");
  EXPECT_LT(std::fabs(pick.up.x - pick.down.x), 30.0f) << "the pick is a tap, not a drag";
  EXPECT_TRUE(pick.onFrontGarment) << "the tap that picked was at " << pick.down.x << "," << pick.down.y;

  // The level's intro: the tap that starts the day lands where nothing is drawn over the picture.
  const std::vector<Press> intro = of("Intro");
  ASSERT_FALSE(intro.empty());
  for (const Press& p : intro) EXPECT_TRUE(p.dayButtonShown) << "tapped before the Day button showed";
  EXPECT_FALSE(intro.back().uiUnder) << "the day started from a tap on a widget";

  // The photo: the shot is taken on the drawn button, and a pose or backdrop was tapped on the sheet.
  const std::vector<Press> photo = of("PhotoMode");
  ASSERT_FALSE(photo.empty());
  EXPECT_TRUE(photo.back().onFinish);
  EXPECT_TRUE(std::any_of(photo.begin(), photo.end(), [](const Press& p) { return p.onItem; }));
  for (const Press& p : photo) EXPECT_LT(std::fabs(p.up.x - p.down.x), 0.02f * width) << "taps only";

  for (const char* step : {"NewIntro", "ClotheSelection", "Intro", "PhotoMode"})
    EXPECT_LT(seconds[step], 90.0f) << step;
}

INSTANTIATE_TEST_SUITE_P(Seeds, PersonStyleScene, ::testing::Values(3u, 11u, 29u));

}  // namespace
