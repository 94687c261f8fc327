/*
 * Builds a full-screen ad out of UI objects and runs its countdown. The constructor lays out the
 * card and the controls, and Tick then adds to elapsed_ and has Refresh derive the texts, the
 * visible controls and the progress bar from it. A click on the close button changes nothing on
 * screen: it records the request and the time watched, for the owner to read. The owner ends the
 * ad with Dispose. The UI objects are held through Refs that are checked before use, since they
 * can be destroyed from outside.
 */
#include "publisher/local/ad_overlay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/ui/sprites.h"
#include "publisher/local/overlay_ui.h"

namespace publisher {

using namespace engine;

namespace {

constexpr Color kInk{0.14f, 0.12f, 0.19f, 1.0f};
constexpr Color kChrome{0.08f, 0.08f, 0.10f, 0.72f};
// Float frame times add up a hair short of a whole second count; the countdown must not hang on
// "Close in 1" for one extra frame because of it.
constexpr double kTimeSlack = 1e-6;

// Built on the first call and kept for the rest of the program, so references handed out by
// CreativeAt stay valid.
const std::array<AdCreative, 5>& Creatives() {
  static const std::array<AdCreative, 5> all{{
      {"Puddlestep Boots",
       "Rain boots that laugh at puddles.",
       "Shop now",
       {0.09f, 0.31f, 0.38f, 1.0f},
       {0.93f, 0.98f, 0.97f, 1.0f},
       {0.08f, 0.60f, 0.58f, 1.0f}},
      {"Quillberry Tea",
       "Steeped slow, sipped slower.",
       "Try a cup",
       {0.36f, 0.10f, 0.25f, 1.0f},
       {1.00f, 0.95f, 0.96f, 1.0f},
       {0.80f, 0.20f, 0.45f, 1.0f}},
      {"Cloudnap Pillows",
       "Sleep like it's Sunday, every day.",
       "Learn more",
       {0.20f, 0.18f, 0.42f, 1.0f},
       {0.96f, 0.95f, 1.00f, 1.0f},
       {0.45f, 0.40f, 0.90f, 1.0f}},
      {"Pebble Pals",
       "Match three pebbles, make a friend. Free to play.",
       "Play now",
       {0.40f, 0.22f, 0.08f, 1.0f},
       {1.00f, 0.97f, 0.92f, 1.0f},
       {0.93f, 0.48f, 0.14f, 1.0f}},
      {"Sunloom Yarn",
       "Wool as soft as a slow Saturday.",
       "See colours",
       {0.27f, 0.32f, 0.08f, 1.0f},
       {0.98f, 0.99f, 0.92f, 1.0f},
       {0.52f, 0.66f, 0.10f, 1.0f}},
  }};
  return all;
}

// Takes one byte, not one character, so a product name must start with an ASCII letter to give a
// readable logo.
std::string Initial(const std::string& product) {
  return product.empty() ? std::string("?") : product.substr(0, 1);
}

}  // namespace

// The index wraps around the table: with five creatives, 7 gives entry 2, Cloudnap Pillows. A
// caller can keep counting up without a range check.
const AdCreative& CreativeAt(std::uint32_t index) {
  return Creatives()[index % Creatives().size()];
}

// A negative duration becomes 0, which makes the ad finished from the first Refresh.
AdOverlay::AdOverlay(Kind kind, const AdCreative& creative, double duration)
    : kind_(kind), duration_(std::max(0.0, duration)) {
  Canvas& canvas =
      ui::MakeCanvas(kind == Kind::Rewarded ? "Rewarded Ad" : "Interstitial Ad", ui::kAdOrder);
  Transform& root = canvas.transform();
  root_ = &canvas.gameObject();

  // The backdrop takes every pointer, so nothing reaches the game while the ad shows.
  ui::AddImage(ui::MakeStretched("Backdrop", root), nullptr, creative.backdrop);

  RectTransform& card = ui::MakeRect("Card", root, {0.5f, 0.5f}, {0, 20}, {900, 1240});
  ui::AddImage(card, Sprites::RoundedRect(56), creative.card);
  RectTransform& logo = ui::MakeRect("Logo", card, {0.5f, 1.0f}, {0, -110}, {360, 360});
  ui::AddImage(logo, Sprites::Circle(256), creative.accent);
  ui::AddText(ui::MakeStretched("Initial", logo), Initial(creative.product), 190, Color::white(),
              TextAnchor::MiddleCenter, true);
  ui::AddText(ui::MakeRect("Product", card, {0.5f, 1.0f}, {0, -520}, {820, 120}), creative.product,
              76, kInk, TextAnchor::MiddleCenter, true);
  ui::AddText(ui::MakeRect("Tagline", card, {0.5f, 1.0f}, {0, -650}, {760, 150}), creative.tagline,
              46, Color(0.32f, 0.30f, 0.38f), TextAnchor::UpperCenter);
  ui::AddText(ui::MakeRect("Rating", card, {0.5f, 1.0f}, {0, -820}, {760, 70}),
              "\u2605\u2605\u2605\u2605\u2605  4.8", 44, creative.accent, TextAnchor::MiddleCenter);
  // Looks like the advertiser's call to action; the local package has nowhere to send it.
  RectTransform& action = ui::MakeRect("Action", card, {0.5f, 0.0f}, {0, 110}, {560, 140});
  ui::AddImage(action, Sprites::RoundedRect(66), creative.accent).raycastTarget = false;
  ui::AddText(ui::MakeStretched("Label", action), creative.action, 54, Color::white(),
              TextAnchor::MiddleCenter, true);

  RectTransform& badge = ui::MakeRect("Ad Badge", root, {0.0f, 1.0f}, {44, -44}, {120, 72});
  ui::AddImage(badge, Sprites::RoundedRect(20), Color(1.0f, 0.82f, 0.22f));
  ui::AddText(ui::MakeStretched("Label", badge), "Ad", 40, kInk, TextAnchor::MiddleCenter, true);

  const bool rewarded = kind == Kind::Rewarded;
  // The interstitial pill sits in the top right corner, at the same anchor and offset as the close
  // button, because Refresh shows one or the other. A rewarded ad shows both from the start, so
  // its pill goes to the top centre.
  RectTransform& pill = rewarded
                            ? ui::MakeRect("Countdown", root, {0.5f, 1.0f}, {0, -44}, {460, 96})
                            : ui::MakeRect("Countdown", root, {1.0f, 1.0f}, {-44, -44}, {330, 96});
  ui::AddImage(pill, Sprites::RoundedRect(44), kChrome).raycastTarget = false;
  countdownPill_ = &pill.gameObject();
  countdown_ = &ui::AddText(ui::MakeStretched("Label", pill), "", 42, Color::white(),
                            TextAnchor::MiddleCenter, true);

  Button& close = ui::MakeButton("Close", root, {1.0f, 1.0f}, {-44, -44}, {120, 120}, "X", kChrome,
                                 Color::white(), 56);
  close_ = &close;
  // The handler captures this, so the subscription must not outlive the overlay; Dispose resets
  // it.
  closeClicked_ = close.onClick.Subscribe([this] { OnCloseClicked(); });

  if (rewarded) {
    RectTransform& track = ui::MakeRect("Progress", root, {0.5f, 0.0f}, {0, 96}, {900, 30});
    ui::AddImage(track, Sprites::RoundedRect(15), Color(1, 1, 1, 0.28f)).raycastTarget = false;
    // The fill grows by its right anchor, so both of its ends stay rounded like the track.
    RectTransform& fill = ui::MakeStretched("Fill", track);
    // With the right anchor at 0 the bar starts empty. Refresh moves it towards 1, the full width
    // of the track.
    fill.anchorMax = {0.0f, 1.0f};
    ui::AddImage(fill, Sprites::RoundedRect(15), Color(1.0f, 0.82f, 0.22f)).raycastTarget = false;
    progressFill_ = fill.gameObject().GetComponent<UIImage>();
  }
  // Sets the first countdown text and the close button's visibility, so the ad is right before its
  // first Tick.
  Refresh();
}

void AdOverlay::Tick(double dt) {
  // Only the first Tick of a frame saves the old time. A second one in the same frame must not
  // overwrite it, or a click would be judged on time added within its own frame.
  if (tickedFrame_ != Time::frameCount) {
    tickedFrame_ = Time::frameCount;
    elapsedBeforeFrame_ = elapsed_;
  }
  // A zero or negative dt leaves the time alone, and the cap keeps elapsed_ from passing
  // duration_.
  if (dt > 0.0) elapsed_ = std::min(duration_, elapsed_ + dt);
  Refresh();
}

void AdOverlay::OnCloseClicked() {
  if (closeRequested_) return;
  closeRequested_ = true;
  // If Tick already ran this frame, the time from before it counts; otherwise elapsed_ is still
  // that time. With a duration of 5, 4.98 elapsed and a 0.03 frame, a click counts as 4.98 in
  // either order, so finishedAtClose is false although finished() turns true in that frame.
  watchedAtClose_ = tickedFrame_ == Time::frameCount ? elapsedBeforeFrame_ : elapsed_;
}

bool AdOverlay::finished() const {
  return elapsed_ + kTimeSlack >= duration_;
}

bool AdOverlay::finishedAtClose() const {
  return closeRequested_ && watchedAtClose_ + kTimeSlack >= duration_;
}

void AdOverlay::Refresh() {
  // Rounding up keeps the last second at 1 until the end: 2.5 seconds left shows 3. The slack
  // comes off first, so 1.0000001 left shows 1 and not 2.
  const double remaining = std::max(0.0, duration_ - elapsed_ - kTimeSlack);
  const int seconds = static_cast<int>(std::ceil(remaining));
  if (kind_ == Kind::Interstitial) {
    if (GameObject* pill = countdownPill_.get()) pill->SetActive(!finished());
    if (Text* t = countdown_.get()) t->text = "Close in " + std::to_string(seconds);
    if (Button* b = close_.get()) b->gameObject().SetActive(finished());
    return;
  }
  if (Text* t = countdown_.get())
    t->text = finished() ? "Reward earned" : "Reward in " + std::to_string(seconds);
  if (UIImage* fill = progressFill_.get()) {
    // A duration of 0 counts as a full bar, which avoids dividing by zero.
    const double share = duration_ > 0.0 ? std::min(1.0, elapsed_ / duration_) : 1.0;
    static_cast<RectTransform&>(fill->transform()).anchorMax.x = float(share);
  }
}

// The click handler goes first, because the objects live on until the end of the frame. Resetting
// root_ makes alive() false at once and a second call harmless.
void AdOverlay::Dispose() {
  closeClicked_.Reset();
  if (GameObject* go = root_.get())
    if (!go->isDestroying()) Destroy(*go);
  root_.reset();
}

}  // namespace publisher
