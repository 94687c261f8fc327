/*
 * Sets up a whole level in SetUp but leaves the step under test to the derived fixture. That
 * fixture calls the base SetUp, adds its step to stepObject, wires it (WireToolStep does the
 * shared part) and calls Start last. From then on the tests drive the pointer with HoldTool and
 * read the outcome from the layers, the managers, NextStep and Verdicts. The journal and the
 * preferences are global state, so SetUp resets the one and redirects the other.
 */
#pragma once

// A small level for the colouring, printing and painting steps: a game manager (the wrong count
// and the feedback banner), the sound and haptics managers, a sequencer with the step under test
// and a step after it, a flat garment with its paint layers and a collider in front of the
// camera, and a tool rig with its switch, brush and emitter.

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/paint/paint_emitter.h"
#include "engine/paint/paint_surface.h"
#include "engine/paint/sphere_painter.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/virtual_camera.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/step.h"
#include "game/flow/steps_manager.h"
#include "game/services/haptic_manager.h"
#include "game/services/sound_manager.h"
#include "game/services/tweener.h"
#include "game/styling/free_movement_drag.h"
#include "game/tailoring/painter.h"
#include "game/tailoring/tool_step.h"

namespace paint_test {

using namespace engine;
using namespace game;

// Stands after the step under test and counts its starts, so a test can tell that the level moved
// on and did so once. The base start still runs.
struct NextStep : Step {
  int starts = 0;
  void OnStepStart() override {
    Step::OnStepStart();
    ++starts;
  }
};

inline Template Sound(const std::string& name, bool loop) {
  // The name and loop flag are captured by value because the template runs this function after
  // Sound has returned. The clip is 800 samples at 8000 Hz, which is 0.1 s.
  return Template{name, [name, loop](GameObject& root) {
    auto& source = root.AddComponent<AudioSource>();
    source.clip = AudioClip::FromSamples(std::vector<float>(800, 0.1f), 8000, 1, name);
    source.loop = loop;
  }};
}

class PaintFixture : public ::testing::Test {
 protected:
  static constexpr Vec2 kCentre{200, 300};

