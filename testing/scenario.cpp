#include "testing/scenario.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "simulation/usaves_calls.h"
#include "simulation/uscript_calls.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/uareasel.h"
#include "world/uchecks.h"
#include "world/ucreate.h"
#include "world/udatstr_globals.h"
#include "world/udesclines.h"
#include "world/udestroy.h"
#include "world/ugameinit.h"
#include "world/ubases.h"
#include "world/ugameinit_vehicles.h"
#include "world/upower.h"
#include "world/utxtmap.h"

#ifndef ZARN_GAME_DIR
#error "the kit needs ZARN_GAME_DIR, the game folder of its build"
#endif

namespace zarn_testing {

using namespace world;

namespace {

// ---- The map generator's own stream ----------------------------------------------------

// splitmix64: the same numbers on every machine and compiler.
struct MapStream {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::int32_t below(std::int32_t n) { return n <= 0 ? 0 : std::int32_t(next() % std::uint64_t(n)); }
};

// Ground kinds: 1 open ground, 2, 7 other passable ground, 5 slow ground,
// 3 rock (people cannot cross it), 4 water.
constexpr std::uint8_t kOpen = 1, kRock = 3, kWater = 4;
constexpr std::uint8_t kPatchKinds[] = {2, 5, 7};

// A round patch of `kind` with radius r round (cx, cy).
void patch(std::int32_t cx, std::int32_t cy, std::int32_t r, std::uint8_t kind, std::int32_t margin) {
  for (std::int32_t y = cy - r; y <= cy + r; ++y)
    for (std::int32_t x = cx - r; x <= cx + r; ++x) {
      if (!valid_hex(x, y)) continue;
      if (y < map->hminy + margin || y > map->hmaxy - margin || x < map->hminx[y] + margin ||
          x > map->hmaxx[y] - margin)
        continue;
      const std::int32_t dx = x - cx, dy = y - cy;
      if (dx * dx + dy * dy <= r * r) hexes[y][x].teren = kind;
    }
}

// ---- Description lines -------------------------------------------------------------------

// The kit's lines: the shared unit lines with every option, and the lines
// of its own kinds.
const DescriptionForms& kit_forms() {
  static const DescriptionForms forms;
  return forms;
}

TKQUnit* make_behemoth(DescriptionLine& l) {
  const std::int32_t side = l.number("side");
  std::int32_t x, y;
  l.at(x, y);
  const DescriptionOptions o = l.options({"facing"});
  TKQVehicle* v = CreateBehemoth(x, y, described_facing(l, o), side);
  check_described(v != nullptr, l);
  return v;
}

TKQUnit* make_crate(DescriptionLine& l) {
  std::int32_t x, y;
  l.at(x, y);
  l.expect("amount");
  const std::int32_t amount = l.number("amount");
  const DescriptionOptions o = l.options({"material"});
  tcratecreate cr;
  cr.unitcr = placed_unit(x, y, 0, 0, 0, 1000);
  cr.unitcr.ncislo = -1;
  cr.nkolik = amount;
  cr.nCrateType = std::uint8_t(o.get("material", mat_cans));
  check_described(can_create_crates(cr), l);
  TKQUnit* c = create_crates(cr);
  if (c == nullptr) l.fail("no crate was made");
  return c;
}

void make_source(DescriptionLine& l) {
  const std::string kind = l.word();
  if (kind != "oil" && kind != "veverovo") l.fail("a source is oil or veverovo");
  std::int32_t x, y;
  l.at(x, y);
  if (!l.done()) l.fail("unknown word '" + l.word() + "'");
  if (!Create_spec(x, y, kind == "oil" ? spec_oil : spec_dodireza, -1)) l.fail("the hex takes no source");
}

void make_stock(DescriptionLine& l) {
  const std::int32_t side = l.number("side");
  const DescriptionOptions o = l.options({"cans", "oil", "veverovo"});
  const std::int32_t n = get_player_pool(side);
  if (n < 1 || n > npools || pools[n] == nullptr) l.fail("side " + std::to_string(side) + " has no base");
  pools[n]->mats[1] = o.get("cans", pools[n]->mats[1]);
  pools[n]->mats[2] = o.get("oil", pools[n]->mats[2]);
  pools[n]->mats[3] = o.get("veverovo", pools[n]->mats[3]);
}

}  // namespace

// ---- The rules and the map ----------------------------------------------------------------

std::string scenario_data_archive() {
  const char* env = std::getenv("ZARN_SCENARIO_DATA");
  if (env != nullptr && *env != '\0') return env;
  return std::string(ZARN_GAME_DIR) + "/Data1.kqp";
}

void generate_terrain(const MapRecipe& recipe) {
  if (map == nullptr) throw foundation::Exception("generate_terrain: no map");
  MapStream s{recipe.seed * 0x2545F4914F6CDD1Dull + 17};
  const std::int32_t width = map->hmaxx[map->hminy] - map->hminx[map->hminy] + 1;
  const std::int32_t height = map->hmaxy - map->hminy + 1;
  // Hills: heights on a coarse grid every 8 hexes, blended in between.
  constexpr std::int32_t kCell = 8;
  const std::int32_t gw = width / kCell + 2, gh = height / kCell + 2;
  std::vector<std::int32_t> grid(std::size_t(gw * gh));
  for (std::int32_t& g : grid) g = recipe.relief > 0 ? s.below(recipe.relief + 1) : 0;
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
      thex& h = hexes[y][x];
      h.teren = kOpen;
      const std::int32_t column = x - map->hminx[y];  // each second row starts one hex further
      const std::int32_t gx = column / kCell, gy = y / kCell;
      const std::int32_t fx = column % kCell, fy = y % kCell;
      auto at = [&](std::int32_t i, std::int32_t j) {
        return grid[std::size_t(std::min(j, gh - 1) * gw + std::min(i, gw - 1))];
      };
      const std::int32_t top = at(gx, gy) * (kCell - fx) + at(gx + 1, gy) * fx;
      const std::int32_t bottom = at(gx, gy + 1) * (kCell - fx) + at(gx + 1, gy + 1) * fx;
      const std::int32_t blend = top * (kCell - fy) + bottom * fy;
      h.vyska2 = std::uint8_t((blend + kCell * kCell / 2) / (kCell * kCell));
    }
  // Patches of the other ground kinds.  Each draw is a statement of its
  // own: the order in which a call's arguments are worked out is not fixed,
  // and compilers differ in it, which would give another map.
  const std::int32_t area = width * height;
  for (std::int32_t i = 0; i < area / 300 + 1; ++i) {
    const std::int32_t y = s.below(height);
    const std::uint8_t kind = kPatchKinds[s.below(3)];
    const std::int32_t radius = 1 + s.below(3);
    patch(map->hminx[y] + s.below(width), y, radius, kind, 0);
  }
  if (recipe.obstacles)
    for (std::int32_t i = 0; i < area / 600 + 1; ++i) {
      const std::int32_t y = s.below(height);
      const std::uint8_t kind = s.below(2) == 0 ? kRock : kWater;
      const std::int32_t radius = 1 + s.below(2);
      patch(map->hminx[y] + s.below(width), y, radius, kind, 4);
    }
  for (std::int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
    for (std::int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
      nodes[ny][nx].trava1 = 0;
      nodes[ny][nx].trava2 = 0;
    }
  uprav_mapu_bez_zmeny_vysek();
}

// ---- Scenario ---------------------------------------------------------------------------------

Scenario::Scenario(const Setup& setup) {
  world_.emplace(TestWorld::Setup{.width = 0, .height = 0, .seed = setup.seed, .movement = false, .running = false});
  const std::string archive = scenario_data_archive();
  if (!std::filesystem::is_regular_file(archive))
    throw foundation::Exception("Scenario: the game data " + archive + " was not built");
  std::string stem = archive;
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".kqp") == 0) stem.resize(stem.size() - 4);
  previous_pak_ = std::move(foundation::GamePak);
  foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", "", "|" + stem);
  try {
    simulation::InitGameEngine();
    for (const std::string& a : setup.archives)
      if (!foundation::GamePak->AddPakFile(a, false, -1))
        throw foundation::Exception("Scenario: cannot link the archive " + a);
    simulation::InitBefore();
    if (!setup.mission.empty()) simulation::saves_calls().load_mission(setup.mission);
    simulation::reset_tick_and_context();
    map_create(setup.width, setup.height);
    generate_terrain({setup.map_seed != 0 ? setup.map_seed : setup.seed, setup.relief, setup.obstacles});
    // Known before the start, as a map stream gives it: the debriefing's
    // sides (and the checksum's) follow it.
    ktery_hrac = setup.player;
    simulation::InitGame();
  } catch (...) {
    simulation::script_calls().close();
    simulation::CloseGameEngine();
    foundation::GamePak = std::move(previous_pak_);
    throw;
  }
}

