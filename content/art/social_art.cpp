/*
 * Draws the pictures of the photo shoot and feed with Canvas and hands them out as sprites,
 * materials or video frames. DrawBackdrop serves both the full-size backdrops and their button
 * previews, so the same index gives the same scene in both lists. The accessors that return lists,
 * and those for the heart, coin and badges, build on first use and keep the result in a static.
 * PoseIcon and PromotionClip make a new object on each call, so a caller that needs one repeatedly
 * should hold on to it. Shapes are layered in drawing order, with y growing upwards.
 */
#include "content/art/social_art.h"

#include <cmath>

#include "content/art/canvas.h"
#include "engine/render/material.h"

namespace content {

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;

// Blends all four channels, alpha included. t is not clamped, so a value outside 0 to 1 runs past
// the end colours.
Color Mix(Color a, Color b, float t) {
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

// Layouts are given as fractions of w and h so that the 96-pixel preview matches the 256-pixel
// backdrop. The brick joints and the star radii are in pixels and do not scale. Any kind outside 0
// to 4 draws the night sky.
Canvas DrawBackdrop(int kind, int w, int h) {
  Canvas c(w, h, Color(1, 1, 1, 1));
  switch (kind) {
    case 0:  // pastel gradient
      c.Apply([&](int, int y, const Color&) {
        return Mix(Color(0.99f, 0.80f, 0.88f, 1), Color(0.74f, 0.80f, 0.99f, 1), float(y) / float(h));
      });
      break;
    case 1:  // candy stripes
      c.Apply([&](int x, int y, const Color&) {
        // Each band is a tenth of the width along x. At w = 256, x + y = 30 gives 1.17, cut to 1,
        // so that pixel is in a pale band.
        const bool band = int((x + y) / float(w) * 10.0f) % 2 == 0;
        return band ? Color(1.0f, 0.88f, 0.62f, 1) : Color(1.0f, 0.97f, 0.9f, 1);
      });
      break;
    case 2: {  // polka dots
      c.Apply([](int, int, const Color&) { return Color(0.62f, 0.88f, 0.8f, 1); });
      // Six steps span the width, so the seventh column is centred on the right edge and the even
      // rows have half dots at both sides. Odd rows shift by half a step.
      const float step = w / 6.0f;
      for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 7; ++i)
          c.FillCircle({(i + (j % 2) * 0.5f) * step, j * step * 0.9f}, step * 0.22f, Color(1, 1, 1, 0.9f));
      break;
    }
    case 3:  // sunset with a sun
      c.Apply([&](int, int y, const Color&) {
        const float t = float(y) / float(h);
        // Two blends share the middle colour, so they join without a jump at t = 0.5. At t = 0.25
        // the first is halfway, at t = 0.75 the second is.
        return t < 0.5f ? Mix(Color(0.98f, 0.55f, 0.42f, 1), Color(0.99f, 0.75f, 0.5f, 1), t * 2.0f)
                        : Mix(Color(0.99f, 0.75f, 0.5f, 1), Color(0.55f, 0.45f, 0.85f, 1), (t - 0.5f) * 2.0f);
      });
      c.FillCircle({w * 0.5f, h * 0.42f}, w * 0.18f, Color(1.0f, 0.93f, 0.6f, 0.95f));
      break;
    case 4: {  // bricks
      c.Apply([](int, int, const Color&) { return Color(0.93f, 0.9f, 0.86f, 1); });
      const float bw = w / 5.0f, bh = h / 12.0f;
      for (int r = 0; r < 12; ++r)
        for (int i = -1; i < 6; ++i) {
          // Odd rows move right by half a brick. Starting at i = -1 puts a brick at -0.5 * bw
          // there, which fills the gap this leaves on the left.
          const float x0 = i * bw + (r % 2) * bw * 0.5f, y0 = r * bh;
          c.FillRoundedRect({x0 + 3, y0 + 3}, {x0 + bw - 3, y0 + bh - 3}, 4,
                            Mix(Color(0.85f, 0.52f, 0.45f, 1), Color(0.78f, 0.45f, 0.4f, 1), Hash01(i, r, 7)));
        }
      break;
    }
    default:  // night sky with stars
      c.Apply([&](int, int y, const Color&) {
        return Mix(Color(0.18f, 0.16f, 0.38f, 1), Color(0.38f, 0.26f, 0.6f, 1), float(y) / float(h));
      });
      // The second hash argument (1, 2, 3) gives each star separate values for x, y and size. They
      // depend on i and not on the canvas, so preview and backdrop get the same layout.
      for (int i = 0; i < 40; ++i)
        c.FillCircle({Hash01(i, 1, 3) * w, Hash01(i, 2, 3) * h}, 1.5f + 3.0f * Hash01(i, 3, 3), Color(1, 1, 0.85f, 0.9f));
      break;
  }
  return c;
}

std::shared_ptr<Sprite> Face(Color skin, Color hair, bool longHair) {
  Canvas c(128, 128);
  c.FillCircle({64, 64}, 62, Color(1, 1, 1, 1));
  c.FillCircle({64, 64}, 56, Color(0.98f, 0.86f, 0.9f, 1));
  // Long hair goes down before the skin so that it stays behind the face. It spans x 26 to 102
  // against the face's 34 to 94, leaving 8 pixels showing on each side.
  if (longHair) c.FillRoundedRect({26, 18}, {102, 86}, 30, hair);
  c.FillCircle({64, 62}, 30, skin);
  // The fringe comes after the skin to cover the forehead. Its lower edge at y 72 stays above the
  // eyes at 62.
  c.FillEllipse({64, 88}, {34, 16}, 0, hair);
  c.FillCircle({53, 62}, 3.5f, Color(0.2f, 0.15f, 0.2f, 1));
  c.FillCircle({75, 62}, 3.5f, Color(0.2f, 0.15f, 0.2f, 1));
  // The middle point lies below the two ends, which bends the mouth into a smile.
  c.Curve({55, 50}, {64, 43}, {73, 50}, 3, Color(0.75f, 0.3f, 0.4f, 1));
  return c.ToSprite("Face");
}

}  // namespace

