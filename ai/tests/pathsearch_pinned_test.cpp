// The path search on a crowded hilly map, pinned: for fixed start and goal
// pairs, every variant and form of the engine gives the same plans, the
// same expansion counts, the same best results, the same charges and the
// same cost and goal grids as when these numbers were taken.  A change of
// the engine's speed must leave every one of them alone; a change of a rule
// shows here as a changed row.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ai/umc.h"
#include "ai/umikrosearch.h"
#include "simulation/umikrotasks.h"
#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using namespace world;
using zarn_testing::Scenario;
using zarn_testing::TestWorld;

constexpr std::int32_t kWidth = 90, kHeight = 70;
constexpr int kPairs = 8;  // searches of each kind

// FNV-1a over 32-bit values.
struct Digest {
  std::uint64_t h = 1469598103934665603ull;
  void add(std::int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= std::uint64_t(v >> (8 * i)) & 255u;
      h *= 1099511628211ull;
    }
  }
};

// The kinds of search: the unit it starts from, the fields changed for it
// and the entry point.
enum class Kind {
  person,         // variant 1
  person_macro,   // variant 1 in a move commander: fixed obstacles at a price
  cannon,         // a one-hex vehicle: variant 1
  walker,         // variant 7 of movement kind 4: forward only, turns on the spot
  seven,          // variant 7, normal form, tracked
  seven_nofuel,   // no reversing in detailed mode
  ten,            // size class 4: rear-first moves
  seven_full,     // a bulldozer: the full form
  spec,           // Spec, normal form
  spec_full,      // Spec bulldozer: the full form
  behemoth,       // forward only, turns on the spot
  aside_person,   // zkousej_uhnout
  aside_seven,
};
constexpr Kind kKinds[] = {Kind::person,     Kind::person_macro, Kind::cannon,   Kind::walker, Kind::seven,
                           Kind::seven_nofuel, Kind::ten,       Kind::seven_full, Kind::spec,
                           Kind::spec_full,  Kind::behemoth,     Kind::aside_person, Kind::aside_seven};

struct Row {
  const char* name;
  std::int64_t steps;   // expansion steps of all its searches
  std::int64_t result;  // sum of the plans returned
  std::uint64_t digest; // of every search's numbers and grids
};

// Taken from the engine before its speed work.
const Row kPinned[] = {
    {"person", 4906, 121655, 4548856391445530976ull},
    {"person_macro", 6690, 131091, 11015229143523149052ull},
    {"cannon", 7346, 96679, 10161165179525837713ull},
    {"walker", 18223, 90412, 9306747580582695771ull},
    {"seven", 18719, 69955, 8412405972765024354ull},
    {"seven_nofuel", 9871, 69684, 13463733805919256731ull},
    {"ten", 9539, 65263, 8389362730723813876ull},
    {"seven_full", 31243, 78131, 10221081435215292718ull},
    {"spec", 19427, 74275, 9545674950711637583ull},
    {"spec_full", 85252, 70208, 18414541261381144886ull},
    {"behemoth", 37125, 69927, 2729981845495896583ull},
    {"aside_person", 2671, 0, 8282186169111144927ull},
    {"aside_seven", 335, 0, 8995978972067430491ull},
};

// People, one-hex cannons, seven-hex vehicles and behemoths of two sides,
// scattered; both sides ordered across so that some walk, some wait.
void populate(Scenario& s, std::mt19937& rng) {
  auto hex = [&](std::int32_t& x, std::int32_t& y) {
    for (;;) {
      y = 6 + std::int32_t(rng() % (kHeight - 12));
      x = map->hminx[y] + 6 + std::int32_t(rng() % (kWidth - 12));
      if (valid_hex(x, y) && unit_at(x, y) == nullptr) return;
    }
  };
  for (int k = 0; k < 140; ++k) {
    const int side = 1 + k % 2;
    const std::string facing = " facing " + std::to_string(k % 6);
    std::string kind;
    if (k < 14)
      kind = " chassis 31 engine 2 control 3 weapon 61";
    else if (k < 16)
      kind = "";
    else if (k < 40)
      kind = " chassis 3 engine 1 control 3 weapon 5";
    else
      kind = " class 1 nation " + std::to_string(side);
    const char* what = k < 14 || (k >= 16 && k < 40) ? "vehicle " : k < 16 ? "behemoth " : "human ";
    for (int attempt = 0; attempt < 30; ++attempt) {
      std::int32_t x, y;
      hex(x, y);
      try {
        s.add_one(what + std::to_string(side) + " at " + std::to_string(x) + "," + std::to_string(y) + kind +
                  facing);
        break;
      } catch (const std::exception&) {
      }
    }
  }
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    TKQUnit* u = jednotky[n];
    if (u == nullptr || n % 3 == 0) continue;
    const std::int32_t tx = u->strana == 1 ? u->xs + 25 : u->xs - 25;
    s.order(1, '>', 'M', {n}, TestWorld::to_hex(tx, u->ys));
  }
}

bool fits(const TKQUnit& u, Kind k) {
  const TKQVehicle* v = as_vehicle(&u);
  switch (k) {
    case Kind::person:
    case Kind::person_macro:
    case Kind::aside_person: return u.FTyp == typ_human;
    case Kind::cannon: return v != nullptr && u.velikost == 1;
    case Kind::behemoth: return v != nullptr && v->typ_vozidla == typvozidla_behemoth;
    default: return v != nullptr && u.velikost == 3 && v->typ_vozidla != typvozidla_behemoth;
  }
}

