/*
 * Judges whether an interstitial may open now, using only the times, level counts and flags its
 * owner passes in; it reads no clock and opens nothing. Check changes no state, so the owner has
 * to report each opening, closing and player press, or later verdicts rest on old values. Rules
 * run in a fixed order and the first one broken names the verdict.
 */
#include "publisher/local/interstitial_pacing.h"

namespace publisher {

InterstitialPacing::InterstitialPacing(double startTime, double startDelay, double minGap,
                                       int firstAfterLevels, int perLevel)
    : startTime_(startTime),
      startDelay_(startDelay),
      minGap_(minGap),
      firstAfterLevels_(firstAfterLevels),
      perLevel_(perLevel) {}

InterstitialPacing::Verdict InterstitialPacing::Check(const Request& r) const {
  if (r.completedLevels && *r.completedLevels < firstAfterLevels_) return Verdict::TooFewLevels;
  // An ad that pops up under a held finger takes the hold or drag away in mid-gesture.
  if (r.pointerHeld) return Verdict::PointerHeld;
  if (r.now - startTime_ < startDelay_) return Verdict::TooEarly;
  if (perLevel_ >= 0 && r.completedLevels) {
    // A count left from another level is read as zero here; the actual reset waits for
    // RecordShown.
    const int shown = level_ == r.completedLevels ? shownThisLevel_ : 0;
    if (shown >= perLevel_) return Verdict::LevelHadItsShare;
  }
  // Before the first ad, lastClosed_ is only its initial 0, so the gap can't be measured.
  if (!anyShown_) return Verdict::Show;
  // With a gap of 30 and a close at 100, a request at 129 is too soon and one at 130 passes.
  if (r.now - lastClosed_ < minGap_) return Verdict::TooSoon;
  if (!actionSinceLast_) return Verdict::NoPlayerAction;
  return Verdict::Show;
}

void InterstitialPacing::RecordShown(double now, std::optional<int> completedLevels) {
  anyShown_ = true;
  lastClosed_ = now;
  actionSinceLast_ = false;
  if (completedLevels) {
    if (level_ != completedLevels) shownThisLevel_ = 0;
    level_ = completedLevels;
    ++shownThisLevel_;
  }
}

void InterstitialPacing::RecordClosed(double now) {
  lastClosed_ = now;
}

const char* InterstitialPacing::Name(Verdict verdict) {
  switch (verdict) {
    case Verdict::Show:
      return "allowed";
    case Verdict::TooFewLevels:
      return "too few levels completed";
    case Verdict::PointerHeld:
      return "the player is holding or dragging";
    case Verdict::TooEarly:
      return "too soon after start";
    case Verdict::LevelHadItsShare:
      return "this level has had its interstitials";
    case Verdict::TooSoon:
      return "too soon after the last interstitial";
    case Verdict::NoPlayerAction:
      return "no player action since the last interstitial";
  }
  return "?";
}

}  // namespace publisher
