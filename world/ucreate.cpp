// Unit creation: the common steps, people and their faces, vehicles and
// behemoths, crates, and the remote links of vehicles.  Buildings are in
// ucreate_buildings.cpp.
#include "world/ucreate.h"

#include <algorithm>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "world/fog_display.h"
#include "world/u_map.h"
#include "world/u_unitgrid.h"
#include "world/uchecks.h"
#include "world/ucreate_internal.h"
#include "world/udatstr_globals.h"
#include "world/uexp.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_names.h"
#include "world/umikroactions_place.h"
#include "world/umikrodata_grass.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/uscript_events.h"
#include "world/utick.h"
#include "world/uview.h"

namespace world {

// ---- Shared steps -----------------------------------------------------------------

namespace ucreate_detail {

// Gives units of every kind the same starting state. The creators of people, vehicles and crates
// run afterwards and overwrite what differs, such as the weapon direction of a person or the
// health of a crate. Home and next hex both start at the unit's own hex.
void set_common_fields(TKQUnit& u, const tunitcreate& cr, std::int16_t number, std::uint8_t side) {
  u.cislo = number;
  u.ident = cr.nident;
  u.placed = cr.nplaced;
  u.strana = side;
  u.narod = cr.nnat;
  u.smer = cr.sm;
  u.xs = cr.x;
  u.ys = cr.y;
  u.health = cr.nhp;

  u.odhrace = true;
  u.freemode = true;
  u.zavazeni = 4;
  u.domovx = u.xs;
  u.domovy = u.ys;
  u.freeukol = ' ';
  u.novacinnost = true;
  u.nfazi = 1;
  u.faze = 1;
  u.dalsix = u.xs;
  u.dalsiy = u.ys;
  u.smerpoh = 6;
  u.dalsismer = u.smer;
  u.nervozita = defml.nerv_base;
  u.lastnahrx = -1;
  u.lastnahry = -1;
  // Weapon directions count six steps for each step of the unit's facing, so facing 2 gives 12 and
  // facing 5 gives 30.
  u.zbran_smer = static_cast<std::int8_t>(6 * u.smer);
  u.kdo_postrelil = -1;
  u.strana_postrelila = -1;
  u.last_draw_xyz_update = -1000;
  u.zvuk = u.zvukstrelby = u.zvukSpec = u.zvukSpec2 = -1;
  u.Nevhodnost_cile.fill(-1);
}

void take_off_map(TKQUnit* u) {
  if (u != nullptr && u->placed) simulation::remove_unit(u, 1);
}

void put_on_map(TKQUnit* u) {
  if (u != nullptr && u->placed) simulation::place_unit(u, 1);
}

// The sum is made unsigned because a tick near the top of the 32-bit range would overflow a signed
// addition, which is undefined.
std::int32_t after_ticks(std::int32_t ticks) {
  return static_cast<std::int32_t>(std::uint32_t(world::tick) + std::uint32_t(ticks));
}

}  // namespace ucreate_detail

using namespace ucreate_detail;

// The number decides where the unit is registered: 0 asks for a free slot, a positive number takes
// that slot in `jednotky`, and a negative one puts the unit on the crate list instead. Returns
// nullptr when no slot is free, the number is too high, the slot is occupied or the kind is
// unknown, so callers must test the result.
TKQUnit* create_unit(const tunitcreate& cr, std::uint8_t kind, std::int16_t number) {
  jednotky_zmeneny = true;
  std::int32_t n = number;
  if (n == 0) {
    n = FindFreeUnitSlot();
    if (n == 0) {  // every number taken
      ZARN_ASSERT(false, "UUnits");
      return nullptr;
    }
  } else if (n > 0) {
    if (n > maxjednotek) {
      ZARN_ASSERT(false, "UUnits");
      return nullptr;
    }
    if (n > njednotek) njednotek = n;
  }
  if (n > 0 && jednotky[n] != nullptr) return nullptr;

  TKQUnit* u;
  switch (kind) {
    case typ_human: u = new TKQHuman; break;
    case typ_vehicle: u = new TKQVehicle; break;
    case typ_building: u = new TKQBuilding; break;
    case typ_unit: u = new TKQUnit; break;
    default:
      ZARN_ASSERT(false, "UUnits");
      return nullptr;
  }
  // A side outside 0..8 becomes 0; both -1 and 9 end up there.
  const std::uint8_t side = cr.side >= 0 && cr.side <= 8 ? static_cast<std::uint8_t>(cr.side) : 0;
  set_common_fields(*u, cr, static_cast<std::int16_t>(n), side);
  // Only negative numbers reach the else branch, because 0 has been replaced by a free slot or has
  // already returned.
  if (n > 0) {
    jednotky[n] = u;
    unitgrid_note(*u);
  } else
    seznam_beden = new tjednabedna{u, seznam_beden};
  return u;
}

// ---- People -------------------------------------------------------------------------

namespace {

std::int32_t skill_count() { return std::clamp<std::int32_t>(nskills, 0, 4); }

std::int32_t side_color(std::uint8_t side) {
  return decltype(defsides.sides)::in_range(side) ? defsides.sides[side].color : 0;
}

constexpr int kFaceStream = 13;  // the stream of rand_xichty

// `nzad` has two meanings. With `setexp` it holds experience points, and update_skills works from
// them; otherwise it holds bonuses added to the basic skills, and random_experiences runs once the
// skills are known.
void set_skills(TKQHuman& h, const thumancreate& cr) {
  const std::int32_t n = skill_count();
  for (std::int32_t s = 1; s <= n; ++s) h.bskills[s] = static_cast<std::uint8_t>(cr.nbsk[s]);
  if (cr.setexp) {
    for (std::int32_t s = 1; s <= n; ++s) h.experiences[s] = cr.nzad[s];
    update_skills(h);
  } else {
    for (std::int32_t s = 1; s <= n; ++s) {
      std::int32_t v = std::int32_t(h.bskills[s]) + cr.nzad[s];
      // A basic skill of 8 with a bonus of 4 would be 12 and is cut to 10, unless the record lifts
      // the limit.
      if (!cr.noskilllimit && v > 10) v = 10;
      h.skills[s] = static_cast<std::uint8_t>(v);
    }
    random_experiences(h);
  }
}

// Nation 1 from list 1, nation 2 from list 2 (desert warriors) or 3, nation
// 3 from list 4; an apeman of nation 0 a surname of list 1.
void generate_name(TKQHuman& h) {
  std::int32_t list = 0, sex = h.pohlavi, nat = 0;
  switch (h.narod) {
    case 1: list = 1; break;
    case 2: list = h.povolani == 11 ? 2 : 3; break;
    case 3: list = 4; break;
    case 0:
      if (get_class_type(h) == 6) {
        list = 1;
        sex = 1;
        nat = kSurnameOnlyNationality;
      }
      break;
    default: break;
  }
  // Other nations, and people of nation 0 outside class type 6, have no list and keep the empty
  // name.
  if (list == 0) return;
  std::string name;
  BioGetName(list, sex, nat, name);
  h.jmeno = name;
}

// Consumes `nlastmission` from the record and zeroes it there. For each mission strictly between
// the person's last one and the current one, skip_mission is called: last mission 3 and current
// mission 6 give calls for 4 and 5. A last mission of 0 skips nothing.
void set_experience_limits(TKQHuman& h, thumancreate& cr) {
  h.last_mission = static_cast<std::uint8_t>(cr.nlastmission);
  cr.nlastmission = 0;
  const std::int32_t n = skill_count();
  for (std::int32_t s = 1; s <= n; ++s) h.limits[s] = -1;
  constexpr auto in_table = [](std::int32_t m) { return decltype(mission_exp_limits)::in_range(m); };
  if (h.last_mission != 0 && mission_number > 0)
    for (std::int32_t m = h.last_mission + 1; m <= mission_number - 1; ++m)
      if (in_table(m)) skip_mission(h, m);
  h.last_mission = static_cast<std::uint8_t>(mission_number);
  // Overwrites the -1 set above, but only in a single-player mission that has a table entry. An
  // entry of 2 gives every skill a limit of 60.
  if (!Multiplayer && !skirmish && in_table(mission_number))
    for (std::int32_t s = 1; s <= n; ++s) h.limits[s] = 30 * mission_exp_limits[mission_number];
}

void regenerate(TKQHuman& h) { view().regenerate_portrait(h, is_animed(&h)); }

}  // namespace

// Keeps the first eight characters and drops the second of them, so "12345678" becomes "1345678".
// Signatures of one character or none come back unchanged.
std::string colorkod_from_signature(const std::string& signature) {
  std::string code = signature.substr(0, 8);
  if (code.size() >= 2) code.erase(1, 1);
  return code;
}

// Creates the unit, then fills in skills, face, voice, pictures, name and experience limits, and
// finally puts the person on the map or into a vehicle. The record is changed on the way: it gets
// the face seed that was used and loses its last mission, so a caller reusing it sees those new
// values. Returns nullptr if create_unit refuses.
TKQHuman* create_human(thumancreate& cr, bool dead) {
  ExclamationsOff quiet;
  auto* h = static_cast<TKQHuman*>(create_unit(cr.unitcr, typ_human, cr.unitcr.ncislo));
  if (h == nullptr) return nullptr;

  h->jmeno = cr.njmeno;
  h->pohlavi = cr.npoh;
  h->povolani = cr.npov;
  h->DeadUnit = dead;
  const std::uint8_t ct = get_class_type(*h);
  // Class types outside 1..4 are forced to sex 1. This must come before the face, voice and name
  // are made, as all three depend on the sex.
  if (ct < 1 || ct > 4) h->pohlavi = 1;
  h->dulezitost = cr.nimp;

  std::int32_t agr = cr.nagres;
  // -99 asks for a random value and must be caught before the clamp, which would turn it into -50.
  // A draw of 30 gives -20; a given value of 80 is cut to 50.
  if (agr == -99) agr = foundation::rand_create(100) - 50;
  h->agresivita = std::clamp<std::int32_t>(agr, -50, 50);
  h->AktivniUtok = 1;

  for (std::int32_t a = 1; a <= 2; ++a) h->attr[a] = static_cast<std::int16_t>(cr.nattr[a]);
  set_skills(*h, cr);

  // The face, made with the face stream seeded from the record.
  h->portret = nullptr;
  // Type 2 marks a face that already has its portrait, and initialize_human_face sets it after
  // generating one. No portrait is at hand here, so such a face is generated again from its seed.
  h->typxichtu = cr.ntypxichtu == 2 ? 0 : cr.ntypxichtu;
  bool restore_seed = false;
  std::int32_t saved_seed = 0;
  if (h->typxichtu == 0) {
    if (cr.nrandomseed != 0) {
      // With a seed in the record the stream is only borrowed: its state is saved here and put
      // back once the traits are read, so rebuilding a known face does not shift the faces made
      // later.
      saved_seed = foundation::randomseeds[kFaceStream];
      foundation::set_randseed(kFaceStream, cr.nrandomseed);
      restore_seed = true;
    } else {
      // A seed of 0 in the record means none was given, so the stream may not stand at 0 when its
      // state is stored. The stored state lets the same face be made again.
      if (foundation::randomseeds[kFaceStream] == 0) foundation::set_randseed(kFaceStream, 1);
      cr.nrandomseed = foundation::randomseeds[kFaceStream];
    }
  }
  h->randomseed = cr.nrandomseed;
  if (h->typxichtu == 0) {
    h->galery.clear();
    h->cxichtu = 0;
    initialize_human_face(h, nullptr);
  } else if (h->typxichtu == 1) {
    h->galery = cr.ngalery;
    h->cxichtu = cr.ncxichtu;
    initialize_human_face(h, nullptr);
  }
  if (GameView::PortraitTraits traits; h->portret != nullptr && view().portrait_traits(*h, traits)) {
    h->barvakuze = traits.skin;
    h->barvavlasu = traits.hair;
    h->colorkod = colorkod_from_signature(traits.signature);
    h->chlavy = h->colorkod.empty() ? 0 : static_cast<std::uint8_t>(h->colorkod.view()[0] - '0');
    h->Voice = traits.voice;
  }
  if (restore_seed) foundation::set_randseed(kFaceStream, saved_seed);
  Assign_human_voice(h);

  h->jeuvnitr = cr.njeuvnitr;
  h->plizi = cr.nplizi;
  h->cimbude = h->charge = h->koliknese = h->TrvaniUkolu = 0;
  h->RemoteCount = 0;
  h->cislo_stavby = h->conese = 0;
  h->zbran_smer = 0;
  h->anim_telo = 1;
  h->anim_telo_smer = h->anim_telo_rychlost = h->anim_telo_doba = 0;
  h->leva_noha = true;
  h->telopal = h->hlavapal = h->padpal = h->dummypal = nullptr;
  h->velikost = two_hexes_long(h->povolani, h->plizi) ? 2 : 1;
  h->tvar = nullptr;
  h->je_cilem = nullptr;
  h->maxhealth = full_health;
  h->Herec = cr.herec;

  view().priprav_obrazky_cloveka(h);
  view().priprav_paletu_pro_cloveka(h);
  update_human_parameters(*h);

  if (h->jmeno.empty()) generate_name(*h);
  set_experience_limits(*h, cr);

  // A person inside something has no home hex. -1 in `domovx` marks this, and `domovy` then holds
  // the number of the unit he is in, replacing the hex set by the common step.
  if (h->jeuvnitr != nullptr && !loading) {
    h->domovx = -1;
    h->domovy = h->jeuvnitr->cislo;
  }
  // A person with no container goes on the map. One inside a vehicle becomes its driver, and the
  // vehicle takes his side, so its grid entry, colours and the fog are brought up to date. Inside
  // any other unit nothing more is done here.
  if (h->placed) {
    if (h->jeuvnitr == nullptr) {
      simulation::place_unit(h, 1);
    } else if (auto* v = as_vehicle(h->jeuvnitr)) {
      v->driver = h;
      v->strana = h->strana;
      unitgrid_note(*v);
      view().prebarvi_vozidlo(*v);
      simulation::zmena_zobr_fogu();
    }
  }
  return h;
}

// Draws a voice only if the portrait traits left it at 0. Sex 1 gets odd numbers and the others
// even ones, with 10 added for nation 3: a draw of 1 gives 3 or 4, or 13 and 14 for nation 3.
// Class type 6 ends with 255 whatever was set before.
void Assign_human_voice(TKQHuman* h) {
  if (h == nullptr) return;
  if (h->Voice == 0) {
    const std::int32_t r = foundation::rand_hlasky(3);
    std::int32_t v = h->pohlavi == 1 ? 2 * r + 1 : 2 * r + 2;
    if (h->narod == 3) v += 10;
    h->Voice = static_cast<std::uint8_t>(v);
  }
  if (get_class_type(*h) == 6) h->Voice = 255;
}

// True for everyone outside multiplayer, even for a null pointer; in multiplayer only for people
// of the side `ktery_hrac`.
bool is_animed(const TKQHuman* h) { return !Multiplayer || (h != nullptr && h->strana == ktery_hrac); }

// `typxichtu` selects the source: 0 generates a face from the seed and then switches to 2, 1 takes
// one from the gallery, and 2 adopts the portrait passed in, which the other types ignore. If no
// portrait results, the preparation is skipped.
void initialize_human_face(TKQHuman* h, pictures::TXichtPortret* portrait) {
  if (h == nullptr) return;
  const bool important = important_character(*h);
  const std::int32_t color = side_color(h->strana);
  switch (h->typxichtu) {
    case 0:
      if (h->pohlavi < 1 || h->pohlavi > 3) {
        consistency_failure("UUnits.initialize_human_face: bad sex", "UUnits", __LINE__);
        return;
      }
      h->portret = view().random_face(h->pohlavi, h->randomseed, h->narod, h->strana, important, color,
                                      h->povolani);
      h->typxichtu = 2;
      break;
    case 1:
      h->portret = view().face_from_gallery(h->galery, h->cxichtu, h->narod, h->strana, important,
                                            color, h->povolani);
      break;
    case 2: h->portret = portrait; break;
    default: break;
  }
  if (h->portret == nullptr) return;
  view().prepare_portrait(*h, is_animed(h));
}

// Reads the side from the person, so `strana` must hold the new side before the call. The portrait
// stays the same object and is only recoloured and regenerated.
void change_human_side(TKQHuman* h) {
  if (h == nullptr || h->portret == nullptr) return;
  view().portrait_side_color(*h, side_color(h->strana));
  regenerate(*h);
}

// Both colour and clothes come from the person's current fields, so the class must be changed
// before this call.
void change_human_face(TKQHuman* h) {
  if (h == nullptr || h->portret == nullptr) return;
  view().portrait_side_color(*h, side_color(h->strana));
  view().portrait_new_clothes(*h, Getpov_fnames(h->povolani));
  regenerate(*h);
}

void change_human_face_background(TKQHuman* h) {
  if (h == nullptr || h->portret == nullptr) return;
  std::int32_t class_type = 0;
  // A class outside the table leaves the type at 0 and so gets the ordinary background.
  if (decltype(defhumans.classes)::in_range(h->povolani))
    class_type = static_cast<std::uint8_t>(defhumans.classes[h->povolani].class_type);
  if (class_type == 7 || class_type == 8)
    view().face_critter_iface(*h, h->povolani, h->strana);
  else
    view().face_background_iface(*h, important_character(*h), h->strana);
  regenerate(*h);
}

// ---- Vehicles -----------------------------------------------------------------------

namespace {

// Tank and fuel of an engine.
void fill_tank(TKQVehicle& v, std::int32_t nfuel) {
  // -1 stands for an engine without a tank here; its fuel is then left alone by the calculation
  // below.
  std::int32_t tank = -1;
  switch (v.motor) {
    case motor_spalovaci: tank = 100000; break;
    case motor_solarni: tank = 10000; break;
    case motor_veverovy:
      v.maxfuel = 0;
      // This engine has no capacity, but a fuel of 1 keeps `out_of_fuel` false.
      v.fuel = 1;
      break;
    default: break;
  }
  if (tank >= 0) {
    v.maxfuel = tank;
    // A negative `nfuel` is an absolute amount and a positive one a percentage: with a tank of
    // 100000, -2500 gives 2500 and 50 gives 50000. The 64-bit product avoids overflow before the
    // division.
    const std::int64_t amount = nfuel < 0 ? -std::int64_t(nfuel) : std::int64_t(tank) * nfuel / 100;
    v.fuel = static_cast<std::int32_t>(static_cast<std::uint32_t>(amount));
  }
  v.out_of_fuel = v.fuel == 0;
}

struct BehemothPart {
  std::int32_t weapon, dx, direction, dy;
};
constexpr BehemothPart kBehemothParts[9] = {{56, 1, 4, -1},  {56, 1, 14, 2},  {56, -1, 22, 1},
                                            {56, -1, 32, -2}, {57, 2, 8, 1},   {57, -2, 26, -1},
                                            {58, 0, 0, 0},   {58, 0, 12, 0},  {58, 0, 24, 0}};

}  // namespace

// Refuses an unusable chassis before create_unit runs, so a refusal registers nothing. After that
// come the equipment, the fuel, the driver, the pictures and parameters, and last the map and the
// parts of a behemoth.
TKQVehicle* create_vehicle(const tvehiclecreate& cr) {
  if (cr.chas == 0) return nullptr;
  // Chassis 15 is only accepted as another number for 31; the vehicle stores 31.
  const std::int32_t chassis = cr.chas == 15 ? 31 : cr.chas;
  if (!decltype(defvehicles.chassis)::in_range(chassis)) return nullptr;
  // An entry the rules never filled has no vehicle kind: the vehicle would
  // get no control, engine or weapon and a defence of 0.
  if (defvehicles.chassis[chassis].vehicle_type == 0) return nullptr;
  ExclamationsOff quiet;
  auto* v = static_cast<TKQVehicle*>(create_unit(cr.unitcr, typ_vehicle, cr.unitcr.ncislo));
  if (v == nullptr) return nullptr;

  const tdefchassis& def = defvehicles.chassis[chassis];
  v->podvozek = static_cast<std::uint8_t>(chassis);
  v->velikost = def.unit_size;
  v->typ_pohybu = def.movement_type;
  v->typ_vozidla = def.vehicle_type;
  v->nuvnitr = 0;
  v->uvnitr.fill(nullptr);
  // Only the combined kind takes engine, control and weapon from the record. Behemoths and animals
  // get fixed ones, whatever the record says.
  switch (v->typ_vozidla) {
    case typvozidla_kombinovane:
      v->motor = static_cast<std::uint8_t>(cr.eng);
      v->controler = static_cast<std::uint8_t>(cr.con);
      v->zbran = static_cast<std::uint8_t>(cr.weap);
      break;
    case typvozidla_behemoth:
      v->motor = motor_veverovy;
      v->controler = controler_computer;
      v->zbran = 59;
      break;
    case typvozidla_zvire:
      v->narod = 0;
      v->motor = motor_veverovy;
      v->controler = controler_desertrider;
      v->zbran = 61;
      break;
    default: break;
  }

  v->druh_otaceni =
      decltype(defvehicles.weapons)::in_range(v->zbran) ? defvehicles.weapons[v->zbran].rotate_type : 0;
  v->fazi_otaceni = v->typ_pohybu == movement_Foot ? 24 : v->typ_vozidla == typvozidla_behemoth ? 36 : 16;
  v->zbran_rychlost = -1;
  v->obrazek = 1;
  v->maxhealth = full_health;
  v->nastup_vystup = 0;
  v->driver = cr.nbuderidic;
  v->Remote_driver = nullptr;
  v->Kolik_ceho_veze.fill(0);
  fill_tank(*v, cr.nfuel);

  // A weapon that turns starts in line with the hull, so facing 3 gives 18; the others start at 0.
  // The target direction is set equal, so the weapon has no turn to make at first.
  const bool turns = v->druh_otaceni == rotatetype_firm || v->druh_otaceni == rotatetype_free ||
                     v->druh_otaceni == rotatetype_free_gyro || v->typ_vozidla == typvozidla_behemoth;
  v->zbran_smer = turns ? static_cast<std::int8_t>(6 * v->smer) : 0;
  v->zbran_cilsmer = v->zbran_smer;

  view().init_kour_vozidla(v, 0, 12);
  v->leva_noha = true;
  v->anim_kola = 0;
  v->podvpal = v->zbranpal = v->motorpal = v->rizenipal = nullptr;

  if (v->driver != nullptr) {
    v->strana = v->driver->strana;
    // create_unit noted the vehicle with the side from the record, so it is noted again once the
    // driver's side replaces it.
    unitgrid_note(*v);
    if (auto* d = as_human(v->driver)) {
      // The person found on the vehicle's ground gets in: his body, marks
      // and sight leave the map, and a step he was taking ends.
      if (d->placed && d->jeuvnitr == nullptr && !loading) {
        simulation::remove_unit_correctly(d, 1);
        d->activity = 0;
      }
      d->jeuvnitr = v;
      simulation::hide_inside(*d);
    }
  }

  view().priprav_obrazky_vozidla(v);
  view().priprav_paletu_pro_vozidlo(v);
  update_vehicle_parameters(*v);
  if (v->placed) simulation::place_unit(v, 1);

  // Parts are made only for a new behemoth, not while loading. Part i goes into slot i + 1,
  // filling slots 1 to 9; a slot holds nullptr when its part could not be created.
  if (v->typ_vozidla == typvozidla_behemoth && !loading)
    for (int i = 0; i < 9; ++i) {
      const BehemothPart& p = kBehemothParts[i];
      v->BehemothWeapons[i + 1] = CreateBehemothWeapon(v, p.weapon, p.dx, p.direction, p.dy);
    }
  return v;
}

// A part is a vehicle with its own unit number that is never placed on the map here. Its hex is
// the behemoth's plus the offset turned by the facing: dx 1 and dy -1 add the first column of
// `rotx` and `roty` and subtract the second.
TKQVehicle* CreateBehemothWeapon(TKQVehicle* behemoth, std::int32_t weapon, std::int32_t dx,
                                 std::int32_t direction, std::int32_t dy) {
  if (behemoth == nullptr) return nullptr;
  const std::uint8_t s = behemoth->smer;
  // The facing indexes the rotation tables, so it is checked before they are read.
  if (s > 5) range_check_failed(s, 0, 5);
  tvehiclecreate cr;
  cr.chas = 26;
  cr.eng = motor_veverovy;
  cr.con = controler_computer;
  cr.nfuel = 100;
  cr.weap = weapon;
  cr.unitcr.sm = s;
  cr.unitcr.side = behemoth->strana;
  cr.unitcr.nnat = 3;
  cr.unitcr.nhp = full_health;
  cr.unitcr.ncislo = 0;
  cr.unitcr.nplaced = false;
  cr.unitcr.x = behemoth->xs + rotx[s][0] * dx + rotx[s][1] * dy;
  cr.unitcr.y = behemoth->ys + roty[s][0] * dx + roty[s][1] * dy;
  TKQVehicle* part = create_vehicle(cr);
  if (part == nullptr) return nullptr;
  part->WeaponDirection = static_cast<std::int8_t>(direction);
  part->WeaponDX = static_cast<std::int8_t>(dx);
  part->WeaponDY = static_cast<std::int8_t>(dy);
  // In a part, slot 1 points back to the behemoth, whereas in the behemoth it holds the first
  // part.
  part->BehemothWeapons[1] = behemoth;
  part->zbran_cilsmer = static_cast<std::int16_t>(6 * s);
  return part;
}

TKQVehicle* CreateBehemoth(std::int32_t x, std::int32_t y, std::uint8_t facing, std::int32_t side) {
  tvehiclecreate cr;
  cr.chas = 25;
  cr.unitcr.nplaced = true;
  cr.unitcr.x = x;
  cr.unitcr.y = y;
  cr.unitcr.sm = facing;
  cr.unitcr.side = side;
  cr.unitcr.nnat = 3;
  cr.unitcr.nhp = full_health;
  cr.nfuel = 100;
  cr.unitcr.ncislo = 0;
  // The test needs the filled record and comes before creation, so a refusal takes no unit number.
  if (!can_create_vehicle(cr)) return nullptr;
  TKQVehicle* v = create_vehicle(cr);
  if (v != nullptr) slapni_na_travu(v, v->xs, v->ys, v->smer);
  return v;
}

// ---- Crates -------------------------------------------------------------------------

TKQUnit* create_crates(const tcratecreate& cr) {
  // Crates are plain units, and the values set below replace those of the common step. A negative
  // number in the record puts the crate on the crate list.
  TKQUnit* u = create_unit(cr.unitcr, typ_unit, cr.unitcr.ncislo);
  if (u == nullptr) return nullptr;
  u->ident.clear();
  u->zavazeni = 4;
  u->velikost = 1;
  u->stav1 = cr.nkolik;
  u->stav2 = cr.nstav2;
  u->strana = 0;
  u->viditelnost = 0;
  u->rychlost = 0;
  u->max_dosah_utoku = 0;
  u->obrana = 5;
  u->health = 200;
  u->maxhealth = 200;
  u->CrateType = cr.nCrateType;

  const std::int32_t p = Prediction_Dispersal;
  if (p > 0) {
    std::int32_t dx = foundation::rand_create(p + 1) - p;
    std::int32_t dy = foundation::rand_create(p + 1) - p;
    // If the shifted hex is off the map, both offsets change sign: -2 and -1 become 2 and 1.
    if (invalid_hex(u->xs + dx, u->ys + dy)) {
      dx = -dx;
      dy = -dy;
    }
    u->CrateDX = static_cast<std::int8_t>(dx);
    u->CrateDY = static_cast<std::int8_t>(dy);
  } else {
    u->CrateDX = u->CrateDY = 0;
  }
  if (u->CrateType == mat_oil) u->utok = OilBarrel_Damage;

  u->placed = true;
  // `stav2` becomes -1 for a crate that is simply there, or the tick at which a timed state ends.
  // A prediction is also marked as not placed, so it stays off the map, while a materialising
  // crate is placed at once.
  if (!cr.nmater) {
    u->stav2 = -1;
  } else if (cr.nPrediction) {
    u->stav2 = after_ticks(Prediction_Duration);
    u->placed = false;
  } else {
    u->stav2 = after_ticks(Materialization_Delay + 5);
  }
  if (u->placed) simulation::place_unit(u, 0);
  // The event is sent for predictions too, and its last value tells a timed crate (1) from one
  // that is simply there (0).
  events::VELM_event5(events::SE_CrateSpawn, u->cislo, u->xs, u->ys, u->stav1, cr.nmater ? 1 : 0);
  return u;
}

// ---- Remote control -------------------------------------------------------------------

namespace {

// The order matters: the vehicle leaves the map with its old parameters and returns with the new
// ones.
void refresh_on_map(TKQVehicle* v) {
  take_off_map(v);
  update_vehicle_parameters(*v);
  put_on_map(v);
}

}  // namespace

// The link is set first and kept only if UpdateRemoteCount accepts it. Any earlier link is dropped
// beforehand and is not restored after a refusal, and the vehicle is refreshed in both cases.
bool LinkVehicleToHuman(TKQVehicle* vehicle, TKQHuman* human) {
  if (vehicle == nullptr || human == nullptr || vehicle->controler != controler_radar) return false;
  UnlinkVehicle(vehicle);
  vehicle->Remote_driver = human;
  const bool linked = UpdateRemoteCount(*human);
  if (!linked) vehicle->Remote_driver = nullptr;
  info_zmeneno = true;
  jednotky_zmeneny = true;
  refresh_on_map(vehicle);
  return linked;
}

bool UnlinkVehicle(TKQVehicle* vehicle) {
  if (vehicle == nullptr || vehicle->controler != controler_radar || vehicle->Remote_driver == nullptr)
    return false;
  // The operator is remembered because the vehicle's pointer must be cleared before his count is
  // updated.
  TKQHuman* const operator_ = vehicle->Remote_driver;
  vehicle->Remote_driver = nullptr;
  UpdateRemoteCount(*operator_);
  info_zmeneno = true;
  jednotky_zmeneny = true;
  refresh_on_map(vehicle);
  return true;
}

// The link is stored in the vehicle, so finding a person's vehicles takes a scan of all unit
// numbers in use. Vehicles that are not placed keep their link.
void UnlinkVehiclesFromHuman(TKQHuman* human) {
  if (human == nullptr) return;
  for (std::int32_t i = 1; i <= njednotek; ++i) {
    auto* v = as_vehicle(jednotky[i]);
    if (v != nullptr && v->placed && v->controler == controler_radar && v->Remote_driver == human)
      UnlinkVehicle(v);
  }
}

}  // namespace world
