/*
 * Paints the icons of the dressing-up screens in code and builds the option grids, bottom sheets
 * and buttons that show them. Icons for numbered options and categories are drawn once and then
 * shared, while cloth and colour swatches are drawn anew on each call. BuildOptionGroup turns a
 * layout into a grid of toggles through OptionItem, and the order of children it builds matters to
 * the components on them. BuildOptionSheet supplies the frame with an empty body for content.
 * Buttons come back with no action bound, so the caller has to connect them.
 */
#include "content/ui/customize_panels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/art/belts.h"
#include "content/art/canvas.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/sprites.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "game/character/auto_toggle.h"
#include "game/economy/checkmark.h"
#include "game/economy/item_locked_state.h"
#include "game/styling/option_button.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

// Side of an icon canvas in pixels. The pictograms below use fixed coordinates written for 128,
// with y growing upwards, so another value here would crop them or leave them in a corner.
constexpr int kIcon = 128;
const Color kCoin(1.0f, 0.8f, 0.25f, 1.0f);

// Draws a texture the first time its option shows.
class LazyIcon : public Component {
 public:
  // Makes the texture on demand. It may be empty, and then the image is left as it is.
  std::function<std::shared_ptr<Texture>()> make;

 protected:
  // Runs on each enable but draws only while the image has no texture, so reopening a screen costs
  // nothing. The maker is assigned after the component is added, so an enable that comes before
  // that does nothing and a later one draws. If the maker returns null, the next enable tries
  // again.
  void OnEnable() override {
    auto* image = GetComponent<RawImage>();
    if (image && !image->texture && make) image->texture = make();
  }
};

// Reads one texel for the swatches. A null texture, or one that is not a Texture2D, counts as
// white, so the swatch then shows the plain tint and shading instead of failing.
Color Sample(const std::shared_ptr<Texture>& texture, float u, float v) {
  auto* t = dynamic_cast<Texture2D*>(texture.get());
  return t ? t->GetPixelBilinear(u, v) : Color::white();
}

// Soft cloth shading: lighter at the top left, a fold across the middle.
float ClothShade(float u, float v) {
  // Brightness runs from 0.88 along the bottom and right edges to 1.04 at the top left corner.
  const float light = 0.88f + 0.16f * (1.0f - u) * v;
  // The fold is darkest, by 10%, where u + 0.35v = 0.62: a slanted line from u = 0.62 at the
  // bottom to u = 0.27 at the top. At u = 0.62, v = 0 the result is 0.88 * 0.90 = 0.792.
  const float fold = 1.0f - 0.10f * std::exp(-std::pow((u + 0.35f * v - 0.62f) * 7.0f, 2.0f));
  return light * fold;
}

// Runs the drawing at once on an empty canvas, so callers can capture locals by reference. It
// keeps nothing itself; callers that want one shared sprite hold the result in a static.
std::shared_ptr<Sprite> Pictogram(const std::function<void(Canvas&)>& draw) {
  Canvas c(kIcon, kIcon);
  draw(c);
  return c.ToSprite();
}

}  // namespace

// Builds a cloth swatch in two layers, a faint shadow and the shaded cloth, then lays the second
// over the first. There is no cache: each call samples the texture for the whole swatch again, so
// keep the sprite if it is needed more than once.
std::shared_ptr<Sprite> FabricIcon(const std::shared_ptr<Texture>& texture, Color tint) {
  Canvas c(kIcon, kIcon);
  const float r = 26.0f;
  c.FillRoundedRect({6, 6}, {kIcon - 6.0f, kIcon - 6.0f}, r, Color(0, 0, 0, 0.12f));
  // The cloth gets its own canvas because Apply visits the whole canvas; on a shared one the
  // shadow's pixels would be turned into cloth as well.
  Canvas swatch(kIcon, kIcon);
  swatch.FillRoundedRect({4, 8}, {kIcon - 8.0f, kIcon - 4.0f}, r, Color::white());
  // The white shape serves as a mask: its alpha is kept, so the smooth rim survives, and only its
  // colour is replaced. Pixels outside the shape are skipped before any sampling.
  swatch.Apply([&](int x, int y, const Color& mask) {
    if (mask.a <= 0.0f) return mask;
    const float u = float(x) / kIcon, v = float(y) / kIcon;
    // The swatch shows the cloth at about the scale it has on a garment.
    const Color raw = Sample(texture, u * 1.5f, v * 1.5f);
    // The tint multiplies the cloth, so a white texture takes the tint exactly and a dark one
    // stays dark. Alpha is set to 1 because coverage comes from the mask, not from the texture.
    const Color base(raw.r * tint.r, raw.g * tint.g, raw.b * tint.b, 1.0f);
    const float s = ClothShade(u, v);
    return Color(base.r * s, base.g * s, base.b * s, mask.a);
  });
  // Coverage is passed apart from the colour, which is made opaque, so half-covered rim pixels mix
  // with the shadow beneath them.
  for (int y = 0; y < kIcon; ++y)
    for (int x = 0; x < kIcon; ++x) {
      const Color p = swatch.Get(x, y);
      if (p.a > 0.0f) c.Blend(x, y, Color(p.r, p.g, p.b, 1.0f), p.a);
    }
  return c.ToSprite("FabricIcon");
}

