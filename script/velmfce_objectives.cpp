/*
 * Applies objective edits written as command blocks in the mission texts, shows hints from the
 * campaign's hint strings and records requested map changes. Edits go into
 * MissionObjectivesSource, and rebuild_mission_objectives runs before MissionObjectives is shown.
 * Hints are found by a trimmed upper-case key, built by hint_key and replaced when a hint
 * redirects to another. A map change leaves its request and saved data for other code to pick up;
 * no map is loaded here.
 */
#include "script/velmfce_objectives.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "foundation/globaldec.h"
#include "foundation/plang.h"
#include "foundation/text.h"
#include "script/velmfce_dialogue.h"
#include "script/velmfunctions.h"
#include "script/velmglobaldata.h"
#include "script/velmobjectives.h"
#include "script/velmvalue.h"
#include "simulation/usaves_calls.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/uview.h"

namespace script {

namespace {

// substr shortens the length when s is shorter than p, so a short line compares unequal instead of
// throwing.
bool starts_with(std::u16string_view s, std::u16string_view p) { return s.substr(0, p.size()) == p; }

std::u16string trim_blanks(std::u16string_view s) {
  const std::size_t a = s.find_first_not_of(u' ');
  // Without this exit an all-blank line would call substr with npos, which throws. Only spaces are
  // trimmed; tabs stay.
  if (a == std::u16string_view::npos) return {};
  return std::u16string(s.substr(a, s.find_last_not_of(u' ') - a + 1));
}

std::string narrow(std::u16string_view s) { return foundation::utf16_to_cp1252(s); }

// ---- Objectives ------------------------------------------------------------------------

struct ttype_word {
  std::u16string_view word;
  std::int32_t typ;
};
// OPTIONALY before OPTIONAL.
constexpr ttype_word kTypeWords[] = {
    {u"MAIN ", 1},        {u"PRIMARY ", 1},   {u"SECONDARY ", 3}, {u"ALTERNATIVE ", 2},
    {u"OPTIONALY ", 2},   {u"OPTIONAL ", 2},
};
// The type an objective of an unknown type word gets.
constexpr std::int32_t kUnknownObjectiveType = 3;

std::vector<tobjective_params>::iterator find_objective(const std::string& id) {
  return std::find_if(MissionObjectivesSource.begin(), MissionObjectivesSource.end(),
                      [&](const tobjective_params& o) { return o.ident == id; });
}

void add_objective(std::u16string_view rest, const std::u16string& text) {
  tobjective_params o;
  o.state = 'N';
  o.text = narrow(text);
  // Zero stands for "no word matched" and is replaced before the objective is stored.
  o.typ = 0;
  for (const ttype_word& w : kTypeWords)
    if (starts_with(rest, w.word)) {
      o.typ = w.typ;
      o.ident = narrow(trim_blanks(rest.substr(w.word.size())));
      break;
    }
  if (o.typ == 0) {
    runtime_error(akt_thread, "Unknown objective type '" + narrow(rest) + "'");
    o.typ = kUnknownObjectiveType;
    o.ident = narrow(trim_blanks(rest));
  }
  // Inserts before the first objective of a higher type, which keeps the list in type order and
  // equal types in order of arrival. With types 1, 2, 3 present, a new 2 lands between the old 2
  // and the 3.
  const auto at = std::find_if(MissionObjectivesSource.begin(), MissionObjectivesSource.end(),
                               [&](const tobjective_params& x) { return x.typ > o.typ; });
  MissionObjectivesSource.insert(at, std::move(o));
}

// ---- Hints -----------------------------------------------------------------------------

std::int32_t find_hint(const std::u16string& key) {
  const std::vector<std::u16string>& hints = simulation::saves_calls().hint_strings();
  // Each hint line is trimmed and upper-cased before comparison, so the key must already be in
  // that form. The first match wins.
  for (std::size_t i = 0; i < hints.size(); ++i)
    if (foundation::upper(trim_blanks(hints[i])) == key) return std::int32_t(i);
  return -1;
}

void impl_HintSpec(tvalue& result, const std::string& ident, std::int32_t kind) {
  // Without a campaign there are no hints to look up; the result is left unwritten.
  if (world::mission_campaign == 0) return;
  std::u16string key = foundation::cp1252_to_utf16(hint_key(ident));
  const std::vector<std::u16string>& hints = simulation::saves_calls().hint_strings();
  std::u16string text;
  // One pass reads one hint. A redirect starts another pass with a new key, and text gathered
  // before the redirect line is thrown away by the clear below.
  for (std::int32_t redirects = 0;;) {
    const std::int32_t h = find_hint(key);
    if (h < 0) {
      runtime_error(akt_thread, "Hint not found: " + narrow(key));
      set_int(result, 0);
      return;
    }
    text.clear();
    bool redirected = false;
    for (std::size_t i = std::size_t(h) + 1;; ++i) {
      if (i >= hints.size()) return;  // the list ends inside the hint
      const std::u16string& line = hints[i];
      if (trim_blanks(line) == u"---") break;
      if (starts_with(line, u"//")) {
        // The target key starts at the seventh character of the line; a shorter line gives an
        // empty key. It is normalised just as find_hint expects.
        key = foundation::upper(trim_blanks(line.size() > 6 ? std::u16string_view(line).substr(6) : u""));
        redirected = true;
        break;
      }
      if (starts_with(line, u"[") || starts_with(line, u"$")) continue;
      // The second line after the header gets two breaks, which sets the first line apart like a
      // title; the others get one. An empty line becomes a blank so that it still takes up a row.
      text += i == std::size_t(h) + 2 ? u"\r\r" : u"\r";
      text += line.empty() ? u" " : line;
    }
    if (!redirected) break;
    // Two hints that point at each other would otherwise loop for ever.
    if (++redirects > kMaxHintRedirects) {
      runtime_error(akt_thread, "Hint redirections do not end: " + narrow(key));
      set_int(result, 0);
      return;
    }
  }
  world::view().AddHint(text, 0, kind, -1, -1);
  // The view receives the text with its leading breaks, but the log puts it after a label, so they
  // are cut here. If the text is empty, find gives npos and min turns that into 0.
  text.erase(0, std::min(text.size(), text.find_first_not_of(u'\r')));
  simulation::DialogLog(nullptr, foundation::LangGetString(379) + u": " + text, simulation::lt_Hint, 0, 0,
                        simulation::la_Separator);
  set_int(result, 1);
}

// ---- Map change ------------------------------------------------------------------------

// A mission path that stays below the Missions folder: no empty start, no
// drive and no ".." part.
bool safe_mission_path(const std::string& path) {
  // The path is judged part by part: in a\..\b the second part is refused, while a..b passes
  // because the dots are not a whole part. Only backslashes separate parts, so the caller must
  // convert slashes first.
  if (path.empty() || path[0] == '\\' || path.find(':') != std::string::npos) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find('\\', start);
    const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

void impl_ChangeMap(const std::string& mission) {
  std::string m = mission;
  std::replace(m.begin(), m.end(), '/', '\\');
  // A leading % stands for the current mission's name. Expansion comes before the path check, so
  // the check sees the complete path: %\..\x is refused for its .. part.
  if (!m.empty() && m[0] == '%') m = world::mission_name + m.substr(1);
  if (!safe_mission_path(m)) {
    runtime_error(akt_thread, "ChangeMap: no mission path: " + m);
    return;
  }
  world::change_map_request = m;
  world::tmp_global_data_saved = true;
  save_global_data(simulation::saves_calls().temp_save_folder() + "tmp.txt", false, true);
  std::string save;
  std::int32_t answer = 0;
  // The carried save is replaced only when campaign_position succeeds; otherwise its earlier value
  // stays.
  if (simulation::saves_calls().campaign_position(save, answer)) world::carried_campaign_save = save;
}

}  // namespace

void ExitGame() {
  // Outside the editor the call does nothing.
  if (foundation::UseEditor) world::view().return_to_editor();
}

bool change_mission_objectives(const std::string& ident) {
  // A block runs from the line "# ident" to a line holding just "#". Both sides are upper-cased,
  // so case does not matter, but extra blanks in the header line prevent a match.
  const std::u16string header = foundation::upper(foundation::cp1252_to_utf16("# " + ident));
  const std::vector<std::u16string>& texts = world::mission_strings;
  std::size_t i = 0;
  while (i < texts.size() && foundation::upper(texts[i]) != header) ++i;
  if (i == texts.size()) return false;

  bool updated = false, closed = false;
  // The text line after ADD or CHG; empty (reported) at the end of the texts.
  auto text_line = [&]() -> std::u16string {
    // Advances the shared index, so the text line is consumed and never read as a command, even if
    // it begins with DEL. It returns the original spelling, not the upper-cased one.
    if (++i < texts.size()) return texts[i];
    return {};
  };
  for (++i; i < texts.size(); ++i) {
    const std::u16string cmd = foundation::upper(texts[i]);
    if (cmd == u"#") {
      closed = true;
      break;
    }
    if (starts_with(cmd, u"ADD")) {
      // Skips the three-letter command and its separator: "ADD MAIN Base" leaves "MAIN BASE",
      // giving type 1 and identifier BASE.
      const std::u16string rest = cmd.size() > 4 ? cmd.substr(4) : std::u16string();
      add_objective(rest, text_line());
      updated = true;
    } else if (starts_with(cmd, u"OUT") || starts_with(cmd, u"CHG") || starts_with(cmd, u"DEL")) {
      // Identifiers come from the upper-cased line both here and in ADD, which is why an exact
      // comparison finds them.
      const std::string id = narrow(trim_blanks(cmd.size() > 4 ? std::u16string_view(cmd).substr(4) : u""));
      const auto o = find_objective(id);
      if (starts_with(cmd, u"CHG")) {
        // The text is taken before the objective is tested, because its line must be skipped even
        // when the identifier is unknown.
        const std::u16string t = text_line();
        if (o != MissionObjectivesSource.end()) o->text = narrow(t);
      } else if (o != MissionObjectivesSource.end()) {
        if (starts_with(cmd, u"OUT"))
          o->state = 'X';
        else
          MissionObjectivesSource.erase(o);
      }
    } else if (starts_with(cmd, u"DND")) {
      // Cancels the automatic display for the additions so far; a later ADD in the block turns it
      // on again. OUT, CHG and DEL do not request it themselves.
      updated = false;
    }
  }
  // Edits made before the end of the texts are kept; the missing line is only reported.
  if (!closed) runtime_error(akt_thread, "Objectives " + ident + " have no closing line");

  // The edits went into the source list while the view is handed MissionObjectives, so the rebuild
  // must come before the display. The function answers true once the block was found, even if it
  // changed nothing.
  rebuild_mission_objectives();
  if (updated && world::GameOptions.AutoMissionObjectives) world::view().ShowMissionObjectives(MissionObjectives);
  rebuild_mission_objectives();
  return true;
}

std::string hint_key(const std::string& ident) {
  const std::string key = std::string(simulation::saves_calls().campaign_short_name(world::mission_campaign)) +
                          mission_digits(world::mission_number) + " HINT X " + ident;
  // Upper-casing is done in UTF-16 and the result goes back to the narrow form; impl_HintSpec
  // widens it again for the comparison.
  return narrow(foundation::upper(trim_blanks(foundation::cp1252_to_utf16(key))));
}

// Both 338 and 339 show a hint: the first takes its kind from the script, the second passes 0. For
// 340 the mission path is the second argument.
void register_objectives_builtins() {
  set_velm_routine(337, [](tvalue& r, tvelm_args& a) { set_int(r, change_mission_objectives(a.s[0]) ? 1 : 0); });
  set_velm_routine(338, [](tvalue& r, tvelm_args& a) { impl_HintSpec(r, a.s[0], a.i[1]); });
  set_velm_routine(339, [](tvalue& r, tvelm_args& a) { impl_HintSpec(r, a.s[0], 0); });
  set_velm_routine(340, [](tvalue&, tvelm_args& a) { impl_ChangeMap(a.s[1]); });
  set_velm_routine(341, [](tvalue&, tvelm_args&) { ExitGame(); });
}

}  // namespace script
