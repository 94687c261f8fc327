/*
 * Decides whether an interstitial may open, using only the times and events the caller reports.
 * Check changes nothing, so the caller has to follow an opening with RecordShown and the closing
 * with RecordClosed, or the gap and action rules work on old values.
 */
#include "publisher/local/interstitial_pacing.h"

namespace publisher {

InterstitialPacing::InterstitialPacing(double startTime, double startDelay, double minGap,
                                       int firstAfterLevels)
    : startTime_(startTime),
      startDelay_(startDelay),
      minGap_(minGap),
      firstAfterLevels_(firstAfterLevels) {}

InterstitialPacing::Verdict InterstitialPacing::Check(double now,
                                                      std::optional<int> completedLevels) const {
  if (completedLevels && *completedLevels < firstAfterLevels_) return Verdict::TooFewLevels;
  if (now - startTime_ < startDelay_) return Verdict::TooEarly;
  // Before the first ad, lastClosed_ holds no real time, so the gap and action rules don't apply
  // yet.
  if (!anyShown_) return Verdict::Show;
  // With a gap of 30 and a close at 100, 120 is TooSoon, while 130 goes on to the action rule.
  if (now - lastClosed_ < minGap_) return Verdict::TooSoon;
  if (!actionSinceLast_) return Verdict::NoPlayerAction;
  return Verdict::Show;
}

void InterstitialPacing::RecordShown(double now) {
  anyShown_ = true;
  lastClosed_ = now;
  actionSinceLast_ = false;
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
    case Verdict::TooEarly:
      return "too soon after start";
    case Verdict::TooSoon:
      return "too soon after the last interstitial";
    case Verdict::NoPlayerAction:
      return "no player action since the last interstitial";
  }
  return "?";
}

}  // namespace publisher
