// analytics.jsonl as the game's events leave it: exact lines, key and parameter order, the time
// stamp, and what happens when the folder can't be written.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/json.h"
#include "publisher/local/analytics_log.h"
#include "publisher_test_util.h"

namespace publisher::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

// Sends events through the services or straight into an AnalyticsLog, then reads the file back and
// compares whole lines or parsed fields. Most tests pass in a fixed wall clock, so the time stamp
// is known and lines can be compared as text. The separate fake clock_ drives the retry after a
// failed write. Lines are read while the services are still open, so an event has to be on disk by
// the time its call returns, unless the folder can't be written and it waits in the backlog.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  // Binary mode leaves line ends as they are, so a stray carriage return would stay in the line
  // and break the exact comparisons. A missing file gives an empty list, which the line counts
  // then catch.
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Returns the keys in the order the object holds them. That is useful because engine::Json keeps
// insertion order; a sorted object would hide the order in the file.
std::vector<std::string> Keys(const engine::Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// 2026-12-23T11:17:55.123Z
system_clock::time_point FixedTime() {
  return system_clock::time_point(milliseconds(1798024675123LL));
}

// Replaces the wall clock but leaves the rest of the fixture's setup alone, so stamps become
// predictable and pacing still follows clock_.
class AnalyticsTest : public ServicesFixture {
 protected:
  void StartWithFixedTime() {
    // Two clocks go in: clock_.fn() for elapsed time and the lambda for the stamps. Moving clock_
    // therefore does not change what is written as the time.
    services_.emplace(runner_->engine(), dir_.path(), QuickConfig(), clock_.fn(),
                      [] { return FixedTime(); });
  }
  std::filesystem::path file() const { return dir_ / LocalServices::kAnalyticsFileName; }
};

TEST_F(AnalyticsTest, EventLinesAreExactlyAsWritten) {
  StartWithFixedTime();
  services().LogEvent(kAnalyticsTarget, "rvImpression",
                      {{"location", std::string("shop")}, {"adReady", 1}, {"lastMissionID", 4}},
                      false, false);
  // Parameters stay in the game's order, not sorted; texts with quotes, line breaks and
  // non-ASCII letters stay on one line.
  services().LogEvent(kAnalyticsTarget, "optionalMissionStarted",
                      {{"lastMissionID", 5},
                       {"optionalLevelID", 2},
                       {"optionalLevelName", std::string("Ros\u00e9 \"silk\"\nskirt")},
                       {"aFirstLetter", -7}},
                      false, false);
  // An event without parameters still gets an empty object, so a reader can rely on the params
  // key.
  services().LogEvent(kAnalyticsTarget, "empty", {}, false, false);
  const std::vector<std::string> lines = ReadLines(file());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"({"time":"2026-12-23T11:17:55.123Z","event":"rvImpression","params":)"
                      R"({"location":"shop","adReady":1,"lastMissionID":4}})");
  EXPECT_EQ(lines[1],
            R"({"time":"2026-12-23T11:17:55.123Z","event":"optionalMissionStarted","params":)"
            R"({"lastMissionID":5,"optionalLevelID":2,"optionalLevelName":"Ros)"
            "\u00e9"
            R"( \"silk\"\nskirt","aFirstLetter":-7}})");
  EXPECT_EQ(lines[2], R"({"time":"2026-12-23T11:17:55.123Z","event":"empty","params":{}})");

  std::string error;
  // Parsing the line again shows that the escapes lead back to the original text, which the
  // comparison of lines alone would not prove.
  auto parsed = engine::ParseJson(lines[1], &error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(Keys(*parsed), (std::vector<std::string>{"time", "event", "params"}));
  // aFirstLetter was passed last and would come first if the keys were sorted, so its place at the
  // end proves that the order was kept.
  EXPECT_EQ(Keys((*parsed)["params"]),
            (std::vector<std::string>{"lastMissionID", "optionalLevelID", "optionalLevelName",
                                      "aFirstLetter"}));
  EXPECT_EQ((*parsed)["params"]["optionalLevelName"], "Ros\u00e9 \"silk\"\nskirt");
  // Numbers must not turn into texts or fractions on the way through the file.
  EXPECT_TRUE((*parsed)["params"]["lastMissionID"].is_number_integer());
}

