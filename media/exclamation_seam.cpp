#include "media/exclamation_seam.h"

#include "simulation/gameengine.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"

namespace media {

bool exclamations_allowed() {
  if (world::loading || world::edit_mode) return false;
  if (world::DisableExclamations && !world::SpecEnableExclamations) return false;
  if (world::VelmDisableExclamations) return false;
  if (!world::ExclamationsInVideo && (world::stop_talking || world::ingame_video)) return false;
  return simulation::tick >= 10;
}

void ProcessExclamation(std::int32_t, world::TKQUnit* unit, std::int32_t, bool, std::int32_t) {
  if (unit == nullptr || !exclamations_allowed()) return;
  // Choosing and saying the remark from the voice tables follows here.
}

}  // namespace media
