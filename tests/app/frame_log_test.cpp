/*
 * Checks the CSV frame log through real files: the exact text of its rows, the refusal of a path
 * that cannot be opened, and a write failure that must show up by the time of Flush().
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/frame_log.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FrameLog, WritesAHeaderAndOneLinePerFrameWithLabelsKeptInTheirColumn) {
  hemloft::testing::TempDir dir{"frame_log"};
  const auto path = dir.path() / "frames.csv";
  std::string error;
  auto log = app::FrameLog::Open(path, &error);
  ASSERT_TRUE(log) << error;
  app::FrameLog::Row row;
  row.frame = 7;
  row.ms = 4.25;
  row.presentMs = 0.5;
  row.phases.renderMs = 3.0;
  row.uploads.textureUploads = 2;
  row.uploads.textureBytes = 4096;
  row.drawn.drawCalls = 40;
  row.drawn.triangles = 30000;
  row.rssMb = 312.3;
  row.label = {"Coloring", "level"};
  log->Write(row);
  row.frame = 8;
  row.label = {"Step, \"two\"", "level"};  // a name with a comma and quotes
  log->Write(row);
  // The log is still open when the file is read back, so the rows have to be flushed first.
  ASSERT_TRUE(log->Flush()) << log->error();

  std::istringstream lines(Slurp(path));
  std::string header, first, second, extra;
  std::getline(lines, header);
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_FALSE(std::getline(lines, extra));
  // rfind with position 0 matches only at the start, so this is a prefix test and leaves the later
  // columns open.
  EXPECT_EQ(header.rfind("frame,ms,start_ms,update_ms,render_ms,", 0), 0u) << header;
  EXPECT_NE(header.find(",present_ms,texture_uploads,texture_bytes,"), std::string::npos);
  // Times are printed with three decimals, so 4.25 becomes 4.250, and fields the test never set
  // come out as zeros.
  EXPECT_EQ(first, "7,4.250,0.000,0.000,3.000,0.000,0.000,0.500,2,4096,0,0,0,40,30000,0,312.3,Coloring,level");
  // The comma forces quotes around the name and each inner quote is doubled, so the label still
  // fills one column.
  EXPECT_NE(second.find(",\"Step, \"\"two\"\"\",level"), std::string::npos) << second;
}

TEST(FrameLog, AFileThatCannotBeWrittenIsRefusedWithTheReason) {
  hemloft::testing::TempDir dir{"frame_log"};
  std::string error;
  // The parent folders do not exist, so the open itself fails and no log is returned.
  EXPECT_FALSE(app::FrameLog::Open(dir.path() / "no" / "such" / "folder.csv", &error));
  EXPECT_NE(error.find("cannot write the frame log"), std::string::npos) << error;
  EXPECT_NE(error.find("folder.csv"), std::string::npos) << error;
}

TEST(FrameLog, AFullDiskIsReportedNotSwallowed) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  std::string error;
  auto log = app::FrameLog::Open("/dev/full", &error);
  ASSERT_TRUE(log) << error;
  app::FrameLog::Row row;
  // /dev/full opens normally but fails writes for lack of space. Early rows may only reach a
  // buffer, so the loop goes on until an error shows or 10000 rows are written.
  for (int i = 0; i < 10000 && log->ok(); ++i) log->Write(row);
  EXPECT_FALSE(log->Flush());
  EXPECT_NE(log->error().find("writing the frame log /dev/full failed"), std::string::npos) << log->error();
}

}  // namespace
