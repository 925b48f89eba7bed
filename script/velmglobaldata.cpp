#include "script/velmglobaldata.h"

namespace script {

void clear_global_data(bool) {}

void load_global_data(const std::string&, bool) {}

void save_global_data(const std::string&) {}

}  // namespace script
