// What the simulation asks of the script machine above it.
//
// The game tick runs the script's tick and asks whether the editor's
// debugger holds a thread; the engine's and the missions' start and close
// routines compile and free the program, the objectives, the unit
// identifiers and the global data; the synchronisation log reads the
// instruction last run.  The script machine registers its `ScriptCalls` at
// its start (script/velm_script_calls.h), with its event hearer; without
// one every call does nothing and every answer is empty.
#pragma once

#include <cstdint>
#include <string>

namespace simulation {

class ScriptCalls {
 public:
  virtual ~ScriptCalls() = default;

  // ---- The game tick ----
  virtual void tick() {}  // script triggers and threads
  // The mission editor's script debugger holds a stopped script thread.
  virtual bool thread_stopped() { return false; }
  // The instruction being executed (the crash report's and the
  // synchronisation log's lastVELM).
  virtual std::int32_t last_instruction() { return 0; }

  // ---- Engine set-up and mission start ----
  virtual void init() {}  // the program and the unit identifiers compiled
  virtual void create_mission_objectives() {}
  virtual void prepare_to_run() {}  // the program's threads started
  virtual void clear_global_data(bool /*start*/) {}
  virtual void load_global_data(const std::string& /*file*/, bool /*start*/) {}

  // ---- Mission close ----
  virtual void close() {}  // the program released
  virtual void destroy_unit_identifiers() {}
  virtual void free_mission_objectives() {}

  // ---- reset_game_state ----
  virtual void reset() {}  // lastVELM 0
};

// The registered calls, or calls that do nothing.
ScriptCalls& script_calls();
// Installs the calls (nullptr: none); they must outlive their use.
void set_script_calls(ScriptCalls* calls);

}  // namespace simulation
