#pragma once

#include "engine/core/component.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace engine {
class UIImage;
}

namespace game {

class Painter;

// The steamer's heat gauge. While it runs, holding the steamer still heats it and moving cools
// it; a full gauge burns the garment (fire, an angry face, one wrong result), empties the gauge
// and switches the steamer off until the finger is pressed again.
class IronLoader : public engine::Component {
 public:
  static constexpr float kBurnAt = 0.99f;

  float value = 0.0f;
  float speedMultiplier = 1.0f;
  engine::Ref<engine::UIImage> filler;
  engine::Template fireFX;
  engine::Ref<engine::Transform> fireSpawnPoint;
  engine::Ref<Painter> painterScript;
  bool isActivated = false;
  float speed = 1.0f;
  engine::Vec3 lastMousePos{0.0f};

  int burns() const { return burns_; }

 protected:
  void Update() override;

 private:
  void Burn();
  int burns_ = 0;
};

}  // namespace game
