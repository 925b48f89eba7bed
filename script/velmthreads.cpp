#include "script/velmthreads.h"

namespace script {

void VELM_tick() {}

bool VELM_thread_stopped() { return false; }

}  // namespace script
