#include "content/ui/screens_ui.h"

#include <cmath>

#include "content/ui/shop_ui.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/ui/canvas_group.h"
#include "engine/core/objects.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/sprites.h"
#include "game/flow/auto_delete.h"
#include "game/flow/game_manager.h"
#include "game/flow/scene_markers.h"
#include "game/flow/tutorial_ui.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

// Pops in, holds, then fades; replayed whenever the badge is shown again.
std::shared_ptr<const AnimatorController> BadgeController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("FeedbackBadge");
    c->AddState("Pop", std::make_shared<AnimationClip>("Pop", 1.4f, false, [](GameObject& g, float t, float) {
      const float grow = std::min(t / 0.25f, 1.0f);
      const float overshoot = 1.0f + 0.25f * std::sin(grow * 3.14159f);
      const float s = grow * overshoot;
      g.transform().localScale = Vec3(s, s, 1.0f);
      const float alpha = t < 1.0f ? 1.0f : std::max(0.0f, 1.0f - (t - 1.0f) / 0.4f);
      for (UIImage* image : g.GetComponentsInChildren<UIImage>()) image->color.a = alpha;
    }));
    return c;
  }();
  return controller;
}

// A zone highlight: glows over its band of the gauge and fades out.
std::shared_ptr<const AnimatorController> ZoneController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("GaugeZone");
    c->AddState("Glow", std::make_shared<AnimationClip>("Glow", 1.2f, false, [](GameObject& g, float, float n) {
      if (auto* image = g.GetComponent<UIImage>()) image->color.a = 0.85f * (1.0f - n);
    }));
    return c;
  }();
  return controller;
}

}  // namespace

void BuildManagerScreens(game::GameManager& gm, Transform& canvas) {
  // The shared gauge across the lower screen; mini-games pick its look.
  RectTransform& gauge = MakeRect("GlobalGauge", canvas, {0.5f, 0.0f}, {0, 520}, {760, 70});
  UIImage& gaugeImage = AddImage(gauge, Sprites::RoundedRect(35), Color(1, 1, 1, 0.95f));
  gm.globalSliderImage = gaugeImage;
  gm.globalSliderSprites = {Sprites::RoundedRect(35), Sprites::RoundedRect(12), Sprites::RoundedOutline(35, 8)};
  gm.globalSlider = gauge.gameObject();
  gauge.gameObject().AddComponent<game::GlobalSlider>();

  struct Zone {
    const char* name;
    Color color;
    float x, width;
    Ref<GameObject> game::GameManager::*field;
  } zones[] = {
      {"WhiteZone", Color(1, 1, 1, 0.85f), 0, 760, &game::GameManager::playerFeedback2_whiteZone},
      {"RedZone", Color(0.93f, 0.33f, 0.36f, 0.85f), 0, 760, &game::GameManager::playerFeedback2_redZone},
      {"YellowZone", Color(1.0f, 0.82f, 0.3f, 0.85f), 0, 360, &game::GameManager::playerFeedback2_yellowZone},
      {"GreenZone", Color(0.4f, 0.85f, 0.5f, 0.85f), 0, 140, &game::GameManager::playerFeedback2_greenZone},
  };
  // The verdict bands light above the mini-games' gauges, whether or not the shared gauge shows.
  RectTransform& band = MakeRect("FeedbackZones", canvas, {0.5f, 0.0f}, {0, 640}, {760, 70});
  for (const Zone& z : zones) {
    RectTransform& rect = MakeRect(z.name, band, {0.5f, 0.5f}, {z.x, 0}, {z.width, 70});
    // Shown only: a band that has faded out stays up until the next verdict, and must not take
    // the finger from the tools under it.
    AddImage(rect, Sprites::RoundedRect(35), z.color).raycastTarget = false;
    rect.gameObject().AddComponent<Animator>(ZoneController());
    rect.gameObject().SetActive(false);
    gm.*(z.field) = rect.gameObject();
  }
  gauge.gameObject().SetActive(false);

  // The verdict badge in the middle of the screen. Like the bands it only shows: faded out, it
  // stays up over the garment until the next verdict.
  RectTransform& badge = MakeRect("PlayerFeedback", canvas, {0.5f, 0.5f}, {0, 260}, {300, 300});
  AddImage(badge, Sprites::Circle(256), Color(1, 1, 1, 1)).raycastTarget = false;
  RectTransform& mark = MakeRect("Mark", badge, {0.5f, 0.5f}, {0, 0}, {220, 220});
  auto positive = Sprites::CheckMark(128);
  UIImage& markImage = AddImage(mark, positive, palette::ink);
  markImage.raycastTarget = false;
  badge.gameObject().AddComponent<Animator>(BadgeController());
  badge.gameObject().SetActive(false);
  gm.playerFeedback = badge.gameObject();
  gm.feedbackImage = markImage;
  gm.positiveFeedback = positive;
  gm.negativeFeedback = Sprites::Cross(128);

  // The first resize asks for a tap while the marker crosses the green band.
  RectTransform& tip = MakeRect("TutorialResize", canvas, {0.5f, 0.0f}, {0, 700}, {820, 150});
  AddImage(tip, Sprites::RoundedRect(40), Color(1, 1, 1, 0.94f));
  AddText(MakeStretched("Text", tip), "Tap when the marker is in the green!", 48, palette::ink,
          TextAnchor::MiddleCenter, true);
  tip.gameObject().SetActive(false);
  // The first tap is the answer the tip asks for; after it the tip is in the way. Players
  // who have been through every garment once know the gauge.
  auto& tipRemoval = tip.gameObject().AddComponent<game::TutorialUI>();
  tipRemoval.destroyOnMouseDown = true;
  tipRemoval.checkIfLevelAlreadyLooped = true;
  gm.tutorialResize = tip.gameObject();

  // The photo backdrop, hidden until a photo or a shop preview needs it.
  GameObject& green = GameObject::Create("GreenScreen");
  green.transform().localPosition = {0, 2.0f, 2.6f};
  green.transform().localScale = {7, 5, 0.1f};
  green.AddComponent<MeshFilter>().sharedMesh = primitives::Cube(1.0f);
  auto material = Material::Create(shaders::kUnlit, "GreenScreen");
  material->SetColor("_BaseColor", Color(0.55f, 0.86f, 0.62f, 1));
  green.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  green.SetActive(false);
  gm.greenScreen = green;

  gm.shopTemplate = ShopTemplate();
}

