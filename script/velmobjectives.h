// The mission objectives of the scripts and the map change they may ask for
// (the built-ins of mission objectives, hints and map change).
//
// MissionObjectivesSource holds the objectives as the built-ins set them
// (text, kind, identifier, state 'N' new, 'O' old, 'X' done); the lines
// shown, MissionObjectives, are made from it: before each run of one kind
// a heading line 'T' + its title (kinds 1, 2, 3), then per objective its
// state character and text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace script {

struct tobjective_params {
  std::string text;  // 8-bit, the system code page
  std::int32_t typ = 0;
  std::string ident;
  char state = 'O';
  bool operator==(const tobjective_params&) const = default;
};

extern std::vector<tobjective_params> MissionObjectivesSource;
extern std::vector<std::u16string> MissionObjectives;

// New empty MissionObjectives and MissionObjectivesSource (every mission
// start).
void create_mission_objectives();
// MissionObjectives freed; the parameters attached to the entries of
// MissionObjectivesSource disposed of, the list cleared and freed.
void free_mission_objectives();
// MissionObjectives made again from MissionObjectivesSource; objectives
// shown as new become old.
void rebuild_mission_objectives();
// The hints' display time counted down (every script tick).
void hint_tick();

}  // namespace script
