/*
 * Creates the canvases, rects, images and texts that screens are assembled from; each helper
 * attaches its object or component at once and returns a reference for further settings.
 */
#include "content/ui/ui_builder.h"

#include "engine/ui/canvas_scaler.h"

namespace content::ui {

using namespace engine;

Canvas& MakeCanvas(const std::string& name, Transform* parent, int sortingOrder) {
  GameObject& go = GameObject::CreateWith<RectTransform>(name, parent);
  go.layer = 5;
  auto& canvas = go.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  auto& scaler = go.AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1080.0f, 1920.0f};
  scaler.matchWidthOrHeight = 0.5f;
  return canvas;
}

RectTransform& MakeRect(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& go = GameObject::CreateWith<RectTransform>(name, &parent);
  go.layer = 5;
  auto& rt = static_cast<RectTransform&>(go.transform());
  // Pivot and anchor are the same, so a position is measured between matching points: with anchor
  // {1, 0}, position {-20, 20} puts the lower right corner 20 units in from the parent's.
  rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

RectTransform& MakeStretched(const std::string& name, Transform& parent) {
  GameObject& go = GameObject::CreateWith<RectTransform>(name, &parent);
  go.layer = 5;
  auto& rt = static_cast<RectTransform&>(go.transform());
  rt.StretchToParent();
  return rt;
}

UIImage& AddImage(RectTransform& rect, std::shared_ptr<Sprite> sprite, Color color) {
  auto& image = rect.gameObject().AddComponent<UIImage>();
  image.sprite = std::move(sprite);
  image.color = color;
  // A sprite with a border is sliced so its corners keep their size. A null sprite is accepted,
  // but one assigned later does not pass through this check.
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
  if (bold) t.fontStyle = FontStyle::Bold;
  return t;
}

}  // namespace content::ui
