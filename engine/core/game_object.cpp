/*
 * Builds the object hierarchy, searches it, and turns changes of active and enabled flags into
 * lifecycle calls. Creation goes through CreateGameObject, which links the object into its parent
 * or the root list and then attaches the transform; Attach hands each component to the engine,
 * which decides when it wakes. Activity is never cached: it is worked out by walking up the
 * parents, so SetActive compares the result before and after the change. Lookups walk down from
 * the roots and skip inactive subtrees.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine_impl.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// Returns a reference, so callers need no null check: without a current engine the process logs
// the reason and terminates.
Engine::Impl& World() {
  Engine* e = Engine::Current();
  if (!e) {
    Log("No engine is running; creating objects needs one");
    std::terminate();
  }
  return e->impl();
}

GameObject* FindByName(GameObject& go, std::string_view name) {
  // Testing activeSelf is enough, because the walk starts at a root and only descends through
  // active objects. An inactive object therefore hides its whole subtree.
  if (!go.activeSelf()) return nullptr;
  if (go.name == name) return &go;
  for (int i = 0; i < go.transform().childCount(); ++i)
    if (auto* f = FindByName(go.transform().GetChild(i).gameObject(), name)) return f;
  return nullptr;
}

void CollectByTag(GameObject& go, std::string_view tag, std::vector<GameObject*>& out,
                  bool firstOnly) {
  // With firstOnly the callers' loops still run on after a hit, but each further call returns here
  // at once, so `out` holds at most one object.
  if (!go.activeSelf() || (firstOnly && !out.empty())) return;
  if (go.tag == tag) out.push_back(&go);
  for (int i = 0; i < go.transform().childCount(); ++i)
    CollectByTag(go.transform().GetChild(i).gameObject(), tag, out, firstOnly);
}
}  // namespace

GameObject::GameObject(std::string n) : name(std::move(n)) {}

// The vector's own destructor gives no guaranteed order for its elements, hence the explicit
// pop_back loop. The Transform was attached first, so it is deleted last and the other components
// can still reach it.
GameObject::~GameObject() {
  // Children first, then our components in reverse order of addition.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

GameObject& CreateGameObject(std::string name, Transform* parent,
                             std::unique_ptr<Transform> transform) {
  Engine::Impl& w = World();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject& go = *owned;
  // The object gets its place in the hierarchy before any component is attached, so
  // activeInHierarchy already sees the real parents when Attach reports the transform to the
  // engine.
  if (parent) {
    go.parent_ = &parent->gameObject();
    go.parent_->children_.push_back(std::move(owned));
  } else {
    w.roots.push_back(std::move(owned));
  }
  // Must be set before the move, which empties the pointer, and before Attach, so that transform()
  // works for code the engine runs on being told of the component.
  go.transform_ = transform.get();
  go.Attach(std::move(transform));
  return go;
}

GameObject& GameObject::Create(std::string n, Transform* parent) {
  return CreateGameObject(std::move(n), parent, std::make_unique<Transform>());
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The back pointer has to be in place before ComponentAdded, since transform(), name() and
  // isActiveAndEnabled() all go through it without a null check.
  c.gameObject_ = this;
  components_.push_back(std::move(component));
  World().ComponentAdded(c);
  return c;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (!g->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // Example: under an inactive parent, SetActive(false) on a child changes only its own flag.
  // `was` and `now` are both false, so no hooks run. The flag is already written when the tree
  // walk starts, so hooks see the new state.
  const bool was = activeInHierarchy();
  activeSelf_ = value;
  const bool now = activeInHierarchy();
  if (was == now) return;
  if (now)
    World().ActivateTree(*this);
  else
    World().DeactivateTree(*this);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  Engine::Impl& w = World();
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view path = nameOrPath;
    // "/Canvas/Panel/Button" loses its leading slash and splits into first = "Canvas" and rest =
    // "Panel/Button". Without the leading slash the split is the same, but the search may go on
    // below the roots.
    bool fromRoot = !path.empty() && path.front() == '/';
    if (fromRoot) path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    // Several roots may share a name, so a root that lacks the rest of the path does not end the
    // search. "/Canvas" has an empty rest and yields the root itself.
    for (auto& r : w.roots) {
      if (r->name != first || !r->activeSelf_) continue;
      Transform* t = rest.empty() ? &r->transform() : r->transform().Find(rest);
      if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    if (fromRoot) return nullptr;
    // A relative path may start anywhere: try every active object named like its first part.
    std::vector<GameObject*> stack;
    // Pushing in reverse makes the first root, and below it the first child, come off the stack
    // first, which gives the same depth-first order as FindByName.
    for (auto it = w.roots.rbegin(); it != w.roots.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      if (!g->activeSelf_) continue;
      if (g->name == first && !rest.empty()) {
        Transform* t = g->transform().Find(rest);
        // The target may sit under an inactive object further down the path, so its whole parent
        // chain is checked.
        if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
      }
      for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it)
        stack.push_back(it->get());
    }
    return nullptr;
  }
  for (auto& r : w.roots)
    if (auto* f = FindByName(*r, nameOrPath)) return f;
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  for (auto& r : World().roots) {
    CollectByTag(*r, t, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  for (auto& r : World().roots) CollectByTag(*r, t, out, false);
  return out;
}

// ---------------------------------------------------------------------------------------------

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }

bool Component::isActiveAndEnabled() const {
  // All three conditions count: a component with enabled_ set still reports false while any
  // ancestor is inactive.
  return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Before Awake only the flag is stored. Instantiate relies on this when it copies the enabled
  // state onto a clone during a build.
  if (!awoken_) return;
  Engine::Impl& w = World();
  if (value) {
    // On an inactive object enabling just records the flag; OnEnable is left to the later
    // activation of the hierarchy.
    if (gameObject_->activeInHierarchy()) w.Enable(*this);
  } else {
    w.Disable(*this);
  }
}

}  // namespace engine
