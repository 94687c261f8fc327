// The room: floor and wall looks per upgrade level, decorations that arrive stage by stage, the
// room camera, and the upgrade panel with the floor, wall and decoration tracks.

#include "content/scenes/room.h"

#include <array>
#include <cmath>

#include "content/art/canvas.h"
#include "content/ui/customize_panels.h"
#include "content/ui/ui_builder.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/sprites.h"
#include "game/economy/balance_updater.h"
#include "game/social/photo_click.h"
#include "game/styling/decorations.h"
#include "game/economy/upgrade_manager.h"
#include "game/economy/upgrade_prices.h"
#include "game/styling/garment_records.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

// The room sits well apart from the day's other scenery; only its own camera looks at it.
const Vec3 kRoomOrigin{40.0f, 0.0f, 0.0f};

// Each look gets its own material. The white base colour leaves the drawn texture untinted, and
// tiling says how often the pattern repeats, so a larger number gives a finer pattern.
std::shared_ptr<Material> Surface(const std::string& name, std::shared_ptr<Texture2D> texture, Vec2 tiling) {
  auto m = Material::Create(shaders::kLit, name);
  m->SetTexture("_BaseMap", std::move(texture));
  m->SetTextureScale("_BaseMap", tiling);
  m->SetColor("_BaseColor", Color::white());
  m->SetFloat("_Smoothness", 0.25f);
  return m;
}

// Paints fill over a 128 by 128 canvas and lets draw work on top of it. Wrapping is switched on
// before draw runs because patterns may leave the canvas: the last plank grain starts at x = 148.
// The texture repeats, so whatever draw paints must meet itself at opposite edges.
std::shared_ptr<Texture2D> Tile(const std::function<void(Canvas&)>& draw, Color fill) {
  Canvas c(128, 128, fill);
  c.SetWrap(true);
  draw(c);
  return c.ToTexture(TextureWrapMode::Repeat);
}

// The order of the returned looks is the order of the track. BuildRoom puts them beside a list of
// four floor prices, so a look added here needs a price there as well.
std::vector<std::shared_ptr<Material>> FloorLooks() {
  auto planks = Tile([](Canvas& c) {
    for (int row = 0; row < 4; ++row) {
      const float y = row * 32.0f;
      c.FillRect({0, y}, {128, y + 2}, Color(0.55f, 0.38f, 0.25f));
      // Each row shifts its grain by 11 pixels so the rows don't line up. Row 3 with k = 5 gives 5
      // * 23 + 3 * 11 = 148, past the right edge, which is why Tile turns wrapping on.
      for (int k = 0; k < 6; ++k) c.Line({float(k * 23 + row * 11), y + 8}, {float(k * 23 + row * 11 + 14), y + 9}, 1.5f, Color(0.68f, 0.5f, 0.34f, 0.6f));
      // The joint between two boards is 2 pixels wide and staggered: x = 40 in odd rows, x = 100
      // in even ones.
      c.FillRect({float(row % 2 ? 40 : 100), y}, {float(row % 2 ? 42 : 102), y + 32}, Color(0.55f, 0.38f, 0.25f));
    }
  }, Color(0.8f, 0.62f, 0.44f));
  auto parquet = Tile([](Canvas& c) {
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        // Neighbouring blocks turn their strips the other way, as on a chessboard: block (0, 0)
        // lies flat, block (0, 1) stands upright.
        const bool flip = (i + j) % 2;
        const Vec2 o{i * 32.0f, j * 32.0f};
        // Strips start 8 pixels apart but are 7 wide, and stop at 31 of the block's 32 pixels. The
        // pixel left over shows the dark fill as the joint, so widening a strip closes the joints.
        for (int k = 0; k < 4; ++k) {
          const Color wood = k % 2 ? Color(0.62f, 0.42f, 0.28f) : Color(0.7f, 0.5f, 0.33f);
          if (flip) c.FillRect({o.x + k * 8.0f, o.y}, {o.x + k * 8.0f + 7, o.y + 31}, wood);
          else c.FillRect({o.x, o.y + k * 8.0f}, {o.x + 31, o.y + k * 8.0f + 7}, wood);
        }
      }
  }, Color(0.45f, 0.3f, 0.2f));
  auto tiles = Tile([](Canvas& c) {
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        if ((i + j) % 2) c.FillRect({i * 32.0f, j * 32.0f}, {i * 32.0f + 32, j * 32.0f + 32}, Color(0.98f, 0.78f, 0.84f));
    // Runs to 4 inclusive, so there are five lines each way. Those at 0 and 128 fall on the seam
    // between two repeats.
    for (int k = 0; k <= 4; ++k) {
      c.Line({k * 32.0f, 0}, {k * 32.0f, 128}, 1.5f, Color(1, 1, 1, 0.8f));
      c.Line({0, k * 32.0f}, {128, k * 32.0f}, 1.5f, Color(1, 1, 1, 0.8f));
    }
  }, Color(0.99f, 0.95f, 0.92f));
  auto carpet = Tile([](Canvas& c) {
    for (int k = 0; k < 500; ++k) {
      // Plain arithmetic in place of random numbers gives the same carpet on each run: k = 1 lands
      // at (73, 23), k = 2 at (18, 46). Positions come round again after 128 steps, so the 500
      // translucent dots build up in three or four layers.
      const float x = float((k * 73) % 128), y = float((k * 151) % 128);
      c.FillCircle({x, y}, 1.6f, k % 3 ? Color(0.8f, 0.72f, 0.95f, 0.7f) : Color(0.68f, 0.58f, 0.88f, 0.7f));
    }
  }, Color(0.76f, 0.68f, 0.93f));
  return {Surface("FloorPlanks", planks, {3, 3}), Surface("FloorParquet", parquet, {4, 4}),
          Surface("FloorTiles", tiles, {5, 5}), Surface("FloorCarpet", carpet, {4, 4})};
}

