/*
 * Keeps one replaceable pointer to the AI's calls.
 */
#include "simulation/uai_calls.h"

namespace simulation {

namespace {

AICalls no_calls;
// Never null: `set_ai_calls` swaps nullptr for `no_calls`.
AICalls* installed = &no_calls;

}  // namespace

AICalls& ai_calls() { return *installed; }

void set_ai_calls(AICalls* calls) { installed = calls != nullptr ? calls : &no_calls; }

}  // namespace simulation
