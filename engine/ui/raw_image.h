#pragma once

#include <memory>
#include <tuple>

#include "engine/ui/graphic.h"

namespace engine {

class Texture;

// A texture drawn straight into its rect (render textures, photos, generated pictures); uvRect
// picks the part of the texture shown.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

 protected:
  void OnPopulateMesh(UIMesh& mesh, const Rect& rect, const MeshContext& context) override;
  bool StateChanged() override;

 private:
  std::tuple<const Texture*, Rect, Color> last_{};
};

}  // namespace engine