// Works like FloorLooks: four looks in track order, matched by the four wall prices in BuildRoom.
std::vector<std::shared_ptr<Material>> WallLooks() {
  // An empty draw leaves the bare fill, so plain paint goes through the same steps as the
  // patterned looks.
  auto paint = Tile([](Canvas&) {}, Color(0.97f, 0.93f, 0.88f));
  auto stripes = Tile([](Canvas& c) {
    for (int k = 0; k < 4; ++k) c.FillRect({k * 32.0f, 0}, {k * 32.0f + 14, 128}, Color(0.72f, 0.92f, 0.84f));
  }, Color(0.9f, 0.98f, 0.95f));
  auto dots = Tile([](Canvas& c) {
    // Odd rows move half a step, 16 pixels, to the side. The rightmost dot centre is 96 + 16 + 8 =
    // 120, and with a radius of 5 it stays inside the 128 pixels.
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) c.FillCircle({i * 32.0f + (j % 2 ? 16 : 0) + 8, j * 32.0f + 8}, 5, Color(1, 1, 1, 0.9f));
  }, Color(0.98f, 0.74f, 0.82f));
  auto diamonds = Tile([](Canvas& c) {
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        const Vec2 o{i * 64.0f + 32, j * 64.0f + 32};
        // Each diamond is centred in a 64 pixel cell and reaches 26 up and down and 18 to the
        // sides, so it spans 6 to 58 of the cell's height and does not touch its neighbours.
        const std::array<Vec2, 4> d = {Vec2{o.x, o.y - 26}, Vec2{o.x + 18, o.y}, Vec2{o.x, o.y + 26}, Vec2{o.x - 18, o.y}};
        c.Polyline(d, 3, Color(0.95f, 0.8f, 0.45f), true);
      }
  }, Color(0.74f, 0.66f, 0.92f));
  return {Surface("WallPaint", paint, {1.2f, 1}), Surface("WallStripes", stripes, {2.5f, 2}),
          Surface("WallDots", dots, {3, 2.5f}), Surface("WallDiamonds", diamonds, {2.5f, 2})};
}

