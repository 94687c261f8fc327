#include "app/run_report.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/storage/json.h"

namespace app {

double RunReport::Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * double(v.size() - 1);
  const size_t lo = size_t(std::floor(rank)), hi = size_t(std::ceil(rank));
  return v[lo] + (v[hi] - v[lo]) * (rank - double(lo));
}

double RunReport::PeakRssMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      std::istringstream in(line.substr(6));
      double kb = 0;
      in >> kb;
      return kb / 1024.0;
    }
  }
  return 0.0;
}

std::string RunReport::ToJson() const {
  auto round3 = [](double x) { return std::round(x * 1000.0) / 1000.0; };
  engine::Json j;
  j["levels"] = levels;
  j["frames"] = frames;
  j["wall_s"] = round3(wallSeconds);
  j["frame_ms_p50"] = round3(Percentile(frameMs, 50));
  j["frame_ms_p99"] = round3(Percentile(frameMs, 99));
  j["frame_ms_max"] = round3(frameMs.empty() ? 0.0 : *std::max_element(frameMs.begin(), frameMs.end()));
  j["reload_ms_p50"] = round3(Percentile(reloadMs, 50));
  j["reload_ms_max"] = round3(reloadMs.empty() ? 0.0 : *std::max_element(reloadMs.begin(), reloadMs.end()));
  j["reload_ms_first"] = round3(reloadMs.empty() ? 0.0 : reloadMs.front());
  j["reload_ms_last"] = round3(reloadMs.empty() ? 0.0 : reloadMs.back());
  j["peak_rss_mb"] = round3(PeakRssMb());
  j["days"] = days;
  return j.dump(2);
}

}  // namespace app
