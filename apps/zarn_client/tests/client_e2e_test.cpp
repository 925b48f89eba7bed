// The built client, run as a child process in a game folder of its own.
#include "foundation/ident.h"
#include "foundation/kqp_writer.h"
#include "foundation/plang.h"
#include "testing/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this variable; run() copies the child's environment
// from it.
extern char** environ;

namespace {

using zarn_testing::read_file;
using zarn_testing::write_file;

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

// Splits at CR LF. A last line without an ending is kept, and an ending at the very end adds no
// empty line: "a\r\nb" gives a and b, "a\r\n" gives only a.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// What is left of a finished child: how it ended, the wall-clock time it took and all it wrote to
// stderr.
struct ChildRun {
  int exit_code = -1;  // -1: ended by a signal
  double seconds = 0;
  std::string err;
};

class Client : public testing::Test {
 protected:
  void SetUp() override {
    // The least game data the client starts with: Data1 holding the
    // language texts, the command buttons' definitions and a menu script
    // whose first calls make themselves seen as Lua errors, an empty Data3 and
    // empty sound archives.
    const fs::path src = scratch_ / "src";
    fs::create_directories(src / "Texts");
    fs::create_directories(src / "lua");
    fs::create_directories(src / "interface");
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before the archive is built from the folder.
    std::ofstream(src / "interface" / "Buttons.txt") << "1 0 0 Move\r\n";
    std::ofstream(src / "lua" / "menu.lua")
        << "function FROMKQ_DOLOGOS() error('first call FROMKQ_DOLOGOS') end\n"
           "function FROMKQ_MULTIPLAYER_HOSTGAME() error('first call FROMKQ_MULTIPLAYER_HOSTGAME') end\n";
    const std::vector<std::u16string> texts(1016, u"text");
    // Stamped with VersionOfThisFile from the same foundation code, so the version need not be
    // repeated here.
    const std::vector<std::uint8_t> bin = foundation::BuildTextsBin(foundation::VersionOfThisFile, texts);
    std::ofstream(src / "Texts" / "texts.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(bin.data()), std::streamsize(bin.size()));
    foundation::KqpBuild data1;
    data1.PakName = game_path(home_ / "Data1.kqp");
    data1.PakDir = game_path(src) + "\\";
    foundation::RebuildKqp(data1, false, false);
    foundation::KqpBuild data3;
    // No PakDir is given for this archive, as it is to hold no files.
    data3.PakName = game_path(home_ / "Data3.kqp");
    foundation::RebuildKqp(data3, true, false);
    for (const char* sound : {"Data2.kqp", "data5.kqp"}) {  // the sound archives, empty
      foundation::KqpBuild b;
      b.PakName = game_path(home_ / sound);
      foundation::RebuildKqp(b, true, false);
    }
  }
  // Archive names and folders are handed over with backslashes, as the game writes its paths.
  static std::string game_path(const fs::path& p) {
    std::string s = p.string();
    for (char& c : s)
      if (c == '/') c = '\\';
    return s;
  }

  // Starts the program with the given words, waits for it to end and collects the result. It can
  // be called several times in a test; home_ is not cleaned in between, so a later run finds the
  // files of the earlier ones.
  ChildRun run(const std::vector<std::string>& args, const std::string& program = ZARN_CLIENT) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      // The inherited values are left out because new ones are added below; with a name listed
      // twice it would be unclear which value the child sees.
      if (v.rfind("ZARN_HOME=", 0) == 0 || v.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
          v.rfind("SDL_VIDEODRIVER=", 0) == 0)
        continue;
      env_text.push_back(v);
    }
    env_text.push_back("ZARN_HOME=" + (zarn_home_.empty() ? home_.string() : zarn_home_));
    env_text.push_back("XDG_CONFIG_HOME=" + (home_ / "config").string());
    env_text.push_back("SDL_VIDEODRIVER=offscreen");
    std::vector<char*> env;
    // These pointers lead into the strings of env_text, so all entries must be added before this
    // loop: a later push_back could move the strings and leave the pointers dangling.
    for (std::string& v : env_text) env.push_back(v.data());
    env.push_back(nullptr);