// Hashes the search's numbers and, over the map's hexes, its grids.
void digest_search(Digest& d, Kind k, std::int32_t result) {
  const ai::tsearch& s = ai::search;
  for (std::int64_t v : {std::int64_t(result), std::int64_t(s.testkroky), std::int64_t(s.bestres),
                         std::int64_t(s.beststart), std::int64_t(s.testpokusy), std::int64_t(s.testmem),
                         std::int64_t(s.testmax), std::int64_t(s.expired), std::int64_t(ai::kreditu_k_dispozici)})
    d.add(v);
  const bool one = k == Kind::person || k == Kind::person_macro || k == Kind::cannon || k == Kind::aside_person;
  const bool spec = k == Kind::spec || k == Kind::spec_full;
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
      if (one) {
        d.add(s.cost1(x, y));
        d.add(s.goal1(x, y));
        continue;
      }
      for (int f = 0; f <= 6; ++f) {
        d.add(s.goal7(x, y, f));
        if (spec) {
          d.add(s.costSpec(x, y, f, 1));
          d.add(s.costSpec(x, y, f, 2));
        } else {
          d.add(s.cost7(x, y, f));
        }
      }
    }
}

TEST(PathSearchPinned, PlansExpansionsChargesAndGridsStayAsTaken) {
  Scenario s({.width = kWidth, .height = kHeight, .seed = 3, .relief = 3, .obstacles = true});
  std::mt19937 rng(977);
  populate(s, rng);
  s.run(12);  // walking, waiting and idle units
  ai::mc[7].typ = ai::mc_move;

  std::vector<Row> got;
  for (Kind k : kKinds) {
    Row row{kPinned[got.size()].name, 0, 0, 0};
    Digest d;
    std::vector<TKQUnit*> units;
    for (std::int32_t n = 1; n <= njednotek; ++n)
      if (jednotky[n] != nullptr && !jednotky[n]->DeadUnit && fits(*jednotky[n], k)) units.push_back(jednotky[n]);
    ASSERT_FALSE(units.empty()) << row.name;
    for (int done = 0; done < kPairs; ++done) {
      TKQUnit* u = units[std::size_t(done) % units.size()];
      TKQVehicle* v = as_vehicle(u);
      simulation::tukol task;
      task.druh = 'M';
      task.cilys = 4 + std::int32_t(rng() % (kHeight - 8));
      task.cilxs = map->hminx[task.cilys] + 4 + std::int32_t(rng() % (kWidth - 8));
      simulation::tukol* const saved_task = u->ukol;
      const std::int32_t saved_macro = u->macro;
      const std::uint8_t saved_size = u->velikost, saved_attack = u->typ_utoku;
      const std::uint8_t saved_movement = v != nullptr ? v->typ_pohybu : 0;
      const bool saved_fuel = v != nullptr && v->out_of_fuel, saved_full = v != nullptr && v->Full_search;
      u->ukol = &task;
      if (k == Kind::person_macro) u->macro = 7;
      if (k == Kind::seven_nofuel) v->out_of_fuel = true;
      if (k == Kind::ten) u->velikost = 4;
      if (k == Kind::seven_full || k == Kind::spec_full) u->typ_utoku = typutoku_bulldozer;
      if (k == Kind::spec || k == Kind::spec_full) v->typ_pohybu = pohyb_specialni_kola + done % 2;
      if (k == Kind::walker) v->typ_pohybu = movement_Foot;
      if (k == Kind::seven || k == Kind::seven_nofuel || k == Kind::ten || k == Kind::seven_full ||
          k == Kind::aside_seven)
        v->typ_pohybu = done % 3 == 0 ? movement_Wheeled : movement_Tracked;
      ai::kreditu_k_dispozici = 0;
      const std::int32_t r = k == Kind::aside_person || k == Kind::aside_seven ? ai::zkousej_uhnout(*u, 250)
                                                                             : ai::hledej_cestu(*u, 32000);
      row.steps += ai::search.testkroky;
      row.result += r;
      digest_search(d, k, r);
      u->ukol = saved_task;
      u->macro = saved_macro;
      u->velikost = saved_size;
      u->typ_utoku = saved_attack;
      if (v != nullptr) {
        v->typ_pohybu = saved_movement;
        v->out_of_fuel = saved_fuel;
        v->Full_search = saved_full;
      }
    }
    row.digest = d.h;
    got.push_back(row);
  }
  ai::mc[7].typ = ai::mc_free;

  std::string table;
  for (const Row& r : got)
    table += "    {\"" + std::string(r.name) + "\", " + std::to_string(r.steps) + ", " + std::to_string(r.result) +
             ", " + std::to_string(r.digest) + "ull},\n";
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].steps, kPinned[i].steps) << got[i].name;
    EXPECT_EQ(got[i].result, kPinned[i].result) << got[i].name;
    EXPECT_EQ(got[i].digest, kPinned[i].digest) << got[i].name;
  }
  if (::testing::Test::HasFailure()) std::printf("Rows of this run:\n%s", table.c_str());
}

}  // namespace
