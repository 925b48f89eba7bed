#include "media/unitsounds_seam.h"

namespace media {

void zrus_zvuky_jednotky(world::TKQUnit*) {}

void Sound_Stop(int) {}

void sound_tick() {}

}  // namespace media
