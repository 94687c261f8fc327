#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/engine_impl.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace engine {
namespace {
Engine* currentEngine = nullptr;
}

namespace detail {
int CurrentFrame() { return Time::frameCount; }
double CurrentScaledTime() { return Time::timeAsDouble; }
double CurrentUnscaledTime() { return Time::unscaledTimeAsDouble; }
}  // namespace detail

Engine::Engine() : impl_(std::make_unique<Impl>()), input_(std::make_unique<InputState>()) {
  impl_->engine = this;
  previous_ = currentEngine;
  currentEngine = this;
  Time::Reset();
}

Engine::~Engine() {
  // Tear the scene down with the usual hooks so components can release what they hold.
  Impl& w = *impl_;
  while (!w.roots.empty()) w.DestroyObjectNow(*w.roots.back());
  for (auto& r : w.routines)
    if (r->handle) r->handle.destroy();
  w.routines.clear();
  w.timers.clear();
  services_.clear();
  // Unlink from the chain of engines, wherever this one sits in it.
  if (currentEngine == this) {
    currentEngine = previous_;
  } else {
    for (Engine* e = currentEngine; e; e = e->previous_)
      if (e->previous_ == this) {
        e->previous_ = previous_;
        break;
      }
  }
}

Engine* Engine::Current() { return currentEngine; }

Subscription Engine::AddFrameHook(FrameStage stage, std::function<void()> fn) {
  return hooks_[static_cast<int>(stage)].Subscribe(std::move(fn));
}

void Engine::LoadSceneNow(int buildIndex) { impl_->LoadSceneNow(buildIndex); }

void Engine::Frame(float dt) {
  Impl& w = *impl_;
  Engine* saved = currentEngine;
  currentEngine = this;

  // Time first: everything in the frame reads the same clock. A stall is clamped so a routine
  // never jumps ahead by more than maximumDeltaTime.
  dt = std::clamp(dt, 0.0f, Time::maximumDeltaTime);
  Time::unscaledDeltaTime = dt;
  Time::deltaTime = dt * std::max(0.0f, Time::timeScale);
  Time::timeAsDouble += Time::deltaTime;
  Time::unscaledTimeAsDouble += dt;
  Time::time = static_cast<float>(Time::timeAsDouble);
  Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
  ++Time::frameCount;

  using PhaseClock = std::chrono::steady_clock;
  auto mark = PhaseClock::now();
  auto lap = [&mark](double& into) {
    const auto now = PhaseClock::now();
    into = std::chrono::duration<double, std::milli>(now - mark).count();
    mark = now;
  };

  // Input: the platform's queued events become this frame's state, so Start and Update see it.
  input_->BeginFrame();
  for (bool gained : input_->focusChanges()) focusChanged.Invoke(gained);
  hooks_[int(FrameStage::Input)].Invoke();

  // Start of components that became active since the last frame, before any of their Updates.
  w.RunStarts();
  // UI events are dispatched after Start so new screens already react to this frame's press.
  hooks_[int(FrameStage::PreUpdate)].Invoke();
  lap(phases_.startMs);

  w.RunUpdates(false);
  // Routines resume after Update, so they see the state Update produced this frame.
  w.ResumeRoutines(false);
  // Calls scheduled by name run after routines, in scaled time.
  w.RunTimers();
  w.RunUpdates(true);
  // Trigger overlaps are evaluated after all motion of the frame.
  hooks_[int(FrameStage::Physics)].Invoke();
  lap(phases_.updateMs);
  hooks_[int(FrameStage::Render)].Invoke();
  lap(phases_.renderMs);
  hooks_[int(FrameStage::PostRender)].Invoke();
  // End-of-frame routines see the finished picture (screen captures read it here).
  w.ResumeRoutines(true);
  lap(phases_.postMs);
  // Destruction is deferred to here, so everything above saw a stable hierarchy.
  w.FlushDestroyQueue();
  // A scene switch happens between frames, after the old scene finished its frame.
  w.AdvanceAsyncLoads();
  if (w.pendingScene >= 0) {
    int index = std::exchange(w.pendingScene, -1);
    w.LoadSceneNow(index);
  }
  w.CompactRegistry();
  w.CompactRoutines();
  lap(phases_.loadMs);

  currentEngine = saved ? saved : this;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::Impl::ComponentAdded(Component& c) {
  if (buildDepth > 0) {
    c.awakePending_ = true;
    pendingAwake.push_back(Ref<Component>(c));
    return;
  }
  if (c.gameObject().activeInHierarchy()) {
    Wake(c);
    if (!c.destroyed_ && c.enabled_ && c.gameObject().activeInHierarchy()) Enable(c);
  }
}

void Engine::Impl::Wake(Component& c) {
  if (c.awoken_ || c.destroyed_) return;
  c.awoken_ = true;
  c.awakePending_ = false;
  c.registryIndex_ = static_cast<int>(registry.size());
  registry.push_back(&c);
  c.Awake();
}

void Engine::Impl::Enable(Component& c) {
  if (c.enableCalled_ || c.destroyed_ || !c.awoken_) return;
  c.enableCalled_ = true;
  c.OnEnable();
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart.push_back(Ref<Component>(c));
  }
}

