/*
 * Starts, moves and ends the sounds tied to a unit, whose sound ids live in the unit itself and
 * not here. Firing and special sounds go through one helper, which ends the old loop, plays the
 * new file at the unit's place and writes the id back through a reference, so that the tick or a
 * later stop can reach it. Weapon and class sounds first pass through the file search by nation.
 * Units and the listener must share one scale, map pixels / 10, or distances would be wrong.
 */
#include "media/unitsounds_seam.h"

#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "media/psndsys.h"
#include "media/speechnames.h"
#include "media/volumes.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"

#include <array>

namespace media {

namespace {

std::int32_t balance_x(const world::TKQUnit& u) { return u.draw_x / 10; }
std::int32_t balance_y(const world::TKQUnit& u) { return u.draw_y / 10; }

// Ends the loop of a running sound (or stops it at once) and forgets it.
void vypni_zvuk_jednotce(std::int32_t& handle, bool total) {
  if (handle < 0) return;
  if (Sound) {
    if (total)
      Sound->Stop(handle);
    else
      Sound->StopLoop(handle);
  }
  // Cleared even without a sound system, so that the unit does not keep an id already given up.
  handle = -1;
}

// "Effects\\" + name at the unit, at the effects volume.
void zapni_zvuk_jednotce(const world::TKQUnit& u, std::int32_t& handle, const std::string& name, bool loop) {
  if (!Sound) return;
  // The old sound must go first: the next line overwrites its id, and after that its loop could
  // not be ended through this unit.
  vypni_zvuk_jednotce(handle, false);
  handle = Sound->PlayXY("Effects\\" + name, balance_x(u), balance_y(u), loop, VolumeEffects, false);
}

bool named(const std::string& s) { return !s.empty() && s != "none"; }

// A weapon's shot at the unit; a looping one that plays goes on.
void weapon_shot(const world::TKQUnit& u, std::int32_t& handle, std::int32_t weapon, bool building) {
  // Weapons count from 1 to nweapons inclusive; a unit whose weapon is 0 makes no shot sound.
  if (weapon < 1 || weapon > world::nweapons) return;
  const world::tdefweapon& w = world::defvehicles.weapons[weapon];
  if (building && !named(w.sound)) return;
  // Going on would end the running loop and begin the file again at each shot. A sound without
  // sound_cycle skips this test and replaces the id of the shot before.
  if (w.sound_cycle && Sound && Sound->Playing(handle)) return;
  zapni_zvuk_jednotce(u, handle, GetWaveName("Vehicles\\", w.sound, dir_narod(u.narod)) + ".wav", w.sound_cycle);
}

}  // namespace

const char* dir_narod(std::int32_t nation) {
  switch (nation) {
    case 1: return "am\\";
    case 2: return "ar\\";
    case 3: return "ru\\";
    // With the empty folder, the first two names tried by GetWaveName are the same.
    default: return "";
  }
}

std::string GetWaveName(const std::string& folder, const std::string& name, const std::string& nation_folder) {
  // For "Vehicles\", "gun" and "ar\" the order is Vehicles\ar\gun, Vehicles\gun, Vehicles\am\gun,
  // then ar and ru. The archive test takes the folder and the file apart, hence the cut at the
  // last backslash.
  for (const std::string& n : {folder + nation_folder + name, folder + name, folder + "am\\" + name,
                               folder + "ar\\" + name, folder + "ru\\" + name}) {
    const std::size_t cut = n.rfind('\\');
    std::string file = n.substr(cut + 1);
    if (GetSndExists3("Effects\\" + n.substr(0, cut), file)) return n;
  }
  return folder + nation_folder + name;
}

void zrus_zvuky_jednotky(world::TKQUnit* unit) {
  if (!unit || !Sound) return;
  // These are stopped at once, not at the end of their loop, and each id becomes -1.
  for (std::int32_t* h : {&unit->zvuk, &unit->zvukstrelby, &unit->zvukSpec, &unit->zvukSpec2}) vypni_zvuk_jednotce(*h, true);
}

void Sound_Stop(int ident) {
  if (Sound && ident != -1) Sound->Stop(ident);
}

void sound_tick(bool paused) {
  if (!Sound) return;
  if (paused || world::stop_action) {
    // Only the listener moves away: the loop below still updates the units' places during a pause.
    PlochaStredX = -9999;
    PlochaStredY = -9999;
  } else {
    // With mvr.x = 1000 and mvr.dx = 800 the centre is (1000 + 400) / 10 = 140.
    PlochaStredX = (world::mvr.x + world::mvr.dx / 2) / 10;
    PlochaStredY = (world::mvr.y + world::mvr.dy / 2) / 10;
  }
  for (std::int32_t n = 1; n <= world::njednotek; ++n) {
    world::TKQUnit* u = world::unit_by_number(n);
    if (!u || !u->placed) continue;
    for (std::int32_t h : {u->zvuk, u->zvukstrelby})
      if (h > 0) Sound->ZmenaPoz(h, balance_x(*u), balance_y(*u));
  }
}

void Sound_PlayEffect(const char* name) {
  if (Sound && name) Sound->Play(name, false, VolumeEffects, false);
}

// The id is not kept, so an explosion plays to its end even if the unit that caused it is removed.
void zvuk_vybuchu(const std::string& name, std::int32_t x, std::int32_t y, bool positional) {
  if (!Sound) return;
  const std::string file = "Effects\\Explosions\\" + name;
  if (positional)
    Sound->PlayXY(file, x / 10, y / 10, false, VolumeEffects, false);
  else
    Sound->Play(file, false, VolumeEffects, false);
}

void zapni_strelbu_vozidlu(world::TKQVehicle& vehicle) { weapon_shot(vehicle, vehicle.zvukstrelby, vehicle.zbran, false); }
void vypni_strelbu_vozidlu(world::TKQVehicle& vehicle) { vypni_zvuk_jednotce(vehicle.zvukstrelby, false); }
void zapni_strelbu_budove(world::TKQBuilding& building) {
  weapon_shot(building, building.zvukstrelby, building.zbran, true);
}

void zapni_strelbu_cloveku(world::TKQHuman& human) {
  if (human.povolani < 1 || human.povolani > world::nclasses) return;
  const world::tdefclass& c = world::defhumans.classes[human.povolani];
  std::string name = c.sound_name;
  // The second attack of class 11 replaces the name only; whether the sound loops still comes from
  // the class. The test for a usable name follows, so this attack sounds even if the class has no
  // sound of its own.
  if (human.povolani == 11 && human.AktivniUtok == 2) name = "carabine";
  if (!named(name)) return;
  if (c.sound_cycle && Sound && Sound->Playing(human.zvukstrelby)) return;
  zapni_zvuk_jednotce(human, human.zvukstrelby, GetWaveName("People\\Weapons\\", name, dir_narod(human.narod)) + ".wav",
                      c.sound_cycle);
}

void Zapni_jednotce_spec_zvuk(world::TKQUnit& unit, std::int32_t kind) {
  // The kind is the index into this table, so the order must match the kinds: 3 gives ApeAttack.
  // The names already carry ".wav" and skip the search by nation.
  static constexpr std::array<const char*, 11> kFiles = {
      "People\\Weapons\\MakeInvisible.wav", "People\\Weapons\\Teleportation.wav",
      "People\\Weapons\\Teleportation2.wav", "Nature\\ApeAttack.wav", "Nature\\tiger\\selekce.wav",
      "Nature\\TigerAttack.wav", "Nature\\Vakomys\\selekce.wav", "Nature\\Vakomys\\death.wav",
      "Nature\\MastodontAttack.wav", "Buildings\\select\\EON.wav", "Buildings\\work\\EON.wav"};
  if (kind < 0 || kind >= std::int32_t(kFiles.size())) return;  // the noble's attack has none
  zapni_zvuk_jednotce(unit, unit.zvukSpec, kFiles[std::size_t(kind)], false);
}

bool spec_sound_playing(const world::TKQUnit& unit) { return Sound && Sound->Playing(unit.zvukSpec); }

void zapni_praci_budove(world::TKQBuilding&) {}
void vypni_praci_budove(world::TKQBuilding&) {}
void Zvuk_selekce_vozidla(world::TKQVehicle&) {}
void Vypni_zvuk_selekce_vozidla(world::TKQVehicle&) {}
void zapni_motor_vozidlu(world::TKQVehicle&) {}
void vypni_motor_vozidlu(world::TKQVehicle&) {}

}  // namespace media
