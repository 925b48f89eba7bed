/*
 * Runs the mission's speech, questions, medals and end results from the flat list
 * world::mission_strings. A block in that list starts with a header made of a two-character prefix
 * and an ident; find_header locates it and the callers read the lines after it. Speech goes from
 * speak through say to the view and the dialogue log, and a synchronous script thread is then set
 * to wait. Medals collect in VELMGainedMedals and VELMMissingMedals, which the reward and result
 * screens read later, so scripts must add them before those screens open.
 */
#include "script/velmfce_dialogue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/plang.h"
#include "foundation/sluastrhelper.h"
#include "foundation/text.h"
#include "script/velmfunctions.h"
#include "script/velmvalue.h"
#include "script/velmvariables.h"
#include "simulation/ugame.h"
#include "world/ucaptions.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/udebrief.h"
#include "world/uexp.h"
#include "world/uinfo.h"
#include "world/upredicates.h"
#include "world/uview.h"

namespace script {

namespace {

using simulation::DialogLog;

constexpr std::int32_t kNone = -1;

// The index of the mission text line equal to prefix + ident (any case);
// -1 for none.
std::int32_t find_header(const char* prefix, const std::string& ident) {
  // Idents arrive in code page 1252 while the mission text is UTF-16, so the header is converted
  // before comparing. The whole line must match, and of two equal headers the first wins.
  const std::u16string header = foundation::cp1252_to_utf16(prefix + ident);
  const std::vector<std::u16string>& texts = world::mission_strings;
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (foundation::compare_nocase(texts[i], header) == 0) return std::int32_t(i);
  return kNone;
}

// Removes the two-character mark before a spoken line or an answer; a line of two characters or
// fewer gives an empty text.
std::u16string drop2(const std::u16string& line) { return line.size() > 2 ? line.substr(2) : std::u16string(); }

// Writes the integers 1 and 0, where other families answer through set_bool.
void set_truth(tvalue& result, bool b) { set_int(result, b ? 1 : 0); }

// ---- Speech --------------------------------------------------------------------------

struct tsay_flags {
  // `force` lets a sleeping or dying person speak, and `radio` adds the radio sound before the
  // line.
  bool face, name, radio, force;
};

void speak(tvalue& result, std::int32_t unit, const std::string& ident, tsay_flags f) {
  // Negative numbers are stopped here because say takes them as a voice without a speaker.
  if (unit <= 0) {
    set_int(result, 0);
    return;
  }
  const std::int32_t id = say(unit, ident, f.face, f.name, f.radio, f.force);
  set_truth(result, id >= 0);
  // The thread waits only for a line that really started. With dialogue skipped say gives -1, so
  // the result is 0 and the script runs on at once.
  if (id >= 0 && akt_thread != nullptr && akt_thread->sync) akt_thread->waiting = tevent{wait_dialog, 5, id};
}

// ---- Questions -------------------------------------------------------------------------

struct tquestion {
  // `answers` counts from 0, while scripts and the `offered` list count from 1.
  std::u16string question;
  std::vector<std::u16string> answers;
};

// The question block of the ident; false (reported when the block is
// damaged) when there is none.
bool read_question(const std::string& ident, tquestion& q) {
  // The block is a header, one question line, the answers and a closing line that begins with a
  // question mark. "? Q1", "Which way?", "- left", "- right", "?" gives a question with two
  // answers, left and right.
  const std::int32_t h = find_header("? ", ident);
  if (h == kNone) return false;
  const std::vector<std::u16string>& texts = world::mission_strings;
  std::size_t i = std::size_t(h) + 1;
  if (i >= texts.size()) {
    runtime_error(akt_thread, "Question " + ident + " has no text");
    return false;
  }
  q.question = texts[i++];
  for (; i < texts.size(); ++i) {
    // Any line beginning with a question mark closes the block, even the header of the next
    // question. An empty line does not; it becomes an empty answer.
    if (!texts[i].empty() && texts[i][0] == u'?') return true;
    q.answers.push_back(drop2(texts[i]));
  }
  // Reaching the end of the list fails the whole question, including answers already read.
  runtime_error(akt_thread, "Question " + ident + " has no closing line");
  return false;
}

// The question with the offered answers (numbers into q.answers, 1-based)
// shown and logged; the number of the chosen answer.
std::int32_t ask(const tquestion& q, const std::vector<std::int32_t>& offered) {
  std::vector<std::u16string> shown;
  for (std::int32_t n : offered) shown.push_back(q.answers[std::size_t(n - 1)]);
  std::int32_t chosen = 0;
  // The view's answer is clamped to the shown lines, so -1 counts as the first one. With nothing
  // to show, no dialog opens.
  if (!shown.empty())
    chosen = std::clamp<std::int32_t>(world::view().GameDialog(q.question, shown), 0, std::int32_t(shown.size()) - 1);

  using namespace simulation;
  // The question and all offered answers go to the log after the choice, since the chosen line is
  // marked there.
  DialogLog(nullptr, std::u16string(46, u'-'), lt_Dialog, 0, 0, la_Separator);
  DialogLog(nullptr, q.question, lt_Query, 0, 0, la_None);
  for (std::size_t k = 0; k < shown.size(); ++k) {
    if (std::int32_t(k) == chosen)
      DialogLog(nullptr, u" * " + shown[k], lt_QueryChoosenAnswer, 0, 0, la_None);
    else
      DialogLog(nullptr, u" - " + shown[k], lt_QueryAnswer, 0, 0, la_None);
  }
  // Turns the row on screen back into the answer's own number: with 2 and 4 offered, choosing the
  // second row gives 4. A question without answers gives 1.
  return offered.empty() ? 1 : offered[std::size_t(chosen)];
}

// The result is the answer's number from 1, 0 when there is no usable question, and -1 in
// multiplayer, where no dialog opens.
void impl_Query(tvalue& result, const std::string& ident) {
  if (world::Multiplayer) {
    set_int(result, -1);
    return;
  }
  tquestion q;
  if (!read_question(ident, q)) {
    set_int(result, 0);
    return;
  }
  std::vector<std::int32_t> all(q.answers.size());
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = std::int32_t(k + 1);
  set_int(result, ask(q, all));
}

void impl_SelectiveQuery(tvalue& result, const std::string& ident, const tlist* list) {
  set_int(result, 0);
  tquestion q;
  if (!read_question(ident, q)) return;
  // Flags indexed by answer number drop duplicates and bring the offer into the order of the
  // mission text. For a question with four answers the list 3, 1, 3, 9 offers 1 and 3. Numbers out
  // of range are ignored.
  std::vector<bool> on(q.answers.size() + 1, false);
  for (const tlist* p = list; p != nullptr; p = p->next) {
    const std::int32_t n = to_int(p->value);
    if (n >= 1 && n <= std::int32_t(q.answers.size())) on[std::size_t(n)] = true;
  }
  std::vector<std::int32_t> offered;
  for (std::size_t n = 1; n < on.size(); ++n)
    if (on[n]) offered.push_back(std::int32_t(n));
  // When no valid answer is offered the result stays 0 and no dialog opens.
  if (offered.empty()) return;
  set_int(result, ask(q, offered));
}

// ---- Medals ------------------------------------------------------------------------------

ScriptValue medal_entry(const std::string& ident, std::int32_t number) {
  // Builds the pair [name, n] in the form medal_text takes apart again.
  ScriptValue name{0, foundation::cp1252_to_utf16(ident)};
  name.kind = vk_string;
  ScriptValue n{number, foundation::cp1252_to_utf16(std::to_string(number))};
  n.kind = vk_int;
  ScriptValue e;
  e.kind = vk_list;
  e.items = {name, n};
  return e;
}

void impl_AddMedal(const std::string& ident, std::int32_t number) {
  // The sign chooses the list and the size chooses the description line: 2 is a gained medal with
  // its second plus line, -2 a missing one with its second minus line. Zero counts as -1. The
  // smallest integer has no positive counterpart, so the largest one replaces it.
  if (number == 0) number = -1;
  if (number > 0)
    VELMGainedMedals.push_back(medal_entry(ident, number));
  else
    VELMMissingMedals.push_back(
        medal_entry(ident, number == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max()
                                                                              : -number));
}

// The description of medal entry [name, n]: the n-th line beginning with
// `sign` after the header "* " + name; an empty line on the way stands for
// "Bad identifier in VELM".
std::u16string medal_text(const ScriptValue& entry, char16_t sign) {
  // An entry that is not a list is read as a bare name with its first description.
  std::u16string name = entry.text;
  std::int32_t n = 1;
  if (entry.kind == vk_list) {
    name = entry.items.empty() ? std::u16string() : entry.items[0].text;
    if (entry.items.size() > 1) n = entry.items[1].number;
  }
  const std::int32_t h = find_header("* ", foundation::utf16_to_cp1252(name));
  if (h == kNone) return {};
  const std::vector<std::u16string>& texts = world::mission_strings;
  for (std::size_t i = std::size_t(h) + 1; i < texts.size(); ++i) {
    const std::u16string& line = texts[i];
    if (line.empty()) return u"Bad identifier in VELM";
    // The count drops only on lines with the wanted sign. For n = 2 the first such line brings it
    // to 1 and is passed over; the second brings it to 0 and is used.
    if (line[0] != sign || --n > 0) continue;
    std::u16string t = line.substr(1);
    if (!t.empty() && t[0] == u' ') t.erase(0, 1);
    return t;
  }
  return {};
}

void impl_RewardPeople(const tlist* humans) {
  const std::int32_t m = world::mission_number;
  if (m < 1 || m > 20) return;  // outside the reward tables (0: not a campaign mission)
  // The switch is on for as long as the modal form is open and goes off only after it closes.
  world::VelmDisableExclamations = true;
  // More than three gained medals earn no more than three do.
  const std::int32_t g = std::clamp<std::int32_t>(std::int32_t(VELMGainedMedals.size()), 0, 3);
  const std::int32_t lo = world::mission_min_rewards[m], hi = world::mission_max_rewards[m];
  // The reward moves from lo to hi in thirds, in whole numbers. With lo 10, hi 40 and two medals
  // it is 10 + 30 * 2 / 3 = 30, so e is 900. The text shows 1.75 times that: q is 1575, and 1575 /
  // 30 prints as 52.
  const std::int32_t e = (lo + (hi - lo) * g / 3) * 30;
  const std::int32_t q = std::int32_t(std::nearbyint(double(e) * 1.75));
  std::u16string text = foundation::LangGetString(741);
  if (const std::size_t p = text.find(u"%s"); p != std::u16string::npos)
    text.replace(p, 2, foundation::cp1252_to_utf16(std::to_string(q / 30)));

  std::vector<std::int32_t> list;
  for (const tlist* p = humans; p != nullptr; p = p->next) list.push_back(to_int(p->value));
  world::GameView& view = world::view();
  // The list is built before the form is shown, and its count decides whether there is a first row
  // to click.
  const std::int32_t count = view.MakeRewardList(list, e);
  const std::int32_t form = view.FakeForm_Create();
  view.ToLua("FROMKQ_REWARDSKILLS_SHOW({FORMID=" + std::to_string(form) +
             ",TEXT=" + foundation::LuaLongString(foundation::utf16_to_utf8(text)) + "});");
  if (count >= 1) view.RewardUnitListClick(0, 0, 0);
  view.FakeFormGD_ShowModal();
  world::VelmDisableExclamations = false;
}

// Alive when at least one of the side's players is. The player count and each player number are
// checked against the tables, so an unused entry is passed over.
bool impl_MultiplayerSideAlive(std::int32_t side) {
  if (side < 1 || side > 8) return false;
  const world::TMultiColor& c = world::MultiDef.Colors[side];
  const std::int32_t n = std::clamp<std::int32_t>(c.PlayerCount, 0, 12);
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t p = c.Players[k];
    if (p >= 0 && p <= 11 && world::MultiDef.Players[p].Alive) return true;
  }
  return false;
}

void mission_end(std::int32_t code, const std::string& text) {
  set_mission_result(code, foundation::cp1252_to_utf16(text));
}

}  // namespace

