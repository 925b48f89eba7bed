/*
 * Moves a unit's current activity on by a phase and, when the activity closes, decides what
 * follows it. activity_step offers the unit to work_activity_step first and runs own_step for
 * whatever that leaves over; dokonci_cinnost asks work_activity_closing in the same way before its
 * own rules. A closing rule that answers true ends the closing at once, so the final reset to idle
 * is skipped. Both halves work on the same fields of the unit: activity, faze, nfazi, the reserved
 * next hex (nadvou, dalsix, dalsiy, dalsismer) and the target cilcinnosti. Position and side are
 * changed while the unit is lifted off the map, between a removal and a placing.
 */
#include "simulation/umikro_activity_steps.h"

#include <vector>

#include "foundation/urandom.h"
#include "world/uscript_events.h"
#include "simulation/gameengine.h"
#include "simulation/uai_calls.h"
#include "simulation/uboarding.h"
#include "simulation/umikro_inside.h"
#include "simulation/umikro_production.h"
#include "simulation/umikro_work.h"
#include "simulation/umikroactions_charges.h"
#include "simulation/umikroai_idle.h"
#include "simulation/umikroai_reactions.h"
#include "simulation/umikroai_taming.h"
#include "simulation/umikrotasks.h"
#include "simulation/uupkeep.h"
#include "simulation/uwounds_attacks.h"
#include "simulation/uwounds_shots.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/uenv.h"
#include "world/uexp.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/ulasers.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/umikrodata_grass.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/usight.h"
#include "world/uupgrades.h"
#include "world/uview.h"
#include "world/u_unitgrid.h"

