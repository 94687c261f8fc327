#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

// Builders for authoring screens in code. Sizes are canvas units of the 1080x1920 portrait
// reference; every object made here is on the UI layer (5).
namespace engine::ui {

inline constexpr int kUiLayer = 5;

// A screen-space canvas under `parent` (null: the scene root) with a scaler from the reference
// size, matching width and height by `match` (0 width .. 1 height); on a landscape screen the
// whole reference area is fitted in instead.
Canvas& MakeCanvas(const std::string& name, Transform* parent, int sortingOrder = 0, float match = 0.0f);
// A rect anchored (with its pivot) at `anchor` of the parent, offset by `position`.
RectTransform& MakeRect(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size);
// A rect filling its parent.
RectTransform& MakeStretched(const std::string& name, Transform& parent);
// An image; a sprite with borders is drawn sliced.
UIImage& AddImage(RectTransform& rect, std::shared_ptr<Sprite> sprite, Color color);
// A label. Labels never take the pointer, so a label on a button does not hide the button.
Text& AddText(RectTransform& rect, const std::string& text, float size, Color color,
              TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);

}  // namespace engine::ui
