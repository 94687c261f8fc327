/*
 * Draws one quad from the texture, uvRect and color, the same three values StateChanged passes to
 * Track.
 */
#include "engine/ui/raw_image.h"

#include "engine/render/texture.h"

namespace engine {

bool RawImage::StateChanged() { return Track(last_, {texture.get(), uvRect, color}); }

void RawImage::OnPopulateMesh(UIMesh& mesh, const Rect& rect, const MeshContext&) {
  mesh.SetTexture(texture.get());
  mesh.AddQuad(rect, uvRect, color);
}

}  // namespace engine
