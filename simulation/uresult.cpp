/*
 * Turns the script's mission result into a code, carries out what that code asks for and rebuilds
 * the script's lines on screen. CheckMissionResult reads the result through result_links and sends
 * a defeat to a question and a victory to the saves and the debriefing; HandleEndOfMission later
 * acts on the code in world::end_of_mission. Separately, ProcessDebugStrings fills rvypisy up to
 * nrvypisu, with get_counter expanding counter templates. A link that is not set is skipped or
 * replaced by a neutral answer, so these routines also run without a front-end.
 */
#include "simulation/uresult.h"

#include <algorithm>

#include "foundation/plang.h"
#include "foundation/text.h"
#include "platform/fs.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "simulation/ugame_links.h"
#include "simulation/uglobalorders.h"
#include "world/ucaptions.h"
#include "world/udatstr_globals.h"

namespace simulation {

ResultBuild result_build = ResultBuild::Game;
std::array<std::u16string, kMaxScreenTexts> rvypisy;
std::int32_t nrvypisu = 0;
ResultLinks result_links;

void reset_result_links() { result_links = ResultLinks{}; }

void clear_rvypisy() {
  nrvypisu = 0;
  for (auto& s : rvypisy) s.clear();
}

namespace {

const ResultLinks& RL() { return result_links; }

// Runs a linked routine, or does nothing when the link is null. The arguments are evaluated either
// way, so they must not have side effects that matter.
template <typename F, typename... A>
void call(F f, A... args) {
  if (f != nullptr) f(args...);
}

std::u16string ascii(const std::string& s) { return foundation::cp1252_to_utf16(s); }

std::u16string dec(std::int64_t v) { return ascii(std::to_string(v)); }

std::u16string two_digits(std::int64_t v) { return (v < 10 ? u"0" : u"") + dec(v); }

bool blank(char16_t c) { return c <= u' '; }

std::u16string trim_left(const std::u16string& s) {
  std::size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  return s.substr(i);
}

bool empty_after_trim(const std::u16string& s) {
  return std::all_of(s.begin(), s.end(), blank);
}

std::string profile_folder() {
  if (RL().profile_folder != nullptr) return RL().profile_folder();
  return "UserProfiles\\" + foundation::utf16_to_cp1252(world::Profile());
}

// The text after the entry "| " + key of the mission's texts, empty when
// the key is missing or is the last entry.
std::u16string mission_question(const std::u16string& key) {
  if (RL().mission_strings == nullptr) return {};
  const std::vector<std::u16string> texts = RL().mission_strings();
  const std::u16string wanted = u"| " + key;
  // Written as i + 1 < size() because size() - 1 would wrap around for an empty list.
  for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
    if (foundation::compare_nocase(texts[i], wanted) == 0) return texts[i + 1];
  }
  return {};
}

std::int32_t defeat(const std::u16string& key) {
  std::u16string question = mission_question(key);
  if (!question.empty()) {
    if (question.back() != u'.') question += u'.';
    question += u' ';
  }
  question += foundation::LangGetString(kTextDefeatQuestion);

  // `ids` and `answers` run in parallel, and the dialogue returns a position in them. Quick load
  // is offered only after a quick save, so position 1 can mean quick load or load; the switch
  // below therefore goes by the id, not the position.
  std::vector<std::int32_t> ids{kTextRestart};
  if (game_links.was_quicksaved()) ids.push_back(kTextQuickLoad);
  ids.push_back(kTextLoad);
  ids.push_back(kTextLeave);
  std::vector<std::u16string> answers;
  for (std::int32_t id : ids) answers.push_back(foundation::LangGetString(id));

  std::int32_t chosen = RL().GameDialog != nullptr ? RL().GameDialog(question, answers) : 0;
  // A dialogue closed without an answer counts as the first one.
  if (chosen < 0 || chosen >= std::int32_t(ids.size())) chosen = 0;
  switch (ids[std::size_t(chosen)]) {
    case kTextQuickLoad: return kResultQuickLoad;
    case kTextLoad: return kResultLoad;
    case kTextLeave: return kResultLeave;
    default: return kResultRestart;
  }
}

void write_campaign_save() {
  std::int32_t medals = RL().VELMGainedMedals != nullptr ? RL().VELMGainedMedals() : 0;
  medals = std::clamp(medals, 0, 3);
  const std::string fname = RL().create_new_camp_save != nullptr
                                ? RL().create_new_camp_save(game_links.current_answer(), world::game_difficulty,
                                                            medals, !sejvovano)
                                : std::string();
  const std::string folder = profile_folder() + "\\CampaignSaves\\";
  // A folder that cannot be made shows in the error of the write below.
  platform::make_dirs(folder);
  call(RL().save_global_data, folder + fname + ".txt");
  call(RL().make_new_camp_save_current);
  if (RL().SetNextMissionUsed != nullptr && RL().SetNextMissionUsed()) {
    const std::int32_t answer = RL().SetNextMission_answer != nullptr ? RL().SetNextMission_answer() : 0;
    // store_snm has to come before Save_SNM, which writes the record to its file. The clearing
    // comes last, so that this branch is not taken over into a later mission.
    call(RL().store_snm, answer);
    call(RL().Save_SNM, folder + fname + ".snm");
    call(RL().clear_SetNextMission);
  }
}

std::int32_t victory() {
  if (RL().camp_save_current != nullptr && RL().camp_save_current()) {
    write_campaign_save();
  } else {
    const std::string output = RL().current_output != nullptr ? RL().current_output() : std::string();
    if (!output.empty()) call(RL().save_global_data, output);
  }
  // The server has no debriefing to show, but the campaign data above is already written by then.
  if (result_build == ResultBuild::DedicatedServer) return kResultWon;
  const std::int32_t shown = RL().ShowMissionDebriefing != nullptr ? RL().ShowMissionDebriefing() : 0;
  if (shown == 700) return kResultLeave;
  if (shown == 701 || shown == 702) return kResultNextCampaignMission;
  return kResultWon;
}

void close_game() {
  if (RL().CloseGame != nullptr) {
    RL().CloseGame();
  } else {
    CloseGame();
  }
}

void add_line(std::u16string text) {
  if (nrvypisu >= kMaxScreenTexts) return;
  rvypisy[std::size_t(nrvypisu)] = std::move(text);
  ++nrvypisu;
}

void add_script_lines(bool (*source)(std::vector<ScriptValue>&)) {
  if (source == nullptr || nrvypisu >= kMaxScreenTexts) return;
  std::vector<ScriptValue> list;
  if (!source(list)) return;
  std::size_t pos = 0;
  while (pos < list.size() && nrvypisu < kMaxScreenTexts) {
    const std::u16string& text = list[pos].text;
    ++pos;
    if (!text.empty() && text[0] == u'#') {
      std::u16string line;
      // get_counter moves pos past the arguments it uses. With the template "Left %t", the list
      // "#time", 4200, "Hold" gives "^FFFFFFLeft 2:00" and then "Hold" as a line of its own.
      get_counter(text.substr(1), list, pos, line);
      add_line(std::move(line));
    } else {
      add_line(text);
    }
  }
}

}  // namespace

