#pragma once

// How each garment is put together from garment parts: one recipe per catalogue garment, plus
// the default outfit and the resizer parts, which are built the same way.

#include <memory>
#include <span>
#include <string_view>

#include "content/art/garment_parts.h"
#include "engine/render/mesh.h"

namespace content::garment {

enum class HangerParent { Upper, Lower, Full };

struct Recipe {
  std::string_view name;
  HangerParent parent;
  Shape (*build)(const BodyProportions& body);
};

// The catalogue garments, in catalogue order.
std::span<const Recipe> CatalogueRecipes();
// The resizer parts ("Flip_*").
std::span<const Recipe> ResizerRecipes();
// "Default_Top" and "Default_Shorts".
std::span<const Recipe> OutfitRecipes();
// Any of the above by name; null when there is none.
const Recipe* FindRecipe(std::string_view name);

// The default outfit's pieces ("Default_Top", "Default_Shorts"), built once (garments.cpp).
std::shared_ptr<engine::Mesh> OutfitMesh(std::string_view name);

}  // namespace content::garment
