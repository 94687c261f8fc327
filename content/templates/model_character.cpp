// The stylised model of the level template: body, head, every hair style and accessory (the
// character builder shows the chosen ones), and her own outfit.

#include "content/art/character_parts.h"
#include "content/templates/templates.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/texture.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/character/character_builder.h"

namespace content {

using namespace engine;

namespace {

// A head's face drawn over its skin tone, as one opaque texture for the head's lit material.
std::shared_ptr<Texture2D> HeadTexture(int index) {
  // One slot more than there are heads, because heads are numbered from 1 and index the array
  // directly. The index must not exceed kHeadCount.
  static std::shared_ptr<Texture2D> cache[kHeadCount + 1];
  if (cache[index]) return cache[index];
  auto face = FaceTexture(index);
  auto skin = SkinBaseTexture(index);
  // Without a face picture the result is a plain 64 by 64 skin texture.
  const int w = face ? face->width() : 64, h = face ? face->height() : 64;
  Image out(w, h, 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Samples at texel centres. The skin is read by UV because its size may differ from the
      // face's, which sets the output size and can be read texel by texel.
      const float u = (x + 0.5f) / float(w), v = (y + 0.5f) / float(h);
      Color base = skin ? skin->GetPixelBilinear(u, v) : SkinTone(index);
      Color top = face ? face->GetPixel(x, y) : Color::clear();
      // The face's alpha is the blend weight. At alpha 0.5, a face red of 1.0 over a skin red of
      // 0.6 gives 0.8.
      Color c = Color::Lerp(base, Color(top.r, top.g, top.b, 1.0f), top.a);
      std::uint8_t* p = out.At(x, y);
      // Adding 0.5 before the cut to an integer rounds to nearest; clamping first keeps the value
      // within a byte.
      p[0] = std::uint8_t(Mathf::Clamp01(c.r) * 255.0f + 0.5f);
      p[1] = std::uint8_t(Mathf::Clamp01(c.g) * 255.0f + 0.5f);
      p[2] = std::uint8_t(Mathf::Clamp01(c.b) * 255.0f + 0.5f);
      p[3] = 255;
    }
  cache[index] = std::make_shared<Texture2D>(std::move(out));
  return cache[index];
}

GameObject& Part(const std::string& name, Transform& parent, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material) {
  GameObject& g = GameObject::Create(name, &parent);
  g.AddComponent<MeshFilter>().sharedMesh = std::move(mesh);
  g.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
  return g;
}

// An option list whose element 0 is the "none" choice (an empty object).
void Options(const std::string& prefix, Transform& parent, int count,
             std::shared_ptr<Mesh> (*mesh)(int), game::CharacterBuilder::ObjectList& out) {
  GameObject& none = GameObject::Create(prefix + "None", &parent);
  none.SetActive(false);
  // The empty object takes place 0, so accessory number i ends up at index i of the list.
  out.emplace_back(none);
  for (int i = 1; i <= count; ++i) {
    GameObject& g = Part(prefix + std::to_string(i), parent, mesh(i), AccessoryMaterial());
    // Options start hidden; the character builder switches on the chosen one.
    g.SetActive(false);
    out.emplace_back(g);
  }
}

}  // namespace

// Fills the builder's lists in the order of the art's numbers, because a choice is stored as a
// position in them. Reordering or skipping an entry would shift the choices after it.
void BuildModelCharacter(Transform& model, game::CharacterBuilder& builder) {
  GameObject& body = GameObject::Create("Body", &model);
  auto& skin = body.AddComponent<SkinnedMeshRenderer>();
  skin.SetSharedMesh(BodyMesh());
  skin.SetSharedMaterial(SkinMaterial(1));
  builder.skinRenderer = skin;

  auto headMaterial = Material::Create(shaders::kLit, "Head");
  // Body and head both start from number 1, so their skin tones belong together.
  headMaterial->SetTexture("_BaseMap", HeadTexture(1));
  GameObject& head = Part("Head", model, HeadMesh(1), headMaterial);
  builder.headRenderer = head.GetComponent<MeshRenderer>();

  // The art counts from 1 but these lists from 0, so skin 1 is at index 0, and the same holds for
  // heads.
  for (int i = 1; i <= kSkinCount; ++i) builder.skinTextures.push_back(SkinBaseTexture(i));
  for (int i = 1; i <= kHeadCount; ++i) builder.headTextures.push_back(HeadTexture(i));
  auto tattoos = [](TattooKind kind, game::CharacterBuilder::TextureList& list) {
    // Index value 1 is "none"; the art's designs follow from value 2 on.
    list.push_back(nullptr);
    for (int i = TattooFirstIndex(kind); i <= TattooLastIndex(kind); ++i) list.push_back(TattooTexture(kind, i));
  };
  tattoos(TattooKind::Chest, builder.chestTattooTextures);
  tattoos(TattooKind::Arm, builder.armTattooTextures);
  tattoos(TattooKind::Leg, builder.legTattooTextures);
  tattoos(TattooKind::Belly, builder.bellyTattooTextures);

  // Hair has no empty choice, unlike the accessories below, so Hair1 is at index 0.
  for (int i = 1; i <= kHairCount; ++i) {
    GameObject& hair = Part("Hair" + std::to_string(i), model, HairMesh(i), HairMaterial(HairStyleColour(i)));
    hair.SetActive(false);
    builder.hairs.emplace_back(hair);
  }
  Options("Necklace", model, kNecklaceCount, &NecklaceMesh, builder.necklace);
  Options("Boots", model, kBootsCount, &BootsMesh, builder.boots);
  Options("ArmAccessory", model, kArmAccessoryCount, &ArmAccessoryMesh, builder.arms);
  Options("LegAccessory", model, kLegAccessoryCount, &LegAccessoryMesh, builder.legAcc);

  const Outfit& outfit = DefaultOutfit();
  // Her own two garments are left active, unlike the hair and accessories, so she is dressed from
  // the start.
  for (auto [name, mesh, material] : {std::tuple{"DefaultTop", outfit.topMesh, outfit.topMaterial},
                                      std::tuple{"DefaultBottom", outfit.bottomMesh, outfit.bottomMaterial}}) {
    GameObject& g = GameObject::Create(name, &model);
    g.tag = "DefaultCloth";
    auto& r = g.AddComponent<SkinnedMeshRenderer>();
    r.SetSharedMesh(mesh);
    r.SetSharedMaterial(material);
  }
}

}  // namespace content
