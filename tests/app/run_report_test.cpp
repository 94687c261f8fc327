#include "app/run_report.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <string>
#include <vector>

#include "engine/storage/json.h"
#include "game/flow/hands_on.h"

namespace {

using app::RunReport;

// A run of `days` played levels: each plays the hands-on kinds given for it (by index into the
// catalogue's kinds), with memory climbing by `mbPerDay` from 300 MiB.
class RunReportTest : public ::testing::Test {
 protected:
  static engine::Json Day(int day, std::initializer_list<const char*> kinds) {
    engine::Json steps = engine::Json::array();
    steps.push_back({{"name", "Intro"}, {"verdicts", engine::Json::array()}});
    for (const char* kind : kinds)
      steps.push_back({{"name", std::string("Step_") + kind}, {"kind", kind}, {"verdicts", {"green"}}});
    steps.push_back({{"name", "Outro"}, {"verdicts", engine::Json::array()}});
    return {{"day", day}, {"level", day - 1}, {"vip", false}, {"steps", steps}, {"wrong", 0}};
  }

  void Play(int days, double mbPerDay) {
    for (int d = 1; d <= days; ++d) {
      report.days.push_back(Day(d, {d % 2 ? "cut" : "resize", "iron"}));
      RunReport::DayFigures f;
      f.frameMsP50 = 10.0;
      f.frameMsP99 = d == 7 ? 35.0 : 18.0;  // one unsteady day
      f.rssMb = 290.0 + mbPerDay * d;
      f.dayPeakRssMb = 300.0 + mbPerDay * d;
      f.peakRssMb = f.dayPeakRssMb;
      report.dayFigures.push_back(f);
    }
  }

  engine::Json Written() const {
    std::string error;
    auto parsed = engine::ParseJson(report.ToJson(), &error);
    EXPECT_TRUE(parsed) << error;
    return parsed ? *parsed : engine::Json();
  }

