// Voice exclamations that the world model asks for.
#pragma once

#include <cstdint>

namespace world {
class TKQUnit;
}

namespace media {

// Exclamation kinds.
inline constexpr std::int32_t at_SelectUnit = 0;
inline constexpr std::int32_t at_skill_up = 5;  // codes 20..23: skill 1..4 rose

// Exclamation parameters.
inline constexpr std::int32_t ex_Select = 7;

// Whether the game's switches let units call out now.  Not while a game
// loads or the editor is on; not while exclamations are off and not
// specially enabled, nor while the script has switched them off; not while
// the script silences units (stop_talking) or a game video plays, unless
// the script lets exclamations sound in videos (ExclamationsInVideo); and
// not before the game's tenth tick.
bool exclamations_allowed();

// Plays a voice exclamation of the unit unless the switches forbid it
// (exclamations_allowed), a scripted line or the unit's own sound still
// plays.  The remark itself is chosen from the voice tables of the rules;
// until they are read an allowed exclamation is dropped.
void ProcessExclamation(std::int32_t kind, world::TKQUnit* unit, std::int32_t param1, bool flag,
                        std::int32_t param2);

}  // namespace media