const std::vector<std::shared_ptr<Material>>& BackdropMaterials() {
  static const std::vector<std::shared_ptr<Material>> materials = [] {
    std::vector<std::shared_ptr<Material>> out;
    for (int i = 0; i < 6; ++i) {
      auto m = Material::Create(shaders::kUnlit, "Backdrop" + std::to_string(i));
      // White leaves the texture's colours as they were drawn.
      m->SetColor("_BaseColor", Color(1, 1, 1, 1));
      // Clamp keeps filtering at the border from mixing in the opposite edge, which matters for
      // the gradients, whose top and bottom differ.
      m->SetTexture("_BaseMap", DrawBackdrop(i, 256, 256).ToTexture(TextureWrapMode::Clamp));
      out.push_back(m);
    }
    return out;
  }();
  return materials;
}

const std::vector<std::shared_ptr<Sprite>>& BackdropPreviews() {
  static const std::vector<std::shared_ptr<Sprite>> sprites = [] {
    std::vector<std::shared_ptr<Sprite>> out;
    for (int i = 0; i < 6; ++i) out.push_back(DrawBackdrop(i, 96, 96).ToSprite("BackdropPreview"));
    return out;
  }();
  return sprites;
}

const std::vector<std::shared_ptr<Sprite>>& AvatarSprites() {
  static const std::vector<std::shared_ptr<Sprite>> sprites = [] {
    // Entry i of skins goes with entry i of hairs, so reordering one table changes the faces.
    const Color skins[8] = {{0.98f, 0.84f, 0.74f, 1}, {0.87f, 0.67f, 0.52f, 1}, {0.64f, 0.45f, 0.33f, 1},
                            {0.96f, 0.8f, 0.7f, 1},   {0.45f, 0.3f, 0.22f, 1},  {0.92f, 0.74f, 0.6f, 1},
                            {0.99f, 0.88f, 0.8f, 1},  {0.76f, 0.56f, 0.42f, 1}};
    const Color hairs[8] = {{0.35f, 0.22f, 0.15f, 1}, {0.95f, 0.8f, 0.45f, 1}, {0.12f, 0.1f, 0.1f, 1},
                            {0.8f, 0.35f, 0.2f, 1},   {0.2f, 0.15f, 0.12f, 1}, {0.62f, 0.45f, 0.85f, 1},
                            {0.95f, 0.55f, 0.7f, 1},  {0.3f, 0.2f, 0.12f, 1}};
    std::vector<std::shared_ptr<Sprite>> out;
    // Faces 2 and 5 get short hair and the other six long.
    for (int i = 0; i < 8; ++i) out.push_back(Face(skins[i], hairs[i], i % 3 != 2));
    return out;
  }();
  return sprites;
}

const std::vector<std::shared_ptr<Sprite>>& CommenterSprites() {
  static const std::vector<std::shared_ptr<Sprite>> sprites = [] {
    std::vector<std::shared_ptr<Sprite>> out;
    const auto& avatars = AvatarSprites();
    // Reuses the avatar sprites in another order, without drawing again. The numbers must stay
    // below the eight avatars.
    for (int i : {2, 5, 7, 0, 4, 1}) out.push_back(avatars[size_t(i)]);
    return out;
  }();
  return sprites;
}

