// The map stream's companion in a saved game (module UMapExtra): the state
// of a running game that the map stream has no keyword for, so that a
// loaded game goes on exactly as the game that was saved.
//
// "map_extra.txt", a text file of lines of words separated by blanks:
//
//   MAP_EXTRA 1                          header and version
//   CONTACT a b tick i_ab i_ba battle    battle contact of sides a < b (0/1)
//   UNITS n                              the highest unit number used so far
//   SIDE s hold wounded noncombat vehicles   the side switches (0/1 each)
//   TARGET unit id                       a unit's kept target (AttackTargetID)
//   UNIT n stesk freeindex remunit lastnahrx lastnahry IdleTime
//        selfdestruct running            a unit's counters between ticks
//   SIGHT unit c0 ... c8                 a placed unit's sight counts per fog index
//   END_OF_MAP_EXTRA
//
// Contacts and targets are written only when set; every side and every
// unit gets its lines.  A save without the file loads as
// before (no contact, the switches as they are, no kept targets, the sight
// counts as rebuilt).  A damaged file is refused with an error naming the
// file, the line and the fault.
#pragma once

#include <string>

namespace saves {

inline constexpr const char* kMapExtraName = "map_extra.txt";

// The companion of the running game.
std::string map_extra_text();
// Applies a companion read from `name` to the world just loaded.
void load_map_extra_text(const std::string& name, const std::string& text);

// The same through files (game paths); a missing file loads nothing.
void save_map_extra(const std::string& file);
void load_map_extra(const std::string& file);

}  // namespace saves
