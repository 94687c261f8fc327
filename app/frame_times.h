#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace app {

// Frame times of a run, kept as a histogram so a month of frames costs the same memory as its
// first minute: the run's bookkeeping must not be what grows. Bins are 0.5% wide on a log scale
// and each remembers the sum of its times, so a percentile reads the mean of the bin it falls
// in (exact when a bin holds one value, within 0.5% otherwise). The maximum is kept exactly.
class FrameTimes {
 public:
  void Add(double ms);
  long count() const { return count_; }
  bool empty() const { return count_ == 0; }
  double max() const { return max_; }
  // Percentile p (0..100), interpolated between neighbouring ranks like a sorted list would be;
  // 0 when empty.
  double Percentile(double p) const;
  // Frames slower than `ms` (a frame counts by its bin's mean where the bin straddles `ms`).
  long CountAbove(double ms) const;

  // The smallest time told apart from zero, and the bins' width (ratio of neighbouring edges).
  static constexpr double kSmallestMs = 0.01;
  static constexpr double kBinRatio = 1.005;

 private:
  // The bin of a time Add has already held between zero and a minute.
  static int BinOf(double ms);
  // The value of the item at `rank` (0-based) in sorted order.
  double ValueAtRank(long rank) const;
  double BinMean(size_t bin) const { return sums_[bin] / double(counts_[bin]); }

  // Grown to the highest bin used (about 1,700 bins for frames up to 50 ms).
  std::vector<std::uint32_t> counts_;
  std::vector<double> sums_;
  long count_ = 0;
  double max_ = 0.0;
};

}  // namespace app
