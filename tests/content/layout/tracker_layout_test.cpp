// The step tracker at the top of a level, at 540x960: it sits in the menu bar's line on its plate,
// clear of the buttons beside it, and the step cameras keep the model's head below it, so the row
// never sits across her face. Every level of the catalogue is played through by the bot to the
// photo shoot; each frame with the tracker up and the camera at rest is checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "content/ui/step_tracker_ui.h"
#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/step_types.h"
#include "game/flow/steps_manager.h"
#include "game/flow/steps_tracker.h"
#include "game/social/photo_mode.h"
#include "tests/support/bot_played_scene_fixture.h"
#include "tests/support/catalogue.h"

using namespace engine;

namespace {

// A box on screen in pixels, y up.
struct Box {
  float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
  float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
  void Add(Vec3 p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  bool empty() const { return x0 > x1; }
  float width() const { return x1 - x0; }
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "[" << int(b.x0) << ".." << int(b.x1) << " x " << int(b.y0) << ".." << int(b.y1) << "]";
}

// What is drawn of an object and below it now.
Box Drawn(GameObject& object) {
  Canvas::ForceUpdateCanvases();
  Box box;
  for (Graphic* g : object.GetComponentsInChildren<Graphic>(false))
    if (auto* rt = dynamic_cast<RectTransform*>(&g->transform()))
      for (const Vec3& corner : rt->GetWorldCorners()) box.Add(corner);
  return box;
}

// The head as the live camera shows it: its mesh's vertices projected.
Box HeadOnScreen(Transform& head) {
  Box box;
  const Mat4 toWorld = head.localToWorldMatrix();
  const Camera* camera = Camera::main();
  for (const Vec3& v : head.GetComponent<MeshFilter>()->sharedMesh->vertices())
    box.Add(camera->WorldToScreenPoint(Vec3(toWorld * Vec4(v, 1.0f))));
  return box;
}

class ScreenSize {
 public:
  ScreenSize(int w, int h) : saved_(float(Screen::width), float(Screen::height)) {
    Screen::width = w;
    Screen::height = h;
  }
  ~ScreenSize() {
    Screen::width = int(saved_.x);
    Screen::height = int(saved_.y);
  }

