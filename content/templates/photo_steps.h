#pragma once

#include "content/templates/templates.h"
#include "engine/math/math.h"

namespace game {
class GameManager;
class LevelManager;
class UnlockableItems;
}  // namespace game

namespace content {

// The photo shoot step: pose and backdrop panels with their locks, and the finish button.
void AddPhotoModeStep(engine::GameObject& root, const StepLists& lists, game::LevelManager& runtime,
                      engine::Vec3 cameraPosition, engine::Vec3 lookAt);
// The recap step: the camera that takes the picture, the confetti and the recap screen.
void AddOutroStep(engine::GameObject& root, const StepLists& lists, game::LevelManager& runtime,
                  engine::Vec3 cameraPosition, engine::Vec3 lookAt);
// The studio behind the model: the drawn backdrop on the green screen (its second child).
void BuildPhotoStudio(game::GameManager& gm, game::UnlockableItems& registry);

inline constexpr int kPoseCount = 6, kBackdropCount = 6;

}  // namespace content
