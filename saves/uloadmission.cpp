#include "saves/uloadmission.h"

#include "script/velmcompile.h"
#include "world/udatstr_globals.h"

namespace saves {

// The mission's description, map, colours and texts are read by the steps
// still to come; the script program is obtained here already, from the
// mission's code.bin or by compiling its sources.
void load_mission(const std::string& name) {
  world::mission_name = name;
  script::mission_source_codes.clear();
  script::mission_libary_source_codes.clear();
  if (!script::read_compiled_mission_code()) script::compile_and_link_mission();
}

void set_mission_files() {}

void clear_load_requests() {}

void unmount_mission_paks() {}

}  // namespace saves
