#include "script/velmvariables.h"

namespace script {

ScriptList VELMMissionResult;
std::vector<ScriptValue> VELMGainedMedals;
ScriptList VELMDisplayStrings;
ScriptList VELMDebugStrings;
std::int32_t SetNextMission_answer = 0;
bool SetNextMissionUsed = false;

void set_mission_result(std::int32_t code, const std::u16string& text) {
  std::u16string digits;
  for (char c : std::to_string(code)) digits += char16_t(c);
  VELMMissionResult = std::vector<ScriptValue>{{code, digits}, {0, text}};
}

void clear_mission_result() { VELMMissionResult.reset(); }

}  // namespace script

namespace script {

tvalue result_value;

tvalue& read_velm_variable(std::int32_t) {
  finalize_var(result_value);
  return result_value;
}

void write_velm_variable(std::int32_t, tvalue&) {}

}  // namespace script
