#include "script/velmcompile.h"

namespace script {

void InitVELM() {}

void PrepareToRun() {}

void CloseVELM() {}

void destroy_unit_identifiers() {}

void prepare_unit_identifiers() {}

}  // namespace script
