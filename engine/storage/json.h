#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Objects keep their members in insertion order, so saved text reads in the order it was built.
using Json = nlohmann::ordered_json;

// Documents nested deeper than this are refused rather than risking the stack.
inline constexpr int kMaxJsonDepth = 256;

// Parses `text`; never throws. On failure returns nullopt and sets `error` (when given) to a line
// naming the position and the problem.
std::optional<Json> ParseJson(std::string_view text, std::string* error);

// Serialises `value`; never throws. Invalid UTF-8 inside strings is replaced by U+FFFD instead of
// failing, so a bad byte in a player's name cannot make a save impossible.
std::string DumpJson(const Json& value, int indent = -1);

}  // namespace engine