std::u16string ticks_to_str(std::int32_t ticks) {
  // Widened before the sign is changed, as the lowest 32-bit value has no positive counterpart.
  const std::int64_t a = ticks < 0 ? -std::int64_t(ticks) : std::int64_t(ticks);
  // 2100 ticks are a minute and 126000 an hour. 130000 ticks are 3714 whole seconds, shown as
  // "1:01:54"; -2135 gives "-1:01". Parts of a second are dropped, so -10 shows as "-0:00".
  const std::int64_t seconds = (a / 35) % 60;
  const std::int64_t minutes = (a / 2100) % 60;
  const std::int64_t hours = a / 126000;
  std::u16string s = ticks < 0 ? u"-" : u"";
  if (hours == 0) {
    s += dec(minutes) + u":" + two_digits(seconds);
  } else {
    s += dec(hours) + u":" + two_digits(minutes) + u":" + two_digits(seconds);
  }
  return s;
}

void get_counter(const std::u16string& identifier, const std::vector<ScriptValue>& list, std::size_t& pos,
                 std::u16string& out) {
  const std::int32_t at = CounterTexts.IndexOf(identifier);
  // An identifier and its template are neighbouring entries, so an identifier in the last entry
  // has no template. Both early returns leave pos unchanged.
  if (at < 0 || at + 1 >= CounterTexts.Count()) {
    out = u"Invalid Counter";
    return;
  }
  const std::u16string& templ = CounterTexts.GetString(at + 1);
  if (empty_after_trim(templ)) {
    out = u"Nil Counter";
    return;
  }
  out = u"^FFFFFF" + trim_left(templ);

  std::u16string previous;
  // The search goes on after each inserted text, so that a '%' inside an
  // argument is shown as it is and cannot expand itself for ever.
  std::size_t from = 0;
  for (;;) {
    const std::size_t p = out.find(u'%', from);
    if (p == std::u16string::npos || p + 1 >= out.size()) break;
    const bool has_arg = pos < list.size();
    std::u16string r;
    switch (out[p + 1]) {
      case u'd':
        r = has_arg ? dec(list[pos++].number) : u"0";
        break;
      case u't':
        r = has_arg ? ticks_to_str(list[pos++].number) : u"0:00";
        break;
      case u's':
        if (has_arg) r = list[pos++].text;
        break;
      case u'p':
        if (has_arg) r = ascii(world::get_multiplayer_player_name(list[pos++].number));
        break;
      case u'c':
        r = has_arg ? ascii(world::better_side_color(list[pos++].number)) : u"^FFFFFF";
        break;
      default:
        // Any other character after '%' repeats the previous insertion without using an argument:
        // "%d/%=" with 5 becomes "5/5". Before the first insertion it yields nothing, so "%%" is
        // not an escape for a percent sign.
        r = previous;
        break;
    }
    out.replace(p, 2, r);
    from = p + r.size();
    // Must stay last, because r is empty or unspecified after the move and `from` needs its size.
    previous = std::move(r);
  }
}

