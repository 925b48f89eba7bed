// Sound services that unit destruction, the game view and the selection call.
#pragma once

#include <cstdint>
#include <string>

namespace world {
class TKQUnit;
class TKQBuilding;
class TKQVehicle;
class TKQHuman;
}  // namespace world

namespace media {

// Stops every sound of the unit (engine or work, firing, the two special
// sounds).
void zrus_zvuky_jednotky(world::TKQUnit* unit);

// Stops the sound of an identifier (a spoken line); -1 stops nothing.
void Sound_Stop(int ident);

// The unit sounds' periodic step (the game screen runs it every 300 ms):
// the centre of the map view becomes the listener (none while the game is
// paused, so that positioned sounds fall silent), and the main and firing
// sounds of every placed unit follow it.
void sound_tick(bool paused);

// The first of folder + nation folder + name, folder + name and folder +
// "am\", "ar\" or "ru\" + name whose WAV the sound archives hold below
// "Effects\"; folder + nation folder + name when none.  Without ".wav".
std::string GetWaveName(const std::string& folder, const std::string& name, const std::string& nation_folder);
// The nation's sound folder: "am\", "ar\", "ru\" or nothing.
const char* dir_narod(std::int32_t nation);

// The firing sounds: a vehicle's or building's weapon, a person's class.
// A looping one that still plays is not started again.
void zapni_strelbu_vozidlu(world::TKQVehicle& vehicle);
void vypni_strelbu_vozidlu(world::TKQVehicle& vehicle);
void zapni_strelbu_cloveku(world::TKQHuman& human);
void zapni_strelbu_budove(world::TKQBuilding& building);

// A special sound of the unit (kinds of world::GameView::TSpecSound:
// teleports, animals, the EON) at its place, once; and whether it plays.
void Zapni_jednotce_spec_zvuk(world::TKQUnit& unit, std::int32_t kind);
bool spec_sound_playing(const world::TKQUnit& unit);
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
