// Simulation services that unit destruction, environment objects and
// corpses call: the running-game flag, the dialogue log, and through the
// headers included here tasks and path requests (simulation/utasks.h),
// charges (simulation/ucharges.h) and the sight registrations of the whole
// map (simulation/usight.h).
//
// The dialogue log does nothing yet.  It, reset_LOS, and destroy_unit_tasks,
// reassign_tasks and zrus_podane_i_plnene_zadosti report themselves first
// to `destroy_seam_probe` when one is set, so that the order of a
// destruction can be observed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "simulation/ucharges.h"
#include "simulation/usight.h"
#include "simulation/utasks.h"

namespace world {
class TKQUnit;
}

namespace simulation {

using SeamProbe = void (*)(const char* operation, const void* subject);
extern SeamProbe destroy_seam_probe;

// A mission is loaded and running.
extern bool GameRunning;

enum TLogType : std::uint8_t {
  lt_Dialog, lt_Hint, lt_Discovery, lt_Research, lt_Building, lt_Vehicle, lt_Idle,
  lt_SkillUp, lt_Query, lt_QueryAnswer, lt_QueryChoosenAnswer, lt_Dead, lt_Tamed,
};
enum TLogAction : std::uint8_t { la_None, la_CenterOnUnit, la_CenterOnPlace, la_SelectUnit, la_Separator };

// Adds an entry to the mission's dialogue log; with a unit the parameters
// are -1 and the unit's number, without one they are given (a hex x and y
// for la_CenterOnPlace).
void DialogLog(world::TKQUnit* unit, const std::u16string& text, TLogType kind, std::int32_t Param2,
               std::int32_t Param1, TLogAction action);


}  // namespace simulation
