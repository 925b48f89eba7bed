// The game's sounds over the sound system: units' engines, work, shots,
// selection and special sounds, explosions, script sounds and the looping
// sounds of the map's "#SND#" areas, whose volume follows the distance of
// the map view's centre.
//
// A unit keeps four sound ids (-1 for none): `zvuk` (engine, building work
// or selection, speech), `zvukstrelby` (shots), `zvukSpec` (special and
// vehicle selection sounds) and `zvukSpec2` (weapon selection).  The sound
// tick moves the first two with their units; the other two stay where they
// started.  Positions are map pixels / 10, limited to -1000..1000.
//
// Sound decides nothing: every routine here only reads the game.  A missing
// WAV plays nothing; without a sound system every call does nothing.  Main
// thread only.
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

// ---- Start-up ----------------------------------------------------------------------

// Opens the sound output once the main window exists, unless the command
// line holds the word NOSOUND (which sets nosound).
void Inicializace();
// Starts the effect thread and applies the player's volumes
// (media::LoadVolumes: "VolumeMusic", "VolumeEffects", "VolumeSpeech").
void InicializaceSfx();

// ---- Unit sounds ----------------------------------------------------------------------

// Stops every sound of the unit (engine or work, firing, the two special
// sounds).
void zrus_zvuky_jednotky(world::TKQUnit* unit);

// Stops the sound of an identifier (a spoken line); -1 stops nothing.
void Sound_Stop(int ident);

// The unit sounds' periodic step (the game screen runs it every 300 ms):
// the centre of the map view becomes the listener (none while the game is
// paused or the action stopped, so that positioned sounds fall silent); the
// "#SND#" areas' volumes follow the listener's distance; the active
// building's work sound follows a change of its activity; the main and
// firing sounds of every placed unit follow it.
void sound_tick(bool paused);

// The first of folder + nation folder + name, folder + name and folder +
// "am\", "ar\" or "ru\" + name whose WAV the sound archives hold below
// "Effects\"; folder + nation folder + name when none.  Without ".wav".
std::string GetWaveName(const std::string& folder, const std::string& name, const std::string& nation_folder);
// The nation's sound folder: "am\", "ar\", "ru\" or nothing.
const char* dir_narod(std::int32_t nation);
// A building kind's sound name: its identifier without the first two
// characters, + ".wav"; empty for a kind out of range.
std::string building_sound_name(std::int32_t kind);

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
// Kind 0: the detection sound, unpositioned at the speech volume.
void Zapni_spec_zvuk(std::int32_t kind);
// Kind 1: the apeman's yell at the unit; kind 0 (the prediction) none.
void Zapni_spec_zvuk_xy(const world::TKQUnit& unit, std::int32_t kind);

// The work sound of a building while it is the active unit (by its
// activity), and its end; aktualizuj_zvuk_budovy starts it anew.
void zapni_praci_budove(world::TKQBuilding& building);
void vypni_praci_budove(world::TKQBuilding& building);
void aktualizuj_zvuk_budovy(world::TKQBuilding& building);
// The selection sound of a vehicle while it is the active unit (by its
// control, then its weapon's), and its end.
void Zvuk_selekce_vozidla(world::TKQVehicle& vehicle);
void Vypni_zvuk_selekce_vozidla(world::TKQVehicle& vehicle);
// The weapon-selection sound of a vehicle or building (rocket, time
// lapser, double laser); nothing for other units and weapons.
void Zapni_zvuk_selektovane_zbrane(world::TKQUnit& unit);
// The engine sound of a vehicle started (it moves or turns; never when out
// of fuel or while one is kept) or its loop ended.
void zapni_motor_vozidlu(world::TKQVehicle& vehicle);
void vypni_motor_vozidlu(world::TKQVehicle& vehicle);

// ---- Effects at places ------------------------------------------------------------------

// Plays a sound file (an archive name) once at the effects volume.
void PlayEffect(const std::string& name);
// Plays an explosion sound (a name under Effects\Explosions\) at map pixel
// (x, y), or without a position.
void zvuk_vybuchu(const std::string& name, std::int32_t x, std::int32_t y, bool positional);
// A sound file at map pixel (x, y) at the effects volume; its id.
std::int32_t soundeffect_at_pos(std::int32_t x, std::int32_t y, const std::string& name, bool loop);
// A script's sound: x = -100 unpositioned, else at map pixel (x, y).
std::int32_t prehrej_demo_zvuk(const std::string& name, std::int32_t x, std::int32_t y, bool loop);
// Ends the loop of a sound; every sound stopped.
void StopSound(std::int32_t id);
void StopAllSounds();

// ---- The map's sound areas ---------------------------------------------------------------

// Every area whose name starts with "#SND#" (any case) loops
// "Effects\Nature\" + the rest of its name, silent until the next tick.
void init_map_sound();
// Every area sound stopped.
void Close_Map_Sound();
// The hex distance from the view's centre hex to the nearest hex of the
// area (1-based); 9999 for none.
std::int32_t GetAreaDist(std::int32_t area);
// The area sounds playing now.
std::int32_t AmbientCount();

}  // namespace media
