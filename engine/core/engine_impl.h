/*
 * Holds the mutable state behind one engine: owned root objects, awoken components, queues for
 * Awake, Start and destruction, plus routines, timers and scene loads. Functions such as Destroy
 * and LoadScene only write a queue or a field here. The methods that flush, run and advance act on
 * those entries later, so a request made inside a hook does not tear anything down during that
 * call.
 */
#pragma once

// The engine's internal state; only engine/core includes this.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

namespace engine {

struct RoutineEntry {
  std::uint64_t id = 0;
  Component* owner = nullptr;  // only compared; the entry is removed before its owner dies
  Routine::Handle handle;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

struct TimerEntry {
  Component* owner = nullptr;  // null: an engine timer (delayed Destroy)
  std::string name;
  double dueAt = 0.0;
  float interval = -1.0f;  // < 0: fires once
  std::function<void()> fn;
  bool removed = false;
};

struct SceneRecord {
  std::string name;
  std::function<void()> build;
};

struct Engine::Impl {
  Engine* engine = nullptr;

  // Owns the root objects only; deeper objects belong to their parent's children_. The order here
  // is the order in which Find and GetRootObjects visit them.
  std::vector<std::unique_ptr<GameObject>> roots;

  // Every awoken component, in order of Awake; destroyed ones leave a null until compaction.
  std::vector<Component*> registry;
  int registryIterating = 0;
  bool registryHoles = false;

  // Held as Ref, so an entry reads as null if its component is deleted while it waits.
  std::vector<Ref<Component>> pendingStart;
  // A count and not a flag, because a template's build function may call Instantiate itself: two
  // nested builds raise it to 2.
  int buildDepth = 0;
  std::vector<Ref<Component>> pendingAwake;

  // Each entry has its own allocation, so a RoutineEntry& stays valid when starting another
  // routine makes the vector grow.
  std::vector<std::unique_ptr<RoutineEntry>> routines;
  int routinesIterating = 0;
  std::uint64_t nextRoutineId = 1;

  std::vector<std::unique_ptr<TimerEntry>> timers;
  int timersIterating = 0;

  std::vector<Ref<GameObject>> destroyObjects;
  std::vector<Ref<Component>> destroyComponents;

  // -1 means no load is requested. There is one slot, so a later LoadScene overwrites an earlier
  // one that is still waiting.
  int pendingScene = -1;
  std::vector<std::shared_ptr<AsyncOperation>> asyncOps;
  Scene activeScene;

  // Lifecycle
  void ComponentAdded(Component& c);
  void Wake(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  void ActivateTree(GameObject& go);
  void DeactivateTree(GameObject& go);
  void FlushAwake();
  void BeginBuild() { ++buildDepth; }
  void EndBuild();

  // Destruction
  void DestroyObjectNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void FlushDestroyQueue();
  void ForgetComponent(Component& c);
  std::unique_ptr<GameObject> Detach(GameObject& go);
  std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& go);

  // Routines and timers
  Coroutine StartRoutine(Component& owner, Routine routine);
  void StopRoutine(std::uint64_t id);
  void StopRoutinesOf(const Component& owner);
  bool RoutineAlive(std::uint64_t id) const;
  void ResumeRoutines(bool endOfFrame);
  void Resume(RoutineEntry& e);
  void CompactRoutines();
  void AddTimer(Component* owner, const std::string& name, float delay, float interval,
                std::function<void()> fn);
  void CancelTimers(const Component* owner, const std::string* name);
  bool HasTimer(const Component* owner, const std::string* name) const;
  void RunTimers();

  // Phases
  void RunStarts();
  void RunUpdates(bool late);
  void CompactRegistry();
  void AdvanceAsyncLoads();
  void LoadSceneNow(int index);

  // Static, so scenes can be registered before an engine exists and are shared by every engine in
  // the process.
  static std::map<int, SceneRecord>& SceneRegistry();
};

}  // namespace engine
