/*
 * Runs the script machine's built-in functions by number and holds the state those functions
 * share. A call goes through call_velm_fce, which records the calling thread, refuses numbers
 * without a routine, converts the arguments on that thread's parameter stack and hands them to the
 * routine with the result cell. The routine table fills itself on first use, when the register
 * function of each family enters its routines through set_velm_routine. A separate sorted name
 * list serves lookups by name. InitVelmFunctions puts the shared state back to its defaults at
 * mission start, and some of its steps depend on values left by the mission before.
 */
#include "script/velmfunctions.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/exception.h"
#include "foundation/pak.h"
#include "foundation/text.h"
#include "script/uservices.h"
#include "script/velmareamatrix.h"
#include "script/velmfce_attitudes.h"
#include "script/velmfce_buildings.h"
#include "script/velmfce_campaign.h"
#include "script/velmfce_commanders.h"
#include "script/velmfce_crates.h"
#include "script/velmfce_create.h"
#include "script/velmfce_dialogue.h"
#include "script/velmfce_environment.h"
#include "script/velmfce_hexes.h"
#include "script/velmfce_humans.h"
#include "script/velmfce_lists.h"
#include "script/velmfce_media.h"
#include "script/velmfce_mines.h"
#include "script/velmfce_multiplayer.h"
#include "script/velmfce_objectives.h"
#include "script/velmfce_orders.h"
#include "script/velmfce_presentation.h"
#include "script/velmfce_resources.h"
#include "script/velmfce_tasks.h"
#include "script/velmfce_techs.h"
#include "script/velmfce_unitmisc.h"
#include "script/velmfce_units.h"
#include "script/velmfilter.h"
#include "script/velmtags.h"
#include "script/velmvariables.h"
#include "world/udatstr_globals.h"

