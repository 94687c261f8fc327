#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

// A behaviour attached to a game object. The engine calls the hooks below; a component never
// calls its own hooks. Components are created with GameObject::AddComponent.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  // The object's name (components have no name of their own).
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  bool enabled() const { return enabled_; }
  // Disabling calls OnDisable and stops Update; routines keep running (only deactivating the
  // object stops them).
  void SetEnabled(bool value);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Runs the routine until its first wait, then from the engine's routine passes. Refused (with a
  // log line) while the object is inactive. The routine ends when this object is deactivated or
  // destroyed.
  Coroutine StartCoroutine(Routine routine);
  // Ends the routine; a routine may stop itself (it ends at its next wait).
  void StopCoroutine(Coroutine routine);
  void StopAllCoroutines();

  // Calls fn once after `delay` seconds of scaled time, keyed by name. Paused while the object is
  // inactive, dropped when it is destroyed.
  void Invoke(const std::string& methodName, float delay, std::function<void()> fn);
  // First call after `delay`, then every `repeatRate` seconds until cancelled.
  void InvokeRepeating(const std::string& methodName, float delay, float repeatRate,
                       std::function<void()> fn);
  // Cancels every pending call of that name on this component (or all of them).
  void CancelInvoke(const std::string& methodName);
  void CancelInvoke();
  bool IsInvoking(const std::string& methodName) const;
  bool IsInvoking() const;

  // For copying live leaf objects: components that can be copied return a fresh copy of their
  // settings (not attached yet). The default is "not copyable".
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

  bool hasAwoken() const { return awoken_; }
  bool hasStarted() const { return started_; }

 protected:
  Component() = default;

  // Called once, when the component exists on an active object; on a scene load every Awake of
  // the scene runs before any Start.
  virtual void Awake() {}
  // Called whenever the component becomes enabled and active.
  virtual void OnEnable() {}
  // Called once before the component's first Update.
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  // Called once before deletion, only for components that had Awake.
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class World;
  friend class PhysicsWorld;  // delivers OnTriggerEnter/OnTriggerExit

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroyed_ = false;
  bool startQueued_ = false;
  bool awakePending_ = false;  // added during a build: wakes when the build finishes
  int registryIndex_ = -1;
};

}  // namespace engine
