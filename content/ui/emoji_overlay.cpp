/*
 * Paints small emoji pictures on a canvas, turns them into textures and hangs particle emitters
 * that show them under the camera. BuildEmojiOverlay places the emitters, and Emitter asks Emoji
 * for the picture of its kind, so one number selects the artwork. Nothing plays on awake: the
 * EmojiCanvas component is handed its emitters, plus the point and template for the recap's
 * hearts, and starts out disabled.
 */
#include "content/ui/emoji_overlay.h"

#include <memory>
#include <string>

#include "content/art/canvas.h"
#include "content/ui/recap_ui.h"
#include "engine/core/objects.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "game/social/emoji_canvas.h"

namespace content {

using namespace engine;

namespace {

// The shapes below use fixed coordinates for this size, with (48, 48) as the middle; changing it
// alone would put them off centre.
constexpr int kSize = 96;
const Color kFace(1.0f, 0.82f, 0.25f, 1.0f), kInk(0.35f, 0.2f, 0.12f, 1.0f), kRed(0.95f, 0.25f, 0.4f, 1.0f);

// Two circles make the lobes and a triangle the point; y grows upwards, so the tip is at the
// bottom. With r = 36 at (48, 52) the lobes centre on (30, 61) and (66, 61) with radius 19.8, and
// the tip lands near y = 14, inside the 96 pixels.
void Heart(Canvas& c, Vec2 centre, float r, const Color& colour) {
  c.FillCircle(centre + Vec2(-r * 0.5f, r * 0.25f), r * 0.55f, colour);
  c.FillCircle(centre + Vec2(r * 0.5f, r * 0.25f), r * 0.55f, colour);
  const Vec2 tri[] = {centre + Vec2(-r * 1.02f, r * 0.1f), centre + Vec2(r * 1.02f, r * 0.1f), centre + Vec2(0, -r * 1.05f)};
  c.FillPolygon(tri, colour);
}

void Star(Canvas& c, Vec2 centre, float r, const Color& colour) {
  Vec2 points[10];
  for (int i = 0; i < 10; ++i) {
    // Starts at the top and steps 36 degrees; even points take the full radius and odd ones 0.45
    // of it, which gives five spikes.
    const float a = Mathf::PI * 0.5f + float(i) * Mathf::PI / 5.0f;
    const float radius = i % 2 ? r * 0.45f : r;
    points[i] = centre + Vec2(std::cos(a), std::sin(a)) * radius;
  }
  c.FillPolygon(points, colour);
}

Canvas Face() {
  Canvas c(kSize, kSize);
  // The darker disc survives as a rim: the face over it is 3 smaller and 1 higher, leaving 4 at
  // the bottom and 2 at the top.
  c.FillCircle({48, 48}, 44, Color(0.85f, 0.6f, 0.15f, 1));
  c.FillCircle({48, 49}, 41, kFace);
  return c;
}

std::shared_ptr<Texture2D> Emoji(int kind) {
  Canvas c = kind >= 3 ? Canvas(kSize, kSize) : Face();
  switch (kind) {
    case 0:  // laughing: shut eyes, open smile
      c.Curve({28, 58}, {34, 66}, {40, 58}, 4, kInk);
      c.Curve({56, 58}, {62, 66}, {68, 58}, 4, kInk);
      c.FillEllipse({48, 34}, {20, 12}, 0, kInk);
      c.FillEllipse({48, 30}, {12, 5}, 0, kRed);
      break;
    case 1:  // heart eyes
      Heart(c, {34, 58}, 10, kRed);
      Heart(c, {62, 58}, 10, kRed);
      c.Curve({30, 34}, {48, 20}, {66, 34}, 5, kInk);
      break;
    case 2:  // wow
      c.FillCircle({34, 58}, 6, kInk);
      c.FillCircle({62, 58}, 6, kInk);
      c.FillEllipse({48, 30}, {9, 12}, 0, kInk);
      break;
    case 3:
      Heart(c, {48, 52}, 36, kRed);
      break;
    default:
      Star(c, {48, 48}, 42, Color(1.0f, 0.86f, 0.3f, 1));
      break;
  }
  return c.ToTexture(TextureWrapMode::Clamp);
}

ParticleSystem& Emitter(const std::string& name, Transform& parent, Vec3 at, int kind, bool looping) {
  GameObject& g = GameObject::Create(name, &parent);
  g.transform().localPosition = at;
  g.transform().SetLocalEulerAngles({-90, 0, 0});  // emit upwards
  auto& ps = g.AddComponent<ParticleSystem>();
  ps.main.loop = looping;
  ps.main.duration = looping ? 1.0f : 0.4f;
  ps.main.playOnAwake = false;
  ps.main.startLifetime = MinMaxFloat(1.2f, 1.6f);
  ps.main.startSpeed = MinMaxFloat(0.16f, 0.24f);
  ps.main.startSize = MinMaxFloat(0.05f, 0.075f);
  ps.main.startRotation = MinMaxFloat(-15.0f, 15.0f);
  ps.main.maxParticles = 60;
  ps.shape.shapeType = ParticleShapeType::Cone;
  ps.shape.angle = 12.0f;
  ps.shape.radius = 0.03f;
  // With a zero rate the burst is the only source of particles, ten of them for an emitter that
  // does not loop.
  ps.emission.rateOverTime = 0.0f;
  ps.emission.bursts = {ParticleBurst{0.0f, looping ? 1 : 10, 1, 0.01f}};
  ps.overLifetime.enabled = true;
  ps.overLifetime.endColor = Color(1, 1, 1, 0);
  ps.overLifetime.endSize = 1.3f;
  auto material = Material::Create(shaders::kParticlesAlpha, name);
  material->SetTexture("_BaseMap", Emoji(kind));
  ps.SetSharedMaterial(material);
  return ps;
}

}  // namespace

void BuildEmojiOverlay(Transform& camera) {
  GameObject& overlay = GameObject::Create("EmojiCanvas", &camera);
  // The right edge, from below the middle up to the top third: clear of the gauge at the
  // bottom and of the face at the centre.
  const Vec3 base(0.29f, -0.18f, 1.6f);
  ParticleSystem& perfect = Emitter("Perfect", overlay.transform(), base, 1, false);
  ParticleSystem& good = Emitter("Good", overlay.transform(), base, 0, false);
  auto& canvas = overlay.AddComponent<game::EmojiCanvas>();
  // An entry's index equals its picture kind, and each emitter sits 0.01 farther from the camera
  // than the one before, so their origins do not share one depth.
  for (int kind = 0; kind < 3; ++kind)
    canvas.emojiParticle.emplace_back(
        Emitter("Emoji" + std::to_string(kind), overlay.transform(), base + Vec3(0.0f, 0.0f, 0.01f * float(kind)), kind, false));
  canvas.perfectStarFX = Emitter("Stars", overlay.transform(), base + Vec3(-0.05f, 0.2f, 0), 4, false);
  canvas.HeartExplosion = Emitter("Hearts", overlay.transform(), base + Vec3(-0.05f, 0.1f, 0), 3, false);
  // The recap's explosion: bursts of hearts round the middle of the picture, over the post.
  GameObject& explosion = GameObject::Create("ExplosionPoint", &overlay.transform());
  explosion.transform().localPosition = {0.0f, 0.05f, 1.8f};
  canvas.explosionPoint = explosion.transform();
  canvas.heartNum = 6;
  canvas.heartBurst = HeartBurstTemplate();
  (void)perfect;
  (void)good;
  // Disables the component alone; the overlay object and its emitters stay active.
  canvas.SetEnabled(false);
}

}  // namespace content
