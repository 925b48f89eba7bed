/*
 * Drives one whole compile from the mission's source lists to a program ready to run, with the
 * outcome kept in the global `compiled` flag. compile_and_link_mission checks the names, resets
 * the shared compiler state, parses each source in turn and then links. The steps pass their
 * results through globals such as module_number and the variable ranges rather than return values,
 * so their order matters. Under the editor the result is also written to disk, where
 * editor_code_bin_is_current can later judge it by file time.
 */
#include "script/velmdriver.h"

#include <ctime>

#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/exception.h"
#include "platform/config.h"
#include "script/velmcodefile.h"
#include "script/velmcompile.h"
#include "script/velmdatstr.h"
#include "script/velmemit.h"
#include "script/velmidents.h"
#include "script/velmlex.h"
#include "script/velmprocessor.h"
#include "script/velmsyntax.h"
#include "world/udatstr_globals.h"

namespace script {

std::vector<std::string> mission_source_codes;
std::vector<std::string> mission_libary_source_codes;

namespace {

std::string mission_file(const std::string& name) { return "Missions\\" + world::mission_name + "\\" + name; }

// The module name of a list entry: the entry without its enabled mark.
std::string entry_name(const std::string& entry) { return entry.empty() ? entry : entry.substr(1); }

// Parses the source that the caller has just opened and closes it on either way out, so an
// exception from module() can't leave it open for the next compile.
bool parse_open_source(const std::string& module_name) {
  bool ok = false;
  try {
    ok = module(false, module_name);
  } catch (...) {
    close_file();
    throw;
  }
  close_file();
  return ok;
}

// The modification time of the file behind a game name; a missing file
// counts as the oldest.
std::int64_t file_date(const std::string& game_name) {
  // INT64_MIN makes a missing file older than any real one, so a "newer than" test against it is
  // never true.
  if (!foundation::DoesGamePakFileExist(game_name, foundation::UseMod)) return INT64_MIN;
  const platform::FileStamp s =
      platform::host_file_stamp(foundation::PakHostPath(foundation::GamePakGetAbsoluteName(game_name)));
  return s.exists ? s.mtime_ns : INT64_MIN;
}

void write_text(const std::string& game_name, const std::string& text) {
  const std::string host = foundation::PakHostPath(foundation::GamePakGetAbsoluteName(game_name));
  if (!platform::write_host_file_atomic(host, text)) throw foundation::Exception("Cannot write " + game_name);
}

}  // namespace

void InitCompiler() {
  // Variables are freed only when the last compile succeeded, and before the ranges are rebuilt
  // and the counts zeroed below.
  if (compiled) free_vars();
  kill_threads();
  this_thread = nullptr;
  exclusive_thread = nullptr;
  make_top_ranges();
  destroy_pool();
  destroy_triggers();
  destroy_remarks();
  // These lists must already be empty here: CloseLinker empties the first three, which is why it
  // also runs when a compile fails.
  ZARN_ASSERT(labels == nullptr, "InitCompiler: labels not destroyed!");
  ZARN_ASSERT(usings == nullptr, "InitCompiler: usings not destroyed!");
  ZARN_ASSERT(modules == nullptr, "InitCompiler: modules not destroyed!");
  ZARN_ASSERT(pool_strings().empty(), "InitCompiler: strlst not destroyed!");
  prepare_output();
  nglob = nexp = nloc = 0;
  compiled = false;
  started = false;
}

bool compile(const std::string& path, const std::string& module_name) {
  open_file(path);
  return parse_open_source(module_name);
}

bool compile_text(std::string_view text, const std::string& module_name) {
  open_text(text);
  return parse_open_source(module_name);
}

void CloseCompiler() {
  assign_references();
  index_strings();
}

bool link() { return link_usings(); }

void CloseLinker() {
  destroy_references();
  destroy_usings();
  // Triggers keep their module only while compiling.
  for (ttrigger* t = triggers; t != nullptr; t = t->next) t->module = nullptr;
  for (ttrigger* t : {startingblock, finalblock, campaignblock})
    if (t != nullptr) t->module = nullptr;
  for (ttrigger* t : event_triggers)
    if (t != nullptr) t->module = nullptr;
  // Modules go last, once no trigger points to one any more.
  destroy_modules();
}

void take_variable_counts() {
  count_vars();
  // count_vars must run first, as it brings nvars up to date; a range that doesn't exist counts as
  // 0.
  nglob = global_range != nullptr ? global_range->nvars : 0;
  nexp = export_range != nullptr ? export_range->nvars : 0;
  nloc = local_range != nullptr ? local_range->nvars : 0;
}

std::string library_file(const std::string& name) {
  const std::string in_mod = "Libraries\\" + name + ".src";
  if (foundation::DoesGamePakFileExist(in_mod, true)) return foundation::GamePakGetAbsoluteName(in_mod);
  return foundation::PakExeDir + "VELM\\Libraries\\" + name + ".src";
}

bool compile_and_link_mission() {
  if (mission_source_codes.empty()) {
    compiled = false;
    return false;
  }
  // Names from mission data stay inside the data layers.
  for (const std::string& entry : mission_source_codes) check_source_name(entry_name(entry), "module");
  // Library entries carry no mark, so they are checked whole, while module entries lose their
  // first character first.
  for (const std::string& name : mission_libary_source_codes) check_source_name(name, "library");
  InitCompiler();
  if (!unit_identifiers_exist) prepare_unit_identifiers();
  set_source_names(mission_source_codes, mission_libary_source_codes);
  bool ok = true;
  try {
    const std::int32_t modules_count = std::int32_t(mission_source_codes.size());
    for (std::int32_t j = 0; ok && j < modules_count; ++j) {
      const std::string& entry = mission_source_codes[std::size_t(j)];
      // A skipped entry still uses up its number: with "+a", "-b", "+c" and one library, c
      // compiles as 2 and the library as 3.
      if (entry.empty() || entry[0] != '+') continue;
      module_number = j;
      const std::string name = entry_name(entry);
      ok = compile(foundation::GamePakGetAbsoluteName("Missions\\") + world::mission_name + "\\" + name + ".src", name);
    }
    for (std::size_t k = 0; ok && k < mission_libary_source_codes.size(); ++k) {
      const std::string& name = mission_libary_source_codes[k];
      module_number = modules_count + std::int32_t(k);
      ok = compile(library_file(name), name);
    }
    // Runs even when a source returned false; only linking depends on ok.
    CloseCompiler();
    if (ok) ok = link();
  } catch (...) {
    // Frees the compile's records before the error goes on to the caller; the normal path makes
    // the same call after the try block, so it happens once either way.
    CloseLinker();
    compiled = false;
    throw;
  }
  CloseLinker();
  compiled = ok;
  if (!ok) return false;
  // Reads the top ranges after linking and before PrepareToRun, and only for a successful compile.
  take_variable_counts();
  PrepareToRun();
  if (foundation::UseEditor) {
    write_text(mission_file("output.txt"), code_listing());
    write_text(mission_file("output.txt_lines.txt"), code_line_map());
    VELM_save_bin(mission_file("code.bin"));
    VELM_save_ControlCode(mission_file("crc.bin"), std::int64_t(std::time(nullptr)));
  }
  return true;
}

bool editor_code_bin_is_current() {
  const std::string code = mission_file("code.bin");
  if (!foundation::DoesGamePakFileExist(code, foundation::UseMod)) return false;
  const std::int64_t code_date = file_date(code);
  for (const std::string& entry : mission_source_codes) {
    const std::string name = entry_name(entry);
    // A name that fails the check counts as not current, so no path is built from it.
    if (!is_safe_source_name(name)) return false;
    // Equal times still count as current, and a missing source doesn't make code.bin stale.
    if (file_date(mission_file(name + ".src")) > code_date) return false;
  }
  return file_date(mission_file("map.txt")) <= code_date;
}

}  // namespace script
