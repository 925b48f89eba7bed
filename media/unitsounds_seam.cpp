#include "media/unitsounds_seam.h"

namespace media {

void zrus_zvuky_jednotky(world::TKQUnit*) {}

}  // namespace media
