/*
 * Builds stylised street walkers out of small meshes parented to transforms and sets up the two
 * trigger-side objects that start and end their walk. Each template holds a builder that runs when
 * a copy is made, so the look is drawn per copy, while meshes and walk controllers are
 * function-local statics shared by the walkers. The walk clip finds limbs by child name, which
 * ties it to the hierarchy the walker builder creates. The street setup uses one width calculation
 * to size the box at the far end, so the limits on drift and side range must stay the same in
 * both.
 */
#include "content/templates/crowd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>

#include "content/art/mesh_builder.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/core/objects.h"
#include "game/thriftshop/graduating_students_student_info.h"
#include "game/flow/destroyer.h"
#include "game/flow/spawner.h"
#include "game/flow/walk_forward.h"

namespace content {

using namespace engine;

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr Rect kWholeUv{0.0f, 0.0f, 1.0f, 1.0f};

// Figure measures in metres for a walker of scale 1; the root's scale sets the height.
constexpr float kHipHeight = 0.9f;
// Shorter than the hip height by 0.04 m, which leaves room under the leg for the shoe: its centre
// sits at 0.9 - 0.86 = 0.04 and the sole reaches the ground.
constexpr float kLegLength = 0.86f;
constexpr float kShoulderHeight = 1.42f;
constexpr float kArmLength = 0.62f;
constexpr float kFigureHeight = 1.72f;
// Half the widest walker across its path (the skirt's hem, the arms' swing), at scale 1.08.
constexpr float kWalkerHalfGirth = 0.3f;

// One generator for all the draws here, seeded once on first use, so the crowd differs from run to
// run.
std::mt19937& Random() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}
float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(Random()); }

// --- shared meshes (white; each walker colours its parts through its own materials) ---

std::shared_ptr<Mesh> TubeMesh(const char* name, std::initializer_list<Vec3> path,
                               std::initializer_list<float> radii, int sides) {
  // Path points and radii pair up by index, so both lists need the same length. They are copied
  // into vectors to be handed to the builder as contiguous arrays.
  MeshBuilder mb;
  std::vector<Vec3> p(path);
  std::vector<float> r(radii);
  mb.AddTube(p, r, sides, false, true, kWholeUv);
  return mb.Build(name);
}

// Both variants are built on the first call, whichever is asked for, and then shared by later
// walkers. The colour comes from the material, so sharing the mesh does not tie looks together.
std::shared_ptr<Mesh> TorsoMesh(bool female) {
  static const std::shared_ptr<Mesh> woman = TubeMesh(
      "WalkerTorsoF", {{0, kHipHeight - 0.04f, 0}, {0, 1.08f, 0}, {0, 1.3f, 0}, {0, kShoulderHeight + 0.04f, 0}},
      {0.15f, 0.12f, 0.15f, 0.09f}, 8);
  static const std::shared_ptr<Mesh> man = TubeMesh(
      "WalkerTorsoM", {{0, kHipHeight - 0.04f, 0}, {0, 1.1f, 0}, {0, 1.34f, 0}, {0, kShoulderHeight + 0.05f, 0}},
      {0.15f, 0.16f, 0.2f, 0.1f}, 8);
  return female ? woman : man;
}

