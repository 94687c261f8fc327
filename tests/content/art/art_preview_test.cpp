// Renders the art through the real GL backend into preview pictures and checks them coarsely.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "content/art/character_parts.h"
#include "content/art/fabrics.h"
#include "content/art/garments.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/content/art/preview_stage.h"

namespace content::test {
namespace {

using namespace engine;

class ArtPreview : public PreviewTest {};

void Place(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, Vec3 at) {
  auto& go = GameObject::Create(mesh->name);
  go.transform().SetPosition(at);
  auto& r = go.AddComponent<SkinnedMeshRenderer>();
  r.SetSharedMesh(mesh);
  r.SetSharedMaterial(material);
}

TEST_F(ArtPreview, Body) {
  Place(BodyMesh(), SkinMaterial(3), {0, 0, 0});
  const Image front = Shoot({0, 1.0f, -3.2f}, {0, 0.88f, 0}, 35.0f, 300, 500);
  const Image quarter = Shoot({2.2f, 1.0f, -2.3f}, {0, 0.88f, 0}, 35.0f, 300, 500);
  const Image side = Shoot({3.2f, 1.0f, 0.0f}, {0, 0.88f, 0}, 35.0f, 300, 500);
  const Image back = Shoot({0.0f, 1.3f, 3.2f}, {0, 0.88f, 0}, 35.0f, 300, 500);
  Save(SideBySide({front, quarter, side, back}), "art_body.png");
  EXPECT_GT(CountNonBackdrop(front, 0, 0, front.width, front.height), 5000);
}

// Every garment on a body, for looking at (not one of the shipped previews).
TEST_F(ArtPreview, Wardrobe) {
  std::vector<std::string> names(GarmentNames().begin(), GarmentNames().end());
  int w = 160, h = 300;
  Vec3 eye{0.9f, 1.1f, -3.0f}, at{0, 0.85f, 0};
  float fov = 36.0f;
  if (const char* only = std::getenv("ART_ONLY")) {
    names.clear();
    std::string s = only;
    for (size_t p = 0; p != std::string::npos;) {
      const size_t q = s.find(',', p);
      names.push_back(s.substr(p, q == std::string::npos ? q : q - p));
      p = q == std::string::npos ? q : q + 1;
    }
    w = 400, h = 500, fov = 20.0f;
    if (const char* e = std::getenv("ART_EYE")) std::sscanf(e, "%f,%f,%f,%f", &eye.x, &eye.y, &eye.z, &at.y);
  }
  std::vector<Image> row, rows;
  int k = 0;
  for (const std::string& n : names) {
    auto body = BodyMesh();
    Place(body, SkinMaterial(2), {0, 0, 0});
    auto mat = Material::Create(shaders::kLit, "Plain");
    mat->SetColor("_BaseColor", Color::FromBytes(90, 120, 200));
    mat->SetCullMode(std::getenv("ART_CULL") ? CullMode::Back : CullMode::Off);
    auto gm = GarmentMesh(n);
    if (std::getenv("ART_PARTS")) {
      // Tint each piece (runs of vertices between uv islands) to tell them apart.
      auto copy = std::make_shared<Mesh>(*gm);
      std::vector<Color> cols(size_t(copy->vertexCount()), Color::white());
      const Color palette[] = {Color::white(), Color::red(), Color::green(), Color::yellow(),
                               Color(1, 0, 1), Color(0, 1, 1), Color(1, 0.5f, 0)};
      int piece = 0;
      for (int i = 1; i < copy->vertexCount(); ++i) {
        if (glm::length(copy->uv()[size_t(i)] - copy->uv()[size_t(i - 1)]) > 0.2f &&
            glm::length(copy->vertices()[size_t(i)] - copy->vertices()[size_t(i - 1)]) > 0.05f)
          ++piece;
        cols[size_t(i)] = palette[piece % 7];
      }
      copy->SetColors(cols);
      gm = copy;
      if (!std::getenv("ART_BODY")) DestroyImmediate(*GetRootObjects().back());
    }
    Place(gm, mat, {0, 0, 0});
    row.push_back(Shoot(eye, at, fov, w, h));
    for (GameObject* go : GetRootObjects())
      if (go->name != "Key light" && go->name != "Fill light") DestroyImmediate(*go);
    if (++k % 8 == 0 || k == int(names.size())) {
      rows.push_back(SideBySide(row));
      row.clear();
    }
  }
  int sheetW = 0;
  for (const Image& r : rows) sheetW = std::max(sheetW, r.width);
  Image sheet(sheetW, rows[0].height * int(rows.size()), 3);
  for (size_t r = 0; r < rows.size(); ++r)
    for (int y = 0; y < rows[r].height; ++y)
      for (int x = 0; x < rows[r].width; ++x)
        for (int c = 0; c < 3; ++c)
          sheet.At(x, int(rows.size() - 1 - r) * rows[r].height + y)[c] = rows[r].At(x, y)[c];
  Save(sheet, "art_wardrobe.png");
}

Image Stack(const std::vector<Image>& rows) {
  int w = 0, h = 0;
  for (const Image& r : rows) w = std::max(w, r.width), h += r.height;
  Image sheet(w, h, 3);
  int y0 = h;
  for (const Image& r : rows) {
    y0 -= r.height;
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x)
        for (int c = 0; c < 3; ++c) sheet.At(x, y0 + y)[c] = r.At(x, y)[c];
  }
  return sheet;
}

void ClearScene() {
  for (GameObject* go : GetRootObjects())
    if (go->name != "Key light" && go->name != "Fill light") DestroyImmediate(*go);
}

TEST_F(ArtPreview, Fabrics) {
  std::vector<Image> row, rows;
  const char* garment = std::getenv("ART_GARMENT") ? std::getenv("ART_GARMENT") : "Skirt_Midi";
  for (std::string_view m : FabricMaterialNames()) {
    Place(BodyMesh(), SkinMaterial(3), {0, 0, 0});
    Place(GarmentMesh(garment), FabricMaterial(m), {0, 0, 0});
    row.push_back(Shoot({0.3f, 1.0f, -1.6f}, {0, 0.75f, 0}, 30.0f, 150, 200));
    ClearScene();
    if (row.size() == 9) rows.push_back(SideBySide(row)), row.clear();
  }
  if (!row.empty()) rows.push_back(SideBySide(row));
  Save(Stack(rows), "art_fabrics.png");
}

}  // namespace
}  // namespace content::test
