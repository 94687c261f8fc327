#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

// A weak reference to a scene object: reads as null once its target has been deleted, so an
// optional reference can always be tested before use and never dangles across a scene reload.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target)
      : cell_(target ? static_cast<const Object*>(target)->aliveCell() : nullptr),
        target_(target) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  // The target, or null once it has been deleted. Needs no complete type, so headers can hold
  // references to classes they only declare.
  T* get() const { return cell_ && *cell_ ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() {
    cell_.reset();
    target_ = nullptr;
  }

 private:
  std::shared_ptr<Object*> cell_;
  T* target_ = nullptr;  // valid exactly while *cell_ is set
};

}  // namespace engine
