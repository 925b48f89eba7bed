#include "script/velmobjectives.h"

namespace script {

void create_mission_objectives() {}

void free_mission_objectives() {}

void hint_tick() {}

}  // namespace script
