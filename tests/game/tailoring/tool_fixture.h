/*
 * Sets up a complete steaming level and starts it, so each test begins with the steaming step
 * ahead of a CountingStep and only has to drive the finger. SetUp builds the managers first, then
 * the level, the garments and the tool rig, and links them before the first frame runs. Press,
 * Hold and Release then feed pointer input and step the runner, and a test reads the outcome from
 * the fixture's pointers. Prefs go to a store owned by the fixture, which TearDown detaches again.
 */
#pragma once

// A small level for the tool steps: a game manager (for the wrong-result count), a sequencer
// with a steaming step and a step after it, a garment with a collider, the steamer with its
// switch and heat gauge, and the sound and haptics managers.

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/paint/decal_painter.h"
#include "engine/paint/paint_emitter.h"
#include "engine/paint/paint_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/render/virtual_camera.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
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
#include "game/tailoring/iron_loader.h"
#include "game/tailoring/ironing.h"
#include "game/tailoring/painter.h"

namespace tool_test {

using namespace engine;
using namespace game;

// Counts its starts instead of setting a flag, so a test can also notice a step that was started
// twice.
struct CountingStep : Step {
  int starts = 0;
  void OnStepStart() override {
    Step::OnStepStart();
    ++starts;
  }
};

// Makes a template whose instance carries a looping sound. The clip is 800 samples at 8000 Hz, so
// it lasts 0.1 s and goes on only because it loops. The lambda captures the name by value because
// it runs later, when the template is instantiated and the argument may be gone.
inline Template Loop(const std::string& name) {
  return Template{name, [name](GameObject& root) {
    auto& source = root.AddComponent<AudioSource>();
    source.clip = AudioClip::FromSamples(std::vector<float>(800, 0.1f), 8000, 1, name);
    source.loop = true;
  }};
}

class ToolFixture : public ::testing::Test {
 protected:
  static constexpr Vec2 kCentre{200, 300};

