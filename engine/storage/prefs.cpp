/*
 * Keeps the current store in one atomic pointer, where null stands for a built-in store created on
 * first use.
 */
#include "engine/storage/prefs.h"

#include <atomic>

namespace engine {
namespace {

KeyValueStore& BuiltInStore() {
  static KeyValueStore store;
  return store;
}

std::atomic<KeyValueStore*> current{nullptr};

}  // namespace

void Prefs::Use(KeyValueStore* store) {
  current.store(store, std::memory_order_release);
}

KeyValueStore& Prefs::Current() {
  // Pairs with the release in Use, so a thread that sees the pointer also sees the setup done
  // before it.
  KeyValueStore* store = current.load(std::memory_order_acquire);
  return store ? *store : BuiltInStore();
}

}  // namespace engine