namespace script {

// A routine receives only its result cell and arguments, so impl_Wait, impl_DWait and
// impl_ExclusiveOn reach the calling thread through this pointer. It keeps pointing at the last
// caller after the call has ended, so it says nothing about whether that thread still exists.
tmythread* akt_thread = nullptr;
// The slots are numbered 1 to 4. A mission start zeroes only the remaining ticks and leaves the
// old text in place, so the ticks, not the text, tell whether a slot is in use.
world::parray<thintik, 1, 4> hintiky;

// The four contexts are plain globals that keep their values from one built-in call to the next.
// Whatever a script last set stays in force for later creations until the matching Init routine or
// a mission start resets it.
world::tunitcreate VELMuc;
world::thumancreate VELMhc;
world::tvehiclecreate VELMvc;
world::tbuildingcreate VELMbc;
// Kept apart from VELMbc and not covered by impl_InitBc; only the mission start puts it back to
// true here.
bool VELMbcTread = true;

namespace {

// Empty means not built: velm_fce_list fills it on demand, so clearing it is enough to force a
// rebuild.
std::vector<tvelm_fce_entry> fce_list;

// Turns the name column into name and number pairs in number order and then sorts them by name.
// With 571 slots and one of them empty, the list ends up with 570 entries.
void build_fce_list() {
  // The list may already have been built on demand before VELMFunctionsInit runs, and without the
  // clear each name would be entered a second time.
  fce_list.clear();
  fce_list.reserve(kVelmFunctionCount);
  for (std::int32_t n = 1; n <= kVelmFunctionCount; ++n) {
    const char* name = sfce_names[std::size_t(n - 1)];
    // The empty slot must not become a name that scripts can look up, yet n still counts it, so
    // the built-ins after it keep their own numbers: the slot at index 514 is entered as 515.
    if (*name != '\0') fce_list.push_back({name, n});
  }
  // The sort is stable so that names equal apart from letter case stay in number order.
  // is_velm_fce keeps the first of such equals, which makes the lowest number win; an unstable
  // sort would leave that choice open.
  std::stable_sort(fce_list.begin(), fce_list.end(), [](const tvelm_fce_entry& a, const tvelm_fce_entry& b) {
    return foundation::compare_nocase(a.name, b.name) < 0;
  });
}

// Raised for a number that has a slot in the table but no routine entered for it.
[[noreturn]] void not_implemented() { throw foundation::Exception("not implemented"); }

}  // namespace

// Argument j lands at index j of the array that matches its code, so the index counts arguments
// and not values of one type. With codes "lii" and psp 5, base is 2 and cells 2, 3 and 4 become
// a.l[0], a.i[1] and a.i[2]. A routine has to read the same array and index that its conversion
// codes name. psp itself is not changed.
void convert_velm_args(const char* codes, tmythread& thread, tvelm_args& a) {
  const std::int32_t k = std::int32_t(std::strlen(codes));
  // Each array in tvelm_args has kMaxVelmParameters entries, so an eighth code would write past
  // their end. The longest rows of the table, such as "iilllli" of McSChangeVehicles, use exactly
  // seven.
  if (k > std::int32_t(kMaxVelmParameters)) throw foundation::Exception("too many parameters");
  // Too few values would make base negative, and a psp above kStackSize would let base + j run
  // beyond the stack's limit. Both are checked before a cell is touched, so on this error the
  // stack is as it was.
  if (thread.psp < k || thread.psp > kStackSize)
    throw foundation::Exception("parameter stack holds " + std::to_string(thread.psp) + " values, " +
                                std::to_string(k) + " expected");
  // Index of the first argument, the deepest of the k cells. With no codes base equals psp and the
  // loop does not run.
  const std::int32_t base = thread.psp - k;
  for (std::int32_t j = 0; j < k; ++j) {
    // A reference and not a copy, because conversion may change the cell in place. When a later
    // argument fails to convert, the earlier cells stay converted.
    tvalue& cell = thread.pstack[std::size_t(base + j)];
    switch (codes[j]) {
      case 'i': a.i[std::size_t(j)] = to_int(cell); break;
      case 'b': a.b[std::size_t(j)] = to_bool(cell); break;
      // The text goes into the string owned by the argument block, so it lives only as long as the
      // call.
      case 's': to_string(cell, a.s[std::size_t(j)]); break;
      case 'l': a.l[std::size_t(j)] = to_list(cell); break;
      // Takes '-' and also any letter not listed above, so a mistyped code in the table raises no
      // error here and the routine gets the raw cell. The pointer refers to the stack cell itself
      // and must not be kept after the call.
      default: a.v[std::size_t(j)] = &cell; break;
    }
  }
}

namespace {

// Indexed by the number itself, with entry 0 unused, unlike the name and code tables, which use
// number - 1. A null entry means that no routine has been entered.
std::array<tvelm_routine, kVelmFunctionCount + 1> routines{};

// The routines of thread control, waits, tags and events.
void register_core_builtins() {
  // These lambdas capture nothing, which is what lets them convert to the plain function pointer
  // tvelm_routine. Each must read its arguments by the slot's conversion codes: SetTag, number
  // 109, has "ii" and so reads a.i[0] and a.i[1].
  set_velm_routine(4, [](tvalue& r, tvelm_args&) { impl_ExclusiveOn(r); });
  set_velm_routine(5, [](tvalue& r, tvelm_args&) { impl_ExclusiveOff(r); });
  set_velm_routine(18, [](tvalue& r, tvelm_args&) { impl_InitUc(r); });
  set_velm_routine(19, [](tvalue& r, tvelm_args&) { impl_InitHc(r); });
  set_velm_routine(20, [](tvalue& r, tvelm_args&) { impl_InitVc(r); });
  set_velm_routine(21, [](tvalue& r, tvelm_args&) { impl_InitBc(r); });
  set_velm_routine(67, [](tvalue& r, tvelm_args& a) { impl_Wait(r, a.i[0]); });
  set_velm_routine(68, [](tvalue& r, tvelm_args& a) { impl_DWait(r, a.i[0]); });
  set_velm_routine(109, [](tvalue& r, tvelm_args& a) { impl_SetTag(r, a.i[0], a.i[1]); });
  set_velm_routine(110, [](tvalue& r, tvelm_args& a) { impl_GetTag(r, a.i[0]); });
  set_velm_routine(427, [](tvalue& r, tvelm_args& a) { impl_RaiseVelmEvent(r, a.i[0]); });
}

// Every family's routines, entered once before the first call.  A family
// of built-ins lives in a file of its own and adds its register function
// here.
const std::array<tvelm_routine, kVelmFunctionCount + 1>& routine_table() {
  // The initialiser of a function-local static runs once, on the first call, so registration needs
  // no start-up step. A register function must not ask for velm_routine or velm_fce_implemented:
  // that would enter this initialiser again while it is still running, which the language leaves
  // undefined.
  static const bool filled = [] {
    // The order of the families does not affect the result, since each slot accepts one routine
    // and a second claim raises an error instead of replacing the first.
    register_core_builtins();
    register_filter_builtins();
    register_create_builtins();
    register_humans_builtins();
    register_units_builtins();
    register_unitmisc_builtins();
    register_resources_builtins();
    register_crates_builtins();
    register_attitudes_builtins();
    register_lists_builtins();
    register_orders_builtins();
    register_services_builtins();
    register_dialogue_builtins();
    register_objectives_builtins();
    register_techs_builtins();
    register_buildings_builtins();
    register_hexes_builtins();
    register_areamatrix_builtins();
    register_tasks_builtins();
    register_environment_builtins();
    register_mines_builtins();
    register_commanders_builtins();
    register_multiplayer_builtins();
    register_presentation_builtins();
    register_media_builtins();
    register_campaign_builtins();
    return true;
  }();
  (void)filled;
  // Reached only after the initialiser has finished, so callers get the filled table.
  return routines;
}

}  // namespace

// Writes to routines directly and not through routine_table(), because it runs inside that
// function's set-up.
void set_velm_routine(std::int32_t number, tvelm_routine routine) {
  // Number 0 would fit the array but is no built-in, and the empty slot must stay null so that it
  // can never be called.
  if (number < 1 || number > kVelmFunctionCount || number == kEmptyVelmFunction)
    throw foundation::Exception("set_velm_routine: no built-in slot " + std::to_string(number));
  // Two families claiming one number is a programming error; raising it here reports the clash
  // instead of letting the later routine silently win.
  if (routines[std::size_t(number)] != nullptr)
    throw foundation::Exception("set_velm_routine: built-in slot " + std::to_string(number) + " entered twice");
  routines[std::size_t(number)] = routine;
}

// The range is tested before the table is read, so any number may be passed. The first call with a
// number in range also fills the table.
tvelm_routine velm_routine(std::int32_t number) {
  return number >= 1 && number <= kVelmFunctionCount ? routine_table()[std::size_t(number)] : nullptr;
}

// Answers false for the empty slot as well, since set_velm_routine refuses to enter anything
// there.
bool velm_fce_implemented(std::int32_t number) {
  return number >= 1 && number <= kVelmFunctionCount && routine_table()[std::size_t(number)] != nullptr;
}

// Returns a reference to the shared list, so VELMFunctionsInit and VELMFunctionsDone invalidate
// iterators and entry references taken from it. A call after VELMFunctionsDone builds the list
// anew.
const std::vector<tvelm_fce_entry>& velm_fce_list() {
  if (fce_list.empty()) build_fce_list();
  return fce_list;
}

// On a miss number is left as the caller had it, so only a true answer makes it meaningful.
// Looking up "wait" gives 67, the number of Wait.
bool is_velm_fce(std::string_view name, std::int32_t& number) {
  // Built on the first lookup and kept from then on, so later lookups no longer go through the
  // sorted list.
  static const foundation::NocaseMap<std::int32_t> index = [] {
    foundation::NocaseMap<std::int32_t> m;
    // emplace does not overwrite an existing key, which is what makes the sorted order decide
    // between equal names.
    for (const tvelm_fce_entry& e : velm_fce_list()) m.emplace(e.name, e.number);  // the first in sorted order
    return m;
  }();
  const auto it = index.find(name);
  if (it == index.end()) return false;
  number = it->second;
  return true;
}

// Routines are selected by number; a string argument of BuildQuery or Msg
// reaches its routine as foundation::cp1252_to_utf16(a.s[j]), and AddToLog
// receives the thread as well.
void call_velm_fce(std::int32_t number, tvalue& result, tmythread* thread) {
  // Stored before any check, so even a call that does nothing changes the pointer, to null when
  // thread is null.
  akt_thread = thread;
  // These cases return without an error and leave the result cell as the caller passed it.
  if (number < 1 || number > kVelmFunctionCount || number == kEmptyVelmFunction || thread == nullptr) return;
  // Tested before the conversion, so an unbuilt slot leaves the caller's stack cells unconverted.
  if (!velm_fce_implemented(number)) not_implemented();
  // A fresh block for each call, so no argument of an earlier call shows through. It is destroyed
  // on return, and a routine that needs a string for longer must copy it.
  tvelm_args a;
  // Uses the conversion codes and not the parameter codes, since the two differ in a few slots.
  // The table counts from 0, so Wait, number 67, is read from index 66.
  convert_velm_args(velm_fce_table[std::size_t(number - 1)].conv, *thread, a);
  // The routine table counts from 1, so here the number is used without subtracting.
  routine_table()[std::size_t(number)](result, a);
}

// ---- Thread control, waits, tags and script events -------------------------------------

void impl_ExclusiveOn(tvalue&) { exclusive_thread = akt_thread; }

void impl_ExclusiveOff(tvalue&) { exclusive_thread = nullptr; }

// Only marks the thread as waiting and returns at once; nothing pauses inside this routine. The
// tick count is stored as given, zero and negative values included.
void impl_Wait(tvalue& result, std::int32_t ticks) {
  akt_thread->waiting = tevent{wait_time, ticks, 0};
  set_int(result, 1);
}

// Answers 1 when a wait was set and -1 when none was, so a script can tell that the dialogue is
// being skipped.
void impl_DWait(tvalue& result, std::int32_t ticks) {
  // Returning before waiting is assigned means that a skipped dialogue adds no further pauses.
  if (world::dialogue_skipped) {
    set_int(result, -1);
    return;
  }
  akt_thread->waiting = tevent{wait_dwait, ticks, 0};
  set_int(result, 1);
}

// Answers true whenever SetTag returns, whatever the index was.
void impl_SetTag(tvalue& result, std::int32_t index, std::int32_t value) {
  SetTag(index, value);
  set_bool(result, true);
}

void impl_GetTag(tvalue& result, std::int32_t index) { set_int(result, GetTag(index)); }

// Leaves the result cell alone, so the script sees the void it held on entry.
void impl_RaiseVelmEvent(tvalue&, std::int32_t number) { VELM_event1(SE_VelmEvent, number); }

// ---- Creation contexts ---------------------------------------------------------------

void impl_InitUc(tvalue&) {
  // Every field is written explicitly because the context is a shared global: a field left out
  // here would carry the last script's value into the next created unit.
  VELMuc.ncislo = 0;
  VELMuc.nplaced = false;
  VELMuc.x = -1;
  VELMuc.y = -1;
  VELMuc.sm = 0;
  VELMuc.side = 1;
  VELMuc.nnat = 1;
  VELMuc.nhp = 1000;
}

// Sets human-specific fields only. The common unit values sit in VELMuc and need impl_InitUc, so a
// full reset takes both calls.
void impl_InitHc(tvalue&) {
  VELMhc.njmeno.clear();
  VELMhc.npoh = 1;
  VELMhc.npov = 1;
  VELMhc.nattr[1] = 10;
  VELMhc.nattr[2] = 10;
  // Both arrays are indexed from 1, and entries 1 to 4 are cleared together so that neither keeps
  // values of the human prepared before.
  for (std::int32_t s = 1; s <= 4; ++s) {
    VELMhc.nbsk[s] = 0;
    VELMhc.nzad[s] = 0;
  }
  VELMhc.setexp = false;
  VELMhc.nlastmission = 0;
  // Cleared so that the next human does not inherit the link set for the previous one.
  VELMhc.njeuvnitr = nullptr;
  VELMhc.ngalery.clear();
  VELMhc.nplizi = false;
  VELMhc.herec = char(64);
  VELMhc.nrandomseed = 0;
}

// Like impl_InitHc, this leaves VELMuc alone; a script that wants default side and position values
// has to call impl_InitUc too.
void impl_InitVc(tvalue&) {
  VELMvc.chas = 1;
  VELMvc.eng = 1;
  VELMvc.con = 1;
  VELMvc.weap = 1;
  VELMvc.nfuel = 100;
  VELMvc.nbuderidic = nullptr;
}

// Does not touch VELMbcTread, so a script's own change to that flag survives InitBc within a
// mission.
void impl_InitBc(tvalue&) {
  VELMbc.ntyp = 1;
  VELMbc.nlevel = 0;
  VELMbc.nbase = -1;
  VELMbc.nzednik = nullptr;
  VELMbc.ntyp1 = 1;
  VELMbc.ntyp2 = 1;
}

// ---- Mission start ---------------------------------------------------------------------

void InitVelmFunctions() {
  // Ends hints still running from the previous mission by taking away their remaining ticks.
  for (std::int32_t k = 1; k <= 4; ++k) hintiky[k].t = 0;

  // Results and flags of the last mission are cleared before the new one runs, as they are globals
  // that would otherwise carry over.
  world::end_of_mission = 0;
  world::Multiplayer_score.fill(0);
  Multiplayer_with_score = false;
  world::stop_action = false;
  world::ingame_video = false;
  InterfaceHidden = false;

  Prediction = true;
  HumanPrediction = false;
  InterfaceHidden = false;
  HideInterfaceAutomaticaly = true;

  // The Init routines have the signature of built-ins and demand a result cell, though they do not
  // write to it. Calling them directly bypasses call_velm_fce, so akt_thread is not changed and no
  // thread is needed.
  tvalue scratch;
  impl_InitUc(scratch);
  impl_InitHc(scratch);
  impl_InitVc(scratch);
  impl_InitBc(scratch);
  finalize_var(scratch);
  // Set here because impl_InitBc leaves this flag out.
  VELMbcTread = true;

  // Had the last mission ended during a skipped dialogue, a flag left set would make impl_DWait
  // answer -1 without waiting in the new one.
  world::dialogue_skipped = false;
  clear_mission_result();
  VELMGainedMedals.clear();
  VELMMissingMedals.clear();
  VELMTickOffset = 0;
  ResetTags();
  // Assigning a new empty vector drops the strings of the last mission.
  VELMDebugStrings = std::vector<ScriptValue>{};
  VELMDisplayStrings = std::vector<ScriptValue>{};
  clear_velm_script_log();
  EnableAddToLog = false;

  // The wait is zero in multiplayer and for every language signature but "#GER". Otherwise it is
  // half the entry for the current speed plus one: an entry of 20 gives 11, and an entry of 0
  // still gives 1. The clamp keeps the index within 0 to 7 whatever speed was left behind.
  if (world::Multiplayer || foundation::LangSignature != "#GER")
    dialog_wait = 0;
  else
    dialog_wait = std::int16_t(world::game_speeds[std::clamp(world::current_speed, 0, 7)] / 2 + 1);

  // Must stay after the computation of dialog_wait, which reads the speed in force before this
  // reset. Moved above it, the wait would always come from entry 4.
  world::current_speed = 4;
}

// Builds the list ahead of the first lookup. It is not strictly required, since velm_fce_list
// builds the list when it finds it empty.
void VELMFunctionsInit() { build_fce_list(); }

// Frees the name list and the hint texts. The routine table stays filled, as its set-up runs only
// once and entering a slot again would raise an error.
void VELMFunctionsDone() {
  fce_list.clear();
  // clear() alone keeps the vector's capacity; this asks for the memory to be given back.
  fce_list.shrink_to_fit();
  // Replaces the whole slot, text included, where the mission start only zeroes the ticks.
  for (std::int32_t k = 1; k <= 4; ++k) hintiky[k] = thintik{};
}

}  // namespace script
