// Simulation services that unit destruction, environment objects and
// corpses call: the running-game flag, the dialogue log, tasks and path
// requests, mines, and the sight registrations of the whole map.
//
// Until the simulation provides them these calls do nothing (the sight
// counts, tasks, requests and mines they would change do not exist yet);
// each idle call reports itself to `destroy_seam_probe` when one is set, so
// that the order of a destruction can be observed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// Redirects what other units hold on `old_unit` (targets, tasks of the
// given kinds) to `new_unit`; with nil and no kinds they are dropped.
void reassign_tasks(world::TKQUnit* old_unit, world::TKQUnit* new_unit, std::string_view kinds);
// Drops the path requests the unit made and those it serves.
void zrus_podane_i_plnene_zadosti(world::TKQUnit* unit);
// Frees every node of the unit's task list.
void destroy_unit_tasks(world::TKQUnit* unit);
// Removes mine `number` from the mine table.
void zrus_minu(std::int32_t number);

// All sight counts cleared and every unit's sight registered again.
void reset_LOS();
// Removes the sight areas registered at (x, y) for one side (-1: all).
void unreg_see_area(std::int32_t side, std::int32_t x, std::int32_t y);
// Adds (see not 0) or takes back the sight of the hidden cameras within
// range of (x, y).
void Seeing_HiddenCameras(std::int32_t x, std::int32_t y, std::int32_t range, std::uint8_t see);

}  // namespace simulation
