// The thrift shop: a street corner with a pastel shop front, the round rack with three hangers at
// three of its four quarter-turn positions, the keeper who holds the picked garment up, and the
// shop's two steps (the customer's order, then the pick) with their screens.

#include <algorithm>
#include <array>
#include <cmath>

#include "content/animations.h"
#include "content/art/canvas.h"
#include "content/art/character_parts.h"
#include "content/art/garments.h"
#include "content/templates/crowd.h"
#include "content/templates/templates.h"
#include "content/art/social_art.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animator.h"
#include "engine/core/objects.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/sprites.h"
#include "game/character/character_builder.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/awake_event.h"
#include "game/flow/game_manager.h"
#include "game/flow/material_manager.h"
#include "game/flow/notif_off.h"
#include "game/flow/tutorial_ui.h"
#include "game/social/gallery_manager.h"
#include "game/flow/step_start.h"
#include "game/flow/steps_manager.h"
#include "game/thriftshop/check_clothes_material.h"
#include "game/thriftshop/anim_trigger.h"
#include "game/thriftshop/random_text.h"
#include "game/thriftshop/clothe_selection.h"
#include "game/thriftshop/detect_clothes_reference.h"
#include "game/thriftshop/dialogue_manager.h"
#include "game/thriftshop/dialouge_checking.h"
#include "game/thriftshop/flea_intro.h"
#include "game/thriftshop/intro_selection.h"
#include "game/thriftshop/new_intro.h"
#include "game/thriftshop/wheel_rotation_script.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

constexpr float kPi = 3.14159265f;
// Rack pieces are authored at a third of a garment; the rack is drawn at twice that so it reads
// from the street.
constexpr float kRackScale = 2.0f;
// The rack stands in front of the shop; its front hanger faces the street (-Z).
const Vec3 kRackPosition{0.0f, 0.0f, 0.6f};

// --- materials and textures -------------------------------------------------------------------

std::shared_ptr<Material> Lit(const std::string& name, Color color, std::shared_ptr<Texture> texture = nullptr,
                              Vec2 tiling = Vec2(1.0f)) {
  auto m = Material::Create(shaders::kLit, name);
  m->SetColor("_BaseColor", color);
  // The tiling is set only together with a texture, so passing a tiling without one has no effect.
  // The colour is set in either case; textured surfaces such as the pavement, wall and awning pass
  // white for it and carry their colours in the texture.
  if (texture) {
    m->SetTexture("_BaseMap", texture);
    m->SetTextureScale("_BaseMap", tiling);
  }
  return m;
}

std::shared_ptr<Material> Unlit(const std::string& name, Color color, std::shared_ptr<Texture> texture = nullptr) {
  auto m = Material::Create(shaders::kUnlit, name);
  m->SetColor("_BaseColor", color);
  if (texture) m->SetTexture("_BaseMap", texture);
  return m;
}

// Square paving slabs with soft joints and a little mottling.
std::shared_ptr<Texture2D> PavingTexture() {
  // Drawn once, on the first call, and then shared by every later caller through the static. The
  // sign, brick and sprite functions work the same way, so what they return is common to all users
  // and must not be altered for just one of them.
  static auto tex = [] {
    content::Canvas c(256, 256, Color(0.84f, 0.8f, 0.78f, 1.0f));
    c.Apply([](int x, int y, const Color& base) {
      // The noise coordinates run from 0 to 8 across the 256 pixels, matching the 8 passed as the
      // period, so the mottling meets itself at the edges when the texture repeats over the
      // pavement. A noise value of 0.5 gives a brightness factor of 0.94 + 0.05 = 0.99.
      const float n = PeriodicFbm(x / 256.0f * 8.0f, y / 256.0f * 8.0f, 8, 3, 11);
      const float k = 0.94f + 0.1f * n;
      return Color(base.r * k, base.g * k, base.b * k, 1.0f);
    });
    const Color joint(0.66f, 0.62f, 0.62f, 1.0f);
    // Joints fall at 0, 128 and 256, which makes two by two slabs per tile. The lines at 0 and 256
    // are centred on the border, so each tile shows half their width and two neighbouring tiles
    // complete one joint of the same thickness as the middle one.
    for (int i = 0; i <= 2; ++i) {
      c.Line({0, i * 128.0f}, {256, i * 128.0f}, 3.0f, joint);
      c.Line({i * 128.0f, 0}, {i * 128.0f, 256}, 3.0f, joint);
    }
    return c.ToTexture();
  }();
  return tex;
}

// Painted brick for the shop's walls.
std::shared_ptr<Texture2D> BrickTexture() {
  static auto tex = [] {
    const Color mortar(0.96f, 0.9f, 0.9f, 1.0f);
    content::Canvas c(256, 256, mortar);
    const int rows = 8, cols = 4;
    const float bh = 256.0f / rows, bw = 256.0f / cols;
    for (int r = 0; r < rows; ++r)
      for (int k = -1; k < cols; ++k) {
        // A brick cell is 64 by 32 pixels, and odd rows shift right by half a brick, 32 pixels.
        // That leaves a gap at their left edge, which is why k starts at -1: there x0 is -64 + 32
        // + 2 = -30 and the brick reaches to x = 30. The 2 pixel inset on every side leaves 4
        // pixels of mortar between bricks.
        const float x0 = k * bw + (r % 2 ? bw * 0.5f : 0.0f) + 2.0f, y0 = r * bh + 2.0f;
        // Each brick gets its own slight brightness from its column and row, the same on every
        // run. Adding 7 keeps the hash's first input positive for the extra column at k = -1.
        const float shade = 0.95f + 0.08f * Hash01(k + 7, r, 3);
        c.FillRect({x0, y0}, {x0 + bw - 4.0f, y0 + bh - 4.0f},
                   Color(0.99f * shade, 0.78f * shade, 0.8f * shade, 1.0f));
      }
    return c.ToTexture();
  }();
  return tex;
}

// The awning's looks, one a day in turn: candy pink, mint, lilac and sunny stripes.
const std::array<Color, 4> kAwningStripes = {Color(0.97f, 0.48f, 0.62f, 1.0f), Color(0.42f, 0.78f, 0.66f, 1.0f),
                                             Color(0.66f, 0.52f, 0.86f, 1.0f), Color(1.0f, 0.72f, 0.3f, 1.0f)};

// Candy stripes for the awning, with a scalloped edge drawn separately.
std::shared_ptr<Texture2D> StripeTexture(size_t look) {
  static std::array<std::shared_ptr<Texture2D>, kAwningStripes.size()> textures;
  // The index wraps around the number of looks, so 5 gives look 1. Each look is drawn the first
  // time it is asked for and then kept in its own slot of the static array.
  look %= kAwningStripes.size();
  if (!textures[look]) {
    content::Canvas c(128, 32, Color(1.0f, 0.97f, 0.95f, 1.0f));
    // Four coloured stripes of 16 pixels alternate with 16 pixels of the cream background. The
    // tile starts with colour and ends with cream, so the rhythm carries on across the seam when
    // the awning repeats it 8 times, giving 32 coloured stripes in all.
    for (int i = 0; i < 4; ++i) c.FillRect({i * 32.0f, 0}, {i * 32.0f + 16.0f, 32}, kAwningStripes[look]);
    textures[look] = c.ToTexture();
  }
  return textures[look];
}

