/*
 * Turns key presses and releases over the game view into selection, scrolling and command actions.
 * A press in game_key_down goes through prevod_znaku, which folds the modifiers into one code,
 * then to the key record, then to a branch on the cursor state; in the normal state icon actions
 * leave there for do_icon_action, and most other keys are matched by hot_key. The return value
 * says whether the key was used here. Scrolling is shared state: a press sets scroll_dir_x or
 * scroll_dir_y and game_key_up zeroes it. The rec_ functions write only between record_open and
 * record_close.
 */
#include "frontend/u_keys.h"

#include <array>

#include "foundation/timesource.h"
#include "foundation/ufiles.h"
#include "frontend/u_mouse.h"
#include "frontend/u_sel.h"
#include "platform/window.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "world/pgameuidef.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"

namespace frontend {

namespace {

constexpr std::int32_t kShiftCode = 1024, kCtrlCode = 512, kAltCode = 256;
// 69 for the E key plus kCtrlCode, 512.
constexpr std::int32_t kCtrlE = 581;
constexpr std::uint32_t kKeyEscape = 27, kKeyAlt = 18, kKeyX = 88;
constexpr std::uint64_t kGroupDoubleMs = 500;

// Never null: set_caps_lock_source puts the keyboard's reader back when handed a null pointer, so
// prevod_znaku calls it without a test.
bool (*caps_lock_source)() = &platform::caps_lock_on;

// The characters of the game key codes that have one.
char character_of(std::int32_t code) {
  // Only plain codes and codes with the Shift bit have a case. Shift+1 is 49 + 1024 = 1073 and
  // gives '!', while Ctrl+1 is 561 and gives 0.
  if (code == 32 || code == 1056) return ' ';
  if (code >= 48 && code <= 57) return char('0' + code - 48);
  if (code >= 65 && code <= 90) return char('a' + code - 65);
  if (code >= 1089 && code <= 1114) return char('A' + code - 1089);
  if (code >= 96 && code <= 105) return char('0' + code - 96);
  switch (code) {
    case 106: case 1130: case 1080: return '*';
    case 107: case 1131: case 1211: return '+';
    case 109: case 189: case 1133: return '-';
    case 110: case 190: return '.';
    case 111: case 191: case 1135: return '/';
    case 186: return ';';
    case 187: return '=';
    case 188: return ',';
    case 192: return '`';
    case 219: return '[';
    case 220: return '\\';
    case 221: return ']';
    case 222: return '\'';
    case 1072: return ')';
    case 1073: return '!';
    case 1074: return '@';
    case 1075: return '#';
    case 1076: return '$';
    case 1077: return '%';
    case 1078: return '^';
    case 1079: return '&';
    case 1081: return '(';
    case 1210: return ':';
    case 1212: return '<';
    case 1213: return '_';
    case 1214: return '>';
    case 1215: return '?';
    case 1216: return '~';
    case 1243: return '{';
    case 1244: return '|';
    case 1245: return '}';
    case 1246: return '"';
    default: return 0;
  }
}

foundation::tsoubor record_file;
bool record_file_open = false;

void record_key(const char* word, std::uint32_t key, TShiftState shift, std::int32_t code) {
  // A line needs both record_mode and an open record file, since the rec_ functions below do
  // nothing without the file.
  if (!record_mode || code == kCtrlE) return;
  rec_tick();
  rec_s(word);
  rec_i(std::int32_t(key & 0xFFFF));
  rec_shift(shift);
  rec_ln();
}

// The next idle unit of the player's side after the one picked last,
// selected alone with the view centred on it.
void next_idle_unit() {
  const std::int32_t n = world::njednotek;
  if (n <= 0) return;
  const std::int32_t side = world::ktery_hrac;
  std::int32_t slot = LastIdleUnit;
  for (std::int32_t step = 0; step < n; ++step) {
    // Steps through the slots 1..n and wraps: with n = 5, slot 5 is followed by 1. The n-th step
    // comes back to LastIdleUnit itself, so a sole idle unit can be picked again.
    slot = slot % n + 1;
    world::TKQUnit* u = world::jednotky[slot];
    if (u == nullptr || !u->placed || (side != 0 && u->strana != side) || !world::unit_idle(u)) continue;
    SelectUnit(u, 0, false);
    LastIdleUnit = slot;
    const world::TKQUnit* shown = u;
    if (const world::TKQHuman* h = world::as_human(u); h != nullptr && h->jeuvnitr.get() != nullptr)
      shown = h->jeuvnitr.get();
    world::center_on_unit = shown->cislo;
    return;
  }
}

void group_key(std::int32_t d) {
  deselect_all();
  select_group_number(d);
  const std::uint64_t now = foundation::GameTimeSource().NowMs();
  // The same digit twice within 500 ms also centres the view. The test must come before the two
  // assignments below, which would otherwise make every press look like a second one.
  if (d == LastSelectGroupNumber && now - LastSelectGroupTime < kGroupDoubleMs) CenterOnGroup(d);
  LastSelectGroupNumber = d;
  LastSelectGroupTime = now;
}

bool hot_key(std::int32_t code) {
  if (code >= 48 && code <= 57) {
    group_key(code - 48);
    return true;
  }
  // Digits with modifiers: Ctrl+3 is 51 + 512 = 563 and sets group 3, Shift+3 is 1075 and toggles
  // its selection, Shift+Ctrl+3 is 1587 and adds to it.
  if (code >= 560 && code <= 569) {
    set_group_number(code - 560);
    return true;
  }
  if (code >= 1072 && code <= 1081) {
    const std::int32_t d = code - 1072;
    if (numberedgroup[std::size_t(d)].isselected)
      deselect_group_number(d);
    else
      select_group_number(d);
    return true;
  }
  if (code >= 1584 && code <= 1593) {
    add_group_number(code - 1584);
    return true;
  }
  switch (code) {
    case 33: RedoSelection(); return true;
    case 34: UndoSelection(); return true;
    case 37: case 1061: scroll_dir_x = -1; return true;
    case 38: case 1062: scroll_dir_y = -1; return true;
    case 39: case 1063: scroll_dir_x = 1; return true;
    case 40: case 1064: scroll_dir_y = 1; return true;
    case 549: scroll_dir_x = -2; return true;
    case 550: scroll_dir_y = -2; return true;
    case 551: scroll_dir_x = 2; return true;
    case 552: scroll_dir_y = 2; return true;
    case 190: next_idle_unit(); return true;
    case kCtrlE:
      // Only a request flag is set. Pressing again while the request is still waiting withdraws
      // it, because the pending flag counts like edit_mode itself.
      simulation::to_edit_mode = !(world::edit_mode || simulation::to_edit_mode);
      return true;
    default: return false;
  }
}

bool is_icon_action(std::uint32_t key) { return key >= kIconActionFirst && key <= kIconActionLast; }

}  // namespace

bool record_mode = false;

void set_caps_lock_source(bool (*source)()) { caps_lock_source = source ? source : &platform::caps_lock_on; }

void prevod_znaku(std::uint32_t key, TShiftState shift, std::int32_t& code, char& character) {
  code = std::int32_t(key);
  if ((shift & ssShift) != 0) code += kShiftCode;
  if ((shift & ssCtrl) != 0) code += kCtrlCode;
  if ((shift & ssAlt) != 0) code += kAltCode;
  if (caps_lock_source()) {
    // With Caps Lock on, 65 becomes 1089 ('A') and Shift+65 goes back to 65 ('a'). Codes with Ctrl
    // or Alt lie outside both ranges and stay as they are.
    if (code >= 65 && code <= 90)
      code += kShiftCode;
    else if (code >= 65 + kShiftCode && code <= 90 + kShiftCode)
      code -= kShiftCode;
  }
  character = character_of(code);
}

std::uint32_t EncodeIconAction(std::uint8_t icon) { return kIconActionFirst + icon; }

std::uint8_t DecodeIconAction(std::uint32_t key) {
  if (((key >> 8) & 0xBB) == 0) return 243;
  return std::uint8_t(key & 0xFF);
}

void record_open(const std::string& file) {
  record_close();
  foundation::otevri_soubor_pro_zapis(record_file, file);
  record_file_open = true;
}

void record_close() {
  if (record_file_open) foundation::zavri_soubor(record_file);
  record_file_open = false;
}

void rec_s(const std::string& word) {
  if (record_file_open) foundation::zapis_slovo(record_file, word);
}

void rec_i(std::int32_t value) {
  if (record_file_open) foundation::zapis_integer(record_file, value);
}

void rec_tick() {
  std::string t = std::to_string(simulation::tick);
  if (t.size() < 6) t.insert(0, 6 - t.size(), '0');
  rec_s(t);
}

void rec_shift(TShiftState shift) { rec_i(std::int32_t(shift)); }

void rec_ln() {
  if (record_file_open) foundation::ukonci_radek(record_file);
}

bool game_key_down(std::uint32_t key, TShiftState shift) {
  std::int32_t code = 0;
  char character = 0;
  prevod_znaku(key, shift, code, character);
  record_key("D", key, shift, code);
  // A build command lasts only while the unit stored in pzednik is still the fictive unit. This
  // runs before the switch so that the cursor state is read after the reset.
  if ((akt_command == world::com_build || akt_command == world::com_BuildBehemoth) &&
      (pzednik == nullptr || world::fictive_unit == nullptr || pzednik->cislo != world::fictive_unit->cislo))
    reset_state_zobr();
  switch (GetCursorState()) {
    case CursorState_WaitForTarget:
      if (key == kKeyEscape) {
        reset_state_zobr();
        return true;
      }
      if (is_icon_action(key)) {
        const std::uint8_t icon = DecodeIconAction(key);
        // While a target is awaited, a stop icon only cancels the targeting and sends no stop
        // order; the other icons are swallowed.
        if (icon == world::IT_Stop || icon == world::IT_FortStop) reset_state_zobr();
        return true;
      }
      break;
    case CursorState_MoveInFormation: break;
    case CursorState_Normal:
      if (key == kKeyAlt) {
        if (prepare_formation(akt_formation)) {
          SetCursorState(CursorState_MoveInFormation);
          if (textiky) Mouse_textik("a", 20);
        }
        // False even when a formation was started, so the Alt key still goes on to the caller.
        return false;
      }
      if (key == kKeyX) return true;
      if (is_icon_action(key)) {
        do_icon_action(DecodeIconAction(key), key, shift);
        return true;
      }
      break;
  }
  return hot_key(code);
}

bool game_key_up(std::uint32_t key, TShiftState shift) {
  std::int32_t code = 0;
  char character = 0;
  prevod_znaku(key, shift, code, character);
  record_key("U", key, shift, code);
  // Either key of a pair stops its axis, whichever direction was being scrolled.
  if (key == kKeyLeft || key == kKeyRight) scroll_dir_x = 0;
  if (key == kKeyUp || key == kKeyDown) scroll_dir_y = 0;
  return false;
}

}  // namespace frontend
