// The outfit the model wears before the level's garment: a fitted crop top and shorts, built
// like the garments (so they carry the same four blend shapes) but closer to the skin than any
// of them.

#include "content/art/character_parts.h"
#include "content/art/fabrics.h"
#include "content/art/garment_catalogue.h"

namespace content {

using garment::OutfitMesh;

const Outfit& DefaultOutfit() {
  static const Outfit outfit{OutfitMesh("Default_Top"), FabricMaterial("Cotton_White"),
                             OutfitMesh("Default_Shorts"), FabricMaterial("Cotton_Navy")};
  return outfit;
}

}  // namespace content
