// What the simulation asks of the AI above it: the commanders and the hex
// path search.
//
// The game tick runs the commanders; the mission start and close routines
// make and free their table and the job lists; units tell their commander
// what befalls them; the activity cycle asks the path search for plans and
// rates fire targets with it, and refills the search credit all units
// share.  The AI registers its `AICalls` at its start (ai/uai_calls.h);
// without one no commander exists, every search finds no way (-1) and the
// credit stays 0.
#pragma once

#include <cstdint>

namespace world {
class TKQUnit;
class TKQVehicle;
}  // namespace world

namespace simulation {

class AICalls {
 public:
  using TKQUnit = world::TKQUnit;

  virtual ~AICalls() = default;

  // ---- The commanders' table ----
  virtual void tick() {}                 // every commander's step (Mc_tick)
  virtual void init_commanders() {}      // the table emptied (init_mc)
  virtual void destroy_commanders() {}   // every commander closed (destroy_mcs)
  virtual void init_jobs() {}            // the job lists emptied (init_regjobs)
  // reset_game_state: the search's module start, then the three above.
  virtual void reset() {}

  // ---- What units tell their commander ----
  virtual void unit_expired(TKQUnit& /*unit*/) {}                           // Mc_expire
  virtual void unit_captured(TKQUnit& /*unit*/, TKQUnit& /*vehicle*/) {}    // Mc_capture
  virtual void unit_goes_from_red(TKQUnit& /*mechanic*/, TKQUnit& /*unit*/) {}  // Mc_goesfromred
  virtual void vehicle_constructed(world::TKQVehicle& /*vehicle*/) {}       // McSkirmish_zaeviduj_vozidlo
  // The moving commander `id` hears that `blocker` stands in `unit`'s way.
  virtual void unit_blocked(std::int32_t /*id*/, TKQUnit& /*unit*/, TKQUnit& /*blocker*/) {}
  // A nervous unit of commander `id` waits: a moving commander that notes
  // no waiting unit yet notes unit number `unit`.
  virtual void unit_waits(std::int32_t /*id*/, std::int32_t /*unit*/) {}
  // The enemy job records of the side redirected from one unit to another.
  virtual void reassign_enemy(std::int32_t /*side*/, TKQUnit* /*from*/, TKQUnit* /*to*/) {}

  // ---- The path search (plans: -1 no way, 0 stay, else moves) ----
  virtual std::int32_t find_job(TKQUnit& /*unit*/, std::int32_t /*limit*/) { return -1; }    // hledej_cile
  virtual std::int32_t find_way(TKQUnit& /*unit*/, std::int32_t /*limit*/) { return -1; }    // hledej_cestu
  virtual std::int32_t step_aside(TKQUnit& /*unit*/, std::int32_t /*limit*/) { return -1; }  // zkousej_uhnout
  // The best goal rating of the last search (bestres).
  virtual std::int32_t last_best_result() { return 0; }
  // The rating of `target` for `unit` to fire at (nevhodnost_cile): lower
  // is better, -1 never attack.
  virtual std::int32_t target_unsuitability(TKQUnit& /*unit*/, TKQUnit& /*target*/) { return -1; }
  // The shared credit of search steps: read, refilled once a tick, cleared.
  virtual std::int32_t search_credit() { return 0; }
  virtual void refill_search_credit() {}
  virtual void clear_search_credit() {}
};

// The registered calls, or calls that do nothing.
AICalls& ai_calls();
// Installs the calls (nullptr: none); they must outlive their use.
void set_ai_calls(AICalls* calls);

}  // namespace simulation
