/*
 * Keeps the registry of live renderers, the material slots with their ownership flags, and the
 * world-space box. materials_ and own_ run in parallel: whatever resizes or replaces one does the
 * same to the other. A flag is true only for a non-null material that counts as this renderer's
 * own. The shared setters clear flags, while material() and materials() copy slots not yet own and
 * set them, so later calls return the same instances.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
namespace {
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> all;
  return all;
}
}  // namespace

Renderer::Renderer() { Registry().push_back(this); }

Renderer::~Renderer() {
  auto& r = Registry();
  // Keeps the others in creation order, at a cost linear in the number of live renderers.
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// This is the live list, so creating or destroying a renderer while iterating over it invalidates
// the iterators.
const std::vector<Renderer*>& Renderer::all() { return Registry(); }

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  own_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    own_.push_back(false);
  } else {
    materials_[0] = std::move(material);
    own_[0] = false;
  }
}

std::shared_ptr<Material> Renderer::material() {
  if (materials_.empty()) {
    materials_.push_back(Material::Create(shaders::kLit, "Default (Instance)"));
    own_.push_back(true);
  } else if (!materials_[0]) {
    materials_[0] = Material::Create(shaders::kLit, "Default (Instance)");
    own_[0] = true;
  } else if (!own_[0]) {
    materials_[0] = Material::Instantiate(*materials_[0]);
    own_[0] = true;
  }
  return materials_[0];
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  SetSharedMaterial(std::move(material));
  // SetSharedMaterial guarantees that slot 0 exists; a null material stays not own.
  own_[0] = materials_[0] != nullptr;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i) {
    if (own_[i] || !materials_[i]) continue;
    materials_[i] = Material::Instantiate(*materials_[i]);
    own_[i] = true;
  }
  return materials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  own_.assign(materials_.size(), true);
  for (size_t i = 0; i < materials_.size(); ++i)
    if (!materials_[i]) own_[i] = false;
}

Bounds Renderer::bounds() const {
  const Bounds local = localBounds();
  const Mat4 m = transform().localToWorldMatrix();
  // Transform the box's centre and the absolute of the axes' extents (exact for an AABB).
  const Vec3 c = Vec3(m * Vec4(local.center, 1.0f));
  // A quarter turn about z with extents (2, 1, 0) gives |(0, 2, 0)| + |(-1, 0, 0)| = (1, 2, 0).
  Vec3 e(0.0f);
  for (int axis = 0; axis < 3; ++axis)
    e += glm::abs(Vec3(m[axis]) * local.extents[axis]);
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}

bool Renderer::isVisible() const { return isActiveAndEnabled(); }

void Renderer::CopyRendererSettings(const Renderer& other) {
  // Copies share the assets; own instances stay with the original.
  materials_ = other.materials_;
  own_.assign(materials_.size(), false);
  sortingOrder = other.sortingOrder;
}

}  // namespace engine