// Position is local to the parent. Without a mesh the box is a unit cube, so scale is its size: a
// floor at y = -0.05 with height 0.1 has its top at 0. Each call creates its own material, so
// recolouring one piece leaves the others alone.
GameObject& Box(const std::string& name, Transform& parent, Vec3 position, Vec3 scale, Color color,
                std::shared_ptr<Mesh> mesh = nullptr) {
  GameObject& g = GameObject::Create(name, &parent);
  g.transform().localPosition = position;
  g.transform().localScale = scale;
  g.AddComponent<MeshFilter>().sharedMesh = mesh ? mesh : primitives::Cube(1.0f);
  auto m = Material::Create(shaders::kLit, name);
  m->SetColor("_BaseColor", color);
  m->SetFloat("_Smoothness", 0.35f);
  g.AddComponent<MeshRenderer>().SetSharedMaterial(m);
  return g;
}

// The sphere's radius is 0.5, so scale is the diameter along each axis; a small z, as on the
// dressing table's mirror, flattens it to a disc.
GameObject& Ball(const std::string& name, Transform& parent, Vec3 position, Vec3 scale, Color color) {
  return Box(name, parent, position, scale, color, primitives::Sphere(0.5f, 12, 20));
}

// Stage 0 is the room as the player finds it; each later stage adds a piece.
void DecorationStages(Transform& parent) {
  // Stages start switched off. The order of these calls sets each stage's child index, from Mirror
  // at 0 to DressingTable at 4, and BuildRoom relies on it: the five stages line up with the five
  // decoration prices, and odd indexes get a close-up camera. Inserting a stage shifts all those
  // after it.
  auto stage = [&parent](const std::string& name) -> Transform& {
    GameObject& s = GameObject::Create(name, &parent);
    s.SetActive(false);
    return s.transform();
  };
  {  // a full-length mirror
    Transform& s = stage("Mirror");
    Box("Frame", s, {-1.35f, 1.2f, 2.85f}, {0.8f, 1.8f, 0.06f}, Color(0.95f, 0.78f, 0.45f));
    // The frame is a solid box, so the glass has to stand in front of it: the frame's front face
    // is at z = 2.82, and the glass fills 2.78 to 2.82, on the camera's side.
    Box("Glass", s, {-1.35f, 1.2f, 2.8f}, {0.66f, 1.66f, 0.04f}, Color(0.78f, 0.9f, 0.98f));
  }
  {  // a round rug and a plant
    Transform& s = stage("RugAndPlant");
    // A sphere pressed to a height of 0.02. Its centre at 0.011 keeps the underside at 0.001, just
    // above the floor's top at 0, so the two surfaces don't coincide and flicker.
    Box("Rug", s, {0.1f, 0.011f, 1.0f}, {2.4f, 0.02f, 1.5f}, Color(0.98f, 0.6f, 0.72f), primitives::Sphere(0.5f, 8, 32));
    Box("Pot", s, {1.55f, 0.25f, 2.4f}, {0.45f, 0.5f, 0.45f}, Color(0.93f, 0.55f, 0.42f));
    Ball("Leaves", s, {1.55f, 0.85f, 2.4f}, {0.8f, 0.9f, 0.8f}, Color(0.35f, 0.7f, 0.45f));
  }
  {  // a sofa
    Transform& s = stage("Sofa");
    const Color velvet(0.6f, 0.5f, 0.9f);
    Box("Seat", s, {0.0f, 0.3f, 2.35f}, {1.6f, 0.4f, 0.8f}, velvet);
    Box("Back", s, {0.0f, 0.75f, 2.72f}, {1.6f, 0.65f, 0.22f}, velvet);
    Box("ArmLeft", s, {-0.8f, 0.5f, 2.38f}, {0.22f, 0.5f, 0.8f}, velvet);
    Box("ArmRight", s, {0.8f, 0.5f, 2.38f}, {0.22f, 0.5f, 0.8f}, velvet);
    Ball("Cushion", s, {-0.35f, 0.68f, 2.5f}, {0.45f, 0.4f, 0.18f}, Color(1.0f, 0.85f, 0.45f));
  }
  {  // a clothes rail with the remade pieces
    Transform& s = stage("Rail");
    const Color metal(0.85f, 0.86f, 0.9f);
    Box("PoleLeft", s, {-1.7f, 0.9f, 1.4f}, {0.05f, 1.8f, 0.05f}, metal);
    Box("PoleRight", s, {-1.7f, 0.9f, -0.2f}, {0.05f, 1.8f, 0.05f}, metal);
    Box("Bar", s, {-1.7f, 1.75f, 0.6f}, {0.05f, 0.05f, 1.7f}, metal);
    const Color clothes[4] = {palette::pink, palette::mint, Color(1.0f, 0.86f, 0.45f), palette::lilac};
    // The pieces hang at z = 1.2, 0.8, 0.4 and 0, each 0.34 wide, which leaves gaps of 0.06. Their
    // tops reach 1.7, just under the bar's lower edge at 1.725.
    for (int k = 0; k < 4; ++k) Box("Piece" + std::to_string(k), s, {-1.7f, 1.3f, 1.2f - k * 0.4f}, {0.08f, 0.8f, 0.34f}, clothes[k]);
  }
  {  // a dressing table with a string of lights
    Transform& s = stage("DressingTable");
    Box("Table", s, {1.3f, 0.75f, 2.6f}, {0.9f, 0.08f, 0.5f}, Color(0.98f, 0.95f, 0.92f));
    Box("LegL", s, {0.9f, 0.37f, 2.6f}, {0.08f, 0.75f, 0.45f}, Color(0.98f, 0.95f, 0.92f));
    Box("LegR", s, {1.7f, 0.37f, 2.6f}, {0.08f, 0.75f, 0.45f}, Color(0.98f, 0.95f, 0.92f));
    Ball("Mirror", s, {1.3f, 1.35f, 2.85f}, {0.6f, 0.75f, 0.05f}, Color(0.8f, 0.92f, 0.98f));
    for (int k = 0; k < 9; ++k) {
      // Nine lights run from x = -1.8 to 1.8, inside the side walls. The sine makes about one full
      // wave over them: the string dips to about 2.78 at k = 2 and rises to about 3.02 at k = 6.
      const float x = -1.8f + k * 0.45f, y = 2.9f - 0.12f * std::sin(k * 0.78f);
      Ball("Light" + std::to_string(k), s, {x, y, 2.9f}, Vec3(0.12f), k % 2 ? Color(1.0f, 0.9f, 0.5f) : Color(1.0f, 0.7f, 0.8f));
    }
  }
}

