#include "media/unitsounds_seam.h"

namespace media {

void zrus_zvuky_jednotky(world::TKQUnit*) {}

void Sound_Stop(int) {}

}  // namespace media
