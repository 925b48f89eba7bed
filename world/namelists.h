// The names the player sees (module UGameInit): technologies, building
// kinds, person classes, bonuses and vehicle parts, from the UTF-16 name
// files in the player's language, read after the rules files.
//
//   TechNames.wri, BuildNames.wri,      index name index name ...
//   PeopleNames.wri, BonusNames.wri
//   VehicleNames.wri                    group index name ...   (group: Chassis,
//                                                               Engine, Control, Weapon)
//
// Words are separated by blanks and line ends; a name with blanks is quoted;
// braces enclose comments.  An entry that a file does not name keeps its
// earlier text; the same index twice keeps the later name.  Engine 0 is
// always language text 472, whatever the file says.
#pragma once

#include <cstdint>
#include <string>

#include "world/ugameinit.h"

namespace world {

extern parray<std::u16string, 0, 200> defTechNames;
extern parray<std::u16string, 0, 200> defBuildNames;
extern parray<std::u16string, 0, 200> defPeopleNames;
extern parray<std::u16string, 0, 10> defBonusNames;
// [group][part]: 0 chassis, 1 engine, 2 control, 3 weapon; row 4 stays empty.
extern parray<parray<std::u16string, 0, 200>, 0, 4> defVehicleNames;

inline constexpr std::int32_t kEngineNoneText = 472;

// Each reads the open name file `flang` to its end.
void read_TechNames_wri();
void read_BuildNames_wri();
void read_PeopleNames_wri();
void read_BonusNames_wri();
void read_VehicleNames_wri();

// The line of `flang` after the word last read (1 + the line breaks before
// it), for error messages.
std::int32_t name_file_line();

// Program start: every name empty.
void init_namelists();

}  // namespace world