// Hangs from its pivot (the hip or the shoulder) down the pivot's -Y.
std::shared_ptr<Mesh> LegMesh() {
  static const std::shared_ptr<Mesh> mesh =
      TubeMesh("WalkerLeg", {{0, 0, 0}, {0, -kLegLength * 0.5f, 0}, {0, -kLegLength, 0}}, {0.075f, 0.06f, 0.045f}, 6);
  return mesh;
}
std::shared_ptr<Mesh> ArmMesh() {
  static const std::shared_ptr<Mesh> mesh =
      TubeMesh("WalkerArm", {{0, 0, 0}, {0, -kArmLength * 0.5f, 0}, {0, -kArmLength, 0}}, {0.05f, 0.04f, 0.035f}, 6);
  return mesh;
}
std::shared_ptr<Mesh> SkirtMesh() {
  static const std::shared_ptr<Mesh> mesh = TubeMesh(
      "WalkerSkirt", {{0, kHipHeight + 0.08f, 0}, {0, kHipHeight - 0.12f, 0}, {0, kHipHeight - 0.36f, 0}},
      {0.15f, 0.21f, 0.26f}, 10);
  return mesh;
}
std::shared_ptr<Mesh> ShoeMesh() {
  static const std::shared_ptr<Mesh> mesh = [] {
    MeshBuilder mb;
    mb.AddEllipsoid({0, 0, 0.04f}, {0.06f, 0.04f, 0.11f}, 4, 8, kWholeUv);
    return mb.Build("WalkerShoe");
  }();
  return mesh;
}
std::shared_ptr<Mesh> HairMesh(bool female) {
  static const std::shared_ptr<Mesh> woman = [] {
    MeshBuilder mb;
    // A cap over the head and a fall down the back.
    mb.AddEllipsoid({0, 0.03f, -0.01f}, {0.125f, 0.12f, 0.125f}, 5, 10, kWholeUv);
    mb.AddEllipsoid({0, -0.1f, -0.07f}, {0.11f, 0.17f, 0.06f}, 5, 8, kWholeUv);
    return mb.Build("WalkerHairF");
  }();
  static const std::shared_ptr<Mesh> man = [] {
    MeshBuilder mb;
    mb.AddEllipsoid({0, 0.045f, -0.01f}, {0.118f, 0.09f, 0.12f}, 4, 10, kWholeUv);
    return mb.Build("WalkerHairM");
  }();
  return female ? woman : man;
}

// --- looks ---

struct Look {
  Color skin, top, bottom, hair, shoes;
  // Uniform scale for the root, so limbs, offsets and walk bob grow with it.
  float height = 1.0f;
  float speed = 1.2f;
};

// The distribution includes both its ends, hence size - 1. The palette must not be empty, as that
// subtraction would wrap around to a huge index.
Color Pick(std::span<const Color> palette) {
  return palette[std::uniform_int_distribution<size_t>(0, palette.size() - 1)(Random())];
}

Look RandomLook(bool female) {
  static constexpr std::array<Color, 5> skins = {Color(0.98f, 0.84f, 0.72f), Color(0.93f, 0.75f, 0.6f),
                                                 Color(0.8f, 0.6f, 0.45f), Color(0.62f, 0.43f, 0.3f),
                                                 Color(0.42f, 0.28f, 0.2f)};
  static constexpr std::array<Color, 4> hairs = {Color(0.12f, 0.09f, 0.07f), Color(0.38f, 0.24f, 0.13f),
                                                 Color(0.82f, 0.66f, 0.38f), Color(0.6f, 0.2f, 0.12f)};
  static constexpr std::array<Color, 4> shoes = {Color(0.1f, 0.1f, 0.12f), Color(0.95f, 0.95f, 0.95f),
                                                 Color(0.45f, 0.3f, 0.2f), Color(0.75f, 0.2f, 0.3f)};
  Look look;
  look.skin = Pick(skins);
  look.hair = Pick(hairs);
  look.shoes = Pick(shoes);
  // Clothes in soft street colours: any hue, moderate saturation, bright enough to read.
  auto clothes = [] {
    const float h = Uniform(0.0f, 1.0f), s = Uniform(0.25f, 0.6f), v = Uniform(0.45f, 0.95f);
    // HSV to RGB, one channel per call: n shifts the hue so that 5, 3 and 1 give red, green and
    // blue. With h = 0, s = 0.5 and v = 0.8, red has k = 5, the minimum is -1, clamped to 0, and
    // the result is 0.8; green (k = 3) and blue (k = 1) both reach 1 and drop to 0.4, a soft red.
    auto channel = [&](float n) {
      const float k = std::fmod(n + h * 6.0f, 6.0f);
      return v - v * s * std::max(0.0f, std::min({k, 4.0f - k, 1.0f}));
    };
    return Color(channel(5.0f), channel(3.0f), channel(1.0f));
  };
  look.top = clothes();
  look.bottom = clothes();
  look.height = female ? Uniform(0.9f, 1.0f) : Uniform(0.97f, 1.08f);
  look.speed = Uniform(1.0f, 1.4f);
  return look;
}

// The position is relative to the parent. The name matters for limbs, since the walk clip looks
// them up by it.
GameObject& Part(const std::string& name, Transform& parent, const std::shared_ptr<Mesh>& mesh,
                 const std::shared_ptr<Material>& material, Vec3 position = Vec3(0.0f)) {
  GameObject& g = GameObject::Create(name, &parent);
  g.transform().localPosition = position;
  g.AddComponent<MeshFilter>().sharedMesh = mesh;
  g.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  return g;
}

