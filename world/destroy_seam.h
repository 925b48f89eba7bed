// The probe that tests set to watch the order of a unit's destruction: the
// dialogue log (world/udebrief.h), reset_LOS (world/usight.h),
// and destroy_unit_tasks, reassign_tasks and zrus_podane_i_plnene_zadosti
// (world/utasks.h, simulation/umikrotasks.h) report themselves first to `destroy_seam_probe`
// when one is set.
#pragma once

namespace simulation {

using SeamProbe = void (*)(const char* operation, const void* subject);
extern SeamProbe destroy_seam_probe;

}  // namespace simulation
