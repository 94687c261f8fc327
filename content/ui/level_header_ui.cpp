/*
 * Draws the header's icons and builds the level progress header from them. Each unlockable is
 * painted twice by one drawing function, in colour and in grey, and the finished sprites are
 * cached and shared. BuildLevelHeader assembles the panel, the bar, the row of tools and the
 * five-day track, collects the changeable parts in a LevelHeader and returns it hidden with sample
 * values. ShowHeaderOnIntro hooks into the intro step so that the game manager's header appears
 * when that step starts.
 */
#include "content/ui/level_header_ui.h"

#include <functional>
#include <string>

#include "content/art/canvas.h"
#include "content/ui/ui_builder.h"
#include "engine/render/texture.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_manager.h"
#include "game/flow/step.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

// The pictograms below are drawn in fixed coordinates for a 96 pixel square centred on (48, 48).
constexpr int kIconPixels = 96;
constexpr Color kWood{0.80f, 0.58f, 0.40f, 1.0f};
constexpr Color kTrack{0.88f, 0.84f, 0.93f, 1.0f};

// Draws a pictogram on a round badge; the shadow version paints every colour one grey.
using Pictogram = std::function<void(content::Canvas&, const std::function<Color(Color)>&)>;
// Runs `draw` once per version and hands it a colour filter, so both icons share exactly the same
// shapes. A drawing has to pass its colours through that filter to turn grey. The sprite name
// tells them apart, for example "unlockable/iron" and "unlockable/iron/shadow".
UnlockableIcon DrawUnlockable(const std::string& name, const Pictogram& draw) {
  auto make = [&](bool shadow) {
    content::Canvas c(kIconPixels, kIconPixels, Color(1, 1, 1, 0));
    c.FillCircle({48, 48}, 46, shadow ? Color(0.86f, 0.85f, 0.89f, 1.0f) : Color::white());
    c.Ring({48, 48}, 44, 5, shadow ? Color(0.70f, 0.68f, 0.75f, 1.0f) : palette::iconLilac);
    const Color grey(0.52f, 0.50f, 0.58f, 1.0f);
    // Keeps the alpha and drops the hue. Since every filtered colour becomes the same grey,
    // overlapping shapes merge into one silhouette.
    draw(c, [&](Color k) { return shadow ? Color(grey.r, grey.g, grey.b, k.a) : k; });
    return c.ToSprite("unlockable/" + name + (shadow ? "/shadow" : ""));
  };
  return {make(false), make(true)};
}

// A brush: handle, metal band and bristles running up to the right, with a drop of paint below
// them.
void Painter(content::Canvas& c, const std::function<Color(Color)>& p) {
  c.Line({26, 22}, {54, 52}, 8, p(kWood));
  c.FillRect({50, 48}, {60, 58}, p(Color(0.62f, 0.66f, 0.74f, 1.0f)));
  const std::array<Vec2, 4> bristles{{{52, 58}, {62, 48}, {76, 70}, {70, 76}}};
  c.FillPolygon(bristles, p(palette::iconPink));
  c.FillCircle({74, 30}, 7, p(palette::iconPink));
}

// A roller with a dotted pattern; the bent arm leads from its right end back to the handle under
// the middle.
void TexturePainter(content::Canvas& c, const std::function<Color(Color)>& p) {
  c.FillRoundedRect({22, 57}, {74, 77}, 6, p(palette::iconMint));
  for (float x : {32.0f, 44.0f, 56.0f, 68.0f}) c.FillCircle({x, 67}, 3, p(Color::white()));
  const std::array<Vec2, 4> arm{{{76, 67}, {82, 67}, {82, 46}, {50, 46}}};
  c.Polyline(arm, 5, p(palette::ink));
  c.Line({50, 46}, {50, 18}, 8, p(kWood));
}

void Iron(content::Canvas& c, const std::function<Color(Color)>& p) {
  const std::array<Vec2, 6> body{{{16, 30}, {80, 30}, {80, 48}, {72, 58}, {40, 58}, {28, 44}}};
  c.FillPolygon(body, p(palette::iconSun));
  c.Line({16, 30}, {80, 30}, 5, p(palette::ink));
  const std::array<Vec2, 4> handle{{{44, 58}, {48, 74}, {74, 74}, {74, 58}}};
  c.Polyline(handle, 6, p(palette::ink));
}