TEST_F(AnalyticsTest, RealTimeStampsAreIsoUtcWithMilliseconds) {
  // Uses the real wall clock, so only the shape of the stamp can be checked and not its value.
  Start();
  services().LevelUp(1, {{"level", 1}});
  const auto lines = ReadLines(file());
  ASSERT_EQ(lines.size(), 1u);
  auto parsed = engine::ParseJson(lines[0], nullptr);
  ASSERT_TRUE(parsed);
  const std::string time = (*parsed)["time"];
  EXPECT_TRUE(std::regex_match(time, std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)")))
      << time;
}

// The two 2024 cases are one millisecond apart and cross from leap day into March. For -1 the
// split into seconds and milliseconds has to round down, giving second -1 and 999 ms; cutting
// towards zero would leave a negative millisecond part.
TEST(AnalyticsTimeTest, FormatsCalendarEdges) {
  struct Case {
    long long ms;
    const char* expected;
  };
  const Case cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {-1, "1969-12-31T23:59:59.999Z"},  // before the epoch still counts down, not up
      {1709251199999LL, "2024-02-29T23:59:59.999Z"},
      {1709251200000LL, "2024-03-01T00:00:00.000Z"},
      {1798024675123LL, "2026-12-23T11:17:55.123Z"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnalyticsLog::FormatTime(system_clock::time_point(milliseconds(c.ms))), c.expected);
  // Sub-millisecond parts are cut, never rounded up into the next second.
  EXPECT_EQ(AnalyticsLog::FormatTime(system_clock::time_point(milliseconds(999)) +
                                     std::chrono::microseconds(999)),
            "1970-01-01T00:00:00.999Z");
}

// The name ends up in the test's name and has to be unique. The calls run against services that
// have written nothing yet, so expected covers the whole file.
struct ProgressionCase {
  const char* name;
  std::function<void(LocalServices&)> calls;
  std::vector<std::string> expected;  // "event params" per line
};

class ProgressionTest : public AnalyticsTest,
                        public ::testing::WithParamInterface<ProgressionCase> {};

// Each line is reduced to its event and its compact params text. The stamp is left out, while the
// order of the parameters still counts.
TEST_P(ProgressionTest, WritesNamedEventsWithTheLevel) {
  StartWithFixedTime();
  GetParam().calls(services());
  std::vector<std::string> got;
  for (const std::string& line : ReadLines(file())) {
    auto parsed = engine::ParseJson(line, nullptr);
    ASSERT_TRUE(parsed) << line;
    got.push_back((*parsed)["event"].get<std::string>() + " " + (*parsed)["params"].dump());
  }
  EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Events, ProgressionTest,
    ::testing::Values(
        ProgressionCase{"LevelUp",
                        [](LocalServices& s) {
                          // The level arrives twice, as the argument and as a parameter, and must
                          // appear once in the line.
                          s.LevelUp(4, {{"level", 4}});
                        },
                        {R"(levelUp {"level":4})"}},
        ProgressionCase{"StartedThenCompleted",
                        [](LocalServices& s) {
                          s.MissionStarted(3, {{"missionName", std::string("Level 3")}});
                          // MissionComplete gets no level of its own. The 3 in the expected line
                          // was remembered from MissionStarted.
                          s.MissionComplete({{"missionName", std::string("Level 3 completed")}});
                          s.LevelUp(4, {{"level", 4}});
                        },
                        {R"(missionStarted {"level":3,"missionName":"Level 3"})",
                         R"(missionCompleted {"level":3,"missionName":"Level 3 completed"})",
                         R"(levelUp {"level":4})"}},
        ProgressionCase{"StartedThenFailed",
                        [](LocalServices& s) {
                          s.MissionStarted(6, {{"missionName", std::string("Level 6")}});
                          // A failed mission uses the remembered number in the same way as a
                          // completed one.
                          s.MissionFailed({{"missionName", std::string("Level 6 failed")}});
                        },
                        {R"(missionStarted {"level":6,"missionName":"Level 6"})",
                         R"(missionFailed {"level":6,"missionName":"Level 6 failed"})"}},
        // After a skipped intro the game completes a mission it never started: no number is
        // guessed from the previous one.
        ProgressionCase{"CompletedWithoutAStart",
                        [](LocalServices& s) {
                          s.MissionStarted(2, {{"missionName", std::string("Level 2")}});
                          // Uses up the remembered 2. The next completion finds nothing, so its
                          // line has no level key at all.
                          s.MissionComplete({{"missionName", std::string("Level 2 completed")}});
                          s.MissionComplete({{"missionName", std::string("Level 3 completed")}});
                        },
                        {R"(missionStarted {"level":2,"missionName":"Level 2"})",
                         R"(missionCompleted {"level":2,"missionName":"Level 2 completed"})",
                         R"(missionCompleted {"missionName":"Level 3 completed"})"}},
        // The level argument is the event's own field; a game parameter of that name takes
        // its place, as a second entry in a dictionary would.
        ProgressionCase{"GameParamNamedLevel",
                        [](LocalServices& s) {
                          // The argument 4 is put in first and the game's 9 then overwrites it in
                          // place. That is why level still comes before day, although the game
                          // passed it second.
                          s.LevelUp(4, {{"day", 3}, {"level", 9}});
                        },
                        {R"(levelUp {"level":9,"day":3})"}}),
    [](const ::testing::TestParamInfo<ProgressionCase>& info) { return info.param.name; });

// Goes through a whole outage: events pile up, one complaint is logged, the game plays on, and
// after the repair the waiting events are written ahead of the new one.
TEST_F(AnalyticsTest, UnwritableFolderIsLoggedOnceAndTheEventsFollowWhenItIsBack) {
  // A regular file where the data folder should be: unwritable even for root.
  const auto folder = dir_ / "data";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // services look at the path.
  std::ofstream(folder) << "not a folder";
  services_.emplace(runner_->engine(), folder, QuickConfig(), clock_.fn(),
                    [] { return FixedTime(); });
  // Drops what was logged during startup, so the count below covers the three events alone.
  runner().logs().Clear();
  for (int level = 1; level <= 3; ++level) services().LevelUp(level, {{"level", level}});
  int failureLines = 0;
  for (const std::string& line : runner().logs().lines())
    failureLines += line.find("analytics: can't write") != std::string::npos;
  // Three events failed to reach the file but only the first may complain; otherwise a long outage
  // would flood the log.
  EXPECT_EQ(failureLines, 1);
  EXPECT_TRUE(runner().logs().Contains((folder / "analytics.jsonl").string()));
  EXPECT_EQ(services().analytics().backlog(), 3u);

  // The game goes on meanwhile.
  int continued = 0;
  // A full show and close has to work while events are waiting, which proves that the failed
  // writes don't hold up the ads.
  services().ShowInterstitial("x", [&] { ++continued; });
  runner().RunFor(1.1f);
  TapButton(services().adCloseButton());
  runner().Step();
  EXPECT_EQ(continued, 1);

  // The blocking file has to go first, as a directory can't be created under a name that is taken.
  std::filesystem::remove(folder);
  std::filesystem::create_directories(folder);
  // Retried from the frame hook, without waiting for another event.
  clock_.Advance(11.0);
  // The 11 s on the fake clock get past the wait between attempts, and this single frame has to
  // empty the backlog. The message is checked before the next event is sent, so that event can't
  // be what caused the retry.
  runner().Step();
  EXPECT_TRUE(runner().logs().Contains("writable again"));
  services().LevelUp(4, {{"level", 4}});
  std::vector<int> levels;
  for (const std::string& line : ReadLines(folder / "analytics.jsonl"))
    levels.push_back((*engine::ParseJson(line, nullptr))["params"]["level"].get<int>());
  // Shows that nothing was lost or written twice and that the old events come before the new one.
  EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4}));
}

