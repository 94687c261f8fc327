/*
 * Creates, copies and destroys objects and records scene load requests, mostly by feeding the
 * engine's queues. Both Instantiate forms wrap their work in BeginBuild and EndBuild, so
 * components wake only once the object is complete. Destroy marks or queues its target, going
 * through an engine timer first when a delay is given, while DestroyImmediate acts at once. The
 * SceneManager part keeps a registry of build functions by index and notes which scene to load.
 */
#include "engine/core/objects.h"

#include "engine/ui/rect_transform.h"

#include "engine/core/engine_impl.h"
#include "engine/core/log.h"

namespace engine {
namespace {
Engine::Impl& World() {
  Engine* e = Engine::Current();
  if (!e) {
    Log("No engine is running");
    std::terminate();
  }
  return e->impl();
}
}  // namespace

GameObject& Instantiate(const Template& t, Transform* parent) {
  Engine::Impl& w = World();
  // Opened before the root is created, so even the root's transform waits. Awake in one component
  // can then find the siblings and children that the build function adds.
  w.BeginBuild();
  GameObject& root = t.uiRoot ? GameObject::CreateWith<RectTransform>(t.name, parent) : GameObject::Create(t.name, parent);
  Ref<GameObject> ref(root);
  if (t.build) t.build(root);
  w.EndBuild();
  return root;
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  Engine::Impl& w = World();
  if (original.transform().childCount() > 0)
    Log("Instantiate copies leaf objects only; children of " + original.name + " are left out");
  w.BeginBuild();
  GameObject& copy = CreateGameObject(original.name, parent, [&] {
    // Keep the same kind of transform (a UI object stays a UI object).
    auto cloned = original.transform().Clone();
    // Clone returns a Component pointer, so the cast comes before release(): if it fails, `cloned`
    // still owns the copy and frees it, and a plain Transform is used instead.
    if (auto* t = dynamic_cast<Transform*>(cloned.get())) {
      cloned.release();
      return std::unique_ptr<Transform>(t);
    }
    return std::make_unique<Transform>();
  }());
  copy.tag = original.tag;
  copy.layer = original.layer;
  copy.transform().localPosition = original.transform().localPosition;
  copy.transform().localRotation = original.transform().localRotation;
  copy.transform().localScale = original.transform().localScale;
  // Set before the other components are added, so they join an object that already has its final
  // activity.
  copy.SetActive(original.activeSelf());
  // Index 0 is the transform, which was already cloned above.
  for (size_t i = 1; i < original.components().size(); ++i) {
    const Component& c = *original.components()[i];
    if (auto clone = c.Clone()) {
      bool enabled = c.enabled();
      Component& added = copy.AddComponent(std::move(clone));
      // The clone has not had Awake yet inside the build, so this stores the flag without running
      // OnEnable or OnDisable.
      added.SetEnabled(enabled);
    } else {
      Log("Instantiate: a component of " + original.name + " can't be copied and is left out");
    }
  }
  w.EndBuild();
  return copy;
}

void Destroy(GameObject& object, float delay) {
  Engine::Impl& w = World();
  if (delay > 0.0f) {
    // The object may be deleted before the delay ends. The Ref then reads null and the timer does
    // nothing, where a captured reference would dangle.
    Ref<GameObject> ref(object);
    w.AddTimer(nullptr, "Destroy", delay, -1.0f, [ref] {
      if (GameObject* g = ref.get()) Destroy(*g);
    });
    return;
  }
  // isDestroying() turns true at once, although the object stays in the hierarchy until the queue
  // is flushed. The queued Ref goes null if the object is deleted sooner, for example along with
  // its parent.
  object.destroying_ = true;
  w.destroyObjects.push_back(Ref<GameObject>(object));
}

void Destroy(GameObject* object, float delay) {
  if (object) Destroy(*object, delay);
}

void Destroy(Component& component, float delay) {
  Engine::Impl& w = World();
  if (delay > 0.0f) {
    Ref<Component> ref(component);
    w.AddTimer(nullptr, "Destroy", delay, -1.0f, [ref] {
      if (Component* c = ref.get()) Destroy(*c);
    });
    return;
  }
  w.destroyComponents.push_back(Ref<Component>(component));
}

void DestroyImmediate(GameObject& object) { World().DestroyObjectNow(object); }
void DestroyImmediate(Component& component) { World().DestroyComponentNow(component); }

void DontDestroyOnLoad(GameObject& object) {
  if (object.transform().parent()) {
    Log("DontDestroyOnLoad only works for root objects: " + object.name);
    return;
  }
  object.dontDestroyOnLoad_ = true;
}

std::vector<GameObject*> GetRootObjects() {
  // Returns a copy of the list, so a caller may create new roots while looping over it. The
  // pointers own nothing and dangle once their object is deleted.
  std::vector<GameObject*> out;
  for (auto& r : World().roots) out.push_back(r.get());
  return out;
}

// ---------------------------------------------------------------------------------------------

void SceneManager::RegisterScene(int buildIndex, std::string name, std::function<void()> build) {
  // Registering an index again replaces the earlier scene. Scenes already built from it are not
  // touched.
  Engine::Impl::SceneRegistry()[buildIndex] = SceneRecord{std::move(name), std::move(build)};
}

bool SceneManager::IsRegistered(int buildIndex) {
  return Engine::Impl::SceneRegistry().count(buildIndex) > 0;
}

void SceneManager::ClearRegistry() { Engine::Impl::SceneRegistry().clear(); }

void SceneManager::LoadScene(int buildIndex) {
  if (!IsRegistered(buildIndex)) {
    Log("Scene " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  // Just notes the index, so the calling code and its objects survive this call. A second request
  // before the load replaces the first.
  World().pendingScene = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex = buildIndex;
  if (!IsRegistered(buildIndex)) {
    Log("Scene " + std::to_string(buildIndex) + " is not registered");
    return op;  // never completes, like a load that failed
  }
  // The engine's list shares ownership, so the load goes on even if the caller drops the returned
  // operation.
  World().asyncOps.push_back(op);
  return op;
}

int SceneManager::BuildIndexOf(std::string_view name) {
  // The map is sorted by index, so when two scenes share a name the lower index wins: with "Level"
  // at 2 and 5 the result is 2.
  for (auto& [index, record] : Engine::Impl::SceneRegistry())
    if (record.name == name) return index;
  return -1;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log("Scene '" + std::string(name) + "' is not registered");
    auto op = std::make_shared<AsyncOperation>();
    return op;
  }
  return LoadSceneAsync(index);
}

Scene SceneManager::GetActiveScene() { return World().activeScene; }

}  // namespace engine
