/*
 * Turns the script's creation contexts into units and puts existing units on the map or takes them
 * off. A create call copies VELMuc into the kind's context, adapts the record to what the rules
 * define, asks the world's check and hands the record to the factory. A placement call writes a
 * position into an unplaced unit, derives a building's attached parts, tests the fit and ends in
 * place_unplaced_unit; remove_placed_unit is the way back. The contexts are shared globals that
 * survive the call, so the building calls must put back the kinds they translate.
 */
#include "script/velmfce_create.h"

#include <algorithm>
#include <cstdint>

#include "foundation/urandom.h"
#include "script/uservices.h"
#include "script/velmfunctions.h"
#include "script/velmvariables.h"
#include "simulation/gameengine.h"
#include "simulation/ugame_removal.h"
#include "simulation/umikrotasks.h"
#include "world/detmath.h"
#include "world/ubases.h"
#include "world/uchecks.h"
#include "world/ucreate.h"
#include "world/udatstr_globals.h"
#include "world/udestroy.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ulasers.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/umikrodata_grass.h"
#include "world/uareasel.h"
#include "world/upower.h"
#include "world/u_map.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/ushapes.h"
#include "world/uview.h"

namespace script {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

namespace {

// Picks of one random placement; the last is taken untested.
constexpr std::int32_t kPlacementRounds = 100;
// Draw pairs a random hex of an area's mask may cost before the pick gives up.

// Building kinds whose placement relinks the side's factory extensions.
bool relinks_extensions(std::int32_t kind) { return kind == 2 || kind == 3 || (kind >= 16 && kind <= 25); }
// Kinds whose ntyp1 and ntyp2 also hold building kinds, so prepare_building translates these two
// and restore_building puts them back.
bool is_lab_kind(std::int32_t kind) { return kind >= 6 && kind <= 8; }
// The kind whose type stands in for a lab module the nation has no type for.
constexpr std::int32_t kLabBasic = 9;

// The ranges are tested before the table is indexed, so a class of 0 or a nation of 4 from a
// script counts as undefined.
bool human_defined(std::int32_t klass, std::int32_t nation, std::int32_t sex) {
  if (klass < 1 || klass > 99 || nation < 0 || nation > 3 || sex < 1 || sex > 2) return false;
  return world::defhumans.classes[klass].defined[nation][sex];
}

// A hex of the area's mask; a non-empty area that gave no hex after every
// pick is reported.
void random_hex_in_area(std::int32_t area, std::int32_t& x, std::int32_t& y) {
  // A negative x after the pick means no hex was found. An unknown area or an empty mask stays
  // silent; a mask with at least one set byte is reported, since there the picks merely ran out.
  select_random_hex_in_area(area, x, y);
  if (x >= 0 || area < 1 || area > world::nareas || world::areas[area] == nullptr) return;
  const world::tselection* s = world::areas[area]->sel;
  if (s == nullptr || std::none_of(s->data.begin(), s->data.end(), [](std::uint8_t b) { return b != 0; })) return;
  runtime_error(akt_thread, "No hex of area " + std::to_string(area) + " found in " +
                                std::to_string(kAreaPickAttempts) + " picks");
}

// A building's two attached parts from its position and facing.
void derive_attached_parts(TKQUnit& u) {
  // The parts lie on opposite sides of the building, each two steps away in neighbouring
  // directions. With facing 4 the first part goes along directions 5 and 0 and faces 1, the second
  // along 2 and 3 and faces 4. This must run after every change of xs, ys or smer, before the fit
  // is tested. Units other than buildings pass through unchanged.
  TKQBuilding* b = world::as_building(&u);
  if (b == nullptr) return;
  const std::int32_t s = b->smer % 6;
  auto step = [](std::int32_t d) { return std::size_t(d % 6); };
  // Two steps from a hex at an end of the 32-bit range stay at that end, off the map.
  auto two_steps = [](std::int32_t v, std::int32_t d1, std::int32_t d2) {
    // The sum is formed in 64 bits because a 32-bit addition could overflow before the clamp sees
    // it.
    return world::clamp32(std::int64_t{v} + d1 + d2);
  };
  b->smer1 = std::uint8_t((s + 3) % 6);
  b->xs1 = two_steps(b->xs, world::dxh[step(s + 1)], world::dxh[step(s + 2)]);
  b->ys1 = two_steps(b->ys, world::dyh[step(s + 1)], world::dyh[step(s + 2)]);
  b->smer2 = std::uint8_t(s);
  b->xs2 = two_steps(b->xs, world::dxh[step(s + 4)], world::dxh[step(s + 5)]);
  b->ys2 = two_steps(b->ys, world::dyh[step(s + 4)], world::dyh[step(s + 5)]);
}

// A unit stands only where its own hex is on the map: a shape wholly off
// the map would fit anywhere, even at the ends of the integer range.
bool fits_on_map(TKQUnit* u) { return world::valid_hex(u->xs, u->ys) && simulation::can_place_unit(u); }

// A placed unit counts as absent here, so the placement built-ins fail on it instead of placing it
// twice.
TKQUnit* unplaced_unit(std::int32_t number) {
  TKQUnit* u = world::unit_by_number(number);
  return u != nullptr && !u->placed ? u : nullptr;
}

// The random placements: `pick` writes a hex into the unit's position.
template <class Pick>
bool place_at_random(std::int32_t number, bool materialisation, Pick pick) {
  // The picks go straight into the unit's own position. When no round succeeds the unit stays
  // unplaced and keeps what the last pick wrote, so its stored position is not the one it had
  // before the call.
  TKQUnit* u = unplaced_unit(number);
  if (u == nullptr) return false;
  for (std::int32_t round = 1; round <= kPlacementRounds; ++round) {
    pick(u->xs, u->ys);
    derive_attached_parts(*u);
    if (round < kPlacementRounds && fits_on_map(u)) {
      place_unplaced_unit(number, materialisation);
      return true;
    }
  }
  return false;
}

// The building context prepared for a creation or its check: the common
// part copied (with the placement of CreateAndPlaceBuildingXYD) and the
// requested kinds turned into the nation's building types.  False, with the
// kinds put back, when the nation has no building of the kind.
struct tbuilding_request {
  // The kinds as the script set them, kept while VELMbc holds the nation's types.
  std::int32_t kind = 0;
  std::uint8_t kind1 = 0, kind2 = 0;
};

// On true the caller must call restore_building once it is done with VELMbc; on false the kinds
// are already as they were.
bool prepare_building(tbuilding_request& req, bool place, std::int32_t x, std::int32_t y, std::int32_t direction) {
  world::tbuildingcreate& bc = VELMbc;
  // The whole common part is overwritten first, so the placement fields below have to be set after
  // this copy.
  bc.unitcr = VELMuc;
  if (place) {
    bc.unitcr.nplaced = true;
    bc.unitcr.x = x;
    bc.unitcr.y = y;
    bc.unitcr.sm = std::uint8_t(direction);
  }
  req.kind = bc.ntyp;
  req.kind1 = bc.ntyp1;
  req.kind2 = bc.ntyp2;
  const std::int32_t type = world::try_find_building(req.kind, bc.unitcr.nnat);
  if (type <= 0) {
    bc.ntyp = req.kind;
    return false;
  }
  bc.ntyp = type;
  if (is_lab_kind(req.kind)) {
    // A module kind without a type in this nation falls back to the basic lab's type, and to 0
    // when that is missing as well. The clamp keeps the result within the byte that ntyp1 and
    // ntyp2 hold.
    auto module = [&](std::uint8_t kind) {
      std::int32_t t = world::try_find_building(kind, bc.unitcr.nnat);
      if (t <= 0) t = world::try_find_building(kLabBasic, bc.unitcr.nnat);
      return std::uint8_t(std::clamp(t, 0, 255));
    };
    bc.ntyp1 = module(req.kind1);
    bc.ntyp2 = module(req.kind2);
  }
  return true;
}

void restore_building(const tbuilding_request& req) {
  VELMbc.ntyp = req.kind;
  if (is_lab_kind(req.kind)) {
    VELMbc.ntyp1 = req.kind1;
    VELMbc.ntyp2 = req.kind2;
  }
}

std::int32_t create_building_from_context(bool place, std::int32_t x, std::int32_t y, std::int32_t direction) {
  tbuilding_request req;
  // Without a type for the nation nothing was checked or built, so there is no shape to free and
  // the answer is 0.
  if (!prepare_building(req, place, x, y, direction)) return 0;
  std::int32_t result = 0;
  std::int32_t code = 0;
  if (world::can_create_building(VELMbc, true, code, false)) {
    if (TKQBuilding* b = world::create_building(VELMbc)) {
      world::slapni_na_travu(b, b->xs, b->ys, b->smer);
      result = b->cislo;
      // The saved kind decides here, as VELMbc.ntyp still holds the type. The power of the base is
      // resolved after the extensions are relinked, and only when the new building belongs to a
      // base.
      if (relinks_extensions(req.kind)) world::update_extensions(b->strana);
      if (b->base > 0) world::resolve_power(b->base);
    }
  }
  world::destroy_shape(VELMbc.nbudetvar);  // a refused site may keep its footprint
  restore_building(req);
  return result;
}

}  // namespace

// ---- People, vehicles, buildings -------------------------------------------------------

bool IsAnimalClass(std::int32_t klass) { return klass >= 12 && klass <= 21; }

// Three passes, each giving up more of the request: another sex in the same nation, then another
// nation with the same sex, then any pair. If a class is defined only for nation 3 and sex 1, a
// request for nation 1 and sex 2 fails the first two passes and the third finds it. The class
// itself is not changed, and a class with no definition leaves the nation as it was.
void FindValidHuman() {
  world::thumancreate& hc = VELMhc;
  const std::int32_t klass = hc.npov;
  if (hc.npoh != 1 && hc.npoh != 2) hc.npoh = 1;
  for (std::uint8_t sex = 1; sex <= 2; ++sex)
    if (human_defined(klass, hc.unitcr.nnat, sex)) {
      hc.npoh = sex;
      return;
    }
  for (std::uint8_t nation = 0; nation <= 3; ++nation)
    if (human_defined(klass, nation, hc.npoh)) {
      hc.unitcr.nnat = nation;
      return;
    }
  for (std::uint8_t nation = 0; nation <= 3; ++nation)
    for (std::uint8_t sex = 1; sex <= 2; ++sex)
      if (human_defined(klass, nation, sex)) {
        hc.unitcr.nnat = nation;
        hc.npoh = sex;
        return;
      }
}

std::int32_t CreateHuman() {
  world::thumancreate& hc = VELMhc;
  hc.unitcr = VELMuc;
  // These two fields are derived anew for each person: the seed goes back to 0, and the face kind
  // is 1 when a gallery name is set, otherwise 0.
  hc.nrandomseed = 0;
  hc.ntypxichtu = hc.ngalery.empty() ? 0 : 1;
  if ((hc.npoh != 1 && hc.npoh != 2) || !human_defined(hc.npov, hc.unitcr.nnat, hc.npoh)) FindValidHuman();
  std::int32_t result = 0;
  // A class or nation beyond the table of defined people is refused.
  const bool in_table = hc.npov >= 1 && hc.npov <= 99 && hc.unitcr.nnat <= 3;
  // The table test stands first so that the short circuit keeps an undefined class or nation from
  // the creation check. The check applies only to a person created on the map. In multiplayer a
  // person without a side is refused unless the class is an animal's.
  const bool refused = !in_table || (hc.unitcr.nplaced && !world::can_create_human(hc)) ||
                       (world::Multiplayer && hc.unitcr.side <= 0 && !IsAnimalClass(hc.npov));
  if (!refused)
    if (TKQHuman* h = world::create_human(hc, false)) result = h->cislo;
  // The switch holds for one creation and is cleared after a refusal too, so it cannot leak into
  // the next person.
  hc.noskilllimit = false;
  return result;
}

// An unplaced vehicle skips the creation check, as it takes up no hex yet.
std::int32_t CreateVehicle() {
  world::tvehiclecreate& vc = VELMvc;
  vc.unitcr = VELMuc;
  if (vc.unitcr.nplaced && !world::can_create_vehicle(vc)) return 0;
  const TKQVehicle* v = world::create_vehicle(vc);
  return v != nullptr ? v->cislo : 0;
}

std::int32_t CreateBuilding() { return create_building_from_context(false, 0, 0, 0); }

// The placed flag is dropped afterwards, whether or not a building was made, so the context does
// not stay marked as placed.
std::int32_t CreateAndPlaceBuildingXYD(std::int32_t x, std::int32_t y, std::int32_t direction) {
  const std::int32_t result = create_building_from_context(true, x, y, direction);
  VELMbc.unitcr.nplaced = false;
  return result;
}

// Runs the same preparation and check as the real creation, so both agree on the translated types.
// The shape the check may leave in nbudetvar is freed here, since no creation follows. A failed
// preparation needs neither step.
bool CanCreateBuildingXYD(std::int32_t x, std::int32_t y, std::int32_t direction) {
  tbuilding_request req;
  bool ok = false;
  if (prepare_building(req, true, x, y, direction)) {
    std::int32_t code = 0;
    ok = world::can_create_building(VELMbc, true, code, false);
    world::destroy_shape(VELMbc.nbudetvar);
    restore_building(req);
  }
  VELMbc.unitcr.nplaced = false;
  return ok;
}

// ---- Placing and removing ------------------------------------------------------------

void place_unplaced_unit(std::int32_t number, bool materialisation) {
  TKQUnit* u = world::unit_by_number(number);
  if (u == nullptr || u->placed) return;
  TKQHuman* h = world::as_human(u);
  // A person inside another unit has no hex of his own; his container stands on the map for him.
  if (h != nullptr && h->jeuvnitr != nullptr) return;
  u->nadvou = false;
  world::update_unit_parameters(*u);
  // For a unit on its own these fields hold the hex where it was placed. PlaceHumanInUnit uses the
  // same pair differently: -1 and the container's number.
  u->domovx = u->xs;
  u->domovy = u->ys;

  // This branch returns before `placed` is set, so a predicted person is still unplaced after the
  // call and stav2 holds the tick he is due.
  if (materialisation && h != nullptr && HumanPrediction) {
    u->stav2 = simulation::tick + world::Prediction_Duration;
    std::int32_t dx = 0, dy = 0;
    const std::int32_t d = world::Prediction_Dispersal;
    if (d > 0) {
      // The draws give offsets from -d up, towards lower coordinates. If the marker would fall off
      // the map both offsets change sign together: -3, -1 becomes 3, 1. The x draw has to stay
      // before the y draw to keep the creation stream in step.
      dx = foundation::rand_create(d + 1) - d;
      dy = foundation::rand_create(d + 1) - d;
      if (world::invalid_hex(u->xs + dx, u->ys + dy)) {
        dx = -dx;
        dy = -dy;
      }
    }
    // The marker offsets are bytes: a dispersal of 128 turned round stays at 127.
    u->CrateDX = std::int8_t(std::clamp(dx, -128, 127));
    u->CrateDY = std::int8_t(std::clamp(dy, -128, 127));
    return;
  }

  simulation::place_unit_extra_correctly(u, 1);
  world::jednotky_zmeneny = true;
  u->placed = true;
  TKQVehicle* v = world::as_vehicle(u);
  // A driver carries the same placed flag as his vehicle; remove_placed_unit clears it again.
  if (v != nullptr && v->driver != nullptr) v->driver->placed = true;

  if (materialisation) {
    u->activity = 21;
    u->nfazi = 30;
    u->faze = 0;
    u->novacinnost = true;
    world::view().vybuch_materializace(u->xs, u->ys, true);
  } else {
    u->activity = 0;
    u->cilcinnosti = nullptr;
    u->nfazi = 2;
    u->faze = 1;
    u->novacinnost = true;
  }

  if (TKQBuilding* b = world::as_building(u)) {
    world::slapni_na_travu(b, b->xs, b->ys, b->smer);
    // The building stores a nation's type in druh, while the tests below are written for kinds.
    const std::int32_t kind = world::building_kind(b->druh);
    // These kinds look for a base unless they already have one. The others start with base 0, and
    // this is settled before the free buildings and the power are worked out from it.
    if (kind == 0 || kind == 1 || kind == 35) {
      if (b->base <= 0) world::find_base(*b);
    } else {
      b->base = 0;
    }
    world::zarad_volne_budovy();
    if (relinks_extensions(kind)) world::update_extensions(b->strana);
    world::resolve_power(0);
  } else if (v != nullptr) {
    world::slapni_na_travu(v, v->xs, v->ys, v->smer);
  }
  simulation::SetSortNumber(u);
}

void remove_placed_unit(std::int32_t number) {
  TKQUnit* u = world::unit_by_number(number);
  if (u == nullptr || !u->placed) return;
  // Tasks go first, while the unit is still on the map and linked to its container.
  simulation::destroy_unit_tasks(u);
  TKQHuman* h = world::as_human(u);
  TKQUnit* container = h != nullptr ? h->jeuvnitr.get() : nullptr;
  // Three ways off the map. A driver is unlinked from his vehicle, which stays where it is. A
  // person in a building is taken from its list while the building is lifted off and set down
  // again. Anything else is lifted off by itself.
  if (TKQVehicle* cv = world::as_vehicle(container)) {
    if (cv->driver == u) cv->driver = nullptr;
    h->jeuvnitr = nullptr;
  } else if (TKQBuilding* cb = world::as_building(container)) {
    simulation::remove_unit_correctly(cb, 1);
    world::Remove_human_from_building(*cb, *h);
    simulation::place_unit_correctly(cb, 1);
  } else {
    simulation::remove_unit_extra_correctly(u, 1);
  }
  world::jednotky_zmeneny = true;
  u->placed = false;
  u->activity = 0;
  u->nadvou = false;
  if (world::Unit_is_DoubleLaser(u)) world::Unlink_DoubleLaser(*u);
  if (world::Unit_is_TimeLapser(u)) world::Unplace_TimeLapser(*u);
  TKQVehicle* v = world::as_vehicle(u);
  // The people inside stay inside; only their placed flag follows the unit, so placing a vehicle
  // again brings its driver along.
  if (v != nullptr && v->driver != nullptr) v->driver->placed = false;
  if (TKQBuilding* b = world::as_building(u)) {
    // Occupants are numbered from 1, and the bound of 16 keeps a larger count from running past
    // the slots.
    for (std::int32_t k = 1; k <= std::min<std::int32_t>(b->nuvnitr, 16); ++k)
      if (b->uvnitr[k] != nullptr) b->uvnitr[k]->placed = false;
    // Clearing the base makes a later placement search for one again where the kind calls for it.
    b->base = 0;
  }
  world::view().obj_draw_jednotka_opustila_mapu(u);
  if (v != nullptr) world::view().zrus_zvuky_jednotky(u);
}

bool PlaceUnitXY(std::int32_t unit, std::int32_t x, std::int32_t y, bool materialisation) {
  TKQUnit* u = unplaced_unit(unit);
  if (u == nullptr) return false;
  // The position is written before the test, because the fit is judged from the unit's own fields.
  // A refused unit stays unplaced but keeps the new position.
  u->xs = x;
  u->ys = y;
  derive_attached_parts(*u);
  if (!fits_on_map(u)) return false;
  place_unplaced_unit(unit, materialisation);
  return true;
}

bool PlaceUnitArea(std::int32_t unit, std::int32_t area, bool materialisation) {
  return place_at_random(unit, materialisation,
                         [area](std::int32_t& x, std::int32_t& y) { random_hex_in_area(area, x, y); });
}

bool PlaceUnitXYR(std::int32_t unit, std::int32_t x, std::int32_t y, std::int32_t radius, bool materialisation) {
  const std::int32_t r = std::max(radius, 0);  // a negative radius gives the centre
  return place_at_random(unit, materialisation, [x, y, r](std::int32_t& px, std::int32_t& py) {
    select_random_hex_in_circle(x, y, r, px, py);
  });
}

bool PlaceUnitAnywhere(std::int32_t unit, bool materialisation) {
  return place_at_random(unit, materialisation,
                         [](std::int32_t& x, std::int32_t& y) { select_random_hex(x, y); });
}

// The person must be unplaced and not inside another unit. A vehicle that will not take him ends
// at the building test below and gives false.
bool PlaceHumanInUnit(std::int32_t human, std::int32_t unit) {
  TKQHuman* h = world::as_human(world::unit_by_number(human));
  TKQUnit* target = world::unit_by_number(unit);
  if (h == nullptr || target == nullptr || h->placed || h->jeuvnitr != nullptr) return false;
  if (TKQVehicle* v = world::as_vehicle(target); v != nullptr && world::unit_can_be_entered_by(*v, *h)) {
    const bool on_map = v->placed;
    // The vehicle is off the map while its driver and parameters change, and goes back only if it
    // stood there before. The link is set on both sides, the person's jeuvnitr and the vehicle's
    // driver.
    if (on_map) simulation::remove_unit_correctly(v, 1);
    h->jeuvnitr = v;
    v->driver = h;
    world::view().prebarvi_vozidlo(*v);
    // The person takes over the container's placed flag and hex, so entering an unplaced vehicle
    // leaves him unplaced.
    h->placed = v->placed;
    h->xs = v->xs;
    h->ys = v->ys;
    h->domovx = -1;
    h->domovy = v->cislo;
    world::update_unit_parameters_simple(*h);
    simulation::destroy_unit_tasks(h);
    world::update_unit_parameters(*v);
    if (on_map) simulation::place_unit_correctly(v, 1);
    return true;
  }
  TKQBuilding* b = world::as_building(target);
  if (b == nullptr) return false;
  const world::tdefbuilding* def = world::building_def(b->druh);
  // A building without a definition has room for nobody, and 16 is the most that any definition
  // can grant.
  const std::int32_t capacity = std::min<std::int32_t>(def != nullptr ? def->humans : 0, 16);
  if (b->nuvnitr >= capacity) return false;
  const bool on_map = b->placed;
  if (on_map) simulation::remove_unit(b, 1);
  h->jeuvnitr = b;
  h->placed = b->placed;
  // The count grows before the slot is used because slots start at 1: with two people inside, the
  // third goes to uvnitr[3].
  ++b->nuvnitr;
  b->uvnitr[b->nuvnitr] = h;
  h->xs = b->xs;
  h->ys = b->ys;
  h->domovx = -1;
  h->domovy = b->cislo;
  world::update_unit_parameters_simple(*h);
  world::update_unit_parameters(*b);
  simulation::destroy_unit_tasks(h);
  if (on_map) simulation::place_unit(b, 1);
  return true;
}

bool LinkVehicleToHuman(std::int32_t vehicle, std::int32_t human) {
  return world::LinkVehicleToHuman(world::as_vehicle(world::unit_by_number(vehicle)),
                                   world::as_human(world::unit_by_number(human)));
}

bool RemoveUnit(std::int32_t unit) {
  const TKQUnit* u = world::unit_by_number(unit);
  if (u == nullptr || !u->placed) return false;
  remove_placed_unit(unit);
  return true;
}

bool DestroyUnit(std::int32_t unit) {
  // Unlike RemoveUnit this accepts an unplaced unit as well.
  TKQUnit* u = world::unit_by_number(unit);
  if (u == nullptr) return false;
  world::destroy_unit(u, false);
  return true;
}

std::int32_t KillUnit(std::int32_t unit) {
  TKQUnit* u = world::unit_by_number(unit);
  if (u == nullptr) return 0;
  const std::int32_t health = u->health;
  u->health = 0;
  return health;
}

// ---- Registration ------------------------------------------------------------------------

void register_create_builtins() {
  // The numbers are slots of the built-in table. An argument keeps its position whatever its type,
  // so the fourth argument of PlaceUnitXY is a.b[3] after a.i[0] to a.i[2].
  set_velm_routine(44, [](tvalue& r, tvelm_args&) { set_int(r, CreateHuman()); });
  set_velm_routine(45, [](tvalue& r, tvelm_args&) { set_int(r, CreateVehicle()); });
  set_velm_routine(46, [](tvalue& r, tvelm_args&) { set_int(r, CreateBuilding()); });
  set_velm_routine(47, [](tvalue& r, tvelm_args& a) { set_int(r, CreateAndPlaceBuildingXYD(a.i[0], a.i[1], a.i[2])); });
  set_velm_routine(48, [](tvalue& r, tvelm_args& a) { set_bool(r, PlaceUnitXY(a.i[0], a.i[1], a.i[2], a.b[3])); });
  set_velm_routine(49, [](tvalue& r, tvelm_args& a) { set_bool(r, PlaceUnitArea(a.i[0], a.i[1], a.b[2])); });
  set_velm_routine(50, [](tvalue& r, tvelm_args& a) {
    set_bool(r, PlaceUnitXYR(a.i[0], a.i[1], a.i[2], a.i[3], a.b[4]));
  });
  set_velm_routine(51, [](tvalue& r, tvelm_args& a) { set_bool(r, PlaceUnitAnywhere(a.i[0], a.b[1])); });
  set_velm_routine(52, [](tvalue& r, tvelm_args& a) { set_bool(r, PlaceHumanInUnit(a.i[0], a.i[1])); });
  set_velm_routine(53, [](tvalue& r, tvelm_args& a) { set_bool(r, LinkVehicleToHuman(a.i[0], a.i[1])); });
  set_velm_routine(64, [](tvalue& r, tvelm_args& a) { set_bool(r, RemoveUnit(a.i[0])); });
  set_velm_routine(65, [](tvalue& r, tvelm_args& a) { set_bool(r, DestroyUnit(a.i[0])); });
  set_velm_routine(66, [](tvalue& r, tvelm_args& a) { set_int(r, KillUnit(a.i[0])); });
  set_velm_routine(570, [](tvalue& r, tvelm_args& a) { set_bool(r, CanCreateBuildingXYD(a.i[0], a.i[1], a.i[2])); });
}

}  // namespace script