// The shop's sign: "THRIFT" in rounded strokes and a hanger on each side.
std::shared_ptr<Texture2D> SignTexture() {
  static auto tex = [] {
    content::Canvas c(512, 128, Color(0.36f, 0.27f, 0.47f, 1.0f));
    const Color ink(1.0f, 0.95f, 0.85f, 1.0f);
    const float w = 13.0f;
    auto letter = [&](float x0, char ch) {
      // Maps letter coordinates to pixels: u from 0 to 1 covers 44 pixels to the right of x0, and
      // v runs from 0 at the foot (y = 30) to 1 at the top (y = 98). The strokes below can then be
      // written in proportions, independent of where the letter stands.
      auto P = [&](float u, float v) { return Vec2(x0 + u * 44.0f, 30.0f + v * 68.0f); };
      switch (ch) {
        case 'T':
          c.Line(P(0, 1), P(1, 1), w, ink);
          c.Line(P(0.5f, 1), P(0.5f, 0), w, ink);
          break;
        case 'H':
          c.Line(P(0, 0), P(0, 1), w, ink);
          c.Line(P(1, 0), P(1, 1), w, ink);
          c.Line(P(0, 0.5f), P(1, 0.5f), w, ink);
          break;
        case 'R':
          c.Line(P(0, 0), P(0, 1), w, ink);
          c.Line(P(0, 1), P(0.55f, 1), w, ink);
          c.Curve(P(0.55f, 1), P(1.05f, 0.75f), P(0.55f, 0.5f), w, ink);
          c.Line(P(0, 0.5f), P(0.55f, 0.5f), w, ink);
          c.Line(P(0.5f, 0.5f), P(1, 0), w, ink);
          break;
        case 'I':
          c.Line(P(0.15f, 0), P(0.15f, 1), w, ink);
          break;
        case 'F':
          c.Line(P(0, 0), P(0, 1), w, ink);
          c.Line(P(0, 1), P(0.9f, 1), w, ink);
          c.Line(P(0, 0.55f), P(0.7f, 0.55f), w, ink);
          break;
      }
    };
    const char* word = "THRIFT";
    // One entry for each letter of the word, in the same order, each including the gap to the next
    // letter. Changing the word means changing this table and the sum below with it, and adding a
    // case above for any new letter, since a letter without one only moves x on.
    const float advance[] = {58, 62, 60, 34, 56, 58};
    // Centres the word on x = 256. The last letter counts with its drawn width of 44 and not its
    // advance, because no letter follows it. The total is 314, so the word starts at 256 - 157 =
    // 99 and the final T ends at 369 + 44 = 413, leaving 99 pixels on both sides.
    float x = 256.0f - 0.5f * (58 + 62 + 60 + 34 + 56 + 44);
    for (int i = 0; word[i]; ++i) {
      letter(x, word[i]);
      x += advance[i];
    }
    // The hangers are centred 212 pixels either side of the middle and reach 26 pixels each way.
    // The left one spans 18 to 70, which keeps it clear of the word's start at 99.
    for (float hx : {44.0f, 468.0f}) {
      const Color gold(1.0f, 0.8f, 0.35f, 1.0f);
      c.Curve({hx, 84}, {hx + 12, 100}, {hx, 104}, 5.0f, gold);
      c.Polyline(std::array<Vec2, 4>{Vec2(hx, 84), Vec2(hx + 26, 58), Vec2(hx - 26, 58), Vec2(hx, 84)}, 5.0f,
                 gold, true);
    }
    c.Ring({256, 64}, 300, 6, ink);
    // The sign is shown once on its quad and does not repeat, so clamping keeps the filtering at
    // its border from mixing in the opposite edge.
    return c.ToTexture(TextureWrapMode::Clamp);
  }();
  return tex;
}

// The customer's order: a sketch of the look she wants, on a soft spotlight.
std::shared_ptr<Sprite> CustomerPictureSprite() {
  static auto sprite = [] {
    content::Canvas c(256, 320, Color(1.0f, 0.93f, 0.95f, 1.0f));
    c.FillCircle({128, 170}, 112, Color(0.99f, 0.82f, 0.88f, 1.0f));
    const Color skin(0.93f, 0.74f, 0.62f, 1.0f), hair(0.35f, 0.22f, 0.2f, 1.0f);
    // The figure is painted from back to front, since later shapes cover earlier ones. The hair
    // goes down first and the smaller face over it, so the hair is left showing as a rim around
    // the face.
    c.FillEllipse({128, 262}, {34, 38}, 0, hair);
    c.FillCircle({128, 250}, 26, skin);
    c.Line({128, 224}, {128, 214}, 12, skin);
    c.Line({100, 200}, {84, 140}, 10, skin);
    c.Line({156, 200}, {172, 140}, 10, skin);
    // The points go round the outline in order: the shoulders at y = 212, the right waist at 160,
    // the hem at 70, then the left waist. The gold belt drawn after it uses the same two waist
    // points, so moving the waist means moving the belt line too.
    const std::array<Vec2, 6> dress{Vec2(104, 212), Vec2(152, 212), Vec2(158, 160), Vec2(190, 70), Vec2(66, 70),
                                    Vec2(98, 160)};
    c.FillPolygon(dress, Color(0.55f, 0.45f, 0.9f, 1.0f));
    c.Line({98, 160}, {158, 160}, 6, Color(1.0f, 0.8f, 0.35f, 1.0f));
    c.Line({112, 70}, {110, 24}, 10, skin);
    c.Line({144, 70}, {146, 24}, 10, skin);
    c.FillEllipse({106, 22}, {14, 6}, 0, Color(0.3f, 0.25f, 0.35f, 1.0f));
    c.FillEllipse({150, 22}, {14, 6}, 0, Color(0.3f, 0.25f, 0.35f, 1.0f));
    for (int i = 0; i < 7; ++i)
      c.FillCircle({40.0f + 28.0f * float(i), 290.0f - 20.0f * float(i % 3)}, 3.0f, Color(1, 1, 1, 0.9f));
    return c.ToSprite();
  }();
  return sprite;
}

// A pointing fingertip for the hints: a filled dot inside a ripple.
std::shared_ptr<Sprite> FingerSprite() {
  static auto sprite = [] {
    content::Canvas c(128, 128);
    c.Ring({64, 64}, 54, 6, Color(1, 1, 1, 0.55f));
    c.FillCircle({64, 64}, 30, Color(1, 1, 1, 1));
    return c.ToSprite();
  }();
  return sprite;
}

// A five-pointed star for the VIP badge.
std::shared_ptr<Sprite> StarSprite() {
  static auto sprite = [] {
    content::Canvas c(64, 64);
    std::array<Vec2, 10> points;
    // Ten corners 36 degrees apart alternate between the outer radius 29 for even i and the inner
    // radius 12 for odd i. Starting at 90 degrees puts the first tip straight up, at (32, 61),
    // which leaves 3 pixels to the border of the 64 pixel canvas.
    for (int i = 0; i < 10; ++i) {
      const float a = kPi / 2.0f + float(i) * kPi / 5.0f;
      const float r = i % 2 ? 12.0f : 29.0f;
      points[size_t(i)] = Vec2(32.0f + r * std::cos(a), 32.0f + r * std::sin(a));
    }
    c.FillPolygon(points, Color(1, 1, 1, 1));
    return c.ToSprite();
  }();
  return sprite;
}

// --- animation ----------------------------------------------------------------------------------

void SetGroupAlpha(GameObject& g, float a) {
  // An object without a CanvasGroup is left as it is, with no error. Anything meant to fade
  // through the clips below therefore needs the group added where it is built, as the order card
  // and both hints do.
  if (auto* group = g.GetComponent<CanvasGroup>()) group->alpha = a;
}

