#pragma once

#include <string>
#include <vector>

#include "engine/storage/json.h"

namespace app {

// Timing and memory of a run, written by --report as one JSON object.
struct RunReport {
  int levels = 0;
  long frames = 0;
  double wallSeconds = 0.0;
  std::vector<double> frameMs;
  std::vector<double> reloadMs;  // NextLevel to the first frame of the next day
  // One object per played level, in order: what was played and how it was judged.
  engine::Json days = engine::Json::array();

  // Percentile p (0..100) of the values; 0 when empty.
  static double Percentile(std::vector<double> values, double p);
  // Peak resident memory of this process in MiB (0 where it can't be read).
  static double PeakRssMb();
  std::string ToJson() const;
};

}  // namespace app
