#pragma once

// A level with a plain sequencer of named steps and the game's tracker row on its own canvas.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ui/step_tracker_ui.h"
#include "content/ui/ui_builder.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/flow/step.h"
#include "game/flow/step_ui_components.h"
#include "game/flow/steps_manager.h"
#include "game/flow/steps_tracker.h"

namespace tracker_test {

using namespace engine;
using namespace game;

// What one entry of the row shows.
struct EntryView {
  std::string name;
  bool shown = false;
  float x = 0.0f;
  float scale = 0.0f;  // of the enlarged part
  bool masked = false;
  bool connector = false;
  bool ticked = false;
  const Sprite* icon = nullptr;
  bool iconDrawn = false;
};

inline EntryView View(GameObject& entry) {
  EntryView v;
  v.name = entry.name;
  v.shown = entry.activeSelf();
  v.x = entry.transform().localPosition.x;
  Transform& holder = entry.transform().GetChild(0);
  v.scale = holder.GetChild(1).localScale.x;
  if (auto* parts = entry.GetComponent<StepUIComponents>()) {
    v.masked = parts->maskCover && parts->maskCover->activeSelf();
    v.connector = parts->connector && parts->connector->activeSelf();
    v.ticked = parts->tickIcon && parts->tickIcon->activeSelf();
    if (UIImage* icon = parts->stepIcon.get()) {
      v.icon = icon->sprite.get();
      v.iconDrawn = icon->enabled() && icon->sprite;
    }
  }
  return v;
}

// Builds its level on demand; the engine (and with it every object) lives as long as the fixture.
class TrackerFixture {
 public:
  TrackerFixture() : own_(std::make_unique<HeadlessRunner>()), runner(*own_) {}
  // Builds into an engine someone else drives (a test with a real renderer).
  explicit TrackerFixture(HeadlessRunner& other) : runner(other) {}

  // `follow`: the steps carry the level's authored hooks instead of the test activating the
  // tracker itself.
  void Build(const std::vector<std::string>& names, bool follow = false, const std::vector<int>& skipped = {}) {
    Template t{"Level", [&](GameObject& root) {
      auto& sm = root.AddComponent<StepsManager>();
      GameObject& list = GameObject::Create("Steps", &root.transform());
      GameObject& cameras = GameObject::Create("Cameras", &root.transform());
      GameObject& ui = GameObject::Create("StepUI", &root.transform());
      sm.stepParent = list;
      sm.cameraParent = cameras;
      sm.stepUI = ui;
      for (size_t i = 0; i < names.size(); ++i) {
        auto& step = GameObject::Create(names[i], &list.transform()).AddComponent<Step>();
        for (int s : skipped) step.skipStep = step.skipStep || s == int(i);
        GameObject::Create(names[i] + "Camera", &cameras.transform());
        GameObject::Create(names[i] + "UI", &ui.transform());
      }
      Canvas& canvas = content::ui::MakeCanvas("CanvasTracker", &root.transform(), 2);
      content::BuildStepTracker(canvas.transform());
      if (follow) content::FollowLevelSteps(list.transform());
    }};
    level = &Instantiate(t);
    steps = level->GetComponent<StepsManager>();
    tracker = level->GetComponentInChildren<StepsTracker>(true);
    ASSERT_NE(tracker, nullptr);
    startX = Row().anchoredPosition.x;
    follow_ = follow;
  }

  // Starts the level (when not started) and advances to step `index`, activating the tracker at
  // every step start as the level's hooks do, then runs one frame.
  void PlayTo(int index) {
    if (steps->currentStepIndex < 0) {
      steps->StartLevel();
      Activate();
    }
    while (steps->currentStepIndex < index) {
      steps->NextStep();
      Activate();
    }
    runner.Step();
  }

  RectTransform& Row() const { return static_cast<RectTransform&>(tracker->transform()); }
  bool RowShown() const { return tracker->gameObject().activeSelf(); }
  int EntryCount() const { return tracker->transform().childCount(); }
  GameObject& Entry(int i) const { return tracker->transform().GetChild(i).gameObject(); }
  std::vector<EntryView> Entries() const {
    std::vector<EntryView> out;
    for (int i = 0; i < EntryCount(); ++i) out.push_back(View(Entry(i)));
    return out;
  }
  std::vector<std::string> InOrder() const {
    std::vector<std::string> out;
    for (const auto& e : tracker->stepsInOrder) out.push_back(e ? e->name : "<gone>");
    return out;
  }

 private:
  std::unique_ptr<HeadlessRunner> own_;

 public:
  HeadlessRunner& runner;
  GameObject* level = nullptr;
  StepsManager* steps = nullptr;
  StepsTracker* tracker = nullptr;
  float startX = 0.0f;

 private:
  void Activate() {
    if (!follow_) tracker->ActivateStepTracker();
  }
  bool follow_ = false;
};

}  // namespace tracker_test
