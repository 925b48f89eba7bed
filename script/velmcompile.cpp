#include "script/velmcompile.h"

namespace script {

void InitVELM() {}

void PrepareToRun() {}

void CloseVELM() {}

}  // namespace script