// A hint that loops its own motion until "fadeOut" or "FadeOut" fades it away. The motion moves
// the hint's first child (the fingertip).
std::shared_ptr<const AnimatorController> HintController(bool swipe) {
  auto c = std::make_shared<AnimatorController>(swipe ? "SwipeHint" : "TapHint");
  c->AddState("Show", std::make_shared<AnimationClip>("Show", swipe ? 1.6f : 1.0f, true,
                                                      [swipe](GameObject& g, float, float n) {
    // The alpha is written on every update of the looping clip, so the hint is fully visible for
    // as long as this state plays. Only the change to the Fade state lets the alpha drop.
    SetGroupAlpha(g, 1.0f);
    if (g.transform().childCount() == 0) return;
    // The moving part is found by position and not by name. Whoever builds a hint must add the
    // fingertip before the label, or the label would move instead. A first child that is not a
    // RectTransform is left still.
    auto* finger = dynamic_cast<RectTransform*>(&g.transform().GetChild(0));
    if (!finger) return;
    if (swipe) {
      // The finger starts at x = 180, is at -180 halfway through the loop and is back at 180 at
      // its end, so the 1.6 second loop has no jump. The y is kept from the layout, as the hint's
      // builder decides the height.
      finger->anchoredPosition = Vec2(180.0f * std::cos(n * 2.0f * kPi), finger->anchoredPosition.y);
    } else {
      const float s = 1.0f + 0.15f * std::sin(n * 2.0f * kPi);
      finger->localScale = Vec3(s, s, 1.0f);
    }
  }));
  c->AddState("Fade", std::make_shared<AnimationClip>("Fade", 0.4f, false,
                                                      [](GameObject& g, float, float n) { SetGroupAlpha(g, 1.0f - n); }));
  // Two separate transitions make either spelling enough on its own. NoSelfTransition keeps a
  // signal that is still set from restarting the fade while it runs. No transition leads back to
  // Show, so a faded hint stays at alpha 0.
  c->AddAnyStateTransition("Fade").If("fadeOut").NoSelfTransition();
  c->AddAnyStateTransition("Fade").If("FadeOut").NoSelfTransition();
  return c;
}

// The customer's picture card: it waits, and "out" sends it up and away.
std::shared_ptr<const AnimatorController> PictureController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("CustomerPicture");
    c->AddState("In", std::make_shared<AnimationClip>("In", 0.35f, false, [](GameObject& g, float, float n) {
      SetGroupAlpha(g, n);
      g.transform().localScale = Vec3(0.85f + 0.15f * n, 0.85f + 0.15f * n, 1.0f);
    }));
    // The card fades out while it shrinks to 0.8 of its size; its position is not touched. There
    // is no way back to In, so the card stays invisible once the clip has ended.
    c->AddState("Out", std::make_shared<AnimationClip>("Out", 0.35f, false, [](GameObject& g, float, float n) {
      SetGroupAlpha(g, 1.0f - n);
      g.transform().localScale = Vec3(1.0f - 0.2f * n, 1.0f - 0.2f * n, 1.0f);
    }));
    c->AddAnyStateTransition("Out").If("out").NoSelfTransition();
    return c;
  }();
  return controller;
}

// A VIP hanger sways gently on its hook (its parts swing; the hanger keeps its place).
std::shared_ptr<const AnimatorController> SwayController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("HangerSway");
    c->AddState("Sway", std::make_shared<AnimationClip>("Sway", 2.2f, true, [](GameObject& g, float, float n) {
      // The swing is 4 degrees to either side and is written to the children, replacing their own
      // rotation. The hanger's own rotation must stay out of this, because it holds the quarter
      // turn that places it on the ring.
      const float z = 4.0f * std::sin(n * 2.0f * kPi);
      for (int i = 0; i < g.transform().childCount(); ++i) g.transform().GetChild(i).SetLocalEulerAngles({0, 0, z});
    }));
    return c;
  }();
  return controller;
}

// A comment line pops in.
std::shared_ptr<const AnimatorController> CommentController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("CommentIn");
    c->AddState("In", std::make_shared<AnimationClip>("In", 0.45f, false, [](GameObject& g, float, float n) {
      // The line overshoots before it settles: the scale grows from 0 to 1.08 in the first 70
      // percent of the clip and shrinks back to 1 in the rest. At n = 0.35 it is 0.54 and at n =
      // 0.85 it is 1.04, and the two parts meet at 1.08.
      const float s = n < 0.7f ? n / 0.7f * 1.08f : 1.08f - (n - 0.7f) / 0.3f * 0.08f;
      g.transform().localScale = Vec3(s, s, 1.0f);
    }));
    return c;
  }();
  return controller;
}

// The keeper breathes, and hops with joy when a garment is on its way ("IntroHappy").
std::shared_ptr<const AnimatorController> KeeperController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("Keeper");
    auto idle = std::make_shared<AnimationClip>("Idle", 3.0f, true, [](GameObject& g, float, float n) {
      g.transform().SetLocalEulerAngles({0.0f, 5.0f * std::sin(n * 2.0f * kPi), 0.0f});
      // The position is written back to zero on every update, so an offset left by the hop or by
      // the walk off to the side is gone as soon as she idles again.
      g.transform().localPosition = Vec3(0.0f);
    });
    // The event fires just before the 3 second loop ends, when the turn is only about half a
    // degree from straight ahead. The glance starts at zero, so the change is hardly seen. The
    // event reaches the relay on the keeper's pose through the listener in ThriftShopTemplate,
    // which matches these names exactly.
    idle->AddEvent(2.95f, "goToOtherIdle");
    c->AddState("Idle", idle);
    // Between breaths she glances down the street and back.
    auto glance = std::make_shared<AnimationClip>("Glance", 1.4f, false, [](GameObject& g, float, float n) {
      g.transform().SetLocalEulerAngles({0.0f, -22.0f * std::sin(n * kPi), 0.0f});
      g.transform().localPosition = Vec3(0.0f);
    });
    // Placed 0.02 seconds before the end of a clip that does not loop, by which time the half sine
    // has brought her nearly back to straight ahead. The way back to Idle needs the
    // "IntroBackIdle" condition; finishing the clip does not end this state by itself.
    glance->AddEvent(1.38f, "goBackToIdle");
    c->AddState("OtherIdle", glance);
    c->AddAnyStateTransition("OtherIdle").If("OtherIdle").NoSelfTransition();
    c->AddTransition("OtherIdle", "Idle").If("IntroBackIdle");
    // The absolute sine gives two hops in 0.7 seconds, each 0.1 high, at a quarter and three
    // quarters of the clip, and ends on the ground. The rotation is not written here, so she keeps
    // the turn she had when the joy began.
    c->AddState("Happy", std::make_shared<AnimationClip>("Happy", 0.7f, false, [](GameObject& g, float, float n) {
      g.transform().localPosition = Vec3(0.0f, 0.1f * std::abs(std::sin(n * 2.0f * kPi)), 0.0f);
    }));
    // A character change sends her off to the side while the new keeper takes over.
    c->AddState("Exit", std::make_shared<AnimationClip>("Exit", 0.8f, false, [](GameObject& g, float, float n) {
      // The square makes her set off slowly and speed up: halfway through the clip she has moved
      // 0.625 and at the end the full 2.5. The offset is relative to the keeper object, whose own
      // position is unchanged.
      g.transform().localPosition = Vec3(-2.5f * n * n, 0.0f, 0.0f);
    }));
    // This is the only any-state transition here without NoSelfTransition, so a new signal during
    // a hop is free to start it over. When the clip has played through, the exit time of 1 returns
    // her to Idle without a further signal.
    c->AddAnyStateTransition("Happy").If("IntroHappy");
    c->AddAnyStateTransition("Exit").If("exit").NoSelfTransition();
    c->AddTransition("Happy", "Idle").ExitTime(1.0f);
    return c;
  }();
  return controller;
}

// --- scenery ----------------------------------------------------------------------------------

