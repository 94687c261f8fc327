/*
 * Measures a run's frame times and memory and writes the results as JSON. The memory readers use
 * Linux's /proc, MeasureDay condenses one day into a record, and NoteFrame keeps a bounded list of
 * slow frames. ToJson combines these with the groups by step and screen and with the days' own
 * records. Entry i of dayFigures is paired with entry i of days, so both must be filled in the
 * same order.
 */
#include "app/run_report.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/storage/json.h"
#include "game/flow/hands_on.h"

namespace app {

// Interpolates between the two sorted values around the rank. For 10, 20, 30, 40 and p = 50 the
// rank is 1.5, so the result is 20 + 10 * 0.5 = 25. The clamp keeps both indices inside the
// vector. `v` is a copy, so sorting leaves the caller's order alone.
double RunReport::Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * double(v.size() - 1);
  const size_t lo = size_t(std::floor(rank)), hi = size_t(std::ceil(rank));
  return v[lo] + (v[hi] - v[lo]) * (rank - double(lo));
}

// Reads the kernel's high-water mark of resident memory, given in kB: 204800 becomes 200. Returns
// 0 when the file or the line is absent, so zero means unknown.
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

double RunReport::RssMb() {
  // statm's second field: resident pages.
  std::ifstream statm("/proc/self/statm");
  // Both fields are read because the total size comes before the resident count. With 4096-byte
  // pages, 25600 resident pages make 100 MB.
  long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0.0;
  const long page = sysconf(_SC_PAGESIZE);
  return double(resident) * double(page > 0 ? page : 4096) / (1024.0 * 1024.0);
}

// After a success PeakRssMb covers only the time since this call. The earlier peak must be kept
// elsewhere, which is why ToJson takes the larger of runPeakRssMb and the current reading.
bool RunReport::RestartPeakRss() {
  // "5" resets the peak resident set size to the current one (Linux 4.0 and later).
  std::ofstream clear("/proc/self/clear_refs");
  if (!clear) return false;
  clear << "5";
  // The text sits in the stream's buffer until flushed. Without this the result would be taken
  // before the kernel had accepted or refused the write.
  clear.flush();
  return bool(clear);
}

// Memory is read at the moment of the call, so call this when the day ends. The peak reaches back
// to the last successful RestartPeakRss, or to the process start.
RunReport::DayFigures RunReport::MeasureDay(const std::vector<double>& dayFrameMs) {
  DayFigures f;
  f.frameMsP50 = Percentile(dayFrameMs, 50);
  f.frameMsP99 = Percentile(dayFrameMs, 99);
  f.rssMb = RssMb();
  f.peakRssMb = PeakRssMb();
  f.dayPeakRssMb = f.peakRssMb;
#if defined(__GLIBC__)
  const struct mallinfo2 heap = mallinfo2();
  // Memory in use is the sum of blocks in the allocator's arenas and blocks mapped on their own;
  // large allocations are missing from the first figure.
  f.heapUsedMb = double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
  f.heapFreeMb = double(heap.fordblks) / (1024.0 * 1024.0);
#endif
  return f;
}

void RunReport::NoteFrame(long frame, double ms, const std::string& step, const std::string& screen) {
  if (slowest.size() >= kSlowestKept && ms <= slowest.back().ms) return;
  // The list runs from slowest to fastest, and the search finds the first entry faster than `ms`.
  // With 12, 9, 5 kept, a new 9 goes just before the 5, so equal times stay in order of arrival.
  auto at = std::upper_bound(slowest.begin(), slowest.end(), ms,
                             [](double m, const SlowFrame& f) { return m > f.ms; });
  slowest.insert(at, SlowFrame{frame, ms, step, screen});
  if (slowest.size() > kSlowestKept) slowest.pop_back();
}