Scenario::~Scenario() {
  // The hexes forget their units before the units go, so that a fault that
  // left a hex pointing at a freed unit cannot take the tear-down with it;
  // the tests look for such hexes themselves.
  // With no hex left pointing at them, the units hold none, and their
  // destruction need not look for any.
  if (map != nullptr)
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
        hexes[y][x].jedn = nullptr;
        hexes[y][x].okolni = 0;
      }
  for (std::int32_t n = 1; n <= std::min(njednotek, maxjednotek); ++n)
    if (jednotky[n] != nullptr) jednotky[n]->hexes_held = 0;
  for (tjednabedna* c = seznam_beden; c != nullptr; c = c->next)
    if (c->obj != nullptr) c->obj->hexes_held = 0;
  simulation::script_calls().close();
  // The areas of a mission are closed with its game, as CloseGame does.
  world::delete_areas();
  destroy_game_structures();
  simulation::CloseGameEngine();
  foundation::GamePak = std::move(previous_pak_);
  world_.reset();
}

std::vector<TKQUnit*> Scenario::add(std::string_view description) {
  std::vector<TKQUnit*> made;
  while (!description.empty()) {
    const std::size_t end = description.find('\n');
    std::string_view line = description.substr(0, end);
    description = end == std::string_view::npos ? std::string_view{} : description.substr(end + 1);
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    if (TKQUnit* u = add_one(line)) made.push_back(u);
  }
  return made;
}