  RunReport report;
};

TEST_F(RunReportTest, EachDayCarriesItsFramesAndMemory) {
  Play(3, 1.5);
  const engine::Json j = Written();
  ASSERT_EQ(j["days"].size(), 3u);
  const engine::Json& second = j["days"][1];
  EXPECT_EQ(second["day"], 2);  // the journal's own fields stay
  EXPECT_EQ(second["steps"].size(), 4u);
  EXPECT_DOUBLE_EQ(second["frame_ms_p50"].get<double>(), 10.0);
  EXPECT_DOUBLE_EQ(second["frame_ms_p99"].get<double>(), 18.0);
  EXPECT_DOUBLE_EQ(second["rss_mb"].get<double>(), 293.0);
  EXPECT_DOUBLE_EQ(second["peak_rss_mb"].get<double>(), 303.0);
}

// GL texture and heap figures say where memory goes; a run without a GPU or without them
// writes none rather than zeros that would read as "nothing held".
TEST_F(RunReportTest, GpuAndHeapFiguresAreWrittenOnlyWhereTaken) {
  Play(2, 1.0);
  report.dayFigures[0].glTextures = 150;
  report.dayFigures[0].glTextureMb = 24.5;
  report.dayFigures[0].glMeshes = 80;
  report.dayFigures[0].glMeshMb = 9.5;
  report.dayFigures[0].textures = 420;
  report.dayFigures[0].textureMb = 61.25;
  report.dayFigures[0].heapUsedMb = 210.25;
  report.dayFigures[0].heapFreeMb = 12.5;
  const engine::Json j = Written();
  const engine::Json& first = j["days"][0];
  EXPECT_EQ(first["gl_textures"], 150);
  EXPECT_DOUBLE_EQ(first["gl_texture_mb"].get<double>(), 24.5);
  EXPECT_EQ(first["gl_meshes"], 80);
  EXPECT_DOUBLE_EQ(first["gl_mesh_mb"].get<double>(), 9.5);
  EXPECT_EQ(first["textures"], 420);
  EXPECT_DOUBLE_EQ(first["texture_mb"].get<double>(), 61.25);
  EXPECT_DOUBLE_EQ(first["heap_used_mb"].get<double>(), 210.25);
  EXPECT_DOUBLE_EQ(first["heap_free_mb"].get<double>(), 12.5);
  const engine::Json& second = j["days"][1];
  EXPECT_FALSE(second.contains("gl_textures"));
  EXPECT_FALSE(second.contains("gl_meshes"));
  EXPECT_FALSE(second.contains("textures"));
  EXPECT_FALSE(second.contains("heap_used_mb"));
  EXPECT_TRUE(second.contains("rss_mb"));
}

TEST_F(RunReportTest, ADayWithoutFiguresIsWrittenAsTheJournalHadIt) {
  Play(2, 0.0);
  report.days.push_back(Day(3, {"paint"}));  // ended with the run, before its figures were taken
  const engine::Json j = Written();
  ASSERT_EQ(j["days"].size(), 3u);
  EXPECT_FALSE(j["days"][2].contains("frame_ms_p50"));
  EXPECT_FALSE(j["days"][2].contains("rss_mb"));
  EXPECT_TRUE(j["days"][1].contains("rss_mb"));
}

TEST_F(RunReportTest, MemoryIsComparedBetweenTheTenthAndTheThirtiethDayAndLevelByLevel) {
  Play(30, 0.5);
  // Day 20 plays the heaviest level: the run's peak stays there, the days after fall back.
  for (size_t d = 19; d < 30; ++d) report.dayFigures[d].peakRssMb = 360.0;
  report.dayFigures[19].dayPeakRssMb = 360.0;
  // Levels met twice: level 9 on days 10 and 30 (305 then 315), level 4 on days 5 and 25
  // (302.5 both times).
  report.days[29]["level"] = 9;
  report.days[24]["level"] = 4;
  report.dayFigures[24].dayPeakRssMb = 302.5;
  const engine::Json memory = Written()["memory"];
  EXPECT_DOUBLE_EQ(memory["day10_mb"].get<double>(), 305.0);
  EXPECT_DOUBLE_EQ(memory["day30_mb"].get<double>(), 360.0);
  EXPECT_NEAR(memory["growth_pct"].get<double>(), 55.0 / 305.0 * 100.0, 0.001);
  EXPECT_DOUBLE_EQ(memory["day10_own_peak_mb"].get<double>(), 305.0);
  EXPECT_DOUBLE_EQ(memory["day30_own_peak_mb"].get<double>(), 315.0);
  EXPECT_DOUBLE_EQ(memory["day10_rss_mb"].get<double>(), 295.0);
  EXPECT_NEAR(memory["rss_growth_pct"].get<double>(), 10.0 / 295.0 * 100.0, 0.001);
  const engine::Json& same = memory["same_level"];
  EXPECT_EQ(same["levels"], 2);
  EXPECT_EQ(same["worst"]["level"], 9);
  EXPECT_EQ(same["worst"]["first_day"], 10);
  EXPECT_EQ(same["worst"]["last_day"], 30);
  EXPECT_NEAR(same["worst"]["growth_pct"].get<double>(), 10.0 / 305.0 * 100.0, 0.001);
}

TEST_F(RunReportTest, AShortRunNamesOnlyTheDaysItPlayed) {
  Play(12, 0.5);
  const engine::Json memory = Written()["memory"];
  EXPECT_TRUE(memory.contains("day10_mb"));
  EXPECT_FALSE(memory.contains("day30_mb"));
  EXPECT_FALSE(memory.contains("growth_pct"));
  EXPECT_FALSE(memory.contains("same_level"));  // every level played once
  report = RunReport();
  EXPECT_TRUE(Written()["memory"].empty());  // no day played
}

TEST_F(RunReportTest, TheUnsteadiestDayIsNamedByItsP99OverP50) {
  Play(8, 0.0);
  EXPECT_DOUBLE_EQ(Written()["day_p99_over_p50_max"].get<double>(), 3.5);
}

TEST_F(RunReportTest, FramesAreGroupedByStepAndScreenWithTheRunsSlowestCounted) {
  // 99 quick frames in the shop and one slow one while printing: the run's p99 lies between, so
  // only the print frame counts as one of the slowest.
  for (int i = 0; i < 99; ++i) {
    report.frameMs.Add(5.0);
    report.frameMsByStep["NewIntro"].Add(5.0);
    report.frameMsByScreen["thrift shop"].Add(5.0);
  }
  report.frameMs.Add(80.0);
  report.frameMsByStep["Printing"].Add(80.0);
  report.frameMsByStep[""];  // a group that never got a frame is left out
  report.frameMsByScreen["level"].Add(80.0);
  report.drawsByStep["NewIntro"] = {99.0, 990.0, 0.0, 0.0};
  report.drawsByStep["Recap"] = {1.0, 1.0, 1.0, 1.0};  // no frames of its own: not written
  const engine::Json j = Written();
  const engine::Json& steps = j["frames_by_step"];
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps["NewIntro"]["frames"], 99);
  EXPECT_DOUBLE_EQ(steps["NewIntro"]["p99"].get<double>(), 5.0);
  EXPECT_EQ(steps["NewIntro"]["over_run_p99"], 0);
  EXPECT_DOUBLE_EQ(steps["NewIntro"]["draws"]["draw_calls"].get<double>(), 10.0);  // per frame
  EXPECT_FALSE(steps.contains("Recap"));
  EXPECT_EQ(steps["Printing"]["over_run_p99"], 1);
  EXPECT_DOUBLE_EQ(steps["Printing"]["max"].get<double>(), 80.0);
  EXPECT_EQ(j["frames_by_screen"]["level"]["over_run_p99"], 1);
  EXPECT_EQ(j["frames_by_screen"]["thrift shop"]["frames"], 99);
}

