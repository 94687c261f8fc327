#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/sprite.h"
#include "game/flow/level.h"

namespace engine {
class Material;
class UIImage;
}  // namespace engine

namespace game {

// Dresses the three rack hangers from the rack record: shows each slot's garment pieces with
// their materials, mirrors them on the model that copies the hangers, and tells each hanger which
// level it leads to.
class FleaIntro : public engine::Component {
 public:
  engine::Ref<engine::GameObject> clothesH1, clothesH2, clothesH3;
  int levelNum1 = 0, levelNum2 = 0, levelNum3 = 0;
  engine::Ref<engine::GameObject> clothesRack, clotheTest1;  // carried, not read
  engine::Ref<engine::GameObject> clothesModel;
  std::vector<engine::Ref<engine::GameObject>> clothes1, clothes2, clothes3;
  std::vector<engine::Ref<engine::GameObject>> clotheTemp1, clotheTemp2, clotheTemp3;
  engine::Ref<engine::UIImage> vip1, vip2, vip3;
  bool isThereVIP = false;
  std::shared_ptr<engine::Sprite> vipSprite;
  // Turns the rack record's material names into materials (the content's library).
  std::function<std::shared_ptr<engine::Material>(const std::string&)> materialLibrary;

  // Slot `index` (1..3): shows clothesName[i] under clothesParent[i] on that hanger with material
  // mat[i], on the mirror model too, and records the level, the VIP flag and the VIP name.
  void spawnClothes(const std::vector<std::string>& clothesParent,
                    const std::vector<std::string>& clothesName, int index,
                    const std::vector<MaterialRef>& mat, int level, bool isVip,
                    const std::string& VIPName);
  // Shows the objects of clothes1..3 for slot 0..2.
  void onTapToTurnOn(int slot);
  // Hides all of clothes1..3 and shows the hanger pieces again.
  void onTapToTurnOff();

 protected:
  void Update() override;
};

}  // namespace game
