/*
 * Builds a level in which a step of the caller's choice runs first and an AfterStep follows it, so
 * a test can tell from after->started whether the sequencer moved on. MakeLevel creates the
 * objects, wires both managers to them and leaves pointers to them in the fixture. It neither
 * starts the level nor runs a frame, so a test can finish setting up the returned step before it
 * does either.
 */
#pragma once

// A level runtime, its sequencer with the step under test and one step after it, and a garment
// mesh with four blend shapes, for the tailoring steps.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/level_manager.h"
#include "game/flow/step.h"
#include "game/flow/steps_manager.h"

namespace tailoring_test {

struct AfterStep : game::Step {
  bool started = false;
  void OnStepStart() override {
    Step::OnStepStart();
    started = true;
  }
};

inline std::shared_ptr<engine::Mesh> FourShapeMesh() {
  auto mesh = std::make_shared<engine::Mesh>("Garment");
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh->SetTriangles(std::vector<std::uint32_t>{0, 1, 2});
  // Each shape needs one delta per vertex, so the 3 below has to match the three vertices set
  // above.
  for (const char* shape : {"cutShorter", "wider", "narrower", "flyAway"})
    mesh->AddBlendShape(shape, std::vector<engine::Vec3>(3, engine::Vec3(0, 0.1f, 0)), {});
  return mesh;
}

class TailoringFixture : public ::testing::Test {
 protected:
  // Frames of 1/20 s add up exactly enough for the timed rules.
  TailoringFixture() : runner(0.05f) {}

  // Builds the level with `T` as its first step and returns the step.
  template <class T>
  T& MakeLevel() {
    using namespace engine;
    GameObject& root = GameObject::Create("Level");
    runtime = &root.AddComponent<game::LevelManager>();
    steps = &root.AddComponent<game::StepsManager>();
    runtime->stepManagerScript = *steps;
    runtime->headAnim = GameObject::Create("Head", &root.transform()).AddComponent<Animator>();
    runtime->characterAnim = GameObject::Create("Body", &root.transform()).AddComponent<Animator>();
    hand = &GameObject::Create("Hand", &root.transform());
    runtime->handModel = *hand;
    GameObject& list = GameObject::Create("Steps", &root.transform());
    GameObject& cams = GameObject::Create("Cameras", &root.transform());
    GameObject& ui = GameObject::CreateWith<RectTransform>("UI", &root.transform());
    steps->stepParent = list;
    steps->cameraParent = cams;
    steps->stepUI = ui;
    // Cameras and UI entries are created in the same order as the steps below, so child 0 under
    // each parent belongs to the step under test and child 1 to the step after it.
    for (const char* n : {"Under", "After"}) {
      GameObject::Create(std::string(n) + "Cam", &cams.transform()).AddComponent<VirtualCamera>();
      GameObject::CreateWith<RectTransform>(std::string(n) + "UI", &ui.transform());
    }
    T& step = GameObject::Create("Under", &list.transform()).AddComponent<T>();
    after = &GameObject::Create("After", &list.transform()).AddComponent<AfterStep>();
    GameObject& g = GameObject::Create("Garment", &root.transform());
    garment = &g.AddComponent<SkinnedMeshRenderer>();
    garment->SetSharedMesh(FourShapeMesh());
    return step;
  }

  engine::HeadlessRunner runner;
  // These pointers do not own their objects and stay null until MakeLevel has run.
  game::LevelManager* runtime = nullptr;
  game::StepsManager* steps = nullptr;
  engine::GameObject* hand = nullptr;
  AfterStep* after = nullptr;
  engine::SkinnedMeshRenderer* garment = nullptr;
};

}  // namespace tailoring_test
