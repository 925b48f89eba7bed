// The VELM virtual machine: mission scripts compiled to code, run as script
// threads and triggers inside the game tick.
//
// What the rest of the system reads of it before the scripting language is
// built: the instruction counter that the crash report shows.
#pragma once

#include <atomic>
#include <cstdint>

namespace script {

// Instruction counter of the script thread at the last executed script
// instruction; 0 while no script ran.  Written by the script thread, read by
// the crash report on any thread.
// Hidden: the machine writes it at every decoded entry, and a hidden symbol
// is reached directly rather than through the global offset table.
extern std::atomic<std::int32_t> lastVELM __attribute__((visibility("hidden")));

// Module start and end: the crash report reads lastVELM.
void VELMInit();
void VELMDone();

}  // namespace script
