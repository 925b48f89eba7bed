#include "media/unitsounds_seam.h"

#include "media/psndsys.h"
#include "media/volumes.h"

namespace media {

void zrus_zvuky_jednotky(world::TKQUnit*) {}

void Sound_Stop(int ident) {
  if (Sound && ident != -1) Sound->Stop(ident);
}

void sound_tick() {}

void Sound_PlayEffect(const char* name) {
  if (Sound && name) Sound->Play(name, false, VolumeEffects, false);
}
void zvuk_vybuchu(const std::string&, std::int32_t, std::int32_t, bool) {}

void zapni_praci_budove(world::TKQBuilding&) {}
void vypni_praci_budove(world::TKQBuilding&) {}
void Zvuk_selekce_vozidla(world::TKQVehicle&) {}
void Vypni_zvuk_selekce_vozidla(world::TKQVehicle&) {}
void zapni_motor_vozidlu(world::TKQVehicle&) {}
void vypni_motor_vozidlu(world::TKQVehicle&) {}

}  // namespace media
