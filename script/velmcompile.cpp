#include "script/velmcompile.h"

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "script/velmcodefile.h"
#include "script/velmdatstr.h"
#include "script/velmfunctions.h"
#include "script/velmidents.h"
#include "script/velmprocessor.h"
#include "world/udatstr_globals.h"

namespace script {

namespace {

std::string mission_file(const char* name) { return "Missions\\" + world::mission_name + "\\" + name; }

// The running program's state: its variables and threads (with them the
// current, the exclusive and the stopped thread); nothing compiled, not
// started.
void release_run_state() {
  free_vars();
  kill_threads();
  this_thread = nullptr;
  exclusive_thread = nullptr;
  compiled = false;
  started = false;
}

// Everything the machine holds of the program.
void release_program() {
  release_run_state();
  destroy_ranges();
  destroy_strings();
  destroy_triggers();
  destroy_modules();
  addrp = 0;
}

}  // namespace

void InitVELM() {
  // At engine start nothing is held; whatever an earlier engine left is
  // freed rather than dropped.
  release_program();
}

void PrepareToRun() {
  if (started || !compiled) return;
  exclusive_thread = nullptr;
  ZARN_ASSERT(threads == nullptr, "PrepareToRun: threads not destroyed");
  ZARN_ASSERT(globvars == nullptr, "PrepareToRun: global variables not destroyed");
  ZARN_ASSERT(expvars == nullptr, "PrepareToRun: export variables not destroyed");
  ZARN_ASSERT(locvars == nullptr, "PrepareToRun: local variables not destroyed");
  prepare_vars();
  clear_triggers();
  InitVelmFunctions();
}

void CloseVELM() { release_program(); }

// ---- Where the program comes from -------------------------------------------------

bool actual_bin_code_exists() { return foundation::DoesGamePakFileExist(mission_file("code.bin"), foundation::UseMod); }

bool read_compiled_mission_code() {
  if (!actual_bin_code_exists()) return false;
  // A program still running from an earlier start gives way first, as a
  // compile's InitCompiler makes it do.
  release_run_state();
  VELM_load_bin(mission_file("code.bin"));
  compiled = true;
  PrepareToRun();
  return true;
}

}  // namespace script
