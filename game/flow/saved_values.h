#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// Reads saved integers into the range their reader can use. A hand-edited store, an old
// version or a bad disk can leave any value in a key, and a value at the edge of the 32-bit range
// overflows the first time the game adds to it. Each reader names its range here.
class SavedValues {
 public:
  // The most a counter may hold: far enough below the 32-bit limit that the game's additions
  // (a day, a photo, three rack places) can never overflow.
  static constexpr std::int32_t kMaxCounter = 1'000'000'000;

  // The int under `key`, or `fallback` when the key is absent. A value outside [lo, hi] is
  // brought to the nearest end, written back and logged once. Text where an int belongs gives
  // `fallback`, is logged once per run and is left in the store.
  static std::int32_t Int(std::string_view key, std::int32_t fallback, std::int32_t lo,
                          std::int32_t hi);
  // A count of things done: 0..kMaxCounter.
  static std::int32_t Counter(std::string_view key, std::int32_t fallback = 0) {
    return Int(key, fallback, 0, kMaxCounter);
  }
  // An index into a list of `count` entries (0..count - 1); with an empty list, `fallback`.
  static std::int32_t Index(std::string_view key, std::int32_t fallback, std::int32_t count);

  // Forgets which text values were already reported, so a test sees its line.
  static void ForgetReportsForTesting();
};

}  // namespace game
