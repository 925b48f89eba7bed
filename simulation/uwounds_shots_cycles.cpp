/*
 * Runs the weapon of a person, a vehicle, a building or a behemoth with its components for one
 * tick. A cycle counts the reload down, then asks in turn whether the unit may act, has a target
 * and points at it; the first no ends in a rest step. Otherwise it waits for the reload or plays
 * one tick of a burst, which fires through vystreli. The state lives on the unit: strileni holds
 * the burst ticks left, nabijeni the reload, faze_strelby the shot phase and kdystrilel the rest
 * after a shot.
 */
#include "simulation/uwounds_shots_cycles.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "simulation/umikrofire_targets.h"
#include "simulation/umikrotasks.h"
#include "simulation/uupkeep.h"
#include "simulation/uwounds_shots.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/ubases.h"
#include "world/ucargo.h"
#include "world/udatstr_globals.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/uview.h"

namespace simulation {

using namespace world;

namespace {

constexpr const char* kModule = "UMikroWeapons";

// Ticks since the last shot, set at a shot.
constexpr std::int32_t shot_rest = 10;
constexpr std::int32_t behemoth_shot_rest = 50;
constexpr std::int32_t component_shot_rest = 20;

constexpr std::int32_t veverovo_ignition_phases = 20;

// ---- Small pieces ---------------------------------------------------------------

struct Timing {
  std::int32_t N = 0;  // reload time
  std::int32_t S = 0;  // burst length
};

// N stops at 254 because open_burst_tick stores N + 1 in a byte: 255 would become 256 and wrap to
// 0, leaving no reload at all. S is stored as it is, so 255 fits.
Timing of_attack(const tdefattack& a) { return {std::clamp(a.aiming_time, 0, 254), std::clamp(a.firing_time, 0, 255)}; }

Timing human_timing(const TKQHuman& h) {
  if (!defhumans.classes.in_range(h.povolani)) return {};
  const tdefclass& c = defhumans.classes[h.povolani];
  if (!c.attack.in_range(h.AktivniUtok)) return {};
  return of_attack(c.attack[h.AktivniUtok]);
}

// The times of a vehicle's or building's weapon with the side's upgrades.
Timing weapon_timing(std::int32_t weapon, std::int32_t side) {
  if (!defvehicles.weapons.in_range(weapon)) return {};
  const tdefattack& a = defvehicles.weapons[weapon].attack;
  std::int32_t N = a.aiming_time, S = a.firing_time;
  // Upgrades go by the base weapon, so weapons that share a base share the upgrade. The value is a
  // percentage: N = 50 at 80 becomes 40. The product is formed in 64 bits and clamped at the end
  // to the same byte limits as in of_attack.
  const std::int32_t base = getBaseWeapon(weapon);
  if (base == 6 || base == 46) N = std::int32_t(std::int64_t(N) * get_upgrade_value(upgr_HeavyGunAimingTime, side) / 100);
  if (base == 2 || base == 24 || base == 42)
    S = std::int32_t(std::int64_t(S) * get_upgrade_value(upgr_MachineGunFireRate, side) / 100);
  return {std::clamp(N, 0, 254), std::clamp(S, 0, 255)};
}

std::int32_t raw_firing_time(std::int32_t weapon) {
  return defvehicles.weapons.in_range(weapon) ? defvehicles.weapons[weapon].attack.firing_time : 0;
}

std::int32_t rotate_type_of(std::int32_t weapon) {
  return weapon != 0 && defvehicles.weapons.in_range(weapon) ? defvehicles.weapons[weapon].rotate_type : 0;
}

// The remainder of a negative number is negative in C++: -5 % 36 is -5, and the added 36 makes it
// 31.
std::int32_t mod36(std::int32_t d) { return ((d % 36) + 36) % 36; }
// d brought into -18..17.
std::int32_t wrap18(std::int32_t d) {
  d = mod36(d);
  return d >= 18 ? d - 36 : d;
}

// One step the shorter way round to the fine direction `wanted`.
void turn_toward(std::int8_t& dir, std::int32_t wanted) {
  if (dir == wanted) return;
  // From 34 to 2 the distance is 4, so the step goes up: 35, 0, 1, 2. From 2 to 34 it is 32, so it
  // goes down. Exactly opposite, 18, counts as up.
  const std::int32_t d = mod36(wanted - dir);
  dir = std::int8_t(mod36(dir + (d < 19 ? 1 : -1)));
}

// An offset one step nearer to `wanted`.
void step_toward(std::int8_t& offset, std::int32_t wanted) {
  if (offset < wanted) ++offset;
  else if (offset > wanted) --offset;
}

bool one_of(std::int32_t v, std::initializer_list<std::int32_t> set) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

void count_down_reload(TKQUnit& u) {
  // Burst ticks keep setting nabijeni back to N + 1, so it reaches 0 only when the reload is over
  // or a burst was broken off for N + 1 ticks. Clearing strileni then drops the unfinished rest of
  // that burst; resumed earlier, the burst goes on where it stopped.
  if (u.nabijeni == 0) return;
  if (--u.nabijeni == 0) u.strileni = 0;
}

// nabijeni is above 0 during a burst as well, so it takes strileni 0 to tell the reload from the
// burst.
bool reloading(const TKQUnit& u) { return u.strileni == 0 && u.nabijeni > 0; }

void revert_attack_activity(TKQUnit& u) {
  if (u.activity == act_attack) u.activity = act_none;
  else if (u.activity == act_attack_left) u.activity = act_left;
  else if (u.activity == act_attack_right) u.activity = act_right;
}

void count_down_rest(TKQUnit& u) {
  if (u.kdystrilel > 0) --u.kdystrilel;
}

// The shot phase after a tick of rest or reload (advance_shot_phase).
inline std::int8_t shot_phase_after(ShooterKind who, std::uint8_t kind, std::int8_t phase) {
  const bool human = who == ShooterKind::human;
  const bool vehicle = who == ShooterKind::vehicle;
  const bool building = who == ShooterKind::building;
  // One on, and back to 0 on reaching `end`.
  auto up = [phase](std::int32_t end) -> std::int8_t {
    const std::int32_t next = phase + 1;
    return std::int8_t(next == end ? 0 : next);
  };
  switch (kind) {
    case typutoku_hlavicka: return vehicle ? 0 : phase;
    case typutoku_kulomet: return 0;
    // A shot sets the phase to 1; here it climbs to 12 and the next step makes it 0, twelve ticks
    // in all. For a vehicle or building phase 0 then stays 0 until the next shot.
    case typutoku_delo: return human || phase > 0 ? up(13) : phase;
    case typutoku_puska:
    case typutoku_puskalaser: return human ? 0 : phase;
    case typutoku_bazuka: return phase >= 1 ? up(13) : phase;
    case typutoku_pistole: return human ? (phase == 1 ? 2 : 0) : phase;
    case typutoku_minomet: return phase >= 1 ? up(21) : phase;
    case typutoku_raketomet: return human ? phase : 0;
    case typutoku_laser: return human || building ? 0 : phase;
    case typutoku_multiarrow: return vehicle || building ? 0 : phase;
    case typutoku_flame: return 0;
    case typutoku_close: return human || vehicle ? 0 : phase;
    case typutoku_bulldozer: return vehicle ? 0 : phase;
    case typutoku_VeverovoRocket: return human ? phase : 0;
    default: return phase;
  }
}

void advance_phase(TKQUnit& u, ShooterKind who) {
  // The view must be told before the phase changes: shot_phase_after returns 0 for both kinds, and
  // afterwards the phase no longer shows that the weapon was running.
  if (who == ShooterKind::vehicle && (u.typ_utoku == typutoku_close || u.typ_utoku == typutoku_bulldozer) &&
      u.faze_strelby > 0)
    if (TKQVehicle* v = as_vehicle(&u)) view().vypni_strelbu_vozidlu(*v);
  u.faze_strelby = shot_phase_after(who, u.typ_utoku, u.faze_strelby);
}

// Starts a burst tick: a new burst when none runs.  True for a new burst.
bool open_burst_tick(TKQUnit& u, const Timing& t) {
  // Trace for S = 2, N = 3: tick 1 sets strileni 2 and nabijeni 4, and close_burst_tick leaves
  // strileni 1; tick 2 sets nabijeni 4 again and leaves strileni 0. The next three ticks count 3,
  // 2, 1 as reload, and on the sixth nabijeni is 0 and a new burst opens. So during a reload
  // nabijeni equals N on the first tick only, which the cycles test.
  const bool fresh = u.strileni == 0;
  if (fresh) u.strileni = std::uint8_t(t.S);
  u.nabijeni = std::uint8_t(t.N + 1);
  return fresh;
}
void close_burst_tick(TKQUnit& u) {
  if (u.strileni > 0) --u.strileni;
}

void step_phase(TKQUnit& u) { u.faze_strelby = std::int8_t(u.faze_strelby + 1); }

// (0, 0) stands for no place, so that hex cannot be aimed at as a place.
bool has_place(const TKQUnit& u) { return u.MistoUtokuX != 0 || u.MistoUtokuY != 0; }
bool has_target(const TKQUnit& u) { return u.AttackTarget != nullptr || has_place(u); }

// The hex aimed at: the target unit's or the place.
void target_hex(const TKQUnit& u, std::int32_t& x, std::int32_t& y) {
  // A target unit outranks a place. Call it only after has_target: without either it yields (0,
  // 0).
  if (u.AttackTarget != nullptr) {
    x = u.AttackTarget->xs;
    y = u.AttackTarget->ys;
  } else {
    x = u.MistoUtokuX;
    y = u.MistoUtokuY;
  }
}

// The fine direction from the unit to a hex; 0 for its own hex.
std::int32_t direction_to(const TKQUnit& u, std::int32_t x, std::int32_t y) {
  return x == u.xs && y == u.ys ? 0 : urci_smer36(u.xs, u.ys, x, y);
}

bool faces(const TKQUnit& u, std::int32_t x, std::int32_t y) { return urci_smer(u.xs, u.ys, x, y) == u.smer; }

bool is_step(std::int32_t activity) { return activity >= act_forward_left && activity <= act_back_left; }

// The hex the shot goes to: one hex ahead of a unit that steps forward.
void lead_point(const TKQUnit* t, std::int32_t& x, std::int32_t& y) {
  if (t == nullptr || t->activity < act_forward_left || t->activity > act_forward_right || t->smerpoh > 6) return;
  x += dxh[t->smerpoh];
  y += dyh[t->smerpoh];
}

// The unit a shot is fired at: the target, or whoever stands on the place.
TKQUnit* shot_target(const TKQUnit& u) {
  // May be null when the place is empty. People and behemoths do not use it: their bursts pass
  // AttackTarget, so their shot at a place carries no unit.
  return u.AttackTarget != nullptr ? u.AttackTarget : unit_at(u.MistoUtokuX, u.MistoUtokuY);
}

void fire(TKQUnit& u, TKQUnit* at, std::int32_t x, std::int32_t y, bool prvni) { vystreli(&u, at, x, y, prvni, 0); }

void say_in_combat(TKQUnit& u) { exclamation(u, "at_in_combat", "ex_none", false); }

// The first task dropped when it is of kind a or b.
void drop_first_task(TKQUnit& u, char a, char b) {
  if (u.ukol != nullptr && (u.ukol->druh == a || u.ukol->druh == b)) remove_first_task(&u, false);
}

bool asleep(const TKQUnit* t) {
  if (const TKQHuman* h = as_human(t)) return h->Slept > 0;
  if (const TKQVehicle* v = as_vehicle(t)) {
    const TKQHuman* d = as_human(v->driver);
    return d != nullptr && d->Slept > 0;
  }
  return false;
}

// ---- People -----------------------------------------------------------------------

TKQVehicle* mastodon_of(const TKQHuman& h) {
  TKQVehicle* m = as_vehicle(h.jeuvnitr);
  return Unit_is_mastodont(m) ? m : nullptr;
}

bool mastodon_turning(const TKQUnit& m) { return one_of(m.activity, {act_left, act_right, act_attack_left, act_attack_right}); }

bool within_mastodon_angle(const TKQVehicle& m, std::int32_t c) {
  std::int32_t d = mod36(c - m.smer * 6);
  if (d > 18) d -= 36;
  return (d < 0 ? -d : d) <= noble_mastodont_angle;
}

void human_rest(TKQHuman& h) {
  revert_attack_activity(h);
  count_down_rest(h);
  if (h.povolani == class_desert_warior && !has_target(h) && h.kdystrilel == 0)
    if (TKQVehicle* m = mastodon_of(h); m != nullptr && !mastodon_turning(*m)) turn_toward(h.zbran_smer, m->smer * 6);
  advance_phase(h, ShooterKind::human);
}

bool attack_animation(std::int32_t typanim) { return (typanim >= 14 && typanim <= 16) || (typanim >= 22 && typanim <= 26); }

bool human_may_shoot_in(const TKQHuman& h) {
  if (h.typ_utoku == typutoku_kulomet) return true;
  if (h.activity == act_animate) return attack_animation(h.typanim);
  return one_of(h.activity, {act_none, act_wait, act_attack, act_dismantle});
}

void human_burst_tick(TKQHuman& h, std::int32_t x, std::int32_t y, std::int32_t S) {
  TKQUnit* t = h.AttackTarget;
  // Taken before ChangeActiveAttackLite can switch the attack, so the cry at the end goes by the
  // kind the burst began with.
  const std::uint8_t kind = h.typ_utoku;
  switch (kind) {
    case typutoku_kulomet: {
      const bool opening = h.faze_strelby == 0;
      if (opening) view().zapni_strelbu_cloveku(h);
      step_phase(h);
      // Shots fall on phases 1, 5, 9 and so on: a burst of 10 ticks fires 3.
      if (h.faze_strelby % 4 == 1) fire(h, t, x, y, opening);
      if (foundation::rand_hlasky(300) == 0) say_in_combat(h);
      break;
    }
    case typutoku_puska:
    case typutoku_puskalaser:
      step_phase(h);
      // With S = 40 the shot falls in the tick where the phase reaches 10. The phase then jumps to
      // -30, and the 30 ticks left in the burst bring it back to 0 for the next one. S has to be
      // above 30 for a shot to fall at all.
      if (h.faze_strelby + 30 == S) {
        const bool soporific = h.UseAttack == 2;
        // vystreli reads the kind and strength from the unit at the moment of the call, so the
        // special attack is switched on before the shot and off after it.
        if (soporific) ChangeActiveAttackLite(h, 2);
        fire(h, t, x, y, true);
        view().zapni_strelbu_cloveku(h);
        h.faze_strelby = -30;
        if (soporific) {
          if (h.ukol != nullptr && h.ukol->druh == 'n' && asleep(h.ukol->cilobj)) remove_first_task(&h, false);
          ChangeActiveAttackLite(h, 1);
        }
      }
      break;
    case typutoku_bazuka: {
      const bool shifting = h.UseAttack == 2 || h.UseAttack == 3;
      // Setting the phase instead of stepping it means one rocket on each burst tick, so S is the
      // number of rockets.
      h.faze_strelby = 1;
      if (shifting) ChangeActiveAttackLite(h, h.UseAttack);
      fire(h, t, x, y, true);
      view().zapni_strelbu_cloveku(h);
      if (shifting) {
        drop_first_task(h, '%', '&');
        ChangeActiveAttackLite(h, 1);
      }
      break;
    }
    case typutoku_pistole:
      step_phase(h);
      if (h.faze_strelby + 10 == S) {
        fire(h, t, x, y, true);
        view().zapni_strelbu_cloveku(h);
        h.faze_strelby = -10;
      }
      break;
    case typutoku_minomet:
    case typutoku_laser:
      h.faze_strelby = 1;
      fire(h, t, x, y, true);
      view().zapni_strelbu_cloveku(h);
      break;
    case typutoku_flame:
      if (h.faze_strelby == 0) view().zapni_strelbu_cloveku(h);
      step_phase(h);
      if (h.faze_strelby % 2 == 0) fire(h, t, x, y, false);
      break;
    case typutoku_close: {
      const bool opening = h.faze_strelby == 0;
      if (opening) view().zapni_strelbu_cloveku(h);
      step_phase(h);
      if (h.faze_strelby % 4 == 1) fire(h, t, x, y, opening);
      break;
    }
    case typutoku_Kamikaze:
      view().zapni_strelbu_cloveku(h);
      step_phase(h);
      say_in_combat(h);
      fire(h, t, x, y, h.faze_strelby == 1);
      break;
    case typutoku_Dismantle:
      h.faze_strelby = 1;
      fire(h, t, x, y, true);
      break;
    default: break;
  }
  if (one_of(kind, {typutoku_puska, typutoku_bazuka, typutoku_pistole, typutoku_minomet, typutoku_laser,
                    typutoku_flame, typutoku_close, typutoku_puskalaser})) {
    // These kinds get a chance of a cry at phase 1, the others one on each burst tick. The draw is
    // made only when the phase allows it, so the order of the two tests decides how many numbers
    // the stream gives up.
    const bool at_first_phase_only =
        one_of(kind, {typutoku_puska, typutoku_pistole, typutoku_flame, typutoku_puskalaser});
    if ((!at_first_phase_only || h.faze_strelby == 1) && foundation::rand_hlasky(100) < 20) say_in_combat(h);
  }
}

// ---- Vehicles ---------------------------------------------------------------------

// The fine direction to the target: a moving unit's between the ends of its
// step by the step's phase; a place's, 0 on the own hex.
std::int32_t vehicle_aim_direction(const TKQVehicle& v) {
  const TKQUnit* t = v.AttackTarget;
  if (t == nullptr) return direction_to(v, v.MistoUtokuX, v.MistoUtokuY);
  if (t->Typ() == typ_unit || !is_step(t->activity)) return urci_smer36(v.xs, v.ys, t->xs, t->ys);
  const std::int32_t c0 = urci_smer36(v.xs, v.ys, t->b_hx, t->b_hy);
  const std::int32_t c1 = urci_smer36(v.xs, v.ys, t->e_hx, t->e_hy);
  if (c0 == c1 || t->nfazi <= 0) return c0;
  const double mix = double(std::int64_t(c0) * (t->nfazi - t->faze) + std::int64_t(c1) * t->faze) / t->nfazi;
  return std::int32_t(std::nearbyint(mix));
}

// An unready vehicle turns its turret back only every 12th tick.
bool vehicle_turret_rests_anyway(const TKQVehicle& v) { return (tick + v.cislo) % 12 == 1; }

// How a turret turns back at rest: toward `to`, by turn_toward (`turn`) or
// step_toward, or not at all (`any` false).
struct RestTurn {
  bool any = false, turn = false;
  std::int32_t to = 0;
};
RestTurn turret_rest_turn(const TKQVehicle& v) {
  const std::uint8_t k = v.druh_otaceni;
  // A turret of kind 3 or 4 stores an absolute direction and returns to the hull's, smer * 6.
  // Limited and head mounts store an offset from the hull, so they return to 0; the head does not
  // wait for kdystrilel.
  if ((k == 3 || k == 4) && v.kdystrilel == 0 && !one_of(v.activity, {1, 3, 4, 6})) return {true, true, v.smer * 6};
  if ((k == rotatetype_limited && v.kdystrilel == 0) || k == rotatetype_head) return {true, false, 0};
  return {};
}

// Whether the turret's turn back in vehicle_rest changes the weapon's
// direction this tick.
bool turret_rest_moves(const TKQVehicle& v) {
  // Shares turret_rest_turn with vehicle_rest, so the two cannot disagree. zpracuj_cinnost_zbrane
  // relies on it to skip the readiness test when the rest would turn nothing.
  const RestTurn r = turret_rest_turn(v);
  return r.any && v.zbran_smer != r.to;
}

// Rest of a vehicle; `turret` returns the turret to its rest position
// first, which a vehicle that is not ready does only every 12th tick.
void vehicle_rest(TKQVehicle& v, bool turret, bool not_ready) {
  // Without `turret` the weapon keeps its direction and chce_strilet its value, so a half-finished
  // turn to the target is not undone.
  if (turret) {
    if (!not_ready || vehicle_turret_rests_anyway(v)) {
      const RestTurn r = turret_rest_turn(v);
      if (r.any && r.turn)
        turn_toward(v.zbran_smer, r.to);
      else if (r.any)
        step_toward(v.zbran_smer, r.to);
    }
    v.chce_strilet = false;
  }
  revert_attack_activity(v);
  // Counted here and again after the phase, so a resting tick takes 2 off and a reload tick 1: the
  // 10 set at a shot are gone after five ticks of rest.
  count_down_rest(v);
  advance_phase(v, ShooterKind::vehicle);
  count_down_rest(v);
}

void vehicle_reload_tick(TKQVehicle& v) {
  advance_phase(v, ShooterKind::vehicle);
  count_down_rest(v);
}

void burn_fuel_for_burst(TKQVehicle& v) {
  if (v.maxfuel <= 0) return;
  // Charged once for the whole round of burst and reload. At S = 20 and N = 40 that is 20 + 41 =
  // 61 ticks and a base use of 61 / 3 = 20. It has to run before close_burst_tick takes the first
  // tick off strileni.
  const std::int64_t ticks = std::int64_t(v.strileni) + v.nabijeni;
  std::int64_t use = ticks / 3;
  if (v.motor == motor_solarni) use += get_upgrade_value(upgr_solar_fuel_use, v.strana) * ticks / 3;
  else if (v.motor == motor_spalovaci) use += get_upgrade_value(upgr_OilEngineConsumption, v.strana) * ticks / 3;
  const bool had_fuel = v.fuel > 0;
  v.fuel = std::int32_t(std::max<std::int64_t>(0, std::int64_t(v.fuel) - use));
  if (v.fuel != 0) return;
  // Dry in the middle of a fight ends the attack as it ends a drive.
  if (had_fuel && v.placed) {
    ran_dry(v);
    return;
  }
  // Reached when the tank was already empty or the vehicle is not on the map. The parameters
  // change while the unit is off the map; one that was not placed is not put there.
  v.out_of_fuel = true;
  const bool on_map = v.placed;
  if (on_map) remove_unit(&v, 1);
  update_vehicle_parameters(v);
  if (on_map) place_unit(&v, 1);
}

// A veverovo rocket ignites at the aim point instead of firing.
void ignite_rocket(TKQUnit& u, std::int32_t x, std::int32_t y) {
  // No shot is fired here: the aim point is kept in cincilx and cincily for the ignition activity,
  // and a first task of kind 'A' or '|' is dropped.
  u.activity = act_veverovo_rocket_ignition;
  u.cincilx = x;
  u.cincily = y;
  u.faze = 1;
  u.nfazi = veverovo_ignition_phases;
  u.novacinnost = true;
  drop_first_task(u, 'A', '|');
}

void vehicle_burst_tick(TKQVehicle& v, std::int32_t x, std::int32_t y, const Timing& tm) {
  TKQUnit* at = shot_target(v);
  switch (v.typ_utoku) {
    case typutoku_hlavicka:
      step_phase(v);
      // Equality lets it fire once a burst: a table time of 30 gives phase 21.
      if (v.faze_strelby == raw_firing_time(v.zbran) * 7 / 10) fire(v, at, x, y, true);
      break;
    case typutoku_kulomet:
    case typutoku_close:
      if (v.faze_strelby == 0) view().zapni_strelbu_vozidlu(v);
      step_phase(v);
      if (v.faze_strelby % 4 == 1) fire(v, at, x, y, v.faze_strelby == 1);
      break;
    case typutoku_delo:
    case typutoku_bazuka:
    case typutoku_minomet:
    case typutoku_raketomet:
    case typutoku_laser:
    case typutoku_multiarrow:
      v.faze_strelby = 1;
      fire(v, at, x, y, true);
      view().zapni_strelbu_vozidlu(v);
      break;
    case typutoku_flame:
      if (v.faze_strelby == 0) view().zapni_strelbu_vozidlu(v);
      step_phase(v);
      if (v.faze_strelby % 2 == 0) fire(v, at, x, y, false);
      break;
    case typutoku_bulldozer: {
      if (v.faze_strelby == 0) view().zapni_motor_vozidlu(v);
      step_phase(v);
      const bool unit_target = v.AttackTarget != nullptr;
      const std::int32_t px = v.MistoUtokuX, py = v.MistoUtokuY;
      // An empty place gets no blows, but its environment is still cleared below. valid_hex comes
      // first because it guards the index into hexes.
      const bool object = !unit_target && valid_hex(px, py) && hexes[py][px].prek != nullptr;
      if (v.faze_strelby % 4 == 1 && (unit_target || object)) fire(v, at, x, y, v.faze_strelby == 1);
      // close_burst_tick has already run, so strileni is the number of ticks still to come: at S =
      // 40 the hex is cleared in the 30th tick, with 10 left. A matching '|' task is finished by
      // that.
      if (!unit_target && v.strileni == tm.S / 4) {
        DestroyEnvironment(px, py);
        if (v.ukol != nullptr && v.ukol->druh == '|' && v.ukol->cilxs == px && v.ukol->cilys == py)
          remove_first_task(&v, false);
      }
      break;
    }
    case typutoku_Kamikaze: fire(v, at, x, y, v.faze_strelby == 1); break;
    case typutoku_VeverovoRocket:
      ignite_rocket(v, x, y);
      view().zapni_strelbu_vozidlu(v);
      break;
    default: break;
  }
}

// ---- Buildings ---------------------------------------------------------------------

void building_rest(TKQBuilding& b) {
  revert_attack_activity(b);
  count_down_rest(b);
  advance_phase(b, ShooterKind::building);
  count_down_rest(b);
}

void building_burst_tick(TKQBuilding& b, std::int32_t x, std::int32_t y) {
  TKQUnit* at = shot_target(b);
  switch (b.typ_utoku) {
    case typutoku_kulomet:
      if (b.faze_strelby == 0) view().zapni_strelbu_budove(b);
      step_phase(b);
      if (b.faze_strelby % 4 == 1) fire(b, at, x, y, b.faze_strelby == 1);
      break;
    case typutoku_delo:
    case typutoku_bazuka:
    case typutoku_minomet:
    case typutoku_raketomet:
    case typutoku_laser:
    case typutoku_multiarrow:
      b.faze_strelby = 1;
      fire(b, at, x, y, true);
      view().zapni_strelbu_budove(b);
      break;
    case typutoku_flame:
      if (b.faze_strelby == 0) view().zapni_strelbu_budove(b);
      step_phase(b);
      if (b.faze_strelby % 2 == 0) fire(b, at, x, y, false);
      break;
    case typutoku_VeverovoRocket:
      ignite_rocket(b, x, y);
      view().zapni_strelbu_budove(b);
      break;
    default: break;
  }
}

// A turret without a target sweeps, stops and restarts at random.
void idle_sweep(TKQBuilding& b, bool rotate) {
  if (rotate_type_of(b.zbran) == rotatetype_firm) return;
  if (b.dohled < 0) {
    b.smerpoh = 1;
  } else if (b.zbran != 0) {
    // An armed turret draws a number here even when it may not rotate this tick. 6 in 100 stop the
    // sweep (smerpoh 6), 2 in 100 restart a stopped one, and a second draw then picks the way
    // round.
    const std::int32_t r = foundation::rand_cinnosti(100);
    if (r >= 10 && r <= 15) b.smerpoh = 6;
    else if ((r == 50 || r == 51) && b.smerpoh == 6) b.smerpoh = std::uint8_t(1 + foundation::rand_cinnosti(2));
  }
  if (b.smerpoh != 6 && rotate) b.zbran_smer = std::int8_t(mod36(b.zbran_smer + (b.smerpoh == 1 ? 1 : -1)));
}

void building_power_use(TKQBuilding& b) {
  // The use stays high from the first burst tick until the reload ends. resolve_power runs only
  // when the use changes, not on each tick.
  const bool busy = b.strileni != 0 || b.nabijeni != 0;
  const std::uint8_t before = b.consumption;
  if (busy && b.consumption <= consumption_min) b.consumption = std::uint8_t(consumption_max);
  else if (!busy && b.consumption > consumption_min) b.consumption = std::uint8_t(consumption_min);
  if (b.consumption != before) resolve_power(b.base);
}

// ---- Behemoths ---------------------------------------------------------------------

void behemoth_rest(TKQVehicle& v) {
  const std::uint8_t k = v.druh_otaceni;
  if (k == rotatetype_limited) {
    if (tick % 2 == 0 && v.kdystrilel == 0) step_toward(v.zbran_smer, 0);
  } else if ((k == 3 || k == 4) && !one_of(v.activity, {act_left, act_right, act_attack_left, act_attack_right}) &&
             v.kdystrilel == 0 && tick % 3 == 0) {
    turn_toward(v.zbran_smer, v.smer * 6);
  }
  v.chce_strilet = false;
  count_down_rest(v);
  revert_attack_activity(v);
  advance_phase(v, ShooterKind::behemoth);
}

void behemoth_not_shooting(TKQVehicle& v) {
  // Unlike behemoth_rest it leaves the turret and kdystrilel alone, so a weapon still turning to
  // its target is not pulled back.
  revert_attack_activity(v);
  advance_phase(v, ShooterKind::behemoth);
}

// Aims the behemoth or component at the fine direction c; true when it
// points there.
bool behemoth_aim(TKQVehicle& v, const TKQVehicle& owner, bool Component, std::int32_t c) {
  const std::uint8_t k = v.druh_otaceni;
  if (Component && k == rotatetype_limited) {
    // A limited component stores an offset from its own heading, which follows the owner's
    // zbran_cilsmer. With heading 34 and target direction 2 the deviation is 4; a radius of 10
    // allows up to 5, so the offset steps towards 4. Beyond the radius it is not aimed and does
    // not turn.
    const std::int32_t heading = mod36(owner.zbran_cilsmer + v.WeaponDirection);
    if (tick % 2 == 0 && c != mod36(heading + v.zbran_smer)) {
      const std::int32_t deviation = wrap18(c - heading);
      const std::int32_t half = GetWeaponRadius(v.zbran) / 2;
      if (deviation < -half || deviation > half) return false;
      step_toward(v.zbran_smer, deviation);
    }
    return c == mod36(heading + v.zbran_smer + 36);
  }
  if (k == 3 || k == 4 || k == 7) {
    if (tick % 3 == 0) turn_toward(v.zbran_smer, c);
    return v.zbran_smer == c;
  }
  // Other mounts, the limited one of the behemoth itself among them, count as aimed whatever the
  // target's direction.
  return true;
}

void behemoth_burst_tick(TKQVehicle& v, std::int32_t x, std::int32_t y) {
  TKQUnit* t = v.AttackTarget;
  switch (v.typ_utoku) {
    case typutoku_kulomet:
      if (v.faze_strelby == 0) view().zapni_strelbu_vozidlu(v);
      step_phase(v);
      if (v.faze_strelby % 4 == 1) fire(v, t, x, y, v.faze_strelby == 1);
      break;
    case typutoku_delo:
    case typutoku_bazuka:
    case typutoku_minomet:
    case typutoku_raketomet:
      v.faze_strelby = 1;
      fire(v, t, x, y, true);
      view().zapni_strelbu_vozidlu(v);
      break;
    case typutoku_flame:
      if (v.faze_strelby == 0) view().zapni_strelbu_vozidlu(v);
      step_phase(v);
      if (v.faze_strelby % 2 == 0) fire(v, t, x, y, false);
      break;
    default: break;
  }
}

}  // namespace

std::int8_t advance_shot_phase(ShooterKind who, std::uint8_t kind, std::int8_t phase) {
  return shot_phase_after(who, kind, phase);
}

void zpracuj_cinnost_pistole(TKQHuman& h) {
  // The wish to shoot is cleared first and set again only past the tests of aim and activity, so
  // it is never left over from the last tick.
  h.chce_strilet = false;
  count_down_reload(h);
  // Nothing to aim at and no burst to clear: an unready and a ready person
  // rest alike, so readiness need not be asked.
  if (!has_target(h) && h.faze_strelby == 0 && h.strileni == 0) {
    human_rest(h);
    return;
  }
  if (!unit_ready_for_fire(h)) {
    // Losing readiness drops the burst, but nabijeni stays and runs out, so the unit cannot cut
    // its reload short.
    h.faze_strelby = 0;
    h.strileni = 0;
    human_rest(h);
    return;
  }
  if (h.max_dosah_utoku == 0 || !has_target(h) || (h.plizi && h.activity != act_none && h.activity != act_attack)) {
    human_rest(h);
    return;
  }
  std::int32_t x = 0, y = 0;
  target_hex(h, x, y);
  const std::int32_t c = urci_smer36(h.xs, h.ys, x, y);
  if (TKQVehicle* m = mastodon_of(h); m != nullptr && h.povolani == class_desert_warior) {
    // The rider turns one step a tick and shoots only when exactly in line; outside the angle the
    // weapon does not move.
    if (within_mastodon_angle(*m, c)) turn_toward(h.zbran_smer, c);
    if (h.zbran_smer != c) {
      human_rest(h);
      return;
    }
  } else if (h.povolani != class_tiger) {
    // The own hex has no direction, so a place there needs no facing and leaves zbran_smer alone.
    const bool own_hex_place = h.AttackTarget == nullptr && x == h.xs && y == h.ys;
    if (!own_hex_place) {
      if (!faces(h, x, y) && !h.plizi) {
        human_rest(h);
        return;
      }
      h.zbran_smer = std::int8_t(c);
    }
  }
  if (!human_may_shoot_in(h)) {
    human_rest(h);
    return;
  }
  h.chce_strilet = true;
  const Timing tm = human_timing(h);
  if (reloading(h)) {
    // True on the first reload tick alone: the attack activity is reverted once, and later ticks
    // move only the phase.
    if (h.nabijeni == tm.N) human_rest(h);
    else advance_phase(h, ShooterKind::human);
    return;
  }
  open_burst_tick(h, tm);
  close_burst_tick(h);
  human_burst_tick(h, x, y, tm.S);
  h.kdystrilel = shot_rest;
}

void zpracuj_cinnost_zbrane(TKQVehicle& v) {
  v.chce_strilet = false;
  count_down_reload(v);
  if (v.typ_utoku == typutoku_crane && !has_target(v) &&
      (v.activity == act_help_build || v.activity == act_repair_building)) {
    // A crane at work takes the object of its activity as target and, since this is an else-if
    // chain, skips the readiness test.
    v.AttackTarget = v.cilcinnosti;
  } else if (!has_target(v) && v.faze_strelby == 0 && v.strileni == 0 &&
             (vehicle_turret_rests_anyway(v) || !turret_rest_moves(v))) {
    // Nothing to aim at and no burst to clear: the unready and the ready
    // rest leave the same state, so readiness need not be asked.
    vehicle_rest(v, true, false);
    return;
  } else if (!unit_ready_for_fire(v)) {
    v.faze_strelby = 0;
    v.strileni = 0;
    vehicle_rest(v, true, true);
    return;
  }
  if (v.max_dosah_utoku == 0 || !has_target(v)) {
    vehicle_rest(v, true, false);
    return;
  }
  TKQUnit* t = v.AttackTarget;
  std::int32_t tx = 0, ty = 0;
  target_hex(v, tx, ty);
  std::int32_t ax = tx, ay = ty;
  lead_point(t, ax, ay);
  const std::int32_t c = vehicle_aim_direction(v);

  bool aimed = true, allowed = true;
  switch (v.druh_otaceni) {
    case rotatetype_firm:
      // A firm mount has no turning to wait for. The two rocket kinds also need the hull to face
      // the target; the others are held back by the activity alone.
      v.zbran_smer = std::int8_t(c);
      if (v.typ_utoku == typutoku_raketomet || v.typ_utoku == typutoku_VeverovoRocket) aimed = faces(v, tx, ty);
      allowed = one_of(v.activity, {act_none, act_wait, act_attack});
      break;
    case rotatetype_limited:
      aimed = faces(v, tx, ty);
      // The offset is at most 2 either way and the shot does not wait for it: hull facing 1 is 6,
      // so a target at 9 is 3 off and the offset steps towards 2.
      if (aimed) step_toward(v.zbran_smer, std::clamp(wrap18(c - v.smer * 6), -2, 2));
      break;
    case 3:
    case 4:
    case 7:
      turn_toward(v.zbran_smer, c);
      aimed = v.zbran_smer == c;
      break;
    case 5: allowed = one_of(v.activity, {act_none, act_wait, act_attack, act_bulldozer_forward, act_bulldozer_backwards}); break;
    case rotatetype_head: {
      if (!one_of(v.activity, {act_none, act_wait, act_animate, act_attack})) {
        vehicle_rest(v, true, false);
        return;
      }
      // A target exactly two hexes ahead counts as aimed at, so no angle is tested and the offset
      // is not moved.
      const std::int32_t ahead_x = v.xs + 2 * dxh[v.smer % 6], ahead_y = v.ys + 2 * dyh[v.smer % 6];
      if (t != nullptr && unit_at(ahead_x, ahead_y) == t) break;
      std::int32_t off = c - v.smer * 6;
      if (off > 18) off -= 36;
      aimed = off >= -5 && off <= 5;
      if (aimed) step_toward(v.zbran_smer, off);
      break;
    }
    default: break;
  }
  if (!aimed || !allowed) {
    vehicle_rest(v, false, false);
    return;
  }

  v.chce_strilet = true;
  const Timing tm = weapon_timing(v.zbran, v.strana);
  if (reloading(v)) {
    if (v.nabijeni == tm.N) vehicle_rest(v, false, false);
    else vehicle_reload_tick(v);
    return;
  }
  if (t != nullptr && !jednotka_v_dostrelu(v, *t)) {
    vehicle_rest(v, false, false);
    return;
  }
  if (open_burst_tick(v, tm)) burn_fuel_for_burst(v);
  close_burst_tick(v);
  vehicle_burst_tick(v, ax, ay, tm);
  v.kdystrilel = shot_rest;
}

void zpracuj_cinnost_zbrane_budovy(TKQBuilding& b) {
  b.chce_strilet = false;
  const tpool* pool = base_pool(b.base);
  // In this cycle turning and reloading ask for powered, firing only for capacity, so a loaded
  // turret already in line can shoot while powered is false.
  const bool capacity = pool != nullptr && pool->power.prodmax != 0;
  bool rotate = b.health >= hranice_umirani && capacity && b.zbran != 0;
  if (rotate) {
    switch (rotate_type_of(b.zbran)) {
      case rotatetype_firm:
      case rotatetype_limited: rotate = tick % 8 == 0 && powered(b.base); break;
      case rotatetype_free:
      case rotatetype_free_gyro: rotate = tick % 2 == 0 && powered(b.base); break;
      default: rotate = false; break;
    }
  }
  // Without power the reload stands still; it is not lost.
  if (powered(b.base)) count_down_reload(b);

  if (!unit_ready_for_fire(b)) {
    b.faze_strelby = 0;
    b.strileni = 0;
    building_rest(b);
  } else if (b.max_dosah_utoku != 0 && has_target(b)) {
    std::int32_t tx = 0, ty = 0;
    target_hex(b, tx, ty);
    const std::int32_t c = direction_to(b, tx, ty);
    if (rotate && b.zbran_smer != c) turn_toward(b.zbran_smer, c);
    b.chce_strilet = b.zbran_smer == c;
    const Timing tm = weapon_timing(b.zbran, b.strana);
    if (reloading(b)) {
      if (b.nabijeni != tm.N) {
        advance_phase(b, ShooterKind::building);
        count_down_rest(b);
      } else {
        building_rest(b);
      }
    } else if (misto_v_dostrelu(&b, tx, ty) && b.chce_strilet && capacity) {
      std::int32_t ax = tx, ay = ty;
      lead_point(b.AttackTarget, ax, ay);
      open_burst_tick(b, tm);
      close_burst_tick(b);
      building_burst_tick(b, ax, ay);
      b.kdystrilel = shot_rest;
    } else {
      building_rest(b);
    }
  } else {
    idle_sweep(b, rotate);
    building_rest(b);
  }
  building_power_use(b);
}

void zpracuj_cinnost_vnitrnich_zbrani(TKQBuilding& building) {
  const std::int32_t k = get_kind(building.druh);
  if (k == b_bunker || k == b_turret) {
    zpracuj_cinnost_zbrane_budovy(building);
    return;
  }
  // A building of another kind is accepted as long as it has no attack range; with one it is
  // reported as a failure.
  if (building.max_dosah_utoku == 0) return;
  if (k == b_armoury || k == b_barracks || k == b_breastwork || k == b_fort)
    consistency_failure("Rampart obsolete error!", kModule, __LINE__);
  else
    consistency_failure("Fort is not supported!", kModule, __LINE__);
}

void ProcessBehemoth(TKQVehicle& v, bool Component) {
  v.chce_strilet = false;
  count_down_reload(v);
  // The array has two uses: on the behemoth slots 1..9 hold its components, on a component slot 1
  // holds the owner.
  TKQVehicle* owner = Component ? v.BehemothWeapons[1] : &v;
  const bool held = stop_action || owner == nullptr || owner->health <= hranice_umirani;
  if (held) {
    // stop_action only pauses, so the target is kept. A dying behemoth, or a component whose owner
    // is dying or gone, forgets it.
    if (!stop_action) {
      v.AttackTarget = nullptr;
      v.MistoUtokuX = v.MistoUtokuY = 0;
    }
    behemoth_rest(v);
  } else {
    vyber_cil_utoku(v, false);
    if (!has_target(v)) {
      behemoth_rest(v);
    } else {
      std::int32_t tx = 0, ty = 0;
      target_hex(v, tx, ty);
      const std::int32_t c = direction_to(v, tx, ty);
      if (!behemoth_aim(v, *owner, Component, c)) {
        behemoth_not_shooting(v);
      } else {
        v.chce_strilet = true;
        const Timing tm = weapon_timing(v.zbran, v.strana);
        if (reloading(v)) {
          if (v.nabijeni == tm.N) behemoth_not_shooting(v);
          else advance_phase(v, ShooterKind::behemoth);
        } else if (v.AttackTarget != nullptr && !jednotka_v_dostrelu(v, *v.AttackTarget)) {
          behemoth_not_shooting(v);
        } else {
          open_burst_tick(v, tm);
          close_burst_tick(v);
          behemoth_burst_tick(v, tx, ty);
          v.kdystrilel = Component ? component_shot_rest : behemoth_shot_rest;
        }
      }
    }
  }
  // A component must stop here: its slot 1 points to the owner, and following it would call back
  // and forth without end.
  if (Component) return;
  for (int i = 1; i <= 9; ++i) {
    TKQVehicle* part = v.BehemothWeapons[i];
    if (part == nullptr) continue;
    if (v.activity == act_attack && v.cilcinnosti != nullptr) {
      part->activity = act_attack;
      part->cilcinnosti = v.cilcinnosti;
    }
    ProcessBehemoth(*part, true);
  }
}

}  // namespace simulation
