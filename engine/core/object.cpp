/*
 * Gives each object a fresh id and a shared cell nulled on destruction.
 */
#include "engine/core/object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
}

Object::Object() : cell_(std::make_shared<Object*>(this)), id_(nextInstanceId++) {}

Object::~Object() { *cell_ = nullptr; }

}  // namespace engine
