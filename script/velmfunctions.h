// The built-in function table and the call dispatch (module
// VELMFunctions).
//
// 571 slots; a built-in's number is its index + 1 (1..571).  The slot of
// index 513 (number 514) is empty: no name, no parameters, never called; the
// numbers after it keep their values.  `sfce_names`, `sfce_pars` and
// `sfce_var_names` are indexed by number - 1.
//
// Call convention (CALL_KQ): a built-in's arguments lie on the calling
// thread's parameter stack, the first deepest: with k parameter codes,
// argument j (1-based) is pstack[psp - k + j - 1].  call_velm_fce converts
// them in place by the slot's conversion codes, runs the routine, which
// stores its result in the result cell (the thread's accumulator, void on
// entry), and pops nothing; the machine pops k values afterwards.  An error
// raised by a conversion or a routine leaves call_velm_fce unchanged; the
// machine wraps it as "VELM function \"<name>\" : <message>".  A slot whose
// routine is not built raises "not implemented".
//
// Codes: `i` integer (to_int), `b` truth (to_bool), `s` string (to_string,
// a temporary byte string), `l` list (to_list: the stack cell itself becomes
// a list; the routine reads its chain and copies what it keeps), `-` the
// stack cell unconverted.  No routine receives a real.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/velmdatstr.h"
#include "world/ucreate.h"

namespace script {

inline constexpr std::int32_t kVelmFunctionCount = 571;
// The number of the empty slot.
inline constexpr std::int32_t kEmptyVelmFunction = 514;

// One slot of the table.
struct tvelm_fce {
  const char* name;       // as scripts write it; "" for the empty slot
  const char* pars;       // parameter codes the linker checks (arity = length)
  const char* conv;       // the codes call_velm_fce converts by
  const char* var_names;  // the parameter text of the editor's identifier help
};
extern const std::array<tvelm_fce, kVelmFunctionCount> velm_fce_table;

// Columns of the table.
extern const std::array<const char*, kVelmFunctionCount> sfce_names;
extern const std::array<const char*, kVelmFunctionCount> sfce_pars;
extern const std::array<const char*, kVelmFunctionCount> sfce_var_names;

// The lookup list: every name with its number, sorted without regard to
// case (the empty slot is not entered).
struct tvelm_fce_entry {
  std::string name;
  std::int32_t number = 0;
};
const std::vector<tvelm_fce_entry>& velm_fce_list();

// True when the name (any letter case) is a built-in; its number 1..571.
bool is_velm_fce(std::string_view name, std::int32_t& number);

// The thread whose built-in call is running; written by every call, never
// cleared.
extern tmythread* akt_thread;

// Runs built-in `number` for the thread (called by CALL_KQ only).  A number
// outside 1..571, or the empty slot, calls nothing; a slot whose routine is
// not built raises "not implemented" before its arguments are converted.
void call_velm_fce(std::int32_t number, tvalue& result, tmythread* thread);
// True when the slot's routine is built.
bool velm_fce_implemented(std::int32_t number);

// The converted arguments of one call, argument j at index j - 1; only the
// member of the argument's code is meaningful (`v` for the code '-').
inline constexpr std::size_t kMaxVelmParameters = 7;
struct tvelm_args {
  std::array<std::int32_t, kMaxVelmParameters> i{};
  std::array<bool, kMaxVelmParameters> b{};
  std::array<std::string, kMaxVelmParameters> s;
  std::array<const tlist*, kMaxVelmParameters> l{};
  std::array<tvalue*, kMaxVelmParameters> v{};
};
// Converts the top strlen(codes) cells of the thread's parameter stack in
// place by the codes; raises an error when the stack holds fewer values.
void convert_velm_args(const char* codes, tmythread& thread, tvelm_args& args);

// A built-in's routine: the converted arguments in, the result cell out.
using tvelm_routine = void (*)(tvalue& result, tvelm_args& args);
// Enters the routine of built-in `number`; each slot is entered once, by
// its family's register function (called from the dispatch's table set-up
// in velmfunctions.cpp).
void set_velm_routine(std::int32_t number, tvelm_routine routine);
// The routine of built-in `number`; nullptr outside 1..571 and while the
// slot's routine is not built.
tvelm_routine velm_routine(std::int32_t number);

// ---- Shared state of the built-ins -------------------------------------------------

// A hint slot: its text and its remaining ticks.
struct thintik {
  std::string s;
  std::int32_t t = 0;
};
extern world::parray<thintik, 1, 4> hintiky;

// The creation contexts the create built-ins hand to the unit factory
// (filled by scripts through the uc_, hc_, vc_ and bc_ variables).
extern world::tunitcreate VELMuc;
extern world::thumancreate VELMhc;
extern world::tvehiclecreate VELMvc;
extern world::tbuildingcreate VELMbc;
extern bool VELMbcTread;

// Thread control: the calling thread takes the machine for itself
// (ExclusiveOn) or gives it back, whichever thread took it (ExclusiveOff).
void impl_ExclusiveOn(tvalue& result);
void impl_ExclusiveOff(tvalue& result);
// Wait: the calling thread waits `ticks` script ticks (kind 1); result 1.
// DWait: the same as a dialogue wait (kind 5), which a skipped dialogue
// ends early; while the dialogue is skipped it only answers -1.
void impl_Wait(tvalue& result, std::int32_t ticks);
void impl_DWait(tvalue& result, std::int32_t ticks);
// SetTag answers true; GetTag the tag's value, 0 when never set.
void impl_SetTag(tvalue& result, std::int32_t index, std::int32_t value);
void impl_GetTag(tvalue& result, std::int32_t index);
// Raises the script event VelmEvent with the number, at once.
void impl_RaiseVelmEvent(tvalue& result, std::int32_t number);

// The creation-context built-ins (InitUc, InitHc, InitVc, InitBc): the
// context to its defaults; the result stays void.
void impl_InitUc(tvalue& result);
void impl_InitHc(tvalue& result);
void impl_InitVc(tvalue& result);
void impl_InitBc(tvalue& result);

// The mission-start reset of the built-ins' shared state (PrepareToRun).
void InitVelmFunctions();

// Module start (the lookup list built) and end (the list freed).
void VELMFunctionsInit();
void VELMFunctionsDone();

}  // namespace script
