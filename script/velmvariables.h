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
// and debug lines) in the form `ScriptList`: each element as an integer and
// as text, plus what a script wrote (its kind, a real, nested items), so
// that a script reads back what it stored.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/velmvalue.h"

namespace script {

inline constexpr std::int32_t kVelmVariableCount = 84;

// ---- Script lists as the game reads them -----------------------------------------------

// A ScriptValue made by game code carries kind_auto: it reads back as an
// integer when its text is empty or the decimal form of `number`, else as a
// string.
inline constexpr std::uint8_t kind_auto = 0xFF;

// One element of a script list.
struct ScriptValue {
  ScriptValue() = default;
  ScriptValue(std::int32_t n, std::u16string t) : number(n), text(std::move(t)) {}

  std::int32_t number = 0;  // the value as an integer
  std::u16string text;      // the value as text
  std::uint8_t kind = kind_auto;    // vk_* of the script value, or kind_auto
  double real = 0;                  // a real's value
  std::vector<ScriptValue> items;   // a list's items
};
using ScriptList = std::optional<std::vector<ScriptValue>>;

// A script value in that form, and back (dest is released first).
ScriptValue to_script_value(const tvalue& v);
void from_script_value(const ScriptValue& s, tvalue& dest);
// void <-> std::nullopt, a list <-> its elements; another value is stored
// as a one-element list.
ScriptList to_script_list(const tvalue& v);
void from_script_list(const ScriptList& list, tvalue& dest);

// `mission_result`: void from the mission start until a mission-end
// built-in stores the list [result code, text].
extern ScriptList VELMMissionResult;
// `gained_medals`, `missing_medals`: one element per medal entry.
extern std::vector<ScriptValue> VELMGainedMedals;
extern std::vector<ScriptValue> VELMMissingMedals;
// `display_strings` and `debug_strings`: the texts the game shows on screen.
extern ScriptList VELMDisplayStrings;
extern ScriptList VELMDebugStrings;

// The campaign branch the script chose (answer + 1) and whether it chose one.
extern std::int32_t SetNextMission_answer;
extern bool SetNextMissionUsed;

// VELMMissionResult = [code, text], which ends the mission.
void set_mission_result(std::int32_t code, const std::u16string& text);
// VELMMissionResult = void.
void clear_mission_result();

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