void XlTag(content::Canvas& c, const std::function<Color(Color)>& p) {
  const std::array<Vec2, 5> tag{{{22, 30}, {62, 30}, {78, 48}, {62, 66}, {22, 66}}};
  c.FillPolygon(tag, p(palette::iconPink));
  // The tag's hole skips the filter, so it stays white in the grey version as well.
  c.FillCircle({64, 48}, 4, Color::white());
  // "XL" in strokes.
  const Color ink = p(Color::white());
  // The first two strokes cross at (34, 48) to form the X; the next two are the stem and foot of
  // the L, which ends at x = 56, short of the hole.
  c.Line({28, 38}, {40, 58}, 4, ink);
  c.Line({28, 58}, {40, 38}, 4, ink);
  c.Line({46, 58}, {46, 38}, 4, ink);
  c.Line({46, 38}, {56, 38}, 4, ink);
}

// Painted on the first call and then shared by the gift images. The holder is allocated once and
// never deleted, so it outlives every user and no destructor runs at exit.
std::shared_ptr<Sprite> Gift() {
  static const auto* sprite = new std::shared_ptr<Sprite>([] {
    content::Canvas c(64, 64, Color(1, 1, 1, 0));
    c.FillRect({10, 6}, {54, 40}, palette::iconPink);
    c.FillRect({6, 38}, {58, 48}, palette::iconLilac);
    c.FillRect({28, 6}, {36, 48}, palette::iconSun);
    c.Ring({24, 54}, 7, 4, palette::iconSun);
    c.Ring({40, 54}, 7, 4, palette::iconSun);
    return c.ToSprite("header/gift");
  }());
  return *sprite;
}

}  // namespace

// Built on first use and kept for the life of the program, so the returned reference stays valid.
// The order matters, because callers pick icons by index.
const std::array<UnlockableIcon, 4>& UnlockableIcons() {
  static const auto* icons = new std::array<UnlockableIcon, 4>{
      DrawUnlockable("painter", Painter), DrawUnlockable("texturePainter", TexturePainter),
      DrawUnlockable("iron", Iron), DrawUnlockable("XL_Tag", XlTag)};
  return *icons;
}

