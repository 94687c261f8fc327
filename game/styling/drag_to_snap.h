#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "game/styling/object_snapper.h"

namespace game {

// Lets the finger carry its object (a decoration) toward the snap chain of its ObjectSnapper:
// a press on or near the object picks it up, and while the finger is held the object follows it
// on the plane through the object that faced the camera at the press. The plane stays put in the
// world while the camera moves (a step's camera still blending in), so a carried piece keeps its
// depth and cannot be pushed behind the garment, out of the chain's reach. Once it is within
// `catchDistance` of the chain's next point, the snapper is switched on and pulls it in while the
// finger stays down; from then on the finger no longer moves it. Let go farther away and it stays
// where it was dropped, to be picked up again.
class DragToSnap : public engine::Component {
 public:
  engine::Ref<ObjectSnapper> snapper;
  // How near the press must land to the object on screen, as a share of the screen height.
  float grabRadius = 0.09f;
  float catchDistance = 0.08f;

  // Sews the object on at once where its chain ends, unless it is done already (a confirm
  // without carrying it there).
  void SewOn();
  // Puts the object back at `position` and `rotation`, loose, unless its chain is already done.
  void PlaceLoose(const engine::Vec3& position, const engine::Quat& rotation);
  bool caught() const { return caught_; }
  bool dragging() const { return dragging_; }
  // The chain has reached its last point.
  bool snapped() const;

 protected:
  void Update() override;

 private:
  bool PlanePoint(engine::Vec3& out) const;

  bool dragging_ = false, caught_ = false;
  engine::Vec3 grabOffset_{0.0f};
  engine::Vec3 planePoint_{0.0f}, planeNormal_{0.0f, 0.0f, 1.0f};  // the drag plane, in the world
};

}  // namespace game
