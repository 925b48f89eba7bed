// Sound services that unit destruction and the game view call.
#pragma once

namespace world {
class TKQUnit;
}

namespace media {

// Stops every sound of the unit (engine or work, firing, the two special
// sounds).
void zrus_zvuky_jednotky(world::TKQUnit* unit);

// Stops the sound of an identifier (a spoken line); -1 stops nothing.
void Sound_Stop(int ident);

// The unit sounds' periodic step (the game screen runs it every 300 ms).
void sound_tick();

}  // namespace media