LevelHeader BuildLevelHeader(Transform& canvas) {
  LevelHeader h;
  // Below the menu bar (pause and settings on the left, the balance on the right).
  RectTransform& root = MakeRect("LevelTracker", canvas, {0.5f, 1.0f}, {0, -190}, {860, 236});
  h.levelTracker = root.gameObject();
  // Added before the panel so that it lies beneath. It is 12 wider and 8 taller and sits 6 lower,
  // so it shows by 6 at the sides and 10 at the bottom while its top edge stays hidden.
  AddImage(MakeRect("Shadow", root, {0.5f, 0.5f}, {0, -6}, {872, 244}), Sprites::RoundedRect(56), palette::shade);
  AddImage(MakeStretched("Panel", root), Sprites::RoundedRect(52), Color(1, 1, 1, 0.95f));

  h.levelText = AddText(MakeRect("LevelText", root, {0.0f, 1.0f}, {32, -14}, {300, 64}), "Day 3", 46,
                        palette::ink, TextAnchor::MiddleLeft, true);

  // The bar toward the next tool, its percentage and, at its end, the tool itself.
  RectTransform& bar = MakeRect("Bar", root, {0.0f, 0.5f}, {32, 6}, {630, 52});
  AddImage(bar, Sprites::RoundedRect(26), kTrack);
  // Inset by 8 on each side, so the track shows as a border around a fill area of 614 by 36.
  RectTransform& fillArea = MakeStretched("FillArea", bar);
  fillArea.SetOffsetMin({8, 8});
  fillArea.SetOffsetMax({-8, -8});
  UIImage& fill = AddImage(fillArea, Sprites::White(), palette::pink);
  // A filled image is cropped by fillAmount instead of being resized, so progress can be shown by
  // changing one number. The starting 0.45 matches the "45%" label.
  fill.type = UIImage::Type::Filled;
  fill.fillMethod = UIImage::FillMethod::Horizontal;
  fill.fillOrigin = 0;
  fill.fillAmount = 0.45f;
  h.levelSlider = fill;
  h.levelSliderText = AddText(MakeStretched("LevelSliderText", bar), "45%", 32, palette::ink,
                              TextAnchor::MiddleCenter, true);

  RectTransform& tool = MakeRect("Tool", root, {1.0f, 0.5f}, {-30, 6}, {128, 128});
  // Starts with the grey version of the first tool, which stands for the one still being earned.
  h.levelTrackerIcon = AddImage(MakeStretched("LevelTrackerIcon", tool), UnlockableIcons()[0].shadow, Color::white());
  RectTransform& notif = MakeRect("ToolNotif", tool, {1.0f, 1.0f}, {18, 12}, {96, 42});
  AddImage(notif, Sprites::RoundedRect(21), palette::iconSun);
  AddText(MakeStretched("Label", notif), "NEW", 26, palette::ink, TextAnchor::MiddleCenter, true);
  notif.gameObject().SetActive(false);
  h.toolNotif = notif.gameObject();

  // The tools of the track, in order; a grey cover with a lock marks those not won yet.
  RectTransform& unlockables = MakeRect("Unlockables", root, {0.0f, 0.0f}, {32, 14}, {4 * 76.0f, 64});
  h.unlockablesParent = unlockables.gameObject();
  for (int j = 0; j < 4; ++j) {
    // Slots are 64 wide in steps of 76, so they start at 0, 76, 152 and 228 with gaps of 12,
    // inside the parent's width of 304.
    RectTransform& slot = MakeRect("Unlockable" + std::to_string(j), unlockables, {0.0f, 0.5f}, {j * 76.0f, 0},
                                   {64, 64});
    AddImage(slot, UnlockableIcons()[size_t(j)].icon, Color::white());
    // The tool's picture is on the slot itself, which makes this cover the slot's first child;
    // keep it first, since that position marks a tool as not won. It is built visible, so each
    // slot starts out locked.
    RectTransform& notWon = MakeStretched("NotWon", slot);
    AddImage(notWon, Sprites::Circle(128), Color(0.42f, 0.40f, 0.48f, 0.55f));
    RectTransform& lock = MakeRect("Lock", notWon, {1.0f, 0.0f}, {6, -6}, {30, 30});
    AddImage(lock, Sprites::Circle(64), palette::ink);
    AddImage(MakeRect("Shackle", lock, {0.5f, 0.5f}, {0, 3}, {16, 16}), Sprites::Ring(32, 6), Color::white());
    // Drawn after the shackle to hide the ring's lower part: the ring spans -5 to 11 and the body
    // -10 to 2, so only the arch above 2 remains.
    AddImage(MakeRect("Body", lock, {0.5f, 0.5f}, {0, -4}, {18, 12}), Sprites::RoundedRect(3), Color::white());
  }

  // The five-day track: a marker per day along the bar, with a gift over the day that brings a
  // tool. The fill values end at each marker's centre.
  RectTransform& fiveDays = MakeStretched("FiveDayTrack", bar);
  h.fiveDayTrack = fiveDays.gameObject();
  for (int j = 0; j < 5; ++j) {
    // The middle of each fifth of the bar: 0.1, 0.3, 0.5, 0.7 and 0.9. The same number serves as
    // the marker's anchor and as the fill value for that day.
    const float at = (float(j) + 0.5f) / 5.0f;
    h.levelTrackerSliderValues.push_back(at);
    RectTransform& marker = MakeRect("Day" + std::to_string(j), fiveDays, {at, 0.5f}, {0, 0}, {56, 56});
    // Puts the marker's centre on its anchor; with a pivot that varied by day, the markers would
    // drift from their positions.
    marker.pivot = {0.5f, 0.5f};
    AddImage(marker, Sprites::Circle(64), Color::white());
    AddImage(MakeStretched("Rim", marker), Sprites::Ring(64, 6), palette::iconLilac);
    h.levelTexts.emplace_back(AddText(MakeStretched("Number", marker), std::to_string(j + 1), 28, palette::ink,
                                      TextAnchor::MiddleCenter, true));
    RectTransform& gift = MakeRect("Gift", marker, {0.5f, 1.0f}, {0, 44}, {48, 48});
    gift.pivot = {0.5f, 0.5f};
    UIImage& giftImage = AddImage(gift, Gift(), Color::white());
    gift.gameObject().SetActive(false);
    // Slider values, day numbers and gifts are each added once per pass, so index j means the same
    // day in all three lists.
    h.giftImages.emplace_back(giftImage);
  }
  fiveDays.gameObject().SetActive(false);

  // A display: taps reach what lies under it.
  for (Graphic* g : root.gameObject().GetComponentsInChildren<Graphic>(true)) g->raycastTarget = false;
  // Hiding the root leaves its children's own states alone: when the header is shown, the "NEW"
  // badge, the gifts and the five-day track stay off until they are switched on themselves.
  root.gameObject().SetActive(false);
  return h;
}

// Returns without adding anything when there is no "Intro" child or it has no Step. The callback
// captures nothing and looks up the game manager when the step starts, so the manager need not
// exist yet when this is called; without a manager or a header the callback does nothing.
void ShowHeaderOnIntro(Transform& steps) {
  Transform* intro = steps.Find("Intro");
  game::Step* step = intro ? intro->GetComponent<game::Step>() : nullptr;
  if (!step) return;
  step->onStepStarted.push_back([] {
    if (game::GameManager* gm = game::GameManager::instance.get())
      if (GameObject* header = gm->levelTracker.get()) header->SetActive(true);
  });
}

}  // namespace content
