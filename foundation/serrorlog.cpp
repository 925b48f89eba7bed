/*
 * Builds the crash report, saves it under a fresh number in Error_Logs and then informs the user.
 * GenerateErrorLog takes a snapshot through CollectErrorLogState, has BuildErrorLogLines format it
 * together with the recorded message and trace, and passes the lines to save_report. A server
 * build then prints the error, starts a new copy of itself and ends, while other builds return the
 * path. State sources and report services are registered by other modules, copied under their
 * locks and called with the locks released. SErrorLogInit connects all this to the raise hook's
 * reports.
 */
#include "foundation/serrorlog.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pdebug.h"
#include "foundation/pglobal.h"
#include "foundation/serrorhelper.h"
#include "foundation/text.h"
#include "foundation/uosinfo.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/sysinfo.h"

namespace foundation {

// When not empty, this text becomes the report's error text with "Multiplayer" as the source.
TSharedText PSockException;

namespace {

std::mutex g_sources_mutex;
std::vector<ErrorLogStateSource> g_sources;
std::atomic<ErrorLogBuild> g_build{ErrorLogBuild::Client};
std::mutex g_services_mutex;
ErrorLogReportHooks g_services;

// Indexed by GameState, so the order matters: 4 prints "Game".
const char* const kGameStateNames[] = {"Undef",        "ChatRoom",   "PeopleRoom", "Load",
                                       "Game",         "NotConnected", "FindServer", "MasterWait"};
const char* const kCampNames[] = {"Mp", "Am", "Ar", "Ru", "Ap"};
// Indexed by mission_number - 1: mission 16 is "12a" and mission 20 is "12b".
const char* const kMissionNames[] = {"01 ", "02 ", "03 ", "04 ", "05 ", "06 ", "07 ", "08 ", "09 ", "10 ",
                                     "11 ", "12 ", "13 ", "14 ", "15 ", "12a", "13a", "14a", "15a", "12b"};

std::string b(bool v) { return v ? "True" : "False"; }
std::string i(long long v) { return std::to_string(v); }

std::string real(float v) {
  char buf[64];
  // Writes the shortest text that reads back as the same float, so 1.1f gives "1.1". to_chars adds
  // no terminator, hence the end pointer on the next line.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Collects the report in output order. Take moves the lines out, so it is the last call on an
// object.
class Lines {
 public:
  void Head(std::string_view title) {
    v_.emplace_back(title);
    v_.emplace_back(title.size(), '-');
  }
  void Value(std::string_view label, std::string_view value) { v_.push_back(ErrorLogValue(label, value)); }
  void Empty() { v_.emplace_back(); }
  std::vector<std::string> Take() { return std::move(v_); }

 private:
  std::vector<std::string> v_;
};

void system_section(Lines& l) {
  l.Head("System Info");
  l.Value("Product", TOSInfo::Product());
  l.Value("Kernel", TOSInfo::KernelName() + " " + TOSInfo::KernelRelease());
  l.Value("KernelVersion", TOSInfo::KernelVersion());
  l.Value("MajorVersion", i(TOSInfo::MajorVersion()));
  l.Value("MinorVersion", i(TOSInfo::MinorVersion()));
  l.Value("BuildNumber", i(TOSInfo::BuildNumber()));
  l.Value("Machine", TOSInfo::Machine());
  l.Empty();
  // Whole megabytes of 1048576 bytes, rounded down: 8000000000 bytes print as 7629MB.
  l.Value("Physical Memory", i((long long)(platform::physical_memory_bytes() / 1048576)) + "MB");
  try {
    platform::CpuFacts cpu = platform::cpu_facts();
    // Unreadable facts give an empty name and 0Mhz; the error text below appears only when the
    // query throws.
    l.Value("CPU Name", cpu.readable ? utf8_to_cp1252(cpu.name) : std::string());
    l.Value("CPU Clock", i(cpu.readable ? cpu.nominal_mhz : 0) + "Mhz");
  } catch (...) {
    l.Value("CPU Name", "Error Obtaining Information");
    l.Value("CPU Clock", "Error Obtaining Information");
  }
  l.Value("Current CPU Clock", i(platform::current_cpu_mhz()) + "Mhz");
}

// Writes the lines to a temp file in Error_Logs and links it in under the
// first free number; never replaces a report.
std::string save_report(const std::vector<std::string>& lines) {
  if (!platform::make_dirs("Error_Logs"))
    throw Exception("Cannot create the folder " + utf8_to_cp1252(platform::host_path("Error_Logs")));
  std::string content;
  for (const std::string& line : lines) content += line + "\r\n";
  namespace fs = std::filesystem;
  for (;;) {
    const std::string name = NextErrorLogName();
    // The process id keeps two processes that picked the same number from writing to one temp
    // file.
    const std::string tmp = name + "." + std::to_string(platform::process_id()) + ".tmp";
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out.write(content.data(), std::streamsize(content.size()));
      // Closed before the stream is tested, because buffered data may fail to reach the disk only
      // at this point.
      out.close();
      if (!out) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        throw Exception("Cannot write the crash report " + utf8_to_cp1252(name));
      }
    }
    std::error_code ec;
    // Creating a link fails if the name already exists, so checking and claiming the number are
    // one step. A rename could overwrite another process's report.
    fs::create_hard_link(tmp, name, ec);
    if (!ec) {
      fs::remove(tmp, ec);
      return name;
    }
    if (fs::exists(name)) {  // taken by another process meanwhile
      fs::remove(tmp, ec);
      // The next round searches for a free number again and rewrites the temp file under the new
      // name.
      continue;
    }
    fs::rename(tmp, name, ec);  // a file system without hard links
    if (ec) {
      fs::remove(tmp, ec);
      throw Exception("Cannot write the crash report " + utf8_to_cp1252(name));
    }
    return name;
  }
}

// Calls the registered services from a copy, so g_services_mutex is not held while they run. Each
// call has its own try block: a failure in the first does not stop the second, and neither can
// stop the caller from finishing the report.
void send_service_reports(bool ladder_game, const std::string& text) {
  ErrorLogReportHooks services;
  {
    std::lock_guard lock(g_services_mutex);
    services = g_services;
  }
  try {
    if (ladder_game && services.ClanbaseSendWinLoose_KeepTrying) services.ClanbaseSendWinLoose_KeepTrying(3, text);
  } catch (...) {
  }
  try {
    if (services.SendWinLose) services.SendWinLose(3, text);
  } catch (...) {
  }
}

// Adapts GenerateErrorLog to the TDoGenerateErrorLog pointer type, which returns nothing; the path
// is dropped.
void generate_error_log_routine(const std::string& s, bool show_message) { GenerateErrorLog(s, show_message); }

}  // namespace