// The round counterpart of FabricIcon: same two layers and mask, but the texture is spread once
// over the icon, with no tint and no fold. It is also redrawn on each call.
std::shared_ptr<Sprite> ColourIcon(const std::shared_ptr<Texture>& texture) {
  Canvas c(kIcon, kIcon);
  c.FillCircle({kIcon * 0.5f + 2, kIcon * 0.5f - 3}, kIcon * 0.44f, Color(0, 0, 0, 0.14f));
  Canvas disc(kIcon, kIcon);
  disc.FillCircle({kIcon * 0.5f, kIcon * 0.5f}, kIcon * 0.44f, Color::white());
  disc.Apply([&](int x, int y, const Color& mask) {
    if (mask.a <= 0.0f) return mask;
    const float u = float(x) / kIcon, v = float(y) / kIcon;
    Color base = Sample(texture, u, v);
    // Shading goes from 0.85 at the bottom to 1.10 at the top left. Since that can exceed 1, the
    // channels are capped below: a red of 0.95 times 1.10 gives 1.045 and is stored as 1.
    const float s = 0.85f + 0.25f * v * (1.0f - 0.5f * u);
    return Color(std::min(1.0f, base.r * s), std::min(1.0f, base.g * s), std::min(1.0f, base.b * s), mask.a);
  });
  for (int y = 0; y < kIcon; ++y)
    for (int x = 0; x < kIcon; ++x) {
      const Color p = disc.Get(x, y);
      if (p.a > 0.0f) c.Blend(x, y, Color(p.r, p.g, p.b, 1.0f), p.a);
    }
  // The gloss goes on last, over the finished disc, or the blend above would cover it.
  c.FillEllipse({kIcon * 0.38f, kIcon * 0.66f}, {16, 9}, -0.6f, Color(1, 1, 1, 0.35f));
  return c.ToSprite("ColourIcon");
}

std::shared_ptr<Sprite> HangerIcon() {
  static auto s = Pictogram([](Canvas& c) {
    const Color ink = palette::iconLilac;
    c.Curve({64, 92}, {64, 112}, {78, 106}, 6, ink);
    c.Line({64, 92}, {18, 52}, 7, ink);
    c.Line({64, 92}, {110, 52}, 7, ink);
    c.Line({18, 52}, {110, 52}, 7, ink);
    c.FillRoundedRect({30, 20}, {98, 50}, 10, palette::pink);
  });
  return s;
}

std::shared_ptr<Sprite> NoneIcon() {
  static auto s = Pictogram([](Canvas& c) {
    c.Ring({64, 64}, 40, 9, Color(0.62f, 0.58f, 0.66f, 1));
    // The slash ends about 39.6 from the centre (28 across and 28 up), which meets the ring's
    // radius of 40.
    c.Line({36, 36}, {92, 92}, 9, Color(0.62f, 0.58f, 0.66f, 1));
  });
  return s;
}

