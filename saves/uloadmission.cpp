#include "saves/uloadmission.h"

namespace saves {

void load_mission(const std::string&) {}

void set_mission_files() {}

void clear_load_requests() {}

void unmount_mission_paks() {}

}  // namespace saves
