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

// Small helpers for authoring screens in code. Positions and sizes are in canvas units of the
// 1080x1920 reference.
namespace content::ui {

// A screen-space canvas scaled from the reference size.
engine::Canvas& MakeCanvas(const std::string& name, engine::Transform* parent, int sortingOrder = 0);

// A rect under `parent` anchored at `anchor` (0..1 in the parent) with its pivot there too.
engine::RectTransform& MakeRect(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                engine::Vec2 position, engine::Vec2 size);
// A rect filling its parent.
engine::RectTransform& MakeStretched(const std::string& name, engine::Transform& parent);

engine::UIImage& AddImage(engine::RectTransform& rect, std::shared_ptr<engine::Sprite> sprite,
                          engine::Color color);
engine::Text& AddText(engine::RectTransform& rect, const std::string& text, float size,
                      engine::Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                      bool bold = false);

// The palette of the game's screens.
namespace palette {
inline constexpr engine::Color ink{0.23f, 0.16f, 0.30f, 1.0f};
inline constexpr engine::Color cream{1.0f, 0.96f, 0.92f, 1.0f};
inline constexpr engine::Color pink{0.98f, 0.49f, 0.66f, 1.0f};
inline constexpr engine::Color lilac{0.71f, 0.60f, 0.95f, 1.0f};
inline constexpr engine::Color mint{0.55f, 0.88f, 0.78f, 1.0f};
inline constexpr engine::Color shade{0.0f, 0.0f, 0.0f, 0.35f};
}  // namespace palette

}  // namespace content::ui
