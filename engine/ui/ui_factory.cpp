/*
 * Builds UI objects in code, either by creating a game object on the UI layer or by adding a
 * graphic to an existing one. MakeCanvas, MakeRect and MakeStretched get their object from
 * NewRect, and a rect made here can go on to AddImage or AddText. The returned reference lets the
 * caller change further fields afterwards.
 */
#include "engine/ui/ui_factory.h"

#include "engine/ui/canvas_scaler.h"

namespace engine::ui {

namespace {
RectTransform& NewRect(const std::string& name, Transform* parent) {
  GameObject& go = GameObject::CreateWith<RectTransform>(name, parent);
  go.layer = kUiLayer;
  // The cast holds because CreateWith made this object with a RectTransform as its transform.
  return static_cast<RectTransform&>(go.transform());
}
}  // namespace

Canvas& MakeCanvas(const std::string& name, Transform* parent, int sortingOrder, float match) {
  RectTransform& rt = NewRect(name, parent);
  auto& canvas = rt.gameObject().AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  auto& scaler = rt.gameObject().AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1080.0f, 1920.0f};
  scaler.matchWidthOrHeight = match;
  // The game is authored in portrait; a landscape window shows the whole portrait frame.
  scaler.expandOnWiderScreens = true;
  return canvas;
}

RectTransform& MakeRect(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
  RectTransform& rt = NewRect(name, &parent);
  // With both anchors on one point, sizeDelta is the size itself, not an addition to the parent's
  // span. Anchor (0.5, 1) with position (0, -40) puts the top edge 40 units below the parent's.
  rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

RectTransform& MakeStretched(const std::string& name, Transform& parent) {
  RectTransform& rt = NewRect(name, &parent);
  rt.StretchToParent();
  return rt;
}

UIImage& AddImage(RectTransform& rect, std::shared_ptr<Sprite> sprite, Color color) {
  auto& image = rect.gameObject().AddComponent<UIImage>();
  image.sprite = std::move(sprite);
  image.color = color;
  // Tests image.sprite because the parameter has been moved from by now.
  if (image.sprite && image.sprite->border != Vec4(0.0f)) image.type = UIImage::Type::Sliced;
  return image;
}

Text& AddText(RectTransform& rect, const std::string& text, float size, Color color, TextAnchor alignment,
              bool bold) {
  auto& t = rect.gameObject().AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  t.alignment = alignment;
  t.raycastTarget = false;
  if (bold) t.fontStyle = FontStyle::Bold;
  return t;
}

}  // namespace engine::ui
