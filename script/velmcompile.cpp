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

std::vector<std::string> mission_source_codes;
std::vector<std::string> mission_libary_source_codes;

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

// The module's name in messages: its list entry without the enabled mark.
std::string entry_name(const std::string& entry) { return entry.empty() ? entry : entry.substr(1); }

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

bool compile_and_link_mission() {
  if (mission_source_codes.empty()) {
    compiled = false;
    return false;
  }
  InitCompiler();
  prepare_unit_identifiers();
  bool ok = true;
  try {
    // Mission module j is source number j, library k the number of modules
    // plus k.
    for (std::size_t j = 0; ok && j < mission_source_codes.size(); ++j) {
      const std::string& entry = mission_source_codes[j];
      if (entry.empty() || entry[0] != '+') continue;
      const std::string module = entry_name(entry);
      ok = compile(foundation::GamePakGetAbsoluteName("Missions\\") + world::mission_name + "\\" + module + ".src",
                   module);
    }
    for (std::size_t k = 0; ok && k < mission_libary_source_codes.size(); ++k) {
      const std::string& name = mission_libary_source_codes[k];
      const std::string in_mod = "Libraries\\" + name + ".src";
      const std::string path = foundation::DoesGamePakFileExist(in_mod, true)
                                   ? foundation::GamePakGetAbsoluteName(in_mod)
                                   : foundation::PakExeDir + "VELM\\Libraries\\" + name + ".src";
      ok = compile(path, name);
    }
    CloseCompiler();
    if (ok) ok = link();
  } catch (...) {
    CloseLinker();
    throw;
  }
  CloseLinker();
  compiled = ok;
  if (ok) {
    count_vars();
    PrepareToRun();
  }
  return compiled;
}

// ---- The compile's steps ---------------------------------------------------------------

void InitCompiler() {
  release_run_state();
  make_top_ranges();
  destroy_strings();
  destroy_triggers();
  compiled = false;
  started = false;
}

// The source compiler is not part of this program: a mission without its
// code.bin ends its start with the compile error of its first module.
bool compile(const std::string&, const std::string& module) {
  throw foundation::Exception("Compiling error at " + module +
                              " line 1: this program runs compiled missions only, code.bin is missing!");
}

bool link() { return true; }

void CloseCompiler() {}

void CloseLinker() { destroy_modules(); }

// ---- Unit identifiers ------------------------------------------------------------------

}  // namespace script
