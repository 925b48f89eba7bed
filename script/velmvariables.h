// The built-in script variables (module VELMVariables): 84 named cells that
// read and write game state directly.
//
// Each variable maps onto state owned elsewhere (world/, simulation/,
// foundation/ globals, the creation contexts of velmfunctions.h) or onto
// the script-side state declared below.  A read fills `result_value`; a
// write applies the variable's conversion: an integer is taken with
// to_int, a truth with to_bool, a text with to_string; a list-valued
// variable takes a deep copy.  A read-only variable ignores writes.
//
// The game reads the script's list values (mission result, medals, display
// and debug lines) in the form `ScriptList` (world/velmresults.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/velmvalue.h"
#include "world/velmresults.h"

namespace script {

inline constexpr std::int32_t kVelmVariableCount = 84;

// ---- Script-side switches read by the game and the presentation ------------------------

extern bool SELECTMSG;                  // mp_selectmsg: selections send a message
extern bool Multiplayer_with_score;     // mp_with_score
extern bool VELMcomqueue;               // com_queue: order built-ins append
extern bool Prediction;                 // not disable_prediction; true at mission start
extern bool HumanPrediction;            // enable_human_prediction
extern bool HideInterfaceAutomaticaly;  // true at mission start
extern bool InterfaceHidden;
extern std::int32_t stored_tick;        // the script tick kept by dialogue and in-game modes
extern std::int16_t music_nat;
extern std::int16_t music_class;
extern bool PauseMusic;
extern bool EnableAddToLog;

// ---- The variables --------------------------------------------------------------------

// Name and read-only flag of variable n at index n - 1.
struct tvelm_var {
  const char* name;
  bool readonly;
};
extern const std::array<tvelm_var, kVelmVariableCount> velm_var_table;

// True when the name (any letter case) is a built-in variable; its number.
bool is_velm_var(std::string_view name, std::int32_t& number);

// The cell every read of a built-in variable fills.
extern tvalue result_value;
// Fills result_value with built-in variable n (1..84) and returns it;
// numbers without a reading give void.
tvalue& read_velm_variable(std::int32_t n);
// Writes built-in variable n; a read-only variable or an unknown number is
// ignored.  The value may be changed in place (hc_attr, hc_basic_skills and
// hc_skills make it a list).
void write_velm_variable(std::int32_t n, tvalue& value);

}  // namespace script
