/*
 * Writes lines through DebugLog and reads the resulting files back byte for byte from a temporary
 * game folder. The fixture points the platform's game folder there, PDebugInit opens a run and
 * PDebugDone closes it, and a test may do this several times to imitate successive runs. The
 * switches UseLogsInFinal, ForceFlush and MultiLogID are process-wide, so tests set them after
 * Start and TearDown puts them back. Channel names are compared as complete sets, so an unexpected
 * extra file fails a test as surely as a lacking one.
 */
#include "foundation/pdebug.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "platform/fs.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/sysinfo.h"
#include "testing/files.h"

namespace {

using zarn_testing::read_file;
using zarn_testing::write_file;

namespace fs = std::filesystem;
using namespace foundation;

class DebugLogTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_dir_ = platform::game_dir();
    platform::set_game_dir(dir_.string());
  }
  void TearDown() override {
    // This comes before the game folder is restored, because closing the log can still write:
    // ticklog.txt appears only at this point and has to land in the temporary folder.
    PDebugDone();
    UseLogsInFinal = false;
    ForceFlush = false;
    MultiLogID = 0;
    SetKQSGameIDSource(nullptr);
    platform::set_game_dir(saved_dir_);
  }
  void Start(std::vector<std::string> params = {}) { PDebugInit(params); }
  fs::path Debug() const { return dir_ / "debug"; }
  // The name passed in is the tail of the file name with its extension, so "Crash.txt" becomes
  // debug/LOG_<computer>_Crash.txt.
  fs::path Channel(const std::string& name) const { return Debug() / ("LOG_" + ComputerName() + "_" + name); }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    // directory_iterator throws on a folder that does not exist, so a lacking debug folder is
    // reported as no files.
    if (fs::exists(Debug()))
      for (const auto& e : fs::directory_iterator(Debug())) names.insert(e.path().filename().string());
    return names;
  }

  zarn_testing::TempFolder dir_{"zarn_log_"};
  std::string saved_dir_;
};

TEST_F(DebugLogTest, SwitchesDecideWhichChannelsWrite) {
  Start();
  const std::string c = ComputerName();
  for (int id = 0; id <= 20; ++id) DebugLog(std::uint8_t(id), "line", true);
  EXPECT_EQ(Files(), (std::set<std::string>{"LOG_" + c + "_SyncLog_00_00000000.txt", "LOG_" + c + "_Crash.txt"}));

  // The second pass needs a closed log and an empty folder, or files of the first pass would be
  // counted as its own.
  PDebugDone();
  fs::remove_all(Debug());
  Start();
  UseLogsInFinal = true;
  for (int id = 0; id <= 20; ++id) DebugLog(std::uint8_t(id), "line", true);
  EXPECT_EQ(Files(), (std::set<std::string>{
                         "LOG_" + c + "_UsedFiles.txt", "LOG_" + c + "_DX.txt", "LOG_" + c + "_Engine.txt",
                         "LOG_" + c + "_Multi2.txt_0_.txt", "LOG_" + c + "_prmem.txt",
                         "LOG_" + c + "_SyncLog_00_00000000.txt", "LOG_" + c + "_times.txt",
                         "LOG_" + c + "_grerror.txt", "LOG_" + c + "_Crash.txt"}));
  // Twenty-one ids were logged into a fresh folder, yet this file has one line, so exactly one id
  // leads to it.
  EXPECT_EQ(read_file(Channel("Crash.txt")), "line\r\n");
}

TEST_F(DebugLogTest, NoLogsSilencesChannelsButKeepsTickLog) {
  // The odd capitals show that the parameter is matched without regard to case. The LogsEnabled it
  // clears outranks UseLogsInFinal below.
  Start({"windowed", "NoLoGs"});
  EXPECT_FALSE(LogsEnabled);
  UseLogsInFinal = true;
  DebugLog(LOG_CRASH, "lost", true);
  DebugLog(LOG_UsedFiles, "lost", true);
  EXPECT_TRUE(Files().empty());
  // These lines are held in memory until PDebugDone writes them out and empties the list, which
  // happens even with the channels silenced.
  TickLog = {"tick 1", "tick 2"};
  PDebugDone();
  EXPECT_EQ(Files(), (std::set<std::string>{"ticklog.txt"}));
  EXPECT_EQ(read_file(Debug() / "ticklog.txt"), "tick 1\r\ntick 2\r\n");
  EXPECT_TRUE(TickLog.empty());
  Start();
  EXPECT_TRUE(LogsEnabled);
}

