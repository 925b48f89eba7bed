/*
 * Turns the activity number chosen for a unit into a prepared step, turn or movement switch.
 * priprav_cinnost dispatches on u.activity. For a step it settles the directions, then the target
 * hex dalsix/dalsiy, then asks step_cost, which reads all of these and so must come last. A
 * positive cost becomes the phase count nfazi and usually a reservation of the next hex; -1 makes
 * the unit wait for another one, and 0 means the way is impassable. Change_direction and
 * Unit_go_back set an activity themselves and run it through the same path.
 */
#include "simulation/umikro_steps.h"

#include <algorithm>

#include "simulation/gameengine.h"
#include "simulation/uai_calls.h"
#include "simulation/umikrofire_reach.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uenv.h"
#include "world/ugameinit_behaviour.h"
#include "world/umikroactions_place.h"
#include "world/umikrodata.h"
#include "world/upredicates.h"

namespace simulation {

using world::TKQUnit;

namespace {

using world::class_baggie;
using world::class_fish;

// Offsets of a direction; anything past 5 is the hex itself.
std::int32_t step_dx(int d) { return d >= 0 && d <= 6 ? world::dxh[std::size_t(d)] : 0; }
std::int32_t step_dy(int d) { return d >= 0 && d <= 6 ? world::dyh[std::size_t(d)] : 0; }

world::thex* hex_at(std::int32_t x, std::int32_t y) {
  return world::valid_hex(x, y) ? &world::hexes[y][x] : nullptr;
}

bool is_human_of_class(const TKQUnit& u, std::uint8_t cls) {
  const world::TKQHuman* h = world::as_human(&u);
  return h != nullptr && h->povolani == cls;
}

// Holds only for the relative step numbers left by set_step_direction: 1 to 3 go forward, 4 to 6
// backward.
bool reversing(const TKQUnit& u) { return u.activity >= 4; }

// x1.5 rounded to the nearest integer, halves to even.
std::int32_t half_again_even(std::int32_t c) {
  // k is the product cut down, so an odd k with a remainder is raised: 5 gives 7.5 and becomes 8,
  // while 3 gives 4.5 and stays 4.
  const std::int32_t k = 3 * c / 2;
  return (3 * c) % 2 != 0 && k % 2 != 0 ? k + 1 : k;
}

// The boarding test: the first task enters the vehicle standing on the
// next hex.
bool boards_next_hex(const TKQUnit& u, char t) {
  if (t != 'E' || u.ukol == nullptr || u.ukol->cilobj == nullptr) return false;
  const world::thex* h = hex_at(u.dalsix, u.dalsiy);
  return h != nullptr && h->jedn == u.ukol->cilobj;
}

void mark_boarding(TKQUnit& u) {
  if (world::TKQVehicle* v = world::as_vehicle(u.ukol->cilobj)) v->nastup_vystup = tick;
}

// For sizes 1 and 2 the activity comes in as an absolute direction plus 1 and is rewritten
// relative to smer, with 2 as straight ahead: smer 2 and activity 5 give smerpoh 4 and activity 4.
// A second call would therefore misread it. Sizes 3 to 5 come in relative already, so activity 2
// yields smerpoh equal to smer.
void set_step_direction(TKQUnit& u) {
  switch (u.velikost) {
    case 1:
    case 2:
      u.smerpoh = u.dalsismer = std::uint8_t(u.activity - 1);
      u.activity = (u.smerpoh - u.smer + 7) % 6 + 1;
      if (world::TKQHuman* h = world::as_human(&u)) h->anim_telo = 0;
      break;
    case 3:
    case 4:
    case 5:
      u.smerpoh = u.dalsismer = std::uint8_t((u.smer + u.activity + 4) % 6);
      // When backing, the body ends up facing opposite to the travel direction. With smer 0 and
      // activity 4, smerpoh is 2 and dalsismer 5; size 4 instead always moves straight back, here
      // 3, and only its new facing varies.
      if (reversing(u)) {
        u.dalsismer = std::uint8_t((u.dalsismer + 3) % 6);
        if (u.velikost == 4) u.smerpoh = std::uint8_t((u.smer + 3) % 6);
      }
      break;
    default:
      break;
  }
}

// Clamping comes before the narrowing casts, since a value such as 65536 would otherwise wrap to
// 0.
std::int32_t pocet_fazi_of(std::int32_t speed, std::int32_t cost) {
  return world::pocet_fazi(std::uint16_t(std::clamp(speed, 0, 65535)),
                           std::uint16_t(std::clamp(cost, 0, 65535)));
}

void calm_down(TKQUnit& u) {
  u.nervozita = std::max(world::defml.nerv_base, u.nervozita - world::defml.nerv_incr);
}

// A unit stands in the way: wait and grow nervous.
void wait_for_unit(TKQUnit& u) {
  u.nervozita += world::defml.nerv_incr;
  if (u.macro != 0 && u.nervozita > nerv_tell_commander) ai_calls().unit_waits(u.macro, u.cislo);
  // Each blocked attempt adds nerv_incr and calm_down takes it off again after a possible step, so
  // only repeated blocking gets here. A first task of kind 'Q' is kept, but the nervousness starts
  // over either way.
  if (u.nervozita > nerv_give_up) {
    if (u.ukol != nullptr && u.ukol->druh != 'Q') remove_first_task(&u, false);
    u.nervozita = world::defml.nerv_base;
  }
  u.zavazeni = 2;
  u.plan = 0;
  u.activity = world::act_wait;
  u.nfazi = world::defml.waiting_someone;
  u.faze = 0;
}

// The way is impassable: wait, or for a bulldozer clear an obstacle.
void cannot_pass(TKQUnit& u) {
  u.plan = 0;
  if (!world::Unit_is_buldozer(&u)) {
    u.activity = world::act_wait;
    u.nfazi = world::defml.waiting_cannot;
    u.faze = 0;
    return;
  }
  // A bulldozer goes idle instead of waiting, so that the '|' task put in front for the obstacle
  // can start. With no obstacle found, its first task is dropped, as it could not be carried out.
  u.activity = 0;
  world::tprekazka* b = v_dosahu_bariery(&u);
  if (b == nullptr) b = vrat_nejakou_barieru_v_dosahu(&u, bulldozer_barrier_distance);
  if (b != nullptr) {
    tukol* t = pridej_okamzity_ukol(&u, false);
    t->druh = '|';
    t->cilxs = b->xs;
    t->cilys = b->ys;
  } else if (u.ukol != nullptr) {
    remove_first_task(&u, false);
  }
}

// Puts the unit's footprint and sight onto the next hex as well; the unit
// is drawn from its main hex only.
void reserve_next_hex(TKQUnit& u) {
  // place_unit takes the position and facing from the unit itself, so the next pose is lent to it
  // for the call and then put back; the unit has not moved yet.
  const std::int32_t x = u.xs, y = u.ys;
  const std::uint8_t s = u.smer;
  u.xs = u.dalsix;
  u.ys = u.dalsiy;
  u.smer = u.dalsismer;
  place_unit(&u, 1);
  u.nadvou = true;
  if (world::thex* h = hex_at(u.dalsix, u.dalsiy)) h->kreslit &= std::uint8_t(~3);
  u.xs = x;
  u.ys = y;
  u.smer = s;
}

// The hexes a step leads from and to, which aiming at a moving unit reads;
// set here, in the game state, so that every peer aims alike.
void mark_drive(TKQUnit& u) {
  u.b_hx = static_cast<std::int16_t>(u.xs);
  u.b_hy = static_cast<std::int16_t>(u.ys);
  u.e_hx = static_cast<std::int16_t>(u.dalsix);
  u.e_hy = static_cast<std::int16_t>(u.dalsiy);
}

void prepare_step(TKQUnit& u) {
  const char t = u.ukol != nullptr ? u.ukol->druh : '?';
  u.novacinnost = true;
  set_step_direction(u);
  u.dalsix = u.xs + step_dx(u.smerpoh);
  u.dalsiy = u.ys + step_dy(u.smerpoh);

  const std::int32_t c = step_cost(u, t);
  // Without a task there is nothing to wait for, so this test precedes the -1 case and any refusal
  // simply leaves the unit idle.
  if (c < 1 && t == '?') {
    u.activity = 0;
    return;
  }
  if (c == -1) {
    wait_for_unit(u);
    return;
  }
  if (c < 1) {
    cannot_pass(u);
    return;
  }
  const world::thex* next = hex_at(u.dalsix, u.dalsiy);
  // With a positive cost, an occupied next hex is taken as boarding; reserving it would put the
  // unit onto the vehicle's hex.
  if (next != nullptr && next->jedn != nullptr) {
    // The vehicle being boarded: no reservation.
    calm_down(u);
    u.nfazi = pocet_fazi_of(u.rychlost, c);
    u.faze = 0;
    mark_drive(u);
    return;
  }
  if (u.umira != 0) return;
  calm_down(u);
  u.nfazi = pocet_fazi_of(u.rychlost, c);
  // Shortens the step by a quarter while stav1 is positive: 20 phases become 15.
  if (is_human_of_class(u, class_baggie) && u.stav1 > 0) u.nfazi = u.nfazi * 3 / 4;
  u.faze = 0;
  mark_drive(u);
  reserve_next_hex(u);
}

void prepare_turn(TKQUnit& u, bool left) {
  u.novacinnost = true;
  u.dalsix = u.xs;
  u.dalsiy = u.ys;
  // Adding 5 modulo 6 is one direction to the left without going negative. smer itself stays; the
  // new facing is held in dalsismer.
  u.smerpoh = u.dalsismer = std::uint8_t((u.smer + (left ? 5 : 1)) % 6);
  u.zavazeni = 1;
  if (world::as_human(&u) != nullptr)
    u.nfazi = human_turn_phases;
  else if (const world::TKQVehicle* v = world::as_vehicle(&u))
    u.nfazi = v->fazi_otaceni;
  u.faze = 0;
}

void prepare_switch_movement(TKQUnit& u) {
  // The movement type flips here, when the activity is prepared, not when its phases end.
  if (world::TKQVehicle* v = world::as_vehicle(&u))
    v->typ_pohybu = v->typ_pohybu == world::pohyb_specialni_pasy ? world::pohyb_specialni_kola
                                                                  : world::pohyb_specialni_pasy;
  u.nfazi = switch_movement_phases;
  u.faze = 0;
  u.dalsix = u.xs;
  u.dalsiy = u.ys;
  u.dalsismer = u.smer;
  u.smerpoh = 6;
  u.novacinnost = true;
}

}  // namespace

// Besides returning the cost, this stamps the boarded vehicle with the current tick for size 1.
// Expects activity, smerpoh, dalsismer and the next hex to be set.
std::int32_t step_cost(TKQUnit& u, char t) {
  std::int32_t c = 0;
  switch (u.velikost) {
    case 1:
      if (boards_next_hex(u, t)) {
        mark_boarding(u);
        c = step_cost_board1;
      } else if (is_human_of_class(u, class_fish)) {
        const world::thex* h = hex_at(u.dalsix, u.dalsiy);
        const bool water = h != nullptr && !world::invalid_or_bordering_hex(u.dalsix, u.dalsiy) &&
                           (h->teren == 4 || h->teren == 5) && h->jedn == nullptr;
        c = water ? step_cost_fish : 0;
      } else {
        c = world::zkus_jet1(&u, u.dalsix, u.dalsiy, u.smerpoh);
      }
      break;
    case 2:
      if (boards_next_hex(u, t)) {
        c = step_cost_board2;
      } else {
        c = world::zkus_jet1(&u, u.dalsix, u.dalsiy, u.smerpoh);
        const world::TKQHuman* h = world::as_human(&u);
        // Only positive costs are scaled: -1 tripled would be -3, which prepare_step would take
        // for an impassable way rather than a unit in it.
        if (c > 0 && h != nullptr && h->plizi) c = reversing(u) ? half_again_even(c) : c * 3;
      }
      break;
    case 3:
      c = world::zkus_jet7(&u, u.xs, u.ys, u.dalsix, u.dalsiy, u.smerpoh);
      if (c >= 1 && reversing(u)) c = c * 3 / 2;
      break;
    case 4:
      if (!reversing(u)) {
        c = world::zkus_jet10(&u, u.xs, u.ys, u.dalsix, u.dalsiy, u.smerpoh);
      } else {
        // Backing is tested as a move that starts on the next hex and goes one hex opposite to
        // dalsismer. With smer 0 and activity 4, dalsismer is 5 and the tested direction 2.
        const int back = (u.dalsismer + 3) % 6;
        c = world::zkus_jet10(&u, u.dalsix, u.dalsiy, u.dalsix - step_dx(u.dalsismer),
                              u.dalsiy - step_dy(u.dalsismer), back);
        if (c >= 1) c = c * 3 / 2;
      }
      break;
    case 5:
      c = world::zkus_jet19(&u, u.xs, u.ys, u.dalsix, u.dalsiy, u.smerpoh);
      if (c >= 1 && reversing(u)) c = c * 3 / 2;
      break;
    default:
      break;
  }
  return c;
}

void priprav_cinnost(TKQUnit& u) {
  switch (u.activity) {
    case 1: case 2: case 3: case 4: case 5: case 6:
      prepare_step(u);
      break;
    case world::act_left:
    case world::act_attack_left:
      prepare_turn(u, true);
      break;
    case world::act_right:
    case world::act_attack_right:
      prepare_turn(u, false);
      break;
    case world::act_change_tracks:
      prepare_switch_movement(u);
      break;
    default:
      break;
  }
}

// Starts a turn only from activity 0, and returns whether the unit already faced the target before
// that, so a call that starts a turn returns false.
bool Change_direction(TKQUnit& u, const TKQUnit& target, std::int32_t PocetFazi) {
  const int a = world::urci_smer(u.xs, u.ys, target.xs, target.ys);
  const bool facing = a == u.smer;
  if (u.activity == 0 && !facing) {
    // Differences of 3 to 5 turn left, 1 and 2 right: from smer 1 towards 4 the difference is 3,
    // so left.
    const bool left = (a + 6 - u.smer) % 6 > 2;
    if (world::Unit_is_tiger(&u))
      u.activity = (u.smer + (left ? 5 : 1)) % 6 + 1;
    else
      u.activity = left ? world::act_left : world::act_right;
    priprav_cinnost(u);
    // Replaces the phase count that priprav_cinnost has just worked out.
    u.nfazi = PocetFazi;
    u.faze = 0;
    u.novacinnost = true;
  }
  return facing;
}

void Unit_go_back(TKQUnit& u) {
  // The unit is taken off the map before the step is prepared and put back afterwards, so the cost
  // test runs without its own footprint there.
  remove_unit(&u, 0);
  u.activity = (u.smer + 3) % 6 + 1;
  priprav_cinnost(u);
  place_unit(&u, 0);
}

}  // namespace simulation