// Options count from 1. An index outside 1 to 4 is clamped, so 0 shows the first boot and 9 the
// fourth, and the sprite is drawn on the first request for its slot.
std::shared_ptr<Sprite> BootIcon(int index) {
  struct Look {
    float height;
    Color body, sole, accent;
  };
  static const Look kLooks[4] = {{0.40f, Color(0.12f, 0.11f, 0.12f), Color(0.3f, 0.28f, 0.27f), Color(0.55f, 0.55f, 0.58f)},
                                 {0.80f, Color(0.55f, 0.32f, 0.16f), Color(0.25f, 0.15f, 0.09f), Color(0.72f, 0.52f, 0.32f)},
                                 {0.22f, Color(0.97f, 0.97f, 0.96f), Color(0.88f, 0.88f, 0.9f), Color(0.96f, 0.45f, 0.6f)},
                                 {0.60f, Color(0.50f, 0.12f, 0.18f), Color(0.12f, 0.10f, 0.10f), Color(0.72f, 0.3f, 0.36f)}};
  static std::array<std::shared_ptr<Sprite>, 4> cache;
  const int i = std::clamp(index, 1, 4) - 1;
  if (!cache[size_t(i)])
    cache[size_t(i)] = Pictogram([&](Canvas& c) {
      const Look& l = kLooks[i];
      // Shaft height in icon pixels: 0.80 gives 86, a tall boot, while the sneaker's 0.22 gives
      // 45.4, which stays below the foot's top at 52, so no shaft shows above it.
      const float top = 30.0f + l.height * 70.0f;
      c.FillRoundedRect({38, 26}, {70, top}, 10, l.body);                 // shaft
      c.FillRoundedRect({38, 26}, {108, 52}, 14, l.body);                 // foot
      c.FillRoundedRect({34, 18}, {112, 30}, 6, l.sole);                  // sole
      c.Line({44, top - 8}, {64, top - 8}, 5, l.accent);                  // cuff
      if (i == 2) c.Line({60, 42}, {98, 42}, 4, l.accent);               // sneaker stripe
      if (i == 3) c.FillRect({40, 18}, {50, 10}, l.sole);                 // heel
      c.FillEllipse({86, 46}, {10, 4}, 0.0f, Color(1, 1, 1, 0.25f));
    });
  return cache[size_t(i)];
}

// Index 1 to 6, clamped like the boots and cached per slot. The neckline is painted first so that
// the necklace lies over it.
std::shared_ptr<Sprite> NecklaceIcon(int index) {
  static std::array<std::shared_ptr<Sprite>, 6> cache;
  const int i = std::clamp(index, 1, 6) - 1;
  static const Color kGold(0.93f, 0.74f, 0.36f), kSilver(0.78f, 0.8f, 0.86f), kPearl(0.97f, 0.94f, 0.88f);
  if (!cache[size_t(i)])
    cache[size_t(i)] = Pictogram([&](Canvas& c) {
      const Color skin(0.98f, 0.88f, 0.82f);
      c.FillEllipse({64, 40}, {46, 30}, 0.0f, skin);  // a neckline to wear it on
      c.FillRoundedRect({48, 70}, {80, 118}, 12, skin);
      switch (i) {
        case 0:
          c.Curve({28, 82}, {64, 56}, {100, 82}, 7, Color(0.12f, 0.08f, 0.12f));
          c.FillCircle({64, 64}, 6, kGold);
          break;
        case 1:
          c.Curve({24, 86}, {64, 20}, {104, 86}, 3, kGold);
          c.FillCircle({64, 42}, 9, Color(0.35f, 0.7f, 0.95f));
          break;
        case 2:
          for (int k = 0; k <= 10; ++k) {
            // Angles go from pi to 0, which sets the pearls from left to right along a hanging
            // half ellipse: the first at x = 26, the sixth (k = 5) at the lowest point, y = 46,
            // the last at x = 102.
            const float t = float(k) / 10.0f, a = 3.14159f * (1.0f - t);
            c.FillCircle({64 + 38 * std::cos(a), 80 - 34 * std::sin(a)}, 5.5f, kPearl);
          }
          break;
        case 3:
          c.Curve({26, 84}, {64, 30}, {102, 84}, 3, kSilver);
          c.FillPolygon(std::array<Vec2, 3>{Vec2{56, 54}, Vec2{72, 54}, Vec2{64, 38}}, palette::pink);
          break;
        case 4:
          c.Curve({24, 86}, {64, 40}, {104, 86}, 8, kGold);
          c.Curve({30, 80}, {64, 24}, {98, 80}, 4, kGold);
          break;
        default:
          for (int k = 0; k <= 8; ++k) {
            // Same arc as the pearls with nine beads. Even k is lilac and odd k mint, so both ends
            // are lilac.
            const float t = float(k) / 8.0f, a = 3.14159f * (1.0f - t);
            c.FillCircle({64 + 36 * std::cos(a), 78 - 30 * std::sin(a)}, 5.0f,
                         k % 2 ? palette::mint : palette::lilac);
          }
      }
    });
  return cache[size_t(i)];
}

