#pragma once

// Small builders for UI test scenes: a canvas at the reference resolution and rect objects.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui_test {

inline RectTransform& RT(GameObject& g) { return static_cast<RectTransform&>(g.transform()); }
inline RectTransform& RT(Component& c) { return static_cast<RectTransform&>(c.transform()); }

// A screen-space canvas scaled from 1080x1920, matching width.
inline Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
  GameObject& go = GameObject::CreateWith<RectTransform>(name);
  Canvas& c = go.AddComponent<Canvas>();
  c.sortingOrder = sortingOrder;
  go.AddComponent<CanvasScaler>();
  return c;
}

// A rect object anchored at one point of its parent (fractions), offset by `pos`, `size` big.
inline GameObject& Node(const std::string& name, Transform& parent, Vec2 pos, Vec2 size,
                        Vec2 anchor = Vec2(0.5f)) {
  GameObject& go = GameObject::CreateWith<RectTransform>(name, &parent);
  RectTransform& rt = RT(go);
  rt.anchorMin = rt.anchorMax = anchor;
  rt.anchoredPosition = pos;
  rt.sizeDelta = size;
  return go;
}

// A rect object that fills its parent.
inline GameObject& Fill(const std::string& name, Transform& parent) {
  GameObject& go = GameObject::CreateWith<RectTransform>(name, &parent);
  RT(go).StretchToParent();
  return go;
}

// Centre of an object's rect on screen, in pixels.
inline Vec2 ScreenCenter(GameObject& go) {
  auto c = RT(go).GetWorldCorners();
  return Vec2((c[0] + c[2]) * 0.5f);
}

// Sets the screen size and restores it when the scope ends.
struct ScreenSize {
  ScreenSize(int w, int h) : oldW(Screen::width), oldH(Screen::height) {
    Screen::width = w;
    Screen::height = h;
  }
  ~ScreenSize() {
    Screen::width = oldW;
    Screen::height = oldH;
  }
  int oldW, oldH;
};

}  // namespace engine::ui_test
