/*
 * Moves a human between the map and the driver's seat by relinking `jeuvnitr` and `driver`,
 * handing over the task list and redirecting references. The order of steps matters: sight is
 * withdrawn while the vehicle still has its old side and driver, and given back only after links
 * and parameters are renewed. Capture runs inside boarding, between linking the driver and moving
 * his tasks. `selected`, `ActiveUnit` and `selekce_zmeneny` are shared state that both directions
 * keep in step. The remaining functions animate the mastodon and search neighbouring hexes for an
 * exit, a place to lie or a direction to fall.
 */
#include "simulation/uboarding.h"

#include "foundation/urandom.h"
#include "world/uscript_events.h"
#include "simulation/uai_calls.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/hexgeom_costs.h"
#include "world/u_map.h"
#include "world/u_unitgrid.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/uexp.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/usight.h"
#include "world/uview.h"

namespace simulation {

using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

// Raised even when a unit already had the value written, so it means that the selection may have
// changed.
bool selekce_zmeneny = false;

void SetSelected(TKQUnit& unit, std::uint8_t selected) {
  unit.selected = selected;
  selekce_zmeneny = true;
}

// Both numbers are ignored and other units keep their selection; for a sole selection call
// deselect_all first, as the boarding functions do.
void SelectUnit(TKQUnit& unit, std::int32_t, std::int32_t) {
  unit.selected = 1;
  selekce_zmeneny = true;
}

// Slots count from 1, and empty ones hold null.
void deselect_all() {
  for (std::int32_t n = 1; n <= world::njednotek; ++n)
    if (TKQUnit* u = world::jednotky[n]) u->selected = 0;
  selekce_zmeneny = true;
}

namespace {

// The remainder of a negative number is negative in C++, hence the second step: -1 gives 5, 8
// gives 2.
std::int32_t dir6(std::int32_t d) { return ((d % 6) + 6) % 6; }

// Free on foot: passable and nobody on the neighbour in direction d.
bool free_towards(TKQHuman& human, std::int32_t d) {
  // d indexes the offset tables directly, so callers reduce it with dir6 first.
  return world::call_zkus_jet1(&human, human.xs + world::dxh[std::size_t(d)], human.ys + world::dyh[std::size_t(d)],
                               d) > 0;
}

// Puts `list` behind the tasks the unit already has.
void append_list(TKQUnit& unit, tukol* list) {
  // Walking the links instead of the tasks lets an empty list need no special case; a null `list`
  // appends nothing.
  tukol** link = &unit.ukol;
  while (*link != nullptr) link = &(*link)->dalsi;
  *link = list;
  own_tasks(unit);
}

// Overwrites the head without freeing what was there. The caller must have destroyed the old list
// or still hold it, as leave_vehicle does in `first`.
void set_vehicle_tasks(TKQVehicle& vehicle, tukol* list) {
  vehicle.ukol = list;
  own_tasks(vehicle);
  vehicle.Full_search = false;
}

// The selection and active-unit part of boarding; a selected human ends
// with `selected` = human_after.
void take_over_selection(TKQHuman& human, TKQVehicle& vehicle, std::uint8_t human_after) {
  // An unselected human leaves the vehicle's own selection as it was.
  if (human.selected != 0) {
    SetSelected(vehicle, 1);
    SetSelected(human, human_after);
  }
  if (world::ActiveUnit == &human) world::ActiveUnit = &vehicle;
  // Reached also when the human was not the active unit: a friendly vehicle that is selected
  // becomes active if no unit is.
  if (world::unit_is_friend2(vehicle) && vehicle.selected != 0 && world::ActiveUnit == nullptr)
    world::ActiveUnit = &vehicle;
}

// Steps 1 and 2 of boarding, less the map removal.
void board(TKQHuman& human, TKQVehicle& vehicle) {
  // The link is set before hide_inside runs. A human who stands on the map must have been taken
  // off it by then, as enter_vehicle does with remove_unit.
  human.jeuvnitr = &vehicle;
  hide_inside(human);
  vehicle.driver = &human;
  vehicle.nastup_vystup = 0;
}

}  // namespace

// ---- Boarding -------------------------------------------------------------------------

void enter_vehicle(TKQHuman& human, TKQVehicle& vehicle) {
  selekce_zmeneny = true;
  // A vehicle boarded mid-step sees from both its hexes.
  rozhledni_se_correctly(&vehicle, 0);
  remove_unit(&human, 1);
  board(human, vehicle);
  // The boarding order is finished and goes before the list moves; otherwise the vehicle would
  // inherit an order aimed at itself.
  if (human.ukol != nullptr && (human.ukol->druh == 'E' || human.ukol->cilobj == &vehicle))
    remove_first_task(&human, false);
  {
    // Its sight is given again below, with the range of its new driver.
    const world::SightOffMap off(vehicle);
    // The braces end `off` right after the capture. For a vehicle of the human's own side this
    // call only recolours.
    CaptureVehicle(human, vehicle);
  }
  reassign_tasks(&human, &vehicle, "");
  human.plan = 0;
  human.activity = 0;
  human.novacinnost = true;
  take_over_selection(human, vehicle, 1);
  world::update_vehicle_parameters(vehicle);
  if (human.RemoteCount > 0) world::UpdateRemoteVehicles(human);
  // Still needed after CaptureVehicle, which returns early for the same side and leaves the old
  // tasks. It must precede the next call, which overwrites the head.
  destroy_unit_tasks(&vehicle);
  set_vehicle_tasks(vehicle, human.ukol);
  // The vehicle owns the list now; keeping the pointer would leave two units holding the same
  // tasks.
  human.ukol = nullptr;
  rozhledni_se_correctly(&vehicle, 1);
  // A selected vehicle of a side other than the player's becomes the sole selection. It has to be
  // selected again because deselect_all clears it too.
  if (vehicle.selected == 1 && vehicle.strana != world::ktery_hrac) {
    deselect_all();
    SelectUnit(vehicle, 0, 0);
  }
  world::events::VELM_event2(world::events::SE_EnterVehicle, vehicle.cislo, human.cislo);
}

// He is already off the map, so remove_unit is not called. The side is assigned directly, without
// CaptureVehicle: no new number, no capture event, no experience, and the vehicle's tasks stay.
void enter_vehicle_from_building(TKQHuman& human, TKQVehicle& vehicle) {
  selekce_zmeneny = true;
  rozhledni_se(&vehicle, 0);
  board(human, vehicle);
  vehicle.strana = human.strana;
  // Called after each change of a vehicle's side or number, here as in CaptureVehicle.
  world::unitgrid_note(vehicle);
  world::view().prebarvi_vozidlo(vehicle);
  reassign_tasks(&human, &vehicle, "");
  human.plan = 0;
  human.activity = 0;
  human.novacinnost = true;
  take_over_selection(human, vehicle, 0);
  // The vehicle stays selected only as the active unit. If he was selected while another unit was
  // active, the selection he just passed on is dropped again.
  if (vehicle.selected != 0 && world::ActiveUnit != &vehicle) SetSelected(vehicle, 0);
  world::update_vehicle_parameters(vehicle);
  if (human.RemoteCount > 0) world::UpdateRemoteVehicles(human);
  rozhledni_se(&vehicle, 1);
  if (vehicle.selected == 1 && vehicle.strana != world::ktery_hrac) {
    deselect_all();
    SelectUnit(vehicle, 0, 0);
  }
}

// ---- Leaving --------------------------------------------------------------------------

void leave_vehicle(TKQHuman& human, std::int32_t x, std::int32_t y) {
  TKQVehicle* v = world::as_vehicle(human.jeuvnitr);
  if (v == nullptr) return;
  TKQVehicle& vehicle = *v;
  rozhledni_se_correctly(&vehicle, 0);
  human.smer = std::uint8_t(world::urci_smer(vehicle.xs, vehicle.ys, x, y));
  human.xs = x;
  human.ys = y;
  human.activity = 0;
  human.novacinnost = true;
  // Both links are cut before the parameters are recomputed, so that they are worked out for a
  // vehicle without a driver and a human on foot.
  human.jeuvnitr = nullptr;
  vehicle.driver = nullptr;
  world::update_vehicle_parameters(vehicle);
  world::update_human_parameters(human);
  place_unit(&human, 1);
  // The first task is removed whatever its kind, so the exit order must still head the list when
  // this function is called.
  if (vehicle.ukol != nullptr) remove_first_task(&vehicle, false);  // the exit task
  // Homes in the vehicle pass to the driver, except the driver's own, which
  // stays in the vehicle.
  const bool home_in_vehicle = human.domovx == -1 && human.domovy == vehicle.cislo;
  // The flag above has to be taken first, since this call redirects homes in the vehicle, his own
  // included.
  reassign_tasks(&vehicle, &human, "");
  if (home_in_vehicle) human.domovy = vehicle.cislo;

  tukol* first = vehicle.ukol;
  // A task the vehicle aimed at itself now names the human, because reassign_tasks has just
  // redirected it. With the list t, A, B the vehicle keeps A, B and he gets t aimed at the
  // vehicle; with A, B he gets both.
  if (first != nullptr && (first->druh == ',' || first->druh == 't') && first->cilobj == &human) {
    // The rest is handed over before the next line cuts it off from `first`.
    set_vehicle_tasks(vehicle, first->dalsi);
    first->dalsi = nullptr;
    first->cilobj = &vehicle;
    append_list(human, first);
  } else {
    set_vehicle_tasks(vehicle, nullptr);
    append_list(human, first);
  }

  const std::uint8_t was_selected = vehicle.selected;
  // He takes exactly the vehicle's state, so he is also deselected if it was not selected.
  if (human.selected != was_selected) SetSelected(human, was_selected);
  if (vehicle.selected != 0) SetSelected(vehicle, 0);
  if (world::ActiveUnit == &vehicle) world::ActiveUnit = &human;

  world::view().prebarvi_vozidlo(vehicle);
  rozhledni_se_correctly(&vehicle, 1);
  world::events::VELM_event2(world::events::SE_LeaveVehicle, vehicle.cislo, human.cislo);
}

bool zkus_vystoupit(TKQVehicle& vehicle, std::int32_t& x, std::int32_t& y) {
  static constexpr std::int32_t penalty[6] = {3, 2, 1, 0, 1, 2};
  std::int32_t best = 250;
  bool found = false;
  // Each candidate lies one step in direction k and one in k - 1. With facing 4 and j = 2, k is 0
  // and k2 is 5; a walking cost of 41 is halved to 20, and penalty[0] makes it 23.
  for (std::int32_t j = 0; j < 6; ++j) {
    const std::int32_t k = dir6(vehicle.smer + j);
    const std::int32_t k2 = dir6(k + 5);
    const std::int32_t hx = vehicle.xs + world::dxh[std::size_t(k)] + world::dxh[std::size_t(k2)];
    const std::int32_t hy = vehicle.ys + world::dyh[std::size_t(k)] + world::dyh[std::size_t(k2)];
    std::int32_t cost = world::call_zkus_jet1(nullptr, hx, hy, k2);
    if (cost <= 0) continue;
    if (j == 2 || j == 5) cost /= 2;
    cost += penalty[k];
    // The strict comparison keeps the earlier j on a tie and rejects a score of exactly 250.
    if (cost < best) {
      best = cost;
      x = hx;
      y = hy;
      found = true;
    }
  }
  return found;
}

// ---- Capture --------------------------------------------------------------------------

void CaptureVehicle(TKQHuman& human, TKQVehicle& vehicle) {
  if (human.strana == vehicle.strana) {
    world::view().prebarvi_vozidlo(vehicle);
    return;
  }
  world::jednotky_zmeneny = true;
  vehicle.freemode = true;
  const std::int32_t old_side = vehicle.strana;
  const std::int32_t new_side = human.strana;
  vehicle.strana = human.strana;
  world::unitgrid_note(vehicle);

  const std::int32_t old_number = vehicle.cislo;
  const std::int32_t new_number = world::FindFreeUnitSlot();  // a full table stops here
  // Without a new number the vehicle keeps its old one, and the capture goes on.
  if (new_number > 0) {
    world::jednotky[new_number] = &vehicle;
    // The old slot is emptied only if it still names this vehicle, so another unit's entry is
    // never wiped.
    if (decltype(world::jednotky)::in_range(old_number) && world::jednotky[old_number] == &vehicle)
      world::jednotky[old_number] = nullptr;
    vehicle.cislo = std::int16_t(new_number);
    world::unitgrid_note(vehicle);
    world::view().TransferFace(old_number, new_number, false);
  }

  // The attitude is looked up from the old side towards the new one; the range test comes first
  // because both index the table.
  if (old_side >= 0 && old_side <= 8 && new_side <= 8 &&
      world::attitudes[old_side][new_side] == world::attitude_enemy)
    world::give_capturing_vehicle_experience(&human, 1000);
  LogDebriefingEvent(ev_vehicle_captured, old_side, new_side);
  LogDebriefingEvent(ev_capture_vehicle, new_side, old_side);

  vehicle.macro = 0;
  reassign_tasks(&vehicle, nullptr, "");
  destroy_unit_tasks(&vehicle);
  // Sent after the renumbering, so it carries the new number first and the old one second.
  world::events::VELM_eventArray(world::events::SE_VehicleCaptured, {vehicle.cislo, old_number, old_side, human.cislo});
  vehicle.Nevhodnost_cile.fill(-1);
  if (human.macro > 0) ai_calls().unit_captured(human, vehicle);
  world::view().prebarvi_vozidlo(vehicle);
}

// ---- Mastodon -------------------------------------------------------------------------

namespace {
// Rising does not count as kneeling: going down during it starts the kneeling afresh, and a second
// call to rise does nothing. `typanim` means something only while the activity is act_animate.
bool mastodont_kneels(const TKQVehicle& m) {
  return m.activity == world::act_animate &&
         (m.typanim == anim_mastodont_down || m.typanim == anim_mastodont_lying);
}
// Leaves `activity` alone. Mastodont_go_up can rely on that because mastodont_kneels has already
// found act_animate.
void start_animation(TKQVehicle& m, std::int32_t anim) {
  m.typanim = anim;
  m.nfazi = world::anim_nfazi[anim];
  m.faze = 1;
  m.novacinnost = true;
}
}  // namespace

void Mastodont_go_down(TKQVehicle& mastodon) {
  if (mastodont_kneels(mastodon)) return;
  mastodon.activity = world::act_animate;
  start_animation(mastodon, anim_mastodont_down);
}

void Mastodont_go_up(TKQVehicle& mastodon) {
  if (mastodont_kneels(mastodon)) start_animation(mastodon, anim_mastodont_up);
}

// ---- Lying down and falling --------------------------------------------------------------

bool zkus_lehnout(TKQHuman& human, std::int32_t& direction) {
  // Nearest turns come first: facing 0 tries 0, 5, 1, 4, 2, 3.
  static constexpr std::int32_t order[6] = {0, -1, 1, -2, 2, 3};
  for (std::int32_t o : order) {
    direction = dir6(human.smer + o);
    if (free_towards(human, direction)) return true;
  }
  return false;
}

namespace {

// A person two hexes long (crawling, a tiger, a prakun) falling in direction
// d and facing d - v lies over the hex behind him as well, which must be free
// and passable as for placing him.
bool falls_towards(TKQHuman& human, std::int32_t d, std::int32_t v) {
  if (!free_towards(human, d)) return false;
  if (human.velikost != 2) return true;
  // The body lies opposite to the facing d - v. With v = 0 and d = 2 that is 5, the hex he stood
  // on; with v = 3 it is 2, a second hex further out.
  const std::int32_t back = dir6(d - v + 3);
  const std::int32_t x = human.xs + world::dxh[std::size_t(d)] + world::dxh[std::size_t(back)];
  const std::int32_t y = human.ys + world::dyh[std::size_t(d)] + world::dyh[std::size_t(back)];
  return HexIsFree(x, y) && world::call_zkus_jet1(&human, x, y, 6) > 0;
}

}  // namespace

void zvol_smer_padu(TKQHuman& human) {
  std::int32_t v = 6;
  using Classes = decltype(world::defhumans.classes);
  if (Classes::in_range(human.povolani) && human.narod <= 3 && (human.pohlavi == 1 || human.pohlavi == 2))
    v = world::defhumans.classes[human.povolani].fall_dirs[human.narod][human.pohlavi];
  if (v < 0 || v > 5) {  // this kind does not fall over
    human.smerpoh = 6;
    return;
  }
  // His own hex must be free before the search, since a long body may lie over it. The early
  // return above comes before this, so he is still placed there.
  remove_unit(&human, 1);
  world::update_unit_parameters(human);
  const std::int32_t s = dir6(human.smer + v);
  // Drawn before the search and regardless of its outcome, so each call that gets here uses one
  // value. With e = 1 the offsets run 0, -1, 1, -2, 2, and 3 follows as the last resort.
  const std::int32_t e = foundation::rand_cinnosti(2) == 1 ? 1 : -1;
  std::int32_t taken = -1;
  for (std::int32_t o : {0, -e, e, -2 * e, 2 * e}) {
    if (falls_towards(human, dir6(s + o), v)) {
      taken = dir6(s + o);
      break;
    }
  }
  if (taken < 0 && falls_towards(human, dir6(s + 3), v)) taken = dir6(s + 3);
  if (taken >= 0) {
    human.smer = std::uint8_t(taken);
    human.smerpoh = std::uint8_t(taken);
  } else {
    human.smer = std::uint8_t(s);
    human.smerpoh = 6;
  }
  // Turns the fall direction back into a facing: falling towards 2 with v = 3 leaves him facing 5.
  // If no direction was free, this restores the facing he had.
  human.smer = std::uint8_t(dir6(human.smer - v));
  // `smerpoh` may be 6 here, so the offset tables need an entry for it.
  human.xs += world::dxh[human.smerpoh];
  human.ys += world::dyh[human.smerpoh];
  place_unit(&human, 1);
}

}  // namespace simulation