namespace {
// Draws a belt from its look, for both belt kinds. It does not cache; the two callers below do.
std::shared_ptr<Sprite> BeltIcon(const BeltLook& look, bool slung) {
  return Pictogram([&](Canvas& c) {
    // A slung belt is raised by 10 at its left end and lowered by 10 at its right, so its lower
    // edge runs from 68 down to 48. A waist belt has no tilt and lies level.
    const float tilt = slung ? 10.0f : 0.0f;
    const std::array<Vec2, 4> band = {Vec2{10, 58 + tilt}, Vec2{118, 58 - tilt}, Vec2{118, 78 - tilt},
                                      Vec2{10, 78 + tilt}};
    c.FillPolygon(band, look.band);
    c.Line({10, 75 + tilt}, {118, 75 - tilt}, 2, Color(1, 1, 1, 0.18f));
    c.FillRoundedRect({50, 52}, {78, 84}, 6, look.buckle);
    // Filling the middle of the buckle with the band's colour leaves a frame with the belt showing
    // through.
    c.FillRoundedRect({57, 59}, {71, 77}, 3, look.band);
    if (look.studded)
      for (int k = 0; k < 5; ++k) {
        // Five studs on each side, at x 18 to 46 and 88 to 116, which keeps them off the buckle at
        // 50 to 78. Their height follows the tilt: on a slung belt the first sits at about 75 and
        // the one at x = 88 at about 64.
        const float x = 18.0f + k * 7.0f, x2 = 88.0f + k * 7.0f;
        c.FillCircle({x, 68 + tilt * (1 - x / 64)}, 2.6f, look.buckle);
        c.FillCircle({x2, 68 + tilt * (1 - x2 / 64)}, 2.6f, look.buckle);
      }
  });
}
}  // namespace

std::shared_ptr<Sprite> WaistBeltIcon(int index) {
  static std::array<std::shared_ptr<Sprite>, kWaistBeltCount> cache;
  // The cache counts from 0 and the looks from 1, hence the i + 1 when the look is fetched. An
  // index out of range is clamped to the nearest belt.
  const int i = std::clamp(index, 1, kWaistBeltCount) - 1;
  if (!cache[size_t(i)]) cache[size_t(i)] = BeltIcon(WaistBeltLook(i + 1), false);
  return cache[size_t(i)];
}

std::shared_ptr<Sprite> HipBeltIcon(int index) {
  static std::array<std::shared_ptr<Sprite>, kHipBeltCount> cache;
  const int i = std::clamp(index, 1, kHipBeltCount) - 1;
  if (!cache[size_t(i)]) cache[size_t(i)] = BeltIcon(HipBeltLook(i + 1), true);
  return cache[size_t(i)];
}

