/*
 * Drives the crash report from an error message to the file on disk. GenerateErrorLog picks a free
 * number in the Error_Logs folder, gathers an ErrorLogState from the registered sources, writes
 * the lines and calls the report hooks, while BuildErrorLogLines formats a given state without
 * touching the disk. Much of the input is process-wide: the exception cells, the recorded message,
 * the stack trace, the build kind and the hooks. The fixture therefore clears these around each
 * test and points the game folder at a temporary one. Small helpers cut the text back into labels
 * and values so the tests do not depend on column layout unless they mean to.
 */
#include "foundation/serrorlog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "foundation/exception.h"
#include "foundation/pglobal.h"
#include "foundation/serrorhelper.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "testing/files.h"

namespace {

using zarn_testing::read_file;
using zarn_testing::write_file;

namespace fs = std::filesystem;
using namespace foundation;
using testing::HasSubstr;

// A final CR LF ends the last line and adds no empty one after it. Text left without CR LF gets a
// marker, so a wrong line ending shows up as a failed comparison instead of passing unseen.
std::vector<std::string> split_crlf(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back(text.substr(pos) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// Label of a value line, empty for heads, rules and empty lines.
std::string label_of(const std::string& line) {
  size_t sep = line.find(" : ");
  if (sep == std::string::npos) return {};
  // Labels are padded to 22 columns, and longer ones push the separator to the right, so the label
  // ends at whichever is greater. If the separator comes too early, the cut takes in the colon and
  // part of the value, and the misaligned line matches no expected label.
  std::string label = line.substr(0, std::max<size_t>(sep, 22));
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return label;
}

// The first line with the label wins. A missing label returns a marker and not an empty string,
// because an empty value is a valid result; some tests compare against the marker to prove a line
// is absent.
std::string value_of(const std::vector<std::string>& lines, const std::string& label) {
  for (const std::string& l : lines)
    if (label_of(l) == label) return l.substr(l.find(" : ") + 3);
  return "<missing " + label + ">";
}

class CrashReportTest : public testing::Test {
 protected:
  void SetUp() override {
    // The game folder is process-wide, so the old value is kept for TearDown.
    saved_dir_ = platform::game_dir();
    platform::set_game_dir(dir_.string());
    // Without a window to show, the report text goes to stderr, where the first test captures it.
    platform::set_headless(true);
    Reset();
  }
  void TearDown() override {
    Reset();
    platform::set_game_dir(saved_dir_);
  }
  // Also called between table rows, since the cells keep their text until cleared. It does not
  // remove state sources or reset DoGenerateErrorLog; a test that sets those has to undo it
  // itself.
  static void Reset() {
    for (TSharedText* c : {&WndProcException, &ExtrnExceptionSound, &ExtrnExceptionMasterServer, &PSockException})
      c->clear();
    SetSErrorMessage("");
    ClearSErrorStackTrace();
    SetErrorLogBuild(ErrorLogBuild::Client);
    SetErrorLogReportHooks({});
  }
  // Formats the state passed in, by default a blank one. Registered sources are not asked, so a
  // test that wants them passes CollectErrorLogState().
  std::vector<std::string> Lines(const std::string& s, ErrorLogState st = ErrorLogState{}) {
    return BuildErrorLogLines(s, st);
  }

  // Built before SetUp and destroyed after TearDown, so the folder exists for as long as the game
  // folder points to it.
  zarn_testing::TempFolder dir_{"zarn_crash_"};
  std::string saved_dir_;
};

// Numbers 0 and 2 are taken, so the first report fills the gap at 1 and the next one skips over 2
// to 3.
TEST_F(CrashReportTest, TakesFirstFreeNumber) {
  fs::create_directories(dir_ / "Error_Logs");
  std::ofstream(dir_ / "Error_Logs" / "ErrorLog0000.txt") << "old";
  std::ofstream(dir_ / "Error_Logs" / "errorlog0002.TXT") << "old";  // names compare without case
  testing::internal::CaptureStderr();
  EXPECT_EQ(GenerateErrorLog("first", true), (dir_ / "Error_Logs" / "ErrorLog0001.txt").string());
  EXPECT_EQ(GenerateErrorLog("second", false), (dir_ / "Error_Logs" / "ErrorLog0003.txt").string());
  std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_EQ(read_file(dir_ / "Error_Logs" / "ErrorLog0000.txt"), "old");
  // An exact match, not a search: the second call passed false and must have printed nothing, so
  // stderr holds just the first report, naming its own file.
  EXPECT_EQ(shown, "Error Report: Unknown Error: first\n\nError Log Created, Details Follow.\nPlease include \"" +
                       (dir_ / "Error_Logs" / "ErrorLog0001.txt").string() + "\" with your bug report.\n");
  for (const auto& e : fs::directory_iterator(dir_ / "Error_Logs"))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << "temp file left: " << e.path();
}

TEST_F(CrashReportTest, WritesFourSectionsOfAlignedValues) {
  const std::string path = GenerateErrorLog("Cannot open file Data\\x.txt", false);
  const std::vector<std::string> lines = split_crlf(read_file(path));
  std::vector<std::string> labels, heads;
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    if (l.empty()) continue;
    // A heading is known only by the line after it, a rule of dashes of exactly the same length.
    // The extra step of k then skips that rule, which would otherwise fail the value line check.
    if (k + 1 < lines.size() && !lines[k + 1].empty() && lines[k + 1] == std::string(l.size(), '-')) {
      heads.push_back(l);
      ++k;
      continue;
    }
    const std::string label = label_of(l);
    ASSERT_FALSE(label.empty()) << "not a value line: " << l;
    // Only labels shorter than the column can be checked for padding; end_the_mission_allowed has
    // 23 characters and moves its separator along.
    if (label.size() < 22) {
      EXPECT_EQ(l.substr(22, 3), " : ") << l;
    }
    // Stack and module lines depend on what raised before this test.
    if (label != "Module" && label != "Stack") labels.push_back(label);
  }
  EXPECT_EQ(heads, (std::vector<std::string>{"General Info", "Game Info", "Random Stuff", "System Info"}));
  // Order counts as well as presence. No source is registered here, so the lines that depend on
  // state, such as VELMInfo and the campaign and mission names, are absent.
  const std::vector<std::string> expected = {
      "Application", "Version", "ModName", "ModDir", "ModVer", "ErrorType", "ErrorText", "Params", "ParamCount",
      "Multiplayer", "Multi.GameState", "Multi.ChatConnLost", "Multi.IAMServer", "Multi.Joined", "Multi.Loaded",
      "Multi.MapVersion", "Multi.OffLine", "Multi.OnLine", "Multi.ServerLost", "Multi.StatusText",
      "MultiDef.MapName", "mission_number", "mission_campaign", "game_difficulty", "ingame_video",
      "stop_talking", "stop_action", "end_of_mission", "end_the_mission_allowed", "dialogue_skipped",
      "last_title_ident", "last_title_unit", "last_title_radio", "last_title", "lastVELM", "tick", "GodMode",
      "DeveloperMode", "ModCBMode", "OfficialMod", "InterfSide", "MultiCore", "Product", "Kernel",
      "KernelVersion", "MajorVersion", "MinorVersion", "BuildNumber", "Machine", "Physical Memory", "CPU Name",
      "CPU Clock", "Current CPU Clock"};
  EXPECT_EQ(labels, expected);
  EXPECT_THAT(lines, testing::Contains("ErrorType              : Unknown"));
  EXPECT_THAT(lines, testing::Contains("ErrorText              : Cannot open file Data\\x.txt"));
  EXPECT_THAT(lines, testing::Contains("Version                : 1.12.8"));
  EXPECT_THAT(lines, testing::Contains("Multi.GameState        : Undef"));
  EXPECT_THAT(lines, testing::Contains("ModCBMode              : True"));
  // Memory must not start with a zero, which rules out a failed reading of 0MB, while the clock
  // may be 0.
  EXPECT_THAT(value_of(lines, "Physical Memory"), testing::MatchesRegex("[1-9][0-9]*MB"));
  EXPECT_THAT(value_of(lines, "Current CPU Clock"), testing::MatchesRegex("[0-9]+Mhz"));
  // rfind with position 0 tests for a prefix. It ties this test to Linux.
  EXPECT_EQ(value_of(lines, "Kernel").rfind("Linux ", 0), 0u);
}

TEST_F(CrashReportTest, ErrorCellsAndRecordedMessageDecideSourceAndText) {
  struct Case {
    const char* wndproc;
    const char* sound;
    const char* sock;
    const char* recorded;
    const char* type;
    const char* text;
  };
  // An empty cell means that source raised nothing. A filled cell names the source and replaces
  // the passed message S, and the sound and socket cells win over the WndProc one. The recorded
  // message is appended after a bar unless it equals the text already chosen: W, Sock and M give
  // "Sock | M", while M in both places gives a single M.
  const Case cases[] = {
      {"", "", "", "", "Unknown", "S"},
      {"", "", "", "S", "Unknown", "S"},
      {"", "", "", "M", "Unknown", "S | M"},
      {"W", "", "", "", "WndProc", "W"},
      {"W", "Snd", "", "", "Sound thread", "Snd"},
      {"W", "", "Sock", "M", "Multiplayer", "Sock | M"},
      {"", "", "M", "M", "Multiplayer", "M"},
  };
  for (const Case& c : cases) {
    Reset();
    WndProcException.set(c.wndproc);
    ExtrnExceptionSound.set(c.sound);
    PSockException.set(c.sock);
    SetSErrorMessage(c.recorded);
    const std::vector<std::string> lines = Lines("S");
    EXPECT_EQ(value_of(lines, "ErrorType"), c.type) << c.wndproc << c.sound << c.sock << c.recorded;
    EXPECT_EQ(value_of(lines, "ErrorText"), c.text) << c.wndproc << c.sound << c.sock << c.recorded;
  }
  Reset();
  ExtrnExceptionMasterServer.set("MS");
  EXPECT_EQ(value_of(Lines("S"), "ErrorType"), "Master Server thread");
}

TEST_F(CrashReportTest, HidesJoinedServerInParams) {
  struct Case {
    std::vector<std::string> params;
    std::string shown;
  };
  // Whatever follows /J in either case, two fixed placeholders stand for the server's address and
  // port. They appear even when one or both parameters are absent, so the output tells nothing
  // about what was typed. The remaining parameters are put in upper case.
  const Case cases[] = {
      {{"/J", "10.0.0.7", "5555", "windowed"}, "/j X X.X.X.X WINDOWED"},
      {{"log", "/j", "10.0.0.7"}, "LOG /j X X.X.X.X"},
      {{"lang", "ger", "/J"}, "LANG GER /j X X.X.X.X"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorLogParams(c.params), c.shown);
    ErrorLogState st;
    st.Params = c.params;
    // The count is of the real parameters, not of the words shown: the third row has 3 although
    // its text has more.
    EXPECT_EQ(value_of(Lines("x", st), "ParamCount"), std::to_string(c.params.size()));
  }
}

TEST_F(CrashReportTest, NamesCampaignAndMissionOnlyInRange) {
  struct Case {
    int mission, campaign;
    const char* camp;
    const char* name;
  };
  // A null pointer means the line must be absent. Mission 0 suppresses both names although
  // campaign 2 is valid, and mission -1 loses only the mission name. Mission 20 and campaign 4
  // still have names, while 21 and 5 have none.
  const Case cases[] = {
      {0, 2, nullptr, nullptr}, {3, 2, "Ar", "03 "},  {16, 0, "Mp", "12a"},
      {20, 4, "Ap", "12b"},     {21, 5, nullptr, nullptr}, {-1, 1, "Am", nullptr},
  };
  for (const Case& c : cases) {
    ErrorLogState st;
    st.mission_number = c.mission;
    st.mission_campaign = c.campaign;
    const std::vector<std::string> lines = Lines("x", st);
    auto has = [&](const std::string& label) {
      return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return label_of(l) == label; });
    };
    EXPECT_EQ(has("camp_names[mission_campaign]"), c.camp != nullptr) << c.mission << "/" << c.campaign;
    EXPECT_EQ(has("mission_names[mission_number]"), c.name != nullptr) << c.mission << "/" << c.campaign;
    if (c.camp) {
      // Whole lines are compared. This label is longer than 22 characters, so one separator
      // follows it with no padding.
      EXPECT_THAT(lines, testing::Contains(std::string("camp_names[mission_campaign] : ") + c.camp));
    }
    if (c.name) {
      EXPECT_THAT(lines, testing::Contains(std::string("mission_names[mission_number] : ") + c.name));
    }
  }
}

