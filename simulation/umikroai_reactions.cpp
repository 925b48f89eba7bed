/*
 * Decides what animals do: reactions to what they sense, pastimes when idle, and the flight of the
 * baggie. A typical reaction evaluates fear and trust into a TAnimalSight, picks a behaviour
 * number from it, then starts or drops tasks and moves a taming counter, which hands the animal
 * over to its tamer once it passes taming_done. Pastimes write an activity directly or through
 * priprav_cinnost and mark the animal busy. Draws share rand_cinnosti, and many sit behind
 * short-circuit conditions, so reordering a test changes the results of every later draw.
 */
#include "simulation/umikroai_reactions.h"

#include <algorithm>
#include <array>

#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "simulation/umikro_steps.h"
#include "simulation/umikroai_taming.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_tech.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

namespace simulation {

using foundation::rand_cinnosti;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

namespace {

constexpr std::int32_t forgotten_task_ticks = 104;  // an ape's own task older than this is dropped
constexpr std::int32_t no_shooter = -1;
constexpr std::int32_t mastodont_flight_fear = 16;

// Terrain of birds, frogs and fish, and the other water kind.
constexpr std::uint8_t terrain_home = 5;
constexpr std::uint8_t terrain_water = 4;

constexpr std::int32_t anim_ape_scratch = 2, anim_ape_look = 6;
constexpr std::int32_t anim_mastodont_look = 9, anim_mastodont_graze = 10;
constexpr std::int32_t anim_bird_a = 17, anim_bird_b = 18, anim_frog_a = 20, anim_frog_b = 21;
constexpr std::int32_t anim_prakun_look = 26, anim_prakun_graze = 27;

constexpr std::int32_t walk_phases = 30;
constexpr std::int32_t animal_turn_phases = 10;
constexpr std::int32_t mastodont_phases = 40;
constexpr std::int32_t fish_phases = 25;
constexpr std::int32_t stranded_fish_health = 250;
constexpr std::int32_t stranded_fish_debt = -1000;
constexpr std::int32_t baggie_reach = 10;

// `odhrace` splits tasks into two kinds. A unit without a task is neither, so drop_own_task leaves
// both an empty list and a player's list alone.
bool player_task(const TKQUnit& u) { return u.ukol != nullptr && u.odhrace; }
bool own_task(const TKQUnit& u) { return u.ukol != nullptr && !u.odhrace; }
void drop_own_task(TKQUnit& u) {
  if (own_task(u)) destroy_unit_tasks(&u);
}
// Adding the unit's number spreads the work: animals numbered 7 and 8 react on neighbouring ticks,
// not on the same one.
bool its_tenth_tick(const TKQUnit& u) { return (tick + u.cislo) % reaction_period == 0; }
TKQUnit* shooter(const TKQUnit& u) { return world::unit_by_number(u.kdo_postrelil); }
void lower_counter(std::int32_t& c, std::int32_t by) { c = std::max(0, c - by); }

// ---- Small moves of the pastimes ----

std::uint8_t terrain(std::int32_t x, std::int32_t y) {
  // Off the map the answer is 0, which matches neither water code, so callers may pass unchecked
  // coordinates.
  return world::valid_hex(x, y) ? world::hexes[y][x].teren : std::uint8_t(0);
}
bool on_water(const TKQUnit& u) {
  const std::uint8_t t = terrain(u.xs, u.ys);
  return t == terrain_water || t == terrain_home;
}

void animation(TKQUnit& u, std::int32_t t, std::int32_t r) {
  u.activity = world::act_animate;
  u.typanim = t;
  // The draw lengthens the animation beyond its table length, so animals that start together do
  // not all end together.
  u.nfazi = rand_cinnosti(r) + world::anim_nfazi[t];
  u.faze = 0;
  u.novacinnost = true;
}

void turn(TKQUnit& u, std::int32_t phases) {
  u.activity = rand_cinnosti(2) == 0 ? world::act_left : world::act_right;
  priprav_cinnost(u);
  // Written after priprav_cinnost so that the caller's phase count is the one that stands.
  u.nfazi = phases;
}

// Activities 1 to 6 are the steps. The callers test this after the preparation: any other value
// then means that no step came about.
bool step_prepared(const TKQUnit& u) { return u.activity >= 1 && u.activity <= 6; }

// A step written as `activity`, prepared (with the unit lifted when asked);
// true when the step starts, with `phases` phases.
bool prepare_step(TKQUnit& u, std::int32_t activity, bool lifted, std::int32_t phases) {
  // The unit is off the map only during the preparation. It is put back before the result is
  // tested, so a refused step does not leave it lifted.
  if (lifted) remove_unit(&u, 0);
  u.activity = activity;
  priprav_cinnost(u);
  if (lifted) place_unit(&u, 0);
  if (!step_prepared(u)) return false;
  u.nfazi = phases;
  return true;
}
// A step of a one-hex animal in absolute direction d.
bool step_to(TKQUnit& u, int d, bool lifted, std::int32_t phases) { return prepare_step(u, d + 1, lifted, phases); }
int ahead(const TKQUnit& u) { return u.smer % 6; }
// Adding 5 goes one direction left without a negative remainder: facing 0 gives 5.
int left_of(const TKQUnit& u) { return (u.smer + 5) % 6; }
int right_of(const TKQUnit& u) { return (u.smer + 1) % 6; }
bool back(TKQUnit& u, std::int32_t phases) {
  Unit_go_back(u);
  if (!step_prepared(u)) return false;
  u.nfazi = phases;
  return true;
}

// Moving the home along with the animal brings its distance from home back to zero.
void home_here(TKQUnit& u) {
  u.domovx = u.xs;
  u.domovy = u.ys;
}

// A diagonal step forward to the side drawn, then the other side.
bool diagonal(TKQUnit& u, bool both_sides) {
  const bool left = rand_cinnosti(2) == 0;
  if (step_to(u, left ? left_of(u) : right_of(u), false, walk_phases)) return true;
  return both_sides && step_to(u, left ? right_of(u) : left_of(u), false, walk_phases);
}

// Phororhacos and frog share their pastime.
void bird_or_frog(TKQHuman& a, bool frog) {
  // Each test in this chain makes a fresh draw, so the later chances apply only to what is left:
  // 3% animate, 2% of the other 97% turn, and 3% of the rest step ahead.
  if (rand_cinnosti(1000) < 30) {
    if (rand_cinnosti(10) < 5) animation(a, frog ? anim_frog_a : anim_bird_a, 20);
    else if (frog || terrain(a.xs, a.ys) == terrain_home) animation(a, frog ? anim_frog_b : anim_bird_b, 20);
  } else if (rand_cinnosti(1000) < 20) {
    turn(a, animal_turn_phases);
  } else if (rand_cinnosti(1000) < 30) {
    step_to(a, ahead(a), true, walk_phases);
  } else if (a.domovx < 0 || terrain(a.domovx, a.domovy) != terrain_home) {
    // Only an animal without a home on its own terrain searches, one hex per call, up to six away
    // on each axis. A miss leaves the home as it was until a later call.
    const std::int32_t x = a.xs + rand_cinnosti(13) - 6;
    const std::int32_t y = a.ys + rand_cinnosti(13) - 6;
    if (terrain(x, y) == terrain_home) {
      a.domovx = x;
      a.domovy = y;
    }
  }
  if (terrain(a.xs, a.ys) == terrain_home) home_here(a);
  a.zavazeni = 4;
}

// ---- The ape-man's reaction ----

std::uint8_t apeman_behaviour(TKQHuman& ape, const TAnimalSight& s) {
  const std::int32_t A = ape.agresivita, F = s.strach, T = s.duvera;
  // Trust is tested first, so an ape with a tamer at hand is won over only while its fear is at
  // most, and its trust at least, its `agresivita`.
  if (s.tamer != nullptr && F <= A && T >= A) return 2;
  if (s.nearest != nullptr && F != 0 && F > A) return 1;
  // With A = 40, F = 10 and T = 20 the limit is 40 - 10 + 50 - 20 = 60, so the ape attacks in 60
  // of 100 draws. More fear or trust lowers the chance.
  if (s.nearest != nullptr && T < A && F < A && rand_cinnosti(100) < A - F + 50 - T) return 3;
  return 0;
}

void apeman_taming_step(TKQHuman& ape, const TAnimalSight& s) {
  switch (ape.chovani) {
    case 1:
    case 3: lower_counter(ape.Ochoceni, 500); return;
    case 2:
      if (s.tamer != nullptr) {
        // The floor of 1 keeps the division valid. With a trust of 60, a fear of 20 and a value of
        // 400 the gain is 40 * 2000 / 400 = 200.
        const std::int32_t per = std::max(1, world::get_upgrade_value(world::upgr_TamingTime, s.tamer->strana));
        ape.Ochoceni = std::max(0, ape.Ochoceni + (s.duvera - s.strach) * 2000 / per);
        return;
      }
      [[fallthrough]];
    default: lower_counter(ape.Ochoceni, 200); return;
  }
}

// ---- The mastodon's and the tiger's choices ----

std::uint8_t mastodont_behaviour(TKQVehicle& m, TAnimalSight& s) {
  std::uint8_t b = 0;
  // An animal of side 0 flees whenever the fear reaches the limit; any other flees in a fifth of
  // the draws and otherwise goes on to the choices below.
  if (s.strach >= mastodont_flight_fear && (m.strana == 0 || rand_cinnosti(100) < 20)) {
    b = 1;
  } else if (s.tamer != nullptr && m.ukol == nullptr) {
    b = 2;
  } else if (rand_cinnosti(50000) < 660) {
    b = s.nearest != nullptr ? 3 : 0;
  } else if (shooter(m) != nullptr && rand_cinnosti(5000) < 660) {
    // The shooter replaces the nearest unit in the caller's sight, because the caller attacks
    // `s.nearest`.
    s.nearest = shooter(m);
    if (rand_cinnosti(100) < 30) m.kdo_postrelil = no_shooter;
    b = 3;
  }
  // Behaviour 3 is chosen only with a unit in `s.nearest`, so it can be read here. An animal does
  // not attack its own side.
  if (b == 3 && s.nearest->strana == m.strana) b = 0;
  return b;
}

std::uint8_t tiger_behaviour(TKQHuman& t, TAnimalSight& s) {
  if (s.strach > t.agresivita) return 1;
  // Being near is not enough: the tamer must be taming this very tiger, and the tiger must have no
  // task.
  if (s.tamer != nullptr && s.tamer->activity == world::act_tame && s.tamer->cilcinnosti == &t && t.ukol == nullptr)
    return 2;
  // An `agresivita` of 49 gives 1000: a 2.5% chance in the draw of 40000 for the nearest unit, but
  // certainty in the draw of 1000 against a shooter.
  const std::int32_t A = t.agresivita * 10 + 510;
  if (rand_cinnosti(40000) < A) {
    const TKQUnit* n = s.nearest;
    // Once this draw succeeds, an unsuitable nearest unit ends the choice with 0; the shooter is
    // not considered in this reaction.
    return n != nullptr && n->strana != t.strana && world::as_building(n) == nullptr ? 3 : 0;
  }
  if (shooter(t) != nullptr && rand_cinnosti(1000) < A) {
    s.nearest = shooter(t);
    if (rand_cinnosti(100) < 30) t.kdo_postrelil = no_shooter;
    return 3;
  }
  return 0;
}

void run_to_safety(TKQUnit& u, std::int32_t mode) {
  world::TPoint p;
  Get_safe_place(u, mode, p);
  Task_run_away(u, p, true);
}

}  // namespace

// ---- Reactions ------------------------------------------------------------------------

void Process_reaction_of_apeman(TKQUnit& unit) {
  TKQHuman* ape = world::as_human(&unit);
  if (ape == nullptr || player_task(*ape)) return;
  // Counted on each call, before the periodic test below, so the age is measured in calls and not
  // in reactions.
  ++ape->TrvaniUkolu;
  // A step-aside task '>' is exempt from the age limit.
  if (ape->ukol != nullptr && ape->ukol->druh != '>' && ape->TrvaniUkolu > forgotten_task_ticks) {
    destroy_unit_tasks(ape);
    ape->TrvaniUkolu = 0;
    ape->chovani = 0;
  }
  if (!its_tenth_tick(*ape)) return;

  TAnimalSight s;
  Eval_apeman_fear_and_trust(*ape, s);
  if (s.strach > ape->OldStrach) {
    // Taming progress dulls a rise in fear by up to 50 at taming_full: an ape with `agresivita` 30
    // then ignores a rise up to 80 and keeps its old fear. A rise past that limit is taken over at
    // once.
    if (ape->agresivita >= s.strach + ape->Ochoceni * -50 / taming_full) s.strach = ape->OldStrach;
  } else if (s.strach < ape->OldStrach) {
    // Fear fades slowly, by a tenth of the difference and one more: from 50 towards 20 it goes to
    // 50 - 3 - 1 = 46. The extra 1 lets small differences close too.
    s.strach = ape->OldStrach - (ape->OldStrach - s.strach) * 10 / 100 - 1;
  }
  // Trust moves gradually both ways: from 20 towards 50 it becomes 20 + 3 + 1 = 24.
  if (s.duvera > ape->OldDuvera) s.duvera = ape->OldDuvera + ((s.duvera - ape->OldDuvera) * 10 / 100 + 1);
  else if (s.duvera < ape->OldDuvera) s.duvera = ape->OldDuvera - ((ape->OldDuvera - s.duvera) * 10 / 100 + 1);

  const std::uint8_t b = apeman_behaviour(*ape, s);
  // A change of mind ends the running task, so the block below can start the new one in the same
  // reaction. A player's task cannot get here, as it returned at the top.
  if (ape->ukol != nullptr && b != ape->chovani) {
    destroy_unit_tasks(ape);
    ape->TrvaniUkolu = 0;
    ape->chovani = 0;
  }
  if (ape->ukol == nullptr) {
    if (b == 1) run_to_safety(*ape, 1);
    else if (b == 2) Apeman_task_become(*ape, s.nearest);
    else if (b == 3) Task_atack(*ape, s.nearest, false);
  }
  // Must be set before the taming step, which chooses gain or loss by `chovani`.
  ape->chovani = b;
  apeman_taming_step(*ape, s);
  if (ape->Ochoceni > taming_done && s.tamer != nullptr) Apeman_is_tamed(*ape, *s.tamer);
  // The smoothed values are stored, not the raw ones, so the next reaction continues from them.
  ape->OldStrach = s.strach;
  ape->OldDuvera = s.duvera;
}

void Process_reaction_of_mastodont(TKQUnit& unit) {
  TKQVehicle* m = world::as_vehicle(&unit);
  if (m == nullptr || !its_tenth_tick(*m) || player_task(*m)) return;
  TAnimalSight s;
  Eval_mastodont_fear(*m, s);
  // The taming progress lives in slot 1 of the load array; Delej_mastodonti_blbosti reads the same
  // slot to keep the animal still while it is being tamed.
  std::int32_t& progress = m->Kolik_ceho_veze[1];
  switch (mastodont_behaviour(*m, s)) {
    case 0:
      lower_counter(progress, 400);
      // Roughly one calm reaction in 33 drops the animal's own task, so an old flight or attack
      // does not go on without end.
      if (rand_cinnosti(1000) < 30) drop_own_task(*m);
      break;
    case 1:
      lower_counter(progress, 400);
      destroy_unit_tasks(m);
      run_to_safety(*m, 1);
      break;
    case 2:
      Change_direction(*m, *s.tamer, mastodont_phases);
      // Fear 5 adds (15 - 5) * 1000 / 100 = 100. An animal with a side can get here with a fear
      // above 15, and then progress falls: fear 18 takes 30 away.
      progress = std::max(0, progress + (15 - s.strach) * 1000 / 100);
      m->Kolik_ceho_veze[0] = 1;
      break;
    default:
      lower_counter(progress, 400);
      destroy_unit_tasks(m);
      Task_atack(*m, s.nearest, false);
      break;
  }
  if (progress > taming_done && s.tamer != nullptr) Mastodont_is_tamed(*m, *s.tamer);
}

void Process_reaction_of_tiger(TKQUnit& unit) {
  TKQHuman* t = world::as_human(&unit);
  if (t == nullptr || !its_tenth_tick(*t)) return;
  // A tiger with a `Tamer` leaves before the fear and taming code, and before the test for a
  // player's task.
  if (t->Tamer != nullptr) return Process_tiger_following_noble(*t);
  if (player_task(*t)) return;
  TAnimalSight s;
  Eval_tiger_fear_and_trust(*t, s);
  switch (tiger_behaviour(*t, s)) {
    case 0:
      lower_counter(t->Ochoceni, 400);
      if (rand_cinnosti(1000) < 30) {
        t->kdo_postrelil = no_shooter;
        drop_own_task(*t);
      }
      break;
    case 1:
      lower_counter(t->Ochoceni, 400);
      drop_own_task(*t);
      if (t->ukol == nullptr) run_to_safety(*t, 1);
      break;
    case 2:
      Change_direction(*t, *s.tamer, 30);
      // A fear above `agresivita` has already led to flight, so this gain is not negative: 60
      // against 40 adds 300.
      t->Ochoceni = std::max(0, t->Ochoceni + (t->agresivita - s.strach) * 1500 / 100);
      break;
    default:
      lower_counter(t->Ochoceni, 400);
      drop_own_task(*t);
      if (t->ukol == nullptr) Task_atack(*t, s.nearest, false);
      break;
  }
  if (t->Ochoceni > taming_done && s.tamer != nullptr) Tiger_is_tamed(*t, *s.tamer);
}

// Keeps a tamed tiger with its noble and lets it fight for him. Targets are taken in order: the
// noble's own target, whoever shot the noble, then whoever shot the tiger, the last only when the
// tiger has no task.
void Process_tiger_following_noble(TKQHuman& t) {
  TKQUnit* n = t.Tamer;
  if (n == nullptr) return;
  const std::int32_t D = world::vzdalenost_jednotek(t, *n);
  // An attack is broken off beyond 12 hexes from the noble, or already beyond 7 when the noble has
  // no task himself.
  if (t.ukol != nullptr && t.ukol->druh == 'A' && (D > 12 || (D > 7 && n->ukol == nullptr))) {
    destroy_unit_tasks(&t);
    Task_follow(t, *n);
  } else if (D == 1 && own_task(t) && t.ukol->druh == 'M' && t.ukol->cilobj == n) {
    remove_first_task(&t, false);
  }
  // A `domovx` of -1 marks a home that is a unit: `domovy` then holds the noble's number and must
  // not be read as a coordinate.
  if (t.domovx != -1) {
    t.domovx = -1;
    t.domovy = n->cislo;
  }
  TKQUnit* target = n->ukol != nullptr && n->ukol->druh == 'A' ? n->ukol->cilobj.get() : nullptr;
  if (target == nullptr) target = n->AttackTarget;
  if (target != nullptr) {
    // A player's task survives this call, and then no attack is started.
    drop_own_task(t);
    if (t.ukol == nullptr) Task_atack(t, target, true);
  } else if (TKQUnit* x = shooter(*n)) {
    if (x->strana != n->strana) {
      if (t.ukol != nullptr && t.ukol->druh != 'A') remove_first_task(&t, false);
      if (t.ukol == nullptr) Task_atack(t, x, true);
    }
    // Cleared whether or not an attack began, so one recorded shot is answered at most once.
    n->kdo_postrelil = no_shooter;
  } else if (TKQUnit* y = shooter(t); y != nullptr && t.ukol == nullptr) {
    if (y->strana != n->strana) Task_atack(t, y, true);
    t.kdo_postrelil = no_shooter;
  }
}

void Process_reaction_of_phororhacos(TKQUnit& unit) {
  TKQHuman* p = world::as_human(&unit);
  if (p == nullptr || !its_tenth_tick(*p)) return;
  TAnimalSight s;
  Eval_phororhacos_fear(*p, s);
  const std::int32_t A = p->agresivita;
  // The draw happens only when fear exceeds `agresivita`. With 50 the limit is 1010 of 3000, about
  // a third; a bird that has been shot flees whatever the draw says.
  if (s.strach > A && (rand_cinnosti(3000) < A * 10 + 510 || p->kdo_postrelil != no_shooter)) {
    if (player_task(*p)) return;
    destroy_unit_tasks(p);
    run_to_safety(*p, 2);
  } else if (rand_cinnosti(1000) < 30 && own_task(*p)) {
    destroy_unit_tasks(p);
    p->kdo_postrelil = no_shooter;
  }
}

// ---- Pastimes -------------------------------------------------------------------------

void delej_apeman_blbosti(TKQHuman& ape) {
  // An ape outside free mode skips this draw altogether and goes straight on to the turn.
  if (ape.freemode && rand_cinnosti(1000) < 9) {
    if (rand_cinnosti(5) < 4) animation(ape, anim_ape_scratch, 20);
    else animation(ape, anim_ape_look, 15);
  } else if (rand_cinnosti(1000) <= 19) {
    turn(ape, animal_turn_phases);
  } else if (rand_cinnosti(1000) <= 19) {
    step_to(ape, ahead(ape), true, walk_phases);
  }
}

bool Delej_tygri_blbosti(TKQHuman& tiger, std::int32_t probability, bool direct) {
  if (tiger.Tamer != nullptr) return false;
  // During taming the caller's chance is replaced by 5, so the tiger seldom wanders off.
  if (tiger.Ochoceni > 0) probability = 5;
  if (rand_cinnosti(100) >= probability) return false;
  // The choice is drawn from the same number as the chance: with a probability of 5 it is 0 to 4
  // and the tiger tries the step ahead first.
  std::int32_t r = direct ? 0 : rand_cinnosti(probability);
  if (r < 10 || (r >= 21 && r <= 100)) {
    const int d = ahead(tiger);
    // The hex two ahead must be on the map, so the tiger does not step straight up to the edge.
    // Failing that, r = 10 leads into the diagonal step below, and then backwards.
    const bool open = world::valid_hex(tiger.xs + 2 * world::dxh[d], tiger.ys + 2 * world::dyh[d]);
    if (!open || !step_to(tiger, d, false, walk_phases)) r = 10;
  }
  if (r >= 10 && r <= 20 && !diagonal(tiger, false)) back(tiger, walk_phases);
  home_here(tiger);
  tiger.zavazeni = 4;
  // True means that the chance came up, even if every step was refused.
  return true;
}

bool Delej_prakun_blbosti(TKQHuman& p, std::int32_t probability, bool resume) {
  const bool hit = p.kdo_postrelil != no_shooter;
  if (hit) probability += 40;
  if (rand_cinnosti(100) >= probability) return false;
  std::int32_t r = 0;
  if (resume) {
    // Resuming repeats the last kind of pastime, grazing or walking. It has to be read before
    // `activity` is cleared below.
    r = p.activity == world::act_animate && p.typanim == anim_prakun_graze ? 0 : 20;
  } else {
    r = rand_cinnosti(100);
    // A prakun that was hit seldom grazes: draws 0 to 14 become 15 to 29, so only 0 and 15 still
    // fall below 16.
    if (hit && r < 15) r += 15;
  }
  p.activity = world::act_none;
  p.novacinnost = true;
  bool after_walk = false;
  if (r >= 20 && r <= 60) {
    const int d = ahead(p);
    const std::int32_t x = p.xs + world::dxh[d], y = p.ys + world::dyh[d];
    if (!world::valid_hex(x, y)) return false;
    if (!step_to(p, d, false, walk_phases)) {
      const TKQUnit* there = world::unit_at(x, y);
      const bool blocked = there != nullptr && (world::as_human(there) != nullptr || world::as_vehicle(there) != nullptr);
      // Behind a human or vehicle the animal stops and looks around; any other obstacle makes it
      // try the diagonals and, because of `after_walk`, a step back.
      r = blocked ? 16 : 61;
      after_walk = true;
    }
  }
  if (r >= 61 && r <= 100) {
    // Diagonal and backward steps take twice as long, 60 phases instead of 30.
    if (diagonal(p, true) || (after_walk && back(p, walk_phases))) p.nfazi *= 2;
  } else if (r < 16) {
    if (world::kolik_travy(p.xs, p.ys) > 0) animation(p, anim_prakun_graze, 20);
  } else if (r <= 19) {
    animation(p, anim_prakun_look, 15);
  }
  home_here(p);
  p.zavazeni = 4;
  // The raised chance from a hit lasts for one pastime only.
  p.kdo_postrelil = no_shooter;
  return true;
}

void Delej_phororhacos_blbosti(TKQHuman& bird) { bird_or_frog(bird, false); }

void Delej_zabi_blbosti(TKQHuman& frog) { bird_or_frog(frog, true); }

void Delej_rybi_blbosti(TKQHuman& fish) {
  static constexpr std::array<int, 6> kCodes = {2, 1, 3, 5, 4, 6};  // forward, fl, fr, back, br, bl
  const std::int32_t r = rand_cinnosti(34);
  // Of 34 draws, 21 go ahead, 5 to each forward side and one each to the three rear directions: 31
  // to 33 give picks 3 to 5.
  const int pick = r <= 20 ? 0 : r <= 25 ? 1 : r <= 30 ? 2 : r - 28;
  // Turns a step code into an absolute direction: code 2 adds 6 and keeps the facing, code 5 adds
  // 9, which is straight back.
  const int d = (kCodes[std::size_t(pick)] + fish.smer + 4) % 6;
  const std::int32_t x = fish.xs + world::dxh[d], y = fish.ys + world::dyh[d];
  const std::uint8_t t = terrain(x, y);
  bool stepped = false;
  // A fish in water enters only water, while one on land may step onto any valid hex and so find
  // its way back.
  if (world::valid_hex(x, y) && (t == terrain_water || t == terrain_home || !on_water(fish))) {
    stepped = step_to(fish, d, true, fish_phases);
    if (stepped) fish.faze = 1;
  }
  if (stepped && terrain(fish.xs, fish.ys) == terrain_home) home_here(fish);
  // Health is only lowered here; a fish at or below the limit keeps both its health and its
  // `dluh`.
  if (!on_water(fish) && fish.health > stranded_fish_health) {
    fish.health = stranded_fish_health;
    fish.dluh = stranded_fish_debt;
  }
  fish.zavazeni = 4;
}

void Delej_mastodonti_blbosti(TKQVehicle& m) {
  if (m.freemode && rand_cinnosti(1000) < 30) {
    if (rand_cinnosti(10) < 9) {
      if (world::kolik_travy(m.xs, m.ys) > 0) animation(m, anim_mastodont_graze, 20);
    } else {
      animation(m, anim_mastodont_look, 15);
    }
  } else if (m.driver == nullptr && m.Kolik_ceho_veze[1] == 0) {
    if (rand_cinnosti(1000) < 8) {
      turn(m, mastodont_phases);
    } else if (m.freemode && rand_cinnosti(1000) < 10) {
      const int d = ahead(m);
      // It moves ahead only towards more grass than it stands on, so it stays where the grazing is
      // best.
      if (world::kolik_travy(m.xs + world::dxh[d], m.ys + world::dyh[d]) > world::kolik_travy(m.xs, m.ys))
        prepare_step(m, world::act_forward, true, mastodont_phases);
    }
  }
  m.zavazeni = 4;
}

// ---- The baggie's flight ----------------------------------------------------------------

void vyres_vakomysi_zalezitosti(TKQHuman& b) {
  // `stav1` is the alarm of a baggie; at 0 it does not run and draws nothing.
  if (b.stav1 == 0) return;
  std::array<std::int32_t, 6> s{};
  // The random start makes the choice vary when few units are near. At under 3000 it weighs less
  // than three hexes of distance to one unit.
  for (std::int32_t& v : s) v = rand_cinnosti(3000);
  const std::int32_t half = b.stav1 / 2;
  // Seen from a neighbour hex, a unit on ring 10 is at most 11 hexes away, where the term below is
  // 11000 - 11000 = 0. A threat therefore never lowers a score; one hex away it adds 10000.
  for (std::int32_t r = 1; r <= baggie_reach; ++r) {
    world::for_each_ring_hex(b.xs, b.ys, r, [&](std::int32_t x, std::int32_t y) {
      TKQUnit* u = world::unit_at(x, y);
      if (u == nullptr) return;
      if (u->umira == 0 && u->strana != b.strana) {
        for (int k = 0; k < 6; ++k)
          s[std::size_t(k)] += 11000 - 1000 * world::vzdalenost(x, y, b.xs + world::dxh[k], b.ys + world::dyh[k]);
      } else if (world::get_class(*u) == world::class_baggie && u->stav1 < half) {
        // Alarm spreads to nearby baggies at half strength and never lowers theirs. Passed on from
        // 40 it goes 20, 10, 5, 2, 1 and dies out at 0.
        u->stav1 = half;
      }
    });
  }
  // The lowest score marks the direction farthest from the threats; a tie goes to the lower
  // direction number.
  const int k = int(std::min_element(s.begin(), s.end()) - s.begin());
  remove_unit(&b, 0);
  b.activity = k + 1;
  priprav_cinnost(b);
  place_unit(&b, 0);
}

}  // namespace simulation
