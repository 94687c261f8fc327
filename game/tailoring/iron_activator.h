#pragma once

#include "engine/core/component.h"

namespace game {

class Ironing;

// On the steamer's trigger volume: tells the ironing step whether the steamer touches the
// garment (any collider it overlaps).
class IronActivator : public engine::Component {
 public:
  engine::Ref<Ironing> ironingScript;

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  int overlaps_ = 0;
};

}  // namespace game
