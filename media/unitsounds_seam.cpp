#include "media/unitsounds_seam.h"

namespace media {

SeamProbe unitsounds_seam_probe = nullptr;

void zrus_zvuky_jednotky(world::TKQUnit* unit) {
  if (unitsounds_seam_probe) unitsounds_seam_probe("zrus_zvuky_jednotky", unit);
}

}  // namespace media
