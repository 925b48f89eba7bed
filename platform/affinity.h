// Processor affinity of the process.
//
// Masks hold one bit per processor (bit n: processor n, the first 64).  The
// system mask is the set of processors this process may run on (its cpuset,
// which containers and taskset narrow); the process mask is where its
// threads are allowed now.
#pragma once

#include <cstdint>

namespace platform {

struct AffinityMasks {
  std::uint64_t process = 0;
  std::uint64_t system = 0;
};

// False when the system does not tell.
bool get_affinity_masks(AffinityMasks& masks);

// Pins every thread of the process (and so the threads it starts later) to
// the processors of the mask; false when the system refuses.
bool set_process_affinity(std::uint64_t mask);

// The processors the calling thread may run on now.
std::uint64_t current_thread_affinity();

}  // namespace platform
