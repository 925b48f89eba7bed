// The mission objectives of the scripts and the map change they may ask for
// (the built-ins of mission objectives, hints and map change).
#pragma once

namespace script {

// New empty MissionObjectives and MissionObjectivesSource (every mission
// start).
void create_mission_objectives();
// MissionObjectives freed; the parameters attached to the entries of
// MissionObjectivesSource disposed of, the list cleared and freed.
void free_mission_objectives();
// The hints' display time counted down (every script tick).
void hint_tick();

}  // namespace script
