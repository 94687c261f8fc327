/*
 * Exercises file writing, reading and cleanup against the real file system. The atomic write tests
 * compare the folder's whole list of names afterwards, so a stray temp file shows up as well as
 * wrong content. The output tests cover targets that must not be replaced, such as devices and
 * pipes, and the read tests cover inputs that must be refused. Failures are provoked for real, for
 * example with a file size limit or a pipe that has no reader.
 */
#include "engine/storage/file_util.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "file_size_limit.h"
#include "temp_dir.h"

namespace engine {
namespace {

using testing::ScopedFileSizeLimit;
using testing::TempDir;

// Hidden names and folders are listed too. That matters because the temp names start with a dot.
std::set<std::string> Names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

class AtomicWriteTest : public ::testing::Test {
 protected:
  TempDir dir_;
};

TEST_F(AtomicWriteTest, CreatesAndReplacesWithExactBytes) {
  const auto target = dir_ / "Hemloft_L0.png";
  // The explicit length keeps the zero byte; without it the string would end after "a". The zero,
  // the 0xff and the line ends would show any handling of the data as text.
  const std::string binary("a\0b\xff\n\r", 6);
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(target, binary, &error)) << error;
  EXPECT_EQ(ReadFile(target), binary);

  const std::vector<std::uint8_t> bytes{1, 2, 3};
  ASSERT_TRUE(WriteFileAtomic(target, std::span<const std::uint8_t>(bytes), &error)) << error;
  EXPECT_EQ(ReadFile(target), std::string("\x01\x02\x03"));

  // An empty file must read back as an empty string, not as nullopt, which stands for failure.
  ASSERT_TRUE(WriteFileAtomic(target, std::string_view(), &error)) << error;
  EXPECT_EQ(ReadFile(target), std::string());
  EXPECT_EQ(Names(dir_.path()), std::set<std::string>{"Hemloft_L0.png"}) << "no temp file left";
}

TEST_F(AtomicWriteTest, FailureLeavesOldContentAndNoTempFile) {
  struct Case {
    const char* name;
    std::filesystem::path target;
    std::string expectInError;
    bool diskFull = false;
  };
  const auto old = dir_ / "save.json";
  std::ofstream(old) << "old content";
  const auto busyFolder = dir_ / "folder";
  std::filesystem::create_directories(busyFolder / "child");
  const Case cases[] = {
      {"disk full", old, "File too large", true},
      {"target is a non-empty folder", busyFolder, busyFolder.string()},
      {"folder missing", dir_ / "missing" / "save.json", (dir_ / "missing").string()},
      {"no file name", dir_.path() / "", "not a file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    bool ok;
    {
      // Optional, so that the limit exists only in the disk full case, and scoped, so that it is
      // lifted before the checks and the next case.
      std::optional<ScopedFileSizeLimit> limit;
      // The limit is 64 KiB (64 << 10 = 65536) and the data is 1 MiB, so the write breaks off
      // partway.
      if (c.diskFull) limit.emplace(rlim_t{64} << 10);
      ok = WriteFileAtomic(c.target, std::string(1 << 20, 'n'), &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(c.expectInError), std::string::npos) << error;
    // These checks run after every case, so none may disturb the old file or the folder's child.
    // The list of names also shows that the folder "missing" was not created.
    EXPECT_EQ(ReadFile(old), "old content");
    EXPECT_TRUE(std::filesystem::is_directory(busyFolder / "child"));
    EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"save.json", "folder"}));
  }
}

TEST(FileUtilTest, ReadFileReportsWhatIsWrong) {
  TempDir dir;
  std::string error;
  EXPECT_EQ(ReadFile(dir / "absent", &error), std::nullopt);
  EXPECT_NE(error.find((dir / "absent").string()), std::string::npos) << error;
  // Linux lets a folder be opened for reading, so it has to be refused by its kind and not by a
  // failed open.
  EXPECT_EQ(ReadFile(dir.path(), &error), std::nullopt);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(dir / "absent"), std::nullopt);  // the error is optional
}

struct TempNameCase {
  std::string name;
  bool isTemp;
};

