#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

// On each rack hanger: which level its garment leads to.
class DetectClothesReference : public engine::Component {
 public:
  int SceneNumber = 0;
  int ClothesNumOnRack = 0;
  std::vector<std::string> ClothesName;
  bool ClotheHide = false;
  bool isVIP = false;
  std::string VIPName;
};

}  // namespace game
