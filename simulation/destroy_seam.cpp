#include "simulation/destroy_seam.h"

namespace simulation {

SeamProbe destroy_seam_probe = nullptr;
bool GameRunning = false;

namespace {
void probe(const char* operation, const void* subject) {
  if (destroy_seam_probe) destroy_seam_probe(operation, subject);
}
}  // namespace

void DialogLog(world::TKQUnit* unit, const std::u16string&, TLogType, std::int32_t, std::int32_t, TLogAction) {
  probe("DialogLog", unit);
}
void reassign_tasks(world::TKQUnit* old_unit, world::TKQUnit*, std::string_view) { probe("reassign_tasks", old_unit); }
void zrus_podane_i_plnene_zadosti(world::TKQUnit* unit) { probe("zrus_podane_i_plnene_zadosti", unit); }
void destroy_unit_tasks(world::TKQUnit* unit) { probe("destroy_unit_tasks", unit); }
void zrus_minu(std::int32_t) { probe("zrus_minu", nullptr); }
void reset_LOS() { probe("reset_LOS", nullptr); }
void unreg_see_area(std::int32_t, std::int32_t, std::int32_t) { probe("unreg_see_area", nullptr); }
void Seeing_HiddenCameras(std::int32_t, std::int32_t, std::int32_t, std::uint8_t) {
  probe("Seeing_HiddenCameras", nullptr);
}

}  // namespace simulation
