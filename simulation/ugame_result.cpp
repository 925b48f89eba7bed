/*
 * Turns the result set by the mission script into a code, acts on that code, and prepares the
 * script's lines for the screen. CheckMissionResult may hold a dialogue or the debriefing before
 * it settles on a code. HandleEndOfMission takes no argument but reads world::end_of_mission, so
 * the code has to be stored there first. ProcessDebugStrings works apart from these two and
 * refills rvypisy from the script's lists, expanding counters through get_counter. The value of
 * result_build changes the course of both parts.
 */
#include "simulation/ugame_result.h"

#include <algorithm>

#include "foundation/plang.h"
#include "foundation/text.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "simulation/umikrotasks_global.h"
#include "simulation/usaves_calls.h"
#include "world/ucaptions.h"
#include "world/udatstr_globals.h"
#include "world/uview.h"

namespace simulation {

ResultBuild result_build = ResultBuild::Game;
// Only the first nrvypisu entries are current; those behind them may still hold text of an earlier
// tick.
std::array<std::u16string, kMaxScreenTexts> rvypisy;
std::int32_t nrvypisu = 0;
void clear_rvypisy() {
  nrvypisu = 0;
  for (auto& s : rvypisy) s.clear();
}

namespace {

std::u16string ascii(const std::string& s) { return foundation::cp1252_to_utf16(s); }

std::u16string dec(std::int64_t v) { return ascii(std::to_string(v)); }

std::u16string two_digits(std::int64_t v) { return (v < 10 ? u"0" : u"") + dec(v); }

// Control characters count as blank too, not just the space.
bool blank(char16_t c) { return c <= u' '; }

std::u16string trim_left(const std::u16string& s) {
  std::size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  return s.substr(i);
}

bool empty_after_trim(const std::u16string& s) {
  return std::all_of(s.begin(), s.end(), blank);
}

// The text after the entry "| " + key of the mission's texts, empty when
// the key is missing or is the last entry.
std::u16string mission_question(const std::u16string& key) {
  // The texts alternate between a key entry and its text, so a hit at i answers with i + 1. Case
  // is ignored and the first hit wins.
  const std::vector<std::u16string>& texts = world::mission_strings;
  const std::u16string wanted = u"| " + key;
  for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
    if (foundation::compare_nocase(texts[i], wanted) == 0) return texts[i + 1];
  }
  return {};
}

// Puts the mission's own reason in front of the general question: "The base fell" becomes "The
// base fell. " followed by the language text.
std::int32_t defeat(const std::u16string& key) {
  std::u16string question = mission_question(key);
  if (!question.empty()) {
    if (question.back() != u'.') question += u'.';
    question += u' ';
  }
  question += foundation::LangGetString(kTextDefeatQuestion);

  // Runs parallel to the answers shown, because the position of an answer depends on the quick
  // save: index 1 is quick load when there is one and load otherwise. The chosen index must be
  // read back through this list.
  std::vector<std::int32_t> ids{kTextRestart};
  if (saves_calls().quicksaved()) ids.push_back(kTextQuickLoad);
  ids.push_back(kTextLoad);
  ids.push_back(kTextLeave);
  std::vector<std::u16string> answers;
  for (std::int32_t id : ids) answers.push_back(foundation::LangGetString(id));

  std::int32_t chosen = world::view().GameDialog(question, answers);
  // A dialogue closed without an answer counts as the first one.
  if (chosen < 0 || chosen >= std::int32_t(ids.size())) chosen = 0;
  switch (ids[std::size_t(chosen)]) {
    case kTextQuickLoad: return kResultQuickLoad;
    case kTextLoad: return kResultLoad;
    case kTextLeave: return kResultLeave;
    default: return kResultRestart;
  }
}

std::int32_t victory() {
  // Comes before the build check, so a dedicated server stores the victory as well, though it
  // shows no debriefing.
  saves_calls().store_won_mission();
  if (result_build == ResultBuild::DedicatedServer) return kResultWon;
  const std::int32_t shown = world::view().ShowMissionDebriefing();
  if (shown == 700) return kResultLeave;
  if (shown == 701 || shown == 702) return kResultNextCampaignMission;
  return kResultWon;
}

void add_line(std::u16string text) {
  // Lines beyond the limit are dropped silently; what is added first has priority.
  if (nrvypisu >= kMaxScreenTexts) return;
  rvypisy[std::size_t(nrvypisu)] = std::move(text);
  ++nrvypisu;
}

// An element starting with '#' names a counter and the elements after it are its arguments. With
// the template "Gold: %d", the list "#gold", 5, "Hold on" gives two lines, since get_counter moves
// pos past the 5.
void add_script_lines(const script::ScriptList& source) {
  if (!source || nrvypisu >= kMaxScreenTexts) return;
  const std::vector<ScriptValue>& list = *source;
  std::size_t pos = 0;
  while (pos < list.size() && nrvypisu < kMaxScreenTexts) {
    const std::u16string& text = list[pos].text;
    ++pos;
    if (!text.empty() && text[0] == u'#') {
      std::u16string line;
      get_counter(text.substr(1), list, pos, line);
      add_line(std::move(line));
    } else {
      add_line(text);
    }
  }
}

}  // namespace

