// Sound services that unit destruction calls.  They play nothing and
// report themselves to `unitsounds_seam_probe` when one is set.
#pragma once

namespace world {
class TKQUnit;
}

namespace media {

using SeamProbe = void (*)(const char* operation, const void* subject);
extern SeamProbe unitsounds_seam_probe;

// Stops every sound of the unit (engine or work, firing, the two special
// sounds).
void zrus_zvuky_jednotky(world::TKQUnit* unit);

}  // namespace media
