#pragma once

// Scene-wide operations on objects: creation from templates, destruction, lookup.

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"

namespace engine {

// Builds the template under `parent` (null: at the root). Every new component has had Awake and
// OnEnable (when active) before this returns; Start follows before its first Update.
GameObject& Instantiate(const Template& t, Transform* parent = nullptr);
// Copies a live object that has no children: name, tag, layer, local pose, activity and every
// copyable component. Uncopyable components are left out with a log line.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

// Destruction happens at the end of the frame (or after `delay` seconds of scaled time); until
// then the object is still a child of its parent and still found by lookups.
void Destroy(GameObject& object, float delay = 0.0f);
void Destroy(Component& component, float delay = 0.0f);
void Destroy(GameObject* object, float delay = 0.0f);
// Destroys now (OnDisable, OnDestroy, delete). For tests and tools; never from inside a hook of
// the destroyed object itself.
void DestroyImmediate(GameObject& object);
void DestroyImmediate(Component& component);

// Keeps a root object (and its hierarchy) alive across scene loads. Objects that are not at the
// root are refused with a log line.
void DontDestroyOnLoad(GameObject& object);

// Every root object of the scene, in order (objects kept across loads included).
std::vector<GameObject*> GetRootObjects();

// First component of that type on an active object (or any object), in hierarchy order.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (GameObject* root : GetRootObjects())
    if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (GameObject* root : GetRootObjects())
    for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

}  // namespace engine