GameObject& Solid(const std::string& name, Transform& parent, std::shared_ptr<Mesh> mesh,
                  std::shared_ptr<Material> material, Vec3 position, Vec3 scale = Vec3(1.0f),
                  Vec3 euler = Vec3(0.0f)) {
  GameObject& g = GameObject::Create(name, &parent);
  g.transform().localPosition = position;
  g.transform().localScale = scale;
  g.transform().SetLocalEulerAngles(euler);
  // Scenery gets a mesh and a material but no collider. The boxes that matter for turning and
  // picking are added one by one in ThriftShopTemplate.
  g.AddComponent<MeshFilter>().sharedMesh = std::move(mesh);
  g.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
  return g;
}
GameObject& Box(const std::string& name, Transform& parent, Color color, Vec3 position, Vec3 scale,
                Vec3 euler = Vec3(0.0f)) {
  // The cube has edges of 1, so the scale given here is the box's size in its parent's units and
  // the position is its centre. A box that should stand on the ground needs half its height as y,
  // like the lamp post with 1.5 for a height of 3.
  return Solid(name, parent, primitives::Cube(1.0f), Lit(name, color), position, scale, euler);
}
GameObject& Ball(const std::string& name, Transform& parent, Color color, Vec3 position, Vec3 scale) {
  // A radius of 0.5 makes the ball 1 across, so the scale reads as its diameters, in the same way
  // as the size of a box.
  return Solid(name, parent, primitives::Sphere(0.5f, 12, 20), Lit(name, color), position, scale);
}

// A shop window: a frame around glass, a sill, and a few folded garments on display.
void ShopWindow(const std::string& name, Transform& parent, Vec3 centre, Vec2 size) {
  GameObject& w = GameObject::Create(name, &parent);
  // Everything in the window is placed relative to its centre, with smaller z nearer the street.
  // The frame bars sit at half the size, so a window of 1.6 by 1.5 has them at x = 0.8 and y =
  // 0.75 to either side. The bottom bar is wider and deeper than the others and so reads as a
  // sill.
  w.transform().localPosition = centre;
  const Color frame(1.0f, 0.97f, 0.93f, 1.0f);
  auto glass = Lit(name + "Glass", Color(0.72f, 0.86f, 0.95f, 1.0f));
  Solid("Glass", w.transform(), primitives::Cube(1.0f), glass, {0, 0, 0.02f}, {size.x, size.y, 0.02f});
  Box("FrameTop", w.transform(), frame, {0, size.y * 0.5f, -0.03f}, {size.x + 0.12f, 0.08f, 0.1f});
  Box("FrameBottom", w.transform(), frame, {0, -size.y * 0.5f, -0.05f}, {size.x + 0.2f, 0.1f, 0.18f});
  Box("FrameLeft", w.transform(), frame, {-size.x * 0.5f, 0, -0.03f}, {0.08f, size.y, 0.1f});
  Box("FrameRight", w.transform(), frame, {size.x * 0.5f, 0, -0.03f}, {0.08f, size.y, 0.1f});
  Box("Mullion", w.transform(), frame, {0, 0, -0.01f}, {0.05f, size.y, 0.05f});
  // Folded stacks and a hat stand behind the glass.
  const Color folds[] = {{0.55f, 0.45f, 0.9f, 1}, {0.98f, 0.74f, 0.4f, 1}, {0.45f, 0.78f, 0.72f, 1},
                         {0.95f, 0.55f, 0.65f, 1}};
  for (int i = 0; i < 4; ++i)
    Box("Fold" + std::to_string(i), w.transform(), folds[i],
        {-size.x * 0.32f + size.x * 0.21f * float(i), -size.y * 0.5f + 0.08f + 0.04f * float(i % 2), 0.12f},
        {0.26f, 0.08f + 0.04f * float(i % 2), 0.18f});
  Ball("Hat", w.transform(), Color(0.98f, 0.86f, 0.55f, 1), {size.x * 0.28f, -size.y * 0.1f, 0.12f}, {0.3f, 0.1f, 0.3f});
}