// Only 1..9 get a leading zero: 7 gives 07, 12 stays 12 and 0 stays 0.
std::string mission_digits(std::int32_t mission) {
  return (mission >= 1 && mission <= 9 ? "0" : "") + std::to_string(mission);
}

// The ident's first character is left out of the file name: in mission 7 the ident D2a ends in
// 07\07_2a. An empty ident is handled apart because substr(1) would throw on it.
std::string dialogue_sound_name(const std::string& ident) {
  const std::int32_t c = world::mission_campaign;
  const std::string camp = c >= 0 && c <= 4 ? world::camp_names[c] : std::string();
  const std::string m = mission_digits(world::mission_number);
  return camp + "\\" + m + "\\" + m + "_" + (ident.empty() ? std::string() : ident.substr(1));
}

// Returns the id of the started line, or -1. A positive unit must be a person, a negative one
// means a voice without a speaker, and 0 is refused.
std::int32_t say(std::int32_t unit, const std::string& ident, bool /*face*/, bool /*name*/, bool radio, bool force) {
  if (unit == 0) return -1;
  world::TKQHuman* human = nullptr;
  if (unit > 0) {
    human = world::as_human(world::unit_by_number(unit));
    if (human == nullptr) return -1;
    // Without force a sleeping person is silent, and so is one at or below the dying limit unless
    // stimulated.
    if (!force && (human->Slept > 0 || (human->health <= world::hranice_umirani && !world::Unit_is_Stimulated(human))))
      return -1;
  }
  const std::int32_t h = find_header("$ ", ident);
  if (h == kNone) return -1;
  if (std::size_t(h) + 1 >= world::mission_strings.size()) {
    runtime_error(akt_thread, "Line " + ident + " has no text");
    return -1;
  }
  const std::u16string text = drop2(world::mission_strings[std::size_t(h) + 1]);

  std::int32_t id = -1;
  world::GameView& view = world::view();
  // Skipping leaves out the sound and the title, but a person's line still reaches the log below.
  if (!world::dialogue_skipped) {
    const std::string sound = dialogue_sound_name(ident);
    if (radio) view.vysilacka(sound);
    if (human != nullptr) {
      id = view.rekni(*human, sound, text, true);
      world::last_title_radio = radio;
    } else {
      view.PlayEffectIfExists(sound);
    }
  }
  // A voice without a speaker is not logged, and its id stays -1 even when the sound was played.
  if (human == nullptr) return id;

  // The log gets its own copy, cleaned and headed by the speaker's name, while the view was given
  // the text as it stands in the mission.
  std::u16string line = text;
  world::nahrad_zavorky_mezerou(line);
  line = world::Get_jmeno(human->jmeno.str()) + u": " + line;
  DialogLog(nullptr, std::u16string(), simulation::lt_Dialog, 0, 0, simulation::la_Separator);
  DialogLog(human, line, simulation::lt_Dialog, 0, 0, simulation::la_CenterOnUnit);
  return id;
}

