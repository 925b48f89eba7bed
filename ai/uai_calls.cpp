/*
 * Connects the simulation's AICalls interface to the commander table and the path search. Nearly
 * all overrides forward straight to a free function or a shared variable; reset and unit_waits add
 * steps of their own. The object holds no state: commanders live in mc, the last search's result
 * in search and the remaining credit in kreditu_k_dispozici. register_ai_calls hands the object's
 * address to the simulation.
 */
#include "ai/uai_calls.h"

#include "ai/umc.h"
#include "ai/umc_move.h"
#include "ai/umcdata.h"
#include "ai/umcskirmish.h"
#include "ai/umikrosearch.h"
#include "ai/umikrosearch_jobs.h"
#include "simulation/uai_calls.h"

namespace ai {

namespace {

class Calls final : public simulation::AICalls {
 public:
  void tick() override { Mc_tick(); }
  void init_commanders() override { init_mc(); }
  void destroy_commanders() override { destroy_mcs(); }
  void init_jobs() override { init_regjobs(); }
  void reset() override {
    UMikroSearchInit();
    // Closed before the table is cleared: its slots hold the only pointers
    // to the commanders' records.  The unit table is empty by now, so
    // closing touches no unit.
    destroy_mcs();
    // Closing leaves each slot's last id in place; this zeroes the ids too, so numbering starts
    // over.
    init_mc();
    init_regjobs();
  }

  void unit_expired(TKQUnit& unit) override { Mc_expire(unit); }
  void unit_captured(TKQUnit& unit, TKQUnit& vehicle) override { Mc_capture(unit, vehicle); }
  void unit_goes_from_red(TKQUnit& mechanic, TKQUnit& unit) override { Mc_goesfromred(mechanic, unit); }
  void vehicle_constructed(world::TKQVehicle& vehicle) override { McSkirmish_zaeviduj_vozidlo(vehicle); }
  void unit_blocked(std::int32_t id, TKQUnit& unit, TKQUnit& blocker) override {
    mc_move_reaguj_na_zavazeni(id, unit, blocker);
  }
  // Just the first waiting unit is noted: while mczavazi is non-zero, later calls leave it alone.
  // The id is tested first because its slot may by now belong to another commander.
  void unit_waits(std::int32_t id, std::int32_t unit) override {
    if (!exist_mc(id)) return;
    tmc& m = mc[std::size_t(id & 255)];
    if (m.typ == mc_move && m.mczavazi == 0) m.mczavazi = unit;
  }
  void reassign_enemy(std::int32_t side, TKQUnit* from, TKQUnit* to) override { ai::reassign_enemy(side, from, to); }

  std::int32_t find_job(TKQUnit& unit, std::int32_t limit) override { return hledej_cile(unit, limit); }
  std::int32_t find_way(TKQUnit& unit, std::int32_t limit) override { return hledej_cestu(unit, limit); }
  std::int32_t step_aside(TKQUnit& unit, std::int32_t limit) override { return zkousej_uhnout(unit, limit); }
  std::int32_t last_best_result() override { return search.bestres; }
  std::int32_t target_unsuitability(TKQUnit& unit, TKQUnit& target) override { return nevhodnost_cile(unit, target); }
  std::int32_t search_credit() override { return kreditu_k_dispozici; }
  void refill_search_credit() override { pridej_kredit_za_tik(); }
  void clear_search_credit() override { kreditu_k_dispozici = 0; }
};

// Has static storage, so the pointer given to set_ai_calls stays valid while the program runs.
Calls calls;

}  // namespace

void register_ai_calls() { simulation::set_ai_calls(&calls); }

}  // namespace ai
