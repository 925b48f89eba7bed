// Sound services that unit destruction calls.
#pragma once

namespace world {
class TKQUnit;
}

namespace media {

// Stops every sound of the unit (engine or work, firing, the two special
// sounds).
void zrus_zvuky_jednotky(world::TKQUnit* unit);

}  // namespace media
