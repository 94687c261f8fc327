/*
 * Builds the package's root canvases and labelled buttons out of the engine's own UI factory
 * calls.
 */
#include "publisher/local/overlay_ui.h"

#include "engine/core/objects.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/sprites.h"

namespace publisher::ui {

using namespace engine;

Canvas& MakeCanvas(const std::string& name, int sortingOrder) {
  Canvas& canvas = engine::ui::MakeCanvas(name, nullptr, sortingOrder);
  DontDestroyOnLoad(canvas.gameObject());
  return canvas;
}

Button& MakeButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                   Vec2 size, const std::string& label, Color fill, Color ink, float fontSize) {
  RectTransform& rt = MakeRect(name, parent, anchor, position, size);
  // The rounding follows the shorter side: a 400x100 button gives int(50) - 4 = 46. A shorter side
  // of at least 8 keeps the value from going negative.
  AddImage(rt, Sprites::RoundedRect(int(std::min(size.x, size.y) * 0.5f) - 4), fill);
  Button& button = rt.gameObject().AddComponent<Button>();
  AddText(MakeStretched("Label", rt), label, fontSize, ink, TextAnchor::MiddleCenter, true);
  return button;
}

}  // namespace publisher::ui