void medal_form(const std::string& ident) {
  world::TMissionResult mr;
  if (const std::int32_t h = find_header("^ ", ident);
      h != kNone && std::size_t(h) + 1 < world::mission_strings.size())
    mr.MainTxt = world::mission_strings[std::size_t(h) + 1];

  // Both lists share rows 1..3, gained medals first. With two gained and two missing, the rows
  // show both gained ones and the first missing one; the last is left out.
  std::int32_t row = 0;
  for (const ScriptValue& e : VELMGainedMedals) {
    if (++row > 3) break;
    mr.Ok[row] = true;
    mr.Txt[row] = medal_text(e, u'+');
  }
  for (const ScriptValue& e : VELMMissingMedals) {
    if (++row > 3) break;
    mr.Ok[row] = false;
    mr.Txt[row] = medal_text(e, u'-');
  }
  // Row 4 is kept for the note on saving, which counts as fulfilled while sejvovano is false.
  // Count is therefore 4 even when medal rows stay empty.
  mr.Ok[4] = !simulation::sejvovano;
  mr.Txt[4] = foundation::LangGetString(simulation::sejvovano ? 489 : 490);
  mr.Count = 4;

  world::GameView& view = world::view();
  // The running sounds stop before the music class changes, and the forced tick comes after it so
  // that it acts on the new class.
  view.StopAll();
  music_class = 4;
  view.MusicTick(true);
  view.ShowMissionResult(mr);
}