namespace {

std::shared_ptr<const AnimatorController> NoticeController() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>("Notice");
    auto clip = std::make_shared<AnimationClip>("Rise", 1.6f, false, [](GameObject& g, float, float n) {
      if (auto* r = dynamic_cast<RectTransform*>(&g.transform())) r->anchoredPosition = {0.0f, 120.0f * n};
      if (auto* group = g.GetComponent<CanvasGroup>()) group->alpha = n < 0.7f ? 1.0f : 1.0f - (n - 0.7f) / 0.3f;
    });
    clip->AddEvent(1.55f, "TextDestroy", [](GameObject& g) {
      // The animation plays on the notice; the template's root carries the AutoDelete.
      if (auto* d = g.GetComponentInParent<game::AutoDelete>()) d->TextDestroy();
    });
    c->AddState("Rise", clip);
    return c;
  }();
  return controller;
}

}  // namespace

Template NotEnoughMoneyTemplate() {
  return Template{"NotEnoughMoney", [](GameObject& root) {
    Canvas& canvas = MakeCanvas("NoticeCanvas", &root.transform(), 70);
    RectTransform& rect = MakeRect("Notice", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {760, 160});
    AddImage(rect, Sprites::RoundedRect(50), Color(0.23f, 0.16f, 0.30f, 0.92f));
    AddText(MakeStretched("Text", rect), "Not enough money", 56, Color(1, 1, 1, 1), TextAnchor::MiddleCenter, true);
    // The notice drifts up and fades; its animation removes it at the end.
    rect.gameObject().AddComponent<CanvasGroup>();
    root.AddComponent<game::AutoDelete>();
    rect.gameObject().AddComponent<Animator>(NoticeController());
  }};
}

}  // namespace content