// The hooks below are free functions with no test object to write to, so their calls collect here
// in order. Clear it before each report whose calls are checked.
std::vector<std::string> g_service_calls;
void multiplayer_state(ErrorLogState& st) {
  st.Multiplayer = true;
  st.GameState = 4;
  st.Joined = true;
  // UTF-16 text with a character above ASCII; the report must hold it as the single byte E9, not
  // as a two-byte UTF-8 sequence.
  st.StatusText = u"Waiting for players \u00e9";
  st.MapName = "Desert";
  st.ModVerS = "beta";
  st.ModVer = 1.25;
  st.VELMInfo = "mission.velm(12)";
}
// Sets one field and leaves the rest, so it can run beside multiplayer_state on the same state.
void ladder_game(ErrorLogState& st) { st.ClanbaseUsed = true; }
void ladder(int kind, const std::string& m) { g_service_calls.push_back("ladder " + std::to_string(kind) + " " + m); }
void stats(int kind, const std::string& m) { g_service_calls.push_back("stats " + std::to_string(kind) + " " + m); }

TEST_F(CrashReportTest, ReadsOtherSubsystemsThroughTheirSources) {
  AddErrorLogStateSource(multiplayer_state);
  // The hooks run inside GenerateErrorLog, which is why this part writes real files instead of
  // calling Lines.
  SetErrorLogReportHooks({ladder, stats});
  g_service_calls.clear();
  const std::vector<std::string> lines = split_crlf(read_file(GenerateErrorLog("desync", false)));
  EXPECT_EQ(value_of(lines, "Multi.GameState"), "Game");
  EXPECT_EQ(value_of(lines, "Multi.Joined"), "True");
  EXPECT_EQ(value_of(lines, "Multi.StatusText"), "Waiting for players \xE9");
  EXPECT_EQ(value_of(lines, "MultiDef.MapName"), "Desert");
  EXPECT_EQ(value_of(lines, "ModVer"), "beta (1.25)");
  // The source did fill VELMInfo, but a client build leaves it out; the editor part below shows
  // the reverse, with VELMInfo present and the multiplayer lines gone.
  EXPECT_EQ(value_of(lines, "VELMInfo"), "<missing VELMInfo>");
  EXPECT_EQ(g_service_calls, (std::vector<std::string>{"stats 3 desync"}));  // not a ladder game
  // Sources add up: both now contribute to one state, and ClanbaseUsed makes the ladder hook run
  // before the stats hook.
  AddErrorLogStateSource(ladder_game);
  g_service_calls.clear();
  GenerateErrorLog("desync", false);
  EXPECT_EQ(g_service_calls, (std::vector<std::string>{"ladder 3 desync", "stats 3 desync"}));

  SetErrorLogBuild(ErrorLogBuild::Editor);
  const std::vector<std::string> editor = Lines("x", CollectErrorLogState());
  EXPECT_EQ(value_of(editor, "Multi.GameState"), "<missing Multi.GameState>");
  EXPECT_EQ(value_of(editor, "MultiDef.MapName"), "<missing MultiDef.MapName>");
  EXPECT_EQ(value_of(editor, "VELMInfo"), "mission.velm(12)");
  // Removing one source must leave the other working, so Multiplayer falls back to false while
  // ClanbaseUsed stays. Both have to go before the test ends, or later reports would carry their
  // values.
  RemoveErrorLogStateSource(multiplayer_state);
  EXPECT_FALSE(CollectErrorLogState().Multiplayer);
  EXPECT_TRUE(CollectErrorLogState().ClanbaseUsed);
  RemoveErrorLogStateSource(ladder_game);
}

