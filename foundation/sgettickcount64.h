// The 64-bit millisecond tick count (module SGetTickCount64).
//
// GetTickCount64 chooses, on its first call, the system's 64-bit count, or
// the 32-bit count widened without sign where the system has no 64-bit one
// (that one wraps after 2^32 ms).  The choice is not guarded; two threads
// choosing at once choose the same function.
#pragma once

#include <cstdint>

namespace foundation {

// Milliseconds since the system started.
std::uint64_t GetTickCount64();

// The system's 32-bit tick count, widened to 64 bits without sign.
std::uint64_t GetTickCount32();

// Replaces the system's millisecond count (nullptr: the real one) and
// whether it counts in 64 bits, for tests that act as another system; the
// next GetTickCount64 chooses again.
using TickCountSource = std::uint64_t (*)();
void SetSystemTickCount(TickCountSource source, bool has_64bit_count);

}  // namespace foundation