std::shared_ptr<Sprite> HeartSprite() {
  static const std::shared_ptr<Sprite> sprite = [] {
    Canvas c(96, 96);
    c.FillSdf({0, 0}, {96, 96}, [](Vec2 p) {
      const Vec2 q((p.x - 48.0f) / 40.0f, (p.y - 40.0f) / 40.0f);
      const float a = q.x * q.x + q.y * q.y - 1.0f;
      // The heart is the curve (x² + y² - 1)³ = x²y³, negative inside: pixel (48, 40) maps to (0,
      // 0) and gives -8. Pixels (48, 80) and (48, 0) give 0, the notch and the tip. This is not a
      // true distance; the factor 8 steepens it without moving the outline.
      return (a * a * a - q.x * q.x * q.y * q.y * q.y) * 8.0f;
    }, Color(1, 1, 1, 1));
    return c.ToSprite("Heart");
  }();
  return sprite;
}

std::shared_ptr<Sprite> CoinSprite() {
  static const std::shared_ptr<Sprite> sprite = [] {
    Canvas c(96, 96);
    c.FillCircle({48, 48}, 44, Color(0.93f, 0.68f, 0.16f, 1));
    c.FillCircle({48, 48}, 36, Color(1.0f, 0.84f, 0.3f, 1));
    c.FillRoundedRect({40, 26}, {56, 70}, 6, Color(0.93f, 0.68f, 0.16f, 1));
    return c.ToSprite("Coin");
  }();
  return sprite;
}

namespace {
// Stages other than 0 and 1 draw the belt. Locking turns the ink grey and adds the padlock, while
// the buckle stays gold in both states.
std::shared_ptr<Sprite> UnlockIcon(int stage, bool unlocked) {
  Canvas c(128, 128);
  const Color ink = unlocked ? Color(0.95f, 0.38f, 0.58f, 1) : Color(0.62f, 0.6f, 0.66f, 1);
  c.FillCircle({64, 64}, 60, Color(1, 1, 1, 1));
  if (stage == 0) {  // hair: a head with a flowing cut
    c.FillCircle({64, 62}, 26, Color(0.98f, 0.86f, 0.76f, unlocked ? 1.0f : 0.6f));
    c.FillEllipse({64, 80}, {36, 20}, 0, ink);
    c.FillRoundedRect({28, 34}, {44, 80}, 8, ink);
    c.FillRoundedRect({84, 34}, {100, 80}, 8, ink);
  } else if (stage == 1) {  // accessory: a necklace with a gem
    c.Ring({64, 72}, 30, 7, ink);
    // The gem spans y 22 to 56 and so hangs across the lowest part of the ring, at about y 42.
    c.FillPolygon(std::vector<Vec2>{{64, 22}, {82, 42}, {64, 56}, {46, 42}}, ink);
  } else {  // belt: a strap with a buckle
    c.FillRoundedRect({16, 52}, {112, 76}, 8, ink);
    c.FillRoundedRect({50, 44}, {78, 84}, 6, Color(1, 0.84f, 0.3f, 1));
    // Strap colour laid over the gold plate leaves only a frame of it, as if the strap ran through
    // the buckle.
    c.FillRoundedRect({57, 52}, {71, 76}, 3, ink);
  }
  if (!unlocked) {  // a small padlock
    c.Ring({100, 36}, 12, 5, Color(0.4f, 0.38f, 0.44f, 1));
    // The body covers the lower part of the ring, so what is left of it reads as the shackle.
    c.FillRoundedRect({86, 12}, {114, 34}, 5, Color(0.4f, 0.38f, 0.44f, 1));
  }
  return c.ToSprite("UnlockIcon");
}
}  // namespace

const std::vector<std::shared_ptr<Sprite>>& UnlockIconsLocked() {
  static const std::vector<std::shared_ptr<Sprite>> s = {UnlockIcon(0, false), UnlockIcon(1, false), UnlockIcon(2, false)};
  return s;
}
const std::vector<std::shared_ptr<Sprite>>& UnlockIconsUnlocked() {
  // Same stage order as the locked list, so one index serves both.
  static const std::vector<std::shared_ptr<Sprite>> s = {UnlockIcon(0, true), UnlockIcon(1, true), UnlockIcon(2, true)};
  return s;
}