// A track's row: name, level header, and the buy button carrying the price tag.
struct TrackRow {
  // These pointers refer to objects Row has created in the scene and own nothing. BuildRoom uses
  // them while wiring up the manager and then lets the row go.
  Text* header;
  GameObject* tag;
  UIImage* tagImage;
  CanvasGroup* buyGroup;
  Button* buy;
};

// Drawn on the first call and shared afterwards, so the tag on each row and the manager's
// origSprite are the same sprite.
std::shared_ptr<Sprite> TagSprite() {
  static auto s = [] {
    Canvas c(220, 90);
    c.FillRoundedRect({0, 0}, {220, 90}, 45, Color::white());
    return c.ToSprite("PriceTag");
  }();
  return s;
}
// Drawn at the same 220 by 90 as the plain tag, so either sprite fits the tag's rectangle without
// a change of layout. The white triangle points right, like a play sign.
std::shared_ptr<Sprite> AdTagSprite() {
  static auto s = [] {
    Canvas c(220, 90);
    c.FillRoundedRect({0, 0}, {220, 90}, 45, palette::pink);
    const std::array<Vec2, 3> tri = {Vec2{34, 26}, Vec2{34, 64}, Vec2{66, 45}};
    c.FillPolygon(tri, Color::white());
    return c.ToSprite("AdPriceTag");
  }();
  return s;
}