std::string ErrorLogValue(std::string_view label, std::string_view value) {
  std::string out(label);
  // Pads labels to 22 columns so the colons line up: "tick" gets 18 spaces. A longer label, such
  // as the 28 characters of "camp_names[mission_campaign]", is kept whole and pushes its colon
  // right.
  if (out.size() < 22) out.append(22 - out.size(), ' ');
  out += " : ";
  out += value;
  return out;
}

std::string ErrorLogParams(std::span<const std::string> params) {
  std::string out;
  for (size_t k = 0; k < params.size();) {
    if (!out.empty()) out += ' ';
    if (equals_nocase(params[k], "/J")) {
      out += "/j X X.X.X.X";
      // The two parameters after /J are skipped and stand in the report only as X marks: "/window
      // /j 7 host" becomes "/WINDOW /j X X.X.X.X". If fewer than two follow, k passes the end and
      // the loop stops.
      k += 3;
    } else {
      out += upper(params[k]);
      ++k;
    }
  }
  return out;
}

std::string NextErrorLogName() {
  // Searches from 0 each time, so gaps are filled: with reports 0 and 2 present, 1 is returned.
  // Nothing is reserved here; save_report claims the name.
  for (unsigned n = 0;; ++n) {
    const std::string game_path = "Error_Logs\\ErrorLog" + AddZeros(std::to_string(n), 4) + ".txt";
    if (!platform::file_exists(game_path)) return platform::host_path(game_path);
  }
}

void AddErrorLogStateSource(ErrorLogStateSource source) {
  std::lock_guard lock(g_sources_mutex);
  // A source added twice is kept once, so it runs once for each report.
  if (std::find(g_sources.begin(), g_sources.end(), source) == g_sources.end()) g_sources.push_back(source);
}

void RemoveErrorLogStateSource(ErrorLogStateSource source) {
  std::lock_guard lock(g_sources_mutex);
  g_sources.erase(std::remove(g_sources.begin(), g_sources.end(), source), g_sources.end());
}

