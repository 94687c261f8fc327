#pragma once

// The stylised model, built from parts that all sit in model space (feet on y = 0, facing -Z,
// see body_proportions.h), so a character is its parts as children at the identity pose.
// Every call builds its result once and hands out the same shared object afterwards; indices
// out of range give null and a log line.
//
// Materials: the body uses SkinMaterial (the "Skin" shader, base "_texture2D", tattoo layers
// "_texture2D_1".."_texture2D_4" left empty); the head uses HeadMaterial (the same shader with
// the face in layer 1); hair, accessories and the default outfit use "Lit".

#include <memory>
#include <string_view>

#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace content {

// Where each body region lies in the body's uv square (tattoo layers are drawn to match).
// Torso: u around from the centre back (front at the middle), v up from the hip to the neck.
// Legs: u around from the inner seam, v up from the ankle to the hip. Arms: u along the arm from
// the shoulder to the fingertips, v around from under the arm. Feet: u around, v heel to toe.
namespace body_uv {
inline constexpr engine::Rect kTorso{0.0f, 0.5f, 0.5f, 0.5f};
inline constexpr engine::Rect kLegLeft{0.0f, 0.0f, 0.25f, 0.5f};
inline constexpr engine::Rect kLegRight{0.25f, 0.0f, 0.25f, 0.5f};
inline constexpr engine::Rect kArmLeft{0.5f, 0.875f, 0.5f, 0.125f};
inline constexpr engine::Rect kArmRight{0.5f, 0.75f, 0.5f, 0.125f};
inline constexpr engine::Rect kFootLeft{0.5f, 0.5f, 0.25f, 0.25f};
inline constexpr engine::Rect kFootRight{0.75f, 0.5f, 0.25f, 0.25f};
}  // namespace body_uv

inline constexpr int kSkinCount = 8;
inline constexpr int kHeadCount = 8;
inline constexpr int kHairCount = 7;
inline constexpr int kNecklaceCount = 6;
inline constexpr int kBootsCount = 4;
inline constexpr int kArmAccessoryCount = 5;
inline constexpr int kLegAccessoryCount = 2;

// The body without head: torso, neck, arms with mitten hands, legs and bare feet.
std::shared_ptr<engine::Mesh> BodyMesh();

// Skin tones 1 (lightest) .. 8 (deepest).
engine::Color SkinTone(int skinIndex);
// The tone with a faint mottling (tileable), the base layer of body and head.
std::shared_ptr<engine::Texture2D> SkinBaseTexture(int skinIndex);
// "Skin" shader with the tone baked into "_texture2D" and empty tattoo layers.
std::shared_ptr<engine::Material> SkinMaterial(int skinIndex);

enum class TattooKind { Chest, Arm, Leg, Belly };
// The skin layer each kind of tattoo is meant for ("_texture2D_1".."_texture2D_4").
std::string_view TattooLayerProperty(TattooKind kind);
// Line and shape art with alpha, laid out in the body's uv square. Valid indices: chest 1..7,
// arm 1..6, leg 1..8, belly 0..2.
std::shared_ptr<engine::Texture2D> TattooTexture(TattooKind kind, int index);
int TattooFirstIndex(TattooKind kind);
int TattooLastIndex(TattooKind kind);

// Heads 1..8: different face shapes; the face is a texture drawn for the same uv layout
// (u around from the back of the head, front at u = 0.5; v up from the chin).
std::shared_ptr<engine::Mesh> HeadMesh(int headIndex);
std::shared_ptr<engine::Texture2D> FaceTexture(int headIndex);
// "Skin" shader with the skin tone as base and the face in "_texture2D_1".
std::shared_ptr<engine::Material> HeadMaterial(int headIndex, int skinIndex);

// Hair styles 1..7: bob, long straight, ponytail, bun, curly, pixie, braids. uv v runs from the
// tips (0) to the roots (1) so a two-tone colour fades along the hair.
std::shared_ptr<engine::Mesh> HairMesh(int styleIndex);
// Hair colours by the catalogue's names ("black", "blonde", "pinkBlue", ...): two-part names
// fade from the first colour at the roots to the second at the tips. Unknown: brown, logged.
std::shared_ptr<engine::Material> HairMaterial(std::string_view colorName);

// The colour each hair style is worn in on the model (a HairMaterial name).
std::string_view HairStyleColour(int styleIndex);

// A round portrait (head, hair and shoulders from the front, on `background`, clear outside the
// disc) of `size` pixels square, for the character choice. Made once per set of arguments.
std::shared_ptr<engine::Texture2D> CharacterPortrait(int headIndex, int skinIndex, int hairStyle,
                                                     engine::Color background, int size = 192);

// Accessories carry their colours per vertex; draw them with AccessoryMaterial.
std::shared_ptr<engine::Mesh> NecklaceMesh(int index);      // 1..6
std::shared_ptr<engine::Mesh> BootsMesh(int index);         // 1..4, both feet
std::shared_ptr<engine::Mesh> ArmAccessoryMesh(int index);  // 1..5, bracelets and gloves
std::shared_ptr<engine::Mesh> LegAccessoryMesh(int index);  // 1..2
std::shared_ptr<engine::Material> AccessoryMaterial();
// The themed outfit's worn pieces: a gold tiara with a red stone over the brow, and a red
// ribbon choker with a gold crescent.
std::shared_ptr<engine::Mesh> ThemeTiaraMesh();
std::shared_ptr<engine::Mesh> ThemeChokerMesh();

// What the model wears before the level's garment: a fitted top and shorts.
struct Outfit {
  std::shared_ptr<engine::Mesh> topMesh;
  std::shared_ptr<engine::Material> topMaterial;
  std::shared_ptr<engine::Mesh> bottomMesh;
  std::shared_ptr<engine::Material> bottomMaterial;
};
const Outfit& DefaultOutfit();

}  // namespace content
