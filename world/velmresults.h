// The script's list values as the game reads them: the mission result, the
// medals, the on-screen and debug lines and the chosen campaign branch.
//
// A `ScriptList` holds each element as an integer and as text, plus what a
// script wrote (its kind, a real, nested items), so that a script reads back
// what it stored.  The script machine's built-in variables read and write
// these (script/velmvariables.h); the mission result and the on-screen texts
// of the simulation read them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "world/velmvalue.h"

namespace script {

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

}  // namespace script
