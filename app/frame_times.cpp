/*
 * Sorts frame times into logarithmic bins and answers percentile and threshold questions from the
 * bins' counts and sums. Add keeps both vectors the same length, which every reader relies on.
 */
#include "app/frame_times.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
// Times beyond a minute share the last bin; a frame that long is a stall, not a frame time.
constexpr double kLongestMs = 60000.0;
}  // namespace

int FrameTimes::BinOf(double ms) {
  // Written negated so NaN also lands in bin 0. Otherwise 50 ms gives floor(1707.7) + 1, bin 1708.
  if (!(ms > kSmallestMs)) return 0;
  return 1 + int(std::floor(std::log(ms / kSmallestMs) / std::log(kBinRatio)));
}

void FrameTimes::Add(double ms) {
  ms = ms >= 0.0 ? std::min(ms, kLongestMs) : 0.0;  // NaN too
  const size_t bin = size_t(BinOf(ms));
  if (bin >= counts_.size()) {
    counts_.resize(bin + 1, 0);
    sums_.resize(bin + 1, 0.0);
  }
  ++counts_[bin];
  sums_[bin] += ms;
  ++count_;
  max_ = std::max(max_, ms);
}

double FrameTimes::ValueAtRank(long rank) const {
  long seen = 0;
  for (size_t bin = 0; bin < counts_.size(); ++bin) {
    seen += counts_[bin];
    // The running total first passes rank at a bin that holds something, so BinMean never divides
    // by zero here.
    if (rank < seen) return BinMean(bin);
  }
  return max_;
}

double FrameTimes::Percentile(double p) const {
  if (count_ == 0) return 0.0;
  // For 10, 20, 30 and 40 ms, p = 50 gives rank 1.5 and so about 25.
  const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * double(count_ - 1);
  const long lo = long(std::floor(rank)), hi = long(std::ceil(rank));
  const double a = ValueAtRank(lo), b = hi == lo ? a : ValueAtRank(hi);
  return a + (b - a) * (rank - double(lo));
}

long FrameTimes::CountAbove(double ms) const {
  long n = 0;
  for (size_t bin = 0; bin < counts_.size(); ++bin)
    if (counts_[bin] > 0 && BinMean(bin) > ms) n += counts_[bin];
  return n;
}

}  // namespace app