TEST_F(RunReportTest, OnlyTheSlowestFramesAreKeptSlowestFirst) {
  // Rising, then falling, then a tie with the last kept: order of arrival must not matter.
  const size_t n = RunReport::kSlowestKept;
  for (size_t i = 0; i < n; ++i) report.NoteFrame(long(i), 10.0 + double(i), "A", "level");
  report.NoteFrame(100, 500.0, "Load", "loading");
  report.NoteFrame(101, 10.0, "B", "level");  // slower than none kept: dropped
  report.NoteFrame(102, 11.0, "C", "level");  // ties the fastest kept: the earlier one stays
  const engine::Json slow = Written()["slowest_frames"];
  ASSERT_EQ(slow.size(), n);
  EXPECT_EQ(slow[0]["frame"], 100);
  EXPECT_EQ(slow[0]["screen"], "loading");
  EXPECT_DOUBLE_EQ(slow[1]["ms"].get<double>(), 10.0 + double(n - 1));
  EXPECT_DOUBLE_EQ(slow[n - 1]["ms"].get<double>(), 11.0);
  for (const engine::Json& f : slow) EXPECT_NE(f["step"], "B");
}

TEST_F(RunReportTest, EveryHandsOnKindIsListedWithHowOftenItWasPlayed) {
  Play(3, 0.0);  // cut on days 1 and 3, resize on day 2, iron every day
  report.days[1]["steps"].push_back({{"name", "Mystery"}, {"kind", "juggle"}, {"verdicts", engine::Json::array()}});
  const engine::Json j = Written();
  const engine::Json& kinds = j["stepKinds"];
  ASSERT_EQ(kinds.size(), std::size(game::kHandsOnKinds));
  EXPECT_EQ(kinds["cut"], 2);
  EXPECT_EQ(kinds["resize"], 1);
  EXPECT_EQ(kinds["iron"], 3);
  EXPECT_EQ(kinds["paint"], 0);
  EXPECT_FALSE(kinds.contains("juggle"));  // not a catalogue kind
  const engine::Json& missing = j["stepKindsMissing"];
  EXPECT_EQ(missing.size(), std::size(game::kHandsOnKinds) - 3);
  for (const engine::Json& kind : missing) EXPECT_EQ(kinds[kind.get<std::string>()], 0) << kind;
}

TEST(RunReportMemory, ResidentMemoryIsReadAndWithinThePeak) {
  const double rss = RunReport::RssMb();
  EXPECT_GT(rss, 0.0);
  EXPECT_LE(rss, RunReport::PeakRssMb() + 1.0);
}

// A day's peak is its own: a large block freed before the day began no longer counts.
TEST(RunReportMemory, RestartingThePeakForgetsWhatWasFreedBefore) {
  {
    // Mapped by hand: an allocator (the sanitizers' among them) may keep a freed block resident.
    const size_t size = size_t(64) << 20;
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    for (size_t i = 0; i < size; i += 4096) static_cast<volatile char*>(block)[i] = 1;
    munmap(block, size);
  }
  const double before = RunReport::PeakRssMb();
  if (!RunReport::RestartPeakRss()) GTEST_SKIP() << "this system cannot restart the peak count";
  EXPECT_LT(RunReport::PeakRssMb(), before - 32.0);
  EXPECT_LE(RunReport::RssMb(), RunReport::PeakRssMb() + 1.0);
}

}  // namespace
