#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/sprite.h"

namespace engine {
class Text;
class UIImage;
}  // namespace engine

namespace content {

// The progress header at the top of the game screen: the day, the bar toward the next tool
// with its percentage and icon, the "new tool" badge, the four unlockables (each with a first
// child marking it as not yet won) and, hidden until used, the five-day track with its gifts.
struct LevelHeader {
  engine::Ref<engine::GameObject> levelTracker;
  engine::Ref<engine::UIImage> levelSlider;  // Filled, horizontal
  engine::Ref<engine::Text> levelSliderText;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::UIImage> levelTrackerIcon;
  engine::Ref<engine::GameObject> toolNotif;
  engine::Ref<engine::GameObject> unlockablesParent;
  // The five-day track: one number and one gift per day of the group, and the bar's fill that
  // reaches each day's marker.
  engine::Ref<engine::GameObject> fiveDayTrack;
  std::vector<engine::Ref<engine::Text>> levelTexts;
  std::vector<engine::Ref<engine::UIImage>> giftImages;
  std::vector<float> levelTrackerSliderValues;
};

// The unlock track's small icons, in the order of game::Unlockable (painter, texture painter,
// iron, XL tag): `icon` in colour for a won tool, `shadow` greyed for the one being earned.
struct UnlockableIcon {
  std::shared_ptr<engine::Sprite> icon, shadow;
};
const std::array<UnlockableIcon, 4>& UnlockableIcons();

// Builds the header under `canvas` (anchored to its top), hidden, and returns its parts. Until
// the game manager fills it for the day's level it has nothing true to show.
LevelHeader BuildLevelHeader(engine::Transform& canvas);

// Shows the game manager's header when the step named "Intro" among `steps` starts. The game
// manager fills it right after (and hides it when every tool is won); play start hides it.
void ShowHeaderOnIntro(engine::Transform& steps);

}  // namespace content