void Plant(const std::string& name, Transform& parent, Vec3 at) {
  GameObject& p = GameObject::Create(name, &parent);
  p.transform().localPosition = at;
  Solid("Pot", p.transform(), primitives::Sphere(0.5f, 10, 16), Lit(name + "Pot", Color(0.86f, 0.52f, 0.4f, 1)),
        {0, 0.18f, 0}, {0.36f, 0.38f, 0.36f});
  const Color leaf(0.42f, 0.7f, 0.45f, 1.0f);
  Ball("Bush", p.transform(), leaf, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
  Ball("BushTop", p.transform(), Color(0.48f, 0.76f, 0.5f, 1.0f), {0.06f, 0.74f, -0.02f}, {0.32f, 0.32f, 0.32f});
  // The flowers stay between z = -0.2 and about -0.15, on the street side of the bush, where the
  // shop's cameras look from.
  for (int i = 0; i < 3; ++i)
    Ball("Flower" + std::to_string(i), p.transform(), Color(1.0f, 0.62f, 0.74f, 1),
         {0.16f * std::cos(float(i) * 2.1f), 0.62f + 0.08f * float(i % 2), -0.2f + 0.05f * std::sin(float(i))},
         Vec3(0.08f));
}

void StreetLamp(Transform& parent, Vec3 at) {
  GameObject& lamp = GameObject::Create("StreetLamp", &parent);
  lamp.transform().localPosition = at;
  const Color iron(0.3f, 0.26f, 0.36f, 1.0f);
  Box("Post", lamp.transform(), iron, {0, 1.5f, 0}, {0.08f, 3.0f, 0.08f});
  Box("Arm", lamp.transform(), iron, {0.2f, 2.95f, 0}, {0.45f, 0.05f, 0.05f});
  // The bulb is unlit, so it keeps its full warm colour whatever the lighting does. It is only a
  // bright ball: no light source is added to the lamp.
  auto glow = Unlit("LampGlow", Color(1.0f, 0.93f, 0.7f, 1.0f));
  Solid("Bulb", lamp.transform(), primitives::Sphere(0.5f, 10, 16), glow, {0.4f, 2.82f, 0}, Vec3(0.2f));
}

void Bench(Transform& parent, Vec3 at, float yaw) {
  GameObject& b = GameObject::Create("Bench", &parent);
  b.transform().localPosition = at;
  b.transform().SetLocalEulerAngles({0, yaw, 0});
  const Color wood(0.8f, 0.6f, 0.46f, 1.0f), iron(0.3f, 0.26f, 0.36f, 1.0f);
  Box("Seat", b.transform(), wood, {0, 0.45f, 0}, {1.3f, 0.06f, 0.4f});
  Box("Back", b.transform(), wood, {0, 0.75f, 0.18f}, {1.3f, 0.3f, 0.05f});
  Box("LegL", b.transform(), iron, {-0.55f, 0.22f, 0}, {0.06f, 0.45f, 0.36f});
  Box("LegR", b.transform(), iron, {0.55f, 0.22f, 0}, {0.06f, 0.45f, 0.36f});
}

// Passers-by walk along the shop front in the lane between the back of the rack's ring and the
// plants by the door, so none walks through the rack or a plant.
constexpr float kPlantsZ = 2.65f;
StreetCrowdSettings ThriftStreetCrowd() {
  StreetCrowdSettings crowd;
  const float rackBack = kRackPosition.z + (kRackRingRadius + 0.05f) * kRackScale;
  const float plantsFront = kPlantsZ - 0.25f;
  const float lane = 0.5f * (rackBack + plantsFront);
  crowd.from = {-6.5f, 0.0f, lane};
  crowd.to = {6.5f, 0.0f, lane};
  crowd.sideRange = 0.12f;
  crowd.deviation = 0.25f;
  return crowd;
}

// Pavement, kerb and road in front; the shop's facade with its windows, door, awning and sign
// behind the rack; neighbours on both sides.
void BuildStreet(Transform& root) {
  GameObject& street = GameObject::Create("Street", &root);
  Transform& s = street.transform();
  Solid("Pavement", s, primitives::Cube(1.0f), Lit("Pavement", Color::white(), PavingTexture(), {12, 7}),
        {0, -0.05f, 0.5f}, {14, 0.1f, 7.2f});
  Box("Kerb", s, Color(0.78f, 0.74f, 0.74f, 1), {0, -0.02f, -3.1f}, {14, 0.12f, 0.2f});
  Box("Road", s, Color(0.42f, 0.4f, 0.46f, 1), {0, -0.1f, -5.2f}, {14, 0.1f, 4.0f});
  for (int i = -3; i <= 3; ++i)
    Box("RoadLine" + std::to_string(i + 3), s, Color(0.95f, 0.92f, 0.85f, 1), {float(i) * 2.0f, -0.04f, -5.0f},
        {0.9f, 0.02f, 0.12f});

  // The shop.
  GameObject& shop = GameObject::Create("ShopFront", &s);
  Transform& f = shop.transform();
  auto brick = Lit("ShopWall", Color::white(), BrickTexture(), {5, 4});
  Solid("Wall", f, primitives::Cube(1.0f), brick, {0, 2.0f, 3.1f}, {5.6f, 4.0f, 0.3f});
  Box("Plinth", f, Color(0.55f, 0.42f, 0.6f, 1), {0, 0.2f, 2.93f}, {5.7f, 0.4f, 0.1f});
  Box("Cornice", f, Color(1.0f, 0.96f, 0.92f, 1), {0, 4.05f, 2.9f}, {5.9f, 0.18f, 0.5f});
  ShopWindow("WindowLeft", f, {-1.7f, 1.45f, 2.92f}, {1.6f, 1.5f});
  ShopWindow("WindowRight", f, {1.7f, 1.45f, 2.92f}, {1.6f, 1.5f});
  // The door, ajar and warm inside.
  Box("DoorFrame", f, Color(1.0f, 0.97f, 0.93f, 1), {0, 1.15f, 2.93f}, {1.15f, 2.3f, 0.06f});
  Box("Door", f, Color(0.45f, 0.72f, 0.68f, 1), {0, 1.1f, 2.88f}, {0.95f, 2.15f, 0.06f});
  Box("DoorGlass", f, Color(1.0f, 0.9f, 0.72f, 1), {0, 1.45f, 2.84f}, {0.6f, 0.9f, 0.02f});
  Ball("DoorKnob", f, Color(1.0f, 0.8f, 0.35f, 1), {0.35f, 1.05f, 2.82f}, Vec3(0.07f));
  // The awning over the windows, sloping towards the street, with a scalloped trim.
  // Its stripes and trim change colour from day to day.
  GameObject& awning = Solid("Awning", f, primitives::Cube(1.0f), Lit("Awning", Color::white(), StripeTexture(0), {8, 1}),
                             {0, 2.62f, 2.55f}, {5.4f, 0.05f, 0.95f}, {-24, 0, 0});
  auto& awningLooks = awning.AddComponent<game::MaterialManager>();
  auto& trimLooks = awning.AddComponent<game::MaterialManager>();
  for (size_t look = 0; look < kAwningStripes.size(); ++look) {
    awningLooks._materials.push_back(Lit("Awning" + std::to_string(look), Color::white(), StripeTexture(look), {8, 1}));
    trimLooks._materials.push_back(Lit("AwningTrim" + std::to_string(look), kAwningStripes[look]));
  }
  awningLooks._meshRenderers.emplace_back(awning.GetComponent<MeshRenderer>());
  for (int i = 0; i < 18; ++i)
    trimLooks._meshRenderers.emplace_back(Solid("Scallop" + std::to_string(i), f, primitives::Sphere(0.5f, 8, 12),
                                                trimLooks._materials[0], {-2.55f + 0.3f * float(i), 2.4f, 2.12f},
                                                {0.3f, 0.16f, 0.05f})
                                              .GetComponent<MeshRenderer>());
  auto& dayLook = awning.AddComponent<game::AwakeEvent>();
  Ref<game::MaterialManager> awningRef(awningLooks), trimRef(trimLooks);
  dayLook._onAwake = [awningRef, trimRef] {
    const game::GameManager* gm = game::GameManager::instance.get();
    const int day = gm ? std::max(0, gm->currentLevelIndex) : 0;
    const int look = day % int(kAwningStripes.size());
    if (auto* a = awningRef.get()) a->SetMaterial(look);
    if (auto* t = trimRef.get()) t->SetMaterial(look);
  };
  // The sign above the awning.
  Box("SignBoard", f, Color(1.0f, 0.8f, 0.35f, 1), {0, 3.3f, 2.9f}, {2.6f, 0.78f, 0.08f});
  Solid("Sign", f, primitives::Quad(2.45f, 0.62f), Unlit("Sign", Color::white(), SignTexture()), {0, 3.3f, 2.85f});
  Plant("PlantLeft", f, {-0.85f, 0.0f, kPlantsZ});
  Plant("PlantRight", f, {0.85f, 0.0f, kPlantsZ});

  // The neighbours.
  Box("NeighbourLeft", s, Color(0.76f, 0.86f, 0.96f, 1), {-5.0f, 2.4f, 3.3f}, {4.4f, 4.8f, 0.3f});
  Box("NeighbourLeftWindow", s, Color(0.98f, 0.96f, 0.9f, 1), {-4.2f, 1.8f, 3.12f}, {1.2f, 1.4f, 0.06f});
  Box("NeighbourRight", s, Color(0.99f, 0.9f, 0.72f, 1), {5.0f, 2.2f, 3.3f}, {4.4f, 4.4f, 0.3f});
  Box("NeighbourRightWindow", s, Color(0.98f, 0.96f, 0.9f, 1), {4.2f, 1.8f, 3.12f}, {1.2f, 1.4f, 0.06f});
  StreetLamp(s, {2.9f, 0.0f, -2.6f});
  // The bench and the corner plant stand back against the walls, out of the walkers' lane.
  Bench(s, {-3.3f, 0.0f, 2.85f}, 0.0f);
  Plant("PlantCorner", s, {3.2f, 0.0f, 2.75f});
  BuildStreetCrowd(s, ThriftStreetCrowd());
}

// --- rack and hangers -----------------------------------------------------------------------

// A wire hanger with its three hanger parents, each holding every hanger piece that hangs there.
GameObject& BuildHanger(const std::string& name, Transform& parent) {
  GameObject& hanger = GameObject::Create(name, &parent);
  hanger.AddComponent<game::DetectClothesReference>();
  GameObject& wire = GameObject::Create("Wire", &hanger.transform());
  wire.AddComponent<MeshFilter>().sharedMesh = HangerMesh();
  wire.AddComponent<MeshRenderer>().SetSharedMaterial(AccessoryMaterial());
  for (const char* parentName : {"HangerUpper", "HangerLower", "HangerFull"}) {
    GameObject& holder = GameObject::Create(parentName, &hanger.transform());
    holder.transform().localPosition = HangerAnchor(parentName);
    // Holders and pieces both start inactive, so showing a garment takes two steps: its holder and
    // the piece itself must be switched on. Switching on a holder alone shows nothing.
    holder.SetActive(false);
    // Each garment is filed under the one holder whose name the catalogue gives for it. A garment
    // with a parent name outside the three above would not be built on the hanger at all, so a new
    // kind of holder has to be added to that list too.
    for (std::string_view garment : GarmentNames())
      if (HangerParentName(garment) == parentName)
        MakeGarment(HangerPieceName(garment), holder.transform(), true).SetActive(false);
  }
  return hanger;
}

// Gold glitter that rises around a garment.
ParticleSystem& Glitter(const std::string& name, Transform& parent, Vec3 at, float radius, bool burst) {
  GameObject& g = GameObject::Create(name, &parent);
  g.transform().localPosition = at;
  g.transform().SetLocalEulerAngles({-90, 0, 0});
  auto& ps = g.AddComponent<ParticleSystem>();
  ps.main.startLifetime = MinMaxFloat(0.6f, 1.3f);
  ps.main.startSpeed = MinMaxFloat(0.1f, 0.45f);
  ps.main.startSize = MinMaxFloat(0.03f, 0.08f);
  ps.main.startColor = MinMaxColor(Color(1.0f, 0.85f, 0.4f, 1.0f), Color(1.0f, 0.95f, 0.85f, 1.0f));
  ps.main.maxParticles = 200;
  ps.shape.shapeType = ParticleShapeType::Sphere;
  ps.shape.radius = radius;
  ps.overLifetime.enabled = true;
  ps.overLifetime.endColor = Color(1, 1, 1, 0);
  ps.overLifetime.endSize = 0.3f;
  // The burst version throws 40 particles at once and then stops, and it does not start by itself:
  // whoever holds it must play it. The other version keeps emitting 28 a second, and with
  // lifetimes of 0.6 to 1.3 seconds about 27 are alive at a time, far below the limit of 200.
  if (burst) {
    ps.main.loop = false;
    ps.main.duration = 0.5f;
    ps.main.playOnAwake = false;
    ps.main.startSpeed = MinMaxFloat(0.6f, 1.4f);
    ps.emission.rateOverTime = 0.0f;
    ps.emission.bursts = {ParticleBurst{0.0f, 40, 1, 0.01f}};
  } else {
    ps.emission.rateOverTime = 28.0f;
  }
  auto material = Material::Create(shaders::kParticlesAdditive, name);
  material->SetColor("_BaseColor", Color(1.0f, 0.9f, 0.6f, 1.0f));
  ps.SetSharedMaterial(material);
  return ps;
}

// --- screens --------------------------------------------------------------------------------

RectTransform& Pill(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size, Color fill,
                    const std::string& label, float textSize, Color ink, bool bold = true) {
  RectTransform& r = MakeRect(name, parent, anchor, position, size);
  // The corner radius is half the shorter side, which makes the ends full half circles: 45 for a
  // pill of 690 by 90. The background does not take part in raycasts, so it does not catch taps
  // meant for what lies behind it.
  AddImage(r, Sprites::RoundedRect(int(std::min(size.x, size.y) * 0.5f)), fill).raycastTarget = false;
  // An empty label adds no text object. The VIP badge uses this to get the plain shape and lay out
  // its own star and two lines on it.
  if (!label.empty()) AddText(MakeStretched("Label", r), label, textSize, ink, TextAnchor::MiddleCenter, bold);
  return r;
}

// The no-ads note: a short toast over the shop that goes by itself.
Template NoAdsToast() {
  return Template{"NoAdsCanvas", [](GameObject& root) {
    engine::Canvas& canvas = MakeCanvas("NoAdsToast", &root.transform(), 60);
    RectTransform& card = MakeRect("Card", canvas.transform(), {0.5f, 0.22f}, {0, 0}, {820, 260});
    AddImage(card, Sprites::RoundedRect(60), palette::cream).raycastTarget = false;
    AddText(MakeRect("Title", card, {0.5f, 0.7f}, {0, 0}, {760, 80}), "No video right now", 52, palette::ink,
            TextAnchor::MiddleCenter, true);
    AddText(MakeRect("Body", card, {0.5f, 0.32f}, {0, 0}, {760, 80}), "Try the VIP piece again in a moment.", 38,
            palette::ink);
    // The removal is scheduled while the toast is being built, so each instance closes itself
    // after 2.5 seconds and its creator need not keep track of it.
    Destroy(root, 2.5f);
  }};
}

// The customer's order on the intro: her picture with its price, her request and the "Day" button.
void BuildIntroScreen(RectTransform& entry, game::NewIntro& intro) {
  RectTransform& canvasRoot = MakeStretched("IntroCanvas", entry);
  intro.introCanvas = canvasRoot.gameObject();

  RectTransform& hider = MakeStretched("Hider", canvasRoot);
  AddImage(hider, Sprites::SoftGradient(), Color(0.36f, 0.27f, 0.47f, 0.45f)).raycastTarget = false;
  intro.hider = hider.gameObject();

  RectTransform& card = MakeRect("CustomerPicture", canvasRoot, {0.5f, 0.5f}, {0, 0}, {560, 730});
  card.gameObject().AddComponent<CanvasGroup>();
  AddImage(card, Sprites::RoundedRect(56), Color::white());
  RectTransform& photo = MakeRect("Photo", card, {0.5f, 0.58f}, {0, 0}, {490, 560});
  intro.targetPictureContainer = AddImage(photo, CustomerPictureSprite(), Color::white());
  AddText(MakeRect("Caption", card, {0.5f, 0.0f}, {0, 22}, {560, 70}), "Today's order", 44, palette::ink,
          TextAnchor::MiddleCenter, true);
  intro.targetPictureAnim = card.gameObject().AddComponent<Animator>(PictureController());
  // What her order pays for a good result: the sum the recap shows.
  RectTransform& tag = MakeRect("PriceTag", card, {1.0f, 1.0f}, {-30, -40}, {240, 100});
  tag.SetLocalEulerAngles({0.0f, 0.0f, -8.0f});
  AddImage(tag, Sprites::RoundedRect(40), palette::pink);
  AddImage(MakeRect("Coin", tag, {0.0f, 0.5f}, {16, 0}, {56, 56}), CoinSprite(), Color::white()).raycastTarget = false;
  Text& price = AddText(MakeRect("Price", tag, {1.0f, 0.5f}, {-12, 0}, {152, 84}), "0", 46, Color::white(),
                        TextAnchor::MiddleCenter, true);
  FitFigure(price, 46.0f);
  intro.numberText = price;

  // A passer-by's comment on the shop, a new one each day, popping in above the order.
  RectTransform& comment = MakeRect("StreetComment", canvasRoot, {0.5f, 0.5f}, {0, 425}, {820, 84});
  AddImage(comment, Sprites::RoundedRect(42), Color(1, 1, 1, 0.85f)).raycastTarget = false;
  Text& commentText = AddText(MakeStretched("Line", comment), "", 34, palette::ink);
  commentText.raycastTarget = false;
  auto& commentAnim = comment.gameObject().AddComponent<Animator>(CommentController());
  commentAnim.SetEnabled(false);
  auto& line = comment.gameObject().AddComponent<game::RandomText>();
  line.text = commentText;
  line.names = {"Mia", "Leo", "Ava", "Noah", "Zoe", "Kai"};
  line.comments = {"Best thrift finds in town!", "Can't wait to see today's look!", "That rack is full of treasures.",
                   "She always makes old clothes new.", "Saving up for the VIP rail!"};
  line.anim = commentAnim;

  RectTransform& box = MakeRect("DialogueBox", canvasRoot, {0.5f, 0.235f}, {0, 0}, {880, 160});
  AddImage(box, Sprites::RoundedRect(50), palette::cream);
  AddText(MakeStretched("Line", box), "Hi! Could you remake something like this for me?", 40, palette::ink);
  box.gameObject().SetActive(false);
  intro.dialogueBox = box.gameObject();

  RectTransform& button = MakeRect("DayButton", canvasRoot, {0.5f, 0.11f}, {0, 0}, {520, 150});
  AddImage(button, Sprites::RoundedRect(75), palette::pink);
  button.gameObject().AddComponent<Button>();
  RectTransform& sun = MakeRect("Icon", button, {0.0f, 0.5f}, {90, 0}, {76, 76});
  AddImage(sun, Sprites::Circle(64), Color(1.0f, 0.86f, 0.4f, 1.0f)).raycastTarget = false;
  AddText(MakeRect("Label", button, {0.5f, 0.5f}, {40, 0}, {360, 120}), "Day 1", 60, Color::white(),
          TextAnchor::MiddleCenter, true);
  button.gameObject().SetActive(false);
  intro.nextButton = button.gameObject();

  // Before the day starts: choose a character or look around the shop. They stand beside the
  // order card, below the sign: the camera's move in at the start sweeps the sign over the whole
  // top of the screen.
  auto sideButton = [&canvasRoot](const std::string& name, float y, const std::string& glyph, const std::string& label,
                                  Color color, std::function<void(game::GameManager&)> action) {
    RectTransform& r = MakeRect(name, canvasRoot, {1.0f, 1.0f}, {-65, y}, {130, 130});
    AddImage(r, Sprites::Circle(128), color);
    AddText(MakeRect("Glyph", r, {0.5f, 0.5f}, {0, 4}, {120, 120}), glyph, 64, Color::white(),
            TextAnchor::MiddleCenter, true).raycastTarget = false;
    AddText(MakeRect("Label", r, {0.5f, 0.0f}, {0, -30}, {220, 50}), label, 32, palette::ink,
            TextAnchor::MiddleCenter, true).raycastTarget = false;
    r.gameObject().AddComponent<Button>().onClick.AddListener([action] {
      if (game::GameManager* gm = game::GameManager::instance.get()) action(*gm);
    });
  };
  sideButton("CharactersButton", -600, "\u263A", "Characters", palette::lilac, [](game::GameManager& gm) {
    gm.ChangeCharacterOn();
    gm.ShowAvatarPage(true);
  });
  sideButton("ShopButton", -790, "$", "Shop", palette::mint, [](game::GameManager& gm) { gm.GoShop(); });
  sideButton("FeedButton", -1170, "\u2665", "Feed", palette::pink, [](game::GameManager&) {
    if (game::GalleryManager* feed = game::GalleryManager::instance.get()) feed->OpenGalleryWithButton();
  });
  sideButton("RoomButton", -980, "\u2302", "Room", Color(1.0f, 0.76f, 0.22f, 1.0f), [](game::GameManager&) {
    if (auto* upgrades = game::UpgradeManager::instance.get()) upgrades->ToUpgradePanel();
  });
  // The new-character badge: up on the day after the first finished level, gone for good once
  // the character choice has been opened after it.
  if (Transform* characters = canvasRoot.Find("CharactersButton")) {
    RectTransform& badge = MakeRect("NewCharacterNotif", *characters, {1.0f, 1.0f}, {16, 12}, {86, 44});
    AddImage(badge, Sprites::RoundedRect(22), Color(0.95f, 0.25f, 0.3f, 1.0f)).raycastTarget = false;
    AddText(MakeStretched("Label", badge), "NEW", 26, Color::white(), TextAnchor::MiddleCenter, true).raycastTarget =
        false;
    badge.gameObject().SetActive(false);
    badge.gameObject().AddComponent<game::NotifOff>();
    if (game::GameManager* gm = game::GameManager::instance.get()) {
      gm->notif = badge.gameObject();
      gm->ShowNotif();
    }
  }
  // The marker that an upgrade is affordable, until the room is first visited after day 1.
  if (Transform* room = canvasRoot.Find("RoomButton")) {
    RectTransform& dot = MakeRect("Notif", *room, {1.0f, 1.0f}, {-6, -6}, {40, 40});
    AddImage(dot, Sprites::Circle(64), Color(0.95f, 0.25f, 0.3f, 1.0f)).raycastTarget = false;
    AddText(MakeStretched("Mark", dot), "!", 30, Color::white(), TextAnchor::MiddleCenter, true);
    dot.gameObject().SetActive(false);
    if (auto* upgrades = game::UpgradeManager::instance.get()) {
      upgrades->notif = dot.gameObject();
      upgrades->UpdateUI();
    }
  }
}

}  // namespace