// Makes a new material per call, so tinting one walker leaves the others alone.
std::shared_ptr<Material> Paint(const std::string& name, Color color) {
  auto m = Material::Create(shaders::kLit, name);
  m->SetColor("_BaseColor", color);
  return m;
}

void BuildWalker(GameObject& root, bool female) {
  const Look look = RandomLook(female);
  root.transform().localScale = Vec3(look.height);

  const auto skin = Paint("WalkerSkin", look.skin);
  const auto top = Paint("WalkerTop", look.top);
  const auto bottom = Paint("WalkerBottom", look.bottom);
  const auto shoes = Paint("WalkerShoes", look.shoes);

  // Groups what bobs with the body: torso, head, arms and skirt. The legs hang from the root
  // instead, so the feet do not rise and fall with it.
  GameObject& upper = GameObject::Create("Upper", &root.transform());
  Part("Torso", upper.transform(), TorsoMesh(female), top);
  GameObject& head = Part("Head", upper.transform(), primitives::Sphere(0.11f, 6, 10), skin, {0, 1.58f, 0});
  Part("Hair", head.transform(), HairMesh(female), Paint("WalkerHair", look.hair));
  const float shoulder = female ? 0.17f : 0.21f;
  for (int side : {-1, 1}) {
    // Women get bare arms and legs in the skin colour, men sleeves and trousers in the clothes'
    // colours.
    Part(side < 0 ? "ArmL" : "ArmR", upper.transform(), ArmMesh(), female ? skin : top,
         {float(side) * shoulder, kShoulderHeight, 0});
  }
  // With bare legs, the skirt is the part that shows a woman's bottom colour.
  if (female) Part("Skirt", upper.transform(), SkirtMesh(), bottom);
  for (int side : {-1, 1}) {
    GameObject& leg = Part(side < 0 ? "LegL" : "LegR", root.transform(), LegMesh(), female ? skin : bottom,
                           {float(side) * 0.09f, kHipHeight, 0});
    Part("Shoe", leg.transform(), ShoeMesh(), shoes, {0, -kLegLength, 0});
  }

  root.AddComponent<Animator>(female ? FemaleWalkController() : MaleWalkController());
  root.AddComponent<game::GraduatingStudents_StudentInfo>();  // each walks at her own pace
  root.AddComponent<game::WalkForward>().speed = look.speed;
  // A trigger, so the destroyer sees it while taps and ray casts pass through the crowd.
  auto& box = root.AddComponent<BoxCollider>(Vec3(0.5f, kFigureHeight, 0.35f), Vec3(0, kFigureHeight * 0.5f, 0));
  box.isTrigger = true;
}

// One stride: legs and arms swing in opposition, the upper body bobs twice per cycle.
std::shared_ptr<const AnimationClip> WalkClip(const char* name, float seconds, float legSwing, float armSwing,
                                              float bob) {
  // The lambda copies the swing and bob values because the clip outlives this call. n is the
  // position within the cycle. For the women's clip at n = 0.25, the sine is 1: the left leg is at
  // 24 degrees, the right at -24, and the body is at its lowest. At n = 0 and 0.5 the legs pass
  // each other and the body is 0.025 up.
  return std::make_shared<AnimationClip>(name, seconds, true, [=](GameObject& g, float, float n) {
    const float s = std::sin(n * kTwoPi);
    Transform& t = g.transform();
    auto swing = [&t](const char* part, float degrees) {
      // A part that is not found is skipped, so a renamed limb simply stops moving without an
      // error.
      if (Transform* p = t.Find(part)) p->SetLocalEulerAngles({degrees, 0.0f, 0.0f});
    };
    swing("LegL", legSwing * s);
    swing("LegR", -legSwing * s);
    // The signs are the reverse of the legs', so each arm swings with the opposite leg.
    swing("Upper/ArmL", -armSwing * s);
    swing("Upper/ArmR", armSwing * s);
    // Overwrites the whole local position each time, so the upper group must rest at the origin;
    // any offset given to it elsewhere would be lost.
    if (Transform* upper = t.Find("Upper")) upper->localPosition = {0.0f, bob * std::fabs(std::cos(n * kTwoPi)), 0.0f};
  });
}

