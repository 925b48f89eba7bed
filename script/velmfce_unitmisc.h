// Built-ins on single units and unit lists, the miscellany (module
// VELMFunctions): target priorities of the attacking sides, where an
// artefact is, teleporting a unit and the teleport glow, veverovo
// contamination of a deposit or of a hex, who last shot a unit, the
// player's selection, experience and skills of people, wiping task lists,
// the forced-invisibility order, building names, the number painted on a
// unit, the invisibility test and loading a campaign character.
//
// Unit numbers outside 1..20000 and empty slots are no unit; sides are
// 0..8, skills 1..4.  A built-in given no unit, no side or no skill gives
// its failure value (0, -1 or false) and changes nothing.  A unit that is
// not on the map is not teleported: taking it off and putting it back
// would write it into the hexes of its stale position.
//
// FindArtifact meeting a unit of a kind outside 1..4 fails the consistency
// check "FindArtifact: Nonsense in unit structure.".  LoadCharacter runs
// one of the campaign-character built-ins through the built-in table and
// gives what it gives; while that built-in is not built, the call fails as
// a call of it would ("not implemented").
#pragma once

#include <cstdint>
#include <string_view>

#include "script/velmvalue.h"

namespace script {

// Enters every routine of the family into the built-in table.
void register_unitmisc_builtins();

// The routines, for callers in the core that do the same.
bool impl_set_target_priority(std::int32_t side, std::int32_t unit, std::int16_t priority);
// [x, y] of the first holder of the artefact in `result`, else false.
void impl_FindArtifact(tvalue& result, std::int32_t artefact);
bool impl_TeleportUnit(std::int32_t unit, std::int32_t x, std::int32_t y, std::int32_t range, bool effect);
bool impl_Contaminate(std::int32_t side, std::int32_t x, std::int32_t y);
bool impl_ArtContamination(std::int32_t x, std::int32_t y, std::int32_t percentage);
bool impl_SetBName(const tlist* units, std::string_view bname);
void impl_LoadCharacter(tvalue& result, std::string_view ident, std::int32_t cls, std::int32_t number);

}  // namespace script