std::shared_ptr<Sprite> CategoryIcon(game::CustomizeStates state) {
  using S = game::CustomizeStates;
  static std::array<std::shared_ptr<Sprite>, 9> cache;
  // The state's numeric value is the cache index and is not checked, so it must be below 9;
  // enlarge the array if the enum grows past that. The reference lets the cases below fill the
  // cache directly.
  auto& slot = cache[size_t(state)];
  if (slot) return slot;
  const Color ink = Color::white();
  switch (state) {
    case S::topState:
    case S::dressState:
      slot = Pictogram([&](Canvas& c) {
        const bool dress = state == S::dressState;
        // Top and dress share this outline and differ only at the hem: x 40 to 88 for a top, 26 to
        // 102 for a dress. The outline closes straight from the right armpit to the left shoulder,
        // so it lacks the right sleeve and part of the chest, which the next two shapes fill in.
        const std::array<Vec2, 8> shirt = {Vec2{40, 104}, Vec2{16, 84}, Vec2{28, 66}, Vec2{40, 74},
                                           Vec2{dress ? 26.0f : 40.0f, 18}, Vec2{dress ? 102.0f : 88.0f, 18},
                                           Vec2{88, 74}, Vec2{100, 66}};
        c.FillPolygon(shirt, ink);
        c.FillPolygon(std::array<Vec2, 4>{Vec2{88, 74}, Vec2{100, 66}, Vec2{112, 84}, Vec2{88, 104}}, ink);
        c.FillRect({40, 74}, {88, 104}, ink);
        c.Curve({52, 104}, {64, 90}, {76, 104}, 6, palette::pink);
      });
      break;
    case S::bottomState:
      slot = Pictogram([&](Canvas& c) {
        c.FillPolygon(std::array<Vec2, 6>{Vec2{34, 106}, Vec2{94, 106}, Vec2{102, 18}, Vec2{72, 18}, Vec2{64, 78},
                                          Vec2{56, 18}},
                      ink);
        // The shape above closes from the inside of the left leg to the waist, cutting that leg
        // away; this triangle puts it back.
        c.FillPolygon(std::array<Vec2, 3>{Vec2{34, 106}, Vec2{56, 18}, Vec2{26, 18}}, ink);
      });
      break;
    // Shoes, accessories and belts reuse the sprite of one of their options, so the category and
    // that option share a single image.
    case S::shoeState: slot = BootIcon(1); break;
    case S::accState: slot = NecklaceIcon(2); break;
    case S::hairState:
      slot = Pictogram([&](Canvas& c) {
        c.FillCircle({64, 70}, 38, ink);
        c.FillRoundedRect({26, 18}, {102, 72}, 22, ink);
        c.FillEllipse({64, 58}, {22, 26}, 0.0f, palette::pink);
      });
      break;
    case S::waistBeltState: slot = WaistBeltIcon(1); break;
    case S::hipBeltState: slot = HipBeltIcon(1); break;
    default: slot = HangerIcon();
  }
  return slot;
}

std::shared_ptr<Sprite> AdBadge() {
  static std::shared_ptr<Sprite> sprite = [] {
    constexpr int w = 120, h = 48;
    Canvas c(w, h);
    c.FillRoundedRect({0, 0}, {float(w), float(h)}, h * 0.5f, palette::pink);
    // The triangle's centre of mass is at x = 59.3, close to half the pill's width of 60, so the
    // sign looks centred.
    const std::array<Vec2, 3> tri = {Vec2{50, 12}, Vec2{50, 36}, Vec2{78, 24}};
    c.FillPolygon(tri, Color::white());
    return c.ToSprite("AdBadge");
  }();
  return sprite;
}

// ---------------------------------------------------------------------------------------------
// Screens