ErrorLogState CollectErrorLogState() {
  ErrorLogState state;
  state.AppTitle = AppTitle;
  state.KQ_VER = KQ_VER;
  state.ModName = ModName;
  state.ModDir = ModDir;
  state.ModVerS = ModVerS;
  state.ModVer = ModVersion;
  state.GodMode = GodMode;
  state.DeveloperMode = DeveloperMode;
  state.ModCBMode = ModCBMode;
  state.OfficialMod = OfficialMod;
  state.InterfSide = InterfSide;
  for (const std::string& p : platform::command_line_args()) state.Params.push_back(utf8_to_cp1252(p));
  std::vector<ErrorLogStateSource> sources;
  {
    std::lock_guard lock(g_sources_mutex);
    sources = g_sources;
  }
  // Runs on the copy without the lock, so a source may add or remove sources itself. Sources run
  // in the order they were added, and a later one can overwrite fields set by an earlier one or by
  // the globals above.
  for (ErrorLogStateSource source : sources) source(state);
  return state;
}

void SetErrorLogBuild(ErrorLogBuild build) { g_build.store(build); }

void SetErrorLogReportHooks(ErrorLogReportHooks services) {
  std::lock_guard lock(g_services_mutex);
  g_services = services;
}

std::vector<std::string> BuildErrorLogLines(const std::string& s, const ErrorLogState& st, std::string* source_out,
                                            std::string* text_out) {
  // UseEditor takes precedence over the build set by SetErrorLogBuild, but only for the contents
  // of the report; GenerateErrorLog tests g_build alone.
  const ErrorLogBuild build = UseEditor ? ErrorLogBuild::Editor : g_build.load();
  Lines l;
  l.Head("General Info");
  l.Value("Application", st.AppTitle);
  l.Value("Version", st.KQ_VER);
  l.Empty();
  l.Value("ModName", st.ModName);
  l.Value("ModDir", st.ModDir);
  l.Value("ModVer", st.ModVerS + " (" + real(st.ModVer) + ")");

  std::string source, text;
  const struct {
    const TSharedText* cell;
    const char* name;
  } cells[] = {{&WndProcException, "WndProc"},
               {&ExtrnExceptionSound, "Sound thread"},
               {&ExtrnExceptionMasterServer, "Master Server thread"},
               {&PSockException, "Multiplayer"}};
  // There is no early exit, so the last cell with text wins: if both WndProc and Multiplayer hold
  // one, the report names Multiplayer.
  for (const auto& c : cells) {
    std::string t = c.cell->get();
    if (!t.empty()) {
      source = c.name;
      text = std::move(t);
    }
  }
  // The caller's text is used only when all four cells are empty.
  if (source.empty()) {
    source = "Unknown";
    text = s;
  }
  const std::string recorded = SErrorMessage();
  // The recorded message is added unless it says the same: "A" with recorded "B" gives "A | B",
  // and "A" with "A" stays "A".
  if (!recorded.empty()) text = text != recorded ? text + " | " + recorded : recorded;

  l.Empty();
  l.Value("ErrorType", source);
  l.Value("ErrorText", text);
  l.Empty();
  for (const std::string& line : SErrorStackTrace()) l.Value("Stack", line);
  // The lines are consumed, so a later report does not show this trace as its own.
  ClearSErrorStackTrace();
  l.Empty();
  // The list is locked anew for each module. Should it shrink in between, GetModuleInfoAsString
  // returns an empty string for an index past the end.
  const size_t modules = LoadedModuleInfo().size();
  if (modules > 0) {
    for (size_t k = 0; k < modules; ++k) l.Value("Module", GetModuleInfoAsString(k));
    l.Empty();
  }
  l.Value("Params", ErrorLogParams(st.Params));
  l.Value("ParamCount", i((long long)st.Params.size()));
  l.Empty();

  l.Head("Game Info");
  l.Value("Multiplayer", b(st.Multiplayer));
  if (build != ErrorLogBuild::Editor) {
    // A state outside 0 to 7 has no name and is printed as its number.
    l.Value("Multi.GameState",
            st.GameState >= 0 && st.GameState < 8 ? kGameStateNames[st.GameState] : i(st.GameState));
    l.Value("Multi.ChatConnLost", b(st.ChatConnLost));
    l.Value("Multi.IAMServer", b(st.IAMServer));
    l.Value("Multi.Joined", b(st.Joined));
    l.Value("Multi.Loaded", b(st.Loaded));
    l.Value("Multi.MapVersion", i(st.MapVersion));
    l.Value("Multi.OffLine", b(st.OffLine));
    l.Value("Multi.OnLine", b(st.OnLine));
    l.Value("Multi.ServerLost", b(st.ServerLost));
    l.Value("Multi.StatusText", utf16_to_cp1252(st.StatusText));
    l.Value("MultiDef.MapName", st.MapName);
  }
  l.Empty();
  l.Value("mission_number", i(st.mission_number));
  l.Value("mission_campaign", i(st.mission_campaign));
  // Mission 0 gets no name lines. Campaign and mission are checked separately against their
  // tables, so one can be named without the other: campaign 3, mission 16 prints "Ru" and "12a".
  if (st.mission_number != 0) {
    if (st.mission_campaign >= 0 && st.mission_campaign <= 4)
      l.Value("camp_names[mission_campaign]", kCampNames[st.mission_campaign]);
    if (st.mission_number >= 1 && st.mission_number <= 20)
      l.Value("mission_names[mission_number]", kMissionNames[st.mission_number - 1]);
  }
  l.Value("game_difficulty", i(st.game_difficulty));
  l.Value("ingame_video", b(st.ingame_video));
  l.Value("stop_talking", b(st.stop_talking));
  l.Value("stop_action", b(st.stop_action));
  l.Value("end_of_mission", i(st.end_of_mission));
  l.Value("end_the_mission_allowed", b(st.end_the_mission_allowed));
  l.Value("dialogue_skipped", b(st.dialogue_skipped));
  l.Value("last_title_ident", i(st.last_title_ident));
  l.Value("last_title_unit", i(st.last_title_unit));
  l.Value("last_title_radio", b(st.last_title_radio));
  l.Value("last_title", st.last_title);
  l.Empty();
  l.Value("lastVELM", i(st.lastVELM));
  if (build == ErrorLogBuild::Editor && !st.VELMInfo.empty()) l.Value("VELMInfo", st.VELMInfo);
  l.Value("tick", i(st.tick));
  l.Empty();

  l.Head("Random Stuff");
  l.Value("GodMode", b(st.GodMode));
  l.Value("DeveloperMode", b(st.DeveloperMode));
  l.Value("ModCBMode", b(st.ModCBMode));
  l.Value("OfficialMod", b(st.OfficialMod));
  l.Value("InterfSide", i(st.InterfSide));
  l.Value("MultiCore", b(st.MultiCore));
  l.Empty();

  system_section(l);
  // Either output pointer may be null when the caller wants only the lines.
  if (source_out) *source_out = source;
  if (text_out) *text_out = text;
  return l.Take();
}

