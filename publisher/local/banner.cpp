/*
 * Builds the banner strip on its own canvas in the constructor and destroys it in Dispose, holding
 * the objects through Refs so that their loss elsewhere shows in alive().
 */
#include "publisher/local/banner.h"

#include "engine/core/objects.h"
#include "engine/ui/sprites.h"
#include "publisher/local/overlay_ui.h"

namespace publisher {

using namespace engine;

Banner::Banner() {
  Canvas& canvas = ui::MakeCanvas("Banner Ad", ui::kBannerOrder);
  root_ = &canvas.gameObject();
  GameObject& strip = GameObject::CreateWith<RectTransform>("Strip", &canvas.transform());
  strip.layer = 5;
  auto& rt = static_cast<RectTransform&>(strip.transform());
  // The anchors span the full width at the bottom edge, so a width delta of 0 means as wide as the
  // canvas, and the bottom pivot makes the strip grow upwards by kHeight.
  rt.anchorMin = {0.0f, 0.0f};
  rt.anchorMax = {1.0f, 0.0f};
  rt.pivot = {0.5f, 0.0f};
  rt.anchoredPosition = {0.0f, 0.0f};
  rt.sizeDelta = {0.0f, kHeight};
  ui::AddImage(rt, nullptr, Color(0.16f, 0.15f, 0.20f, 1.0f));
  ui::AddImage(ui::MakeRect("Edge", rt, {0.5f, 1.0f}, {0, 0}, {1080, 3}), nullptr,
               Color(1, 1, 1, 0.18f))
      .raycastTarget = false;
  RectTransform& badge = ui::MakeRect("Ad Badge", rt, {0.0f, 0.5f}, {28, 0}, {78, 50});
  ui::AddImage(badge, Sprites::RoundedRect(14), Color(1.0f, 0.82f, 0.22f)).raycastTarget = false;
  ui::AddText(ui::MakeStretched("Label", badge), "Ad", 30, Color(0.14f, 0.12f, 0.19f),
              TextAnchor::MiddleCenter, true);
  ui::AddText(ui::MakeStretched("Label", rt), "Ad \u00b7 banner", 40, Color(0.92f, 0.92f, 0.95f),
              TextAnchor::MiddleCenter);
  strip_ = &strip;
}

void Banner::Dispose() {
  // Objects already gone or being destroyed are left alone, and the resets below make a repeated
  // call do nothing.
  if (GameObject* go = root_.get())
    if (!go->isDestroying()) Destroy(*go);
  root_.reset();
  strip_.reset();
}

}  // namespace publisher