namespace simulation {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

namespace {

using world::upgr_Contamination;
using world::upgr_hacking;
constexpr std::int32_t hint_vehicle_hacked = 452;
constexpr std::int32_t hint_vehicle_hacked_ms = 3000;
constexpr std::int32_t capture_store_experience = 5000;
constexpr std::int32_t capture_experience = 1000;
constexpr std::int32_t hack_experience = 1000;
constexpr std::int32_t mine_flee_distance = 4;
constexpr std::int32_t anim_grazing = 10;
// Compared with a draw from rand_cinnosti(1000) each time a lying cycle closes without another
// reason to rise, so about one closing in fifty.
constexpr std::int32_t mastodon_gets_up_per_mille = 20;
// Sentinel in rocketremainderweapon: the vehicle keeps the weapon it fired with.
constexpr std::int32_t rocket_remainder_keep = -1;
constexpr std::int32_t rocket_remainder_default = 55;
constexpr std::int32_t rocket_remainder_of_base8 = 15;
constexpr std::int32_t kind_store_fort = 35;

// The range tests hold only while the step activities are numbered without gaps from
// act_forward_left to act_back_left.
bool is_step(std::int32_t a) { return a >= world::act_forward_left && a <= world::act_back_left; }
bool is_forward_step(std::int32_t a) { return a >= world::act_forward_left && a <= world::act_forward_right; }

// The remainder of a negative number is negative in C++, so a full circle is added before the
// second remainder: dir6(-1) gives 5 and mod36(-1) gives 35.
std::int32_t dir6(std::int32_t d) { return ((d % 6) + 6) % 6; }
std::int32_t mod36(std::int32_t d) { return ((d % 36) + 36) % 36; }

// Without a task the answer is 0, which matches no task letter. Callers rely on this: once a
// letter has matched, they read u.ukol without a null test.
char first_kind(const TKQUnit& u) { return u.ukol != nullptr ? u.ukol->druh : 0; }

// Rows come first in the table, hexes[y][x]. Off the map the answer is null, which callers must
// test.
world::thex* hex_at(std::int32_t x, std::int32_t y) {
  return world::valid_hex(x, y) ? &world::hexes[y][x] : nullptr;
}

// The unit is still in the table under its number.
bool exists(const TKQUnit* u) {
  // The number is read from the record itself, so u must point at readable memory. The comparison
  // with the table refuses a record whose number is now empty or held by another unit.
  return u != nullptr && u->cislo >= 1 && u->cislo <= world::maxjednotek && world::jednotky[u->cislo] == u;
}

bool runs(const TKQUnit& u) {
  const TKQHuman* h = world::as_human(&u);
  return h != nullptr && (h->povolani == world::class_tiger || h->povolani == world::class_prakun);
}

void refresh_info() { world::info_zmeneno = true; }

// The home follows the unit when its orders came from a player.
void home_follows(TKQUnit& u) {
  if (!u.odhrace) return;
  u.domovx = u.xs;
  u.domovy = u.ys;
}

// Sets the phases only; a caller that wants another activity sets it itself. A start at 1 leaves
// one phase fewer to run than a start at 0, and skips work that is tied to phase 1.
void restart(TKQUnit& u, std::int32_t faze, std::int32_t nfazi) {
  u.faze = faze;
  u.nfazi = nfazi;
  u.novacinnost = true;
}

// Lifted off both hexes, onto the next one alone.
// The sight at the next hex, taken back and given again there, may be held
// over the trampling (HeldSight).
void move_into_next_hex(TKQUnit& u) {
  // The removal gets only the unit, so it has to run while xs, ys, smer and nadvou still describe
  // the two old hexes. The same HeldSight must reach the placing.
  HeldSight held;
  remove_unit_correctly_held(&u, held);
  u.nadvou = false;
  u.xs = u.dalsix;
  u.ys = u.dalsiy;
  u.smer = u.dalsismer;
  home_follows(u);
  world::slapni_na_travu(&u, u.xs, u.ys, u.smer);
  place_unit_held(&u, held);
}

// The pusher of a vehicle that moved steps after it onto its own next hex,
// when that is free, and aims at the hex ahead again.
void pusher_follows(TKQUnit& p) {
  const world::thex* h = hex_at(p.dalsix, p.dalsiy);
  // Off the map or occupied, the pusher stays where it is; after_forward_step then finds it no
  // longer directly behind and ends the pushing.
  if (h == nullptr || h->jedn != nullptr) return;
  remove_unit(&p, 1);
  p.xs = p.dalsix;
  p.ys = p.dalsiy;
  p.smer = p.dalsismer;
  home_follows(p);
  world::slapni_na_travu(&p, p.xs, p.ys, p.smer);
  place_unit(&p, 1);
  // The heading is kept, so the next target is simply one more hex straight ahead.
  p.dalsix = p.xs + world::dxh[p.smer];
  p.dalsiy = p.ys + world::dyh[p.smer];
}

// ---- Steps ------------------------------------------------------------------------

// A human whose step leads into a vehicle without driver boards it.
bool boards_vehicle(TKQUnit& u) {
  TKQHuman* h = world::as_human(&u);
  // The caller has already raised faze, so boarding is tried in the last phase but one: in a step
  // of 10 phases, at phase 9.
  if (h == nullptr || u.nfazi != u.faze + 1) return false;
  const world::thex* next = hex_at(u.dalsix, u.dalsiy);
  TKQVehicle* v = next != nullptr ? world::as_vehicle(next->jedn) : nullptr;
  if (v == nullptr || v == &u || v->driver != nullptr) return false;
  // The reserved hex is given back while the human still stands on the map, before boarding.
  take_back_next_hex(u);
  if (u.odhrace) {
    // A home of -1 in x means that domovy holds a vehicle's number instead of a row.
    u.domovx = -1;
    u.domovy = v->cislo;
  }
  enter_vehicle(*h, *v);
  exclamation(u, "at_Order_completed", "ex_EnteringVehicle", false);
  return true;
}

bool turret_turns_alone(const TKQVehicle& v) {
  return v.druh_otaceni == world::rotatetype_free || v.druh_otaceni == world::rotatetype_free_gyro ||
         v.druh_otaceni == world::rotatetype_rotate;
}

// A turret that turns on its own keeps its direction while the body turns
// under it.
void turret_against_body(TKQVehicle& v) {
  // Directions here run over 36 notches, six to a hex side. The weapon moves one notch whenever
  // faze * 6 / nfazi reaches a new value: with 12 phases that is at phases 2, 4 and so on to 12,
  // six notches in all. A step of fewer than six phases gives fewer notches.
  const std::int32_t a = v.activity;
  if (!turret_turns_alone(v) || v.kdystrilel != 0 || v.nfazi <= 0) return;
  if (a != 1 && a != 3 && a != 4 && a != 6) return;
  if (((v.faze - 1) * 6) / v.nfazi == (v.faze * 6) / v.nfazi) return;
  // Adding 35 is one notch back modulo 36, which avoids a negative operand.
  v.zbran_smer = std::int8_t(mod36(v.zbran_smer + (a == 3 || a == 6 ? 1 : 35)));
}

// The order matters: the phase is raised first, the pusher copies it, boarding may end the step,
// and only then is the hex changed.
void step_to_next_hex(TKQUnit& u) {
  u.zavazeni = 1;
  ++u.faze;
  TKQUnit* pusher = world::vozidlo_tlaceno(u);
  if (pusher != nullptr) {
    // The pusher's own step does not count phases; it takes them from the vehicle here so that
    // both stay in time.
    pusher->faze = u.faze;
    pusher->nfazi = u.nfazi;
  }
  if (boards_vehicle(u)) return;
  // With 10 phases the limit is 11 / 2 = 5, so the unit changes hex at phase 6. The move clears
  // nadvou, which keeps it from happening twice in one step.
  if (u.nadvou && u.faze > (u.nfazi + 1) / 2) {
    move_into_next_hex(u);
    if (pusher != nullptr) pusher_follows(*pusher);
    if (u.activity == world::act_forward && world::Unit_is_Behemoth(&u)) world::DestroyEnvironmentsUnderBehemoth(u);
  }
  if (TKQVehicle* v = world::as_vehicle(&u)) turret_against_body(*v);
}

void face_turn_direction(TKQUnit& u) {
  if (u.smer == u.smerpoh) return;
  u.smer = u.smerpoh;
  world::slapni_na_travu(&u, u.xs, u.ys, u.smer);
}

void turn(TKQUnit& u) {
  u.zavazeni = 1;
  ++u.faze;
  const bool left = u.activity == world::act_left || u.activity == world::act_attack_left;
  // In notches of 36, 35 is one to the left and 1 is one to the right.
  const std::int32_t by = left ? 35 : 1;
  TKQVehicle* v = world::as_vehicle(&u);
  // The weapon turns one notch at each sixth phase, and its aimed direction turns by the same
  // amount so that the two keep their difference. After a recent shot, with kdystrilel not 0, both
  // stay still.
  if (v != nullptr && v->typ_vozidla == world::typvozidla_behemoth && v->kdystrilel == 0 && u.faze % 6 == 0) {
    v->zbran_smer = std::int8_t(mod36(v->zbran_smer + by));
    v->zbran_cilsmer = std::int16_t(mod36(v->zbran_cilsmer + by));
  }
  // A mastodon's rider carries the weapon, so the rider's direction is turned, at the same sixths
  // of the turn that turret_against_body uses.
  if (v != nullptr && world::Unit_is_mastodont(&u) && u.nfazi > 0 && ((u.faze - 1) * 6) / u.nfazi != (u.faze * 6) / u.nfazi)
    if (TKQUnit* rider = v->driver) rider->zbran_smer = std::int8_t(mod36(rider->zbran_smer + by));
  // The body snaps to the new heading past the middle: with 5 phases the limit is 3, so at phase
  // 4.
  if (u.faze > (u.nfazi + 1) / 2) face_turn_direction(u);
  // The normal closing waits for faze to equal nfazi; this ends a turn whose count has already run
  // beyond it.
  if (u.faze > u.nfazi) {
    face_turn_direction(u);
    u.activity = world::act_none;
  }
}

void animate(TKQUnit& u) {
  ++u.faze;
  // The bite falls once, at half of the animation rounded down, on the hex two ahead in the facing
  // direction.
  if (u.typanim == anim_grazing && u.faze == u.nfazi / 2)
    world::ukousni_travu(u.xs + 2 * world::dxh[u.smer], u.ys + 2 * world::dyh[u.smer]);
}

void heal(TKQUnit& u) {
  ++u.faze;
  // Healing takes effect in the first phase alone; the later ones only pass time.
  if (u.faze != 1) return;
  TKQUnit* patient = u.cilcinnosti;
  vyhodnot_leceni(u, patient);
  // Tested after the healing, so that the writes below touch a patient only if it is still in the
  // table.
  if (patient == nullptr || !exists(patient)) return;
  patient->je_cilem = &u;
  // A patient without orders drops its plan if the healer acts on an order, or if its own health
  // is 500 or less.
  if (patient->ukol == nullptr && (u.ukol != nullptr || patient->health <= 500)) patient->plan = 0;
}

void stand_up(TKQUnit& u) {
  ++u.faze;
  // Nothing changes until the last phase. Size, crawling state and position are then switched
  // while the unit is off the map, and the parameters are recomputed before it is placed again.
  if (u.faze != u.nfazi) return;
  TKQHuman* h = world::as_human(&u);
  if (h == nullptr) return;
  remove_unit(&u, 1);
  u.velikost = 1;
  h->plizi = false;
  // Headings run from 0 to 5; a smerpoh of 6 or more means standing up on the spot.
  if (u.smerpoh < 6) {
    u.xs += world::dxh[u.smerpoh];
    u.ys += world::dyh[u.smerpoh];
    home_follows(u);
  }
  world::update_unit_parameters(u);
  place_unit(&u, 1);
  refresh_info();
}

void repair_building(TKQUnit& u) {
  ++u.faze;
  const TKQUnit* b = u.cilcinnosti;
  const bool damaged = b != nullptr && b->health < b->maxhealth;
  // A damaged building is repaired at phase 1. An undamaged one is evaluated in the last phase but
  // one instead: in a cycle of 10 phases, at phase 9. Without a target nothing is evaluated.
  if ((u.faze == 1 && damaged) || (b != nullptr && !damaged && u.nfazi == u.faze + 1))
    vyhodnot_oprstav(u, u.cilcinnosti);
}

void capture_step(TKQUnit& u) {
  if (world::stop_action) return;
  ++u.faze;
  // Each full cycle restarts one phase shorter: at phase 12 of 12 it goes back to phase 1 of 11.
  // The closing is thus put off until nfazi is down to capture_min_cycle, which close_capture
  // demands. If the order goes or the unit is not ready, the cycle closes early and no capture
  // follows.
  if (u.faze == u.nfazi && u.nfazi > capture_min_cycle && world::unit_ready(u) && first_kind(u) == 'e') {
    u.faze = 1;
    --u.nfazi;
    u.novacinnost = true;
  }
}

void stop_pushing(TKQUnit& u) {
  u.cilcinnosti = nullptr;
  u.activity = world::act_none;
  u.novacinnost = true;
  u.faze = 1;
}

// Leaves faze alone, since the pushed vehicle's step sets it, and only checks whether pushing may
// go on.
void push(TKQUnit& u) {
  TKQVehicle* v = world::as_vehicle(u.cilcinnosti);
  if (v == nullptr || !exists(v)) return stop_pushing(u);
  const char k = first_kind(u);
  // The task is compared only at phase 1, so a changed order does not break off a push already
  // under way. A unit without a task may go on pushing.
  const bool task_fits = u.faze != 1 || u.ukol == nullptr || ((k == ',' || k == 't') && u.ukol->cilobj == v);
  const bool recycled = v->activity == world::act_drive_in_recycler && v->faze >= 5;
  if (!task_fits || !v->out_of_fuel || !world::unit_ready(u) || recycled) stop_pushing(u);
}

void teleport(TKQUnit& u) {
  ++u.faze;
  // The jump happens once, half way through: with 20 phases, at phase 10. The later phases run at
  // the destination.
  if (u.faze != u.nfazi / 2) return;
  remove_unit_correctly(&u, 1);
  // The view is told while xs and ys still hold the place being left.
  world::view().obj_draw_jednotka_opustila_mapu(&u);
  u.xs = u.cincilx;
  u.ys = u.cincily;
  u.smer = std::uint8_t(dir6(u.cinparam));
  u.domovx = u.xs;
  u.domovy = u.ys;
  u.nadvou = false;
  u.novacinnost = true;
  place_unit(&u, 1);
  // Converts a hex heading into weapon notches: heading 2 becomes 12, straight ahead.
  if (TKQVehicle* v = world::as_vehicle(&u)) v->zbran_smer = std::int8_t(u.smer * 6);
}

void idle(TKQUnit& u) {
  if (world::as_building(&u) != nullptr) return;
  u.zavazeni = u.freemode && world::unit_ready(u) ? 3 : 4;
  ++u.faze;
}

void own_step(TKQUnit& u) {
  switch (u.activity) {
    case world::act_none: return idle(u);
    case 1: case 2: case 3: case 4: case 5: case 6: return step_to_next_hex(u);
    case world::act_left:
    case world::act_right:
    case world::act_attack_left:
    case world::act_attack_right: return turn(u);
    case world::act_change_tracks:
      u.zavazeni = 1;
      ++u.faze;
      return;
    case world::act_animate: return animate(u);
    case world::act_heal: return heal(u);
    case world::act_repair_vehicle:
      if (++u.faze == 1) vyhodnot_opravovani(u, u.cilcinnosti);
      return;
    case world::act_stand_up: return stand_up(u);
    case world::act_help_build:
      if (++u.faze == 1) vyhodnot_pomstav(u, u.cilcinnosti);
      return;
    case world::act_repair_building: return repair_building(u);
    case world::act_arrive:
      u.zavazeni = 4;
      ++u.faze;
      return;
    case world::act_change_class:
    case world::act_tame:
    case world::act_hack:
    case world::act_contaminate:
    case world::act_teleport_recharge:
    case world::act_eon:
      // These activities stand still while stop_action is set, so their duration does not run out
      // during the hold.
      if (!world::stop_action) ++u.faze;
      return;
    // The phase is deliberately left unchanged by this step.
    case world::act_attack: return;
    case world::act_capture: return capture_step(u);
    case world::act_push_vehicle: return push(u);
    case world::act_teleport:
    case world::act_teleport_jump: return teleport(u);
    default:
      ++u.faze;
      return;
  }
}

// ---- Closing rules ------------------------------------------------------------------
// Each answers true when it ended the closing.

void after_forward_step(TKQUnit& u) {
  if (TKQUnit* p = world::vozidlo_tlaceno(u)) {
    // The pusher gets a fresh cycle, or loses its activity if it does not stand exactly behind the
    // vehicle after the step.
    p->faze = 1;
    p->nfazi = push_phases;
    if (!world::je_presne_za(*p, u)) {
      p->activity = world::act_none;
      p->novacinnost = true;
    }
  }
  // A Bezi of 2 lasts for a single forward step and then falls back to 0.
  if (TKQHuman* h = world::as_human(&u); h != nullptr && runs(u) && h->Bezi == 2) h->Bezi = 0;
}

void hover_state(TKQUnit& u) {
  TKQVehicle* v = world::as_vehicle(&u);
  if (v == nullptr || v->typ_pohybu != world::movement_Hover) return;
  // Stepping or rising sets stav2 to 1 and settling sets it to 0; other activities leave it as it
  // was.
  if (is_step(u.activity) || u.activity == world::act_hover_rise) v->stav2 = 1;
  else if (u.activity == world::act_hover_settle) v->stav2 = 0;
}

void face_towards(TKQUnit& u, const TKQUnit& t) {
  u.smer = std::uint8_t(world::urci_smer(u.xs, u.ys, t.xs, t.ys));
}

bool close_taming(TKQUnit& u) {
  if (first_kind(u) != 'T') return false;
  TKQUnit* target = u.ukol->cilobj;
  // A mastodon already on the unit's side needs no taming, so order 'T' is replaced by 'E' on the
  // same animal. False lets the closing end in idle, from where the new order is taken up.
  if (target != nullptr && world::Unit_is_mastodont(target) && target->strana == u.strana) {
    remove_first_task(&u, false);
    tukol* e = pridej_dalsi_ukol(&u, u.odhrace);
    e->druh = 'E';
    e->cilobj = target;
    return false;
  }
  const TKQHuman* tiger = world::as_human(target);
  if (tiger != nullptr && world::Unit_is_tiger(target) && tiger->Tamer == &u) {
    remove_first_task(&u, false);
    return false;
  }
  TKQUnit* a = GetUnitCanTame(u, target);
  if (a != nullptr && a->strana != u.strana && world::unit_ready(u)) {
    const std::int32_t d = world::urci_smer(u.xs, u.ys, a->xs, a->ys);
    if (d != u.smer) {
      // The turn is a single hex side towards the animal. From heading 1 to direction 5 the
      // difference is 4, above 2, so it goes left to dir6(1 + 5) = 0. An exactly opposite animal,
      // difference 3, also means left.
      const bool left = dir6(d - u.smer) > 2;
      u.activity = left ? world::act_left : world::act_right;
      u.smerpoh = u.dalsismer = std::uint8_t(dir6(u.smer + (left ? 5 : 1)));
      u.nfazi = 5;
    } else {
      u.activity = world::act_tame;
      u.nfazi = 40;
    }
    u.faze = 1;
    u.novacinnost = true;
    return true;
  }
  // No animal can be tamed, or the unit is not ready: the order is dropped, so it is not tried
  // again.
  remove_first_task(&u, false);
  return false;
}

void change_side(TKQUnit& u, std::uint8_t side) {
  // The removal runs while strana still names the old side, the placing after it names the new
  // one.
  remove_unit_correctly(&u, 1);
  u.strana = side;
  world::unitgrid_note(u);
  world::update_unit_parameters(u);
  place_unit_correctly(&u, 1);
  world::view().prebarvi_jednotku(&u);
}

void capture_building(TKQUnit& u, TKQBuilding& b, std::int32_t kind) {
  // Kept before strana is overwritten; experience, the script event and the debriefing all need
  // the former owner.
  const std::uint8_t old_side = b.strana;
  const std::uint8_t new_side = u.strana;
  remove_unit_correctly(&b, 1);
  b.strana = new_side;
  world::unitgrid_note(b);
  world::base_follows_side_change(b);
  // A factory takes its extensions along to the new side, so that the two never end up with
  // different owners here.
  if (kind == world::b_factory)
    for (TKQBuilding* e : b.exts)
      if (e != nullptr && exists(e)) change_side(*e, new_side);
  // The former owner's orders go first; the 'x' order added further down then stands in an empty
  // queue.
  destroy_unit_tasks(&b);
  b.transport = nullptr;
  world::update_unit_parameters(b);
  place_unit_correctly(&b, 1);
  world::zarad_volne_budovy();
  world::view().prebarvi_jednotku(&b);
  // Extensions and power are worked out again only once the building stands on the map under its
  // new side.
  world::update_extensions(new_side);
  world::resolve_power(0);

  const bool store = world::is_store_kind(kind);
  // Both sides are checked against 8 before they index attitudes. Experience is given only when
  // the former owner regarded the new one as an enemy.
  if (TKQHuman* h = world::as_human(&u); h != nullptr && old_side <= 8 && new_side <= 8 &&
                                          world::attitudes[old_side][new_side] == world::attitude_enemy)
    world::give_capturing_building_experience(h, store ? capture_store_experience : capture_experience);
  world::events::VELM_event3(world::events::SE_BuildingCaptured, b.cislo, old_side, u.cislo);
  exclamation(u, "at_Order_completed", "ex_BuildingCaptured", false);
  LogDebriefingEvent(ev_building_captured, old_side, new_side);
  LogDebriefingEvent(ev_capture_building, new_side, old_side);
  b.Nevhodnost_cile.fill(-1);
  b.suspend = 0;
  if (kind == world::b_workshop || kind == world::b_factory || world::is_lab_kind(kind))
    pridej_dalsi_ukol(&b, false)->druh = 'x';
  reassign_tasks(&b, nullptr, "");
  u.cilcinnosti = nullptr;
}

void close_capture(TKQUnit& u) {
  TKQBuilding* b = world::as_building(u.cilcinnosti);
  // Refuses a building that is gone, already owned or still has someone inside, and a cycle that
  // closed before it had shrunk to capture_min_cycle.
  if (b == nullptr || !exists(b) || b->strana == u.strana || b->nuvnitr != 0 || u.nfazi > capture_min_cycle) return;
  const std::int32_t kind = world::building_kind(*b);
  // A building that belongs to a base can be captured only if it is a depot, a warehouse or of
  // kind 35.
  if (b->base >= 1 && kind != world::b_depot && kind != world::b_warehouse && kind != kind_store_fort) return;
  // The order is removed before the extension test below, so it is used up even if that test
  // refuses the capture.
  Remove_unit_task(&u, b, 'e');
  // The links are refreshed first because the next test reads exts[1].
  world::update_extensions(b->strana);
  if (world::is_extension_kind(kind) && b->exts[1] != nullptr) return;
  capture_building(u, *b, kind);
}

void close_mine(TKQUnit& u) {
  if (first_kind(u) != 'p') return;
  // Read before the task is removed, since it lives in the task.
  const std::int32_t remote = u.ukol->param1;
  remove_first_task(&u, false);
  TKQHuman* h = world::as_human(&u);
  if (remote == 1 && h != nullptr) {
    poloz_odpalovanou_minu(*h);
  } else {
    poloz_minu(u);
    // Only the ordinary mine makes units run from the hex; one laid for remote firing does not.
    Utec_kdo_muze(&u, u.xs, u.ys, mine_flee_distance);
  }
  exclamation(u, "at_Order_completed", "ex_generic", false);
}

bool close_mischief(TKQUnit& u) {
  TKQHuman* h = world::as_human(&u);
  if (h == nullptr || u.ukol != nullptr || !is_forward_step(u.activity)) return false;
  if (h->povolani == world::class_tiger) return Delej_tygri_blbosti(*h, 50, true);
  if (h->povolani == world::class_prakun) return Delej_prakun_blbosti(*h, 50, true);
  return false;
}

std::int32_t weapon_of(const TKQUnit& u) {
  if (const TKQVehicle* v = world::as_vehicle(&u)) return v->zbran;
  if (const TKQBuilding* b = world::as_building(&u)) return b->zbran;
  return 0;
}

const world::tdefweapon* weapon_def(std::int32_t w) {
  // Weapon 0, which weapon_of returns for a human, has no definition, so callers must expect null.
  return w >= 1 && w <= 200 ? &world::defvehicles.weapons[w] : nullptr;
}

// The unit is seen by a human or vehicle that is not friendly, of a nation,
// standing next to it.
bool seen_from_beside(const TKQUnit& u) {
  for (std::int32_t d = 0; d < 6; ++d) {
    const world::thex* h = hex_at(u.xs + world::dxh[d], u.ys + world::dyh[d]);
    const TKQUnit* o = h != nullptr ? h->jedn.get() : nullptr;
    if (o == nullptr || o == &u || o->narod == 0) continue;
    if (world::as_human(o) == nullptr && world::as_vehicle(o) == nullptr) continue;
    if (!world::unit_is_friend(u, *o)) return true;
  }
  return false;
}

bool close_invisible(TKQUnit& u) {
  // The state is renewed cycle by cycle. An order, a unit that is not ready, an observer beside it
  // or a lost ability ends it, and the script is told.
  if (u.ukol == nullptr && world::unit_ready(u) && !seen_from_beside(u) && world::Unit_can_be_invisible(u)) {
    restart(u, 0, invisible_cycle_phases);
    u.activity = world::act_invisible;
    return true;
  }
  world::events::VELM_event1(world::events::SE_Deinvisibled, u.cislo);
  u.cincilx = 0;
  return false;
}

// A vehicle taken over keeps its record under a new number.
void renumber(TKQVehicle& v) {
  const std::int32_t old_number = v.cislo;
  const std::int32_t new_number = world::FindFreeUnitSlot();
  // With no free number the vehicle keeps its old one, and the capture event then carries the same
  // number twice.
  if (new_number <= 0) return;
  // The new entry is written before the old is cleared, so the record is never without a place in
  // the table.
  world::jednotky[new_number] = &v;
  if (world::jednotky[old_number] == &v) world::jednotky[old_number] = nullptr;
  v.cislo = std::int16_t(new_number);
  world::view().TransferFace(old_number, new_number, false);
}

void hack_vehicle(TKQUnit& hacker, TKQVehicle& v) {
  const std::uint8_t old_side = v.strana;
  const std::uint8_t new_side = hacker.strana;
  // Kept because renumber changes v.cislo, and the script event reports both numbers.
  const std::int32_t old_number = v.cislo;
  remove_unit_correctly(&v, 1);
  v.strana = new_side;
  world::unitgrid_note(v);
  v.freemode = true;
  v.zavazeni = 3;
  renumber(v);
  world::view().prebarvi_vozidlo(v);
  world::update_unit_parameters(v);
  place_unit_correctly(&v, 1);
  // If the local player lost the vehicle it is deselected; if the local player gained it while
  // selected, it becomes the active unit.
  if (v.selected != 0) {
    if (old_side == world::ktery_hrac) SetSelected(v, 0);
    else if (new_side == world::ktery_hrac) world::ActiveUnit = &v;
  }
  destroy_unit_tasks(&v);
  world::SetInterfaceHint(new_side, hint_vehicle_hacked, hint_vehicle_hacked_ms, false);
  Remove_unit_task(&hacker, &v, 'k');
  v.macro = 0;
  world::events::VELM_eventArray(world::events::SE_VehicleCaptured, {v.cislo, old_number, old_side, hacker.cislo});
  if (hacker.macro > 0)
    if (TKQHuman* h = world::as_human(&hacker)) ai_calls().unit_captured(*h, v);
  exclamation(hacker, "at_Order_completed", "ex_VehicleCaptured", false);
  if (TKQHuman* h = world::as_human(&hacker)) world::give_hack_vehicle_experience(h, hack_experience);
  LogDebriefingEvent(ev_vehicle_captured, new_side, old_side);
  LogDebriefingEvent(ev_capture_vehicle, old_side, new_side);
  v.Nevhodnost_cile.fill(-1);
  reassign_tasks(&v, nullptr, "");
  if (old_side <= 8 && new_side <= 8 && world::attitudes[old_side][new_side] == world::attitude_friend &&
      world::attitudes[new_side][old_side] == world::attitude_friend)
    ++world::MikroParams[new_side].Computers;
}

bool close_hacking(TKQUnit& u) {
  TKQVehicle* v = world::as_vehicle(u.cilcinnosti);
  // The vehicle must still be exactly one hex away and straight ahead; if it has moved, the
  // hacking ends here.
  if (v == nullptr || !exists(v) || world::vzdalenost(u.xs, u.ys, v->xs, v->ys) != 1) return false;
  if (world::urci_smer(u.xs, u.ys, v->xs, v->ys) != u.smer) return false;
  u.trvaninapadu += hack_cycle_gain;
  // Progress adds up over the cycles. The upgrade value is a percentage of HackDelay: a value of
  // 50 with a delay of 1000 would need 500.
  if (u.trvaninapadu < world::get_upgrade_value(upgr_hacking, u.strana) * world::HackDelay / 100) {
    if (first_kind(u) != 'k' || !world::unit_ready(u)) return false;
    face_towards(u, *v);
    u.cilcinnosti = v;
    u.zavazeni = 4;
    u.activity = world::act_hack;
    restart(u, 0, hack_cycle_phases);
    return true;
  }
  hack_vehicle(u, *v);
  return false;
}

bool alive_for_work(const TKQUnit& u) {
  // Stimulated units go on working below the dying limit as long as any health is left.
  return u.health > world::hranice_umirani || (u.health > 0 && world::Unit_is_Stimulated(&u));
}

bool close_contamination(TKQUnit& u) {
  if (first_kind(u) != 'G' || !alive_for_work(u)) return false;
  u.trvaninapadu += contaminate_cycle_gain;
  if (u.trvaninapadu >= world::ContaminateDelay) {
    // The target hex is copied out because the task holding it is removed before the closing ends.
    const std::int32_t x = u.ukol->cilxs, y = u.ukol->cilys;
    world::tdamage damage = world::Contamination_Damage;
    const std::int32_t scale = world::get_upgrade_value(upgr_Contamination, u.strana);
    // Works on a local copy, so the shared damage table stays as it is. The scale is a percentage
    // and fractions are cut: 15 at 150 gives 22.
    for (std::int32_t& d : damage) d = d * scale / 100;
    Register_SpecAttack(world::Contamination_Duration, world::typutoku_Contamination, nullptr, damage, x, y, 0);
    world::events::VELM_event3(world::events::SE_VevDepositContaminated, u.cislo, x, y);
    remove_first_task(&u, false);
    exclamation(u, "at_Order_completed", "ex_generic", false);
    u.CrateDX = 127;
    return false;
  }
  if (!world::unit_ready(u)) return false;
  u.zavazeni = 4;
  restart(u, 0, contaminate_cycle_phases);
  return true;
}

void close_dismantling(TKQUnit& u) {
  // The counter stops at 0, and a target that has left the table is not touched.
  if (TKQBuilding* b = world::as_building(u.cilcinnosti); b != nullptr && exists(b) && b->Dismantlement > 0)
    --b->Dismantlement;
  // While the order 'Y' stands the attack mode is kept; otherwise it is switched to 1.
  if (first_kind(u) == 'Y') return;
  world::ChangeActiveAttack(u, 1);
  refresh_info();
}

bool close_builder_wait(TKQUnit& u) {
  const char k = first_kind(u);
  if (k != 'B' && k != 'f') return false;
  const world::thex* h = hex_at(u.ukol->cilxs, u.ukol->cilys);
  const bool building = h != nullptr && world::as_building(h->jedn) != nullptr;
  // cinparam adds up the waiting over the cycles. Once the limit is reached, or a building stands
  // on the target hex, the order is dropped.
  if (u.cinparam < builder_wait_limit && !building) {
    restart(u, 1, builder_wait_phases);
    u.cinparam += builder_wait_gain;
    return true;
  }
  remove_first_task(&u, false);
  u.zavazeni = 3;
  return false;
}

// What a rocket leaves on the vehicle after firing.
void rocket_remainder(TKQVehicle& v) {
  const world::tdefweapon* w = weapon_def(v.zbran);
  // A weapon without a definition counts as 0 and so takes the default branch.
  const std::int32_t r = w != nullptr ? w->rocketremainderweapon : 0;
  if (r == rocket_remainder_keep) return;
  if (r >= 1) v.zbran = std::uint8_t(r);
  else v.zbran = std::uint8_t(world::base_weapon_of(v.zbran) == 8 ? rocket_remainder_of_base8 : rocket_remainder_default);
}

bool close_rocket(TKQUnit& u) {
  u.trvaninapadu += rocket_cycle_gain;
  if (u.trvaninapadu >= getRocketIgnitionDelay(u)) {
    // The shot comes before rocket_remainder, which overwrites zbran, so the vehicle still carries
    // the rocket while firing.
    vystreli_na_hex(u, u.cincilx, u.cincily, 0);
    if (TKQVehicle* v = world::as_vehicle(&u)) rocket_remainder(*v);
    return false;
  }
  // A unit that is no longer ready ends the ignition without a shot.
  if (!world::unit_ready(u)) return false;
  restart(u, 1, rocket_cycle_phases);
  return true;
}

void close_arrival(TKQUnit& u) {
  if (world::as_human(&u) == nullptr && world::as_vehicle(&u) == nullptr) return;
  exclamation(u, "at_others", "ex_upon_arrival", false);
  if (TKQHuman* n = Get_nearest_human_in_sight(u.xs, u.ys, u.strana))
    exclamation(*n, "at_discovery", "ex_new_character", false);
}

// A mastodon that has lain down repeats the lying cycle until something raises it: an order, a
// driver or the random draw. Other animations answer false and close to idle.
bool close_animation(TKQUnit& u) {
  if (u.typanim == anim_mastodont_down) {
    u.typanim = anim_mastodont_lying;
    restart(u, 0, world::anim_nfazi[anim_mastodont_lying]);
    return true;
  }
  if (u.typanim != anim_mastodont_lying) return false;
  TKQVehicle* m = world::as_vehicle(&u);
  if (m != nullptr && first_kind(u) == 'U') {
    // For order 'U' the rider gets off first, then the animal rises.
    Vystup_z_vozidla(m);
    Mastodont_go_up(*m);
  } else if (m != nullptr && (u.ukol != nullptr || m->driver != nullptr)) {
    Mastodont_go_up(*m);
  } else if (foundation::rand_cinnosti(1000) < mastodon_gets_up_per_mille && m != nullptr) {
    // The draw is made before m is tested, so swapping the two conditions could change how many
    // random numbers are used.
    Mastodont_go_up(*m);
  } else {
    u.typanim = anim_mastodont_lying;
    restart(u, 1, u.nfazi);
  }
  return true;
}

// Rules 1 to 20 by activity; true when one of them ended the closing.
bool close_by_activity(TKQUnit& u) {
  // The activity at the start is kept for both switches.
  const std::int32_t a = u.activity;
  if (is_forward_step(a)) after_forward_step(u);
  hover_state(u);
  switch (a) {
    case world::act_change_class:
      if (TKQHuman* h = world::as_human(&u)) rekvalifikuj(*h, h->cimbude);
      break;
    case world::act_attack_left:
    case world::act_attack_right:
      if (TKQUnit* t = u.cilcinnosti) {
        // The turn towards the target is over, so the attack starts at once. Without a target the
        // unit closes to idle.
        zacni_utocit(u, *t);
        return true;
      }
      break;
    case world::act_tame:
      if (close_taming(u)) return true;
      break;
    case world::act_capture: close_capture(u); break;
    case world::act_lay_mine: close_mine(u); break;
    default: break;
  }
  if (close_mischief(u)) return true;
  switch (a) {
    case world::act_bulldozer_forward: {
      const world::tdefweapon* w = weapon_def(weapon_of(u));
      u.activity = world::act_bulldozer_backwards;
      // The way back lasts as long as the weapon's aiming time, or no phases if there is no
      // definition.
      restart(u, 1, w != nullptr ? w->attack.aiming_time : 0);
      return true;
    }
    case world::act_make_invisible:
      if (!world::unit_ready(u)) break;
      u.activity = world::act_invisible;
      restart(u, 0, invisible_cycle_phases);
      return true;
    case world::act_invisible: return close_invisible(u);
    case world::act_teleport:
    case world::act_teleport_jump:
      if (a == world::act_teleport_jump && world::Unit_is_DoubleLaser(&u)) world::Process_DoubleLaser(u);
      u.activity = world::act_wait;
      restart(u, 1, 10);
      return true;
    case world::act_teleport_recharge: refresh_info(); break;
    case world::act_hack: return close_hacking(u);
    case world::act_contaminate: return close_contamination(u);
    case world::act_dismantle: close_dismantling(u); break;
    case world::act_wrong_nation_wait: return close_builder_wait(u);
    case world::act_veverovo_rocket_ignition: return close_rocket(u);
    case world::act_arrive: close_arrival(u); break;
    case world::act_animate: return close_animation(u);
    default: break;
  }
  return false;
}

}  // namespace

void take_back_next_hex(TKQUnit& u) {
  // Makes repeated calls harmless: once the reservation is given back, nothing more happens.
  if (!u.nadvou) return;
  u.nadvou = false;
  // The footprints of the two hexes may overlap: off the own hex first,
  // then off the reserved one, and back onto the own hex.
  const world::thex* own = hex_at(u.xs, u.ys);
  // If the own hex does not hold this unit, it is neither lifted from there nor put back; only the
  // reserved hex is cleared.
  const bool on_own = own != nullptr && own->jedn == &u;
  if (on_own) remove_unit(&u, 0);
  const std::int32_t x = u.xs, y = u.ys;
  const std::uint8_t s = u.smer;
  // remove_unit works from the unit's own position, so the reserved place and heading are written
  // into it for the call and restored afterwards.
  u.xs = u.dalsix;
  u.ys = u.dalsiy;
  u.smer = u.dalsismer;
  remove_unit(&u, 1);
  u.xs = x;
  u.ys = y;
  u.smer = s;
  if (on_own) place_unit(&u, 0);
}

// Work activities return before the check at the end, so an abandoned reservation is looked for
// only after own_step.
ActivityStep activity_step(TKQUnit& u) {
  const WorkStep w = work_activity_step(u);
  if (w == WorkStep::rest_skipped) return ActivityStep::rest_skipped;
  if (w == WorkStep::done) return ActivityStep::done;
  own_step(u);
  // Whatever wrote another activity over a step took the unit off it.
  if (u.nadvou && !is_step(u.activity) && exists(&u)) take_back_next_hex(u);
  return ActivityStep::done;
}

void dokonci_cinnost(TKQUnit& u) {
  // Any answer but other means that the work rules have ended the closing.
  if (work_activity_closing(u) != WorkStep::other) return;
  // The reservation goes back before the rules run, because they may start an activity that does
  // not use it.
  if (u.nadvou) take_back_next_hex(u);
  if (close_by_activity(u)) return;
  u.activity = world::act_none;
  u.faze = 0;
  u.novacinnost = true;
  u.zavazeni = u.freemode && world::as_building(&u) == nullptr && world::unit_ready(u) ? 3 : 4;
}

}  // namespace simulation
