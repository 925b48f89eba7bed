#include "simulation/gameengine.h"

#include "foundation/serrorlog.h"

namespace simulation {

std::int32_t tick = 0;

namespace {
bool g_initialised = false;

void report_state(foundation::ErrorLogState& st) { st.tick = tick; }
}  // namespace

bool GameEngineInitialised() { return g_initialised; }

void CloseGameEngine() {
  if (!g_initialised) return;
  g_initialised = false;
}

void GameEngineInit() {
  tick = 0;
  foundation::AddErrorLogStateSource(&report_state);
}

void GameEngineDone() { foundation::RemoveErrorLogStateSource(&report_state); }

}  // namespace simulation
