/*
 * Builds one fixed widget tree on a fresh canvas and hands back pointers to the parts that tests
 * poke or measure. BuildPanelScene works down a 900x1300 panel, using Node for rects pinned to one
 * point of their parent and Fill for rects stretched over it, while AddImage and AddLabel put
 * graphics on them. Each widget is then wired by hand to its child objects, as a slider is to its
 * fill and handle.
 */
#pragma once

// The panel the rendering and input tests share: a title with a tagged word, a slider at 0.3, a
// group of three toggles, a button and an input field, on a backdrop that ignores pointers.

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_image.h"
#include "ui_test_util.h"

namespace engine::ui_test {

inline const Color kPanelColor{0.99f, 0.98f, 0.96f, 1.0f};
inline const Color kTitleColor{0.12f, 0.12f, 0.16f, 1.0f};
inline const Color kTrackColor{0.78f, 0.78f, 0.80f, 1.0f};
inline const Color kFillColor{0.20f, 0.70f, 0.42f, 1.0f};
inline const Color kButtonColor{0.30f, 0.42f, 0.86f, 1.0f};

// Raw pointers into the scene, which owns the objects: they dangle once those objects are
// destroyed. The toggles are in row order, so index 0 is "Small", the one that starts on.
struct PanelScene {
  Canvas* canvas = nullptr;
  GameObject* panel = nullptr;
  Text* title = nullptr;
  Slider* slider = nullptr;
  RectTransform* track = nullptr;
  std::vector<Toggle*> toggles;
  ToggleGroup* group = nullptr;
  Button* button = nullptr;
  InputField* field = nullptr;
  RectTransform* swatchView = nullptr;
  ScrollRect* swatches = nullptr;
};

// Sliced is the default because most callers pass rounded rectangles, whose corners must keep
// their shape at any size. The reference returned lets a caller switch off raycastTarget in the
// same statement.
inline UIImage& AddImage(GameObject& go, std::shared_ptr<Sprite> sprite, Color color,
                         UIImage::Type type = UIImage::Type::Sliced) {
  UIImage& img = go.AddComponent<UIImage>();
  img.sprite = std::move(sprite);
  img.type = type;
  img.color = color;
  return img;
}

inline Text& AddLabel(GameObject& go, const std::string& s, float size, Color color,
                      TextAnchor align = TextAnchor::MiddleCenter) {
  Text& t = go.AddComponent<Text>();
  t.text = s;
  t.fontSize = size;
  t.color = color;
  t.alignment = align;
  // Labels take no pointer events, so a press over the text lands on the graphic behind it, such
  // as the button's image.
  t.raycastTarget = false;
  return t;
}

inline PanelScene BuildPanelScene() {
  PanelScene s;
  s.canvas = &MakeCanvas();
  Transform& root = s.canvas->transform();

  GameObject& backdrop = Fill("Backdrop", root);
  AddImage(backdrop, nullptr, Color(0.93f, 0.89f, 0.84f), UIImage::Type::Simple).raycastTarget = false;

  GameObject& panel = Node("Panel", root, {0, 0}, {900, 1300});
  AddImage(panel, Sprites::RoundedRect(48), kPanelColor);
  s.panel = &panel;
  Transform& p = panel.transform();

  // The anchor {0.5, 1} is the middle of the panel's top edge, so a negative y moves down. The
  // rows below use it too.
  GameObject& title = Node("Title", p, {0, -110}, {820, 120}, {0.5f, 1.0f});
  s.title = &AddLabel(title, "Sew a <color=purple>dress</color> today", 64, kTitleColor);

  GameObject& sliderGo = Node("Slider", p, {0, -290}, {720, 48}, {0.5f, 1.0f});
  s.slider = &sliderGo.AddComponent<Slider>();
  GameObject& track = Fill("Background", sliderGo.transform());
  AddImage(track, Sprites::RoundedRect(24), kTrackColor);
  s.track = &RT(track);
  GameObject& fillArea = Fill("Fill Area", sliderGo.transform());
  // The slider drives the fill's anchors, which are fractions of the parent, so the fill sits in
  // an area of its own that spans the whole slider.
  GameObject& fill = Fill("Fill", fillArea.transform());
  AddImage(fill, Sprites::RoundedRect(24), kFillColor).raycastTarget = false;
  GameObject& handleArea = Fill("Handle Slide Area", sliderGo.transform());
  GameObject& handle = GameObject::CreateWith<RectTransform>("Handle", &handleArea.transform());
  // The handle stretches over the slide area's height: 48 + 36 makes it round.
  RT(handle).sizeDelta = {84, 36};
  // A ring, so the end of the fill shows through it.
  AddImage(handle, Sprites::Ring(128, 22), Color(0.25f, 0.25f, 0.32f), UIImage::Type::Simple);
  s.slider->fillRect = &RT(fill);
  s.slider->handleRect = &RT(handle);
  // The slider's own object carries no image, so the graphic to tint is named here: the handle.
  s.slider->targetGraphic = handle.GetComponent<UIImage>();
  // Set after the fill and handle are assigned, so both follow it: at 0.3 of 720 the fill ends 216
  // from the left.
  s.slider->value = 0.3f;

  GameObject& row = Node("Sizes", p, {0, -450}, {780, 110}, {0.5f, 1.0f});
  s.group = &row.AddComponent<ToggleGroup>();
  const char* labels[3] = {"Small", "Medium", "Large"};
  for (int i = 0; i < 3; ++i) {
    // Centres at -260, 0 and 260 with a width of 240 leave gaps of 20 between toggles.
    GameObject& t = Node(labels[i], row.transform(), {-260.0f + 260.0f * float(i), 0}, {240, 100});
    AddImage(t, Sprites::RoundedRect(24), Color(0.90f, 0.90f, 0.93f));
    Toggle& toggle = t.AddComponent<Toggle>();
    // Anchored to the toggle's left edge, the mark covers 16 to 72. The label below is centred 40
    // right of the middle, covering 85 to 235, so the two do not overlap.
    GameObject& check = Node("Checkmark", t.transform(), {44, 0}, {56, 56}, {0.0f, 0.5f});
    toggle.graphic = &AddImage(check, Sprites::CheckMark(64), Color(0.55f, 0.2f, 0.6f), UIImage::Type::Simple);
    check.GetComponent<UIImage>()->raycastTarget = false;
    GameObject& label = Node("Label", t.transform(), {40, 0}, {150, 90});
    AddLabel(label, labels[i], 34, kTitleColor);
    toggle.SetGroup(s.group);
    toggle.isOn = i == 0;
    s.toggles.push_back(&toggle);
  }

  GameObject& buttonGo = Node("Sew Button", p, {0, -660}, {420, 130}, {0.5f, 1.0f});
  AddImage(buttonGo, Sprites::RoundedRect(36), kButtonColor);
  // No target graphic is named here: a button tints the image on its own object.
  s.button = &buttonGo.AddComponent<Button>();
  GameObject& buttonLabel = Fill("Label", buttonGo.transform());
  AddLabel(buttonLabel, "<b>Sew</b>", 56, Color::white());

  GameObject& fieldGo = Node("Name", p, {0, -860}, {720, 110}, {0.5f, 1.0f});
  AddImage(fieldGo, Sprites::RoundedOutline(24, 4), Color(0.55f, 0.55f, 0.6f));
  s.field = &fieldGo.AddComponent<InputField>();
  GameObject& fieldText = Fill("Text", fieldGo.transform());
  // On a stretched rect sizeDelta is added to the parent's size, so the text area is 672x90, inset
  // 24 at the sides and 10 above and below. The placeholder uses the same inset so that both texts
  // line up.
  RT(fieldText).sizeDelta = {-48, -20};
  s.field->textComponent = &AddLabel(fieldText, "", 44, kTitleColor, TextAnchor::MiddleLeft);
  GameObject& placeholder = Fill("Placeholder", fieldGo.transform());
  RT(placeholder).sizeDelta = {-48, -20};
  Text& ph = AddLabel(placeholder, "Name your design", 44, Color(0.6f, 0.6f, 0.64f),
                      TextAnchor::MiddleLeft);
  ph.fontStyle = FontStyle::Italic;
  s.field->placeholder = &ph;

  // A clipped, horizontally scrolled row of fabric swatches, scrolled part way along.
  GameObject& view = Node("Swatches", p, {0, -1050}, {720, 130}, {0.5f, 1.0f});
  AddImage(view, Sprites::RoundedRect(20), Color(0.94f, 0.93f, 0.91f));
  view.AddComponent<RectMask2D>();
  s.swatchView = &RT(view);
  GameObject& content = GameObject::CreateWith<RectTransform>("Content", &view.transform());
  // Anchor and pivot both sit at the middle of the view's left edge, so the row grows to the right
  // and its x offset is measured from that edge.
  RT(content).anchorMin = RT(content).anchorMax = {0.0f, 0.5f};
  RT(content).pivot = {0.0f, 0.5f};
  // The width of 10 is only a start, since the fitter replaces it with the preferred width. With
  // swatches 100 wide that is 20 + 8 * 100 + 7 * 20 + 20 = 980, more than the 720 of the view, so
  // there is something to scroll.
  RT(content).sizeDelta = {10, 130};
  auto& strip = content.AddComponent<HorizontalLayoutGroup>();
  strip.spacing = 20;
  strip.padding = {20, 20, 15, 15};
  strip.childAlignment = TextAnchor::MiddleLeft;
  auto& fit = content.AddComponent<ContentSizeFitter>();
  fit.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  const Color fabrics[] = {{0.85f, 0.30f, 0.35f}, {0.95f, 0.65f, 0.25f}, {0.35f, 0.65f, 0.45f},
                           {0.30f, 0.45f, 0.80f}, {0.55f, 0.35f, 0.70f}, {0.20f, 0.20f, 0.25f},
                           {0.90f, 0.80f, 0.70f}, {0.60f, 0.80f, 0.85f}};
  for (const Color& c : fabrics) {
    GameObject& sw = GameObject::CreateWith<RectTransform>("Swatch", &content.transform());
    RT(sw).sizeDelta = {100, 100};
    AddImage(sw, Sprites::Circle(128), c, UIImage::Type::Simple);
  }
  s.swatches = &view.AddComponent<ScrollRect>();
  s.swatches->content = &RT(content);
  s.swatches->vertical = false;
  // The first swatch lies at 20 to 120 in the row, so this offset puts it at -50 to 50 in the
  // view.
  RT(content).anchoredPosition.x = -70;  // the first swatch is cut by the left edge

  GameObject& footer = Node("Footer", p, {0, 90}, {820, 140}, {0.5f, 0.0f});
  AddLabel(footer,
           "Tap a size, slide to set the hem length, then press <color=#D04A02>Sew</color>. "
           "Unknown <tags> stay visible.",
           34, Color(0.35f, 0.35f, 0.4f));
  return s;
}

}  // namespace engine::ui_test
