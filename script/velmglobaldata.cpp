#include "script/velmglobaldata.h"

namespace script {

void clear_global_data(bool) {}

void load_global_data(const std::string&, bool) {}

void save_global_data(const std::string&) {}

bool test_global_character(const std::string&, bool) { return false; }

std::int32_t get_global_character_set_size(const std::string&, bool) { return 0; }

}  // namespace script