std::int32_t CheckMissionResult() {
  if (RL().VELMMissionResult == nullptr) return kResultRunning;
  std::vector<ScriptValue> items;
  // A script value that is no list, or an empty list, counts as a running mission.
  if (!RL().VELMMissionResult(items) || items.empty()) return kResultRunning;
  const std::int32_t r = items[0].number;
  const std::u16string text = items.size() > 1 ? items[1].text : std::u16string();
  if (r == kResultRestart) return defeat(text);
  // Not a mere query: a further call while the script's result is still 1 writes the save and
  // shows the debriefing again.
  if (r == kResultWon) return victory();
  return r;
}

void HandleEndOfMission() {
  const std::int32_t code = world::end_of_mission;
  const bool editor = result_build == ResultBuild::Editor;
  switch (code) {
    case kResultWon:
    case kResultVideo:
    case kResultVictoryScreen:
    case kResultLeave:
      call(RL().hide_game_screen);
      if (editor) {
        call(RL().return_to_editor);
        return;
      }
      // A plain win only hides the screen; the game is not closed here and LeaveGameHook does not
      // run.
      if (code == kResultWon) return;
      if (code == kResultVideo) call(RL().play_special_video);
      if (code == kResultVictoryScreen) call(RL().display_victory_screen);
      close_game();
      call(RL().LeaveGameHook);
      return;
    case kResultNextCampaignMission:
      if (editor) return;
      // The old mission is stopped and closed before CampGo starts the mission of the current
      // campaign save, which is the one write_campaign_save has just made current. run_game
      // follows only once that mission is there.
      stop_game();
      close_game();
      call(RL().CampGo);
      run_game();
      call(RL().send_form_command, kFormNextCampaignMission);
      return;
    // The game is not closed for the three defeat answers. The id of the answer's text doubles as
    // the command sent to the game screen.
    case kResultRestart:
      call(RL().send_form_command, kTextRestart);
      return;
    case kResultQuickLoad:
      call(RL().send_form_command, kTextQuickLoad);
      return;
    case kResultLoad:
      call(RL().send_form_command, kTextLoad);
      return;
    default:
      return;
  }
}

void ProcessDebugStrings() {
  // Only the count is reset, unlike in clear_rvypisy. Entries from nrvypisu on may still hold text
  // of an earlier tick and must not be shown.
  nrvypisu = 0;
  // Added first because add_line drops everything after the 15th line, so script lines cannot
  // crowd the warning out.
  if (world::Multiplayer && (chybnymultiplayercrc != nullptr || SyncLostCount != 0)) {
    const std::u16string count = dec(SyncLostCount);
    add_line(IsSyncLostNow ? u"^FFFFFFSync Lost (" + count + u")"
                           : u"^FFFFFFIn Sync but was Lost (" + count + u")");
  }
  add_script_lines(RL().VELMDisplayStrings);
  if (result_build == ResultBuild::Editor) add_script_lines(RL().VELMDebugStrings);
}

}  // namespace simulation
