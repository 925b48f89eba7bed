// The wind: a strength 0..100 that wanders slowly from one target value to
// the next, shared by everything that drifts (smoke, shot trails).  The
// game tick advances it (simulation::do_wind) from the wind stream, which
// the checksum covers, so its state is game state: a saved game carries
// `wind`, and every peer steps it alike.
#pragma once

#include <cstdint>

#include "world/ueffectrecords.h"

namespace world {

// The present segment (x1..x2, strengths y1 to y2), the step x within it,
// the current strength y and its gustiness.
extern twind wind;
// Steps per game tick.
extern std::int32_t nestalost_vetru;
// Draws whose least value is the next target: more draws, calmer wind.
extern std::int32_t klidnost_vetru;
// The current strength as a whole number.
extern std::int32_t sila_vetru;

// Calm: the record zeroed and the strength 0 (before a mission).
void wind_reset();

}  // namespace world