    std::vector<std::string> argv_text = {program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    // Kept outside home_, so that the capture file does not turn up in the client's game folder.
    const fs::path err = scratch_ / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    ChildRun r;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // Returns the error number itself instead of setting errno. The program is given as a path and
    // is not searched for in PATH.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << program;
    // Nothing was started, so there is no child to wait for; the result keeps its exit code of -1.
    if (spawned != 0) return r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // After a signal the -1 stays, which is why tests for a proper failure ask for a code greater
    // than 0.
    if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
    r.err = read_file(err);
    fs::remove(err);
    return r;
  }

  // The channel files of the run, by name part ("DX.txt").
  std::vector<std::string> channel_files() const {
    std::vector<std::string> names;
    // A run that made no debug folder has no channels, and iterating over a missing folder would
    // throw.
    if (!fs::exists(home_ / "debug")) return names;
    for (const auto& e : fs::directory_iterator(home_ / "debug")) {
      const std::string n = e.path().filename().string();
      // Cuts after the next underscore behind "LOG_": "LOG_1_DX.txt" gives "DX.txt". A name
      // without a second underscore comes back whole, since npos + 1 is 0.
      if (n.rfind("LOG_", 0) == 0) names.push_back(n.substr(n.find('_', 4) + 1));
    }
    return names;
  }
  // Returns the text of the channel whose name ends in "_" and the part. The debug folder must
  // exist, or the iterator throws; a missing channel gives a marker text, which then shows up in
  // the failure message.
  std::string channel(const std::string& part) const {
    for (const auto& e : fs::directory_iterator(home_ / "debug")) {
      const std::string n = e.path().filename().string();
      // The size check comes first because the start position would wrap below 0 for a short name.
      // For "LOG_1_DX.txt" and "DX.txt" it is 12 - 6 - 1 = 5, the second underscore.
      if (n.rfind("LOG_", 0) == 0 && n.size() > part.size() &&
          n.compare(n.size() - part.size() - 1, std::string::npos, "_" + part) == 0)
        return read_file(e.path());
    }
    return "<no " + part + ">";
  }

  zarn_testing::TempFolder home_{"zarn_e2e_"};
  zarn_testing::TempFolder scratch_{"zarn_e2e_src_"};  // what the client must not see
  std::string zarn_home_;  // ZARN_HOME when it is not the game folder
};

TEST_F(Client, StartsUpAndShutsDownInOrderWithFullLogging) {
  const ChildRun r = run({"LOG"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_GE(r.seconds, 3.0);  // the two-second wait, then the second before the logo call
  const std::vector<std::string> lines = lines_of(channel("DX.txt"));
  // Four opening lines, the Lua error and three closing lines make 8. With fewer, the index and
  // iterator arithmetic below would leave the vector, so the test stops here.
  ASSERT_GE(lines.size(), 8u) << channel("DX.txt");
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"InitDirectDraw: no display, desktop form 1024x768 only",
                                      "(Re)initializing primary & back surfaces.",
                                      "Running in window. ReqScrDim:1024x768",
                                      "PANXStart 1024x768: no renderer"}));
  // The first interface call runs in the Lua state that the menu script filled.
  EXPECT_THAT(lines[4], HasSubstr("LUAError (0): [String]:1: first call FROMKQ_DOLOGOS"));
  // Counted from the end, so that lines written between start and shutdown do not matter.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"MsgLoop: no window", "Desktop.Hide", "PANXClose"}));
  EXPECT_THAT(channel("UsedFiles.txt"), HasSubstr("PPAK shutdown."));
  EXPECT_TRUE(fs::exists(home_ / "debug" / "ticklog.txt"));
  EXPECT_TRUE(fs::is_directory(home_ / "BackupData"));
  // The file of the writable test must be gone again after a normal start.
  EXPECT_FALSE(fs::exists(home_ / "testlog.txt"));
  EXPECT_FALSE(fs::exists(home_ / "Error_Logs"));
}

