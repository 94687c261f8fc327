#pragma once

#include <memory>
#include <vector>

#include "engine/ui/sprite.h"
#include "engine/video/video_clip.h"

namespace engine {
class Material;
}

// The drawn pieces of the photo shoot, the recap and the feed.
namespace content {

// Six photo backdrops, drawn: a pastel gradient, stripes, polka dots, a sunset, bricks, stars.
const std::vector<std::shared_ptr<engine::Material>>& BackdropMaterials();
// Small previews of the same, for the backdrop buttons.
const std::vector<std::shared_ptr<engine::Sprite>>& BackdropPreviews();
// The player avatars, one per character index.
const std::vector<std::shared_ptr<engine::Sprite>>& AvatarSprites();
// The commenters' faces.
const std::vector<std::shared_ptr<engine::Sprite>>& CommenterSprites();
std::shared_ptr<engine::Sprite> HeartSprite();
std::shared_ptr<engine::Sprite> CoinSprite();
// The unlock track's three stages (hair, accessory, belt), grey while locked.
const std::vector<std::shared_ptr<engine::Sprite>>& UnlockIconsLocked();
const std::vector<std::shared_ptr<engine::Sprite>>& UnlockIconsUnlocked();
// The badge of a priced item, and of one that a rewarded ad unlocks (a play sign).
std::shared_ptr<engine::Sprite> PriceBadgeSprite();
std::shared_ptr<engine::Sprite> AdBadgeSprite();
// A pose pictogram (a stick figure) for pose button i.
std::shared_ptr<engine::Sprite> PoseIcon(int index);
// A short looping trailer of a made-up game, drawn frame by frame.
engine::VideoClip PromotionClip(int index);

}  // namespace content