Template ThriftShopTemplate() {
  return Template{"ThriftShop", [](GameObject& root) {
    auto& keeperBuilder = root.AddComponent<game::CharacterBuilder>();
    // Child 0 holds the rack; its first child carries the rack's dressing (three hangers, each
    // with every hanger piece of the catalogue, shown by the dressing as the rack record says).
    GameObject& rackRoot = GameObject::Create("RackRoot", &root.transform());
    GameObject& rack = GameObject::Create("Rack", &rackRoot.transform());
    rack.transform().localPosition = kRackPosition;
    rack.transform().localScale = Vec3(kRackScale);
    auto& dressing = rack.AddComponent<game::FleaIntro>();
    dressing.materialLibrary = [](const std::string& name) { return FabricByName(name); };
    GameObject& frame = GameObject::Create("RackFrame", &rack.transform());
    frame.AddComponent<MeshFilter>().sharedMesh = RackMesh();
    frame.AddComponent<MeshRenderer>().SetSharedMaterial(AccessoryMaterial());

    // The turner spins about its local z, which points up; the ring under it undoes the tilt.
    GameObject& turntable = GameObject::Create("RotateObject", &rack.transform());
    turntable.transform().SetLocalEulerAngles({-90, 0, 0});
    GameObject& ring = GameObject::Create("Ring", &turntable.transform());
    ring.transform().SetLocalEulerAngles({90, 0, 0});
    auto& wheel = rack.AddComponent<game::WheelRotationScript>();
    wheel.RotateObject = turntable;

    Ref<GameObject>* slots[3] = {&dressing.clothesH1, &dressing.clothesH2, &dressing.clothesH3};
    std::vector<Ref<GameObject>> onRack;
    for (int i = 0; i < 3; ++i) {
      // Slot i comes to the front after i left turns; the fourth position stays empty.
      GameObject& hanger = BuildHanger("Hanger" + std::to_string(i + 1), ring.transform());
      hanger.tag = "Clothes";
      const Quat turn = QuatFromEuler({0.0f, -90.0f * float(i), 0.0f});
      hanger.transform().localRotation = turn;
      hanger.transform().localPosition = turn * Vec3(0.0f, kRackRingHeight, -kRackRingRadius);
      // The whole garment, from the hook down past the hem of the longest gown.
      wheel.Colliders.emplace_back(hanger.AddComponent<BoxCollider>(Vec3(0.3f, 0.62f, 0.1f), Vec3(0, -0.28f, 0)));
      // Turning stops the sway; a VIP piece arriving in front starts it again.
      auto& sway = hanger.AddComponent<Animator>(SwayController());
      sway.SetEnabled(false);
      wheel.anim.emplace_back(sway);
      *slots[i] = hanger;
      onRack.emplace_back(hanger);
    }
    // Where the front hanger hangs: the triggers that tell which garment is in front.
    const Vec3 front = kRackPosition + Vec3(0.0f, kRackRingHeight * kRackScale - 0.56f, -kRackRingRadius * kRackScale);
    GameObject& frontCheck = GameObject::Create("FrontCheck", &rackRoot.transform());
    frontCheck.transform().localPosition = front;
    frontCheck.AddComponent<BoxCollider>(Vec3(0.2f, 0.3f, 0.2f)).isTrigger = true;
    auto& check = frontCheck.AddComponent<game::CheckClothesMaterial>();

    // The shop keeper, built by the shop's character builder, beside the rack. Her hand holds a
    // copy of every piece, which the dressing gives the same materials.
    GameObject& keeper = GameObject::Create("Keeper", &root.transform());
    keeper.transform().localPosition = {-0.95f, 0.0f, 0.55f};
    keeper.transform().SetLocalEulerAngles({0.0f, 18.0f, 0.0f});
    GameObject& pose = GameObject::Create("KeeperPose", &keeper.transform());
    auto& keeperAnim = pose.AddComponent<Animator>(KeeperController());
    auto& relay = pose.AddComponent<game::AnimTrigger>();
    keeperAnim.animationEvent.AddListener([relayRef = Ref<game::AnimTrigger>(relay)](const std::string& name) {
      game::AnimTrigger* r = relayRef.get();
      if (!r) return;
      if (name == "goToOtherIdle") r->goToOtherIdle();
      else if (name == "goBackToIdle") r->goBackToIdle();
    });
    BuildModelCharacter(pose.transform(), keeperBuilder);
    auto& faceAnim = GameObject::Create("KeeperFace", &pose.transform()).AddComponent<Animator>();
    GameObject& handHold = GameObject::Create("KeeperHand", &keeper.transform());
    handHold.transform().localPosition = {0.4f, -0.08f, -0.28f};
    GameObject& handCopy = BuildHanger("ClothesOnHand", handHold.transform());
    handCopy.transform().localPosition = {0.0f, kRackRingHeight * kRackScale - 0.1f, 0.0f};
    handCopy.transform().localScale = Vec3(kRackScale);
    for (int i = 0; i < handCopy.transform().childCount(); ++i) handCopy.transform().GetChild(i).gameObject().SetActive(false);
    dressing.clothesModel = handCopy;
    check.ClothesOnHand = handCopy;

    // Glitter: on the front hanger when it is a VIP piece, and on the keeper's hand once it holds one.
    ParticleSystem& rackGlitter = Glitter("SparkleFX", rackRoot.transform(), front, 0.35f, false);
    rackGlitter.gameObject().SetActive(false);
    ParticleSystem& handGlitter =
        Glitter("SparkleFX2", handHold.transform(), {0.0f, kRackRingHeight * kRackScale - 0.6f, 0.0f}, 0.35f, false);
    handGlitter.gameObject().SetActive(false);
    ParticleSystem& pickBurst = Glitter("PickSparkles", rackRoot.transform(), front, 0.25f, true);

    BuildStreet(root.transform());

    // The shop's sequencer: the customer's order, then the pick.
    Sequencer sequencer = MakeSequencer(root);
    GameObject& introStep = AddStepSlot(sequencer.lists, "NewIntro", {0.0f, 1.2f, -6.0f}, {0.0f, 0.75f, 1.5f}, "");
    auto& intro = introStep.AddComponent<game::NewIntro>();
    intro.charHeadAnim = faceAnim;
    RectTransform& introUi = dynamic_cast<RectTransform&>(sequencer.lists.ui->GetChild(0));
    BuildIntroScreen(introUi, intro);
    auto& rig = root.AddComponent<game::IntroAnimator>();
    rig.metarigAnim = keeperAnim;
    rig.startButton = intro.nextButton;

    GameObject& pickStep =
        AddStepSlot(sequencer.lists, "ClotheSelection", {-0.3f, 1.45f, -2.9f}, {-0.35f, 1.2f, 0.3f}, "");
    pickStep.transform().localPosition = front;
    pickStep.AddComponent<BoxCollider>(Vec3(0.2f, 0.3f, 0.2f)).isTrigger = true;
    auto& pick = pickStep.AddComponent<game::ClotheSelection>();
    pick.WheelRotationScript_ = wheel;
    pick.IntroMain = dressing;
    pick.ClothesOnHand = handCopy;
    pick.animator = keeperAnim;
    pick.faceAnim = faceAnim;
    pick.hanger = ring;
    pick.rack = rack;
    pick.ClothesOnRack = onRack;
    pick.sparkles = pickBurst;
    pick.sparkleFX = rackGlitter.gameObject();
    pick.sparkleFX2 = handGlitter.gameObject();
    pick.noAdsCanvas = NoAdsToast();
    // The level is built the moment the fader has covered the shop (it shows the loading sign
    // while the build holds the frame), not after a further wait on an empty screen.
    pick.secondsCovered = kFaderFadeSeconds + 0.05f;
    wheel.sparkleFX = rackGlitter.gameObject();
    wheel.sparkleFX2 = handGlitter.gameObject();

    RectTransform& pickUi = dynamic_cast<RectTransform&>(sequencer.lists.ui->GetChild(1));
    // The VIP badge shows while a VIP piece is in front (the rack's shine).
    RectTransform& vip = Pill("VipBadge", pickUi, {0.66f, 0.3f}, {0, 0}, {470, 150},
                              Color(1.0f, 0.8f, 0.35f, 1.0f), "", 0, palette::ink);
    AddImage(MakeRect("Star", vip, {0.0f, 0.5f}, {75, 0}, {80, 80}), StarSprite(), Color::white()).raycastTarget =
        false;
    AddText(MakeRect("Label", vip, {0.5f, 0.68f}, {55, 0}, {320, 70}), "VIP look", 48, palette::ink,
            TextAnchor::MiddleCenter, true);
    AddText(MakeRect("Hint", vip, {0.5f, 0.28f}, {55, 0}, {320, 50}), "with a short video", 30, palette::ink);
    vip.gameObject().SetActive(false);
    pick.shineFX = vip.gameObject();
    wheel.shineFX = vip.gameObject();
    RectTransform& handVip = Pill("HandVipBadge", pickUi, {0.2f, 0.4f}, {0, 0}, {230, 80},
                                  Color(1.0f, 0.8f, 0.35f, 1.0f), "VIP", 44, palette::ink);
    handVip.gameObject().SetActive(false);
    pick.shineFX2 = handVip.gameObject();
    wheel.shineFX2 = handVip.gameObject();

    // The keeper's speech bubble, typed once it shows: over her head, under the sign.
    RectTransform& bubble = MakeRect("SpeechBubble", pickUi, {0.3f, 0.72f}, {0, 0}, {560, 190});
    AddImage(bubble, Sprites::RoundedRect(60), palette::cream).raycastTarget = false;
    RectTransform& tail = MakeRect("Tail", bubble, {0.3f, 0.0f}, {0, -14}, {50, 50});
    tail.SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    AddImage(tail, Sprites::White(), palette::cream).raycastTarget = false;
    Text& line = AddText(MakeRect("Line", bubble, {0.5f, 0.5f}, {0, 0}, {500, 160}), "", 38, palette::ink);
    bubble.gameObject().SetActive(false);
    auto& typer = pickUi.gameObject().AddComponent<game::DialogueManager>();
    typer.dialogueText = line;
    auto& speech = pickUi.gameObject().AddComponent<game::DialougeChecking>();
    speech.DialogueUI = bubble.gameObject();
    speech.sentences = {"Swipe to browse, tap the one you love!"};
    pick.DialougeChecking_ = speech;

    // Hints: swipe until the first turn, then tap until the first pick.
    RectTransform& swipe = MakeRect("SwipeHint", pickUi, {0.5f, 0.17f}, {0, 0}, {700, 220});
    swipe.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    AddImage(MakeRect("Finger", swipe, {0.5f, 1.0f}, {0, 0}, {110, 110}), FingerSprite(), Color::white());
    // Wide enough that the closing arrow never wraps onto a hidden second line.
    Pill("Label", swipe, {0.5f, 0.0f}, {0, 40}, {690, 90}, Color(0.36f, 0.27f, 0.47f, 0.85f),
         "<  Swipe to turn the rack  >", 40, Color::white());
    wheel.SwipeTutorial = swipe.gameObject().AddComponent<Animator>(HintController(true));
    // Once every garment has been through the shop, the player needs neither hint: with the
    // swipe hint gone the rack never calls for the tap hint either.
    swipe.gameObject().AddComponent<game::TutorialUI>().checkIfLevelAlreadyLooped = true;

    RectTransform& tap = MakeRect("TapHint", pickUi, {0.66f, 0.46f}, {0, 0}, {420, 260});
    tap.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    AddImage(MakeRect("Finger", tap, {0.5f, 0.7f}, {0, 0}, {120, 120}), FingerSprite(), Color::white());
    Pill("Label", tap, {0.5f, 0.0f}, {0, 40}, {360, 90}, Color(0.36f, 0.27f, 0.47f, 0.85f), "Tap to pick it", 40,
         Color::white());
    tap.gameObject().AddComponent<Animator>(HintController(false));
    tap.gameObject().SetActive(false);
    pick.clickTutorial = tap.gameObject();

    sequencer.steps.gameObject().AddComponent<game::StepStart>().steps = sequencer.steps;
  }};
}

Template SessionCheckerTemplate() {
  // Nothing is added to the object: it carries no component or child, and its presence alone is
  // the mark.
  return Template{"SessionChecker", [](GameObject&) {}};
}

}  // namespace content
