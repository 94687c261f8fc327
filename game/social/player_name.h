#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace game {

// Longest player name kept, in characters (the name field's limit).
inline constexpr int kMaxNameLength = 20;

// The name as it may be shown: broken UTF-8 bytes become U+FFFD and the text is cut to
// kMaxNameLength characters, never inside a character.
std::string CleanPlayerName(std::string_view typed);
// True when `typed` has something besides white space.
bool IsUsableName(std::string_view typed);
// Shows the name exactly as typed: tags in it are not interpreted.
void ShowPlayerName(engine::Text& text, std::string_view name);

// "Hemloft_L{index}.png", the file of the post with that index.
std::string PictureFileName(int index);
// The index a post file name carries; nullopt for anything not of that exact form.
std::optional<int> PictureIndexFromName(std::string_view name);

}  // namespace game
