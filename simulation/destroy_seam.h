// The probe that tests set to watch the order of a unit's destruction: the
// dialogue log (simulation/udebrief.h), reset_LOS (simulation/usight.h),
// and destroy_unit_tasks, reassign_tasks and zrus_podane_i_plnene_zadosti
// (simulation/umikrotasks.h) report themselves first to `destroy_seam_probe`
// when one is set.
#pragma once

namespace simulation {

using SeamProbe = void (*)(const char* operation, const void* subject);
extern SeamProbe destroy_seam_probe;

}  // namespace simulation