void register_dialogue_builtins() {
  set_velm_routine(43, [](tvalue&, tvelm_args& a) { impl_RewardPeople(a.l[0]); });
  // The four flags are face, name, radio and force, in that order; these routines differ in
  // nothing else.
  set_velm_routine(88, [](tvalue& r, tvelm_args& a) { speak(r, a.i[0], a.s[1], {true, true, false, false}); });
  set_velm_routine(89, [](tvalue& r, tvelm_args& a) { speak(r, a.i[0], a.s[1], {false, false, false, false}); });
  set_velm_routine(90, [](tvalue& r, tvelm_args& a) { speak(r, a.i[0], a.s[1], {true, false, false, false}); });
  set_velm_routine(91, [](tvalue& r, tvelm_args& a) { speak(r, a.i[0], a.s[1], {true, true, false, true}); });
  set_velm_routine(92, [](tvalue& r, tvelm_args& a) { speak(r, a.i[0], a.s[1], {true, false, false, true}); });
  set_velm_routine(93, [](tvalue& r, tvelm_args& a) { speak(r, a.i[0], a.s[1], {false, false, false, true}); });
  set_velm_routine(94, [](tvalue& r, tvelm_args& a) { speak(r, a.i[0], a.s[1], {true, true, true, false}); });
  set_velm_routine(95, [](tvalue& r, tvelm_args& a) { speak(r, a.i[0], a.s[1], {true, false, true, false}); });
  // Speaks with unit -1, a voice without a speaker, and so bypasses speak: the thread does not
  // wait and the result is 0.
  set_velm_routine(96, [](tvalue& r, tvelm_args& a) {
    say(-1, a.s[0], false, false, false, false);
    set_int(r, 0);
  });
  set_velm_routine(97, [](tvalue& r, tvelm_args& a) { impl_Query(r, a.s[0]); });
  set_velm_routine(98, [](tvalue& r, tvelm_args& a) { impl_SelectiveQuery(r, a.s[0], a.l[1]); });
  set_velm_routine(99, [](tvalue&, tvelm_args&) {});
  set_velm_routine(100, [](tvalue& r, tvelm_args&) { set_int(r, 1); });
  set_velm_routine(101, [](tvalue&, tvelm_args& a) { impl_AddMedal(a.s[0], a.i[1]); });
  set_velm_routine(102, [](tvalue&, tvelm_args& a) { medal_form(a.s[0]); });
  // The mission endings differ only in their code; the one with -1 also passes on the script's
  // text.
  set_velm_routine(103, [](tvalue&, tvelm_args&) { mission_end(1, ""); });
  set_velm_routine(104, [](tvalue&, tvelm_args& a) { mission_end(-1, a.s[0]); });
  set_velm_routine(105, [](tvalue&, tvelm_args&) { mission_end(2, ""); });
  set_velm_routine(106, [](tvalue&, tvelm_args&) { mission_end(11, ""); });
  set_velm_routine(107, [](tvalue&, tvelm_args&) { mission_end(10, ""); });
  set_velm_routine(108, [](tvalue& r, tvelm_args& a) { set_truth(r, impl_MultiplayerSideAlive(a.i[0])); });
}

}  // namespace script
