#pragma once

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
class PaintBrush;
class UIImage;
}  // namespace engine

namespace game {

// The swatch image of choice button `index` of a colour or pattern row: the buttons lie under
// child 0 / child 0 / child 0 of `groupSelectorParent`, and each button's child 0 shows its
// swatch. Null (with a log line) when the row has no such button.
engine::UIImage* SwatchOfButton(engine::Transform* groupSelectorParent, int index);

// At the end of a colouring or printing step: the layer stays on for every garment the player
// painted, so the remake shows in the styling, the photo and the recap; layers left untouched
// go off.
void KeepPaintedLayer(const std::vector<engine::Ref<engine::GameObject>>& garments, int layer);

// Aims a brush at layer `layer` of a garment's paint surface (when it has one).
void AimBrush(engine::PaintBrush* brush, engine::GameObject& garment, int layer);

// Adds to the level's wrong-adjustment count (when there is a game manager).
void AddWrongAdjustments(int count);

// A light tap of the vibration motor and sound slot `sound` (when the managers are there).
void TapFeedback(int sound);

}  // namespace game
