/*
 * Drives the script machine for tests: empties it, compiles and links sources, runs ticks through
 * the scenario and reads variables back by name. The machine's state lives in globals, not in the
 * rig, so reset_velm_machine runs both before a rig is built and when it goes. The rig itself owns
 * the scenario, the recording view and the report list that the machine writes into.
 */
#include "testing/velm_rig.h"

#include "script/velmcompile.h"
#include "script/velmdatstr.h"
#include "script/velmdriver.h"
#include "script/velmemit.h"
#include "script/velmfunctions.h"
#include "script/velmidents.h"
#include "script/velminterpret.h"
#include "script/velmlex.h"
#include "script/velmprocessor.h"
#include "script/velmtags.h"
#include "script/velmvalue.h"
#include "script/velmvariables.h"
#include "simulation/gameengine.h"
#include "world/uareasel.h"

namespace zarn_testing {

using namespace script;

void reset_velm_machine() {
  kill_threads();
  destroy_triggers();
  destroy_modules();
  free_vars();
  destroy_references();
  destroy_usings();
  destroy_pool();
  destroy_remarks();
  destroy_ranges();
  prepare_output();
  compiled = started = false;
  exclusive_thread = nullptr;
  this_thread = nullptr;
  VELMTickOffset = 0;
  reset_runtime_errors();
  // The sink is a rig's own reports_ vector, so it must be detached before that rig's members are
  // destroyed.
  set_runtime_error_sink(nullptr);
  SetBuiltinCaller(nullptr);
  // What outlives a mission in the game (the areas until the game closes,
  // the append flag for good) goes too, so that no rig sees another's.
  world::delete_areas();
  ResetTags();
  VELMcomqueue = false;
}

VelmRig::VelmRig(const Setup& setup) {
  reset_velm_machine();
  game_ = std::make_unique<Scenario>(setup.world);
  if (!setup.units.empty()) game_->add(setup.units);
  view_ = std::make_unique<RecordingView>();
  // The run time's mission start: flags, creation contexts, tags.
  InitVelmFunctions();
  // Set after the reset at the top, which would otherwise detach it again.
  set_runtime_error_sink(&reports_);
}

VelmRig::~VelmRig() {
  // The machine is emptied while the view and the scenario still exist; those then go in reverse
  // order of creation.
  reset_velm_machine();
  view_.reset();
  game_.reset();
}

bool VelmRig::compile(std::string_view source) { return compile({{"Mission", std::string(source)}}); }

bool VelmRig::compile(const std::vector<VelmSource>& modules, const std::vector<VelmSource>& libraries) {
  error_.clear();
  std::vector<std::string> list, names;
  for (const VelmSource& m : modules) list.push_back((m.enabled ? "+" : "-") + m.name);
  for (const VelmSource& l : libraries) names.push_back(l.name);
  InitCompiler();
  prepare_unit_identifiers();
  set_source_names(list, names);
  try {
    std::int32_t n = 0;
    for (const VelmSource& m : modules) {
      // Disabled modules count too, which keeps the number in step with the names given to
      // set_source_names: A, disabled B and library C get 0, 1 and 2.
      module_number = n++;
      if (m.enabled) compile_text(m.text, m.name);
    }
    for (const VelmSource& l : libraries) {
      module_number = n++;
      compile_text(l.text, l.name);
    }
    CloseCompiler();
    link();
  } catch (const VelmCompileError& e) {
    CloseLinker();
    error_ = e.message();
    return false;
  }
  CloseLinker();
  compiled = true;
  take_variable_counts();
  // The program made ready as a mission start does.
  const std::int32_t g = nglob, x = nexp, l = nloc;
  free_vars();
  // The linked program's counts are put back after free_vars, so prepare_vars works with them.
  nglob = g;
  nexp = x;
  nloc = l;
  prepare_vars();
  clear_triggers();
  return true;
}

void VelmRig::run(std::int32_t ticks) { game_->run(ticks); }

namespace {

std::string value_of(trange* range, tvalue* area, std::int32_t count, const std::string& name) {
  if (range == nullptr || area == nullptr) return "<none>";
  const tident* i = find_ident(range->idents, name);
  if (i == nullptr || i->typ != ident_variable || i->addr < 1 || i->addr > count) return "<none>";
  return to_string(area[i->addr - 1]);
}

}  // namespace

std::string VelmRig::local(std::string_view name, std::string_view module) const {
  // Module variables are looked up under a qualified key, "$Mission:n" for n in Mission; exported
  // ones under the bare name.
  return value_of(local_range, locvars, nloc, "$" + std::string(module) + ":" + std::string(name));
}

std::string VelmRig::exported(std::string_view name) const {
  return value_of(export_range, expvars, nexp, std::string(name));
}

}  // namespace zarn_testing
