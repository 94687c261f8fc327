#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/storage/key_value_store.h"

namespace engine {

// The store the game reads and writes its saved state through, from anywhere. The app points it
// at the file-backed store of the data folder; until then (and after Use(nullptr)) it is a
// built-in in-memory store, so nothing ever writes through a null pointer.
class Prefs {
 public:
  // Makes `store` current; it must outlive its use. nullptr selects the built-in in-memory store.
  static void Use(KeyValueStore* store);
  // The current store.
  static KeyValueStore& Current();

  static std::int32_t GetInt(std::string_view key) { return Current().GetInt(key); }
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) {
    return Current().GetInt(key, defaultValue);
  }
  static void SetInt(std::string_view key, std::int32_t value) { Current().SetInt(key, value); }
  static std::string GetString(std::string_view key) { return Current().GetString(key); }
  static std::string GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
  }
  static void SetString(std::string_view key, std::string_view value) {
    Current().SetString(key, value);
  }
  static bool HasKey(std::string_view key) { return Current().HasKey(key); }
  static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
  static void DeleteAll() { Current().DeleteAll(); }
  // A transaction on the current store; it stays bound to that store even if Use changes it.
  [[nodiscard]] static KeyValueStore::Transaction BeginTransaction() {
    return Current().BeginTransaction();
  }
};

}  // namespace engine
