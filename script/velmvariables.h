// The built-in script variables that the game reads and writes (module
// VELMVariables).
//
// A script value reaches the game in the two forms it reads: as an integer
// and as text.  A variable that holds no list reads as std::nullopt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace script {

// One element of a script list.
struct ScriptValue {
  std::int32_t number = 0;  // the value as an integer
  std::u16string text;      // the value as text
};
using ScriptList = std::optional<std::vector<ScriptValue>>;

// `mission_result`: void from the mission start until a mission-end
// built-in stores the list [result code, text].
extern ScriptList VELMMissionResult;
// `gained_medals`: one element per medal entry.
extern std::vector<ScriptValue> VELMGainedMedals;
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

}  // namespace script

#include "script/velmvalue.h"

namespace script {

inline constexpr std::int32_t kVelmVariableCount = 84;

// The cell every read of a built-in variable fills.
extern tvalue result_value;
// Fills result_value with built-in variable n (1..84) and returns it;
// numbers without a reading give void.
tvalue& read_velm_variable(std::int32_t n);
// Writes built-in variable n; a read-only variable or an unknown number is
// ignored.  The value may be changed in place.
void write_velm_variable(std::int32_t n, tvalue& value);

}  // namespace script