std::shared_ptr<Sprite> PriceBadgeSprite() {
  static const std::shared_ptr<Sprite> sprite = [] {
    Canvas c(130, 46);
    // A corner radius of half the height makes the ends full half circles; AdBadgeSprite uses the
    // same size and shape.
    c.FillRoundedRect({0, 0}, {130, 46}, 23, Color(1.0f, 0.76f, 0.22f, 1));
    return c.ToSprite("PriceBadge");
  }();
  return sprite;
}

std::shared_ptr<Sprite> AdBadgeSprite() {
  static const std::shared_ptr<Sprite> sprite = [] {
    Canvas c(130, 46);
    c.FillRoundedRect({0, 0}, {130, 46}, 23, Color(0.71f, 0.60f, 0.95f, 1));
    c.FillPolygon(std::vector<Vec2>{{52, 11}, {52, 35}, {74, 23}}, Color(1, 1, 1, 1));
    return c.ToSprite("AdBadge");
  }();
  return sprite;
}

std::shared_ptr<Sprite> PoseIcon(int index) {
  Canvas c(96, 96);
  const Color ink(0.23f, 0.16f, 0.30f, 1);
  c.FillRoundedRect({0, 0}, {96, 96}, 18, Color(1, 0.93f, 0.96f, 1));
  c.FillCircle({48, 78}, 9, ink);
  c.Line({48, 68}, {48, 40}, 6, ink);
  // Arms and legs differ per pose.
  const float arm[6][4] = {{-20, -14, 20, -14}, {-22, 14, 22, 14}, {-18, 18, 20, -16},
                           {-14, -4, 14, -4},   {-20, 22, 18, 4},  {-22, 0, 22, 20}};
  // Each row holds the x and y offsets of the two hands from the shoulder at (48, 62); a positive
  // y raises the hand. The index must not be negative, as the remainder would then point before
  // the table.
  const float* a = arm[index % 6];
  c.Line({48, 62}, {48 + a[0], 62 + a[1]}, 5, ink);
  c.Line({48, 62}, {48 + a[2], 62 + a[3]}, 5, ink);
  // Index 4 takes arm row 4, with hands at (28, 84) and (66, 66), and 4 % 3 = 1 gives a spread of
  // 12, so its feet are at x 36 and 60.
  const float spread = 8.0f + 4.0f * float(index % 3);
  c.Line({48, 40}, {48 - spread, 14}, 5, ink);
  c.Line({48, 40}, {48 + spread, 14}, 5, ink);
  return c.ToSprite("PoseIcon");
}

VideoClip PromotionClip(int index) {
  // A bouncing garment over a sliding pattern: three seconds at 24 frames a second.
  const Color tints[3] = {{0.98f, 0.49f, 0.66f, 1}, {0.55f, 0.75f, 0.98f, 1}, {0.55f, 0.88f, 0.6f, 1}};
  // Colour goes by index % 3 and shape by index % 2, so the combinations repeat after six clips.
  // The index must not be negative.
  const Color tint = tints[index % 3];
  // The function captures by value, so it does not depend on this call's locals once the clip has
  // been returned.
  return VideoClip::FromFunction(72, 24.0f, [tint, index](int frame) {
    const int w = 320, h = 180;
    Canvas c(w, h);
    const float t = frame / 72.0f;
    c.Apply([&](int x, int y, const Color&) {
      const bool band = int((x + t * 80.0f + y) / 24.0f) % 2 == 0;
      return band ? Mix(tint, Color(1, 1, 1, 1), 0.55f) : Mix(tint, Color(1, 1, 1, 1), 0.75f);
    });
    // Four hops per clip against one sway from side to side; both are back at their start when t
    // reaches 1, so the garment's motion loops. Frame 9 has t = 0.125, a full bounce of 40 and a
    // sway of about 57, so the centre is near (217, 100).
    const float bounce = std::abs(std::sin(t * 2.0f * kPi * 2.0f)) * 40.0f;
    const Vec2 centre(w * 0.5f + std::sin(t * 2.0f * kPi) * 80.0f, 60.0f + bounce);
    if (index % 2 == 0)
      c.FillPolygon(std::vector<Vec2>{{centre.x - 40, centre.y + 40}, {centre.x + 40, centre.y + 40},
                                      {centre.x + 30, centre.y - 30}, {centre.x - 30, centre.y - 30}}, tint);
    else
      c.FillRoundedRect({centre.x - 36, centre.y - 36}, {centre.x + 36, centre.y + 36}, 14, tint);
    c.FillCircle({centre.x, centre.y + 52}, 14, Color(1, 0.86f, 0.76f, 1));
    return c.ToImage();
  }, "Promotion" + std::to_string(index));
}

}  // namespace content