  void SetUp() override {
    // Comes before any component is created, so that prefs read or written during set-up already
    // go to this test's store.
    Prefs::Use(&store);
    // The journal is reached through a static call and not through the fixture, so entries from an
    // earlier test have to be cleared here.
    PlayJournal::Clear();
    auto& gmObject = GameObject::Create("GameManager");
    gm = &gmObject.AddComponent<GameManager>();
    gm->sessionChecker = Template{"Marker", [](GameObject&) {}};

    GameObject& managers = GameObject::Create("Managers");
    sound = &managers.AddComponent<SoundManager>();
    sound->sounds = {Loop("done")};
    sound->steamerSFX = Loop("steamer");
    managers.AddComponent<HapticManager>();

    GameObject& level = GameObject::Create("Level");
    lm = &level.AddComponent<LevelManager>();
    head = &GameObject::Create("Head", &level.transform()).AddComponent<Animator>();
    lm->headAnim = *head;
    sm = &level.AddComponent<StepsManager>();
    GameObject& steps = GameObject::Create("Steps", &level.transform());
    GameObject& cams = GameObject::Create("Cameras", &level.transform());
    GameObject& ui = GameObject::Create("UI", &level.transform());
    sm->stepParent = steps;
    sm->cameraParent = cams;
    sm->stepUI = ui;

    // Index 0 serves the steaming step and index 1 the step after it, in the same order as the
    // steps created below. Each UI entry gets its own slider child.
    for (int i = 0; i < 2; ++i) {
      GameObject::Create(i == 0 ? "SteamCam" : "NextCam", &cams.transform()).AddComponent<VirtualCamera>();
      GameObject& entry = GameObject::Create(i == 0 ? "SteamUI" : "NextUI", &ui.transform());
      GameObject::CreateWith<RectTransform>("Bar", &entry.transform()).AddComponent<Slider>();
    }
    GameObject& steamStep = GameObject::Create("Ironing", &steps.transform());
    ironing = &steamStep.AddComponent<Ironing>();
    next = &GameObject::Create("Next", &steps.transform()).AddComponent<CountingStep>();

    // Framings and tool starts: one child per focus.
    GameObject& angles = GameObject::Create("Angles", &level.transform());
    GameObject& origins = GameObject::Create("Origins", &level.transform());
    // Every focus gets different values, so a wrong index shows up in the result. Focus 2, for
    // example, has its camera at (0.2, 1, -2) pitched by 10 degrees and its tool origin at (0,
    // 0.4, -1).
    for (int i = 0; i < kCameraFocusCount; ++i) {
      GameObject& a = GameObject::Create("Angle" + std::to_string(i), &angles.transform());
      a.transform().SetPosition({0.1f * i, 1.0f, -2.0f});
      a.transform().SetEulerAngles({5.0f * i, 0, 0});
      GameObject::Create("Origin" + std::to_string(i), &origins.transform())
          .transform()
          .SetPosition({0.0f, 0.2f * i, -1.0f});
    }
    ironing->cameraAnglesParent = angles.transform();
    ironing->toolOriginParent = origins.transform();
    ironing->camFocus = CameraFocus::tops;

    for (int i = 0; i < 2; ++i) {
      GameObject& garment = GameObject::Create("Garment" + std::to_string(i), &level.transform());
      auto& renderer = garment.AddComponent<MeshRenderer>();
      // The material is created inside the loop, so the garments do not share one and a change to
      // the first can be told from a change to the second.
      renderer.SetSharedMaterial(Material::Create(shaders::kLit, "Creased"));
      garment.AddComponent<BoxCollider>();
      garment.AddComponent<PaintSurface>().CreateGarmentLayers(64);
      garments.push_back(&garment);
    }
    // Only the first garment is given to the step. The second is built the same way but left out
    // of the list, which lets a test compare the two.
    ironing->objectsToAffect = {*garments[0]};
    doneTexture = std::make_shared<Texture2D>(4, 4);
    ironing->doneTexture = doneTexture;
    stars = &GameObject::Create("Stars", &level.transform()).AddComponent<ParticleSystem>();
    // With play on awake off, stars that are playing must have been started by something during
    // the test.
    stars->main.playOnAwake = false;
    ironing->starFX = *stars;

    // The rig: the drag moves the ray origin, the tool model eases after the target.
    GameObject& rig = GameObject::Create("Rig", &level.transform());
    drag = &rig.AddComponent<FreeMovementDrag>();
    drag->lookAtRaycast = false;
    // One range per focus, each wider than the one before: index 0 allows 0.1 up and down and 0.05
    // sideways, index 2 allows 0.3 and 0.15.
    for (int i = 0; i < kCameraFocusCount; ++i) {
      drag->YpositionsMinMax.push_back({-0.1f * (i + 1), 0.1f * (i + 1)});
      drag->XpositionsMinMax.push_back({-0.05f * (i + 1), 0.05f * (i + 1)});
    }
    ironing->toolTargetScript = *drag;
    target = &GameObject::Create("ToolTarget", &level.transform()).transform();
    outPos = &GameObject::Create("ToolOut", &level.transform()).transform();
    // Placed away from the tool target, which keeps its default position, so that the two places
    // can be told apart.
    outPos->SetPosition({2, 2, 2});
    ironing->toolTarget = *target;
    ironing->toolTargetOutPos = *outPos;
    tool = &GameObject::Create("Steamer", &level.transform()).AddComponent<Tweener>();
    tool->target = *target;
    ironing->toolTweener = *tool;
    girl = &GameObject::Create("GirlTarget", &level.transform()).transform();
    girlCentre = &GameObject::Create("GirlCentre", &level.transform()).transform();
    ironing->girlTarget = *girl;
    ironing->girlCenterTarget = *girlCentre;

    // The painting parts all sit on the tool's own object. Painter and IronLoader refer to each
    // other, so both must exist before the second link can be set.
    painter = &tool->gameObject().AddComponent<Painter>();
    painter->painterType = PainterType::steam;
    brush = &tool->gameObject().AddComponent<DecalPainter>();
    ironing->painterScript = *brush;
    emitter = &tool->gameObject().AddComponent<PaintEmitter>();
    emitter->brush = *brush;
    // Starts disabled, so an enabled emitter later on means that something switched it on.
    emitter->SetEnabled(false);
    painter->painterScript = *emitter;
    loader = &tool->gameObject().AddComponent<IronLoader>();
    painter->ironLoaderScript = *loader;
    loader->painterScript = *painter;
    fireSpot = &GameObject::Create("FireSpot", &level.transform()).transform();
    fireSpot->SetPosition({0.3f, 1.1f, 0.0f});
    loader->fireSpawnPoint = *fireSpot;
    loader->fireFX = Template{"Fire", [](GameObject&) {}};
    gauge = &GameObject::CreateWith<RectTransform>("Gauge").AddComponent<UIImage>();
    loader->filler = *gauge;

    // The new components get one frame before the level starts, and the level gets one frame
    // before the test body runs.
    runner.Step();
    sm->StartLevel();
    runner.Step();
  }
  // The store is a member of the fixture and dies with it, so Prefs must stop using it first.
  void TearDown() override { Prefs::Use(nullptr); }

  // Holds the finger down and moves it in a small circle (or keeps it still) for `frames`.
  void Hold(int frames, bool moving) {
    for (int i = 0; i < frames; ++i) {
      // A step of 0.3 radians makes a full circle in about 21 frames. The angle starts at zero on
      // every call, so a moving hold begins 20 pixels to the right of the centre. The finger has
      // to be down already, through Press.
      const float a = 0.3f * float(i);
      if (moving) runner.MoveTo(kCentre + Vec2{20.0f * std::cos(a), 20.0f * std::sin(a)});
      runner.Step();
    }
  }
  // The extra frame lets the components see the press before the test goes on. The finger stays
  // down until Release.
  void Press() {
    runner.Press(kCentre);
    runner.Step();
  }
  void Release() {
    runner.Release();
    runner.Step();
  }

  KeyValueStore store;
  HeadlessRunner runner{1.0f / 60.0f};
  // SetUp fills these pointers. They only observe objects that live in the scene.
  GameManager* gm = nullptr;
  SoundManager* sound = nullptr;
  LevelManager* lm = nullptr;
  StepsManager* sm = nullptr;
  Animator* head = nullptr;
  Ironing* ironing = nullptr;
  CountingStep* next = nullptr;
  std::vector<GameObject*> garments;
  std::shared_ptr<Texture2D> doneTexture;
  ParticleSystem* stars = nullptr;
  FreeMovementDrag* drag = nullptr;
  Transform *target = nullptr, *outPos = nullptr, *girl = nullptr, *girlCentre = nullptr, *fireSpot = nullptr;
  Tweener* tool = nullptr;
  Painter* painter = nullptr;
  DecalPainter* brush = nullptr;
  PaintEmitter* emitter = nullptr;
  IronLoader* loader = nullptr;
  UIImage* gauge = nullptr;
};

}  // namespace tool_test
