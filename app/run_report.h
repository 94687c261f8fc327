#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/frame_times.h"
#include "engine/storage/json.h"

namespace app {

// Timing and memory of a run, written by --report as one JSON object.
struct RunReport {
  // What one played day cost: its frames and the process's memory when it ended.
  struct DayFigures {
    double frameMsP50 = 0.0;
    double frameMsP99 = 0.0;
    double rssMb = 0.0;      // resident memory when the day ended
    double peakRssMb = 0.0;  // the highest resident memory of the run so far
    // The highest resident memory during this day alone (from the end of the day before); the
    // run's peak so far where the system cannot restart the count.
    double dayPeakRssMb = 0.0;
    int glTextures = -1;     // GL copies of 2D textures alive when the day ended (-1: no GPU)
    double glTextureMb = 0.0;
    int glMeshes = -1;  // GL copies of meshes alive when the day ended (-1: no GPU)
    double glMeshMb = 0.0;
    long textures = -1;  // Texture2Ds alive when the day ended and their pixels (-1: not taken)
    double textureMb = 0.0;
    double heapUsedMb = 0.0;  // malloc'd and in use when the day ended
    double heapFreeMb = 0.0;  // held by malloc but free (fragmentation and trimmable tops)
    int interstitials = -1;   // interstitials shown since the day before ended (-1: not counted)
  };

  int levels = 0;
  long frames = 0;
  double wallSeconds = 0.0;
  FrameTimes frameMs;
  std::vector<double> reloadMs;  // NextLevel to the first frame of the next day
  // The same frames grouped by the step that ran and by the screen shown (frame_label.h), so the
  // report shows where the slow ones are.
  std::map<std::string, FrameTimes> frameMsByStep, frameMsByScreen;
  // What the renderer drew in each step's frames, summed (divided by its frame count when written).
  struct DrawTotals {
    double cameras = 0, drawCalls = 0, triangles = 0, overlayCommands = 0;
  };
  std::map<std::string, DrawTotals> drawsByStep;
  // The slowest frames of the run (at most kSlowestKept), each with where it happened.
  struct SlowFrame {
    long frame = 0;
    double ms = 0.0;
    std::string step, screen;
  };
  static constexpr size_t kSlowestKept = 20;
  std::vector<SlowFrame> slowest;  // slowest first
  // Keeps the frame among `slowest` when it is one of the slowest so far.
  void NoteFrame(long frame, double ms, const std::string& step, const std::string& screen);
  // One object per played level, in order: what was played and how it was judged.
  engine::Json days = engine::Json::array();
  // Where the run stood still, when it did: {"day","level","step"} (null otherwise).
  engine::Json stalled;
  // Index for index with `days`; a day without figures is written without them.
  std::vector<DayFigures> dayFigures;

  // Percentile p (0..100) of the values; 0 when empty.
  static double Percentile(std::vector<double> values, double p);
  // Peak resident memory of this process in MiB (0 where it can't be read).
  static double PeakRssMb();
  // Resident memory of this process now in MiB (0 where it can't be read).
  static double RssMb();
  // Starts the process's peak resident memory afresh from now (Linux: clear_refs), so the next
  // PeakRssMb() is the peak since this call. False where that is not possible.
  static bool RestartPeakRss();
  // The highest of all days' peaks, kept here since restarting the count loses the run's own.
  double runPeakRssMb = 0.0;
  // The figures of a day that ran `dayFrameMs`, with the memory as it is now.
  static DayFigures MeasureDay(const std::vector<double>& dayFrameMs);
  std::string ToJson() const;
};

}  // namespace app
