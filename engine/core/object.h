#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// Base of everything that lives in a scene (game objects and components). Each object owns a
// small shared cell that points at it while it lives; weak references (Ref) read that cell, so
// they turn null the moment the object is deleted.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the life of the process; never reused.
  std::uint64_t GetInstanceID() const { return id_; }
  const std::shared_ptr<Object*>& aliveCell() const { return cell_; }

 private:
  std::shared_ptr<Object*> cell_;
  std::uint64_t id_;
};

}  // namespace engine
