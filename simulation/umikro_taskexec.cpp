/*
 * Runs the head of a unit's task list through three stages: a validity check, a conversion of some
 * kinds into others, and the action itself. The stages share the unit's `ukol`, `activity`, `plan`
 * and `Expire`, and their order matters, because the check also writes to the task and the
 * conversion may replace or remove it. Handlers that finish at once read what they need, start an
 * activity or change the world, and then take the task off, so the next task waits for a later
 * run. A kind not listed in the two big switches counts as valid for a non-building and sends the
 * unit on a going step.
 */
#include "simulation/umikro_taskexec.h"

#include "world/uscript_events.h"
#include "simulation/gameengine.h"
#include "simulation/umikro_production.h"
#include "simulation/umikroai_idle.h"
#include "simulation/umikrotasks.h"
#include "simulation/uwounds_attacks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/ucargo.h"
#include "world/ucommands.h"
#include "world/ucreate.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_game.h"
#include "world/umikroactions_place.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/uview.h"

namespace simulation {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::unit_at;
using world::TKQVehicle;

namespace {

// Kinds 130 and 131 are negative where char is signed (130 is stored as -126), so the switches go
// through this cast to match their case labels.
unsigned char kind_of(const tukol& t) { return static_cast<unsigned char>(t.druh); }

bool is_building(const TKQUnit& u) { return u.Typ() == world::typ_building; }

// Gives -1 when the unit does not convert to a building, so callers can compare the kind without a
// type test of their own.
std::int32_t building_kind(const TKQUnit* u) {
  const TKQBuilding* b = world::as_building(u);
  return b != nullptr ? world::get_kind(b->druh) : -1;
}

bool store_kind(std::int32_t k) { return k == world::b_depot || k == world::b_warehouse || k == world::b_fort; }

bool human_of_class(const TKQUnit& u, std::int32_t c) {
  const TKQHuman* h = world::as_human(&u);
  return h != nullptr && h->povolani == c;
}

// The result is null for a human outside, for one sitting in a vehicle and for a unit that is not
// human, so a non-null result means a human inside a building.
TKQBuilding* building_of(TKQUnit& u) {
  TKQHuman* h = world::as_human(&u);
  return h != nullptr ? world::as_building(h->jeuvnitr) : nullptr;
}

// The fog index the unit's side looks through; -1 outside the hex tables.
std::int32_t fog_index(const TKQUnit& u) {
  if (!world::side_fog.in_range(u.strana)) return -1;
  // The result indexes `jakvidet` and `kdokolikvidi`, so a table entry outside 0 to 8 is turned
  // into -1 and callers test the sign before they index.
  const std::int32_t f = world::side_fog[u.strana];
  return f >= 0 && f <= 8 ? f : -1;
}

bool hex_seen(const TKQUnit& u, std::int32_t x, std::int32_t y) {
  const std::int32_t f = fog_index(u);
  // The tests run left to right: the fog index and the coordinates are proved good before the hex
  // table is read, row first. A side without a fog index sees no hex.
  return f >= 0 && world::valid_hex(x, y) && world::hexes[y][x].jakvidet[f] > 0;
}

// The unit on the hex when the unit's side sees it.
TKQUnit* seen_unit_at(const TKQUnit& u, std::int32_t x, std::int32_t y) {
  TKQUnit* t = unit_at(x, y);
  const std::int32_t f = fog_index(u);
  return t != nullptr && f >= 0 && t->kdokolikvidi[f] > 0 ? t : nullptr;
}

bool may_attack_units(const TKQUnit& u) {
  const auto typ = u.Typ();
  // Only a vehicle or a building can fail here, through a base weapon that does not fire; a human
  // passes whatever the weapon.
  return !((typ == world::typ_vehicle || typ == world::typ_building) &&
           world::is_nonfiring_base_weapon(world::unit_base_weapon(u)));
}

bool attack_kind_hits_ground(std::uint8_t k) {
  switch (k) {
    case 4: case 6: case 7: case 12: case 19: case 23: return true;
    default: return false;
  }
}

// The occupant works with the building: a mechanic in a factory, a
// scientist in a laboratory, while the building works or has a task.
bool works_inside(TKQUnit& u) {
  const TKQBuilding* b = building_of(u);
  if (b == nullptr) return false;
  const std::int32_t a = b->activity;
  const bool working = a == world::act_factory_construct || a == world::act_research || a == world::act_stand_by;
  if (!working && b->ukol == nullptr) return false;
  const std::int32_t k = world::get_kind(b->druh);
  if (k == world::b_workshop || k == world::b_factory) return human_of_class(u, world::class_mechanic);
  if (k >= world::b_lab && k <= world::b_lab_full) return human_of_class(u, world::class_scientist);
  return false;
}

// '>': the filer of the served request still has something to wait for.
bool request_still_wanted(TKQUnit& u) {
  // The validity check of '>' has a side effect: once the filer has neither a task nor the factory
  // activity, the request is released here, just before the caller drops the task. A missing
  // request is reported and handled the same way.
  const ai::tzadost* r = u.plnena_zadost;
  if (r != nullptr && r->ci != nullptr && (r->ci->ukol != nullptr || r->ci->activity == world::act_factory_inside))
    return true;
  if (r == nullptr) world::view().editor_warning("Chyba v ukolUhni: plnena_zadost=nil!");
  vyhoveno_zadosti(&u);
  return false;
}

// 's': a trip to the crates on a hex.
bool crate_trip_valid(TKQUnit& u, tukol& t) {
  if (is_building(u)) return false;
  const TKQUnit* there = unit_at(t.cilxs, t.cilys);
  // A target hex the side cannot see keeps the trip valid, since only a seen hex can show that the
  // crates are gone.
  bool valid = !hex_seen(u, t.cilxs, t.cilys) || (there != nullptr && there->Typ() == world::typ_unit);
  if (!valid) {
    // With the crates seen to be gone, the trip still goes on unless three things hold together:
    // another task follows, the unit has already been near the hex (`param2` is 1) and it carries
    // nothing.
    t.param1 = 0;
    valid = !(t.dalsi != nullptr && t.param2 == 1 && !world::unit_carry(u, true));
  }
  // The mark is set after the test above has read it, so coming within one hex counts from the
  // next check on. A unit that arrives to find nothing therefore keeps the task for one more
  // check.
  if (valid && world::vzdalenost(u.xs, u.ys, t.cilxs, t.cilys) <= 1) t.param2 = 1;
  return valid;
}

// ---- Acting at once ----------------------------------------------------------------

void fire_charge(TKQUnit& u) {
  TKQHuman* h = world::as_human(&u);
  if (h == nullptr) {
    remove_first_task(&u, false);
    return;
  }
  // The charge number is a 1-based index into `specs`. Only an entry with a negative `typ` is
  // switched to 0; one already at 0 or above stays as it is.
  if (h->charge >= 1 && h->charge <= world::nspecs && world::specs.in_range(h->charge) &&
      world::specs[h->charge].typ < 0)
    world::specs[h->charge].typ = 0;
  remove_first_task(&u, false);
  h->charge = 0;
}

// As in the other handlers that take `t`, the parameter refers to the very task that is removed at
// the end, so its fields must be read before `remove_first_task`.
void play_animation(TKQUnit& u, const tukol& t) {
  // An animation type outside the table plays nothing.
  if (world::anim_nfazi.in_range(t.param1)) {
    u.activity = world::act_animate;
    u.typanim = t.param1;
    u.nfazi = world::anim_nfazi[t.param1];
    u.faze = 0;
    u.novacinnost = true;
  }
  remove_first_task(&u, false);
}

void link_remote(TKQVehicle* vehicle, TKQHuman* op) {
  // The conditions are ordered so that linking is tried only with both units present and a human
  // able to take one more vehicle; the blackouts are refreshed only after a link succeeded.
  if (vehicle != nullptr && op != nullptr && world::Unit_can_control_next_remote_vehicle(*op) &&
      world::LinkVehicleToHuman(vehicle, op))
    world::view_blackouts();
}

TKQHuman* human_numbered(std::int32_t n) {
  // Unit numbers start at 1. A number out of range gives null, which `link_remote` ignores, so the
  // task is then simply used up.
  return n >= 1 && n <= world::maxjednotek ? world::as_human(world::jednotky[n]) : nullptr;
}

void use_artifact(TKQUnit& u, const tukol& t) {
  const auto& uses = world::artifact_use[u.strana];
  if (uses.in_range(t.param1)) {
    const std::int32_t state = uses[t.param1].state;
    if (state >= 2 && state <= 15)
      world::events::VELM_event5(world::events::SE_ArtifactUsed, u.strana, t.param1, t.cilxs, t.cilys, 0);
  }
  remove_first_task(&u, false);
}

// Hold mode makes the current hex the unit's home, while free mode leaves the old home alone. A
// unit that is not ready gets the free flag but keeps its previous `zavazeni`.
void set_mode(TKQUnit& u, bool free) {
  u.freemode = free;
  if (free) {
    if (world::unit_ready(u)) u.zavazeni = 3;
  } else {
    u.zavazeni = 4;
    u.domovx = u.xs;
    u.domovy = u.ys;
  }
  world::info_zmeneno_test(&u, true);
  if (world::ActiveUnit != nullptr) {
    world::MikroParams[u.strana].SelectedFree = free;
    world::MikroParams[u.strana].SelectedHold = !free;
  }
  remove_first_task(&u, false);
}

void become_invisible(TKQUnit& u, const tukol& t) {
  if (world::Unit_can_be_invisible(u)) {
    world::view().Zapni_jednotce_spec_zvuk(u, world::GameView::MakeInvisible);
    u.activity = world::act_make_invisible;
    // The parameter moves into the activity's own field because the task is removed below while
    // the activity is still to run.
    u.cincilx = t.param1;
    u.faze = 0;
    u.nfazi = world::InvisibleDelay;
    u.novacinnost = true;
  }
  remove_first_task(&u, false);
}

void self_destruct(TKQUnit& u) {
  // The flag lets the attack be registered once, for the next tick. It also makes the validity
  // check reject further 'K' tasks.
  if (!u.SelfDestruction) {
    Register_SpecAttack(tick + 1, typ_selfdestruction, &u, world::SelfDestruction_Damage, u.xs, u.ys, 6);
    u.SelfDestruction = true;
  }
  remove_first_task(&u, false);
}

void turn_to_target(TKQUnit& u, const tukol& t) {
  // A target object wins over the stored hex, so the unit turns to where the object stands now.
  const std::int32_t x = t.cilobj != nullptr ? t.cilobj->xs : t.cilxs;
  const std::int32_t y = t.cilobj != nullptr ? t.cilobj->ys : t.cilys;
  if (u.placed) {
    // The unit is off the map while its facing changes, so that the placing test does not meet the
    // unit itself. If the new facing does not fit, the old one comes back before the unit is put
    // down again.
    remove_unit(&u, 0);
    const std::uint8_t old = u.smer;
    u.smer = static_cast<std::uint8_t>(world::urci_smer(u.xs, u.ys, x, y));
    if (!can_place_unit(&u)) u.smer = old;
    place_unit(&u, 0);
  }
  // As the last task it stays, so an idle unit turns again on later runs and follows a moving
  // target; a task queued behind it ends that.
  if (t.dalsi != nullptr) remove_first_task(&u, false);
}

void wait_ticks(TKQUnit& u, const tukol& t) {
  u.activity = world::act_wait;
  // A wait below 1 falls back to 35 phases: 0 gives 35, while 100 gives 100.
  u.nfazi = t.param1 < 1 ? 35 : t.param1;
  u.faze = 0;
  u.novacinnost = true;
  remove_first_task(&u, false);
}

void leave_operator(TKQUnit& u) {
  if (TKQVehicle* v = world::as_vehicle(&u)) world::UnlinkVehicle(v);
  CheckActiveUnit(u);
  world::view_blackouts();
  remove_first_task(&u, false);
}

void take_operator(TKQUnit& u, const tukol& t) {
  TKQVehicle* v = world::as_vehicle(&u);
  TKQHuman* op = world::as_human(t.cilobj);
  if (v != nullptr && op != nullptr && world::Unit_can_control_next_remote_vehicle(*op) &&
      world::LinkVehicleToHuman(v, op)) {
    // The vehicle is tested for becoming the active unit only after the link stands, and only when
    // no unit is active and the player has it selected.
    if (world::ActiveUnit == nullptr && u.selected != 0 && world::unit_can_be_active(u))
      world::view().set_active_unit(u);
    world::view_blackouts();
  }
  remove_first_task(&u, false);
}

// A building sends its occupants out.
void empty_building(TKQBuilding& b, bool all) {
  // Occupants are numbered from 1, and the range test stops the loop should the count exceed the
  // array. They only receive a task here and leave when their own executor runs it.
  for (std::int32_t i = 1; i <= b.nuvnitr && b.uvnitr.in_range(i); ++i) {
    TKQUnit* occ = b.uvnitr[i];
    if (occ == nullptr) continue;
    // Without `all`, an occupant whose first task is already 'u' is skipped, so a repeated order
    // does not pile up exits.
    if (all || occ->ukol == nullptr || occ->ukol->druh != 'u') pridej_okamzity_ukol(occ, b.odhrace)->druh = 'u';
  }
}

void forget_delivery(TKQUnit& u) {
  if (TKQBuilding* b = world::as_building(&u); b != nullptr && b->transport != nullptr) {
    b->transport = nullptr;
    b->transport_mat = 0;
  }
  remove_first_task(&u, false);
}

// ---- Conversions -------------------------------------------------------------------

// The trip out of a vehicle to look for work: the human gets 'U', '/', 'E'.
void trip_out_of_vehicle(TKQUnit& u) {
  TKQHuman* h = world::as_human(&u);
  TKQVehicle* v = h != nullptr ? world::as_vehicle(h->jeuvnitr) : nullptr;
  // The task may sit with the human inside or with the vehicle itself; in the second case the
  // driver is the one who makes the trip.
  if (TKQVehicle* self = world::as_vehicle(&u)) {
    v = self;
    h = world::as_human(self->driver);
  }
  // Saved before the removal, so that the new tasks carry the flag the unit had while the old task
  // was still first.
  const bool by_player = u.odhrace;
  remove_first_task(&u, false);
  if (h == nullptr || v == nullptr) return;
  // When the vehicle's own first task is also a backslash, that one will queue the trip, and
  // queuing it here as well would send the human out twice.
  if (v->ukol != nullptr && v->ukol->druh == '\\') return;
  // Each task is inserted at the head, so they are queued in reverse: after 'E', '/' and 'U' the
  // list reads 'U', '/', 'E' and then the older tasks. 'E' carries the vehicle as its target.
  tukol* back = pridej_okamzity_ukol(h, by_player);
  back->druh = 'E';
  back->cilobj = v;
  pridej_okamzity_ukol(h, by_player)->druh = '/';
  pridej_okamzity_ukol(h, by_player)->druh = 'U';
}

// Converts the first task where its kind asks; false when the executor
// ends here.  After 131 and the backslash the task now first is acted on.
bool convert_first_task(TKQUnit& u) {
  tukol& t = *u.ukol;
  switch (kind_of(t)) {
    case '{':
      u.domovx = u.xs;
      u.domovy = u.ys;
      return true;
    case '}':
      // The kind changes only once the side sees a unit on the hex; until then '}' stays and the
      // unit keeps going there. 'e' is chosen if that unit can be captured as a building,
      // otherwise 'A'.
      if (TKQUnit* there = seen_unit_at(u, t.cilxs, t.cilys)) {
        t.druh = world::UnitCanProcessCommand(&u, there, world::com_capture_building, true, false) ? 'e' : 'A';
        t.cilobj = there;
      }
      return true;
    case static_cast<unsigned char>(ukol_everybody_out): {
      const bool by_player = u.odhrace;
      remove_first_task(&u, false);
      if (building_of(u) != nullptr) {
        pridej_okamzity_ukol(&u, by_player)->druh = 'u';
      } else if (TKQBuilding* b = world::as_building(&u)) {
        empty_building(*b, true);
      }
      return true;
    }
    case 's':
      // The whole rest of the list is searched, not just the next task: with 's', 'M', 'm' the
      // first task becomes 'C' because of the 'm' at the end.
      for (const tukol* n = t.dalsi; n != nullptr; n = n->dalsi)
        if (n->druh == '5' || n->druh == 'm' || n->druh == 'v') {
          t.druh = 'C';
          break;
        }
      return true;
    case '6':
      // `param1` holds the type of unit expected on the hex, so a seen unit of another type leaves
      // the task as it is.
      if (TKQUnit* there = seen_unit_at(u, t.cilxs, t.cilys); there != nullptr && there->Typ() == t.param1) {
        u.plan = 0;
        t.druh = 'A';
        t.cilobj = there;
      }
      return true;
    case '<':
      if (TKQBuilding* b = world::as_building(&u)) {
        // A zero `param1` cancels the delivery. Either way the task is used up, and false keeps
        // the task behind it from being acted on in this run. For a unit that is not a building
        // the kind stays and leads to a going step.
        if (t.param1 != 0 && t.cilobj != nullptr) {
          b->transport = t.cilobj;
          b->transport_mat = static_cast<std::uint8_t>(t.param1);
        } else {
          b->transport = nullptr;
        }
        remove_first_task(&u, false);
        return false;
      }
      return true;
    case '\\':
      trip_out_of_vehicle(u);
      return true;
    default:
      return true;
  }
}

// ---- Acting by kind ----------------------------------------------------------------

void act_on_first_task(TKQUnit& u) {
  // Fetched afresh, since the conversion may have removed the task that was first before it.
  tukol& t = *u.ukol;
  switch (kind_of(t)) {
    case '*': fire_charge(u); return;
    case '-': play_animation(u, t); return;
    case '7':
      link_remote(world::as_vehicle(t.cilobj), human_numbered(t.param1));
      remove_first_task(&u, false);
      return;
    case '8':
      if (TKQVehicle* v = world::as_vehicle(t.cilobj)) world::UnlinkVehicle(v);
      world::view_blackouts();
      remove_first_task(&u, false);
      return;
    case '9': use_artifact(u, t); return;
    case ';':
      world::events::VELM_event1(world::events::SE_VelmEvent, t.param1);
      remove_first_task(&u, false);
      return;
    case 'D': leave_operator(u); return;
    case 'F': set_mode(u, true); return;
    case 'H': set_mode(u, false); return;
    case 'I': become_invisible(u, t); return;
    case 'K': self_destruct(u); return;
    case 'R': turn_to_target(u, t); return;
    case 'S': wait_ticks(u, t); return;
    case 'Z':
    case 'z':
      world::ChangeActiveAttack(u, t.druh == 'Z' ? 2 : 1);
      remove_first_task(&u, false);
      return;
    case 'd': take_operator(u, t); return;
    case 'm':
      world::UnloadCargo(u);
      remove_first_task(&u, false);
      return;
    case 'y': forget_delivery(u); return;
    case '_':
    case 'x':
      remove_first_task(&u, false);
      return;
    case 'u':
      if (TKQBuilding* b = world::as_building(&u)) {
        empty_building(*b, false);
        remove_first_task(&u, false);
      } else {
        pln_ukol_v_budove(u);
      }
      return;
    case '2': case '3': case 'W': case 'b': case 'i': case 'j': case ']':
      production_task(u);
      return;
    case '!':
    case static_cast<unsigned char>(ukol_take_remote):
      pln_ukol_v_budove(u);
      return;
    case 'U': case 'c': case 'w':
      act_in_place(u);
      return;
    // Kinds without an action stay first until something else removes them.
    case ' ': case '4': case '[':
    case 39: case '(': case ')': case '.': case '0': case '1': case ':': case '=': case '?': case '@': case 'J':
    case '`':
      return;
    default:
      // A building that gets here does nothing and keeps the task first.
      if (!is_building(u)) going_step(u);
      return;
  }
}

}  // namespace

bool HasAttackGround(const TKQUnit& unit) {
  if (const TKQVehicle* v = world::as_vehicle(&unit)) {
    return world::defvehicles.weapons.in_range(v->zbran) && world::defvehicles.weapons[v->zbran].attack.attackGround;
  }
  if (const TKQBuilding* b = world::as_building(&unit)) {
    const world::tdefbuilding* def = world::building_def(b->druh);
    return def != nullptr && def->attack.attackGround;
  }
  return false;
}

bool zkontroluj_aktualnost_ukolu(TKQUnit* unit) {
  if (unit == nullptr || unit->ukol == nullptr) return true;
  TKQUnit& u = *unit;
  tukol& t = *u.ukol;
  const bool building = is_building(u);
  // The static casts below rely on `FTyp` naming the real class of the object.
  const std::uint8_t cls = u.FTyp;
  const TKQHuman* human = cls == world::typ_human ? static_cast<const TKQHuman*>(&u) : nullptr;
  const TKQVehicle* vehicle = cls == world::typ_vehicle ? static_cast<const TKQVehicle*>(&u) : nullptr;
  switch (kind_of(t)) {
    case '!': return building_of(u) != nullptr;
    case '%': case '&': return human_of_class(u, world::class_bazooker);
    case '*': return world::unit_can_fire_charges(u);
    case '2': case '3': {
      const std::int32_t k = building_kind(&u);
      return k >= world::b_breastwork && k <= world::b_turret;
    }
    case '4':
      // A wait without a length lasts until another task is queued behind it.
      if (t.param1 == 0) return t.dalsi == nullptr;
      // Zero in `param2` means the wait has not started, so the first check stores the tick. With
      // `param1` 100 and a first check at tick 5000, the task holds up to tick 5099 and is dropped
      // at 5100.
      if (t.param2 == 0) t.param2 = tick;
      // The sum is taken in 64 bits so that a large length plus a late tick cannot overflow.
      return std::int64_t{tick} < std::int64_t{t.param1} + t.param2;
    case '6': case '}':
      // The order lapses only when the side sees the hex and finds it empty; an unseen hex keeps
      // it valid.
      return !(hex_seen(u, t.cilxs, t.cilys) && unit_at(t.cilxs, t.cilys) == nullptr);
    case '7': case '8':
      return building_kind(&u) == world::b_control_tower ||
             (vehicle != nullptr && world::unit_base_weapon(u) == world::ar_control_tower);
    case '9': case 'W': case '_': case 'b': case 'i': case 'j': case 'x': case 'y': return building;
    case '<':
      // For a building, both ends of the delivery must be a depot, a warehouse or a fort.
      return !building || (store_kind(building_kind(&u)) && store_kind(building_kind(t.cilobj)));
    case '>': return request_still_wanted(u);
    case 'A': return may_attack_units(u);
    case 'B': case 'f': return world::unit_can_build(u);
    case 'C': case 'N': return world::unit_can_carry(u);
    case 'D': case 'd': return vehicle != nullptr && vehicle->controler == world::controler_radar;
    case 'G': return world::Unit_can_contaminate(u);
    case 'I': return world::Unit_can_be_invisible(u);
    case 'K': return vehicle != nullptr && u.narod == 2 && !u.SelfDestruction;
    case 'L': return world::Unit_can_PlaceTeleportExit(u);
    // A human already sitting in the target has arrived, so the task is dropped.
    case 'M': return !building && !(human != nullptr && t.cilobj != nullptr && human->jeuvnitr == t.cilobj);
    case 'O': return true;
    case 'Q': return world::unit_is_mechanical(u);
    case 'T': return world::Unit_can_tame(u, nullptr);
    case 'Y': return human_of_class(u, world::class_engineer) || human_of_class(u, world::class_apeman_engineer);
    case 'Z': case 'z': return human_of_class(u, world::class_desert_warior);
    case '[': return works_inside(u);
    case ']': return building && world::as_building(t.cilobj) != nullptr;
    // Valid as the last task or in front of a patrol task; an ordinary order queued behind it ends
    // it.
    case '^': case '~': return t.dalsi == nullptr || t.dalsi->patrol;
    case 'c': case 'w': return world::unit_can_crawl(u);
    case 'g': return world::Unit_can_PlaceHiddenCamera(u);
    case 'h': return world::unit_can_help_build(u, t.cilobj);
    case 'k': return world::Unit_can_hack(u) && t.cilobj != nullptr && t.cilobj->strana != u.strana;
    case 'l': return world::unit_can_heal(u);
    case 'm': return world::unit_carry(u, true);
    case 'n': return human_of_class(u, world::class_sniper);
    case 'o': return world::unit_can_repair_building(u, t.cilobj);
    case 'p': return world::unit_can_place_charges(u);
    case 'r': return world::unit_can_repair(u);
    case 's': return crate_trip_valid(u, t);
    case 'u': return building || building_of(u) != nullptr;
    // Holds only while nothing follows and the unit still has a plan, so a new order or a cleared
    // plan ends it.
    case '{': return t.dalsi == nullptr && u.plan != 0;
    case '|':
      return may_attack_units(u) && (attack_kind_hits_ground(u.typ_utoku) || HasAttackGround(u));
    case static_cast<unsigned char>(ukol_take_remote):
      return human != nullptr && world::as_vehicle(t.cilobj) != nullptr;
    case static_cast<unsigned char>(ukol_everybody_out): return human != nullptr;
    default: return !building;
  }
}

namespace {

// False when a patrol task was dropped and the task now first is not valid
// either: that one is dropped in a later tick and must not be acted on now.
bool drop_invalid_tasks(TKQUnit& u) {
  while (u.ukol != nullptr && !zkontroluj_aktualnost_ukolu(&u)) {
    // The route and the expiry tick belonged to the dropped task and must not carry over to the
    // next one.
    u.plan = 0;
    u.Expire = 0;
    // At most one patrol task is dropped per run, because the function returns right after it.
    if (u.ukol->patrol) {
      remove_first_task(&u, true);
      return zkontroluj_aktualnost_ukolu(&u);
    }
    remove_first_task(&u, false);
  }
  return true;
}

void act_on_tasks(TKQUnit& u) {
  if (building_of(u) != nullptr) {
    pln_ukol_v_budove(u);
    return;
  }
  // This call may give the unit a task or start an activity, so both are tested only afterwards.
  // If an activity has started, the task waits until the unit is idle again.
  jestli_nemas_zadny_ukol_tak_si_neco_vymysli(u);
  if (u.ukol == nullptr || u.activity != 0) {
    u.Expire = 0;
    return;
  }
  // The list is tested again because the conversion can empty it, for instance when a backslash
  // was the only task.
  if (!convert_first_task(u) || u.ukol == nullptr) return;
  act_on_first_task(u);
}

}  // namespace

void pln_ukol(TKQUnit* unit) {
  if (unit == nullptr) return;
  if (!drop_invalid_tasks(*unit)) return;
  act_on_tasks(*unit);
}

void pln_ukol_unready(TKQUnit* unit, std::string_view kinds) {
  if (unit == nullptr) return;
  // Dropping comes before the test of the kind, so an invalid first task goes even if it is not
  // among `kinds`. A unit left without a task returns here and is not asked to find work of its
  // own.
  if (!drop_invalid_tasks(*unit) || unit->ukol == nullptr || kinds.find(unit->ukol->druh) == std::string_view::npos) return;
  act_on_tasks(*unit);
}

}  // namespace simulation