void Engine::Impl::Disable(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  c.OnDisable();
}

void Engine::Impl::ActivateTree(GameObject& go) {
  // Index loops: hooks may add components or children while we walk.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    if (!go.activeInHierarchy()) return;
    Component& c = *go.components_[i];
    if (c.destroyed_) continue;
    if (!c.awoken_ && !c.awakePending_) Wake(c);
    if (c.awoken_ && c.enabled_ && go.activeInHierarchy()) Enable(c);
  }
  for (size_t i = 0; i < go.children_.size(); ++i) {
    GameObject& child = *go.children_[i];
    if (child.activeSelf_ && !child.destroying_) ActivateTree(child);
  }
}

void Engine::Impl::DeactivateTree(GameObject& go) {
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    Disable(c);
    StopRoutinesOf(c);
  }
  for (size_t i = 0; i < go.children_.size(); ++i) {
    GameObject& child = *go.children_[i];
    if (child.activeSelf_) DeactivateTree(child);
  }
}

void Engine::Impl::FlushAwake() {
  while (!pendingAwake.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingAwake);
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c || c->destroyed_) continue;
      c->awakePending_ = false;
      if (!c->gameObject().activeInHierarchy()) continue;  // wakes on first activation
      Wake(*c);
      if (!c->destroyed_ && c->enabled_ && c->gameObject().activeInHierarchy()) Enable(*c);
    }
  }
}

void Engine::Impl::EndBuild() {
  if (--buildDepth == 0) FlushAwake();
}

void Engine::Impl::RunStarts() {
  std::vector<Ref<Component>> batch;
  batch.swap(pendingStart);
  for (auto& ref : batch) {
    Component* c = ref.get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || c->destroyed_ || !c->enableCalled_) continue;
    // An object already on its way out (destroyed in its own Awake) never starts.
    if (c->gameObject().isDestroying()) continue;
    c->started_ = true;
    c->Start();
  }
}

void Engine::Impl::RunUpdates(bool late) {
  ++registryIterating;
  const size_t n = registry.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = registry[i];
    if (!c || !c->started_ || !c->enableCalled_ || c->destroyed_) continue;
    if (late)
      c->LateUpdate();
    else
      c->Update();
  }
  --registryIterating;
}

void Engine::Impl::CompactRegistry() {
  if (registryIterating > 0 || !registryHoles) return;
  size_t out = 0;
  for (Component* c : registry) {
    if (!c) continue;
    c->registryIndex_ = static_cast<int>(out);
    registry[out++] = c;
  }
  registry.resize(out);
  registryHoles = false;
}

// ---------------------------------------------------------------------------------------------
// Destruction

std::vector<std::unique_ptr<GameObject>>& Engine::Impl::SiblingsOf(GameObject& go) {
  return go.parent_ ? go.parent_->children_ : roots;
}

std::unique_ptr<GameObject> Engine::Impl::Detach(GameObject& go) {
  auto& list = SiblingsOf(go);
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &go; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  go.parent_ = nullptr;
  return owned;
}

void Engine::Impl::ForgetComponent(Component& c) {
  StopRoutinesOf(c);
  CancelTimers(&c, nullptr);
  if (c.registryIndex_ >= 0 && c.registryIndex_ < int(registry.size()) &&
      registry[size_t(c.registryIndex_)] == &c) {
    registry[size_t(c.registryIndex_)] = nullptr;
    registryHoles = true;
  }
  c.registryIndex_ = -1;
}

