/*
 * Gives scripts access to colours, fog, weather, the next mission, a stopwatch, an editor log and
 * small text and bit helpers. The routines are entered in the built-in table under fixed numbers,
 * take their arguments from the string and integer arrays of tvelm_args and write any result to
 * the tvalue. Routines that read a script-named file go through mission_file first and stop when
 * it returns an empty path. The stopwatch and the log are kept between calls in variables shared
 * by the routines below.
 */
#include "script/velmfce_presentation.h"

#include <ctime>
#include <memory>

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/hirestimer.h"
#include "foundation/pak.h"
#include "platform/config.h"
#include "script/velmdatstr.h"
#include "script/velmvalue.h"
#include "script/velmfunctions.h"
#include "script/velmvariables.h"
#include "simulation/gameengine.h"
#include "world/fog_display.h"
#include "world/ugameinit_names.h"
#include "world/udatstr_globals.h"
#include "world/usight.h"
#include "world/uview.h"

namespace script {

namespace {

// Empty until the first TimerStart and again after a change of counter. The counter and frequency
// below are read only when it is created.
std::unique_ptr<foundation::THiRes_SimpleTimer> Timer;
tvelm_counter timer_counter = nullptr;
std::int64_t timer_frequency = 0;

std::vector<std::string> script_log;

// The mission folder's game path of a script-named file; empty (and a
// script error) when the name would leave the folder.
std::string mission_file(std::string_view builtin, const std::string& name) {
  if (!mission_file_name_ok(name)) {
    runtime_error(akt_thread, std::string(builtin) + ": file name \"" + name + "\" outside the mission folder");
    return {};
  }
  return "Missions\\" + world::mission_name + "\\" + name;
}

// The definitions are read first, then the view is told of the change and the grass palette
// prepared; the repaint comes last so that it shows the new colours.
void LoadColorsTXT(tvalue&, tvelm_args& a) {
  const std::string file = mission_file("LoadColorsTXT", a.s[0]);
  if (file.empty()) return;
  world::GameView& view = world::view();
  view.read_coldefs(file);
  view.colors_was_changed();
  view.prepare_grass_palette();
  view.draw_repaint();
}

void CacheColorsTXT(tvalue&, tvelm_args& a) {
  const std::string file = mission_file("CacheColorsTXT", a.s[0]);
  if (!file.empty()) world::view().cache_coldef(file);
}

void LoadPNGOverride(tvalue&, tvelm_args& a) {
  const std::string file = mission_file("LoadPNGOverride", a.s[0]);
  if (!file.empty()) world::view().load_png_override(file);
}

void TurnFogOff(tvalue&, tvelm_args&) {
  world::druh_fogu = 1;
  simulation::zmena_zobr_fogu();
  simulation::fog_trava_reset();
}

// The first number is reduced modulo 256 before it enters the call text: 257 and 3 give
// "FROMKQ_WEATHER_SET(1,3,false)". The script's result is always 0.
void SetWeather(tvalue& r, tvelm_args& a) {
  world::view().ToLua("FROMKQ_WEATHER_SET(" + std::to_string(a.i[0] % 256) + "," + std::to_string(a.i[1]) +
                      ",false)");
  set_int(r, 0);
}

// The answer picks one of the three successors a campaign mission keeps;
// an answer outside them is refused in every build.
void SetNextMission(tvalue&, tvelm_args& a) {
  const std::int32_t answer = a.i[0];
  if (answer < 1 || answer > 3)
    throw foundation::Exception("SetNextMission value " + std::to_string(answer) + " Violates the 1..3 range");
  // Stored one higher, so the answers 1..3 become 2..4. The range test stands before it, so a
  // refused answer leaves the answer, the flag and the mission result untouched.
  SetNextMission_answer = answer + 1;
  SetNextMissionUsed = true;
  set_mission_result(1, u"");
}

void GetMonth(tvalue& r, tvelm_args&) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0, so January gives 1.
  set_int(r, local.tm_mon + 1);
}

// The timer is created once and kept; each further start only resets it, so a new measurement
// begins without an end to the last one.
void TimerStart(tvalue& r, tvelm_args&) {
  if (!Timer) {
    Timer = std::make_unique<foundation::THiRes_SimpleTimer>(timer_counter, timer_frequency);
    Timer->SetLimitTime(false);
  }
  set_int(r, 0);
  Timer->ResetRefresh();
}

// Without a timer the result is the integer 0, otherwise a real number. The timer is not removed.
void TimerEnd(tvalue& r, tvelm_args&) {
  if (!Timer) {
    set_int(r, 0);
    return;
  }
  Timer->Refresh();
  set_real(r, double(Timer->FrameTime()));
}

void AddToLog(tvalue&, tvelm_args& a) {
  if (!foundation::UseEditor || !EnableAddToLog) return;
  std::string position;
  GetModuleAndLine(akt_thread, position);
  // Cuts the 17 characters of this prefix, so that a log line holds only the position itself.
  if (position.rfind("Runtime error at ", 0) == 0) position.erase(0, 17);
  script_log.push_back(std::to_string(simulation::tick) + ":" + position + ": " + a.s[0]);
  std::string text;
  for (const std::string& line : script_log) text += line + "\r\n";
  const std::string path = foundation::PakHostPath("Missions\\" + world::mission_name + "\\VELMLOG.txt");
  // After a failed write the line stays in script_log, so the next call tries to write it again
  // along with its own.
  if (!platform::write_host_file_atomic(path, text))
    runtime_error(akt_thread, "AddToLog: unable to write " + path);
}

void Char(tvalue& r, tvelm_args& a) {
  const std::int32_t c = a.i[0];
  if (c < 0 || c > 255) {
    set_string(r, strtomystr(""));
    return;
  }
  // The view is given its length of 1 explicitly, so code 0 is passed on as one character instead
  // of ending the text.
  const char one = char(static_cast<unsigned char>(c));
  set_string(r, strtomystr(std::string_view(&one, 1)));
}

void GetBioName(tvalue& r, tvelm_args& a) {
  std::int32_t nation = 0;
  std::string name;
  world::BioGetName(a.i[0], a.i[1], nation, name);
  set_string(r, strtomystr(name));
}

}  // namespace

