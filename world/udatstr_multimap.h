// The multiplayer map description of the room (module UDatStr): the game
// type with its adjustable map parameters, the teams and the starting
// positions (sides) of the map, as the map's descriptor defines them.  The
// lobby's descriptor reader fills the shared records; the counts TeamCount,
// SideCount, CBSideCount and TotalAssignedSides are in
// world/udatstr_globals.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/udatstr_types.h"

namespace world {

inline constexpr std::int32_t kMapParamCount = 60;  // parameters 0..59

// One adjustable map parameter of the room.
struct TMapParam {
  std::u16string Name;
  std::int32_t _Type = 0;  // above 2: the statistics show the value as a number
  std::int32_t Value = 0;  // a list box's item index, a check box's 0 or 1
  std::array<std::u16string, 2> CheckBoxHints;  // [false], [true]
  std::vector<std::u16string> ListBoxValues;
  std::vector<std::u16string> ListBoxHints;
};

struct TMultiMap {
  std::int32_t GameType = 0;
  std::u16string Name, Description, Rules;
  bool RandomNations = false;
  std::int32_t MapParamsCount = 0;
  parray<TMapParam, 0, kMapParamCount - 1> MapParams;
  bool AddCompButton = false;
  bool CanSpec = false;
  bool RestrictTech = false;
  bool RestrictBuildings = false;
};

// A team of the map; team 0 holds the players without a team.
struct TTeamDef {
  std::u16string Name;
  std::int32_t SidesMin = -1, SidesMax = -1;  // -1: not given
  parray<bool, 1, 8> AssignedSides;
  std::int32_t AssignedSidesCount = 0;
};

// A starting position; Nations holds bit n for each allowed nation n (1..3).
struct TSideDef {
  bool Enabled = false;
  std::u16string Name;
  std::uint8_t Nations = 0;
  bool AllowsNation(std::int32_t n) const { return n >= 1 && n <= 3 && (Nations >> n & 1) != 0; }
};

extern TMultiMap MultiMap;
extern parray<TTeamDef, 0, 8> TeamDef;
extern parray<TSideDef, 1, 8> SideDef;

}  // namespace world
