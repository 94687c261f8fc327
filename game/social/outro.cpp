/*
 * Runs the end of a level as one long coroutine, RecapRoutine, which OnStepStart launches: it
 * works out the payout, takes the picture, rolls the followers and likes, then waits until a sell
 * button's ad callback sets sell. The payout is held in numOfCoins, from which PaidMoney derives
 * the sums, so it must be final before sell is set. The money is saved first; CoinFlight and
 * AddCoin then only bring the shown balance up to it. moveSlider drives the unlock track
 * alongside, and Update turns taps into skip requests. OutroNextButton closes the day once.
 */
#include "game/social/outro.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/picture_store.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/economy/coin_text.h"
#include "game/economy/unlock_system.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/saved_keys.h"
#include "game/flow/take_camera.h"
#include "game/social/emoji_canvas.h"
#include "game/services/haptic_manager.h"
#include "game/services/sound_manager.h"
#include "game/services/utils.h"
#include "game/social/gallery_manager.h"
#include "game/social/player_name.h"
#include "game/thriftshop/scenery_random.h"
#include "publisher/services.h"

namespace game {

using namespace engine;

namespace {

// Like the helpers below, this does nothing when its target is absent, so callers need no null
// checks of their own.
void Sound(int index) {
  if (auto* s = SoundManager::instance.get()) s->TriggerSound(index);
}
void Light() {
  if (auto* h = HapticManager::instance.get()) h->LightHaptic();
}
void Heavy() {
  if (auto* h = HapticManager::instance.get()) h->HeavyHaptic();
}
void SetText(const Ref<Text>& t, const std::string& value) {
  if (Text* text = t.get()) text->text = value;
}
int LevelCount() {
  GameManager* gm = GameManager::instance.get();
  return gm ? gm->levelCount : 0;
}
int PhotoCount() {
  GameManager* gm = GameManager::instance.get();
  return gm ? gm->photoCount : 0;
}
publisher::EventParams Params(std::initializer_list<std::pair<std::string, publisher::EventValue>> p) {
  return publisher::EventParams(p);
}
// A missing mesh reads as 0, which stays under the 50 that HappyTrigger asks for.
float Weight(const Ref<SkinnedMeshRenderer>& r, int shape) {
  const SkinnedMeshRenderer* mesh = r.get();
  return mesh ? mesh->GetBlendShapeWeight(shape) : 0.0f;
}
bool Shown(const Ref<SkinnedMeshRenderer>& r) {
  const SkinnedMeshRenderer* mesh = r.get();
  return mesh && mesh->gameObject().activeInHierarchy();
}

}  // namespace

// Without a GameManager the result counts as good. The limit itself still passes: with
// failNumberToLose at 2, two wrong adjustments are good and three are not.
bool Outro::GoodResult() const {
  GameManager* gm = GameManager::instance.get();
  return !gm || gm->numOfWrongAdjustments <= failNumberToLose;
}

void Outro::OnStepStart() {
  Step::OnStepStart();
  canSkipCoin = false;
  skippedCoin = false;
  running_ = true;
  if (GalleryManager* gallery = GalleryManager::instance.get()) friendsCount = gallery->followerCount;
  if (GameManager* gm = GameManager::instance.get()) {
    balanceAnimator = gm->balanceAnim;
    balanceText = gm->balanceText;
    // Coins fly to the balance's coin icon on the menu bar (its figure when it has none) unless
    // the scene names another target; landing on the figure would hide it as it counts.
    if (!coinImage)
      if (Text* t = balanceText.get()) {
        // The icon is looked up beside the figure, as a child named "Coin" of the same parent, so
        // renaming that object sends the coins to the figure instead.
        Transform* icon = t->transform().parent() ? t->transform().parent()->Find("Coin") : nullptr;
        coinImage = dynamic_cast<RectTransform*>(icon ? icon : &t->transform());
      }
  }
  if (Text* name = username.get()) ShowPlayerName(*name, Prefs::GetString(keys::Username, ""));
  const int iconIndex = Prefs::GetInt(keys::Icon, 0);
  if (UIImage* image = icon.get()) {
    // The avatar callback wins over the icon list; a saved index outside the list leaves the image
    // as it is.
    if (avatar) image->sprite = avatar();
    else if (iconIndex >= 0 && iconIndex < int(icons.size())) image->sprite = icons[size_t(iconIndex)];
  }
  // Stage 0 shows the balance, so the references are taken first.
  StartCoroutine(RecapRoutine());
  // Counts the unlocks already made: StageUnlock stores 1, 2 and then 3. Above 2 there is nothing
  // left to unlock, so the comment object keeps its place and the method ends here; otherwise the
  // number picks the locked icon of the next item.
  unlockNumber = Prefs::GetInt(keys::ToUnlock, 0);
  if (unlockNumber > 2) {
    Utils::SetVisible(sellButton, true);
    return;
  }
  Utils::SetVisible(commentObject, false);
  Utils::SetVisible(unlockObject, true);
  if (UIImage* i = iconUI.get())
    if (unlockNumber >= 0 && unlockNumber < int(iconsLocked.size())) i->sprite = iconsLocked[size_t(unlockNumber)];
}

// The tops decide first, and the hoodie is looked at only when the tops have neither the blend
// weight nor are shown. A weight of 50 or more on the tested shapes picks the "happy_" set, a mesh
// shown without it the "happy2_" set. With neither garment in play, forceHappy2 chooses.
std::string Outro::HappyTrigger() const {
  bool first;
  if (Weight(tops, 1) >= 50.0f) first = true;
  else if (Shown(tops)) first = false;
  else if (Weight(hoodie, 3) >= 50.0f || Weight(hoodie, 13) >= 50.0f) first = true;
  else if (Shown(hoodie)) first = false;
  else first = !forceHappy2;
  return first ? "happy_" + std::to_string(RandomInt(0, 5)) : "happy2_" + std::to_string(RandomInt(0, 2));
}

Routine Outro::RecapRoutine() {
  GameManager* gm = GameManager::instance.get();
  LevelManager* level = LevelManager::instance.get();
  // Stage 0: the displayed balance starts at the saved one.
  currentbalance = Prefs::GetInt(keys::balance, 0);
  ShowBalance();
  if (gm && gm->globalTarget)
    if (auto* a = gm->globalTarget->GetComponent<Animator>()) a->SetTrigger("out");
  co_await WaitForSeconds{1.0f};

  // Stage 1: the payout, the reaction and the picture.
  const bool good = GoodResult();
  // Has to be settled before ShowSellOffers and any PaidMoney call, as both read numOfCoins. With
  // coinsAfterWinning at 10, a good result makes 30 units, and a rewarded sell later makes 90.
  numOfCoins = level ? level->coinsAfterWinning : kDefaultCoinsAfterWinning;
  if (good) numOfCoins *= 3;
  SetText(collectedCash, CoinText(PaidMoney()));
  ShowSellOffers();
  Animator* character = level ? level->characterAnim.get() : nullptr;
  Animator* head = level ? level->headAnim.get() : nullptr;
  if (character) character->SetTrigger("paintToIdle");
  if (!good) {
    if (character) character->SetTrigger("cry");
    if (head) head->SetTrigger("sad");
  } else {
    if (character) character->SetTrigger(HappyTrigger());
    if (head) head->SetTrigger("happy");
  }
  Sound(5);
  if (good) {
    if (ParticleSystem* confetti = endConfettiFX.get()) confetti->Play();
    Heavy();
  }
  SavePicture();
  if (useSquidGameLose)
    if (RectTransform* h = header.get()) h->anchoredPosition = Vec2(h->anchoredPosition.x, -52.3f);
  co_await WaitForSeconds{0.9f};

  // Stages 2 to 6: followers and likes of the post.
  friendInitialCount = Prefs::GetInt(keys::friendCount, 0);
  SetText(friendsCount, std::to_string(friendInitialCount));
  SetText(likesCount, std::to_string(likesInitialCount) + " Likes");
  co_await WaitForSeconds{0.2f};
  // The rolls only add to the sums; FollowerCountPlus and LikesCountPlus put them on screen later.
  // The same four rolls are made whatever the result was, with level 3 counted twice.
  AddFriendAndLikesCount(1);
  Light();
  co_await WaitForSeconds{0.1f};
  co_await WaitForSeconds{0.05f};
  AddFriendAndLikesCount(2);
  Light();
  co_await WaitForSeconds{0.2f};
  AddFriendAndLikesCount(3);
  AddFriendAndLikesCount(3);
  Light();
  co_await WaitForSeconds{0.35f};

  // Stage 7: the new post in the feed while the followers count up.
  GalleryManager* gallery = GalleryManager::instance.get();
  if (gallery) {
    gallery->GalleryActiveState(true);
    // The same index SavePicture gave to ReloadGallery, so the feed lands on the post just taken.
    gallery->SnapTo(PhotoCount());
  }
  // Not awaited: the count runs on its own during the three seconds in which the feed is shown.
  StartCoroutine(FollowerCountPlus());
  Utils::SetVisible(fader2, true);
  co_await WaitForSeconds{3.0f};

  // Stage 8: the recap panel, until a sell flow finishes.
  if ((gallery = GalleryManager::instance.get())) gallery->GalleryActiveState(false);
  Utils::SetVisible(fader2, false);
  Utils::SetVisible(recapUI, true);
  if (TakeCamera* t = changeCanvasMode.get()) t->ChangeCanvasMode();
  // The audience's hearts; run here, since the comment switch may have just disabled the
  // overlay's own component.
  if (EmojiCanvas* emoji = EmojiCanvas::instance.get()) StartCoroutine(emoji->SpawnExplosion());
  SetText(postComment, GetComment(good ? 3 : 1));
  StartCoroutine(LikesCountPlus());
  // Must come before moveSlider starts, because a stage that ends in an unlock hides this button
  // again.
  Utils::SetVisible(sellButton, true);
  auto& services = publisher::Services::Get();
  // Asked once for the card's buttons and the event; SellButtonRewarded asks again at the press.
  const bool ready = services.IsRewardedAdReady();
  services.LogEvent(publisher::kAnalyticsTarget, "rvImpression",
                    Params({{"location", std::string("EndingReward")},
                            {"adReady", std::int32_t(ready ? 1 : 0)},
                            {"lastMissionID", std::int32_t(LevelCount() + 1)}}));
  if (!ready) SetSellButtonsInteractable(false);
  // The handle is kept so that SkipUnlock can stop the track.
  track_ = StartCoroutine(moveSlider());
  // No timeout: the recap stays here until SellButton's or SellButtonRewarded's callback sets the
  // flag. The rewarded one triples numOfCoins first, so each PaidMoney below already includes the
  // reward.
  co_await WaitUntil{[this] { return sell; }};

  // Stage 9: the money is saved before any coin flies.
  if (UpgradeManager* upgrades = UpgradeManager::instance.get()) upgrades->Earn(PaidMoney());
  else Prefs::SetInt(keys::balance, Prefs::GetInt(keys::balance, 0) + PaidMoney());
  PlayJournal::SetField("paid", PaidMoney());
  // The balance displays jumped to the new figure with the save; the coins bring it there.
  ShowBalance();
  // The card says what was paid, and nothing offers a sale any more: the pile of coins takes
  // the buttons' place, on the card and on the pop-up alike.
  SetText(collectedCash, CoinText(PaidMoney()));
  Utils::SetVisible(sellButton, false);
  Utils::SetVisible(sellButton2, false);
  Utils::SetVisible(sellButtonUnlocked, false);
  if (ParticleSystem* confetti = endConfettiFX.get()) confetti->Stop();
  SetText(coinOriginCount, CoinText(PaidMoney()));
  Utils::SetVisible(coinOriginObject, true);
  co_await WaitForSeconds{0.1f};

  // Stages 10 and 11: the coin flight; stage 12: the next day.
  co_await StartCoroutine(CoinFlight());
  OutroNextButton();
}

// Sends one coin for every three units of numOfCoins, 0.075 s apart. For 10 units that is three
// coins: the first is worth 3 + 1 = 4 units of kMoneyPerCoin, the others 3 each, together the full
// 10. This changes only the shown balance, since RecapRoutine has saved the money already.
Routine Outro::CoinFlight() {
  const int paid = PaidMoney();
  const int coins = numOfCoins / 3;
  int n = coins;
  int sent = 0;  // the money on the coins sent so far
  coinWorth_.clear();
  canSkipCoin = true;
  if (numOfCoins >= 3) {
    while (n >= 1) {
      // A coin is worth three coin units; the first also carries what the threes leave over,
      // so the coins add up to the payout and the shown balance ends on the saved one.
      const int worth = 3 * kMoneyPerCoin + (n == coins ? paid - coins * 3 * kMoneyPerCoin : 0);
      Ref<GameObject> coin;
      bool flies = false;
      if (flyingCoin && moneyPoint) {
        coin = Instantiate(flyingCoin, moneyPoint.get());
        if (auto* flying = coin->GetComponent<FlyingCoins>(); flying && coinImage) {
          flying->SetTarget(*coinImage, this);
          // Queued only for a coin that really has a target, because AddCoin takes one entry for
          // each arrival.
          coinWorth_.push_back(worth);
          flies = true;
        }
      }
      // Shows what is left before this coin is taken off; sent grows only at the end of the pass.
      SetText(coinOriginCount, CoinText(paid - sent));
      // A tap is noticed here, at the next coin. If 4 of 10 units are already in the air, the
      // balance gains the other 6 at once and the flying coin brings its 4 when it lands, so the
      // total is still 10.
      if (skippedCoin) {
        Sound(0);
        if (Animator* a = balanceAnimator.get()) a->SetTrigger("pop");
        Utils::SetVisible(coinOriginObject, false);
        // This coin and the ones not sent yet arrive at once; those in the air still count.
        currentbalance += paid - sent;
        ShowBalance();
        SaveLikes();
        SkipUnlock();
        // This pass's coin was made before the skip was seen, and its worth is part of the sum
        // just added. It is destroyed and its entry, the newest one, is taken off the back so that
        // it isn't counted twice.
        if (GameObject* c = coin.get()) DestroyImmediate(*c);
        if (flies) coinWorth_.pop_back();
        canSkipCoin = false;
        // Ends the loop after this pass: the decrement below takes n to -1.
        n = 0;
      }
      sent += worth;
      co_await WaitForSeconds{0.075f};
      n = n - 1;
    }
  } else {
    // Too little for a coin: the balance shows the payout at once.
    currentbalance += paid;
    ShowBalance();
  }
  SetText(coinOriginCount, "0");
  Utils::SetVisible(coinOriginObject, false);
  canSkipCoin = false;
  // RecapRoutine starts the next day right after this, so the pause gives the last coins time to
  // land.
  co_await WaitForSeconds{0.75f};
}

// Takes the oldest queued worth, which relies on coins landing in the order they were sent. With
// an empty queue a coin counts as a plain one of three units. Nothing is saved here.
void Outro::AddCoin() {
  if (Animator* a = balanceAnimator.get()) a->SetTrigger("pop");
  int worth = 3 * kMoneyPerCoin;
  if (!coinWorth_.empty()) {
    worth = coinWorth_.front();
    coinWorth_.pop_front();
  }
  currentbalance += worth;
  ShowBalance();
}

void Outro::ShowBalance() { SetText(balanceText, CoinText(currentbalance)); }

// Must run while numOfCoins still holds the plain payout. The rewarded label shows three times
// that sum, matching the factor SellButtonRewarded applies.
void Outro::ShowSellOffers() {
  for (const Ref<Text>& label : sellLabels) SetText(label, "Sell " + CoinText(PaidMoney()));
  for (const Ref<Text>& label : rewardedSellLabels) SetText(label, "\u25B6 Sell " + CoinText(PaidMoney() * 3));
}

// Adds one roll to friend_ and likes; a level outside 1 to 3 leaves both unchanged.
void Outro::AddFriendAndLikesCount(int starLevel) {
  // Upper bounds are exclusive, as the ranges were authored.
  switch (starLevel) {
    case 1:
      friend_ += RandomInt(1, 6);
      likes += RandomInt(3, 13);
      break;
    case 2:
      friend_ += RandomInt(12, 28);
      likes += RandomInt(20, 43);
      break;
    case 3:
      friend_ += RandomInt(40, 68);
      likes += RandomInt(60, 148);
      break;
    default:
      break;
  }
}

std::string Outro::GetComment(int starLevel) {
  static const std::vector<std::string> lines[3] = {
      {"Hmm. Needs more style I guess.", "I know you can do better next time."},
      {"Nice!\nWould love to try this style!", "Lovely! You know your outfit well!"},
      {"Gorgeous!\nYou have the style!", "This is GODLY!", "OMG!!\nLooks amazing!"}};
  if (starLevel < 1 || starLevel > 3) return {};
  const auto& list = lines[starLevel - 1];
  return list[size_t(RandomInt(0, int(list.size()) - 1))];
}

// Until here friend_ holds only this post's gain; the first line turns it into the new total, so
// the routine may run just once. With 100 followers and a gain of 130 it counts from 100 and ends
// on 230. The total is stored only after the last step.
Routine Outro::FollowerCountPlus() {
  friend_ += friendInitialCount;
  for (int shown = friendInitialCount; shown < friend_; ++shown) {
    SetText(friendsCount, std::to_string(shown));
    co_await WaitForSeconds{0.01f};
  }
  SetText(friendsCount, std::to_string(friend_));
  Prefs::SetInt(keys::friendCount, friend_);
}

// Counts from zero to the rolled sum and saves at the end; a skip in CoinFlight saves the same sum
// earlier.
Routine Outro::LikesCountPlus() {
  for (int shown = 0; shown < likes; ++shown) {
    SetText(likesCount, std::to_string(shown) + " Likes");
    co_await WaitForSeconds{0.01f};
  }
  SetText(likesCount, std::to_string(likes) + " Likes");
  SaveLikes();
}

// Stored under the photo count plus one, so the first post's likes are under 1. Repeated calls
// write the same key again.
void Outro::SaveLikes() {
  Prefs::SetInt(keys::likeCountID(PhotoCount() + 1), likes);
  PlayJournal::SetField("likes", likes);
}

void Outro::SkipFriendsLikes() {
  SetText(friendsCount, std::to_string(friend_));
  SetText(likesCount, std::to_string(likes) + " Likes");
  SaveLikes();
}

// Finds the rewarded buttons by "Rewarded" in their object names, so those names matter. Plain
// sell buttons are left alone and still let the recap go on.
void Outro::SetSellButtonsInteractable(bool value) {
  for (const Ref<GameObject>* holder : {&sellButton, &sellButtonUnlocked})
    if (GameObject* g = holder->get())
      for (Button* b : g->GetComponentsInChildren<Button>(true))
        if (b->gameObject().name.find("Rewarded") != std::string::npos) b->interactable = value;
}

// Two numbers are at work: unlockNumber, read when the step began, picks the icon and item to
// show, while toUnlock is the new count to store. For the hair these are 0 and 1. Sprites and
// items outside their lists are skipped, but the count is stored and the GameManager told all the
// same.
void Outro::StageUnlock(const std::string& text, int toUnlock) {
  if (UIImage* i = iconUI.get())
    if (unlockNumber >= 0 && unlockNumber < int(iconsUnlocked.size())) i->sprite = iconsUnlocked[size_t(unlockNumber)];
  if (unlockNumber >= 0 && unlockNumber < int(unlockItem.size()))
    if (UIImage* item = unlockItem[size_t(unlockNumber)].get()) item->gameObject().SetActive(true);
  SetText(UnlockedText, text);
  if (Animator* a = unlockAnim.get()) a->SetTrigger("Unlock");
  Heavy();
  SetText(sliderText, "100%");
  Prefs::SetInt(keys::ToUnlock, toUnlock);
  if (GameManager* gm = GameManager::instance.get()) {
    if (toUnlock == 1) gm->unlockHair();
    if (toUnlock == 2) gm->unlockAcce();
    if (toUnlock == 3) gm->unlockBelts();
  }
  Utils::SetVisible(ButtonForUnlockPopout, true);
}

namespace {
// One photo's run of the unlock slider, read by moveSlider and SkipUnlock alike. An item can take
// two photos: photo 1 stops at one half, and photo 2 starts from 0.5 and ends with the accessory.
// toUnlock counts only when unlockText is set.
struct TrackStage {
  bool hideSell;
  float startValue;  // negative: the slider's authored value
  float step;
  double stopAt;
  const char* unlockText;  // null: stops at one half
  int toUnlock;
};
// Indexed by photoCount 0..4.
constexpr TrackStage kTrack[5] = {
    {true, -1.0f, 0.02f, 0.99, "Hair Unlocked", 1},
    {false, -1.0f, 0.015f, 0.5, nullptr, 0},
    {true, 0.5f, 0.02f, 0.99, "Accessory Unlocked", 2},
    {false, -1.0f, 0.02f, 0.5, nullptr, 0},
    {true, 0.5f, 0.02f, 0.99, "Belt Unlocked", 3},
};
}  // namespace

Routine Outro::moveSlider() {
  const int count = PhotoCount();
  // From the sixth photo on there is no track, and the sell buttons stay as they are.
  if (count < 0 || count > 4) co_return;
  const TrackStage& stage = kTrack[count];
  if (stage.hideSell) {
    Utils::SetVisible(sellButton, false);
    Utils::SetVisible(sellButton2, false);
  }
  Slider* slider = unlockSlider.get();
  if (slider && stage.startValue >= 0.0f) slider->value = stage.startValue;
  // The slider is fetched anew after every frame, as it may be gone by then; without one the loop
  // ends and the unlock below still happens. The step is per frame, not per second: from 0.5 by
  // 0.02 it takes 25 frames to pass 0.99.
  while ((slider = unlockSlider.get()) && double(slider->value.get()) <= stage.stopAt) {
    slider->value = slider->value.get() + stage.step;
    SetText(sliderText, std::to_string(int(std::lround(slider->value.get() * 100.0f))) + "%");
    co_await NextFrame{};
  }
  // A half stage overshoots, for example from 0 by 0.015 to 0.51, which reads "51%", so the label
  // is set to an even 50% afterwards.
  if (stage.unlockText) StageUnlock(stage.unlockText, stage.toUnlock);
  else SetText(sliderText, "50%");
}

// Brings the track to its end state at once when the coin flight is skipped. A half stage needs
// only its label.
void Outro::SkipUnlock() {
  const int count = PhotoCount();
  if (count < 0 || count > 4) return;
  const TrackStage& stage = kTrack[count];
  if (!stage.unlockText) {
    SetText(sliderText, "50%");
    return;
  }
  // The track's own routine must not unlock a second time.
  if (track_) StopCoroutine(track_);
  StageUnlock(stage.unlockText, stage.toUnlock);
  Utils::SetVisible(sellButton, false);
  Utils::SetVisible(sellButton2, false);
}

// The flag is set in the callback, so the payout waits for the ad service to call back. The Ref
// makes the callback harmless if this object is gone by then.
void Outro::SellButton() {
  publisher::Services::Get().ShowInterstitial("SellButton", [self = Ref<Outro>(this)] {
    if (Outro* o = self.get()) {
      Light();
      o->sell = true;
    }
  });
}

// Logs the press even when no ad is ready; in that case it shows the no-ads canvas and sells
// nothing, leaving the plain sell open.
void Outro::SellButtonRewarded() {
  auto& services = publisher::Services::Get();
  const bool ready = services.IsRewardedAdReady();
  services.LogEvent(publisher::kAnalyticsTarget, "rvClicked",
                    Params({{"location", std::string("EndingReward")},
                            {"adReady", std::int32_t(ready ? 1 : 0)},
                            {"lastMissionID", std::int32_t(LevelCount() + 1)}}));
  if (!ready) {
    if (noAdsCanvas) Instantiate(noAdsCanvas, &transform());
    return;
  }
  services.ShowRewardedAd("EndingReward", [self = Ref<Outro>(this)](bool rewarded) {
    Outro* o = self.get();
    // Once sell is set the payout may already be running, and tripling numOfCoins then would put
    // the shown sums out of step with the saved money. An ad without a reward changes nothing.
    if (!o || !rewarded || o->sell) return;
    publisher::Services::Get().LogEvent(publisher::kAnalyticsTarget, "rvWatched",
                                        Params({{"location", std::string("EndingReward")},
                                                {"lastMissionID", std::int32_t(LevelCount() + 1)}}));
    Light();
    o->numOfCoins *= 3;
    SetText(o->collectedCash, CoinText(o->PaidMoney()));
    o->sell = true;
    o->claimReward = true;
  });
}

void Outro::OutroNextButton() {
  if (finished) return;  // the button and the routine's own end may both come
  finished = true;
  Sound(0);
  if (GameManager* gm = GameManager::instance.get()) {
    // Written here too, since the day may end before LikesCountPlus reaches its own save.
    PlayJournal::SetField("likes", likes);
    gm->NextLevel();
  }
}

// Ends the day directly once everything is unlocked; otherwise it only closes the recap panel.
void Outro::RecapUINextButton() {
  UnlockSystem* unlocks = UnlockSystem::instance.get();
  if (unlocks && unlocks->allIsUnlocked) {
    OutroNextButton();
    return;
  }
  Sound(0);
  Utils::SetVisible(recapUI, false);
}

void Outro::ShowUnlockPanel() { Utils::SetVisible(recapUI, false); }

void Outro::OpenUnlockPanel() {
  Utils::SetVisible(UnlockPopout, true);
  Utils::SetVisible(ButtonForUnlockPopout, false);
  Heavy();
}

void Outro::InstantiateFlash() {
  if (flashPicture) Instantiate(flashPicture, &transform());
}

// Renders the model, reads the pixels back and hands them to the picture store, while the recap
// and the feed use a texture in memory. Without a render target there is no image and pictureSaved
// becomes -1; with a target but no render system a blank image is used.
void Outro::SavePicture() {
  GameManager* gm = GameManager::instance.get();
  const int index = gm ? gm->photoCount : 0;
  pictureFile = PictureFileName(index);
  Image image;
  if (RenderTexture* target = recapTexture.get()) {
    if (Camera* cam = recapCamera.get()) {
      // The camera must point at the texture before Render, or the read below would not get this
      // picture.
      cam->targetTexture = recapTexture;
      cam->Render();
    }
    RenderSystem* renderer = RenderSystem::Current();
    image = renderer ? renderer->ReadPixels(*target) : target->BlankImage();
  }
  if (image.empty()) {
    Log("No picture to save for " + pictureFile);
    pictureSaved = -1;
    return;
  }
  // Made before the image is moved into Save, which leaves nothing here to build a texture from.
  picture = std::make_shared<Texture2D>(image);
  if (RawImage* raw = pictureImage.get()) raw->texture = picture;
  InstantiateFlash();
  PlayJournal::SetField("picture", pictureFile);
  // Set to pending before Save, so that it can't overwrite the outcome the callback reports.
  pictureSaved = 0;
  // The worker encodes and writes; this frame only read the pixels back.
  PictureStore::Shared().Save(PersistentData::File(pictureFile), std::move(image),
                              [self = Ref<Outro>(this)](const PictureStore::SaveResult& r) {
                                if (!r.ok) Log("Picture not saved: " + r.error);
                                Outro* o = self.get();
                                if (!o) return;
                                o->pictureSaved = r.ok ? 1 : -1;
                                if (!r.ok && o->saveFailedNotice) {
                                  o->saveFailedNotice->SetActive(true);
                                  o->StartCoroutine(o->HideNotice(o->saveFailedNotice));
                                }
                              });
  // The feed is given the texture itself and need not wait for the file.
  if (GalleryManager* gallery = GalleryManager::instance.get()) gallery->ReloadGallery(index, picture);
}

// The Ref is taken by value so that the coroutine holds its own copy across the wait.
Routine Outro::HideNotice(Ref<GameObject> notice) {
  co_await WaitForSeconds{2.5f};
  Utils::SetVisible(notice, false);
}

void Outro::Update() {
  // Stands before the running_ check, so the store is polled on frames before the step starts too.
  PictureStore::Shared().Poll();
  if (!running_) return;
  if (Input::GetMouseButtonDown(0)) {
    // Only leaves a request for CoinFlight. Taps before the flight are ignored, as canSkipCoin is
    // still false.
    if (canSkipCoin) skippedCoin = true;
    if (canSkipFriendsLikes) SkipFriendsLikes();
  }
}

}  // namespace game
