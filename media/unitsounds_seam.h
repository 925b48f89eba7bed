// Sound services that unit destruction, the game view and the selection call.
#pragma once

#include <cstdint>
#include <string>

namespace world {
class TKQUnit;
class TKQBuilding;
class TKQVehicle;
}  // namespace world

namespace media {

// Stops every sound of the unit (engine or work, firing, the two special
// sounds).
void zrus_zvuky_jednotky(world::TKQUnit* unit);

// Stops the sound of an identifier (a spoken line); -1 stops nothing.
void Sound_Stop(int ident);

// The unit sounds' periodic step (the game screen runs it every 300 ms).
void sound_tick();
// Plays a sound file of the game (a game path) once at the effects volume.
void Sound_PlayEffect(const char* name);
// Plays an explosion sound (a name under Effects\Explosions\) at map pixel
// (x, y), or without a position.
void zvuk_vybuchu(const std::string& name, std::int32_t x, std::int32_t y, bool positional);

// The work sound of a building while it is the active unit, and its end.
void zapni_praci_budove(world::TKQBuilding& building);
void vypni_praci_budove(world::TKQBuilding& building);
// The selection sound of a vehicle while it is the active unit, and its end.
void Zvuk_selekce_vozidla(world::TKQVehicle& vehicle);
void Vypni_zvuk_selekce_vozidla(world::TKQVehicle& vehicle);
// The engine sound of a vehicle started (it moves or turns) or stopped.
void zapni_motor_vozidlu(world::TKQVehicle& vehicle);
void vypni_motor_vozidlu(world::TKQVehicle& vehicle);

}  // namespace media