namespace {

double Round3(double x) { return std::round(x * 1000.0) / 1000.0; }

// How often each hands-on kind was played over the days, every kind listed (0: never), and
// the kinds never played.
void AddStepKinds(const engine::Json& days, engine::Json& out) {
  engine::Json kinds = engine::Json::object();
  // Starting each known kind at zero makes unplayed ones show up, and lets the `contains` check
  // below ignore names outside the list.
  for (std::string_view kind : game::kHandsOnKinds) kinds[std::string(kind)] = 0;
  for (const engine::Json& day : days) {
    auto steps = day.find("steps");
    if (steps == day.end() || !steps->is_array()) continue;
    for (const engine::Json& step : *steps) {
      auto kind = step.find("kind");
      if (kind == step.end() || !kind->is_string()) continue;
      const std::string name = kind->get<std::string>();
      if (kinds.contains(name)) kinds[name] = kinds[name].get<int>() + 1;
    }
  }
  engine::Json missing = engine::Json::array();
  // Must run before `kinds` is moved into the output.
  for (const auto& [kind, count] : kinds.items())
    if (count.get<int>() == 0) missing.push_back(kind);
  out["stepKinds"] = std::move(kinds);
  out["stepKindsMissing"] = std::move(missing);
}

// The step that took longest over the run, with its day: {"day","step","seconds"}.
void AddLongestStep(const engine::Json& days, engine::Json& out) {
  engine::Json longest;
  for (const engine::Json& day : days) {
    auto steps = day.find("steps");
    if (steps == day.end() || !steps->is_array()) continue;
    for (const engine::Json& step : *steps) {
      auto seconds = step.find("seconds");
      if (seconds == step.end() || !seconds->is_number()) continue;
      // Only a strictly longer step replaces the current one, so the earliest of equals stays. If
      // no step has a numeric time, the key is left out.
      if (longest.is_null() || seconds->get<double>() > longest["seconds"].get<double>())
        longest = {{"day", day.value("day", 0)}, {"step", step.value("name", std::string())},
                   {"seconds", seconds->get<double>()}};
    }
  }
  if (!longest.is_null()) out["longestStep"] = std::move(longest);
}

// Memory on the 10th and the 30th played day, when the run got that far: the run's peak by
// then, that day's own peak and what was resident at its end. A day's peak depends on the
// level it played, so growth with the days is also measured level by level: each level played
// more than once, its last day's own peak against its first day's.
void AddMemory(const std::vector<RunReport::DayFigures>& figures, const engine::Json& days,
               engine::Json& out) {
  engine::Json memory = engine::Json::object();
  for (size_t day : {size_t(10), size_t(30)}) {
    if (figures.size() < day) continue;
    // Days count from 1 and the vector from 0, so day 10 is entry 9.
    const RunReport::DayFigures& f = figures[day - 1];
    const std::string d = "day" + std::to_string(day);
    memory[d + "_mb"] = Round3(f.peakRssMb);
    memory[d + "_own_peak_mb"] = Round3(f.dayPeakRssMb);
    memory[d + "_rss_mb"] = Round3(f.rssMb);
  }
  if (figures.size() >= 30 && figures[9].peakRssMb > 0.0) {
    // A peak of 200 MB on day 10 and 230 MB on day 30 gives 15 percent.
    memory["growth_pct"] = Round3((figures[29].peakRssMb / figures[9].peakRssMb - 1.0) * 100.0);
    if (figures[9].rssMb > 0.0)
      memory["rss_growth_pct"] = Round3((figures[29].rssMb / figures[9].rssMb - 1.0) * 100.0);
  }
  std::map<int, std::pair<size_t, size_t>> visits;  // level -> first and last day index
  for (size_t i = 0; i < figures.size() && i < days.size(); ++i) {
    if (!days[i].contains("level") || !days[i]["level"].is_number_integer() || !(figures[i].dayPeakRssMb > 0.0))
      continue;
    const int level = days[i]["level"].get<int>();
    // The first visit sets both ends of the span and later ones move only the last: a level played
    // at indices 0, 2 and 5 ends as 0 and 5. Days without a positive own peak were skipped above,
    // so the division below never meets zero.
    auto [it, fresh] = visits.try_emplace(level, i, i);
    if (!fresh) it->second.second = i;
  }
  engine::Json worst;
  int repeated = 0;
  for (const auto& [level, span] : visits) {
    // Equal ends mean the level was played once, which leaves nothing to compare.
    if (span.first == span.second) continue;
    ++repeated;
    const double growth = (figures[span.second].dayPeakRssMb / figures[span.first].dayPeakRssMb - 1.0) * 100.0;
    // Keeps the largest growth, which is negative when every repeated level shrank.
    if (worst.is_null() || growth > worst["growth_pct"].get<double>())
      worst = {{"level", level}, {"first_day", span.first + 1}, {"last_day", span.second + 1},
               {"growth_pct", Round3(growth)}};
  }
  if (repeated > 0) memory["same_level"] = {{"levels", repeated}, {"worst", worst}};
  out["memory"] = std::move(memory);
}

// Per group: its frame count, p50, p99 and max, and how many of its frames were slower than the
// whole run's p99 (where the slowest 1% come from).
engine::Json FrameGroups(const std::map<std::string, FrameTimes>& groups, double slowMs) {
  engine::Json out = engine::Json::object();
  for (const auto& [name, ms] : groups) {
    if (ms.empty()) continue;
    // Frames noted under an empty name are still reported, under a readable key.
    out[name.empty() ? std::string("between steps") : name] = {
        {"frames", ms.count()},
        {"p50", Round3(ms.Percentile(50))},
        {"p99", Round3(ms.Percentile(99))},
        {"max", Round3(ms.max())},
        {"over_run_p99", ms.CountAbove(slowMs)}};
  }
  return out;
}

}  // namespace