// Builds one row at height y, measured down from the card's top edge. The name doubles as the
// prefix of the object's name and as the text the player reads.
TrackRow Row(RectTransform& card, const std::string& name, float y, std::shared_ptr<Sprite> icon, Color tint) {
  RectTransform& row = MakeRect(name + "Row", card, {0.5f, 1.0f}, {0, y}, {900, 170});
  AddImage(row, Sprites::RoundedRect(40), Color::white());
  RectTransform& badge = MakeRect("Icon", row, {0.0f, 0.5f}, {90, 0}, {120, 120});
  AddImage(badge, Sprites::Circle(128), tint);
  AddImage(MakeRect("Picture", badge, {0.5f, 0.5f}, {0, 0}, {84, 84}), std::move(icon), Color::white()).raycastTarget = false;
  AddText(MakeRect("Name", row, {0.0f, 0.5f}, {340, 26}, {300, 60}), name, 44, palette::ink, TextAnchor::MiddleLeft, true);
  Text& header = AddText(MakeRect("Level", row, {0.0f, 0.5f}, {340, -30}, {300, 50}), "Level 0", 34,
                         Color(0.45f, 0.38f, 0.52f), TextAnchor::MiddleLeft);

  RectTransform& buy = MakeRect("Buy", row, {1.0f, 0.5f}, {-140, 0}, {240, 110});
  AddImage(buy, Sprites::RoundedRect(55), palette::mint);
  // The group sits on the button's own object, so it covers the price tag inside as well. It is
  // separate from the group BuildRoom puts on the whole card.
  auto& group = buy.gameObject().AddComponent<CanvasGroup>();
  auto& button = buy.gameObject().AddComponent<Button>();
  RectTransform& tag = MakeRect("PriceTag", buy, {0.5f, 0.5f}, {0, 0}, {220, 90});
  UIImage& tagImage = AddImage(tag, TagSprite(), Color::white());
  // The tag covers most of the button, so its image is kept from taking the taps meant for the
  // button.
  tagImage.raycastTarget = false;
  // Between the coin and the tag's end; "24,000" is set a little smaller to stay on the tag.
  Text& price = AddText(MakeRect("Price", tag, {1.0f, 0.5f}, {-16, 0}, {132, 80}), "0", 35, palette::ink,
                        TextAnchor::MiddleRight, true);
  // The size passed here repeats the one the text was created with; change both together.
  FitFigure(price, 35);
  AddImage(MakeRect("Coin", tag, {0.0f, 0.5f}, {22, 0}, {46, 46}), Sprites::Circle(64), Color(1.0f, 0.8f, 0.25f)).raycastTarget =
      false;
  return {&header, &tag.gameObject(), &tagImage, &group, &button};
}

// Kind 0 is the floor, 1 the wall, and any other value gives the plant. The shapes are mostly
// white because Row lays them over a tinted badge.
std::shared_ptr<Sprite> TrackIcon(int kind) {
  Canvas c(128, 128);
  if (kind == 0) {  // floor: planks in perspective
    // The planks narrow from 26 pixels wide at y = 24 to 6 at y = 96 and draw together towards the
    // middle: the first goes from x = 10 to 44, the last from 91 to 65.
    for (int k = 0; k < 4; ++k)
      c.FillPolygon(std::array<Vec2, 4>{Vec2{10.0f + k * 27, 24}, Vec2{36.0f + k * 27, 24}, Vec2{50.0f + k * 7, 96},
                                        Vec2{44.0f + k * 7, 96}},
                    Color::white());
  } else if (kind == 1) {  // wall: a framed picture
    c.FillRoundedRect({22, 30}, {106, 100}, 8, Color::white());
    c.FillPolygon(std::array<Vec2, 3>{Vec2{32, 40}, Vec2{64, 80}, Vec2{96, 40}}, palette::iconLilac);
  } else {  // decorations: a potted plant
    c.FillRoundedRect({42, 16}, {86, 54}, 8, Color::white());
    c.FillEllipse({64, 82}, {30, 30}, 0, Color::white());
  }
  return c.ToSprite("TrackIcon");
}

}  // namespace

// A short burst of sparkles where a new piece of the room appears.
Template ShowcaseSparkles() {
  return Template{"ShowcaseSparkles", [](GameObject& root) {
    auto& ps = root.AddComponent<ParticleSystem>();
    ps.main.loop = false;
    // The particles outlive the effect's own half second: they last up to 1.1 seconds, so whatever
    // removes the effect has to wait for them.
    ps.main.duration = 0.5f;
    ps.main.startLifetime = MinMaxFloat(0.6f, 1.1f);
    ps.main.startSpeed = MinMaxFloat(0.4f, 1.1f);
    ps.main.startSize = MinMaxFloat(0.05f, 0.11f);
    ps.main.startColor = MinMaxColor(Color(1.0f, 0.92f, 0.55f, 1), Color(1.0f, 0.7f, 0.85f, 1));
    // Negative gravity makes the sparkles drift gently upwards.
    ps.main.gravityModifier = -0.05f;
    // With no steady rate, the burst of 24 at time 0 is the sole source of particles.
    ps.emission.rateOverTime = 0.0f;
    ps.emission.bursts = {ParticleBurst{0.0f, 24, 1, 0.01f}};
    ps.shape.shapeType = ParticleShapeType::Sphere;
    ps.shape.radius = 0.4f;
    ps.overLifetime.enabled = true;
    ps.overLifetime.endColor = Color(1, 1, 1, 0);
    auto material = Material::Create(shaders::kParticlesAlpha, "ShowcaseSparkles");
    material->SetColor("_BaseColor", Color(1, 1, 1, 1));
    ps.SetSharedMaterial(material);
  }};
}