TEST_F(CrashReportTest, ListsTraceAndModulesThenEmptiesTrace) {
  GetStackReport2(GetCallStack(-1));
  // Counted before the lines are built, because building them empties the trace, as the last check
  // confirms. That keeps old frames out of the next report.
  const size_t frames = SErrorStackTrace().size();
  ASSERT_GT(frames, 0u);
  const std::vector<std::string> lines = Lines("x");
  size_t stack = 0, modules = 0;
  for (const std::string& l : lines) {
    if (label_of(l) == "Stack") ++stack;
    if (label_of(l) == "Module") {
      ++modules;
      // The value starts at column 25, after 22 columns of label and the three characters of the
      // separator. It holds two 16-digit upper-case hexadecimal numbers and then a name.
      EXPECT_THAT(l.substr(25), testing::MatchesRegex("[0-9A-F]{16} - [0-9A-F]{16} .+"));
    }
  }
  EXPECT_EQ(stack, frames);
  EXPECT_GE(modules, 2u);
  EXPECT_TRUE(SErrorStackTrace().empty());
}

TEST_F(CrashReportTest, RaisesWhenFolderCannotBeMade) {
  // A plain file with the folder's name makes creating the folder fail on any account, with no
  // need to change permissions. The failure must reach the caller as an Exception and leave that
  // file as it was.
  std::ofstream(dir_ / "Error_Logs") << "a file in the way";
  EXPECT_THROW(GenerateErrorLog("x", false), Exception);
  EXPECT_EQ(read_file(dir_ / "Error_Logs"), "a file in the way");
}

TEST_F(CrashReportTest, BecomesTheRaiseHooksReportRoutine) {
  // Cleared first so that a non-null pointer afterwards proves SErrorLogInit set it.
  DoGenerateErrorLog = nullptr;
  SErrorLogInit();
  ASSERT_NE(DoGenerateErrorLog.load(), nullptr);
  DoGenerateErrorLog.load()("via hook", false);
  EXPECT_TRUE(fs::exists(dir_ / "Error_Logs" / "ErrorLog0000.txt"));
  DoGenerateErrorLog = nullptr;
}

}  // namespace