TKQUnit* Scenario::add_one(std::string_view text) {
  DescriptionLine l("scenario line \"" + std::string(text) + "\"", text, kit_forms());
  const std::string kind = l.word();
  TKQUnit* u = nullptr;
  if (kind == "human") {
    u = make_described_human(l, false);
  } else if (kind == "animal") {
    u = make_described_human(l, true);
  } else if (kind == "vehicle") {
    u = make_described_vehicle(l);
  } else if (kind == "behemoth") {
    u = make_behemoth(l);
  } else if (kind == "building") {
    u = make_described_building(l);
  } else if (kind == "crate") {
    u = make_crate(l);
  } else if (kind == "source") {
    make_source(l);
  } else if (kind == "stock") {
    make_stock(l);
  } else {
    l.fail("unknown kind '" + kind + "'");
  }
  return u;
}

void Scenario::order(std::int32_t tick, char type, unsigned char code, const std::vector<std::int32_t>& units,
                     std::string_view tail) {
  for (std::string& page : TestWorld::orders(tick, type, code, units, tail)) message(std::move(page));
}

void Scenario::message(std::string text) {
  std::int32_t due = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && i < 9; ++i) due = due * 10 + (text[i] - '0');
  if (i == 0) throw foundation::Exception("Scenario: an order message begins with its tick: " + text);
  if (text.size() > simulation::kMaxOrderMessage)
    throw foundation::Exception("Scenario: the order queue would cut this message of " + std::to_string(text.size()) +
                                " characters to " + std::to_string(simulation::kMaxOrderMessage) + ": " + text);
  pending_.push_back({due, given_++, std::move(text)});
}

void Scenario::feed_due_orders() {
  // The queue holds back everything behind a message not yet due, so each
  // message goes in only for the tick that runs it, in tick order.
  std::stable_sort(pending_.begin(), pending_.end(),
                   [](const Pending& a, const Pending& b) { return a.tick < b.tick; });
  std::size_t n = 0;
  while (n < pending_.size() && pending_[n].tick <= simulation::tick) {
    TestWorld::queue(pending_[n].text);
    ++n;
  }
  pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(n));
}

void Scenario::run(std::int32_t ticks) {
  for (std::int32_t i = 0; i < ticks; ++i) {
    feed_due_orders();
    const std::vector<std::uint32_t> one = TestWorld::run(1);
    sums_.push_back(one.front());
  }
}

}  // namespace zarn_testing