 private:
  Vec2 saved_;
};

class TrackerOverTheLevel : public hemloft::testing::BotPlayedSceneFixture,
                            public ::testing::WithParamInterface<int> {
 protected:
  TrackerOverTheLevel() : BotPlayedSceneFixture(5) {}
  ScreenSize size_{540, 960};
};

TEST_P(TrackerOverTheLevel, SitsInTheMenuBarAndNeverOverTheModelsHead) {
  runner.engine().LoadSceneNow(1);
  runner.Step(2);
  game::GameManager& gm = *game::GameManager::instance;
  Destroy(gm.transform().GetChild(0).gameObject());
  gm.spawnLevel(GetParam());
  runner.Step(3);
  gm.ShowAvatarPage(false);
  game::LevelManager* level = game::LevelManager::instance.get();
  ASSERT_TRUE(level && level->characterObject);
  Transform* head = level->characterObject->transform().Find("Head");
  ASSERT_NE(head, nullptr);

  std::vector<std::pair<std::string, Box>> buttons;
  for (const char* name : {"Pause", "Settings", "Balance"}) {
    GameObject* button = GameObject::Find(std::string("UI/Menu/MenuBar/") + name);
    ASSERT_NE(button, nullptr) << name;
    buttons.emplace_back(name, Drawn(*button));
  }
  const Box screen{0.0f, 0.0f, float(Screen::width), float(Screen::height)};

  std::map<std::string, int> tracked;  // hands-on steps, with their frames
  std::set<std::string> seen;
  int reported = 0;
  auto report = [&reported]() { return reported++ < 4; };
  // Up to the photo shoot; a bot that dawdles over a step leaves the frames it took unchecked
  // but no less valid.
  PlayUntil(
      [&] {
        game::StepsManager* steps = game::StepsManager::instance.get();
        game::Step* step = steps ? steps->GetCurrentStep() : nullptr;
        if (!step) return false;
        if (dynamic_cast<game::PhotoMode*>(step)) return true;
        const std::string name = step->gameObject().name;
        const auto kind = game::ParseStepType(name);
        if (kind && *kind != game::StepTypes::Intro && *kind != game::StepTypes::Outro) ++tracked[name];
        game::StepsTracker* tracker = game::StepsTracker::instance.get();
        if (!tracker || !tracker->gameObject().activeInHierarchy()) return false;
        // A camera on its way from one framing to the next sweeps past everything; at rest the
        // head must be clear.
        const auto* brain = Camera::main()->GetComponent<CameraBrain>();
        if (brain && brain->isBlending()) return false;
        seen.insert(name);
        const Box row = Drawn(tracker->gameObject());
        const Box face = HeadOnScreen(*head);
        if (row.Overlaps(face) && report())
          ADD_FAILURE() << name << ": the tracker " << row << " covers her head " << face;
        if (!row.Inside(screen) && report()) ADD_FAILURE() << name << ": the tracker " << row << " leaves the screen";
        for (const auto& [button, box] : buttons)
          if (row.Overlaps(box) && report()) ADD_FAILURE() << name << ": the tracker " << row << " runs under " << button;
        return false;
      },
      20000);
  EXPECT_FALSE(tracked.empty());
  // Every hands-on step long enough for its camera to settle has been looked at.
  for (const auto& [name, frames] : tracked)
    if (frames > 90) {
      EXPECT_TRUE(seen.count(name)) << name << " was never seen with its camera at rest";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, TrackerOverTheLevel,
                         ::testing::Range(0, int(hemloft::testing::Catalogue().levels().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

// The plate behind the row: it spans the entries shown, and a row longer than the room between
// the menu buttons shrinks instead of running under them.
class TrackerPlate : public ::testing::TestWithParam<int> {
 protected:
  HeadlessRunner runner;
  ScreenSize size_{540, 960};
};

TEST_P(TrackerPlate, SpansTheEntriesAndKeepsWithinTheBar) {
  const int count = GetParam();
  Canvas& canvas = ui::MakeCanvas("Level", nullptr);
  game::StepsTracker& tracker = content::BuildStepTracker(canvas.transform());
  runner.Step();
  // Entries as the tracker places them for a level's steps; a second colouring step's entry (after
  // the colouring one) is hidden and takes no room.
  const char* kinds[] = {"CutClothes", "ResizeClothes", "Coloring", "Ironing", "Printing", "Smoothing"};
  for (int i = 0; i < count; ++i) {
    GameObject& entry = Instantiate(tracker.trackerObj, &tracker.transform());
    entry.name = kinds[i];
    tracker.FillTrackerObj(entry);
  }
  if (count > 2) {
    GameObject& second = Instantiate(tracker.trackerObj, &tracker.transform());
    second.name = "Coloring2";
    tracker.FillTrackerObj(second);
    ASSERT_FALSE(second.activeSelf());
  }

  content::FitTrackerPlate(tracker);
  runner.Step();
  Canvas::ForceUpdateCanvases();
  Box plate;
  for (const Vec3& corner : dynamic_cast<RectTransform&>(tracker.transform()).GetWorldCorners()) plate.Add(corner);
  int shown = 0;
  for (const auto& entry : tracker.stepsInOrder) {
    if (!entry->activeSelf()) continue;
    ++shown;
    const Box box = Drawn(*entry);
    EXPECT_TRUE(box.Inside(plate)) << entry->name << " " << box << " on the plate " << plate;
  }
  EXPECT_EQ(shown, count);
  // Between the settings button and the balance pill, which has room for six digits (their
  // canvas units over the 1080 wide reference: 260 and 710).
  EXPECT_LE(plate.width(), 450.0f * float(Screen::width) / 1080.0f);
  EXPECT_GE(plate.x0, 260.0f * float(Screen::width) / 1080.0f);
  EXPECT_LE(plate.x1, 710.0f * float(Screen::width) / 1080.0f);
  EXPECT_LE(float(Screen::height) - plate.y0, content::kTrackerBandFromTop * float(Screen::height))
      << "the band the step cameras keep the head out of";
}

INSTANTIATE_TEST_SUITE_P(EntryCounts, TrackerPlate, ::testing::Values(1, 3, 4, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "Entries";
                         });

}  // namespace
