/*
 * Plays a skirmish headless and keeps a tally of both sides by polling the global unit table. The
 * constructor loads the map and takes a first unit count; run() then steps the game one tick at a
 * time, recounting and sampling on fixed tick multiples. Losses come from comparing successive
 * counts, and one side's losses serve as the other's kills. The winner is worked out afresh from
 * the live units on each request. The game state is global, so another game loaded meanwhile would
 * change what these methods read.
 */
#include "testing/computer_game.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "ai/umc.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/urandom.h"
#include "script/velmvalue.h"
#include "simulation/ugame.h"
#include "testing/own_campaign.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace zarn_testing {

namespace {

constexpr std::int32_t kSampleEvery = 1000;
constexpr std::int32_t kDeathCountEvery = 25;

bool counts(const world::TKQUnit* u) { return u != nullptr && u->placed && u->health > 0; }

bool is_depot(const world::TKQBuilding& b) { return world::is_store_kind(world::building_kind(b)); }

}  // namespace

ComputerGame::ComputerGame(const Setup& setup) : old_exe_dir_(foundation::PakExeDir) {
  // The computer player's script library lies in the game folder itself.
  foundation::PakExeDir =
      foundation::AddBackSlash(foundation::PakGamePath(own_campaign_data5_file().parent_path().string()));
  game_.emplace(Scenario::Setup{.width = 20, .height = 20, .seed = setup.seed, .archives = {own_campaign_data5_archive()}});
  simulation::CloseGame();
  world::game_difficulty = setup.difficulty;
  // Taken before the load, so errors raised while the map loads count too.
  errors_at_start_ = script::runtime_error_count();
  simulation::LoadGame(setup.map);
  // As a multiplayer start seeds the game's streams after the load.
  foundation::init_rand(std::int32_t(setup.seed));
  world::ktery_hrac = setup.local_side;
  if (setup.peaceful) world::attitudes[1][2] = world::attitudes[2][1] = world::attitude_neutral;
  for (std::int32_t n = 1; n <= std::min(world::njednotek, world::maxjednotek); ++n) {
    const world::TKQBuilding* b = world::as_building(world::jednotky[n]);
    if (b == nullptr || !b->placed || b->strana < 1 || b->strana > 2 || !is_depot(*b)) continue;
    // Keeps the lowest-numbered depot of each side; later ones don't matter to beaten().
    if (depot_[b->strana] == 0) depot_[b->strana] = n;
  }
  // With alive_ still empty this records no losses and only sets the baseline.
  count_deaths();
}

ComputerGame::~ComputerGame() {
  // The game goes first, while the script library folder it was started with is still set.
  game_.reset();
  foundation::PakExeDir = old_exe_dir_;
}

// Compares the living units with the previous count. With 7 on side 1 and 9 on side 2 before, and
// only 7 on side 2 now, each side gains one loss. A unit that appears and dies between two counts
// is never seen.
void ComputerGame::count_deaths() {
  std::map<std::int32_t, std::int32_t> now;
  for (std::int32_t n = 1; n <= std::min(world::njednotek, world::maxjednotek); ++n) {
    const world::TKQUnit* u = world::jednotky[n];
    if (!counts(u) || u->strana < 1 || u->strana > 2) continue;
    now[n] = u->strana;
    // A set, so a unit withdrawn over many counts is counted once.
    if (u->macro > 0 && ai::mc[std::size_t(u->macro & 255)].typ == ai::mc_withdraw) withdrawn_[u->strana].insert(n);
  }
  for (const auto& [n, side] : alive_) {
    const auto it = now.find(n);
    // A unit that changed sides (a captured building) is lost as well.
    if (it == now.end() || it->second != side) ++losses_[side];
  }
  alive_ = std::move(now);
}

void ComputerGame::run(std::int32_t ticks) {
  for (std::int32_t i = 0; i < ticks; ++i) {
    game_->run(1);
    // Total ticks, not i, set the rhythm, so splitting a run into several calls shifts nothing.
    const std::int32_t played = std::int32_t(game_->sums().size());
    if (played % kDeathCountEvery == 0) count_deaths();
    if (played % kSampleEvery == 0) {
      count_deaths();
      samples_.emplace_back(sample(1), sample(2));
    }
  }
}

bool ComputerGame::run_until_decided(std::int32_t limit) {
  for (std::int32_t i = 0; i < limit; i += kDeathCountEvery) {
    // The last step is shortened to respect the limit: 60 runs as 25, 25 and 10.
    run(std::min(kDeathCountEvery, limit - i));
    if (winner() != 0) return true;
  }
  return false;
}

bool ComputerGame::beaten(std::int32_t side) const {
  const world::TKQUnit* depot = world::unit_by_number(depot_[side]);
  if (!counts(depot) || depot->strana != side) return true;
  for (std::int32_t n = 1; n <= std::min(world::njednotek, world::maxjednotek); ++n) {
    const world::TKQUnit* u = world::jednotky[n];
    if (counts(u) && u->strana == side && world::as_building(u) == nullptr) return false;
  }
  return true;
}

std::int32_t ComputerGame::winner() const {
  const bool one = beaten(1), two = beaten(2);
  // Both beaten at once also gives 0, so run_until_decided() plays on.
  if (one == two) return 0;
  return one ? 2 : 1;
}

ComputerGame::Sample ComputerGame::sample(std::int32_t side) const {
  Sample s;
  s.tick = std::int32_t(game_->sums().size());
  for (std::int32_t n = 1; n <= std::min(world::njednotek, world::maxjednotek); ++n) {
    const world::TKQUnit* u = world::jednotky[n];
    if (!counts(u) || u->strana != side) continue;
    if (world::as_human(u) != nullptr) ++s.people;
    if (const world::TKQVehicle* v = world::as_vehicle(u)) {
      ++s.vehicles;
      if (v->driver != nullptr) ++s.crewed;
      // Vehicles without a tank (maxfuel 0) are not dry.
      if (v->maxfuel > 0 && v->fuel <= 0) ++s.dry;
    }
    if (world::as_building(u) != nullptr) ++s.buildings;
  }
  if (const std::int32_t pool = world::get_player_pool(side); pool > 0) {
    const world::tpool* p = world::pools[pool];
    s.crates = p->mats[1];
    s.oil = p->mats[2];
  }
  for (std::int32_t t = 1; t <= 200; ++t)
    if (world::techs[t][std::size_t(side)].res) ++s.research;
  // As of the last count, so up to 24 ticks old between counts.
  s.losses = losses_[side];
  s.withdrawn = std::int32_t(withdrawn_[side].size());
  // Every loss of the other side, whatever its cause, captures included.
  s.kills = losses_[3 - side];
  return s;
}

std::string ComputerGame::timeline() const {
  std::string out = "  tick | side people vehicles(crewed,dry) buildings crates oil research kills losses withdrawn\n";
  char line[160];
  for (const auto& [a, b] : samples_)
    for (const Sample* s : {&a, &b}) {
      std::snprintf(line, sizeof line, "%6d |  %d   %3d   %3d(%3d,%3d)   %3d   %5d %4d   %3d   %4d  %4d  %4d\n", s->tick,
                    s == &a ? 1 : 2, s->people, s->vehicles, s->crewed, s->dry, s->buildings, s->crates, s->oil,
                    s->research, s->kills, s->losses, s->withdrawn);
      out += line;
    }
  return out;
}

std::int32_t ComputerGame::script_errors() const { return script::runtime_error_count() - errors_at_start_; }

}  // namespace zarn_testing