namespace {

std::shared_ptr<Sprite> Padlock() {
  static auto s = Pictogram([](Canvas& c) {
    c.Ring({64, 78}, 22, 10, Color::white());
    c.FillRect({34, 70}, {94, 90}, Color(0, 0, 0, 0));
    c.FillRoundedRect({30, 24}, {98, 80}, 12, Color::white());
    c.FillCircle({64, 56}, 8, palette::ink);
    c.FillRect({60, 38}, {68, 56}, palette::ink);
  });
  return s;
}

// The chosen option's outline with a check badge in its corner.
std::shared_ptr<Sprite> TickSprite(bool round) {
  static std::shared_ptr<Sprite> sprites[2];
  auto& s = sprites[round ? 1 : 0];
  if (s) return s;
  Canvas c(kIcon, kIcon);
  if (round) c.Ring({64, 64}, 58, 7, palette::pink);
  else {
    // The square outline is a full pink card hollowed out afterwards, which leaves a rim about 7
    // pixels wide.
    c.FillRoundedRect({2, 2}, {126, 126}, 26, palette::pink);
    c.Apply([](int x, int y, const Color& p) {
      const float dx = std::max({8.0f - x, float(x) - 119.0f, 0.0f}), dy = std::max({8.0f - y, float(y) - 119.0f, 0.0f});
      const bool inner = x > 8 && x < 119 && y > 8 && y < 119;
      const float cx = std::clamp(float(x), 28.0f, 99.0f), cy = std::clamp(float(y), 28.0f, 99.0f);
      // Measures the distance to a core square from 28 to 99; pixels within 20 of it are cleared,
      // which rounds the hole's corners. At (64, 10) the distance is 18 and the pixel is cleared;
      // at (9, 9) it is about 27 and stays pink.
      const float d = std::hypot(float(x) - cx, float(y) - cy);
      (void)dx, (void)dy;
      return inner && d < 20.0f ? Color::clear() : p;
    });
  }
  // The badge must follow the hollowing, since it reaches into the area that Apply clears.
  c.FillCircle({104, 104}, 20, palette::pink);
  c.Line({94, 105}, {101, 97}, 5, Color::white());
  c.Line({101, 97}, {114, 112}, 5, Color::white());
  s = c.ToSprite(round ? "RoundTick" : "Tick");
  return s;
}

// One option: its first child (the frame) holds the tick, its second the lock overlay whose
// first child is the badge with the price text and the coin.
GameObject& OptionItem(Transform& group, int index, const OptionGroupLayout& layout, Vec2 position, ToggleGroup& toggles) {
  const float size = layout.itemSize;
  RectTransform& item = MakeRect("Option" + std::to_string(index), group, {0.5f, 1.0f}, position, {size, size});
  const OptionIcon& icon = layout.icons[size_t(index)];
  // The item's own image is the card; its first child (the frame) is the picture, whose first
  // child is the tick drawn over it.
  UIImage& hit = AddImage(item, icon.round ? Sprites::Circle(128) : Sprites::RoundedRect(28), Color::white());
  RectTransform& frame = MakeRect("Frame", item, {0.5f, 0.5f}, {0, 0}, {size - 22, size - 22});
  // A lazy icon is drawn when the option first shows; a ready sprite is used directly. Either way
  // the picture ignores presses, which leaves them to the item's own image, the toggle's target.
  if (icon.lazyTexture) {
    frame.gameObject().AddComponent<RawImage>().raycastTarget = false;
    frame.gameObject().AddComponent<LazyIcon>().make = icon.lazyTexture;
  } else {
    AddImage(frame, icon.sprite, Color::white()).raycastTarget = false;
  }
  // As large as the whole item rather than the frame, so the outline runs along the card's edge.
  RectTransform& tickRect = MakeRect("Tick", frame, {0.5f, 0.5f}, {0, 0}, {size, size});
  UIImage& tick = AddImage(tickRect, TickSprite(icon.round), Color::white());
  tick.raycastTarget = false;

  RectTransform& lock = MakeStretched("Lock", item);
  AddImage(lock, layout.icons[size_t(index)].round ? Sprites::Circle(128) : Sprites::RoundedRect(28),
           Color(0.23f, 0.16f, 0.30f, 0.42f))
      .raycastTarget = false;
  // The price ("950", "2.5K") beside its coin, across nearly the whole item.
  const float badgeWidth = std::min(140.0f, size - 14);
  RectTransform& badge = MakeRect("Badge", lock, {0.5f, 0.0f}, {0, 4}, {badgeWidth, 46});
  AddImage(badge, Sprites::RoundedRect(23), Color::white()).raycastTarget = false;
  // The text gives up 46 of the badge's width: 8 for the right margin and 38 for the coin, which
  // takes 7 + 30.
  Text& cost = AddText(MakeRect("Cost", badge, {1.0f, 0.5f}, {-8, 0}, {badgeWidth - 46, 44}), "0", 32, palette::ink,
                       TextAnchor::MiddleRight, true);
  FitFigure(cost, 32);
  RectTransform& coin = MakeRect("PriceIcon", badge, {0.0f, 0.5f}, {7, 0}, {30, 30});
  AddImage(coin, Sprites::Circle(64), kCoin).raycastTarget = false;
  AddImage(MakeRect("Padlock", lock, {0.5f, 0.5f}, {0, 14}, {52, 52}), Padlock(), Color(1, 1, 1, 0.95f)).raycastTarget =
      false;
  // Built hidden, so an option looks unlocked until its overlay is switched on.
  lock.gameObject().SetActive(false);

  auto& toggle = item.gameObject().AddComponent<Toggle>();
  toggle.targetGraphic = hit;
  toggle.graphic = tick;
  toggle.SetGroup(&toggles);
  auto& locked = item.gameObject().AddComponent<game::ItemLockedState>();
  locked.state = layout.state;
  locked.isThisTopBottomOrDress = layout.textureOrColor;
  locked.isThisColor = layout.colour;
  locked.lockReward = AdBadge();
  item.gameObject().AddComponent<Animator>();
  // The callback is copied into the option, so the layout need not outlive the build. Options of
  // one group get the same callback.
  item.gameObject().AddComponent<game::OptionButton>().onChosen = layout.onChosen;
  return item.gameObject();
}

}  // namespace