std::shared_ptr<const AnimatorController> WalkController(const char* stateName, float seconds, float legSwing,
                                                         float armSwing, float bob) {
  auto c = std::make_shared<AnimatorController>(stateName);
  // Multiplies the state's playback speed through speedParameter below. The default of 1 keeps the
  // clip at its given length.
  c->AddParameter("idleSpeed", AnimatorParameterType::Float, 1.0f);
  c->AddState(stateName, WalkClip(stateName, seconds, legSwing, armSwing, bob)).speedParameter = "idleSpeed";
  return c;
}

}  // namespace

std::shared_ptr<const AnimatorController> FemaleWalkController() {
  // The state name comes from the spawner's own constant, so the two cannot drift apart. Clip,
  // state and controller all carry it.
  static const auto controller = WalkController(game::SPAWNER::kFemaleWalk, 0.95f, 24.0f, 18.0f, 0.025f);
  return controller;
}

std::shared_ptr<const AnimatorController> MaleWalkController() {
  static const auto controller = WalkController(game::SPAWNER::kMaleWalk, 1.05f, 28.0f, 22.0f, 0.03f);
  return controller;
}

std::vector<Template> CrowdWalkerTemplates() {
  std::vector<Template> walkers;
  for (int i = 0; i < kCrowdWalkerCount; ++i) {
    // Index 5, for example, becomes "WalkerM1": the number restarts at 0 for the men.
    const bool female = i < 4;
    // Captures just the sex; colours, height and speed are drawn when the builder runs, so two
    // copies of one template differ.
    walkers.push_back(Template{std::string(female ? "WalkerF" : "WalkerM") + std::to_string(i % 4),
                               [female](GameObject& root) { BuildWalker(root, female); }});
  }
  return walkers;
}

float StreetCrowdHalfWidth(const StreetCrowdSettings& settings) {
  Vec3 line = settings.to - settings.from;
  // Height is ignored: walkers are spread and steered on the ground plane.
  line.y = 0.0f;
  // The tangent grows without bound towards 90 degrees; at the 60 degree limit the drift is
  // already about 1.73 times the street's length.
  const float deviation = Mathf::Clamp(settings.deviation, 0.0f, 60.0f);
  // With the default settings: 1.0 side range + 10 * tan(4 degrees), about 0.7, + 0.3 girth gives
  // about 2.0 m either side.
  return std::max(0.0f, settings.sideRange) + glm::length(line) * std::tan(deviation * Mathf::Deg2Rad) +
         kWalkerHalfGirth;
}

void BuildStreetCrowd(Transform& street, const StreetCrowdSettings& settings) {
  Vec3 line = settings.to - settings.from;
  line.y = 0.0f;
  const float length = glm::length(line);
  // Written as a negated comparison so that a NaN length is refused too. Going on would divide by
  // a length near zero when the facing is computed.
  if (!(length > 0.01f)) {
    Log("BuildStreetCrowd: the street's ends are the same point, no crowd");
    return;
  }
  const Quat facing = QuatLookRotation(line / length);
  // Must match the limits in StreetCrowdHalfWidth; a wider angle here would let walkers pass
  // beside the destroyer's box.
  const float deviation = Mathf::Clamp(settings.deviation, 0.0f, 60.0f);
  const float sideRange = std::max(0.0f, settings.sideRange);

  GameObject& spawnerObject = GameObject::Create("CrowdSpawner", &street);
  spawnerObject.transform().localPosition = settings.from;
  spawnerObject.transform().localRotation = facing;
  auto& spawner = spawnerObject.AddComponent<game::SPAWNER>();
  spawner.characters = CrowdWalkerTemplates();
  spawner.deviation = deviation;
  spawner.sideRange = sideRange;

  // Wide enough for the widest start plus the drift of the widest heading over the street.
  const float halfWidth = StreetCrowdHalfWidth(settings) + 0.25f;
  GameObject& destroyerObject = GameObject::Create("CrowdDestroyer", &street);
  destroyerObject.transform().localPosition = settings.to;
  destroyerObject.transform().localRotation = facing;
  // The destroyer shares the spawner's facing, so the box's X lies across the path. With the
  // defaults it is about 4.5 m wide, and the centre at y = 2 makes it stand from the ground up to
  // 4 m.
  auto& box = destroyerObject.AddComponent<BoxCollider>(Vec3(2.0f * halfWidth, 4.0f, 1.0f), Vec3(0.0f, 2.0f, 0.0f));
  box.isTrigger = true;
  destroyerObject.AddComponent<game::DESTROYER>();
}

}  // namespace content
