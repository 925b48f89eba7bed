// Single-processor affinity (module SSingleCore).
//
// With the singlecore switch the process is pinned to one processor: the
// SingleCore_Core-th available one, counted from 0 among the set bits of the
// system's processor mask (the core switch picks it).  When there are fewer
// processors, the lowest available one among the first 16 is taken, or
// processor 0.  A refused affinity is ignored.
#pragma once

#include <cstdint>

namespace foundation {

extern std::int32_t SingleCore_Core;  // 1

// Walks bits 0 to 31 of the mask from the lowest, counting the set bits from
// 0; the bit whose count equals core, or 0 when there are fewer set bits.
std::uint32_t GetMask(std::int32_t core, std::uint32_t mask);

// GetMask of SingleCore_Core, else the lowest set bit among bits 0 to 15,
// else bit 0.
std::uint32_t SingleCoreMask(std::uint32_t system_mask);

// Sets the process's affinity mask; errors are ignored.
void SetAffinity(std::uint32_t mask);

// Pins the process to the processor of SingleCoreMask of the system mask.
void ForceSingleCore();

}  // namespace foundation
