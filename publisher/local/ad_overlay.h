#pragma once

#include <cstdint>
#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {
class Button;
class GameObject;
class Text;
class UIImage;
}  // namespace engine

namespace publisher {

// A made-up advertiser for the local ads: a product, a line of copy and its colours.
struct AdCreative {
  std::string product;
  std::string tagline;
  std::string action;
  engine::Color backdrop;
  engine::Color card;
  engine::Color accent;
};

// The creatives in turn; any index is valid.
const AdCreative& CreativeAt(std::uint32_t index);

// One full-screen advertisement on its own canvas above the game: a coloured card for a made-up
// product, an "Ad" badge and a countdown in unscaled seconds.
//   Interstitial - "Close in N" until the countdown ends, then a close button (X).
//   Rewarded     - a progress bar and "Reward in N"; the close button is there from the start
//                  (closing early forfeits the reward); at the end "Reward earned".
// The overlay only reports what the player did; LocalServices decides what it means. It keeps no
// pointer to its objects: when something destroys them, alive() turns false.
class AdOverlay {
 public:
  enum class Kind { Interstitial, Rewarded };

  // Builds the objects in the current engine (kept across scene loads).
  AdOverlay(Kind kind, const AdCreative& creative, double duration);
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // Advances the countdown by `dt` unscaled seconds.
  void Tick(double dt);
  // Destroys the objects (end of frame) if they still exist. The caller makes sure their engine
  // is the current one.
  void Dispose();

  Kind kind() const { return kind_; }
  bool alive() const { return bool(root_); }
  // The close button was clicked (the first click counts).
  bool closeRequested() const { return closeRequested_; }
  // The countdown is over (rewarded: watched to the end).
  bool finished() const;
  // Whether the countdown was over when the close was clicked. A click is judged on the time
  // shown before its frame, whichever of the UI dispatch and the countdown runs first in it.
  bool finishedAtClose() const;
  double elapsed() const { return elapsed_; }

  engine::GameObject* root() const { return root_.get(); }
  engine::Button* closeButton() const { return close_.get(); }
  engine::Text* countdownText() const { return countdown_.get(); }
  engine::UIImage* progressFill() const { return progressFill_.get(); }

 private:
  void Refresh();
  void OnCloseClicked();

  Kind kind_;
  double duration_;
  double elapsed_ = 0.0;
  double elapsedBeforeFrame_ = 0.0;
  int tickedFrame_ = -1;
  double watchedAtClose_ = 0.0;
  bool closeRequested_ = false;
  engine::Ref<engine::GameObject> root_;
  engine::Ref<engine::Button> close_;
  engine::Ref<engine::GameObject> countdownPill_;
  engine::Ref<engine::Text> countdown_;
  engine::Ref<engine::UIImage> progressFill_;
  engine::Subscription closeClicked_;
};

}  // namespace publisher