TEST_F(Client, WithoutFullLoggingOnlyTheAlwaysChannelsMayWrite) {
  const ChildRun r = run({});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(channel_files().empty()) << testing::PrintToString(channel_files());
  // Written with or without logging; its name lacks the "LOG_" prefix, so channel_files() does not
  // count it.
  EXPECT_TRUE(fs::exists(home_ / "debug" / "ticklog.txt"));
}

TEST_F(Client, LogSettingTurnsOnFullLogging) {
  // Log=1 has the effect of the LOG word, which is not passed here, and Resolution takes the place
  // of the 1024x768 seen without the setting.
  std::ofstream(home_ / "eset.ini") << "[General]\r\nLog=1\r\nResolution=800x600\r\n";
  const ChildRun r = run({"windowed"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_THAT(channel("DX.txt"), HasSubstr("InitDirectDraw: no display, desktop form 800x600 only"));
  EXPECT_THAT(channel("DX.txt"), HasSubstr("Desktop.Hide"));
}

TEST_F(Client, NologsSilencesEveryChannel) {
  // NoLogs wins over LOG, and its mixed case shows that the spelling of the words is not
  // case-sensitive.
  const ChildRun r = run({"LOG", "NoLogs"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(channel_files().empty()) << testing::PrintToString(channel_files());
  EXPECT_TRUE(fs::exists(home_ / "debug" / "ticklog.txt"));
}

TEST_F(Client, SwitchesChooseTheFirstLuaCall) {
  ChildRun r = run({"log", "/h", "CUSTOMRES", "640", "480"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_THAT(channel("DX.txt"), HasSubstr("first call FROMKQ_MULTIPLAYER_HOSTGAME"));
  EXPECT_THAT(channel("DX.txt"), HasSubstr("desktop form 640x480 only"));
  EXPECT_LT(r.seconds, 60);

  // Uses the same home_ as the run before, so the check for a missing "first call" relies on
  // DX.txt holding only this run's lines.
  r = run({"LOG", "SKIP"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_THAT(channel("DX.txt"), Not(HasSubstr("first call")));
  EXPECT_THAT(channel("DX.txt"), HasSubstr("Desktop.Hide"));
}

TEST_F(Client, TextConversionWritesTheTextDump) {
  const ChildRun r = run({"txtbintotxt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(fs::exists(home_ / "LangBinTxtENG.txt"));
}

TEST_F(Client, DebugBuildRunsTheSameSequence) {
  // This build raises failed consistency checks instead of carrying on, so the start has to get
  // through without one.
  const ChildRun r = run({"LOG"}, ZARN_DEBUG_CLIENT);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_THAT(channel("DX.txt"), HasSubstr("first call FROMKQ_DOLOGOS"));
  EXPECT_THAT(channel("DX.txt"), HasSubstr("PANXClose"));
}

TEST_F(Client, MalformedSwitchEndsWithACrashReport) {
  const ChildRun r = run({"CUSTOMRES", "abc", "600"});
  EXPECT_NE(r.exit_code, 0);
  EXPECT_GT(r.exit_code, 0);  // an exit, not a signal
  const std::string report = read_file(home_ / "Error_Logs" / "ErrorLog0000.txt");
  // The message quotes the word as it was typed, while the command line in the same report is in
  // upper case.
  EXPECT_THAT(report, HasSubstr("CUSTOMRES: 'abc' is not a valid integer value"));
  EXPECT_THAT(report, HasSubstr("CUSTOMRES ABC 600"));
}

TEST_F(Client, BadJoinAddressEndsTheProgram) {
  // The x fills the word that /J passes over; the address after it is refused for its "000" part.
  const ChildRun r = run({"/J", "x", "10.000.0.5"});
  EXPECT_NE(r.exit_code, 0);
  EXPECT_THAT(r.err, HasSubstr("10.000.0.5 is not valid IP address"));
}

TEST_F(Client, ReadOnlyGameFolderIsRefused) {
  // A folder of that name blocks the file for any user, even one whom permissions would not stop.
  fs::create_directories(home_ / "testlog.txt");  // testlog.txt cannot be created
  const ChildRun r = run({"LOG"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_THAT(r.err, HasSubstr("This program cannot be run directly from CD or from read-only network "
                               "location. Please copy content of CD to any empty directory on your hard "
                               "drive and run it from there."));
  // The marker text of channel(). Getting it also means that the debug folder was there already,
  // since channel() would throw without it.
  EXPECT_THAT(channel("DX.txt"), HasSubstr("<no DX.txt>"));  // nothing after the test ran
}

TEST_F(Client, AZarnHomeThatNamesNoFolderIsRefused) {
  struct Case {
    // One path that does not exist and one that is a file: each has its own system error text,
    // which the message must carry.
    std::string home, reason;
  } cases[] = {{(home_ / "missing").string(), std::strerror(ENOENT)},
               {(home_ / "Data1.kqp").string(), std::strerror(ENOTDIR)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.home);
    // Only the child's ZARN_HOME changes. The checks below still look into home_, where nothing
    // may have been made, least of all the missing folder itself.
    zarn_home_ = c.home;
    const ChildRun r = run({"LOG"});
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_THAT(r.err, HasSubstr("ZARN_HOME names no folder: " + c.home + " (" + c.reason + ")"));
    EXPECT_FALSE(fs::exists(home_ / "missing"));
    EXPECT_FALSE(fs::exists(home_ / "debug"));
    EXPECT_FALSE(fs::exists(home_ / "BackupData"));
  }
}

TEST_F(Client, ADamagedCommunityMapIsSkippedAndADamagedMainArchiveIsFatal) {
  // Starts like an archive but has no usable header. A community map is optional, so the client
  // warns on stderr and goes on to a normal end.
  write_file(home_ / "CommunityMaps" / "broken.kqp", "KQP3 not an archive");
  ChildRun r = run({});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("WARNING: Community map CommunityMaps\\broken.kqp skipped: File "));
  EXPECT_THAT(r.err, HasSubstr("broken.KQP has corrupted header."));

  // Replaces the empty archive from SetUp. The same damage in a main archive ends the program with
  // a crash report.
  write_file(home_ / "Data3.kqp", "KQP3 not an archive");
  r = run({});
  EXPECT_GT(r.exit_code, 0);
  EXPECT_THAT(read_file(home_ / "Error_Logs" / "ErrorLog0000.txt"), HasSubstr("Data3.KQP has corrupted header."));
}

TEST_F(Client, ABadNumberInAModsSettingsNamesTheFileAndTheKey) {
  write_file(home_ / "mods" / "bad.ini", "[Main]\r\nMod_Ver=.\r\n");
  // The mod gets its folder as well as its settings file, which leaves the bad number as the thing
  // that stops the run.
  fs::create_directories(home_ / "mods" / "bad");
  const ChildRun r = run({"mod", "bad"});
  EXPECT_GT(r.exit_code, 0);
  EXPECT_THAT(read_file(home_ / "Error_Logs" / "ErrorLog0000.txt"),
              HasSubstr("mods\\bad.ini: Mod_Ver: '.' is not a valid floating point value"));
}

TEST_F(Client, AForcedLanguageCodeNeverLeavesTheGameFolder) {
  const ChildRun r = run({"FORCEINSTLANG", "/../../x", "TXTBINTOTXT"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("Language code \"/../../X\" of the text language"));
  // The refused code does not stop the dump; it is written under ENG, the same name as without the
  // switch.
  EXPECT_TRUE(fs::exists(home_ / "LangBinTxtENG.txt"));
  for (const auto& e : fs::directory_iterator(home_.path().parent_path()))
    EXPECT_EQ(e.path().filename().string().find("LangBinTxt"), std::string::npos) << e.path();
}

}  // namespace