// With room for 3, events 4 and 5 push out 1 and 2, so 3, 4 and 5 remain and the drop count is 2.
// The newest events are the ones kept.
TEST(AnalyticsLogTest, BacklogIsBoundedAndDropsTheOldest) {
  ScratchDir dir;
  const auto folder = dir / "later";
  // Must exist before the log does its work, as it can only hold messages written while it is
  // alive.
  engine::LogCapture logs;
  {
    // The folder has not been created yet, so each Append fails to write and its event goes to the
    // backlog. The last argument is the limit.
    AnalyticsLog log(
        folder / "analytics.jsonl", [] { return FixedTime(); }, 3);
    for (int i = 1; i <= 5; ++i) {
      engine::Json params = engine::Json::object();
      params["n"] = i;
      log.Append("tick", params);
    }
    EXPECT_EQ(log.backlog(), 3u);
    EXPECT_EQ(log.dropped(), 2u);
    std::filesystem::create_directories(folder);
    // True means that the backlog reached the file. The block then ends and closes the log before
    // the lines are read.
    EXPECT_TRUE(log.Flush());
  }
  std::vector<std::string> lines = ReadLines(folder / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find(R"("n":3)"), std::string::npos);
  EXPECT_NE(lines[2].find(R"("n":5)"), std::string::npos);
  EXPECT_TRUE(logs.Contains("2 of the oldest waiting events were dropped"));
}

// The file starts with one whole line and one that stops in the middle without a line break. The
// log has to notice the missing break and add it before its first event; otherwise the new text
// would be glued to the broken piece and neither could be parsed.
TEST(AnalyticsLogTest, ALineCutShortByACrashDoesNotSwallowTheNextEvent) {
  ScratchDir dir;
  const auto path = dir / "analytics.jsonl";
  std::ofstream(path, std::ios::binary) << R"({"time":"2026-01-01T00:00:00.000Z","event":"a"})"
                                        << "\n"
                                        << R"({"time":"2026-01-01T00:00:01.0)";
  {
    AnalyticsLog log(path, [] { return FixedTime(); });
    log.Append("after", engine::Json::object());
  }
  const auto lines = ReadLines(path);
  // Three lines mean that the break was added: the whole line, the broken piece and the new event.
  // Without it there would be two.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(engine::ParseJson(lines[0], nullptr));
  // The broken piece stays as it was, neither repaired nor removed, so a reader of the file has to
  // skip lines that don't parse.
  EXPECT_FALSE(engine::ParseJson(lines[1], nullptr));
  auto last = engine::ParseJson(lines[2], nullptr);
  ASSERT_TRUE(last);
  EXPECT_EQ((*last)["event"], "after");
}

}  // namespace
}  // namespace publisher::testing
