/*
 * Keeps the match's clock values as atomics; with the start value -1 no tick from 0 up passes
 * MultiWaitForTick until commands arrive.
 */
#include "frontend/multi_tick.h"

#include "simulation/gameengine.h"

namespace frontend {

std::atomic<std::int32_t> MultiTickLength{25};
std::atomic<std::int32_t> MultiQ{0};
std::atomic<std::int32_t> MultiCommandsUpTo{-1};
std::atomic<bool> MultiWaitForStart{false};

bool MultiWaitForTick() { return simulation::tick <= MultiCommandsUpTo.load(); }

void reset_multi_tick() {
  MultiTickLength = 25;
  MultiQ = 0;
  MultiCommandsUpTo = -1;
  MultiWaitForStart = false;
}

}  // namespace frontend
