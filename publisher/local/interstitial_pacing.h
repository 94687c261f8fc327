#pragma once

#include <optional>

namespace publisher {

// Frequency rules for interstitials, as a mediation layer applies them: none before the player
// has completed a number of levels, none while the player holds or drags, none in the first
// seconds after start, at most a number per level, a minimum gap after the previous one, and
// never two without the player doing something in between. Times are seconds on one monotonic
// clock.
class InterstitialPacing {
 public:
  enum class Verdict { Show, TooFewLevels, PointerHeld, TooEarly, LevelHadItsShare, TooSoon,
                       NoPlayerAction };

  // What the package knows at a request.
  struct Request {
    double now = 0.0;
    // The player's saved progress; unknown (nullopt), the level rules are skipped.
    std::optional<int> completedLevels;
    // A finger (or the mouse button) is down: a hold or a drag is going on.
    bool pointerHeld = false;
  };

  InterstitialPacing(double startTime, double startDelay, double minGap, int firstAfterLevels = 0,
                     int perLevel = -1);

  Verdict Check(const Request& request) const;
  int firstAfterLevels() const { return firstAfterLevels_; }
  int perLevel() const { return perLevel_; }
  // An interstitial opened in the level `completedLevels` names; the player has to act again
  // before the next one.
  void RecordShown(double now, std::optional<int> completedLevels = std::nullopt);
  // It closed; the gap is measured from here (from the opening while it is still open).
  void RecordClosed(double now);
  // The player pressed on the game (not on an ad).
  void RecordPlayerAction() { actionSinceLast_ = true; }

  // A short reason for the log.
  static const char* Name(Verdict verdict);

 private:
  double startTime_;
  double startDelay_;
  double minGap_;
  int firstAfterLevels_;
  int perLevel_;  // negative: no limit
  double lastClosed_ = 0.0;
  bool anyShown_ = false;
  bool actionSinceLast_ = false;
  std::optional<int> level_;  // the level the count below belongs to
  int shownThisLevel_ = 0;
};

}  // namespace publisher