std::string GenerateErrorLog(const std::string& s, bool show_message) {
  const ErrorLogState state = CollectErrorLogState();
  std::string source, text;
  const std::vector<std::string> lines = BuildErrorLogLines(s, state, &source, &text);
  // Saved before anything is shown or sent, so the report is on disk whatever happens next. If
  // saving throws, the exception leaves this function and none of the steps below run.
  const std::string path = save_report(lines);
  const std::string include = "Please include \"" + path + "\" with your bug report.";

  // This branch ignores show_message and does not return: the server restarts instead of waiting
  // at a message box.
  if (g_build.load() == ErrorLogBuild::Server) {
    const std::string console = cp1252_to_utf8(source + " Error: " + text) + "\n" + include + "\n";
    const bool written = std::fwrite(console.data(), 1, console.size(), stdout) == console.size() &&
                         std::fflush(stdout) == 0;
    // When standard output cannot take the text, the report file is opened instead.
    if (!written) platform::shell_open(path);
    // The services are told before the restart, because nothing after terminate_self runs.
    if (state.Multiplayer) send_service_reports(state.ClanbaseUsed, text);
    // The new copy gets the same arguments and is started while this process still exists.
    platform::spawn_detached(platform::program_path(), platform::command_line_args());
    platform::terminate_self(platform::kExitFatal);
  }
  if (show_message) {
    platform::show_message("Error Report",
                           cp1252_to_utf8(source + " Error: " + text + "\r\r" + "Error Log Created, Details Follow." +
                                          "\r") +
                               include,
                           platform::MessageIcon::Error);
    platform::shell_open(path);
  }
  if (state.Multiplayer) send_service_reports(state.ClanbaseUsed, text);
  return path;
}

// Until this runs, serrorhelper's report has no routine to call and shows its message box;
// afterwards it writes a file through this module.
void SErrorLogInit() { DoGenerateErrorLog.store(generate_error_log_routine); }

}  // namespace foundation