// Builds the scenery, cameras and decorations first, then the panel, and fills in the manager's
// fields last, when the objects they refer to exist. The caller sets gameMainObject,
// persistentPanel and noAdsCanvas itself after this returns.
void BuildRoom(game::UpgradeManager& m, Transform& canvas) {
  GameObject& room = GameObject::Create("UpgradeEnvironment");
  room.transform().localPosition = kRoomOrigin;
  Transform& r = room.transform();

  GameObject& floorParent = GameObject::Create("FloorTrack", &r);
  // Looks and prices sit on the same object and run in parallel, four of each.
  floorParent.AddComponent<game::TextureList>().textures = FloorLooks();
  // The three tracks come to 121,000: most of a month's pay, with the shop's options competing
  // for it. Each step costs more than the one before, the last ones several days' pay.
  floorParent.AddComponent<game::UpgradePrices>().prices = {0, 6000, 12000, 20000};
  GameObject& wallParent = GameObject::Create("WallTrack", &r);
  wallParent.AddComponent<game::TextureList>().textures = WallLooks();
  wallParent.AddComponent<game::UpgradePrices>().prices = {0, 5000, 10000, 18000};
  GameObject& decorParent = GameObject::Create("DecorTrack", &r);
  // This track has no texture list: what it sells are the stages under Decorations, one price for
  // each of the five.
  decorParent.AddComponent<game::UpgradePrices>().prices = {0, 4000, 8000, 14000, 24000};

  // The floor and the back wall start plain white. Their renderers go to the manager at the end,
  // beside the tracks holding the materials; the side walls are not handed over and keep their
  // colour.
  GameObject& floor = Box("Floor", r, {0, -0.05f, 0.8f}, {4.0f, 0.1f, 4.6f}, Color::white());
  GameObject& wall = Box("Wall", r, {0, 1.6f, 3.0f}, {4.0f, 3.3f, 0.1f}, Color::white());
  Box("SideWall", r, {-2.0f, 1.6f, 0.8f}, {0.1f, 3.3f, 4.6f}, Color(0.95f, 0.9f, 0.88f));
  Box("SideWallRight", r, {2.0f, 1.6f, 0.8f}, {0.1f, 3.3f, 4.6f}, Color(0.95f, 0.9f, 0.88f));
  Box("Skirting", r, {0, 0.06f, 2.93f}, {4.0f, 0.12f, 0.04f}, Color::white());
  Box("Window", r, {0.5f, 2.05f, 2.93f}, {1.1f, 0.9f, 0.04f}, Color(0.75f, 0.88f, 1.0f));
  // The frame is a solid box partly sunk into the wall. Its front is at z = 2.935 and the pane's
  // at 2.91, so the pane shows in front with the frame as a border round it.
  Box("WindowFrame", r, {0.5f, 2.05f, 2.95f}, {1.25f, 1.05f, 0.03f}, Color::white());

  GameObject& stages = GameObject::Create("Decorations", &r);
  DecorationStages(stages.transform());
  auto& decorations = stages.AddComponent<game::Decorations>();

  GameObject& cam = GameObject::Create("RoomCamera", &r);
  // Back far enough for the whole room, aimed low so it sits above the upgrade panel.
  cam.transform().localPosition = {0.0f, 2.6f, -6.2f};
  // LookAt takes a world position, so the local aim point is converted first; with the room at x =
  // 40 it becomes (40, -0.1, 1.6).
  cam.transform().LookAt(r.TransformPoint({0.0f, -0.1f, 1.6f}));
  auto& roomCam = cam.AddComponent<VirtualCamera>();
  roomCam.priority = 0;
  // The room camera sways a little from side to side, and a drag turns it within the same range.
  GameObject& rest = GameObject::Create("RoomCameraRest", &r);
  // Copied after LookAt, so the rest pose includes the aim. The object hangs under the room and
  // not under the camera, so it stays still while the camera turns.
  rest.transform().SetPosition(cam.transform().position());
  rest.transform().SetRotation(cam.transform().rotation());
  auto& orbit = cam.AddComponent<game::CameraRotate>();
  orbit.target = rest.transform();
  orbit.angle = 30.0f;
  orbit.speed = 1.0f;
  orbit.limit_x = -5.0f;
  orbit.limit_y = 5.0f;
  orbit.rotation = cam.transform().rotation();

  // Each decoration stage is one level of the track; every other one is shown off from close by
  // while it arrives (the others appear under the room camera), with sparkles on each piece.
  decorations.originCam = roomCam;
  decorations.objectShownEffects = ShowcaseSparkles();
  // The callbacks below outlive this function, so they capture a Ref by value and test it on each
  // call; once the camera is gone they do nothing.
  Ref<game::CameraRotate> orbitRef(orbit);
  decorations.orbitEnable = [orbitRef](bool on) {
    if (game::CameraRotate* o = orbitRef.get()) o->enable = on;
  };
  decorations.orbitSetup = [orbitRef] {
    if (game::CameraRotate* o = orbitRef.get()) o->Setup();
  };
  decorations.orbitReset = [orbitRef] {
    if (game::CameraRotate* o = orbitRef.get()) o->Resetval();
  };
  // Entry i of decorationList describes child i of Decorations, so the list has to be filled in
  // child order.
  for (int i = 0; i < stages.transform().childCount(); ++i) {
    Transform& stage = stages.transform().GetChild(i);
    game::Decoration d;
    d.objectsToShow.emplace_back(stage.gameObject());
    // Picks stages 1 and 3, RugAndPlant and Rail. For the others d.cam stays unset.
    if (i % 2 == 1) {
      Vec3 centre(0.0f);
      // Averages the world positions of the pieces, whatever their size. For the rail that is
      // (-1.7, 1.25, 0.6) within the room, which puts its camera at (-1.7, 3.15, -3.2).
      for (int k = 0; k < stage.childCount(); ++k) centre += stage.GetChild(k).position();
      // The check keeps a stage without pieces from dividing by zero.
      if (stage.childCount() > 0) centre /= float(stage.childCount());
      GameObject& close = GameObject::Create("Showcase" + stage.gameObject().name, &r);
      // Placed before the centre is lowered, so the height is measured from the real middle and
      // the lowering changes the aim alone.
      close.transform().SetPosition(centre + Vec3(0.0f, 1.9f, -3.8f));
      centre.y -= 0.6f;  // aimed low, so the piece sits above the upgrade panel
      close.transform().LookAt(centre);
      auto& vc = close.AddComponent<VirtualCamera>();
      vc.priority = 0;
      d.cam = vc;
    }
    decorations.decorationList.push_back(std::move(d));
  }

  // The upgrade panel.
  RectTransform& panel = MakeStretched("UpgradePanel", canvas);
  // Hidden from the start; the manager receives it below as upgradeUIPanel.
  panel.gameObject().SetActive(false);
  RectTransform& top = MakeRect("Header", panel, {0.5f, 1.0f}, {0, -150}, {1000, 140});
  AddText(MakeRect("Title", top, {0.0f, 0.5f}, {190, 0}, {440, 120}), "My room", 64, palette::ink, TextAnchor::MiddleLeft,
          true);
  // Wide enough for "999,999" beside the coin; a longer figure shrinks to fit.
  RectTransform& balancePill = MakeRect("Balance", top, {1.0f, 0.5f}, {-30, 0}, {330, 100});
  AddImage(balancePill, Sprites::RoundedRect(50), Color::white());
  AddImage(MakeRect("Coin", balancePill, {0.0f, 0.5f}, {20, 0}, {56, 56}), Sprites::Circle(64), Color(1.0f, 0.8f, 0.25f));
  Text& balance = AddText(MakeRect("Amount", balancePill, {1.0f, 0.5f}, {-24, 0}, {220, 90}), "0", 46, palette::ink,
                          TextAnchor::MiddleRight, true);
  FitFigure(balance, 46);
  // The updater and the manager's balancetext share this one text.
  balancePill.gameObject().AddComponent<game::BalanceUpdater>().balanceText = balance;

  // Clear of the banner along the bottom edge.
  RectTransform& card = MakeRect("Tracks", panel, {0.5f, 0.0f}, {0, 140}, {1000, 660});
  AddImage(card, Sprites::RoundedRect(56), palette::cream);
  AddText(MakeRect("Heading", card, {0.5f, 1.0f}, {0, -22}, {800, 70}), "Upgrade your room", 48, palette::ink,
          TextAnchor::MiddleCenter, true);
  // Rows are 170 high and 180 apart, which leaves gaps of 10. The card is 660 high, so a fourth
  // row would need a taller one.
  const TrackRow floorRow = Row(card, "Floor", -110, TrackIcon(0), Color(0.8f, 0.62f, 0.44f));
  const TrackRow wallRow = Row(card, "Wall", -290, TrackIcon(1), palette::mint);
  const TrackRow decorRow = Row(card, "Decor", -470, TrackIcon(2), palette::pink);

  // The showcase blocks the buy buttons and hides the way back while the camera travels.
  decorations.buyButtons = card.gameObject().AddComponent<CanvasGroup>();
  RectTransform& back = MakeRect("Back", panel, {0.0f, 1.0f}, {100, -150}, {110, 110});
  AddImage(back, Sprites::Circle(128), Color::white());
  AddText(MakeStretched("Glyph", back), "<", 64, palette::iconLilac, TextAnchor::MiddleCenter, true);
  Ref<game::UpgradeManager> ref(m);
  // The listener holds a Ref to the manager, not the reference m, and skips the call if the
  // manager no longer exists.
  back.gameObject().AddComponent<Button>().onClick.AddListener([ref] {
    if (auto* u = ref.get()) u->ToMainMenupanel();
  });
  decorations.backButton = back.gameObject();
  // The short words are the keys passed to Buy, so they must match what the manager expects there;
  // they are not the names shown on the rows.
  for (auto [row, item] : {std::pair{floorRow, "floor"}, std::pair{wallRow, "wall"}, std::pair{decorRow, "decor"}}) {
    // The copy gives each listener its own key. Before C++20 a lambda cannot capture a structured
    // binding such as item directly.
    std::string what = item;
    row.buy->onClick.AddListener([ref, what] {
      if (auto* u = ref.get()) u->Buy(what);
    });
  }

  m.floorParent = floorParent;
  m.wallParent = wallParent;
  m.decorationsParent = decorParent;
  m.floorRenderer = floor.GetComponent<MeshRenderer>();
  m.wallRenderer = wall.GetComponent<MeshRenderer>();
  m.decorationScript = decorations;
  m.upgradeEnvironment = room;
  // The same camera is also the decorations' originCam, so replacing it means changing both.
  m.menuUpgradeCam = roomCam;
  m.upgradeUIPanel = panel.gameObject();
  m.balancetext = balance;
  m.floorLevelHeader = *floorRow.header;
  m.wallLevelHeader = *wallRow.header;
  m.decorHeaderLevel = *decorRow.header;
  m.floorPriceObject = *floorRow.tag;
  m.wallPriceObject = *wallRow.tag;
  m.decorPriceObject = *decorRow.tag;
  m.floorBuyButton = *floorRow.buyGroup;
  m.wallBuyButton = *wallRow.buyGroup;
  m.decorBuyButton = *decorRow.buyGroup;
  // The numbered fields follow another order than the groups above: 1 is decor, 2 is floor and 3
  // is wall. Mixing them up would change the tag on the wrong row.
  m.price1 = *decorRow.tagImage;
  m.price2 = *floorRow.tagImage;
  m.price3 = *wallRow.tagImage;
  // The plain tag is the sprite the rows already wear, kept so that a tag can be switched to the
  // rewarded one and back.
  m.origSprite = TagSprite();
  m.RewardedSprite = AdTagSprite();
}

}  // namespace content
