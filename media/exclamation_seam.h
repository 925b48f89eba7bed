// Voice exclamations that the world model asks for.
#pragma once

#include <cstdint>

namespace world {
class TKQUnit;
}

namespace media {

// Exclamation kinds.
inline constexpr std::int32_t at_skill_up = 5;  // codes 20..23: skill 1..4 rose

// Plays a voice exclamation of the unit unless a game is loading,
// exclamations are off, or a scripted line or the unit's own sound still
// plays.
void ProcessExclamation(std::int32_t kind, world::TKQUnit* unit, std::int32_t param1, bool flag,
                        std::int32_t param2);

}  // namespace media