// The bit is returned in its place and not moved down to 0 or 1: value 12, position 1 and length 2
// give 6 and then 6 & 2 = 2. The shift is unsigned, so a negative value is filled with zeros from
// the left.
std::int32_t GetBinaryNumber(std::int32_t value, std::int32_t position, std::int32_t length) {
  std::uint32_t v = static_cast<std::uint32_t>(value);
  if (position > 0) v >>= static_cast<std::uint32_t>(position) % 32u;
  // Must come before the mask, where a shift by a negative count or by 32 and more would be
  // undefined.
  if (length < 1 || length > 32) return 0;
  const std::uint32_t mask = std::uint32_t(1) << (length - 1);
  return static_cast<std::int32_t>(v & mask);
}

// Checks the name step by step, with both slashes as separators. In "sub\..\x" the second step is
// refused, while "a..b" passes because its dots are only part of a name.
bool mission_file_name_ok(std::string_view name) {
  if (name.empty() || name.front() == '\\' || name.front() == '/' || name.find(':') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  // The limit includes the size itself, so the empty step after a closing separator is still
  // visited; the next start then lies beyond the size and ends the loop.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    while (!part.empty() && (part.back() == ' ' || part.back() == '.') && part != "." && part != "..")
      part.remove_suffix(1);  // "..." and ". ." name the parent on some file systems
    if (part == ".." || (part.size() >= 2 && part.find_first_not_of('.') == std::string_view::npos)) return false;
    start = end + 1;
  }
  return true;
}

// Drops a running stopwatch, because it would go on with the old counter; TimerEnd returns 0 until
// the script calls TimerStart again.
void set_velm_timer_counter(tvelm_counter counter, std::int64_t frequency) {
  timer_counter = counter;
  timer_frequency = counter ? frequency : 0;
  Timer.reset();
}

const std::vector<std::string>& velm_script_log() { return script_log; }

void clear_velm_script_log() { script_log.clear(); }

void register_presentation_builtins() {
  // 473 and 474 write a switch that disables, so 473 stores false to allow exclamations; 498 and
  // 499 write one that enables, so there 498 stores true.
  set_velm_routine(473, [](tvalue&, tvelm_args&) { world::VelmDisableExclamations = false; });
  set_velm_routine(474, [](tvalue&, tvelm_args&) { world::VelmDisableExclamations = true; });
  set_velm_routine(498, [](tvalue&, tvelm_args&) { world::ExclamationsInVideo = true; });
  set_velm_routine(499, [](tvalue&, tvelm_args&) { world::ExclamationsInVideo = false; });
  set_velm_routine(536, SetNextMission);
  set_velm_routine(537, TurnFogOff);
  // The three video numbers stay registered without playing anything, and the query answers false,
  // so a script that waits for the video to end goes on at once.
  set_velm_routine(538, [](tvalue&, tvelm_args&) {});                     // MiniMapVideo_Play
  set_velm_routine(539, [](tvalue&, tvelm_args&) {});                     // MiniMapVideo_Stop
  set_velm_routine(540, [](tvalue& r, tvelm_args&) { set_bool(r, false); });  // MiniMapVideo_IsActive
  set_velm_routine(544, LoadColorsTXT);
  set_velm_routine(545, GetMonth);
  set_velm_routine(547, LoadPNGOverride);
  set_velm_routine(548, TimerStart);
  set_velm_routine(549, TimerEnd);
  set_velm_routine(550, SetWeather);
  set_velm_routine(552, CacheColorsTXT);
  set_velm_routine(561, AddToLog);
  set_velm_routine(563, Char);
  set_velm_routine(568, [](tvalue& r, tvelm_args& a) { set_int(r, GetBinaryNumber(a.i[0], a.i[1], a.i[2])); });
  set_velm_routine(569, GetBioName);
}

}  // namespace script
