#pragma once

#include "engine/core/template.h"

namespace content {

// The shop screen, created by the game manager as its first child: the player's character in
// the menu room, a tab per kind of item (hair, accessories, shoes, waist belts, hip belts,
// fabrics, colours, poses, backdrops) with its own camera and item sheet, a buy button and an
// "owned" label per sheet, and the back button to the thrift shop.
engine::Template ShopTemplate();

// The tabs in their order on the bar.
inline constexpr int kShopTabCount = 9;
inline constexpr const char* kShopTabNames[kShopTabCount] = {
    "Hair", "Accessories", "Shoes", "WaistBelts", "HipBelts", "Fabrics", "Colours", "Poses", "Backdrops"};

}  // namespace content