TEST_F(DebugLogTest, BuffersUntilTheFlushRules) {
  Start();
  UseLogsInFinal = true;
  // The line and its CR LF make 3900 bytes, which stay in the buffer. The next line adds 3 bytes,
  // and at 3903 both are written, in order.
  const std::string long_line(3898, 'a');  // 3900 with CR LF: stays
  DebugLog(LOG_PRMEM, long_line);
  EXPECT_EQ(read_file(Channel("prmem.txt")), "");
  DebugLog(LOG_PRMEM, "b");
  EXPECT_EQ(read_file(Channel("prmem.txt")), long_line + "\r\nb\r\n");

  DebugLog(LOG_TIMES, "t1");
  EXPECT_EQ(read_file(Channel("times.txt")), "");
  // The flush argument writes the whole buffer, so the waiting t1 goes out ahead of t2.
  DebugLog(LOG_TIMES, "t2", true);
  EXPECT_EQ(read_file(Channel("times.txt")), "t1\r\nt2\r\n");

  DebugLog(LOG_GRERROR, "g1");
  ForceFlush = true;
  DebugLog(LOG_GRERROR, "g2");
  EXPECT_EQ(read_file(Channel("grerror.txt")), "g1\r\ng2\r\n");
  // Must be off again before the loop below, which shows that these three channels write at once
  // with neither the argument nor the global switch.
  ForceFlush = false;

  for (std::uint8_t id : {LOG_UsedFiles, LOG_DX, LOG_CRASH}) {
    DebugLog(id, "now");
    EXPECT_EQ(read_file(Channel(std::string(LogChannelName(id)))), "now\r\n") << int(id);
  }
}

TEST_F(DebugLogTest, FlushLogEndsPendingChannelsWithEmptyLine) {
  Start();
  UseLogsInFinal = true;
  DebugLog(LOG_PRMEM, "p");
  DebugLog(LOG_ENGINE, "e");
  DebugLog(LOG_CRASH, "c");
  // Only channels with waiting lines get the closing empty line. The Crash line was already on
  // disk, so its file stays as it was.
  FlushLog();
  EXPECT_EQ(read_file(Channel("prmem.txt")), "p\r\n\r\n");
  EXPECT_EQ(read_file(Channel("Engine.txt")), "e\r\n\r\n");
  EXPECT_EQ(read_file(Channel("Crash.txt")), "c\r\n");
}

TEST_F(DebugLogTest, ChannelFilesStartEmptyInEveryRun) {
  fs::create_directories(Debug());
  Start();
  // The temporary stream closes at the end of this statement. The file is made after Start, so it
  // is the first line logged to the channel that discards the old text, not the start of the run.
  std::ofstream(Channel("Crash.txt")) << "old run";
  DebugLog(LOG_CRASH, "new run");
  EXPECT_EQ(read_file(Channel("Crash.txt")), "new run\r\n");
}

TEST_F(DebugLogTest, MultiplayerChannelNameCarriesPlayerPosition) {
  Start();
  UseLogsInFinal = true;
  MultiLogID = 3;
  DebugLog(LOG_MULTI2, "order", true);
  EXPECT_TRUE(fs::exists(Channel("Multi2.txt_3_.txt")));
  MultiLogID = 4;  // counts only when the file opens
  DebugLog(LOG_MULTI2, "order", true);
  EXPECT_EQ(read_file(Channel("Multi2.txt_3_.txt")), "order\r\norder\r\n");
}

// The id appears less one in the file name: 43 gives the prefix "42_".
std::uint32_t game_id_43() { return 43; }

TEST_F(DebugLogTest, SyncLogTakesNextSequenceNumber) {
  struct Case {
    std::vector<std::string> existing;
    bool master_game;
    std::string opened;
  };
  const std::string c = "LOG_" + platform::computer_name().substr(0, 250) + "_SyncLog_03_";
  // Case two takes the highest number, 7, plus one and leaves the gap below it; the .bak file and
  // the name with a leading x do not count. In case three an unreadable number counts as 0, so 1
  // follows. In case four the unprefixed file belongs to another series, so the prefixed one
  // starts at 0.
  const Case cases[] = {
      {{}, false, c + "00000000.txt"},
      {{c + "00000000.txt", c + "00000007.txt", c + "00000009.bak", "x" + c + "00000020.txt"}, false,
       c + "00000008.txt"},
      {{c + "notanumber.txt"}, false, c + "00000001.txt"},
      {{c + "00000005.txt"}, true, "42_" + c + "00000000.txt"},
  };
  for (const Case& k : cases) {
    fs::remove_all(Debug());
    fs::create_directories(Debug());
    for (const std::string& name : k.existing) std::ofstream(Debug() / name) << "x";
    Start();
    SetKQSGameIDSource(k.master_game ? game_id_43 : nullptr);
    MultiLogID = 3;
    // Asked before the file exists, this must already give the name that the LOG_VELM line then
    // creates.
    EXPECT_EQ(GetSyncLostLogName(3), (Debug() / k.opened).string());
    DebugLog(LOG_VELM, "velm", true);
    EXPECT_EQ(read_file(Debug() / k.opened), "velm\r\n") << k.opened;
    PDebugDone();
  }
}

TEST_F(DebugLogTest, UnwritableChannelStaysSilent) {
  Start();
  fs::create_directories(Channel("Crash.txt"));  // a folder where the file should be
  DebugLog(LOG_CRASH, "a");
  fs::remove(Channel("Crash.txt"));
  // The obstacle is gone by now, but the failed opening is remembered and not tried again.
  DebugLog(LOG_CRASH, "b");
  EXPECT_FALSE(fs::exists(Channel("Crash.txt")));
}