  void SetUp() override {
    // Preferences go to this fixture's own store before any manager is created, so nothing carries
    // over between tests.
    Prefs::Use(&store);
    PlayJournal::Clear();
    auto& gmObject = GameObject::Create("GameManager");
    gm = &gmObject.AddComponent<GameManager>();
    gm->sessionChecker = Template{"Marker", [](GameObject&) {}};
    banner = &GameObject::CreateWith<RectTransform>("Banner").AddComponent<UIImage>();
    gm->feedbackImage = *banner;
    // Two separate sprite objects: tests compare pointers to see which feedback the banner shows.
    gm->negativeFeedback = std::make_shared<Sprite>();
    gm->positiveFeedback = std::make_shared<Sprite>();

    GameObject& managers = GameObject::Create("Managers");
    sound = &managers.AddComponent<SoundManager>();
    // The one-shot sound must not loop, whereas the two tool sounds do.
    sound->sounds = {Sound("done", false)};
    sound->painterSFX = Sound("painter", true);
    sound->printerSFX = Sound("printer", true);
    managers.AddComponent<HapticManager>();

    GameObject& level = GameObject::Create("Level");
    lm = &level.AddComponent<LevelManager>();
    head = &GameObject::Create("Head", &level.transform()).AddComponent<Animator>();
    lm->headAnim = *head;
    body = &GameObject::Create("Body", &level.transform()).AddComponent<Animator>();
    lm->characterAnim = *body;
    sm = &level.AddComponent<StepsManager>();
    GameObject& steps = GameObject::Create("Steps", &level.transform());
    GameObject& cams = GameObject::Create("Cameras", &level.transform());
    GameObject& ui = GameObject::Create("UI", &level.transform());
    sm->stepParent = steps;
    sm->cameraParent = cams;
    sm->stepUI = ui;
    // One camera and one screen for each of the two steps below.
    for (int i = 0; i < 2; ++i) {
      GameObject::Create("Cam" + std::to_string(i), &cams.transform()).AddComponent<VirtualCamera>();
      GameObject::CreateWith<RectTransform>("Screen" + std::to_string(i), &ui.transform());
    }
    // Created before Next under the same parent, so it comes first in the level. Verdicts looks
    // the step up by this name; change both together.
    stepObject = &GameObject::Create("StepUnderTest", &steps.transform());
    next = &GameObject::Create("Next", &steps.transform()).AddComponent<NextStep>();

    // A flat garment facing the camera (-Z), 0.6 across, with its three paint layers.
    GameObject& cameraObject = GameObject::Create("MainCamera");
    camera = &cameraObject.AddComponent<Camera>();
    cameraObject.transform().SetPosition({0, 1, -2});
    garment = &GameObject::Create("Garment", &level.transform());
    garment->transform().SetPosition({0, 1, 0});
    // Turned half round so that the quad's front looks towards the camera at z -2.
    garment->transform().SetEulerAngles({0, 180, 0});
    garment->AddComponent<MeshFilter>().sharedMesh = primitives::Quad(0.6f, 0.6f);
    garment->AddComponent<MeshRenderer>().SetSharedMaterial(Material::Create(shaders::kLit, "Fabric"));
    auto& box = garment->AddComponent<BoxCollider>();
    box.size = {0.6f, 0.6f, 0.01f};
    surface = &garment->AddComponent<PaintSurface>();
    surface->CreateGarmentLayers(64);

    // The rig: framings and tool starts per focus, the dragged ray origin in front of the
    // garment, the tool easing after its target, and the switch that paints along the ray.
    angles = &GameObject::Create("Angles", &level.transform()).transform();
    origins = &GameObject::Create("Origins", &level.transform()).transform();
    drag = &GameObject::Create("RayOrigin", &level.transform()).AddComponent<FreeMovementDrag>();
    drag->lookAtRaycast = false;
    // Each focus gets the same framing and start point, so the choice of focus does not change the
    // geometry. The drag limits, x from -0.3 to 0.3 and y from 0.7 to 1.3, match the edges of the
    // 0.6 garment centred at height 1.
    for (int i = 0; i < kCameraFocusCount; ++i) {
      GameObject::Create("Angle" + std::to_string(i), angles).transform().SetPosition({0, 1, -2});
      GameObject::Create("Origin" + std::to_string(i), origins).transform().SetPosition({0, 1, -0.5f});
      drag->XpositionsMinMax.push_back({-0.3f, 0.3f});
      drag->YpositionsMinMax.push_back({0.7f, 1.3f});
    }
    drag->transform().SetPosition({0, 1, -0.5f});
    target = &GameObject::Create("ToolTarget", &level.transform()).transform();
    outPos = &GameObject::Create("ToolOut", &level.transform()).transform();
    // Well away from the tool target, which stays at the origin.
    outPos->SetPosition({2, 2, 2});
    tool = &GameObject::Create("Tool", &level.transform()).AddComponent<Tweener>();
    tool->target = *target;
    brush = &tool->gameObject().AddComponent<SpherePainter>();
    brush->radius = 0.08f;
    emitter = &tool->gameObject().AddComponent<PaintEmitter>();
    emitter->brush = *brush;
    emitter->start = drag->transform();
    // The paint line starts at the dragged origin, 0.5 in front of the garment, and not at the
    // tool. With a length of 2 it reaches z 1.5, well past the cloth.
    emitter->length = 2.0f;
    // Off at first, so nothing is painted until a finger switches it on.
    emitter->SetEnabled(false);
    painter = &tool->gameObject().AddComponent<Painter>();
    painter->painterScript = *emitter;
    painter->spherePainter = *brush;
  }
  // The store is a member of this fixture, so the global pointer to it has to be dropped before
  // the fixture is destroyed.
  void TearDown() override { Prefs::Use(nullptr); }

