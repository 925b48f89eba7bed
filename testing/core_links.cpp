/*
 * Building a CoreLinks object registers the simulation, script, saves, commander and AI calls, in
 * that order; nothing is undone here afterwards.
 */
#include "testing/core_links.h"

#include "ai/uai_calls.h"
#include "ai/umc_script_calls.h"
#include "saves/usaves_calls.h"
#include "script/velm_script_calls.h"
#include "simulation/gameengine.h"

namespace zarn_testing {

CoreLinks::CoreLinks() {
  simulation::register_simulation_calls();
  script::register_script_calls();
  saves::register_saves_calls();
  ai::register_commander_calls();
  ai::register_ai_calls();
}

}  // namespace zarn_testing
