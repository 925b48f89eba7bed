/*
 * Moves characters and variables between scripts and the campaign store, writes the store to a
 * file and runs the character selection screen. New humans all come through make_character, which
 * fills a creation record from a store entry, checks it and then creates the unit. The bool passed
 * along as start chooses the start slot when true and the current slot when false. Side and
 * prepared record come from the shared VELMuc and VELMhc, so a script has to set the side before
 * it creates anyone.
 */
#include "script/velmfce_campaign.h"

#include <algorithm>
#include <vector>

#include "foundation/exception.h"
#include "script/velmfce_units.h"
#include "script/velmglobaldata.h"
#include "world/uchecks.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uview.h"

namespace script {

namespace {

void enter(const char* name, tvelm_routine routine) { enter_velm_routine_by_name(name, routine); }

// A fresh record filled from the entry and the human made from it.
std::int32_t make_character(const std::string& ident, std::int32_t n, std::int32_t klass, bool start) {
  world::thumancreate hc;
  hc.unitcr.side = VELMuc.side;
  if (!copy_global_character_parametres(ident, hc, n, start)) return 0;
  // The class is capped before it is narrowed to a byte: 300 becomes 255 and is then refused
  // below, where a bare cast would turn it into the valid-looking 44. A klass of 0 keeps the class
  // stored in the entry.
  if (klass > 0) hc.npov = std::uint8_t(std::min(klass, 255));
  // A class or nation beyond the table of people is not made.
  if (hc.npov < 1 || hc.npov > 99 || hc.unitcr.nnat > 3) return 0;
  // The record is tested before creation, and a refusal gives 0 like every other failure here.
  if (!world::can_create_human(hc)) return 0;
  const world::TKQHuman* h = world::create_human(hc, false);
  return h != nullptr ? h->cislo : 0;
}

// Entry index of the current slot's set, 1..its living count.
bool in_living_range(const std::string& ident, std::int32_t index) {
  return index >= 1 && index <= get_global_character_set_size(ident, false);
}

// Entries from which no human can be made are left out, so the list may be shorter than the set
// and a position in it need not equal the entry's index.
void impl_CreateCharacterSet(tvalue& r, const std::string& ident) {
  empty_list(r);
  tlist* cursor = nullptr;
  const std::int32_t n = get_global_character_set_size(ident, false);
  for (std::int32_t i = 1; i <= n; ++i)
    if (const std::int32_t unit = make_character(ident, i, 0, false); unit != 0) add_int_at_end(r, cursor, unit);
}

std::int32_t impl_CreateOne(const std::string& ident, std::int32_t index, std::int32_t klass) {
  return in_living_range(ident, index) ? make_character(ident, index, klass, false) : 0;
}

// Creates nobody: the entry is copied into the shared VELMhc. The range is checked against the
// size of the same slot that is then read.
bool impl_Prepare(const std::string& ident, std::int32_t index, bool start) {
  if (index < 1 || index > get_global_character_set_size(ident, start)) return false;
  return copy_global_character_parametres(ident, VELMhc, index, start);
}

void impl_SaveCampaignFile(const std::string& fname) {
  const std::string path = campaign_file_path(world::mission_name, fname);
  if (path.empty()) {
    runtime_error(akt_thread, "SaveCampaignFile: not a file of the Missions folder: " + fname);
    return;
  }
  save_global_data(path, false, false);
}

// Panel 2..5 of a human by the hired and changeable switches.
std::int32_t selection_panel(bool hired, bool changeable) {
  if (hired) return changeable ? 3 : 2;
  return changeable ? 4 : 5;
}

// The unit list mixes unit numbers with negative switches, and a switch holds for the units after
// it until it is changed. Starting as hired and not changeable, [12, -2, 15, -3, 18] puts 12 on
// panel 2, 15 on panel 5 and 18 on panel 4. Numbers that name no human are skipped.
void impl_CharacterSelection(tvalue& r, std::int32_t min, std::int32_t max, const tlist* units,
                             const tlist* classes) {
  world::GameView& view = world::view();
  view.CharacterSelectionClear();
  bool hired = true, changeable = false, change_class = false;
  for (const tlist* n = units; n != nullptr; n = n->next) {
    const std::int32_t u = to_int(n->value);
    switch (u) {
      case -1: hired = true; break;
      case -2: hired = false; break;
      case -3: changeable = true; break;
      case -4: changeable = false; break;
      case -5: change_class = true; break;
      case -6: change_class = false; break;
      default:
        if (world::as_human(world::unit_by_number(u)) != nullptr)
          view.CharacterSelectionAdd(selection_panel(hired, changeable), u, change_class, changeable);
    }
  }
  // A class is given as a plain number or as a list of class, lowest and highest prof. So 4 merely
  // enables class 4, while [4, 2, 6] also sets the limits 2 and 6; either limit may be left off
  // from the end. Classes outside 1..99 are ignored.
  for (const tlist* n = classes; n != nullptr; n = n->next) {
    if (n->value.typ == vk_list) {
      const tlist* item = n->value.listval;
      if (item == nullptr) continue;
      const std::int32_t klass = to_int(item->value);
      if (klass < 1 || klass > 99) continue;
      view.CharacterSelectionEnable(klass);
      if ((item = item->next) != nullptr) {
        view.CharacterSelectionMinProf(klass, to_int(item->value));
        if ((item = item->next) != nullptr) view.CharacterSelectionMaxProf(klass, to_int(item->value));
      }
    } else if (n->value.typ == vk_int && n->value.intval >= 1 && n->value.intval <= 99) {
      view.CharacterSelectionEnable(n->value.intval);
    }
  }
  empty_list(r);
  const std::int32_t form = view.FakeForm_Create();
  // The units and classes must be handed over before the screen opens, and the chosen units are
  // collected after the modal call has returned. The hide command comes last.
  view.CharacterSelectionOpen(min, max, form);
  view.FakeFormGD_ShowModal();
  tlist* cursor = nullptr;
  for (const std::int32_t unit : view.CharacterSelectionEnd()) add_int_at_end(r, cursor, unit);
  view.ToLua("FROMKQ_TEAMSELECT_HIDE();");
}

}  // namespace

// Resolves the path as text, part by part, without asking the file system. Mission "A\01" with
// name "save" starts as Missions\A\01\..\save.txt; the ".." removes 01 and leaves
// Missions\A\save.txt. Slashes are turned into backslashes first, so both spellings meet the same
// checks.
std::string campaign_file_path(const std::string& mission, const std::string& fname) {
  std::string joined = "Missions\\" + mission + "\\..\\" + fname + ".txt";
  std::replace(joined.begin(), joined.end(), '/', '\\');
  // A colon is refused anywhere in the path, since on Windows it can introduce a drive.
  if (fname.empty() || joined.find(':') != std::string::npos) return {};
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = joined.find('\\', start);
    const std::string part = joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Doubled separators leave an empty part, as does an empty mission name or a file name that
    // starts with a backslash; all of these are refused.
    if (part.empty()) return {};
    if (part == "..") {
      // The Missions folder itself is never left.
      if (parts.size() <= 1) return {};
      parts.pop_back();
    } else if (part != ".") {
      parts.push_back(part);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (parts.size() < 2) return {};
  std::string path;
  for (const std::string& p : parts) path += (path.empty() ? "" : "\\") + p;
  return path;
}

std::int32_t create_character(const std::string& ident, std::int32_t n, std::int32_t klass, bool start) {
  return make_character(ident, n, klass, start);
}

void register_campaign_builtins() {
  enter("OpenCampaignFile", [](tvalue&, tvelm_args&) {});
  enter("SaveCampaignFile", [](tvalue&, tvelm_args& a) { impl_SaveCampaignFile(a.s[0]); });
  enter("NewCharacter", [](tvalue& r, tvelm_args& a) {
    // The size is asked first, so an empty or unknown set gives 0 without an attempt to create
    // from entry 1.
    set_int(r, get_global_character_set_size(a.s[0], true) > 0 ? make_character(a.s[0], 1, 0, true) : 0);
  });
  enter("PrepareNewCharacter", [](tvalue& r, tvelm_args& a) { set_bool(r, impl_Prepare(a.s[0], 1, true)); });
  enter("TestVariable", [](tvalue& r, tvelm_args& a) { set_bool(r, test_global_variable(a.s[0], false)); });
  enter("TestCharacters", [](tvalue& r, tvelm_args& a) { set_bool(r, test_global_character(a.s[0], false)); });
  enter("CheckCharacterSet",
        [](tvalue& r, tvelm_args& a) { set_int(r, get_global_character_set_size(a.s[0], false)); });
  enter("LoadVariable", [](tvalue& r, tvelm_args& a) {
    // The script's second argument is the default, copied into the result when the store has no
    // such variable.
    if (!get_global_variable(a.s[0], r, false)) copy_value(r, *a.v[1]);
  });
  enter("CreateCharacterSet", [](tvalue& r, tvelm_args& a) { impl_CreateCharacterSet(r, a.s[0]); });
  enter("CreateOneCharacterFromSet", [](tvalue& r, tvelm_args& a) { set_int(r, impl_CreateOne(a.s[0], a.i[1], 0)); });
  enter("CreateOneCharacterFromSetWithClass", [](tvalue& r, tvelm_args& a) {
    // The class has to be at least 1 here, because 0 would mean "keep the entry's own class"
    // further down and a wrong argument would still create someone.
    set_int(r, a.i[2] >= 1 ? impl_CreateOne(a.s[0], a.i[1], a.i[2]) : 0);
  });
  enter("CreateCharacter", [](tvalue& r, tvelm_args& a) { set_int(r, impl_CreateOne(a.s[0], 1, 0)); });
  enter("CreateCharacterWithClass",
        [](tvalue& r, tvelm_args& a) { set_int(r, a.i[1] >= 1 ? impl_CreateOne(a.s[0], 1, a.i[1]) : 0); });
  enter("PrepareOneCharacterFromSet",
        [](tvalue& r, tvelm_args& a) { set_bool(r, impl_Prepare(a.s[0], a.i[1], false)); });
  enter("PrepareCharacter", [](tvalue& r, tvelm_args& a) { set_bool(r, impl_Prepare(a.s[0], 1, false)); });
  enter("SaveCharacters",
        [](tvalue& r, tvelm_args& a) { set_bool(r, add_character_set_to_global_data(a.s[1], a.l[0], false)); });
  enter("SaveVariable",
        [](tvalue& r, tvelm_args& a) { set_bool(r, add_variable_to_global_data(a.s[1], *a.v[0], false)); });
  enter("DeleteCharacters", [](tvalue& r, tvelm_args& a) { set_bool(r, delete_global_character(a.s[0], false)); });
  enter("DeleteVariable", [](tvalue& r, tvelm_args& a) { set_bool(r, delete_global_variable(a.s[0], false)); });
  enter("CharacterSelection",
        [](tvalue& r, tvelm_args& a) { impl_CharacterSelection(r, a.i[1], a.i[2], a.l[3], a.l[4]); });
}

}  // namespace script
