#pragma once

#include <functional>
#include <ostream>
#include <utility>

namespace engine {

// A field whose assignment runs its owner's setter (clamping, notifying), so game code writes
// `slider->value = 0.5f` and reads `float v = slider->value` as with a plain field. The owner
// stores the accepted value with Store(); reading never calls back.
template <class T>
class Property {
 public:
  Property(T initial, std::function<void(const T&)> setter)
      : value_(std::move(initial)), setter_(std::move(setter)) {}
  Property(const Property&) = delete;

  Property& operator=(const T& v) {
    setter_(v);
    return *this;
  }
  Property& operator=(const Property& other) { return *this = other.value_; }
  template <class U>
  Property& operator+=(const U& d) { return *this = T(value_ + d); }
  template <class U>
  Property& operator-=(const U& d) { return *this = T(value_ - d); }

  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  const T* operator->() const { return &value_; }
  bool operator==(const T& v) const { return value_ == v; }

  // For the owner: keeps the value without running the setter.
  void Store(const T& v) { value_ = v; }

 private:
  T value_;
  std::function<void(const T&)> setter_;
};

template <class T>
std::ostream& operator<<(std::ostream& os, const Property<T>& p) {
  return os << p.get();
}

}  // namespace engine
