/*
 * Picks one promotion at start, shows its name and loops its video. currentPromotion is set before
 * the video is waited for, so OpenPromotionURL works even without a video surface. It points into
 * promotions, which must not be resized afterwards.
 */
#include "game/economy/other_games_video_promotion.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/ui/text.h"
#include "engine/video/video_surface.h"
#include "game/services/policy_setting_setup.h"
#include "game/thriftshop/scenery_random.h"
#include "publisher/services.h"

namespace game {

using namespace engine;

void OtherGamesVideoPromotion::Start() { StartCoroutine(ShowPromotion(videoPlayer.get())); }

Routine OtherGamesVideoPromotion::ShowPromotion(VideoSurface* /*vp*/) {
  if (promotions.empty()) {
    Log("No promotion to show");
    co_return;
  }
  randomIndex = RandomInt(0, int(promotions.size()) - 1);
  VideoPromotion& chosen = promotions[size_t(randomIndex)];
  // The store address is configuration, never taken from the authored record.
  chosen.android_URL = publisher::Services::Get().PromotionStoreUrl(chosen.gameName);
  currentPromotion = &chosen;
  if (Text* t = gameNameText.get()) {
    // Off so that markup in a name is shown as plain text.
    t->supportRichText = false;
    t->text = chosen.gameName;
  }
  VideoSurface* surface = videoPlayer.get();
  if (!surface) co_return;
  surface->player.isLooping = true;
  surface->player.SetClip(chosen.videoClip);
  surface->player.Prepare();
  // The surface can be destroyed during the waits, so it is reached through a Ref and tested again
  // afterwards.
  Ref<VideoSurface> ref(surface);
  // Checked at the end of every frame until the player says it is ready.
  while (ref && !ref->player.isPrepared()) co_await WaitForEndOfFrame{};
  if (VideoSurface* s = ref.get()) s->player.Play();
}

void OtherGamesVideoPromotion::OpenPromotionURL() {
  if (!currentPromotion) return;
  const std::string& url = currentPromotion->android_URL;
  if (url.empty()) {
    Log("No store page is configured for " + currentPromotion->gameName);
    return;
  }
  if (url.rfind("https://", 0) != 0 || !Application::IsOpenableURL(url)) {
    Log("Not opening the store page " + url.substr(0, 80) + ": only https addresses are opened");
    return;
  }
  if (auto& open = PolicySettingSetup::opener()) open(url);
}

}  // namespace game
