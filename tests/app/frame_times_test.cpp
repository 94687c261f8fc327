/*
 * Compares the percentiles of FrameTimes with exact ones taken from the full list of samples, then
 * checks ranks that fall between samples and values beyond either end of the range.
 */
#include "app/frame_times.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "app/run_report.h"

namespace app {
namespace {

TEST(FrameTimes, PercentilesFollowTheSortedListWithinABinsWidth) {
  // A skewed spread like a real run's: most frames near 4 ms, a tail to 120 ms.
  std::vector<double> all;
  FrameTimes times;
  unsigned state = 12345;
  for (int i = 0; i < 20000; ++i) {
    // Unsigned arithmetic wraps, so the fixed seed gives the same samples on every run.
    state = state * 1103515245u + 12345u;
    const double u = double((state >> 8) & 0xffff) / 65536.0;
    // Every 97th sample gets up to 115 ms more, which keeps the largest below 3 + 2 + 115 = 120.
    const double ms = 3.0 + 2.0 * u + (i % 97 == 0 ? 115.0 * u : 0.0);
    all.push_back(ms);
    times.Add(ms);
  }
  for (double p : {0.0, 1.0, 50.0, 90.0, 99.0, 99.9, 100.0}) {
    const double exact = RunReport::Percentile(all, p);
    EXPECT_NEAR(times.Percentile(p), exact, exact * 0.005) << "p" << p;
  }
  EXPECT_EQ(times.count(), 20000);
  EXPECT_DOUBLE_EQ(times.max(), RunReport::Percentile(all, 100));
}

TEST(FrameTimes, RepeatedValuesAndRanksBetweenThemComeOutExactly) {
  FrameTimes times;
  EXPECT_EQ(times.Percentile(50), 0.0);  // empty
  EXPECT_EQ(times.CountAbove(0.0), 0);
  for (int i = 0; i < 99; ++i) times.Add(5.0);
  times.Add(80.0);
  EXPECT_DOUBLE_EQ(times.Percentile(50), 5.0);
  // Ranks run from 0 to 99, so p99 is 0.99 * 99 = 98.01, between the last 5.0 at 98 and the 80.0
  // at 99.
  EXPECT_NEAR(times.Percentile(99), 5.75, 1e-9);  // rank 98.01: 1% of the way from 5 to 80
  EXPECT_DOUBLE_EQ(times.Percentile(100), 80.0);
  EXPECT_EQ(times.CountAbove(5.75), 1);
  EXPECT_EQ(times.CountAbove(4.0), 100);
}

TEST(FrameTimes, TimesOutsideTheRangeAreHeldAtItsEnds) {
  FrameTimes times;
  // Negative and NaN times are still counted, held at the low end.
  for (double ms : {-3.0, std::numeric_limits<double>::quiet_NaN(), 0.0, 0.001}) times.Add(ms);
  EXPECT_EQ(times.count(), 4);
  EXPECT_LE(times.Percentile(100), FrameTimes::kSmallestMs);
  EXPECT_GE(times.Percentile(0), 0.0);
  times.Add(std::numeric_limits<double>::infinity());
  times.Add(1e12);
  EXPECT_TRUE(std::isfinite(times.max()));
  EXPECT_DOUBLE_EQ(times.Percentile(100), times.max());
}

}  // namespace
}  // namespace app
