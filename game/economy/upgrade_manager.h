#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"

namespace engine {
class CanvasGroup;
class Renderer;
class Sprite;
class Text;
class UIImage;
class VirtualCamera;
}  // namespace engine

namespace game {

class DecorationStages;

// The player's money and the room's three upgrade tracks (floor, wall, decorations). Each track
// has a level from 0 to its last look; a level costs money or, when the player is short, one
// rewarded advertisement. Owns the room screen and the balance-changed notification.
class UpgradeManager : public engine::Component {
 public:
  static inline engine::Ref<UpgradeManager> instance;
  // Raised after the saved balance changed through this manager; displays re-read "balance".
  static inline engine::Event<> UpdateBalance;

  // --- settings ---
  // The floor and wall parents carry a TextureList (one material per level); all three carry
  // an UpgradePrices.
  engine::Ref<engine::GameObject> floorParent, wallParent, decorationsParent;
  engine::Ref<engine::Renderer> floorRenderer, wallRenderer;
  engine::Ref<DecorationStages> decorationScript, wallDecorationScript, floorDecorationScript;
  engine::Ref<engine::GameObject> upgradeEnvironment, mainGameEnvironment;
  engine::Ref<engine::GameObject> gameMainObject, persistentPanel, upgradeUIPanel, fader, notif;
  // Without a menu camera, leaving the room gives every camera back the priority it had.
  engine::Ref<engine::VirtualCamera> menuOriginalCam, menuUpgradeCam;
  engine::Ref<engine::Text> balancetext;
  engine::Ref<engine::Text> floorLevelHeader, wallLevelHeader, decorHeaderLevel;
  // Their first child holds the price text.
  engine::Ref<engine::GameObject> floorPriceObject, wallPriceObject, decorPriceObject;
  engine::Ref<engine::CanvasGroup> floorBuyButton, wallBuyButton, decorBuyButton;
  // Price tags of decorations, floor and wall: an image with the price text as first child and
  // the coin icon as second, on a button.
  engine::Ref<engine::UIImage> price1, price2, price3;
  std::shared_ptr<engine::Sprite> RewardedSprite, origSprite;
  engine::Template noAdsCanvas;

  // --- state ---
  int balance = 0;
  int floorLevel = 0, wallLevel = 0, decorLevel = 0;
  int currentFloorPrice = 0, currentWallPrice = 0, currentDecorPrice = 0;

  bool CheckBalanceEnoughForItem(int cost);
  // Pays for a styling item the caller has checked; a cost above the balance is refused (logged)
  // so the balance never goes below 0.
  bool BuyCustomizeItem(int cost);
  // Adds earnings to the saved balance and tells the displays.
  void Earn(int amount);
  // The buy buttons: "decor", "wall" or "floor".
  void Buy(const std::string& item);
  void ToUpgradePanel();
  void ToMainMenupanel();
  void UpdateUI();
  void SyncLocalVariables();
  void SaveLocalVariables();
  // Puts the current looks on the floor and wall and shows the decorations up to their levels;
  // `item` is "decor", "wall", "floor" or "all" (every track not at its maximum).
  void UpdateDecorations(bool sparkle, const std::string& item);
  void ToggleEnvironment(bool mainEnvironment);

  // The highest level a track can reach (its number of looks or stages, minus one).
  int MaxLevel(const std::string& item) const;
  bool IsAtMax(const std::string& item) const;
  // The room screen is open (entered and not left).
  bool isRoomOpen() const { return roomOpen_; }

  // Development helpers.
  void AddManyCash();
  void RemoveCash();
  void ResetUpgradeLevel();

 protected:
  void Awake() override;

 private:
  int* LevelOf(const std::string& item);
  void OfferAd(const std::string& item);
  void AfterUpgrade(const std::string& item);
  void ShowAsAdOffer(engine::UIImage* tag, const char* location, bool panelShown, bool ready);
  engine::Routine EnterRoom();
  engine::Routine LeaveRoom();

  bool roomOpen_ = false;
  std::vector<std::pair<engine::Ref<engine::VirtualCamera>, int>> savedPriorities_;
};

// Where each track's ad offer is reported.
const char* UpgradeLocation(const std::string& item);

}  // namespace game
