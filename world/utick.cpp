/*
 * Holds the tick counter and running flag, initially zero and false.
 */
#include "world/utick.h"

namespace world {

std::int32_t tick = 0;
bool GameRunning = false;

}  // namespace world
