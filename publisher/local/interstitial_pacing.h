#pragma once

#include <optional>

namespace publisher {

// Frequency rules for interstitials, as a mediation layer applies them: none before the player
// has completed a number of levels, none in the first seconds after start, a minimum gap after
// the previous one, and never two without the player doing something in between. Times are
// seconds on one monotonic clock.
class InterstitialPacing {
 public:
  enum class Verdict { Show, TooFewLevels, TooEarly, TooSoon, NoPlayerAction };

  InterstitialPacing(double startTime, double startDelay, double minGap, int firstAfterLevels = 0);

  // `completedLevels` is the player's saved progress; unknown (nullopt), the level rule is skipped.
  Verdict Check(double now, std::optional<int> completedLevels = std::nullopt) const;
  int firstAfterLevels() const { return firstAfterLevels_; }
  // An interstitial opened; the player has to act again before the next one.
  void RecordShown(double now);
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
  double lastClosed_ = 0.0;
  bool anyShown_ = false;
  bool actionSinceLast_ = false;
};

}  // namespace publisher