// Builds one titled grid and returns its height, which a caller can add to top to place the next
// group below. For example, 7 icons of size 150 in 3 columns with a title make 3 rows at a pitch
// of 164, so the height is 56 + 492 = 548.
OptionGroupUi BuildOptionGroup(RectTransform& parent, float top, const OptionGroupLayout& layout) {
  const int n = int(layout.icons.size());
  const int columns = std::max(1, layout.columns);
  // Rounds up, so a part-filled last row counts; no icons give no rows. The column count is held
  // at 1 or more to keep this division valid.
  const int rows = (n + columns - 1) / columns;
  const float pitch = layout.itemSize + 14.0f;
  const float titleHeight = layout.title.empty() ? 0.0f : 56.0f;
  const float height = titleHeight + rows * pitch;

  RectTransform& root = MakeRect(layout.title.empty() ? "Options" : layout.title, parent, {0.5f, 1.0f}, {0, -top},
                                 {1040, height});
  auto& check = root.gameObject().AddComponent<game::Checkmark>();
  (void)check;
  // Keeps the chain of root, card, scroll and group, with the Checkmark on the group's
  // great-grandparent, as in the character choice. The title is added after the card so that the
  // card stays the root's first child.
  RectTransform& card = MakeStretched("Card", root);
  RectTransform& scroll = MakeStretched("Scroll", card);
  RectTransform& group = MakeRect("Group", scroll, {0.5f, 1.0f}, {0, -titleHeight}, {1040, rows * pitch});
  auto& toggles = group.gameObject().AddComponent<ToggleGroup>();
  // Lets a group stand with no option chosen.
  toggles.allowSwitchOff = true;
  if (!layout.title.empty())
    AddText(MakeRect("Title", root, {0.0f, 1.0f}, {40, -4}, {600, 50}), layout.title, 38, palette::ink,
            TextAnchor::MiddleLeft, true);
  for (int i = 0; i < n; ++i) {
    const int row = i / columns, column = i % columns;
    // Centres a short last row: with 7 icons in 3 columns it holds one, at x = 0, while full rows
    // sit at -164, 0 and 164. The extra 7 in y is half the gap between items.
    const int inRow = std::min(columns, n - row * columns);
    const float x = (float(column) - 0.5f * float(inRow - 1)) * pitch;
    OptionItem(group, i, layout, {x, -float(row) * pitch - 7.0f}, toggles);
  }
  return {&root.gameObject(), &group.gameObject(), height};
}

