#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"

// Small builders for the package's own screens. Sizes are canvas units of the 1080x1920 portrait
// reference. The package builds its UI from the engine only; the game's screen helpers live in a
// layer above it.
namespace publisher::ui {

// Above the game's canvases: the banner under the ads, the ads under the consent dialogs.
inline constexpr int kBannerOrder = 900;
inline constexpr int kAdOrder = 1000;
inline constexpr int kDialogOrder = 1100;

// A screen-space canvas at the scene root, scaled to match the screen width, kept across scene
// loads (the package outlives every scene).
engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder);

using engine::ui::AddImage;
using engine::ui::AddText;
using engine::ui::MakeRect;
using engine::ui::MakeStretched;

// A rounded button with a centred label.
engine::Button& MakeButton(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                           engine::Vec2 position, engine::Vec2 size, const std::string& label,
                           engine::Color fill, engine::Color ink, float fontSize = 48.0f);

}  // namespace publisher::ui
