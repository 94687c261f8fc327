#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class GameObject;
void Destroy(GameObject& object, float delay);
void DontDestroyOnLoad(GameObject& object);

// A named node of the scene with one Transform (always its first component) and any number of
// further components. Game objects are owned by their parent, or by the scene at the root.
class GameObject final : public Object {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  // Creates an active object under `parent` (null: at the scene root). Inside a template or
  // scene build, its components get Awake when the build finishes; otherwise AddComponent wakes
  // each component at once. CreateWith<RectTransform> makes a UI object.
  static GameObject& Create(std::string name, Transform* parent = nullptr);
  template <class TransformType>
  static GameObject& CreateWith(std::string name, Transform* parent = nullptr);

  ~GameObject() override;

  Transform& transform() const { return *transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Activation changes call OnEnable/OnDisable down the hierarchy (and Awake on first
  // activation); deactivating stops the routines of the object's components.
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }
  // True between Destroy and the end of the frame.
  bool isDestroying() const { return destroying_; }

  // Adds a component constructed from args. Outside a build it gets Awake (and OnEnable) before
  // this returns when the object is active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  // Attaches an already constructed component (used when copying objects).
  Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The first active object with that name, in hierarchy order; "a/b" looks for a path.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Transform;
  friend class Engine;
  friend class World;
  friend class Component;
  friend void Destroy(GameObject&, float);
  friend void DontDestroyOnLoad(GameObject&);
  friend GameObject& CreateGameObject(std::string, Transform*, std::unique_ptr<Transform>);

  explicit GameObject(std::string n);
  Component& Attach(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren(out, includeInactive);
  }

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  bool activeSelf_ = true;
  bool destroying_ = false;
  bool deleting_ = false;
  bool dontDestroyOnLoad_ = false;
};

// Creates an object whose transform is the given one (a Transform or a subclass).
GameObject& CreateGameObject(std::string name, Transform* parent,
                             std::unique_ptr<Transform> transform);

template <class TransformType>
GameObject& GameObject::CreateWith(std::string n, Transform* parent) {
  static_assert(std::is_base_of_v<Transform, TransformType>);
  return CreateGameObject(std::move(n), parent, std::make_unique<TransformType>());
}

// Component conveniences that forward to the object.
template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace engine
