#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Component;
class GameObject;
class InputState;
struct AsyncOperation;

// Where a facility (input, UI events, physics, rendering, audio) plugs into the frame.
enum class FrameStage {
  Input,       // after the platform's events are applied, before Start
  PreUpdate,   // after Start, before Update (UI event dispatch)
  Physics,     // after LateUpdate: trigger enter/exit
  Render,      // draw the frame
  PostRender,  // after rendering, before end-of-frame routines (read-backs, audio)
};

// The running game: the scene, its objects, the frame loop and the schedulers. One engine is
// current at a time (the newest constructed); the static APIs (Time, Input, SceneManager,
// GameObject::Find, Destroy, ...) act on it.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine, or null when there is none.
  static Engine* Current();

  // Runs one frame of `dt` real seconds (clamped to Time::maximumDeltaTime). The order is fixed;
  // see the body for the reason of each position.
  void Frame(float dt);

  // Loads a registered scene now (used for the first scene, before any frame).
  void LoadSceneNow(int buildIndex);

  InputState& input() { return *input_; }

  // Where the last frame's time went, in milliseconds of wall time. Profiling only: nothing in
  // the frame depends on it.
  struct FramePhases {
    double startMs = 0.0;     // input, Start of new components, UI dispatch
    double updateMs = 0.0;    // Update, routines, timers, LateUpdate, physics
    double renderMs = 0.0;    // the render stage (drawing commands issued)
    double postMs = 0.0;      // post-render hooks and end-of-frame routines
    double loadMs = 0.0;      // destruction, scene loads, compaction
  };
  [[nodiscard]] const FramePhases& lastFramePhases() const { return phases_; }

  // Hooks a facility into a stage of every frame; dropping the subscription unhooks it.
  [[nodiscard]] Subscription AddFrameHook(FrameStage stage, std::function<void()> fn);

  // Typed services shared by facilities (the audio system, the renderer, ...).
  template <class T>
  void SetService(std::shared_ptr<T> service) {
    services_[std::type_index(typeid(T))] = std::move(service);
  }
  template <class T>
  T* GetService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it == services_.end()) return nullptr;
    return std::any_cast<std::shared_ptr<T>>(it->second).get();
  }

  // Raised at the start of every scene load, before the old scene is destroyed.
  Event<int> sceneUnloading;
  // Raised after a scene has been built and woken.
  Event<int> sceneLoaded;
  // Raised in the input stage when the window gains (true) or loses (false) focus.
  Event<bool> focusChanged;

  // --- used by the core itself ---
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<InputState> input_;
  std::unordered_map<std::type_index, std::any> services_;
  Engine* previous_ = nullptr;
  Event<> hooks_[5];
  FramePhases phases_;
};

}  // namespace engine
