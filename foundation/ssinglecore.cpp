/*
 * Pins the process to one processor: ForceSingleCore reads the system's mask, SingleCoreMask picks
 * one bit of it and SetAffinity applies that bit. A failed query counts as mask 0, which ends at
 * processor 0.
 */
#include "foundation/ssinglecore.h"

#include "platform/affinity.h"

namespace foundation {

std::int32_t SingleCore_Core = 1;

std::uint32_t GetMask(std::int32_t core, std::uint32_t mask) {
  std::int32_t count = 0;
  for (int bit = 0; bit < 32; ++bit) {
    const std::uint32_t b = std::uint32_t{1} << bit;
    if ((mask & b) == 0) continue;
    // With mask 10 (binary 1010) and core 1, bit 1 is counted and bit 3 returned, giving 8.
    if (count == core) return b;
    ++count;
  }
  return 0;
}

std::uint32_t SingleCoreMask(std::uint32_t system_mask) {
  std::uint32_t m = GetMask(SingleCore_Core, system_mask);
  if (m != 0) return m;
  for (int bit = 0; bit < 16; ++bit)
    if (system_mask & (std::uint32_t{1} << bit)) return std::uint32_t{1} << bit;
  return 1;
}

void SetAffinity(std::uint32_t mask) { platform::set_process_affinity(mask); }

void ForceSingleCore() {
  platform::AffinityMasks masks;
  const std::uint32_t system_mask =
      platform::get_affinity_masks(masks) ? static_cast<std::uint32_t>(masks.system & 0xFFFFFFFFu) : 0;
  SetAffinity(SingleCoreMask(system_mask));
}

}  // namespace foundation
