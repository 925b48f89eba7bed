// The on-demand loaders: the sets of a kind loaded by its first unit or
// map object, their palettes entered in the register.
#include <set>
#include <string>

#include "foundation/pdebug.h"

#include "foundation/exception.h"
#include "foundation/pakhelpers.h"
#include "pictures/ugr.h"
#include "pictures/ugr_names.h"
#include "pictures/upalreg.h"
#include "world/ucargo.h"
#include "world/ucorpses.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_buildings.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_vehicles.h"

namespace pictures {

namespace {

constexpr const char* kModule = "UGr";

// The line is passed in by the caller, so the report points at the failed check and not at this
// helper.
void failure(const std::string& text, int line) { world::consistency_failure(text.c_str(), kModule, line); }

// Falling and dying pictures of a person kind.
void prepare_fall(std::int32_t n, std::int32_t c, std::int32_t s) {
  const std::string y = people_name(n, c, s);
  if (y.empty()) return;
  // True means loaded just now and usable, so the palette is registered once and the shadow is not
  // requested for a set that failed.
  if (priprav_gmz(y + "-fal", pg_smrti[n][c][s], pp_smrti[n][c][s], graphics_low_mode)) {
    // The last number keeps class and sex apart within a nation: class 3 gives 7 and 8, class 4
    // gives 9 and 10.
    registry_palette(pp_smrti[n][c][s], 6, n, world::defhumans.classes[c].symbols[n][s] + "-fal", c * 2 + s);
    nacti_gms(y + "-fal", pg_smrti_stin[n][c][s], graphics_low_mode);
  }
}

// A chassis set, its shadow and registration; true when loaded now.
bool prepare_chassis(std::int32_t p) {
  // False covers both a chassis set that was there already and one that could not be used.
  if (!priprav_gmz(chassis_name(p), pg_npodv[p], pp_npodv[p], graphics_low_mode)) return false;
  registry_palette(pp_npodv[p], 7, p, world::get_string(world::defvehicles.chassis[p].name), 1);
  nacti_gms(chassis_name(p), pg_npodv_stin[p], graphics_low_mode);
  return true;
}

// Loads the set of control c for chassis p. The caller must have checked both indices; a control
// without a symbol has no pictures.
void prepare_control(std::int32_t p, std::int32_t c) {
  const world::tdefcontrol& d = world::defvehicles.controls[c];
  if (d.symbol.empty()) return;
  if (priprav_gmz(control_name(p, c), pg_rizeni[p][c], pp_rizeni[p][c], graphics_low_mode))
    registry_palette(pp_rizeni[p][c], 7, c, world::get_string(d.name), 2);
}

}  // namespace

bool person_kind_valid(std::int32_t nation, std::int32_t cls, std::int32_t sex) {
  // The nation is tested first and the others follow by short circuit. The ranges come from the
  // tables themselves, so resizing a table moves the check with it.
  if (TPeople<PSet>::in_range(nation) && pg_lidi[0].in_range(cls) && pg_lidi[0][1].in_range(sex)) return true;
  static std::set<std::int64_t> told;
  // The three numbers are packed into one key, so nation 4, class 12, sex 1 is 4012001. insert
  // reports whether the key is new, which limits the log to one line per combination instead of
  // one per unit.
  if (told.insert((std::int64_t(nation) * 1000 + cls) * 1000 + sex).second)
    foundation::DebugLog(foundation::LOG_GRERROR, "nezname pohlavi jednotky pri priprave hlav pro clovicka: narod " +
                                                      std::to_string(nation) + ", povolani " + std::to_string(cls) +
                                                      ", pohlavi " + std::to_string(sex));
  return false;
}

void priprav_obrazky_cloveka(world::TKQHuman* human) {
  if (human == nullptr) return;
  const world::TKQHuman& h = *human;
  const std::int32_t c = h.povolani, n = h.narod, s = h.pohlavi;
  if (!person_kind_valid(n, c, s)) return;
  const std::string& symbol = world::defhumans.classes[c].symbols[n][s];
  const std::string y = people_name(n, c, s);
  // Runs its body on first use of the kind; for later people of that kind the call returns false
  // at once.
  if (!y.empty() && priprav_gmz(y, pg_lidi[n][c][s], pp_lidi[n][c][s], graphics_low_mode)) {
    registry_palette(pp_lidi[n][c][s], 6, n, symbol, c * 2 + s);
    nacti_gms(y, pg_lidi_stin[n][c][s], graphics_low_mode);
  }
  // Stands outside the block above because the falling set has its own cell and may be missing
  // when the standing set is loaded, or the reverse.
  prepare_fall(n, c, s);
  // Heads are shared by all nations and classes, so the cell depends on sex and head alone. Their
  // palettes are not entered in the register here.
  if (pg_hlavy[s].in_range(h.chlavy))
    priprav_gmz(head_name(s, h.chlavy), pg_hlavy[s][h.chlavy], pp_hlavy[s][h.chlavy], false);

  // A missing or damaged set draws nothing (the damage is logged); only a
  // set that loaded must hold six frames for every animation.
  const TPicSet* set = pg_lidi[n][c][s];
  // Class 20 is exempt from the frame count. The check runs for each person created, not just the
  // first, so a mismatched set throws each time.
  if (c == 20 || set == nullptr || !set->ready) return;
  const std::int32_t anims = world::defhumans.classes[c].anim_count;
  const std::int32_t frames = set->GetPics_count();
  // With 20 animations the set must hold exactly 120 frames; 119 or 121 throws.
  if (frames != 6 * anims)
    throw foundation::Exception("unit:" + std::to_string(h.cislo) + " narod:" + std::to_string(n) +
                                "povolani:" + std::to_string(c) + "pohlaqv:" + std::to_string(s) + " " + symbol +
                                ".count=" + std::to_string(frames) + " != 6*" + std::to_string(anims) + "(" +
                                std::to_string(6 * anims) + ")");
}

void priprav_obrazky_mrtvoly(world::tmrtvola& corpse) {
  // A non-zero chassis marks the remains of a vehicle, and the person fields are then not read.
  if (corpse.podvozek != 0) {
    if (pg_npodv.in_range(corpse.podvozek)) prepare_chassis(corpse.podvozek);
  } else if (person_kind_valid(corpse.narod, corpse.povolani, corpse.pohlavi)) {
    prepare_fall(corpse.narod, corpse.povolani, corpse.pohlavi);
  }
}

void priprav_obrazky_zbrane(std::int32_t weapon) {
  // Weapon 0 means unarmed, so callers may pass a weapon field unchecked.
  if (weapon == 0 || !pg_zbrane.in_range(weapon)) return;
  const world::tdefweapon& d = world::defvehicles.weapons[weapon];
  if (!d.symbol.empty() && priprav_gmz(weapon_name(weapon), pg_zbrane[weapon], pp_zbrane[weapon], false))
    registry_palette(pp_zbrane[weapon], 7, weapon, world::get_string(d.name), 2);
  // Weapons drawn together with a second one; a weapon never pulls itself in.
  const std::int32_t base = world::getBaseWeapon(weapon);
  // Reached even when the weapon's own set was loaded before. Without the test against 15, a
  // weapon 15 whose base is 8 would call itself without end.
  if (base == 8 && weapon != 15) priprav_obrazky_zbrane(15);
  if (base == 48 && weapon != 55) priprav_obrazky_zbrane(55);
}

void priprav_obrazky_budovy(world::TKQBuilding* building) {
  if (building == nullptr) return;
  const world::TKQBuilding& b = *building;
  priprav_obrazky_budovy2(b.druh, b.smer);
  if (b.zbran != 0) priprav_obrazky_zbrane(b.zbran);
  // A multi building is drawn from two further kinds, each with its own direction, so their sets
  // are prepared as well.
  if (b.multi) {
    priprav_obrazky_budovy2(b.druh1, b.smer1);
    priprav_obrazky_budovy2(b.druh2, b.smer2);
  }
}

void priprav_obrazky_budovy2(std::int32_t kind, std::int32_t direction) {
  const world::tdefbuilding* d = world::building_def(kind);
  // The kind must be known to the definitions and also have a cell, since the picture tables are
  // sized separately by UpdateArrays_Pictures.
  if (d == nullptr || !pg_budovy_new.in_range(kind) || direction < 0 || direction > 5) {
    foundation::DebugLog(foundation::LOG_GRERROR, "priprav_obrazky_budovy2: no building kind " + std::to_string(kind) +
                                                      " of direction " + std::to_string(direction));
    return;
  }
  if (building_folder(d->nation).empty())
    return failure("neznama narodnost budovy pri priprave obrazku pro budovu <" + d->ident + " - " +
                       std::to_string(kind) + " - " + std::to_string(d->nation) + ">",
                   __LINE__);
  const std::string s = building_name(kind, direction);
  // A missing file would otherwise leave just a set that is not ready; this names the exact file.
  for (const char* ext : {".gmz", ".gms", ".p16"}) {
    const std::string f = s + ext;
    if (!foundation::DoesGamePakFileExist(foundation::GamePakLocalize(f, false), false))
      failure(f + " does not exist", __LINE__);
  }
  if (priprav_gmz_gms(s, pg_budovy_new[kind][direction], pp_budovy_new[kind][direction],
                      pg_budovy_stin_new[kind][direction]))
    registry_palette(pp_budovy_new[kind][direction], 8, kind, d->ident, 1);

  // The points of a single-direction building are read from direction 0, but the picture cells
  // below still use the real direction, so each direction in use gets its own set from the same
  // file.
  const std::int32_t pd = d->SingleDirection ? 0 : direction;
  for (std::int32_t ph = 0; ph < d->nphases && ph <= world::kMaxBuildingPhase; ++ph) {
    const world::tdbphase* phase = d->phases[ph].get();
    if (phase == nullptr) continue;
    const world::tdbdir& pts = phase->dirs[pd];
    for (std::int32_t i = 0; i < pts.npoints && i <= world::kMaxPhasePoint; ++i) {
      const std::int32_t e = pts.points[i].efect;
      if (e < 0) {
        if (e < -3) continue;  // the palette preparation reports it
        // An effect of -2 fills animation cell 2 from the file of animation 2.
        if (priprav_gmz(building_anim_name(kind, -e, direction), pg_budovy_anim[kind][direction][-e],
                        pp_budovy_anim[kind][direction][-e], false))
          registry_palette(pp_budovy_anim[kind][direction][-e], 8, kind, d->ident, 1);
      } else if (e <= world::kMaxBuildingEfect && pg_budovy_efect[e] == nullptr) {
        // Effect sets are shared between building kinds by number, so the nullptr test above makes
        // the first building load them. The file name includes its extension, which is why the
        // load helpers are not used.
        pg_budovy_efect[e] = new TPicSet("buildings\\efects\\" + world::defbuildings.efects[e].filename, "");
      }
    }
  }
}

void priprav_obrazky_prekazky(world::tprekazka& object) {
  const std::int32_t e = object.sada;
  if (!pg_prostredi.in_range(e)) return;
  const world::tdefenviroment& d = world::defenviroments.enviroments[e];
  const std::string name = enviroment_name(e);
  // Trees and boulders differ in the register group, 4 against 5, and in the label. For other
  // types the cells stay nullptr.
  switch (d.envtype) {
    case world::envtype_single_tree:
      if (priprav_gmz(name, pg_prostredi[e], pp_prostredi[e], false)) {
        nacti_gms(name, pg_prostredi_stin[e], false);
        registry_palette(pp_prostredi[e], 4, 1, "STree: " + world::get_string(d.name), e);
      }
      break;
    case world::envtype_boulder:
    case world::envtype_boulder_shadow:
      if (priprav_gmz(name, pg_prostredi[e], pp_prostredi[e], false)) {
        nacti_gms(name, pg_prostredi_stin[e], false);
        registry_palette(pp_prostredi[e], 5, 1, "Boulder: " + world::get_string(d.name), e);
      }
      break;
    default: break;
  }
}

void priprav_obrazky_vozidla(world::TKQVehicle* vehicle) {
  if (vehicle == nullptr) return;
  world::TKQVehicle& v = *vehicle;
  // Writes to the vehicle itself: a chassis of 0 becomes 1 and stays so after the call.
  if (v.podvozek == 0) v.podvozek = 1;
  const std::int32_t p = v.podvozek;
  if (!pg_npodv.in_range(p)) return;
  const world::tdefchassis& ch = world::defvehicles.chassis[p];
  if (prepare_chassis(p)) {
    for (std::int32_t i = 1; i <= ch.nwheels && i <= 8; ++i) {
      const std::int32_t w = ch.wheels[i];
      if (!decltype(pg_kola)::in_range(w)) continue;
      const world::tdefwheel& wd = world::defvehicles.wheels[w];
      if (!wd.symbol.empty() && priprav_gmz(wheel_name(w), pg_kola[w], pp_kola[w], graphics_low_mode))
        registry_palette(pp_kola[w], 7, w, world::get_string(wd.symbol), 3);
    }
  }
  const std::int32_t m = v.motor;
  // The range test comes first, so a motor number outside 1 to 5 is skipped without reading the
  // engine table.
  if (pg_motory[p].in_range(m) && !world::defvehicles.engines[m].symbol.empty() &&
      priprav_gmz(engine_name(p, m), pg_motory[p][m], pp_motory[p][m], graphics_low_mode))
    registry_palette(pp_motory[p][m], 7, m, world::get_string(world::defvehicles.engines[m].name), 2);
  const std::int32_t c = v.controler;
  if (pg_rizeni[p].in_range(c)) {
    prepare_control(p, c);
    // Control 2 on a chassis of nation 2 also needs the pictures of control 1; list_vehicles
    // repeats this condition.
    if (c == 2 && ch.nation == 2) prepare_control(p, 1);
  }
  priprav_obrazky_zbrane_vozidla(&v);
}

void priprav_obrazky_zbrane_vozidla(world::TKQVehicle* vehicle) {
  if (vehicle == nullptr) return;
  const world::TKQVehicle& v = *vehicle;
  const std::int32_t z = v.zbran, p = v.podvozek;
  if (z == 0 || !pg_zbrane.in_range(z) || !pg_npodv.in_range(p)) return;
  const world::tdefweapon& d = world::defvehicles.weapons[z];
  if (d.symbol.empty()) return;
  // A weapon that looks the same on each chassis uses the shared set; the rest have one cell per
  // weapon and chassis, filled by the first vehicle with that pair.
  if (!d.modchassis) return priprav_obrazky_zbrane(z);
  if (!pg_modzbrane[z].in_range(p)) return;
  if (priprav_gmz(modweapon_name(z, p), pg_modzbrane[z][p], pp_modzbrane[z][p], graphics_low_mode))
    registry_palette(pp_modzbrane[z][p], 7, z, world::get_string(d.name), 2);
}

void priprav_obrazky_zbrane_budovy(world::TKQBuilding* building) {
  // A building without a weapon needs no test here, as the callee returns for 0.
  if (building != nullptr) priprav_obrazky_zbrane(building->zbran);
}

}  // namespace pictures