std::u16string ticks_to_str(std::int32_t ticks) {
  // Widened before the sign is turned, as the smallest 32-bit value has no positive counterpart in
  // 32 bits.
  const std::int64_t a = ticks < 0 ? -std::int64_t(ticks) : std::int64_t(ticks);
  const std::int64_t seconds = (a / 35) % 60;
  const std::int64_t minutes = (a / 2100) % 60;
  const std::int64_t hours = a / 126000;
  std::u16string s = ticks < 0 ? u"-" : u"";
  if (hours == 0) {
    // For example 136745 ticks are 1 hour, 5 minutes and 7 seconds, shown as "1:05:07"; 245 ticks
    // give "0:07".
    s += dec(minutes) + u":" + two_digits(seconds);
  } else {
    s += dec(hours) + u":" + two_digits(minutes) + u":" + two_digits(seconds);
  }
  return s;
}

void get_counter(const std::u16string& identifier, const std::vector<ScriptValue>& list, std::size_t& pos,
                 std::u16string& out) {
  // The template is the entry right after the identifier. On either error text pos does not move,
  // so the arguments that follow are shown by add_script_lines as lines of their own.
  const std::int32_t at = CounterTexts.IndexOf(identifier);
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
    // A '%' at the very end has no letter after it and stays in the text.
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
        // An unknown letter repeats the last inserted text and uses up no argument: "%d/%x" with 7
        // gives "7/7".
        r = previous;
        break;
    }
    out.replace(p, 2, r);
    from = p + r.size();
    previous = std::move(r);
  }
}

// A script value of -1 means defeat and is replaced by the player's answer, so choosing load
// returns -3. A value of 1 goes through the debriefing and may come back as 4 or -4. Other numbers
// pass unchanged.
std::int32_t CheckMissionResult() {
  if (!script::VELMMissionResult || script::VELMMissionResult->empty()) return kResultRunning;
  const std::vector<ScriptValue> items = *script::VELMMissionResult;
  const std::int32_t r = items[0].number;
  const std::u16string text = items.size() > 1 ? items[1].text : std::u16string();
  if (r == kResultRestart) return defeat(text);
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
      world::view().hide_game_screen();
      if (editor) {
        world::view().return_to_editor();
        return;
      }
      // An ordinary victory only hides the game screen here; CloseGame is not called on this path.
      if (code == kResultWon) return;
      if (code == kResultVideo) world::view().play_special_video();
      if (code == kResultVictoryScreen) world::view().display_victory_screen();
      CloseGame();
      world::view().LeaveGameHook();
      return;
    case kResultNextCampaignMission:
      // In the editor this code has no effect and the game is not closed.
      if (editor) return;
      CloseGame();
      world::view().CampGo();
      world::view().send_form_command(kFormNextCampaignMission);
      return;
    case kResultRestart:
      world::view().send_form_command(kTextRestart);
      return;
    case kResultQuickLoad:
      world::view().send_form_command(kTextQuickLoad);
      return;
    case kResultLoad:
      world::view().send_form_command(kTextLoad);
      return;
    default:
      return;
  }
}

void ProcessDebugStrings() {
  nrvypisu = 0;
  // Added before the script's texts, so that a full screen cannot push the warning out.
  if (world::Multiplayer && (chybnymultiplayercrc != nullptr || SyncLostCount != 0)) {
    const std::u16string count = dec(SyncLostCount);
    add_line(IsSyncLostNow ? u"^FFFFFFSync Lost (" + count + u")"
                           : u"^FFFFFFIn Sync but was Lost (" + count + u")");
  }
  add_script_lines(script::VELMDisplayStrings);
  if (result_build == ResultBuild::Editor) add_script_lines(script::VELMDebugStrings);
}

}  // namespace simulation