std::string RunReport::ToJson() const {
  auto round3 = Round3;
  engine::Json j;
  j["levels"] = levels;
  j["frames"] = frames;
  j["wall_s"] = round3(wallSeconds);
  j["frame_ms_p50"] = round3(frameMs.Percentile(50));
  j["frame_ms_p99"] = round3(frameMs.Percentile(99));
  j["frame_ms_max"] = round3(frameMs.max());
  j["reload_ms_p50"] = round3(Percentile(reloadMs, 50));
  j["reload_ms_max"] = round3(reloadMs.empty() ? 0.0 : *std::max_element(reloadMs.begin(), reloadMs.end()));
  j["reload_ms_first"] = round3(reloadMs.empty() ? 0.0 : reloadMs.front());
  j["reload_ms_last"] = round3(reloadMs.empty() ? 0.0 : reloadMs.back());
  j["peak_rss_mb"] = round3(std::max(runPeakRssMb, PeakRssMb()));
  // The unsteadiest day: its p99 over its p50.
  double worst = 0.0;
  // A day with a p50 of 8 ms and a p99 of 20 ms scores 2.5. Days without a median are skipped to
  // avoid dividing by zero.
  for (const DayFigures& f : dayFigures)
    if (f.frameMsP50 > 0.0) worst = std::max(worst, f.frameMsP99 / f.frameMsP50);
  j["day_p99_over_p50_max"] = round3(worst);
  // Taken unrounded, so that CountAbove compares frames with the true limit instead of the rounded
  // figure in the report.
  const double runP99 = frameMs.Percentile(99);
  j["frames_by_step"] = FrameGroups(frameMsByStep, runP99);
  for (const auto& [name, d] : drawsByStep) {
    auto frames = frameMsByStep.find(name);
    const std::string key = name.empty() ? std::string("between steps") : name;
    // Indexing a missing key would create a group holding draws but no times, so the step must
    // already be in frames_by_step, filled just above.
    if (frames == frameMsByStep.end() || frames->second.empty() || !j["frames_by_step"].contains(key))
      continue;
    const double n = double(frames->second.count());
    // Totals become averages per frame: 1200 draw calls over 300 frames are reported as 4.
    j["frames_by_step"][key]["draws"] = {{"cameras", Round3(d.cameras / n)},
                                         {"draw_calls", Round3(d.drawCalls / n)},
                                         {"triangles", Round3(d.triangles / n)},
                                         {"overlay_commands", Round3(d.overlayCommands / n)}};
  }
  j["frames_by_screen"] = FrameGroups(frameMsByScreen, runP99);
  engine::Json slow = engine::Json::array();
  for (const SlowFrame& f : slowest)
    slow.push_back({{"frame", f.frame}, {"ms", round3(f.ms)}, {"step", f.step}, {"screen", f.screen}});
  j["slowest_frames"] = std::move(slow);
  AddMemory(dayFigures, days, j);
  AddStepKinds(days, j);
  AddLongestStep(days, j);
  if (!stalled.is_null()) j["stalled"] = stalled;
  // The figures go into a copy, so `days` stays unchanged and ToJson can be called again.
  engine::Json annotated = days;
  for (size_t i = 0; i < annotated.size() && i < dayFigures.size(); ++i) {
    if (!annotated[i].is_object()) continue;
    const DayFigures& f = dayFigures[i];
    annotated[i]["frame_ms_p50"] = round3(f.frameMsP50);
    annotated[i]["frame_ms_p99"] = round3(f.frameMsP99);
    annotated[i]["rss_mb"] = round3(f.rssMb);
    annotated[i]["peak_rss_mb"] = round3(f.peakRssMb);
    annotated[i]["day_peak_rss_mb"] = round3(f.dayPeakRssMb);
    if (f.heapUsedMb > 0.0) {
      annotated[i]["heap_used_mb"] = round3(f.heapUsedMb);
      annotated[i]["heap_free_mb"] = round3(f.heapFreeMb);
    }
    // A negative count means not measured and leaves the keys out; zero is a real result and is
    // written. The counts below follow the same rule.
    if (f.glTextures >= 0) {
      annotated[i]["gl_textures"] = f.glTextures;
      annotated[i]["gl_texture_mb"] = round3(f.glTextureMb);
    }
    if (f.textures >= 0) {
      annotated[i]["textures"] = f.textures;
      annotated[i]["texture_mb"] = round3(f.textureMb);
    }
    if (f.interstitials >= 0) annotated[i]["interstitials"] = f.interstitials;
    if (f.glMeshes >= 0) {
      annotated[i]["gl_meshes"] = f.glMeshes;
      annotated[i]["gl_mesh_mb"] = round3(f.glMeshMb);
    }
  }
  j["days"] = std::move(annotated);
  return j.dump(2);
}

}  // namespace app
