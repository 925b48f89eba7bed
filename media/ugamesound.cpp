/*
 * Chooses and runs the game's sound effects: unit engines, shots, building work, selection,
 * explosions and the map's ambient areas. Units carry their own handles (zvuk, zvukstrelby,
 * zvukSpec, zvukSpec2), and most starts on a unit go through zapni_zvuk_jednotce, which ends the
 * handle's old loop first. sound_tick, meant to run repeatedly, moves the centre and the running
 * unit sounds, sets the ambient volumes and refreshes the active building when its activity
 * changes. Ambient areas are opened by init_map_sound and must be closed by Close_Map_Sound.
 * Nearly everything here does nothing while Sound is null.
 */
#include "media/ugamesound.h"

#include "foundation/cmdline.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/text.h"
#include "media/psndsys.h"
#include "media/speechnames.h"
#include "media/volumes.h"
#include "world/hexgeom.h"
#include "world/hexpick.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/ucargo.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/ulookups.h"
#include "world/upower.h"

#include <algorithm>
#include <array>

namespace media {

namespace {

// The "#SND#" area sounds of the map: ids and 1-based area numbers.
constexpr std::size_t kMaxAmbient = 256;
// The first g_ambient_count entries of both arrays belong together: the sound at index i plays for
// the area at index i.
std::int32_t g_ambient_count = 0;
std::array<std::int32_t, kMaxAmbient> g_ambient_ids{}, g_ambient_areas{};
// The active building's activity when its work sound was chosen.
std::uint32_t cinnost_aktivni_budovy = 0;

// Map pixels in sound units.
std::int32_t sound_pos(std::int32_t pixels) { return std::clamp(pixels / 10, -1000, 1000); }
// sound_pos divides by ten, drops the fraction and limits the result: draw_x 4567 gives 456, and
// 12345 gives 1000.
std::int32_t balance_x(const world::TKQUnit& u) { return sound_pos(u.draw_x); }
std::int32_t balance_y(const world::TKQUnit& u) { return sound_pos(u.draw_y); }

// Whether the handle names no sound (-1 cleared, 0 nothing started).
bool empty(std::int32_t handle) { return handle == -1 || handle == 0; }

// Ends the loop of a running sound (or stops it at once) and forgets it.
void vypni_zvuk_jednotce(std::int32_t& handle, bool total) {
  // Only negative handles stop here; a 0 is still passed on to Sound. The handle is forgotten even
  // when Sound is null.
  if (handle < 0) return;
  if (Sound) {
    if (total)
      Sound->Stop(handle);
    else
      Sound->StopLoop(handle);
  }
  handle = -1;
}

// "Effects\\" + name at the unit, at the effects volume.
void zapni_zvuk_jednotce(const world::TKQUnit& u, std::int32_t& handle, const std::string& name, bool loop) {
  if (!Sound) return;
  // The old loop has to end before the handle is overwritten, or it would run on with nothing left
  // to stop it by.
  vypni_zvuk_jednotce(handle, false);
  handle = Sound->PlayXY("Effects\\" + name, balance_x(u), balance_y(u), loop, VolumeEffects, false);
}

bool named(const std::string& s) { return !s.empty() && s != "none"; }

// A weapon's shot at the unit; a looping one that plays goes on.
void weapon_shot(const world::TKQUnit& u, std::int32_t& handle, std::int32_t weapon, bool building) {
  // Weapon numbers start at 1, so 0 makes no sound and never reaches the table.
  if (weapon < 1 || weapon > world::nweapons) return;
  const world::tdefweapon& w = world::defvehicles.weapons[weapon];
  if (building && !named(w.sound)) return;
  // A looping shot sound is left running instead of starting anew with each shot; one that does
  // not loop is started again.
  if (w.sound_cycle && Sound && Sound->Playing(handle)) return;
  zapni_zvuk_jednotce(u, handle, GetWaveName("Vehicles\\", w.sound, dir_narod(u.narod)) + ".wav", w.sound_cycle);
}

// The work sound of a laboratory: the kind its research names, the
// laboratory of kind 39 without research.
std::string lab_sound_name(const world::TKQBuilding& b) {
  std::int32_t def = 0;
  // The range check comes before the table is indexed. Without research the nation is fixed at 1,
  // otherwise the building's own nation is used.
  if (b.research == 0 || !decltype(world::deftechs)::in_range(b.research))
    def = world::try_find_building(39, 1);
  else
    def = world::try_find_building(world::deftechs[b.research].lab, b.narod);
  return building_sound_name(def);
}

// The building's sound by its activity: file under "Effects\" and loop.
bool work_sound(world::TKQBuilding& b, std::string& file, bool& loop) {
  loop = false;
  // The first matching case wins. Factory construction or research for which
  // can_work_plus_power_seen is false falls through to the last two cases, so an empty building
  // then gets its selection sound.
  const std::int32_t act = b.activity;
  if (act == world::act_build) {
    file = "Buildings\\build.wav";
  } else if (act == world::act_suspend) {
    file = "Buildings\\fire.wav";
    loop = true;
  } else if (act == world::act_mine || act == world::act_make_power ||
             (act == world::act_factory_construct && world::can_work_plus_power_seen(b))) {
    file = "Buildings\\work\\" + building_sound_name(b.druh);
  } else if (act == world::act_research && world::can_work_plus_power_seen(b)) {
    file = "Buildings\\work\\" + lab_sound_name(b);
    loop = true;
  } else if (b.nuvnitr > 0) {
    // The occupants are counted from 1. A human in the first place means no sound at all: false
    // comes back, file stays empty and the caller starts nothing.
    if (world::as_human(b.uvnitr[1]) != nullptr) return false;
    file = "Buildings\\select\\select12.wav";
  } else {
    file = "Buildings\\select\\" + building_sound_name(b.druh);
  }
  return true;
}

}  // namespace

// ---- Start-up ----------------------------------------------------------------------

void Inicializace() {
  // InicializaceSfx reads nosound too, so this has to run first for the start parameter to count
  // there.
  if (HasNoSoundWord(foundation::ParamWords())) nosound = true;
  if (nosound || !Sound) return;
  Sound->Init();
}

void InicializaceSfx() {
  if (Sound && !nosound) Sound->SetSfxEnabled(true);
  // The volumes are loaded even when sound is off.
  LoadVolumes();
}

// ---- Names ----------------------------------------------------------------------------

const char* dir_narod(std::int32_t nation) {
  // The results end in a backslash so that they can be put straight into a path; any other nation
  // adds nothing.
  switch (nation) {
    case 1: return "am\\";
    case 2: return "ar\\";
    case 3: return "ru\\";
    default: return "";
  }
}

// Tries the given nation's folder, the plain folder, then am, ar and ru, and returns the first hit
// without the "Effects\\" prefix. For "Vehicles\\", "gun" and "ru\\" the order starts with
// "Vehicles\\ru\\gun", then "Vehicles\\gun". With no hit the nation's path is returned, though no
// such file was found.
std::string GetWaveName(const std::string& folder, const std::string& name, const std::string& nation_folder) {
  for (const std::string& n : {folder + nation_folder + name, folder + name, folder + "am\\" + name,
                               folder + "ar\\" + name, folder + "ru\\" + name}) {
    // The name may hold folders of its own, so the split is made at the last backslash of the
    // whole path.
    const std::size_t cut = n.rfind('\\');
    std::string file = n.substr(cut + 1);
    if (GetSndExists3("Effects\\" + n.substr(0, cut), file)) return n;
  }
  return folder + nation_folder + name;
}

// Drops the first two characters of the ident: "b_depot" would give "depot.wav". An ident of two
// characters or fewer gives just ".wav", and a kind outside the table gives an empty string.
std::string building_sound_name(std::int32_t kind) {
  if (kind < 0 || std::size_t(kind) >= world::defbuildings.buildings.size()) return {};
  const std::string& id = world::defbuildings.buildings[std::size_t(kind)].ident;
  return (id.size() > 2 ? id.substr(2) : std::string()) + ".wav";
}

// ---- Unit sounds ----------------------------------------------------------------------

void zrus_zvuky_jednotky(world::TKQUnit* unit) {
  if (!unit || !Sound) return;
  // All four handles are stopped at once, not left to finish, and are -1 afterwards.
  for (std::int32_t* h : {&unit->zvuk, &unit->zvukstrelby, &unit->zvukSpec, &unit->zvukSpec2}) vypni_zvuk_jednotce(*h, true);
}

void Sound_Stop(int ident) {
  if (Sound && ident != -1) Sound->Stop(ident);
}

void sound_tick(bool paused) {
  if (!Sound) return;
  if (paused || world::stop_action) {
    // Unit positions stay within 1000 either way, so this puts the centre at least 8999 units from
    // all of them on both axes.
    PlochaStredX = -9999;
    PlochaStredY = -9999;
  } else {
    // The middle of the view, in the same units as the sounds: x 2000 and dx 800 give 2400, so
    // 240.
    PlochaStredX = sound_pos(world::mvr.x + world::mvr.dx / 2);
    PlochaStredY = sound_pos(world::mvr.y + world::mvr.dy / 2);
  }
  // The volume drops by 100 for each hex between the view's middle and the area, so 3 hexes away
  // means 300 less. An area without usable hexes counts as 9999 away.
  for (std::int32_t i = 0; i < g_ambient_count; ++i)
    Sound->ZmenaHlasitosti(g_ambient_ids[std::size_t(i)],
                           VolumeEffects - 100 * GetAreaDist(g_ambient_areas[std::size_t(i)]));
  for (std::int32_t n = 1; n <= world::njednotek; ++n) {
    world::TKQUnit* u = world::unit_by_number(n);
    if (!u || !u->placed) continue;
    // zapni_praci_budove stores the new activity, so a change restarts the sound once and not on
    // every tick.
    if (u == world::ActiveUnit && std::uint32_t(std::int32_t(u->activity)) != cinnost_aktivni_budovy)
      if (world::TKQBuilding* b = world::as_building(u)) aktualizuj_zvuk_budovy(*b);
    // Only these two handles follow the unit; the special sounds stay where they were started.
    for (std::int32_t h : {u->zvuk, u->zvukstrelby})
      if (h > 0) Sound->ZmenaPoz(h, balance_x(*u), balance_y(*u));
  }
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
  // This one class changes its sound with the attack chosen, but whether it loops still comes from
  // the class.
  if (human.povolani == 11 && human.AktivniUtok == 2) name = "carabine";
  if (!named(name)) return;
  if (c.sound_cycle && Sound && Sound->Playing(human.zvukstrelby)) return;
  zapni_zvuk_jednotce(human, human.zvukstrelby, GetWaveName("People\\Weapons\\", name, dir_narod(human.narod)) + ".wav",
                      c.sound_cycle);
}

void Zapni_jednotce_spec_zvuk(world::TKQUnit& unit, std::int32_t kind) {
  // The position in this table is the kind that callers pass, so a file put in the middle would
  // shift all the kinds after it.
  static constexpr std::array<const char*, 11> kFiles = {
      "People\\Weapons\\MakeInvisible.wav", "People\\Weapons\\Teleportation.wav",
      "People\\Weapons\\Teleportation2.wav", "Nature\\ApeAttack.wav", "Nature\\tiger\\selekce.wav",
      "Nature\\TigerAttack.wav", "Nature\\Vakomys\\selekce.wav", "Nature\\Vakomys\\death.wav",
      "Nature\\MastodontAttack.wav", "Buildings\\select\\EON.wav", "Buildings\\work\\EON.wav"};
  if (kind < 0 || kind >= std::int32_t(kFiles.size())) return;  // the noble's attack has none
  zapni_zvuk_jednotce(unit, unit.zvukSpec, kFiles[std::size_t(kind)], false);
}

bool spec_sound_playing(const world::TKQUnit& unit) { return Sound && Sound->Playing(unit.zvukSpec); }

void Zapni_spec_zvuk(std::int32_t kind) {
  // The handle is not kept, so this sound cannot be stopped singly later. It plays at the speech
  // volume, unlike the other effects.
  if (Sound && kind == 0) Sound->Play("Effects\\Explosions\\Detection\\Detection.wav", false, VolumeSpeech, false);
}

void Zapni_spec_zvuk_xy(const world::TKQUnit& unit, std::int32_t kind) {
  if (Sound && kind == 1)
    Sound->PlayXY("Effects\\Nature\\ApemanYell.wav", balance_x(unit), balance_y(unit), false, VolumeEffects, false);
}

void Zapni_zvuk_selektovane_zbrane(world::TKQUnit& unit) {
  std::int32_t weapon = 0;
  const bool building = world::as_building(&unit) != nullptr;
  // Only vehicles and buildings set a weapon here; any other unit keeps 0 and leaves at the next
  // check.
  if (const world::TKQVehicle* v = world::as_vehicle(&unit))
    weapon = v->zbran;
  else if (building)
    weapon = world::as_building(&unit)->zbran;
  if (weapon == 0) return;
  const std::int32_t base = world::getBaseWeapon(weapon);
  const char* file = nullptr;
  bool loop = true;
  // These weapons play once, with a separate file for buildings, while the two cases below loop
  // until zvukSpec2 is stopped. Any other base weapon leaves zvukSpec2 as it was.
  if (base == 8 || base == 48) {
    file = building ? "DodirezaRocket1.wav" : "DodirezaRocket.wav";
    loop = false;
  } else if (base == 49) {
    file = "TimeLapser.wav";
  } else if (base == 10) {
    file = "DoubleLaser.wav";
  }
  if (file) zapni_zvuk_jednotce(unit, unit.zvukSpec2, std::string("Vehicles\\Select\\") + file, loop);
}

void zapni_praci_budove(world::TKQBuilding& building) {
  Zapni_zvuk_selektovane_zbrane(building);
  // Stored before the early return, so that sound_tick takes this activity as dealt with even when
  // a work sound is already held.
  cinnost_aktivni_budovy = std::uint32_t(std::int32_t(building.activity));
  if (!empty(building.zvuk)) return;
  std::string file;
  bool loop = false;
  if (work_sound(building, file, loop)) zapni_zvuk_jednotce(building, building.zvuk, file, loop);
}

void vypni_praci_budove(world::TKQBuilding& building) {
  vypni_zvuk_jednotce(building.zvuk, true);
  // This sound may play to its end; the work and weapon sounds around it are cut off at once.
  vypni_zvuk_jednotce(building.zvukSpec, false);
  vypni_zvuk_jednotce(building.zvukSpec2, true);
}

void aktualizuj_zvuk_budovy(world::TKQBuilding& building) {
  // Without this the old handle would make zapni_praci_budove return early and the old sound would
  // stay. With an empty handle there is nothing to clear.
  if (!empty(building.zvuk)) vypni_praci_budove(building);
  zapni_praci_budove(building);
}

void Zvuk_selekce_vozidla(world::TKQVehicle& vehicle) {
  const char* file = vehicle.controler == world::controler_radar      ? "RemoteControl.wav"
                     : vehicle.controler == world::controler_computer ? "ComputerControl.wav"
                     : vehicle.controler == world::controler_apeman   ? "Ape.wav"
                                                                      : nullptr;
  // Other controllers have no sound of their own, but the weapon sound below is still tried.
  if (file) zapni_zvuk_jednotce(vehicle, vehicle.zvukSpec, std::string("Vehicles\\Select\\") + file, false);
  Zapni_zvuk_selektovane_zbrane(vehicle);
}

void Vypni_zvuk_selekce_vozidla(world::TKQVehicle& vehicle) {
  vypni_zvuk_jednotce(vehicle.zvukSpec, false);
  vypni_zvuk_jednotce(vehicle.zvukSpec2, true);
}

void zapni_motor_vozidlu(world::TKQVehicle& vehicle) {
  // A held handle blocks a new start even if its sound has ended; vypni_motor_vozidlu clears it.
  if (vehicle.out_of_fuel || !empty(vehicle.zvuk)) return;
  if (vehicle.podvozek < 1 || vehicle.podvozek > world::nchassis || vehicle.motor < 1 ||
      vehicle.motor > world::nengines)
    return;
  const world::tdefchassis& chassis = world::defvehicles.chassis[vehicle.podvozek];
  const world::tdefengine& engine = world::defvehicles.engines[vehicle.motor];
  // The file name joins the chassis part and the engine part: "wheel" and "solar" would give
  // "wheelsolar.wav".
  const std::string tail = chassis.sound + engine.sound + ".wav";
  std::string name = std::string("Vehicles\\") + dir_narod(vehicle.narod) + tail;
  // If the vehicle's nation has no such file, the folder of the chassis's nation is used, and that
  // path is not checked.
  if (!foundation::DoesSoundPakFileExist("Effects\\" + name))
    name = std::string("Vehicles\\") + dir_narod(chassis.nation) + tail;
  zapni_zvuk_jednotce(vehicle, vehicle.zvuk, name, engine.sound_cycle);
}

void vypni_motor_vozidlu(world::TKQVehicle& vehicle) { vypni_zvuk_jednotce(vehicle.zvuk, false); }

// ---- Effects at places ------------------------------------------------------------------

void PlayEffect(const std::string& name) {
  // The name is passed on as it is, so it must already hold the "Effects\\" folder that
  // zvuk_vybuchu adds by itself.
  if (Sound) Sound->Play(name, false, VolumeEffects, false);
}

void zvuk_vybuchu(const std::string& name, std::int32_t x, std::int32_t y, bool positional) {
  if (!Sound) return;
  const std::string file = "Effects\\Explosions\\" + name;
  if (positional)
    Sound->PlayXY(file, sound_pos(x), sound_pos(y), false, VolumeEffects, false);
  else
    Sound->Play(file, false, VolumeEffects, false);
}

std::int32_t soundeffect_at_pos(std::int32_t x, std::int32_t y, const std::string& name, bool loop) {
  // Without a sound system the result is 0, which empty() also takes as no sound.
  return Sound ? Sound->PlayXY(name, sound_pos(x), sound_pos(y), loop, VolumeEffects, false) : 0;
}

std::int32_t prehrej_demo_zvuk(const std::string& name, std::int32_t x, std::int32_t y, bool loop) {
  if (!Sound) return 0;
  // An x of -100 means no position, and y is then ignored; any other x, even -99, is placed on the
  // map.
  if (x == -100) return Sound->Play(name, loop, VolumeEffects, false);
  return soundeffect_at_pos(x, y, name, loop);
}

void StopSound(std::int32_t id) {
  // Ends the loop only, whereas Sound_Stop stops the sound itself.
  if (Sound) Sound->StopLoop(id);
}

void StopAllSounds() {
  if (Sound) Sound->StopAll();
}

// ---- The map's sound areas ---------------------------------------------------------------

void init_map_sound() {
  if (!Sound) return;
  // New entries go after those already held, so Close_Map_Sound has to run before another map is
  // opened, or the old areas stay in the list. Areas beyond the 256 places are passed over.
  for (std::int32_t a = 1; a <= std::min(world::nareas, world::maxareas); ++a) {
    const world::tarea* area = world::areas[a];
    if (area == nullptr || std::size_t(g_ambient_count) >= kMaxAmbient) continue;
    // The marker matches in any letter case and the rest of the name is the file: "#snd#rain.wav"
    // plays "Effects\\Nature\\rain.wav". The loop starts at volume -10000, and sound_tick then
    // sets it by distance.
    if (foundation::upper(area->name.substr(0, 5)) != "#SND#") continue;
    const std::int32_t id = Sound->Play("Effects\\Nature\\" + area->name.substr(5), true, -10000, true);
    g_ambient_ids[std::size_t(g_ambient_count)] = id;
    g_ambient_areas[std::size_t(g_ambient_count)] = a;
    ++g_ambient_count;
  }
}

void Close_Map_Sound() {
  if (Sound)
    for (std::int32_t i = 0; i < g_ambient_count; ++i) Sound->Stop(g_ambient_ids[std::size_t(i)]);
  // Cleared even without a sound system, so the next init_map_sound starts from an empty list.
  g_ambient_count = 0;
}

// Gives the distance in hexes from the middle of the view to the nearest hex of the area, 0 when
// the middle lies in it, and 9999 when the area or its selection is missing or empty.
std::int32_t GetAreaDist(std::int32_t area) {
  std::int32_t best = 9999;
  if (area < 1 || area > world::maxareas || world::areas[area] == nullptr) return best;
  const world::tselection* sel = world::areas[area]->sel;
  if (sel == nullptr || sel->dx <= 0 || sel->dy <= 0) return best;
  std::int32_t hx = 0, hy = 0;
  world::find_hex(world::mvr.x + world::mvr.dx / 2, world::mvr.y + world::mvr.dy / 2, hx, hy);
  for (std::int32_t j = 0; j < sel->dy; ++j)
    for (std::int32_t i = 0; i < sel->dx; ++i) {
      // The cells lie row by row, and bit 0 marks a hex as part of the area. With dx 4, x0 10 and
      // y0 20, cell 6 is i 2, j 1, so hex (12, 21). The size check covers data shorter than dx
      // times dy.
      const std::size_t cell = std::size_t(j) * std::size_t(sel->dx) + std::size_t(i);
      const std::int32_t x = sel->x0 + i, y = sel->y0 + j;
      if (cell < sel->data.size() && (sel->data[cell] & 1) != 0 && world::valid_hex(x, y))
        best = std::min(best, world::vzdalenost(hx, hy, x, y));
    }
  return best;
}

std::int32_t AmbientCount() { return g_ambient_count; }

}  // namespace media
