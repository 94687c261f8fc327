#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "game/economy/flying_coins.h"
#include "game/economy/payout.h"
#include "game/flow/step.h"

namespace engine {
class Animator;
class Button;
class Camera;
class ParticleSystem;
class RawImage;
class RectTransform;
class RenderTexture;
class SkinnedMeshRenderer;
class Slider;
class Sprite;
class Text;
class Texture2D;
class UIImage;
}  // namespace engine

namespace game {

class TakeCamera;

// The level's last step: posts the picture to the feed, lets the model react to the result,
// counts followers and likes up, pays (three times as much after a rewarded ad), moves the
// hair/accessory/belt unlock track and starts the next day. It never hands back to the
// sequencer; the day ends through GameManager::NextLevel.
class Outro : public Step, public CoinReceiver {
 public:
  // --- settings ---
  int failNumberToLose = 2;
  engine::Ref<engine::ParticleSystem> endConfettiFX;
  engine::Ref<engine::SkinnedMeshRenderer> tops, hoodie;
  bool forceHappy2 = false;
  engine::Ref<engine::GameObject> recapUI;
  // One coin of the flight (a FlyingCoins): it flies from moneyPoint to coinImage and counts on
  // arrival.
  engine::Template flyingCoin;
  engine::Ref<engine::Transform> moneyPoint;
  engine::Ref<engine::RectTransform> coinImage;
  engine::Ref<engine::GameObject> coinOriginObject;
  engine::Ref<engine::Text> coinOriginCount, collectedCash, likesCount;
  // Objects holding the sell buttons (plain and rewarded); sellButtonUnlocked is on the pop-up.
  engine::Ref<engine::GameObject> sellButton, sellButton2, sellButtonUnlocked;
  // The labels of the plain and the rewarded sell buttons (on the card and on the pop-up); they
  // are given the money each sell pays once the result is known.
  std::vector<engine::Ref<engine::Text>> sellLabels, rewardedSellLabels;
  engine::Template noAdsCanvas;
  // The post's picture: recapCamera draws the model into recapTexture when it is taken.
  std::shared_ptr<engine::RenderTexture> recapTexture;
  engine::Ref<engine::Camera> recapCamera;
  engine::Ref<engine::RawImage> pictureImage;
  engine::Ref<engine::Text> username;
  std::vector<std::shared_ptr<engine::Sprite>> icons;
  // The player's avatar as she looks now; without it, `icons` by the chosen character.
  std::function<std::shared_ptr<engine::Sprite>()> avatar;
  engine::Ref<engine::UIImage> icon;
  engine::Ref<engine::GameObject> unlockObject, commentObject;
  engine::Ref<engine::Slider> unlockSlider;
  engine::Ref<engine::Text> sliderText;
  engine::Ref<engine::UIImage> iconUI;
  std::vector<std::shared_ptr<engine::Sprite>> iconsLocked, iconsUnlocked;
  std::vector<engine::Ref<engine::UIImage>> unlockItem;
  engine::Ref<engine::Text> UnlockedText;
  engine::Ref<engine::Animator> unlockAnim;
  engine::Ref<engine::GameObject> ButtonForUnlockPopout, UnlockPopout;
  engine::Template flashPicture;
  engine::Ref<engine::GameObject> fader2;
  engine::Ref<engine::RectTransform> header;
  bool useSquidGameLose = false;
  engine::Ref<TakeCamera> changeCanvasMode;
  // The post's own comment line under the picture, and the notice shown when the picture could
  // not be written.
  engine::Ref<engine::Text> postComment;
  engine::Ref<engine::GameObject> saveFailedNotice;
  int likesInitialCount = 0;
  bool canSkipFriendsLikes = false;

  // --- state ---
  int numOfCoins = 0;
  int currentbalance = 0;
  int friend_ = 0;  // "friend" is a keyword
  int likes = 0;
  int friendInitialCount = 0;
  int unlockNumber = 0;
  bool sell = false;
  bool claimReward = false;
  bool canSkipCoin = false;
  bool skippedCoin = false;
  bool finished = false;
  engine::Ref<engine::Text> balanceText, friendsCount;
  engine::Ref<engine::Animator> balanceAnimator;
  // The picture as taken, shown in the recap and the feed; the file name it is saved as.
  std::shared_ptr<engine::Texture2D> picture;
  std::string pictureFile;
  // The last write's outcome once the worker reported it: 0 pending, 1 written, -1 failed.
  int pictureSaved = 0;

  void OnStepStart() override;
  engine::Routine RecapRoutine();
  engine::Routine moveSlider();
  engine::Routine FollowerCountPlus();
  engine::Routine LikesCountPlus();
  void AddFriendAndLikesCount(int starLevel);
  // A random comment for a star level 1..3, empty for any other.
  static std::string GetComment(int starLevel);
  void SavePicture();
  void SkipUnlock();
  void SkipFriendsLikes();
  void AddCoin() override;
  void SellButton();
  void SellButtonRewarded();
  void OutroNextButton();
  void RecapUINextButton();
  void ShowUnlockPanel();
  void OpenUnlockPanel();
  void InstantiateFlash();

  // The money of this level's payout.
  int PaidMoney() const { return numOfCoins * kMoneyPerCoin; }
  // True when the wrong adjustments of the level stay within failNumberToLose.
  bool GoodResult() const;

 protected:
  void Update() override;

 private:
  std::string HappyTrigger() const;
  void StageUnlock(const std::string& text, int toUnlock);
  void SaveLikes();
  void SetSellButtonsInteractable(bool value);
  // Writes the sums of the two sells on their buttons.
  void ShowSellOffers();
  void ShowBalance();
  engine::Routine CoinFlight();
  engine::Routine HideNotice(engine::Ref<engine::GameObject> notice);
  bool running_ = false;
  engine::Coroutine track_;
  // What each coin still in the air adds to the shown balance, in the order they were sent.
  std::deque<int> coinWorth_;
};

}  // namespace game
