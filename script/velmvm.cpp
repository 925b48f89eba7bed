/*
 * Keeps the script instruction counter and, between module start and end, has a registered
 * callback copy it into the error-log state.
 */
#include "script/velmvm.h"

#include "foundation/serrorlog.h"
#include "script/velm_script_calls.h"

namespace script {

std::atomic<std::int32_t> lastVELM{0};

namespace {
void report_state(foundation::ErrorLogState& st) { st.lastVELM = lastVELM.load(); }
}  // namespace

void VELMInit() {
  lastVELM = 0;
  register_script_calls();
  foundation::AddErrorLogStateSource(&report_state);
}

void VELMDone() { foundation::RemoveErrorLogStateSource(&report_state); }

}  // namespace script