void Engine::Impl::DestroyObjectNow(GameObject& go) {
  if (go.deleting_) return;  // already on its way out (a hook destroyed it again)
  Ref<GameObject> self(go);
  // Subtree in pre-order, captured before any hook runs.
  std::vector<Ref<GameObject>> subtree;
  std::vector<GameObject*> stack{&go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroying_ = true;
    g->deleting_ = true;
    subtree.push_back(Ref<GameObject>(g));
    for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
  }
  if (go.activeInHierarchy()) DeactivateTree(go);
  for (auto& ref : subtree) {
    GameObject* g = ref.get();
    if (!g) continue;
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component& c = *g->components_[i];
      if (c.destroyed_) continue;
      c.destroyed_ = true;
      if (c.awoken_) c.OnDestroy();
      ForgetComponent(c);
    }
  }
  if (!self) return;
  // Hooks above may have started routines or timers on the dying components; drop them too.
  for (auto& ref : subtree)
    if (GameObject* g = ref.get())
      for (auto& c : g->components_) ForgetComponent(*c);
  std::unique_ptr<GameObject> owned = Detach(go);
  owned.reset();
}

void Engine::Impl::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  GameObject& go = c.gameObject();
  if (&c == go.transform_) {
    Log("Can't destroy a Transform; destroy its object instead: " + go.name);
    return;
  }
  Disable(c);
  c.destroyed_ = true;
  if (c.awoken_) c.OnDestroy();
  ForgetComponent(c);
  auto it = std::find_if(go.components_.begin(), go.components_.end(),
                         [&](auto& p) { return p.get() == &c; });
  if (it != go.components_.end()) go.components_.erase(it);
}

void Engine::Impl::FlushDestroyQueue() {
  // OnDestroy may destroy more; keep going until the queues are empty.
  for (int round = 0; round < 64 && (!destroyObjects.empty() || !destroyComponents.empty());
       ++round) {
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponents);
    for (auto& r : comps)
      if (Component* c = r.get()) DestroyComponentNow(*c);
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyObjects);
    for (auto& r : objs)
      if (GameObject* g = r.get()) DestroyObjectNow(*g);
  }
}

// ---------------------------------------------------------------------------------------------
// Scenes

std::map<int, SceneRecord>& Engine::Impl::SceneRegistry() {
  static std::map<int, SceneRecord> scenes;
  return scenes;
}

void Engine::Impl::LoadSceneNow(int index) {
  auto& scenes = SceneRegistry();
  auto it = scenes.find(index);
  if (it == scenes.end()) {
    Log("Scene " + std::to_string(index) + " is not registered");
    return;
  }
  engine->sceneUnloading.Invoke(index);
  // Everything but the objects kept across loads goes, with the usual hooks.
  std::vector<Ref<GameObject>> doomed;
  for (auto& r : roots)
    if (!r->dontDestroyOnLoad_) doomed.push_back(Ref<GameObject>(r.get()));
  for (auto& r : doomed)
    if (GameObject* g = r.get()) DestroyObjectNow(*g);
#if defined(__GLIBC__)
  // The old scene's objects were freed in one go: hand the heap pages they leave empty back to
  // the system, so pieces freed between allocations that stay do not hold memory day after day.
  malloc_trim(0);
#endif
  pendingStart.erase(std::remove_if(pendingStart.begin(), pendingStart.end(),
                                    [](const Ref<Component>& r) { return !r; }),
                     pendingStart.end());
  activeScene = Scene{index, it->second.name};
  std::function<void()> build = it->second.build;
  BeginBuild();
  build();
  EndBuild();
  engine->sceneLoaded.Invoke(index);
}

void Engine::Impl::AdvanceAsyncLoads() {
  for (size_t i = 0; i < asyncOps.size(); ++i) {
    auto op = asyncOps[i];
    if (op->isDone) continue;
    const float step = 0.9f / float(std::max(1, SceneManager::asyncLoadFrames));
    op->progress = std::min(0.9f, op->progress + step);
    if (op->progress >= 0.9f - 1e-6f) {
      op->progress = 0.9f;
      if (op->allowSceneActivation && pendingScene < 0) {
        pendingScene = op->buildIndex;
        op->progress = 1.0f;
        op->isDone = true;
      }
    }
  }
  std::erase_if(asyncOps, [](auto& op) { return op->isDone; });
}

}  // namespace engine
