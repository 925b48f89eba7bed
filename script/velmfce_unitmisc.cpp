/*
 * Turns script calls about single units and unit lists into changes of the shared world state. The
 * registration routine at the end binds script names to small lambdas, which take the arguments
 * from their slots, call a routine above and store its outcome in the result value. Units are
 * looked up by number at the time of the call and changed in place. Where something is derived
 * from a changed field, the refresh call comes after the write. List routines pass over numbers
 * that give no unit and carry on with the rest.
 */
#include "script/velmfce_unitmisc.h"

#include <algorithm>
#include <limits>
#include <string>

#include "foundation/exception.h"
#include "script/velm_events.h"
#include "script/velmfce_orders.h"
#include "script/velmfce_units.h"
#include "script/velmfunctions.h"
#include "script/velmglobaldata.h"
#include "script/velmvariables.h"
#include "simulation/umikrotasks.h"
#include "simulation/uwounds_attacks.h"
#include "world/u_map.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uexp.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ulookups.h"
#include "world/upower.h"
#include "world/urefresh.h"
#include "world/uview.h"
#include "world/u_unitgrid.h"

namespace script {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;
using world::unit_by_number;

namespace {

// The order code of forced invisibility (one character outside ASCII).
constexpr char kForceInvisibleCode = char(142);

// Values of a unit's Nevhodnost_cile entry for one attacking side. Normal is -1 and not 0, so
// clearing an entry to zero would put the unit first instead of back to normal.
constexpr std::int16_t kPriorityFirst = 0;
constexpr std::int16_t kPriorityNever = -2;
constexpr std::int16_t kPriorityNormal = -1;

// A name missing from the built-in table throws, which ends the registration there and leaves the
// entries after it unmade.
void enter(const char* name, tvelm_routine routine) { enter_velm_routine_by_name(name, routine); }

bool is_side(std::int32_t side) { return side >= 0 && side <= 8; }
bool is_skill(std::int32_t skill) { return skill >= 1 && skill <= 4; }

// The unit numbers of a script list, in order (any value read as an integer).
template <class F>
void for_each_entry(const tlist* list, F&& f) {
  // The link to the next node is read after f returns, so f must not free or relink the list. A
  // null list calls f not once, and a number listed twice is handed over twice.
  for (const tlist* n = list; n != nullptr; n = n->next) f(to_int(n->value));
}

// ---- Artefacts ------------------------------------------------------------------------

bool crate_holds(const TKQUnit& crate, std::int32_t artefact) {
  // The crate's stav1 is taken for an artefact number only after its type says artefact, so both
  // tests belong together.
  return crate.CrateType == world::mat_artefact && crate.stav1 == artefact;
}

// Whether a placed unit of the table holds the artefact; a unit of an
// unknown kind fails the consistency check and holds nothing.
bool unit_holds(const TKQUnit& u, std::int32_t artefact) {
  // The kinds record an artefact differently. A person's conese tells only that an artefact is
  // carried, so it answers to number 1 alone; a vehicle's cargo entry is compared with the number
  // itself, so an entry of 3 matches artefact 3.
  switch (u.FTyp) {
    case world::typ_human:
      return static_cast<const TKQHuman&>(u).conese == world::mat_artefact && artefact == 1;
    case world::typ_vehicle:
      return static_cast<const TKQVehicle&>(u).Kolik_ceho_veze[world::mat_artefact] == artefact;
    case world::typ_building:
      return false;
    case world::typ_unit:
      return crate_holds(u, artefact);
    default:
      world::consistency_failure("FindArtifact: Nonsense in unit structure.", "VELMFunctions", __LINE__);
      return false;
  }
}

// The value becomes an empty list first and the cursor starts null with it; passing the same
// cursor to both appends gives x, then y.
void set_position(tvalue& r, const TKQUnit& u) {
  empty_list(r);
  tlist* cursor = nullptr;
  add_int_at_end(r, cursor, u.xs);
  add_int_at_end(r, cursor, u.ys);
}

// ---- Contamination --------------------------------------------------------------------

bool contamination_running(std::int32_t x, std::int32_t y) {
  // Entries marked deleted can still hang in the list, so they are skipped. The type must match
  // too: the contamination started by impl_ArtContamination is another type and does not count
  // here.
  for (const simulation::tutok* a = simulation::utoky; a != nullptr; a = a->next)
    if (!a->deleted && a->typ == world::typutoku_Contamination && a->xh == x && a->yh == y) return true;
  return false;
}

// Takes a hex already known to be on the map, since it indexes the map at once. Numbers in specs
// start at 1, and the range test must stay ahead of the table read.
bool veverovo_deposit_at(std::int32_t x, std::int32_t y) {
  const std::int32_t n = world::hexes[y][x].spec;
  return n >= 1 && n <= std::min(world::nspecs, world::maxspecs) && world::specs[n].typ == world::spec_dodireza;
}

// ---- Selection --------------------------------------------------------------------------

void SelectUnits(const tlist* units) {
  // Adds to the selection: units selected before and not listed are left as they are.
  for_each_entry(units, [](std::int32_t n) {
    if (TKQUnit* u = unit_by_number(n)) world::view().SetSelected(*u, true);
  });
  // Runs once after the whole list, so the active unit is chosen from the finished selection.
  world::view().find_and_set_active_unit();
}

void DeselectUnits(const tlist* units) {
  for_each_entry(units, [](std::int32_t n) {
    TKQUnit* u = unit_by_number(n);
    if (u == nullptr) return;
    // The active unit is dropped before its mark goes, so the search after the loop does not start
    // with a unit that has just been deselected.
    if (world::ActiveUnit == u) world::ActiveUnit = nullptr;
    world::view().SetSelected(*u, false);
  });
  world::view().find_and_set_active_unit();
}

// ---- Experience and skills --------------------------------------------------------------

bool AddExperience(std::int32_t human, std::int32_t skill, std::int32_t points) {
  TKQHuman* h = world::as_human(unit_by_number(human));
  if (h == nullptr || !is_skill(skill)) return false;
  // The points are handed on as given, with no range test here.
  world::give_custom_experience(h, skill, points);
  return true;
}

bool SetPerfectExperience(std::int32_t human) {
  TKQHuman* h = world::as_human(unit_by_number(human));
  if (h == nullptr) return false;
  world::perfect_experiences(*h);
  return true;
}

bool CopySkills(std::int32_t from, std::int32_t to) {
  const TKQHuman* source = world::as_human(unit_by_number(from));
  TKQHuman* target = world::as_human(unit_by_number(to));
  if (source == nullptr || target == nullptr) return false;
  // Levels, bskills and experience are copied together, then the parameters of the target are
  // worked out from them; its class and attributes stay. Both people are checked first, so a
  // failed call leaves the target untouched.
  target->skills = source->skills;
  target->bskills = source->bskills;
  target->experiences = source->experiences;
  world::update_human_parameters(*target);
  return true;
}

// ---- Tasks and orders -------------------------------------------------------------------

bool RemoveTasks(const tlist* units) {
  // One missing unit makes the result false but does not stop the work: with units 5 and 7 present
  // and 6 absent, the list 5, 6, 7 wipes the tasks of 5 and 7 and gives false. An empty list gives
  // true.
  bool all = true;
  for_each_entry(units, [&](std::int32_t n) {
    TKQUnit* u = unit_by_number(n);
    if (u == nullptr) {
      all = false;
      return;
    }
    simulation::destroy_unit_tasks(u);
  });
  return all;
}

void ComForceInvisible(const tlist* units, bool append) {
  // VELMcomqueue is shared by the order built-ins, so the old value is put back on both ways out;
  // left set after an exception, it would make later orders queue as well. Without append the flag
  // keeps whatever value the caller had.
  const bool queue = VELMcomqueue;
  if (append) VELMcomqueue = true;
  try {
    impl_simple_command(units, kForceInvisibleCode);
  } catch (...) {
    VELMcomqueue = queue;
    throw;
  }
  VELMcomqueue = queue;
}

// ---- Campaign characters ----------------------------------------------------------------

// Runs the built-in of that name with the arguments as its routine reads them.
void run_builtin(tvalue& r, const char* name, tvelm_args& args) {
  // The caller must fill the argument slots in the layout of the routine it names. A known name
  // whose routine has not been entered yields a null pointer and ends in "not implemented".
  std::int32_t number = 0;
  if (!is_velm_fce(name, number)) throw foundation::Exception(std::string("no built-in named ") + name);
  const tvelm_routine routine = velm_routine(number);
  if (routine == nullptr) throw foundation::Exception("not implemented");
  routine(r, args);
}

}  // namespace

// ---- Routines ---------------------------------------------------------------------------

bool impl_set_target_priority(std::int32_t side, std::int32_t unit, std::int16_t priority) {
  TKQUnit* u = unit > 0 && is_side(side) ? unit_by_number(unit) : nullptr;
  if (u == nullptr) return false;
  u->Nevhodnost_cile[side] = priority;
  // Told after the write, so the unit grid takes note of the new priority.
  world::unitgrid_note(*u);
  return true;
}

void impl_FindArtifact(tvalue& r, std::int32_t artefact) {
  set_bool(r, false);
  // Number 0 must not reach the search: a vehicle whose artefact entry is 0 would match it and be
  // reported as the holder.
  if (artefact < 1) return;
  for (const world::tjednabedna* c = world::seznam_beden; c != nullptr; c = c->next)
    if (c->obj != nullptr && crate_holds(*c->obj, artefact)) return set_position(r, *c->obj);
  // Crates on the crate list come first, so a crate wins over a carrier. Among units the lowest
  // number wins, and those off the map are passed over.
  for (std::int32_t i = 1; i <= world::njednotek; ++i) {
    const TKQUnit* u = world::jednotky[i];
    if (u != nullptr && u->placed && unit_holds(*u, artefact)) return set_position(r, *u);
  }
}

bool impl_TeleportUnit(std::int32_t unit, std::int32_t x, std::int32_t y, std::int32_t range, bool effect) {
  if (world::invalid_hex(x, y)) return false;
  TKQUnit* u = unit_by_number(unit);
  if (u == nullptr || !u->placed) return false;
  // A person inside another unit is refused, and the next test leaves only people and vehicles.
  // The effect plays only after the move has succeeded.
  if (const TKQHuman* h = world::as_human(u); h != nullptr && h->jeuvnitr != nullptr) return false;
  if (world::as_human(u) == nullptr && world::as_vehicle(u) == nullptr) return false;
  if (!simulation::Teleport_unit(u, x, y, range)) return false;
  if (effect) world::view().Zapni_jednotce_spec_zvuk(*u, world::GameView::Teleportation);
  return true;
}

bool impl_Contaminate(std::int32_t side, std::int32_t x, std::int32_t y) {
  // The order of the tests matters: the hex must be known to be on the map before the deposit is
  // looked up in it. The last test keeps a deposit from being contaminated twice at once.
  if (!is_side(side) || world::invalid_hex(x, y) || !veverovo_deposit_at(x, y) || contamination_running(x, y))
    return false;
  // Works on a copy, so the shared base damage stays as it is for the next call. Scaling is in
  // percent and drops the fraction: a damage of 33 at 120 becomes 3960 / 100 = 39.
  world::tdamage damage = world::Contamination_Damage;
  const std::int32_t scale = world::get_upgrade_value(world::upgr_Contamination, side);
  for (std::int32_t& d : damage) d = d * scale / 100;
  simulation::Register_SpecAttack(world::Contamination_Duration, world::typutoku_Contamination, nullptr, damage, x, y,
                                  0);
  VELM_event3(SE_VevDepositContaminated, 0, x, y);
  return true;
}

bool impl_ArtContamination(std::int32_t x, std::int32_t y, std::int32_t percentage) {
  if (world::invalid_hex(x, y)) return false;
  // The product is taken in 64 bits: 30000000 percent of a duration of 1000 is 30000000000 before
  // the division, too much for 32 bits, though the resulting 300000000 fits.
  const std::int64_t ticks = std::int64_t(percentage) * world::VeverovoExplosion_Contamination_Duration / 100;
  // A share not above 0 registers an attack of no time, which the attack
  // pass counts down once and ends.
  const std::int64_t time = std::clamp<std::int64_t>(ticks, 0, std::numeric_limits<std::int32_t>::max());
  simulation::Register_SpecAttack(std::int32_t(time), world::typutoku_VeverovoExplosion_Contamination, nullptr,
                                  world::VeverovoExplosion_Contamination_Damage, x, y, 0);
  return true;
}

bool impl_SetBName(const tlist* units, std::string_view bname) {
  // Numbers without a unit do not affect the result here, unlike in RemoveTasks; only a unit that
  // is no building makes it false. The buildings in the list are renamed either way.
  bool all = true;
  for_each_entry(units, [&](std::int32_t n) {
    TKQUnit* u = unit_by_number(n);
    if (u == nullptr) return;
    TKQBuilding* b = world::as_building(u);
    if (b == nullptr) {
      all = false;
      return;
    }
    b->bname = bname;  // cut to its 20 characters
    world::info_zmeneno_test(b, false);
  });
  return all;
}

void impl_LoadCharacter(tvalue& r, std::string_view ident, std::int32_t cls, std::int32_t number) {
  tvelm_args a;
  a.s[0] = std::string(ident);
  const std::string id(ident);
  if (!test_global_character(id, false)) return run_builtin(r, "NewCharacter", a);
  // With fewer than two characters in the set, the number argument plays no part. A class below 1
  // means that none was asked for.
  if (get_global_character_set_size(id, false) < 2) {
    if (cls < 1) return run_builtin(r, "CreateCharacter", a);
    a.i[1] = cls;
    return run_builtin(r, "CreateCharacterWithClass", a);
  }
  // Without a number the whole set is created and the class is ignored: a set of 3 with class 2
  // and number 0 runs CreateCharacterSet. With a number, that takes slot 1 and the class moves to
  // slot 2.
  if (number < 1) return run_builtin(r, "CreateCharacterSet", a);
  a.i[1] = number;
  if (cls < 1) return run_builtin(r, "CreateOneCharacterFromSet", a);
  a.i[2] = cls;
  run_builtin(r, "CreateOneCharacterFromSetWithClass", a);
}

// Slots are numbered by argument position across all types, so the fifth argument of TeleportUnit
// is b[4] and the second of SetBName is s[1]. Built-ins that report nothing leave the result value
// alone.
void register_unitmisc_builtins() {
  enter("FindArtifact", [](tvalue& r, tvelm_args& a) { impl_FindArtifact(r, a.i[0]); });
  enter("PriorityAttack",
        [](tvalue& r, tvelm_args& a) { set_int(r, impl_set_target_priority(a.i[0], a.i[1], kPriorityFirst)); });
  enter("DoNotAttack",
        [](tvalue& r, tvelm_args& a) { set_int(r, impl_set_target_priority(a.i[0], a.i[1], kPriorityNever)); });
  enter("NormalAttack",
        [](tvalue& r, tvelm_args& a) { set_int(r, impl_set_target_priority(a.i[0], a.i[1], kPriorityNormal)); });
  enter("TeleportUnit", [](tvalue& r, tvelm_args& a) {
    set_bool(r, impl_TeleportUnit(a.i[0], a.i[1], a.i[2], a.i[3], a.b[4]));
  });
  enter("Contaminate", [](tvalue& r, tvelm_args& a) { set_bool(r, impl_Contaminate(a.i[0], a.i[1], a.i[2])); });
  enter("SelectUnits", [](tvalue&, tvelm_args& a) { SelectUnits(a.l[0]); });
  enter("DeselectUnits", [](tvalue&, tvelm_args& a) { DeselectUnits(a.l[0]); });
  enter("AddExperience", [](tvalue& r, tvelm_args& a) { set_bool(r, AddExperience(a.i[0], a.i[1], a.i[2])); });
  enter("RemoveTasks", [](tvalue& r, tvelm_args& a) { set_bool(r, RemoveTasks(a.l[0])); });
  // Shows the glow only and moves no unit.
  enter("EffectTeleport", [](tvalue& r, tvelm_args& a) {
    const bool on_map = world::valid_hex(a.i[0], a.i[1]);
    if (on_map) world::view().vybuch_warp(a.i[0], a.i[1], 1);
    set_bool(r, on_map);
  });
  enter("ArtContamination",
        [](tvalue& r, tvelm_args& a) { set_bool(r, impl_ArtContamination(a.i[0], a.i[1], a.i[2])); });
  enter("ComForceInvisible", [](tvalue&, tvelm_args& a) { ComForceInvisible(a.l[0], false); });
  enter("AddComForceInvisible", [](tvalue&, tvelm_args& a) { ComForceInvisible(a.l[0], true); });
  enter("SetBName", [](tvalue& r, tvelm_args& a) { set_bool(r, impl_SetBName(a.l[0], a.s[1])); });
  enter("SideShoot", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = a.i[0] > 0 ? unit_by_number(a.i[0]) : nullptr;
    set_int(r, u != nullptr ? u->strana_postrelila : -1);
  });
  enter("UnitShoot", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = a.i[0] > 0 ? unit_by_number(a.i[0]) : nullptr;
    set_int(r, u != nullptr ? u->kdo_postrelil : -1);
  });
  enter("SetUnitDisplayNumber", [](tvalue&, tvelm_args& a) {
    // Keeps the low 16 bits read as a signed number: 70000 is stored as 4464 and 40000 as -25536.
    if (TKQUnit* u = unit_by_number(a.i[0])) u->cislicko = std::int16_t(std::uint16_t(std::uint32_t(a.i[1])));
  });
  enter("CopySkills", [](tvalue& r, tvelm_args& a) { set_bool(r, CopySkills(a.i[0], a.i[1])); });
  enter("LoadCharacter", [](tvalue& r, tvelm_args& a) { impl_LoadCharacter(r, a.s[0], a.i[1], a.i[2]); });
  enter("SetPerfectExperience", [](tvalue& r, tvelm_args& a) { set_bool(r, SetPerfectExperience(a.i[0])); });
  enter("IsInvisible", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = unit_by_number(a.i[0]);
    set_bool(r, u != nullptr && u->activity == world::act_invisible);
  });
}

}  // namespace script