OptionSheet BuildOptionSheet(Transform& parent, const std::string& name, float height) {
  // Clear of the banner along the bottom edge.
  constexpr float kBanner = 120.0f;
  // The lowest 30 units hang below the screen's edge and the next 120 are kept for the banner.
  // With a height of 700 the sheet is 850 tall.
  RectTransform& sheet = MakeRect(name, parent, {0.5f, 0.0f}, {0, -30}, {1080, height + 30 + kBanner});
  AddImage(MakeRect("Shadow", sheet, {0.5f, 1.0f}, {0, 26}, {1080, 60}), Sprites::SoftGradient(), Color(0.3f, 0.1f, 0.3f, 0.12f))
      .raycastTarget = false;
  AddImage(sheet, Sprites::RoundedRect(56), palette::cream);
  AddImage(MakeRect("Grip", sheet, {0.5f, 1.0f}, {0, -16}, {120, 10}), Sprites::RoundedRect(5), Color(0.23f, 0.16f, 0.3f, 0.18f))
      .raycastTarget = false;
  // Starts below the header with the back and done buttons and ends where the banner strip begins:
  // for a height of 700 it covers 118 to 700. The height must therefore be more than 118.
  RectTransform& body = MakeRect("Body", sheet, {0.5f, 1.0f}, {0, -118}, {1080, height - 118});

  RectTransform& back = MakeRect("Back", sheet, {0.0f, 1.0f}, {36, -24}, {88, 88});
  AddImage(back, Sprites::Circle(128), Color::white());
  AddImage(MakeRect("Chevron", back, {0.5f, 0.5f}, {-2, 0}, {44, 44}), Pictogram([](Canvas& c) {
             c.Line({82, 108}, {40, 64}, 16, palette::iconLilac);
             c.Line({40, 64}, {82, 20}, 16, palette::iconLilac);
           }),
           Color::white())
      .raycastTarget = false;
  back.gameObject().AddComponent<Button>();

  GameObject& done = BuildPillButton(sheet, "Done", "Done", {1.0f, 1.0f}, {-36, -24}, {230, 88});
  return {&sheet, &body, &back.gameObject(), &done};
}

GameObject& BuildPillButton(Transform& parent, const std::string& name, const std::string& label, Vec2 anchor,
                            Vec2 position, Vec2 size) {
  RectTransform& pill = MakeRect(name, parent, anchor, position, size);
  AddImage(MakeRect("Shadow", pill, {0.5f, 0.5f}, {0, -6}, size), Sprites::RoundedRect(int(size.y * 0.5f)),
           Color(0.7f, 0.2f, 0.4f, 0.35f))
      .raycastTarget = false;
  // A corner radius of half the height gives fully round ends, and the label scales with it: a
  // height of 88 gives a radius of 44 and text of about 40.
  AddImage(pill, Sprites::RoundedRect(int(size.y * 0.5f)), palette::pink);
  AddText(MakeStretched("Label", pill), label, size.y * 0.46f, Color::white(), TextAnchor::MiddleCenter, true);
  pill.gameObject().AddComponent<Button>();
  return pill.gameObject();
}

GameObject& BuildCategoryButton(Transform& bar, const std::string& label, std::shared_ptr<Sprite> icon, Vec2 position) {
  RectTransform& b = MakeRect(label, bar, {0.5f, 0.5f}, position, {150, 150});
  AddImage(b, Sprites::Circle(128), palette::lilac);
  AddImage(MakeRect("Icon", b, {0.5f, 0.5f}, {0, 8}, {92, 92}), std::move(icon), Color::white()).raycastTarget = false;
  // The label hangs under the disc and is wider than it, 220 against 150, so buttons placed less
  // than 220 apart have overlapping label areas.
  AddText(MakeRect("Label", b, {0.5f, 0.0f}, {0, -40}, {220, 44}), label, 32, palette::ink, TextAnchor::MiddleCenter, true);
  b.gameObject().AddComponent<Button>();
  return b.gameObject();
}

// Unlike the other builders here, it adds no Button component; the caller has to attach whatever
// handles the press.
GameObject& BuildRotateButton(Transform& parent, bool right) {
  RectTransform& b = MakeRect(right ? "RotateRight" : "RotateLeft", parent, {right ? 1.0f : 0.0f, 0.62f},
                              {right ? -70.0f : 70.0f, 0}, {110, 110});
  AddImage(b, Sprites::Circle(128), Color(1, 1, 1, 0.9f));
  AddImage(MakeRect("Arrow", b, {0.5f, 0.5f}, {0, 0}, {64, 64}), Pictogram([right](Canvas& c) {
             const float s = right ? 1.0f : -1.0f;
             // Mirrors x about the middle for the left arrow, so one drawing serves both sides:
             // 100 stays 100 on the right and becomes 28 on the left.
             auto X = [s](float x) { return 64 + s * (x - 64); };
             c.Curve({X(28), 70}, {X(64), 112}, {X(100), 70}, 12, palette::iconLilac);
             c.FillPolygon(std::array<Vec2, 3>{Vec2{X(84), 76}, Vec2{X(116), 76}, Vec2{X(100), 44}}, palette::iconLilac);
           }),
           Color::white())
      .raycastTarget = false;
  return b.gameObject();
}

}  // namespace content
