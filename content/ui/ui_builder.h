#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"

// Small helpers for authoring screens in code. Positions and sizes are in canvas units of the
// 1080x1920 reference.
namespace content::ui {

// The game's screens match width and height halfway, so tall and wide phones both keep the
// layout in view.
inline engine::Canvas& MakeCanvas(const std::string& name, engine::Transform* parent, int sortingOrder = 0) {
  return engine::ui::MakeCanvas(name, parent, sortingOrder, 0.5f);
}
using engine::ui::AddImage;
using engine::ui::AddText;
using engine::ui::MakeRect;
using engine::ui::MakeStretched;

// The palette of the game's screens.
namespace palette {
inline constexpr engine::Color ink{0.23f, 0.16f, 0.30f, 1.0f};
inline constexpr engine::Color cream{1.0f, 0.96f, 0.92f, 1.0f};
inline constexpr engine::Color pink{0.98f, 0.49f, 0.66f, 1.0f};
inline constexpr engine::Color lilac{0.71f, 0.60f, 0.95f, 1.0f};
inline constexpr engine::Color mint{0.55f, 0.88f, 0.78f, 1.0f};
inline constexpr engine::Color shade{0.0f, 0.0f, 0.0f, 0.35f};
// A touch deeper, for pictograms drawn on white badges.
inline constexpr engine::Color iconPink{0.95f, 0.38f, 0.58f, 1.0f};
inline constexpr engine::Color iconLilac{0.58f, 0.45f, 0.90f, 1.0f};
inline constexpr engine::Color iconMint{0.30f, 0.74f, 0.62f, 1.0f};
inline constexpr engine::Color iconSun{1.0f, 0.76f, 0.22f, 1.0f};
}  // namespace palette

// A figure (a balance, a price) that keeps to its rect on one line: past the width `size`
// allows, it is set smaller, down to six tenths of it, rather than break or run over its
// neighbours.
inline void FitFigure(engine::Text& text, float size) {
  text.fontSize = size;
  text.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  text.resizeTextForBestFit = true;
  text.resizeTextMaxSize = size;
  text.resizeTextMinSize = size * 0.6f;
}

}  // namespace content::ui