  // Hands the shared tool-step fields to a step.
  void WireToolStep(ToolStep& step) {
    step.objectsToAffect = {*garment};
    step.cameraAnglesParent = *angles;
    step.toolOriginParent = *origins;
    step.camFocus = CameraFocus::tops;
    step.toolTarget = *target;
    step.toolTargetOutPos = *outPos;
    step.toolTweener = *tool;
    step.toolTargetScript = *drag;
    step.girlTarget = drag->transform();
    step.girlCenterTarget = *target;
    // Closes the circle: the step gets the tool's parts above, and the tool's switch gets the step
    // here.
    painter->stepScript = step;
  }
  // Call this once the step is added and wired. The day is opened first so that the step's
  // verdicts have somewhere to go; one frame then lets the components start before the level does,
  // and a second lets the first step settle.
  void Start() {
    PlayJournal::BeginDay(1, 0, false);
    runner.Step();
    sm->StartLevel();
    runner.Step();
  }
  // Holds the finger on the play area for `frames`, moving in a small circle.
  void HoldTool(int frames) {
    // Takes frames + 2 frames in all: one for the press, one for each move and one for the
    // release. HoldTool(45) therefore lasts 47 frames, about 0.78 s.
    runner.Press(kCentre);
    runner.Step();
    for (int i = 0; i < frames; ++i) {
      // A circle of 15 pixels at 0.3 radians a frame, so one turn takes about 21 frames.
      runner.MoveTo(kCentre + Vec2{15.0f * std::cos(0.3f * float(i)), 15.0f * std::sin(0.3f * float(i))});
      runner.Step();
    }
    runner.Release();
    runner.Step();
  }
  // The verdicts the step under test showed, once the day is closed.
  std::vector<std::string> Verdicts() {
    // This closes the day with the wrong count as it stands now, so call it once, at the end of a
    // test.
    PlayJournal::EndDay(gm->numOfWrongAdjustments);
    std::vector<std::string> out;
    for (const auto& step : PlayJournal::Days().back()["steps"])
      if (step["name"].get<std::string>() == "StepUnderTest")
        for (const auto& v : step["verdicts"]) out.push_back(v.get<std::string>());
    return out;
  }
  // Dereferences without a check, so the index must be one of the layers made in SetUp.
  PaintLayer& Layer(int index) { return *surface->layer(index); }
  // Looks at alpha alone: a texel counts as clear at alpha 0 whatever its colour, and the first
  // one above 0 settles the answer.
  static bool AllClear(const PaintLayer& layer) {
    const Image image = layer.ReadBack();
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        if (image.At(x, y)[3] != 0) return false;
    return true;
  }

  // Declared before the runner, so it is destroyed after it.
  KeyValueStore store;
  // Sixty frames a second: Step(3) is 0.05 s and RunFor(1.1f) about 66 frames.
  HeadlessRunner runner{1.0f / 60.0f};
  // The pointers below own nothing; SetUp fills them with objects and components of the level.
  GameManager* gm = nullptr;
  UIImage* banner = nullptr;
  SoundManager* sound = nullptr;
  LevelManager* lm = nullptr;
  StepsManager* sm = nullptr;
  Animator *head = nullptr, *body = nullptr;
  GameObject* stepObject = nullptr;
  NextStep* next = nullptr;
  Camera* camera = nullptr;
  GameObject* garment = nullptr;
  PaintSurface* surface = nullptr;
  Transform *angles = nullptr, *origins = nullptr, *target = nullptr, *outPos = nullptr;
  FreeMovementDrag* drag = nullptr;
  Tweener* tool = nullptr;
  SpherePainter* brush = nullptr;
  PaintEmitter* emitter = nullptr;
  Painter* painter = nullptr;
};

}  // namespace paint_test