// A temp name is a dot, a non-empty name, ".tmp-", digits, a dash and digits. In
// ".name.with.tmp-in.tmp-7-8" the first ".tmp-" is followed by "in", which is no number, so the
// last one has to count.
TEST(FileUtilTest, RecognisesOnlyItsOwnTempNames) {
  const TempNameCase cases[] = {
      {".Hemloft_L3.png.tmp-123-0", true},
      {".a.tmp-1-99", true},
      {".name.with.tmp-in.tmp-7-8", true},
      {"Hemloft_L3.png", false},
      {"Hemloft_L3.png.tmp-123-0", false},  // no leading dot
      {".tmp-123-0", false},                // no name
      {"..tmp-1-2", false},                 // empty name
      {".a.tmp-123", false},                // no counter
      {".a.tmp--1", false},
      {".a.tmp-12x-3", false},
      {".a.tmp-1-2-3", false},
      {".a.tmp-1-", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsAtomicWriteTempName(c.name), c.isTemp) << c.name;
}

TEST(FileUtilTest, RemovesLeftoversOfDeadProcessesOnly) {
  TempDir dir;
  pid_t dead = fork();
  // _exit skips exit handlers and the flushing of copied buffers, so the child cannot repeat the
  // test's output.
  if (dead == 0) _exit(0);
  // Until it is reaped, an ended child still holds its pid and would look alive.
  waitpid(dead, nullptr, 0);
  const std::string deadTemp = ".a.png.tmp-" + std::to_string(dead) + "-4";
  const std::string ownTemp = ".a.png.tmp-" + std::to_string(getpid()) + "-0";
  const std::string liveTemp = ".a.png.tmp-1-0";  // pid 1 always runs
  for (const std::string& name : {deadTemp, ownTemp, liveTemp, std::string("a.png"),
                                  std::string(".a.tmp-12x-3"), std::string(".hidden")})
    std::ofstream(dir / name) << "x";
  std::filesystem::create_directories(dir / ".b.tmp-999999-1");  // a folder is never ours

  // Two files go: the dead child's and the one with this process's own pid. The folder stays
  // although its name fits the pattern.
  EXPECT_EQ(RemoveLeftoverTempFiles(dir.path()), 2);
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{liveTemp, "a.png", ".a.tmp-12x-3", ".hidden",
                                                      ".b.tmp-999999-1"}));
  EXPECT_EQ(RemoveLeftoverTempFiles(dir / "missing"), 0);
}

// --- Outputs and inputs that are not regular files ------------------------------------------

TEST(OutputFileTest, RegularFileIsReplacedAtomically) {
  TempDir dir;
  const auto target = dir.path() / "report.json";
  std::ofstream(target) << "old";
  std::string error;
  ASSERT_TRUE(WriteOutputFile(target, std::string_view("new"), &error)) << error;
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"report.json"});
}

TEST(OutputFileTest, DeviceIsWrittenNotReplaced) {
  std::string error;
  ASSERT_TRUE(WriteOutputFile("/dev/null", std::string_view("figures"), &error)) << error;
  struct stat info {};
  // A temp file renamed over the device, with the rights to do so, would leave a regular file here
  // for the whole system.
  ASSERT_EQ(::stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST(OutputFileTest, PipeIsStreamedToItsReader) {
  TempDir dir;
  const auto pipe = dir.path() / "out.fifo";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string error;
  // Nobody reads yet: refused at once rather than waiting for ever.
  EXPECT_FALSE(WriteOutputFile(pipe, std::string_view("x"), &error));
  EXPECT_NE(error.find("nothing reads"), std::string::npos) << error;

  const std::string payload(200 * 1024, 'p');  // more than a pipe holds: the writer must wait
  // O_NONBLOCK lets the read end open with no writer there; a plain open would wait for one. It is
  // open before the write starts, so the write finds a reader this time.
  int readFd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(readFd, 0);
  std::string received;
  std::thread reader([&] {
    // Until the writer opens its end a read finds no writer and returns 0 at once: read on
    // until the whole payload is in (or a generous deadline passes), not until the first 0.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    char buffer[4096];
    while (received.size() < payload.size() && std::chrono::steady_clock::now() < deadline) {
      // Once the writer is connected, an empty pipe gives -1 instead of 0. Both lead to a short
      // sleep and another try.
      const ssize_t n = ::read(readFd, buffer, sizeof buffer);
      if (n > 0)
        received.append(buffer, size_t(n));
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  // EXPECT and not ASSERT: returning here would destroy a thread that was not joined, which ends
  // the whole program.
  EXPECT_TRUE(WriteOutputFile(pipe, payload, &error)) << error;
  // `received` belongs to the reader thread until this join.
  reader.join();
  ::close(readFd);
  EXPECT_EQ(received.size(), payload.size());
  struct stat info {};
  ASSERT_EQ(::stat(pipe.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe must still be a pipe";
}

TEST(OutputFileTest, FolderIsRefused) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(WriteOutputFile(dir.path(), std::string_view("x"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

TEST(ReadFileTest, PipeIsRefusedWithoutWaitingForAWriter) {
  TempDir dir;
  const auto pipe = dir.path() / "settings.json";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ::alarm(20);  // a stuck open fails the suite instead of hanging it
  std::string error;
  // A blocking open would wait here for a writer that never comes.
  EXPECT_EQ(ReadFile(pipe, &error), std::nullopt);
  ::alarm(0);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST(ReadFileTest, SizeLimitIsKept) {
  TempDir dir;
  const auto file = dir.path() / "big";
  std::ofstream(file) << std::string(1000, 'b');
  std::string error;
  // The limit is inclusive: 1000 bytes pass with a limit of 1000. With 999 the whole file is
  // refused, not cut short.
  EXPECT_EQ(ReadFile(file, &error, 1000), std::string(1000, 'b'));
  EXPECT_EQ(ReadFile(file, &error, 999), std::nullopt);
  EXPECT_NE(error.find("larger than 999 bytes"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
