/*
 * Lets the simulation drive the script machine: a single object without state of its own forwards
 * each virtual call to a VELM function or to lastVELM, and registration hooks up the script events
 * before handing over that object's address.
 */
#include "script/velm_script_calls.h"

#include "script/velm_events.h"
#include "script/velmcompile.h"
#include "script/velmglobaldata.h"
#include "script/velmobjectives.h"
#include "script/velmthreads.h"
#include "script/velmvm.h"
#include "simulation/uscript_calls.h"

namespace script {

namespace {

class Calls final : public simulation::ScriptCalls {
 public:
  void tick() override { VELM_tick(); }
  bool thread_stopped() override { return VELM_thread_stopped(); }
  std::int32_t last_instruction() override { return lastVELM.load(); }
  void init() override { InitVELM(); }
  // The script:: prefix reaches the free function; without it the name would find this member,
  // which would call itself without end.
  void create_mission_objectives() override { script::create_mission_objectives(); }
  void prepare_to_run() override { PrepareToRun(); }
  void clear_global_data(bool start) override { script::clear_global_data(start); }
  void load_global_data(const std::string& file, bool start) override { script::load_global_data(file, start); }
  void close() override { CloseVELM(); }
  void destroy_unit_identifiers() override { script::destroy_unit_identifiers(); }
  void free_mission_objectives() override { script::free_mission_objectives(); }
  void reset() override { lastVELM = 0; }
};

Calls calls;

}  // namespace

void register_script_calls() {
  register_script_events();
  simulation::set_script_calls(&calls);
}

}  // namespace script
