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

}  // namespace simulation
