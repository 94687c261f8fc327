#pragma once

#include <string>
#include <string_view>

// Every key of the saved state, named once. Code reads and writes through these constants, so a
// misspelt key cannot compile. Types and defaults are given where the readers rely on them.
namespace game::keys {

// Game progress
inline constexpr std::string_view level = "level";            // int, day index (0 = day 1)
inline constexpr std::string_view levelCount = "levelCount";  // int, regular levels completed
inline constexpr std::string_view PhotoCount = "PhotoCount";  // int, levels of any kind completed
inline constexpr std::string_view VIPLevel = "VIPLevel";      // int, default 1
inline constexpr std::string_view Cloth1Rack = "Cloth1Rack";  // int, default 0
inline constexpr std::string_view Cloth2Rack = "Cloth2Rack";  // int, default 1
inline constexpr std::string_view Cloth3Rack = "Cloth3Rack";  // int, default 2
inline constexpr std::string_view ToUnlock = "ToUnlock";      // int, 0..3
inline constexpr std::string_view firstGive = "firstGive";    // int, 1 after the first grant
inline constexpr std::string_view Icon = "Icon";              // int, chosen character
// Icon holds 0..kCharacterChoices - 1; character i has head and skin i + 1.
inline constexpr int kCharacterChoices = 8;
inline constexpr std::string_view CharNotif = "CharNotif";    // int
// int, the hair style (1..7) the player last gave her character in a level's styling, kept
// across days; 0 or absent: the chosen character's own. A new character starts with her own.
inline constexpr std::string_view CharHair = "CharHair";

// Outfit choices of the level being played (all int, written as 0 at each spawn)
inline constexpr std::string_view TopColor = "TopColor";
inline constexpr std::string_view BotColor = "BotColor";
inline constexpr std::string_view DressColor = "DressColor";
inline constexpr std::string_view TopNum = "TopNum";
inline constexpr std::string_view BotNum = "BotNum";
inline constexpr std::string_view DressNum = "DressNum";
inline constexpr std::string_view ShoeNum = "ShoeNum";
inline constexpr std::string_view AcceNum = "AcceNum";
inline constexpr std::string_view HairNum = "HairNum";
inline constexpr std::string_view WaistNum = "WaistNum";
inline constexpr std::string_view HipNum = "HipNum";
inline constexpr std::string_view kOutfitKeys[] = {TopColor, BotColor, DressColor, TopNum,
                                                   BotNum,   DressNum, ShoeNum,    AcceNum,
                                                   HairNum,  WaistNum, HipNum};

// Economy and room
inline constexpr std::string_view balance = "balance";
inline constexpr std::string_view floorLevel = "floorLevel";
inline constexpr std::string_view wallLevel = "wallLevel";
inline constexpr std::string_view decorLevel = "decorLevel";
inline constexpr std::string_view roomUpgrade = "roomUpgrade";

// Social feed
inline constexpr std::string_view friendCount = "friendCount";
inline constexpr std::string_view Username = "Username";  // string
// Likes of picture n: "likeCountID" followed by n in decimal digits.
inline std::string likeCountID(int pictureNumber) {
  return "likeCountID" + std::to_string(pictureNumber);
}

// Settings
inline constexpr std::string_view isMuted = "isMuted";
inline constexpr std::string_view hapticBlocked = "hapticBlocked";

// Lock lists (JSON text)
inline constexpr std::string_view ItemLists = "ItemLists";
inline constexpr std::string_view RewardedLists = "RewardedLists";

}  // namespace game::keys
