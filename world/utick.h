// The game tick counter and whether a game runs.
#pragma once

#include <cstdint>

namespace world {

// Ticks run since the mission started; the game tick (simulation/ugame.h)
// counts it on, a mission start and a load set it.
extern std::int32_t tick;
// A mission has started and not ended (simulation/ugame.h starts and ends it).
extern bool GameRunning;

}  // namespace world