TEST_F(DebugLogTest, AFullDiskIsToldOnceOnStderr) {
  Start();
  // /dev/full opens normally and fails each write with ENOSPC, which reaches the write error
  // rather than the open error. Start has already made the debug folder, or the link could not be
  // created.
  fs::create_symlink("/dev/full", Channel("Crash.txt"));
  fs::create_symlink("/dev/full", Channel("DX.txt"));
  UseLogsInFinal = true;
  testing::internal::CaptureStderr();
  DebugLog(LOG_CRASH, "a");
  DebugLog(LOG_CRASH, "b");
  DebugLog(LOG_DX, "c");
  DebugLog(LOG_UsedFiles, "d");
  // Three writes fail on two channels, but only the first failure is told. The UsedFiles channel
  // goes on working.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: cannot write the log " + Channel("Crash.txt").string() +
                                                        " (" + std::strerror(ENOSPC) + "); its lines are lost\n");
  EXPECT_EQ(read_file(Channel("UsedFiles.txt")), "d\r\n");
}

// Two runs in one game folder: the second leaves the first run's log to it
// and writes its own beside it.
TEST_F(DebugLogTest, ALogHeldByAnotherProcessIsLeftToIt) {
  // The pipes fix the order: the child reports on ready once it holds Crash.txt, and waits on go
  // until the parent has opened its own log.
  int go[2], ready[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(ready), 0);
  char byte = 0;
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    Start();
    DebugLog(LOG_CRASH, "first run");
    (void)!write(ready[1], "r", 1);
    (void)!read(go[0], &byte, 1);
    DebugLog(LOG_CRASH, "first run again");
    // _exit skips destructors and the test framework's ending, so the child cannot delete the
    // temporary folder the parent still uses.
    _exit(0);
  }
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  Start();
  DebugLog(LOG_CRASH, "second run");
  ASSERT_EQ(write(go[1], "g", 1), 1);
  int status = 0;
  // Waiting for the child's end ensures that its second line is in the file before it is read.
  waitpid(first, &status, 0);
  for (int fd : {go[0], go[1], ready[0], ready[1]}) close(fd);
  EXPECT_EQ(read_file(Channel("Crash.txt")), "first run\r\nfirst run again\r\n");
  EXPECT_EQ(read_file(Channel("Crash_" + std::to_string(platform::process_id()) + ".txt")), "second run\r\n");
  PDebugDone();
  Start();  // the name is free again
  DebugLog(LOG_CRASH, "third run");
  EXPECT_EQ(read_file(Channel("Crash.txt")), "third run\r\n");
}

TEST_F(DebugLogTest, ConcurrentWritersKeepLinesWhole) {
  Start();
  UseLogsInFinal = true;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      // Four threads of 500 rounds give 2000 lines per channel. Crash writes each line at once and
      // Engine collects them, so both paths run under contention.
      for (int n = 0; n < 500; ++n) {
        DebugLog(LOG_CRASH, "thread " + std::to_string(t) + " line " + std::to_string(n));
        DebugLog(LOG_ENGINE, std::string(100, char('a' + t)));
      }
    });
  for (auto& th : threads) th.join();
  FlushLog();
  for (const char* name : {"Crash.txt", "Engine.txt"}) {
    std::istringstream in(read_file(Channel(name)));
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
      ASSERT_FALSE(line.empty());
      ASSERT_EQ(line.back(), '\r');
      line.pop_back();
      if (line.empty()) continue;  // the flush's empty line
      ++lines;
      // An Engine line is one letter repeated 100 times, so a piece of another thread's line
      // inside it shows as a foreign letter or a wrong length.
      if (name[0] == 'E') ASSERT_EQ(line, std::string(100, line[0]));
      else ASSERT_EQ(line.rfind("thread ", 0), 0u);
    }
    EXPECT_EQ(lines, 2000) << name;
  }
}

TEST(DebugLogHelpers, PadsWithZerosAndWarnsOnlyOnFailure) {
  EXPECT_EQ(AddZeros("7", 8), "00000007");
  EXPECT_EQ(AddZeros("123456789", 8), "123456789");
  EXPECT_EQ(AddZeros("", 2), "00");
  platform::set_headless(true);
  testing::internal::CaptureStderr();
  // DebugWarning hands its condition back and prints only when it is true, so it can stand inside
  // an if.
  EXPECT_FALSE(DebugWarning(false, "quiet"));
  EXPECT_TRUE(DebugWarning(true, "disk low"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: WARNING: disk low\n");
  // The exit happens in a child process, so the test run survives it. The byte E9, e-acute in the
  // Windows code page, must come out as the UTF-8 pair C3 A9.
  EXPECT_EXIT(ShowFatalErr("Fatal \xE9rror"), testing::ExitedWithCode(platform::kExitFatal), "Fatal \xC3\xA9rror");
}

}  // namespace
