#include "saves/umapstream.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>

#include "foundation/exception.h"
#include "saves/umaplooks.h"
#include "simulation/gameengine.h"
#include "simulation/tests/unitlinks_check.h"
#include "simulation/umikroai_idle.h"
#include "simulation/ucrc.h"
#include "simulation/ugame.h"
#include "testing/scenario.h"
#include "testing/scenario_book.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_units.h"
#include "world/udestroy.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

namespace {

using saves::MapBytes;

// The world thrown away as a saved game's load finds it: the map and units
// gone, the mission tables reset.
void fresh_world() {
  world::destroy_game_structures();
  simulation::InitBefore();
}

std::int32_t units_now() {
  std::int32_t n = 0;
  for (std::int32_t i = 1; i <= world::njednotek; ++i) n += world::jednotky[i] != nullptr;
  return n;
}

std::string load_error(const std::string& name, const MapBytes& bytes) {
  try {
    saves::load_map_bytes(name, bytes);
  } catch (const foundation::Exception& e) {
    return e.what();
  }
  return "";
}

class MapStreamRoundTrip : public ::testing::TestWithParam<const char*> {};

// A scene played part way, written, thrown away and read back: the same
// checksum, the same units, and a second write gives the same bytes.
TEST_P(MapStreamRoundTrip, GivesTheSameWorld) {
  const zarn_testing::Scene& scene = zarn_testing::scene(GetParam());
  zarn_testing::Scenario game(scene.setup);
  zarn_testing::stage(scene, game);
  game.run(std::min(scene.ticks, 120));
  const std::int32_t crc = simulation::DebugCRC();
  const std::int32_t units = units_now();
  const MapBytes saved = saves::save_map_bytes("map.bin2");

  fresh_world();
  saves::load_map_bytes("map.bin2", saved);
  EXPECT_EQ(units_now(), units);
  EXPECT_EQ(simulation::DebugCRC(), crc);
  const MapBytes again = saves::save_map_bytes("map.bin2");
  EXPECT_EQ(again.nodes, saved.nodes);
  EXPECT_TRUE(again.stream == saved.stream) << "the second write differs";
}

INSTANTIATE_TEST_SUITE_P(Scenes, MapStreamRoundTrip, ::testing::Values("walk", "battle", "base", "building"));

// A load builds the index of references between units anew: it agrees with
// the loaded table, and stays so as the game plays on.
TEST(MapStream, LoadRebuildsTheIndexOfReferences) {
  for (const char* name : {"battle", "building"}) {
    SCOPED_TRACE(name);
    const zarn_testing::Scene& scene = zarn_testing::scene(name);
    zarn_testing::Scenario game(scene.setup);
    zarn_testing::stage(scene, game);
    game.run(std::min(scene.ticks, 120));
    const MapBytes saved = saves::save_map_bytes("map.bin2");
    fresh_world();
    saves::load_map_bytes("map.bin2", saved);
    EXPECT_EQ(unitlinks_check::disagreement(), "") << "after the load";
    for (int t = 1; t <= 60; ++t) {
      simulation::DoGameTick();
      ASSERT_EQ(unitlinks_check::disagreement(), "") << "tick " << t << " after the load";
    }
  }
}

TEST(MapStream, TextAndBinaryFormsLoadTheSameWorld) {
  const zarn_testing::Scene& scene = zarn_testing::scene("base");
  zarn_testing::Scenario game(scene.setup);
  zarn_testing::stage(scene, game);
  game.run(40);
  const MapBytes text = saves::save_map_bytes("map.txt");
  const MapBytes bin2 = saves::save_map_bytes("map.bin2");
  const MapBytes bin = saves::save_map_bytes("map.bin");
  EXPECT_NE(text.stream, bin2.stream);

  std::vector<std::string> worlds;
  for (const auto& [name, bytes] : {std::pair{"map.txt", &text}, {"map.bin2", &bin2}, {"map.bin", &bin}}) {
    fresh_world();
    saves::load_map_bytes(name, *bytes);
    worlds.push_back(saves::save_map_bytes("map.bin2").stream);
  }
  EXPECT_TRUE(worlds[0] == worlds[1]);
  EXPECT_TRUE(worlds[1] == worlds[2]);
}

// Damaged streams are refused with the file's name and the fault.
TEST(MapStream, RefusesDamagedStreams) {
  zarn_testing::Scenario game({.width = 30, .height = 20, .seed = 3});
  const auto units = game.add("human 1 at 10,10 class 1\nhuman 1 at 12,10 class 2\n"
                              "vehicle 1 at 15,12 chassis 1 engine 2 control 1 weapon 3\n"
                              "building 1 at 22,6 type " + std::to_string(world::try_find_building(world::b_turret, 1)));
  world::as_building(units[3])->zbran = 3;
  world::TKQHuman* changing = world::as_human(units[1]);  // becoming a mechanic
  changing->activity = world::act_change_class;
  changing->nfazi = 100;
  changing->cimbude = 3;
  const MapBytes text = saves::save_map_bytes("map.txt");
  const MapBytes bin2 = saves::save_map_bytes("map.bin2");

  auto replaced = [&](const std::string& from, const std::string& to) {
    MapBytes b = text;
    const std::size_t at = b.stream.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) b.stream.replace(at, from.size(), to);
    return b;
  };
  struct Case {
    const char* what;
    MapBytes bytes;
    const char* name;
    const char* fault;
  };
  MapBytes cut = bin2;
  cut.stream.resize(cut.stream.size() / 2);
  MapBytes short_nodes = bin2;
  short_nodes.nodes.resize(short_nodes.nodes.size() - 8);
  const Case cases[] = {
      {"cut binary stream", cut, "map.bin2", "map.bin2: Damaged binary file"},
      {"row beyond the map", replaced("LINE 19", "LINE 25"), "map.txt", "Row 25 outside the map"},
      {"row range beyond the map", replaced("LINE 0 0 29", "LINE 0 0 90"), "map.txt", "range 0..90 outside"},
      {"map too large", replaced("SIZE 30 20", "SIZE 30 900"), "map.txt", "Map height 900 outside"},
      {"stream sides", replaced("PARAMS 8", "PARAMS 12"), "map.txt", "sides 12 outside 0..8"},
      {"unit side", replaced("SIDE 1", "SIDE 40"), "map.txt", "Unit side 40 outside"},
      {"unit number", replaced("UNIT 1 HUMAN", "UNIT 20001 HUMAN"), "map.txt", "Unit number 20001 outside"},
      {"random stream", replaced("RANDOM_SEED 1 ", "RANDOM_SEED 23 "), "map.txt", "Random stream 23 outside"},
      // The game looks the class and the weapon up in tables of 1..99 and 1..200.
      {"person of no class", replaced("CLASS 1\r\n", "CLASS 0\r\n"), "map.txt", "Class 0 outside 1..99"},
      {"weapon beyond the weapons", replaced("COMBINATION 2 1 3", "COMBINATION 2 1 201"), "map.txt",
       "Weapon 201 outside 0..200"},
      {"turret weapon beyond the weapons", replaced("TURRET_WEAPON 3", "TURRET_WEAPON 201"), "map.txt",
       "Turret weapon 201 outside 0..200"},
      {"change to a class beyond the classes", replaced("OTHER 1 3", "OTHER 1 100"), "map.txt",
       "New class 100 outside 0..99"},
      {"unknown word", replaced("END_OF_HEXES", "END_OF_HEXEZ"), "map.txt", "Unknown keyword found"},
      {"nodes of another size", short_nodes, "map.bin2", "Nodes.bin has a different size to map"},
  };
  for (const Case& c : cases) {
    fresh_world();
    const std::string error = load_error(c.name, c.bytes);
    EXPECT_NE(error.find(c.name), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
    EXPECT_FALSE(world::loading) << c.what;
  }
}

// A map file that is not there is an error naming it, not an empty map.
TEST(MapStream, RefusesAMissingMapFile) {
  zarn_testing::Scenario game({.width = 30, .height = 20, .seed = 3});
  fresh_world();
  std::string error;
  try {
    saves::load_map("/tmp/no-such-mission/", "map.txt");
  } catch (const foundation::Exception& e) {
    error = e.what();
  }
  EXPECT_NE(error.find("/tmp/no-such-mission/map.txt: cannot be opened"), std::string::npos) << error;
  EXPECT_FALSE(world::loading);
}

// The ends of the class and weapon ranges load: a script may make a person
// of a class the rules leave empty, and a vehicle may carry no weapon.
TEST(MapStream, LoadsTheEndsOfTheClassAndWeaponRanges) {
  zarn_testing::Scenario game({.width = 30, .height = 20, .seed = 3});
  game.add("human 1 at 10,10 class 99\nvehicle 1 at 15,12 chassis 1 engine 2 control 1 weapon 200\n"
           "vehicle 1 at 20,12 chassis 1 engine 2 control 1 weapon 3");
  MapBytes text = saves::save_map_bytes("map.txt");
  const std::size_t armed = text.stream.find("COMBINATION 2 1 3");
  ASSERT_NE(armed, std::string::npos);
  text.stream.replace(armed, 17, "COMBINATION 2 1 0");
  fresh_world();
  ASSERT_EQ(load_error("map.txt", text), "");
  EXPECT_EQ(world::as_human(world::jednotky[1])->povolani, 99);
  EXPECT_EQ(world::as_vehicle(world::jednotky[2])->zbran, 200);
  EXPECT_EQ(world::as_vehicle(world::jednotky[3])->zbran, 0);
}

// With separate bases a store building joined to the base of another store
// is refused: it would stand with no base of its own once that base goes.
TEST(MapStream, RefusesAStoreBuildingJoinedToAnotherBase) {
  zarn_testing::Scenario game({.width = 60, .height = 40, .seed = 37, .relief = 0});
  const bool was = world::sepbases;
  world::sepbases = true;
  game.add("building 1 at 12,10 type 1\nbuilding 1 at 30,10 type 1\n");
  ASSERT_EQ(world::nbases, 2);
  const MapBytes text = saves::save_map_bytes("map.txt");
  fresh_world();
  ASSERT_EQ(load_error("map.txt", text), "") << "a store heading its base loads";

  MapBytes joined = text;
  const std::size_t second = joined.stream.find("BASE 2\r\n", joined.stream.find("NEW_UNITS"));
  ASSERT_NE(second, std::string::npos);
  joined.stream.replace(second, 6, "BASE 1");
  fresh_world();
  const std::string error = load_error("map.txt", joined);
  EXPECT_NE(error.find("map.txt"), std::string::npos) << error;
  EXPECT_NE(error.find("Store building 2 heads no base of its own"), std::string::npos) << error;
  EXPECT_FALSE(world::loading);
  fresh_world();
  world::sepbases = was;
}

// A crate of the crate list has no number in the unit table: a person
// aiming at one is written with no target and the game loads again.
TEST(MapStream, PersonAimingAtACrateOfTheCrateListLoads) {
  zarn_testing::Scenario game({.width = 40, .height = 30, .seed = 3, .relief = 0});
  const auto units = game.add("human 1 at 10,10 class 1\ncrate at 14,10 amount 3\n");
  world::TKQUnit* man = units[0];
  world::TKQUnit* crate = units[1];
  ASSERT_LE(crate->cislo, 0);
  simulation::zacni_utocit(*man, *crate);
  ASSERT_EQ(man->cilcinnosti, crate);
  const MapBytes saved = saves::save_map_bytes("map.bin2");

  fresh_world();
  EXPECT_EQ(load_error("map.bin2", saved), "");
  ASSERT_NE(world::jednotky[1], nullptr);
  EXPECT_EQ(world::jednotky[1]->cilcinnosti, nullptr);
  game.run(20);
  const MapBytes again = saves::save_map_bytes("map.bin2");
  fresh_world();
  EXPECT_EQ(load_error("map.bin2", again), "");
}

// A factory and a laboratory set to work without their crews show status
// markers on their hexes.  The stream holds only the lasting special hex
// (the oil source): the load rebuilds the markers from the buildings and
// marks no building hex as a special one, and the running game keeps its
// markers through the write.
TEST(MapStream, StatusMarkersAreRebuiltNotWritten) {
  zarn_testing::Scenario game({.width = 60, .height = 40, .seed = 37, .relief = 0});
  game.add("building 1 at 12,10 type 1\n"
           "stock 1 cans 1000 oil 1000 veverovo 200\n"
           "building 1 at 24,10 type 4\n"
           "building 1 at 36,10 type 7\n"
           "source oil at 30,22\n");
  game.order(2, '>', 'j', {2}, " part:0001,0002,0001,0002,");
  game.order(2, '>', 'i', {3}, " tech:0048");
  game.run(10);
  const auto specs_now = [] {
    std::vector<world::tspec> v;
    for (std::int32_t i = 1; i <= world::nspecs; ++i) v.push_back(world::specs[i]);
    return v;
  };
  const std::vector<world::tspec> shown = specs_now();
  std::int32_t markers = 0;
  for (const world::tspec& s : shown) markers += (s.hx == 24 || s.hx == 36) && s.hy == 10;
  ASSERT_GE(markers, 2) << "the buildings show no status markers";
  const std::int32_t crc = simulation::DebugCRC();

  const MapBytes text = saves::save_map_bytes("map.txt");
  EXPECT_TRUE(specs_now() == shown) << "the write changed the running game's markers";
  const std::size_t params = text.stream.find("PARAMS", text.stream.find("SPECS"));
  ASSERT_NE(params, std::string::npos);
  EXPECT_EQ(text.stream.substr(params, text.stream.find("\r\n", params) - params), "PARAMS 1 8");

  fresh_world();
  saves::load_map_bytes("map.txt", text);
  EXPECT_TRUE(specs_now() == shown);
  for (const auto& [x, y] : {std::pair{24, 10}, std::pair{36, 10}})
    EXPECT_EQ(world::hexes[y][x].spec, 0) << x << "," << y;
  EXPECT_EQ(world::hexes[22][30].spec, 1);
  EXPECT_EQ(simulation::DebugCRC(), crc);
}

// A person who contaminated a deposit carries the mark 127 in CrateDX and
// loses a hit point every tick; crates carry their offsets, a landed one
// none, and the hits their top crate has taken.  All come back from the
// stream as they were.
TEST(MapStream, CarriesContaminationMarksAndCrateOffsets) {
  zarn_testing::Scenario game({.width = 40, .height = 30, .seed = 3, .relief = 0});
  const auto units = game.add("human 1 at 10,10 class 1\n"
                              "crate at 14,10 amount 3\n"
                              "crate at 18,10 amount 2\n");
  struct Mark {
    world::TKQUnit* unit;
    std::int8_t dx, dy;
  };
  const Mark marks[] = {{units[0], 127, 0}, {units[1], 0, 0}, {units[2], 3, -2}};
  for (const Mark& m : marks) {
    m.unit->CrateDX = m.dx;
    m.unit->CrateDY = m.dy;
  }
  const std::int32_t crate_health[] = {0, 200, 68};
  units[2]->health = crate_health[2];
  game.run(3);
  ASSERT_EQ(units[0]->health, 997);
  std::vector<std::pair<std::int32_t, std::int32_t>> at;
  for (const Mark& m : marks) at.emplace_back(m.unit->xs, m.unit->ys);
  const MapBytes saved = saves::save_map_bytes("map.bin2");

  fresh_world();
  saves::load_map_bytes("map.bin2", saved);
  const auto unit_at = [](std::int32_t x, std::int32_t y) -> const world::TKQUnit* {
    if (world::jednotky[1] != nullptr && world::jednotky[1]->xs == x && world::jednotky[1]->ys == y)
      return world::jednotky[1];
    for (const world::tjednabedna* c = world::seznam_beden; c != nullptr; c = c->next)
      if (c->obj != nullptr && c->obj->xs == x && c->obj->ys == y) return c->obj;
    return nullptr;
  };
  for (std::size_t i = 0; i < at.size(); ++i) {
    const world::TKQUnit* u = unit_at(at[i].first, at[i].second);
    ASSERT_NE(u, nullptr) << i;
    EXPECT_EQ(u->CrateDX, marks[i].dx) << i;
    EXPECT_EQ(u->CrateDY, marks[i].dy) << i;
    if (i > 0) {
      EXPECT_EQ(u->health, crate_health[i]) << i;
    }
  }
  game.run(5);
  EXPECT_EQ(world::jednotky[1]->health, 992);
}

// In a campaign mission a person from its map has no experience limits
// (the map is read before the mission number); one made later has them.
// Both come back as they were.
TEST(MapStream, CarriesExperienceLimitsInACampaignMission) {
  struct Mission {
    std::int32_t number = world::mission_number;
    bool skirmish = world::skirmish;
    ~Mission() {
      world::mission_number = number;
      world::skirmish = skirmish;
    }
  } restore;
  zarn_testing::Scenario game({.width = 40, .height = 30, .seed = 3, .relief = 0});
  const auto units = game.add("human 1 at 10,10 class 1\nhuman 1 at 14,10 class 1\n");
  world::mission_number = 1;
  world::skirmish = false;
  const std::int32_t limits[2][4] = {{-1, -1, -1, -1}, {100, 0, 300, 36000}};
  for (int n = 0; n < 2; ++n)
    for (int s = 1; s <= 4; ++s) world::as_human(units[std::size_t(n)])->limits[s] = limits[n][s - 1];
  const MapBytes saved = saves::save_map_bytes("map.bin2");

  fresh_world();
  saves::load_map_bytes("map.bin2", saved);
  ASSERT_EQ(units_now(), 2);
  for (int n = 0; n < 2; ++n) {
    const world::TKQHuman* h = world::as_human(world::jednotky[n + 1]);
    ASSERT_NE(h, nullptr) << n;
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(h->limits[s], limits[n][s - 1]) << "person " << n << " skill " << s;
  }
}

// Another writer gives a crate of the crate list its number -1: a reference
// of 0 or below reads as no unit, one above the unit table is refused.
TEST(MapStream, ReferencesOfZeroOrBelowReadAsNoUnit) {
  zarn_testing::Scenario game({.width = 40, .height = 30, .seed = 3, .relief = 0});
  const auto units = game.add("human 1 at 10,10 class 1\nhuman 2 at 14,10 class 1\n");
  simulation::zacni_utocit(*units[0], *units[1]);
  const MapBytes text = saves::save_map_bytes("map.txt");
  const std::string aimed = "ACTION_PARAMS2 " + std::to_string(units[1]->cislo);
  ASSERT_NE(text.stream.find(aimed), std::string::npos);
  for (const char* number : {"-1", "0", "-20001"}) {
    MapBytes b = text;
    b.stream.replace(b.stream.find(aimed), aimed.size(), std::string("ACTION_PARAMS2 ") + number);
    fresh_world();
    EXPECT_EQ(load_error("map.txt", b), "") << number;
    ASSERT_NE(world::jednotky[1], nullptr);
    EXPECT_EQ(world::jednotky[1]->cilcinnosti, nullptr) << number;
  }
  MapBytes b = text;
  b.stream.replace(b.stream.find(aimed), aimed.size(), "ACTION_PARAMS2 20001");
  fresh_world();
  const std::string error = load_error("map.txt", b);
  EXPECT_NE(error.find("map.txt"), std::string::npos) << error;
  EXPECT_NE(error.find("Unit reference 20001"), std::string::npos) << error;
}

}  // namespace

namespace {

// 100 ticks, written, read into a fresh world, 100 ticks more: the same
// checksum after every tick as 200 ticks straight.
TEST(MapStream, LoadedGameGoesOnAsTheGameStraight) {
  for (const char* name : {"walk", "battle", "base", "building"}) {
    const zarn_testing::Scene& scene = zarn_testing::scene(name);
    std::vector<std::uint32_t> straight;
    {
      zarn_testing::Scenario game(scene.setup);
      zarn_testing::stage(scene, game);
      game.run(200);
      straight = game.sums();
    }
    zarn_testing::Scenario game(scene.setup);
    zarn_testing::stage(scene, game);
    game.run(100);
    const MapBytes saved = saves::save_map_bytes("map.bin2");
    fresh_world();
    saves::load_map_bytes("map.bin2", saved);
    game.run(100);
    ASSERT_EQ(game.sums().size(), straight.size());
    std::size_t first = 0;
    while (first < straight.size() && game.sums()[first] == straight[first]) ++first;
    EXPECT_EQ(first, straight.size()) << name << ": checksums part at tick " << first + 1;
  }
}

// Units stand side by side in play where no new one may be made: a loaded
// vehicle comes back next to the vehicle that stood beside it.
TEST(MapStream, VehiclesSideBySideBothComeBack) {
  zarn_testing::Scenario game({.width = 40, .height = 30, .seed = 3, .relief = 0});
  game.add("vehicle 1 at 10,10 chassis 1 engine 1 control 3 weapon 3\n"
           "vehicle 2 at 20,20 chassis 3 engine 1 control 3 weapon 5\n");
  world::TKQUnit* moved = world::jednotky[2];
  simulation::remove_unit_correctly(moved, 1);
  moved->xs = 10 + world::dxh[1];
  moved->ys = 10 + world::dyh[1];
  simulation::place_unit_correctly(moved, 1);
  game.run(5);
  const std::int32_t crc = simulation::DebugCRC();
  const MapBytes saved = saves::save_map_bytes("map.bin2");

  fresh_world();
  saves::load_map_bytes("map.bin2", saved);
  EXPECT_EQ(units_now(), 2);
  ASSERT_NE(world::jednotky[2], nullptr);
  EXPECT_EQ(world::hexes[10 + world::dyh[1]][10 + world::dxh[1]].jedn, world::jednotky[2]);
  EXPECT_EQ(simulation::DebugCRC(), crc);
}


// Vehicles drive onto the second ring of hexes from the map's edge, next to
// the border, where no new vehicle may be made: a loaded one comes back
// there.
TEST(MapStream, VehiclesNextToTheBorderComeBack) {
  for (const char* chassis : {"chassis 1 engine 1 control 3 weapon 3", "chassis 3 engine 1 control 3 weapon 5"}) {
    zarn_testing::Scenario game({.width = 40, .height = 30, .seed = 3, .relief = 0});
    game.add(std::string("vehicle 1 at 15,15 ") + chassis + "\n");
    world::TKQUnit* v = world::jednotky[1];
    const std::int32_t y = world::map->hmaxy - 1;
    const std::int32_t x = (world::map->hminx[y] + world::map->hmaxx[y]) / 2;
    ASSERT_EQ(world::hexes[y][x].typ, 2);
    simulation::remove_unit_correctly(v, 1);
    v->xs = x;
    v->ys = y;
    simulation::place_unit_correctly(v, 1);
    game.run(5);
    const std::int32_t crc = simulation::DebugCRC();
    const MapBytes saved = saves::save_map_bytes("map.bin2");

    fresh_world();
    saves::load_map_bytes("map.bin2", saved);
    ASSERT_NE(world::jednotky[1], nullptr) << chassis;
    EXPECT_EQ(world::hexes[y][x].jedn, world::jednotky[1]) << chassis;
    EXPECT_EQ(simulation::DebugCRC(), crc) << chassis;
  }
}

}  // namespace

#include "foundation/plang.h"
#include "script/velmobjectives.h"
#include "simulation/ustrely.h"
#include "testing/recording_view.h"
#include "world/udebrief.h"
#include "world/uwind.h"

namespace {

simulation::TDebriefingItem item(std::uint16_t humans, std::vector<simulation::TEventItem> events = {}) {
  simulation::TDebriefingItem d;
  d.Humans = humans;
  d.Oil = 7;
  d.Events = std::move(events);
  return d;
}

// Units that see nothing, not even their own hex: a mastodon without a rider
// and a dying man.  The load explores no hex for them.
TEST(MapStream, SightlessUnitsExploreNoHexOnLoad) {
  zarn_testing::Scenario game({.width = 40, .height = 30, .seed = 3, .relief = 0});
  game.add("vehicle 3 at 10,10 chassis 31 engine 2 control 3 weapon 61\n"
           "human 2 at 25,20 class 1 health 200\n");
  game.run(2);
  ASSERT_EQ(world::jednotky[1]->dohled, -1);
  ASSERT_EQ(world::jednotky[2]->dohled, -1);
  const auto fog = [] {
    std::vector<std::uint8_t> v;
    for (const world::thex& h : world::map->hex_store) v.push_back(h.fog);
    return v;
  };
  const std::vector<std::uint8_t> before = fog();
  const MapBytes saved = saves::save_map_bytes("map.bin2");

  fresh_world();
  saves::load_map_bytes("map.bin2", saved);
  for (std::int32_t n : {1, 2}) {
    const world::TKQUnit& u = *world::jednotky[n];
    EXPECT_EQ(world::hexes[u.ys][u.xs].fog, 0) << "unit " << n;
  }
  EXPECT_TRUE(fog() == before);
}

// A stream without the wind's strengths (only its timing) blows on from
// fixed ones.
TEST(MapStream, WindWithoutItsStrengthsTakesFixedOnes) {
  zarn_testing::Scenario game({.width = 20, .height = 16, .seed = 3});
  world::wind = {.x1 = 4, .x2 = 9, .x = 6, .y1 = 1.0, .y2 = 2.0, .y = 3.0, .rozptyl = 4.0};
  MapBytes text = saves::save_map_bytes("map.txt");
  std::string kept;
  for (std::size_t at = 0; at < text.stream.size();) {
    const std::size_t end = std::min(text.stream.find('\n', at), text.stream.size() - 1) + 1;
    const std::string line = text.stream.substr(at, end - at);
    if (line.find("WIND_STRENGTH") == std::string::npos && line.find("WIND_SCATTER") == std::string::npos)
      kept += line;
    at = end;
  }
  ASSERT_LT(kept.size(), text.stream.size());
  text.stream = kept;
  fresh_world();
  saves::load_map_bytes("map.txt", text);
  EXPECT_EQ(world::wind, (world::twind{.x1 = 4, .x2 = 9, .x = 6, .y1 = 36.7606167791381, .y2 = 53.3803083895691,
                                       .y = 52.0, .rozptyl = 24.1066377870272}));
}

// The effects in flight, the wind, the numbered groups, the objectives and
// the debriefing go through a stream and come back.
TEST(MapStream, CarriesEffectsGroupsWindObjectivesAndDebriefing) {
  zarn_testing::Scenario game({.width = 30, .height = 20, .seed = 3});
  game.add("human 1 at 10,10 class 1\nhuman 1 at 12,10 class 2\nhuman 2 at 20,10 class 1");
  zarn_testing::RecordingView view;
  simulation::strely_init();
  simulation::TStrela m;
  m.valid = true;
  m.mode = 2;
  m.tleft = 9;
  m.jevidet = true;
  m.z1 = -4;
  m.obl[3] = {1, 2, 3};
  simulation::strely[5] = m;  // read back into the first free slot
  view.explosions = {{5, 6, 2, 3, 200, 1}};
  view.patches = {{{1, 12, 10, 4, 3, 6, 7}}};
  view.lapsers = {{3, 4, 100, -1}};
  view.lasers = {{{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}}};
  world::wind = {.x1 = 11, .x2 = 22, .x = 33, .y1 = 1.0, .y2 = 2.0, .y = 3.0, .rozptyl = 4.0};
  view.groups = {{2, true, {world::jednotky[3], world::jednotky[1]}}};
  script::MissionObjectivesSource = {{"Take the hill", 1, "a", 'N'}, {"Hold", 1, "b", 'X'}, {"Secret", 2, "c", 'O'}};
  auto& deb = simulation::Debriefing;
  for (auto& l : deb) l.clear();
  deb[1].assign(40000, item(3));
  deb[1][0].Events = {{simulation::ev_kill_human, 2}};
  deb[2] = {item(1), item(0), item(1)};
  deb[2][1].Oil = 0;
  const auto debriefing = deb;

  const MapBytes text = saves::save_map_bytes("map.txt");
  EXPECT_NE(text.stream.find("COPY 32767"), std::string::npos);
  EXPECT_NE(text.stream.find("COPY 7232"), std::string::npos);
  EXPECT_NE(text.stream.find("LINE 1 0 0 0 0 0 0 7 0 0\r\n  LINES\r\n  LINE 1 0 0 0 0 0 0 7 0 0"), std::string::npos);
  const MapBytes bin2 = saves::save_map_bytes("map.bin2");

  for (const auto& [name, bytes] : {std::pair{"map.txt", &text}, {"map.bin2", &bin2}}) {
    fresh_world();
    world::wind_reset();
    view.groups.clear();
    view.patches.clear();
    script::MissionObjectivesSource.clear();
    saves::load_map_bytes(name, *bytes);
    EXPECT_TRUE(simulation::strely[0] == m) << name;
    EXPECT_FALSE(simulation::strely[5].valid) << name;
    EXPECT_EQ(view.explosions.size(), 1u);
    EXPECT_EQ(view.explosions[0].frame, 200);
    EXPECT_EQ(view.patches.size(), 1u);
    EXPECT_EQ(view.lapsers[0].b, -1);
    EXPECT_EQ(view.lasers[0].v[9], 1);
    EXPECT_EQ(world::wind, (world::twind{.x1 = 11, .x2 = 22, .x = 33, .y1 = 1.0, .y2 = 2.0, .y = 3.0, .rozptyl = 4.0}));
    EXPECT_EQ(world::sila_vetru, 3);
    ASSERT_EQ(view.groups.size(), 1u);
    EXPECT_TRUE(view.groups[0].isselected);
    ASSERT_EQ(view.groups[0].members.size(), 2u);
    EXPECT_EQ(view.groups[0].members[0], world::jednotky[3]);
    EXPECT_EQ(view.groups[0].members[1], world::jednotky[1]);
    ASSERT_EQ(script::MissionObjectivesSource.size(), 3u);
    EXPECT_EQ(script::MissionObjectivesSource[0].text, "Take the hill");
    EXPECT_EQ(script::MissionObjectivesSource[0].state, 'O');  // shown once as new
    EXPECT_EQ(script::MissionObjectivesSource[2].ident, "c");
    const std::vector<std::u16string> shown = {u"T" + foundation::LangGetString(625), u"NTake the hill", u"XHold",
                                               u"T" + foundation::LangGetString(627), u"OSecret"};
    EXPECT_EQ(script::MissionObjectives, shown);
    EXPECT_TRUE(deb == debriefing) << name;
  }

  // Damaged counts of these sections.
  auto replaced = [&](const std::string& from, const std::string& to) {
    MapBytes b = text;
    const std::size_t at = b.stream.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) b.stream.replace(at, from.size(), to);
    return b;
  };
  const std::pair<MapBytes, const char*> cases[] = {
      {replaced("SMOKE_ELEMENTS 10", "SMOKE_ELEMENTS 11"), "Missile smoke elements 11 outside 0..10"},
      {replaced("SIDE 1 10", "SIDE 1 12"), "Load debriefing error."},
      {replaced("COPY 32767", "COPY 40000"), "Debriefing copies 40000 outside"},
      {replaced("MISSION_OBJECTIVES_FULL 3", "MISSION_OBJECTIVES_FULL -1"), "Objective count -1 outside"},
      {replaced("NUMBERED_GROUP 2 2", "NUMBERED_GROUP 12 2"), "Group 12 outside 0..9"},
      {replaced("NUMBERED_GROUP 2 2", "NUMBERED_GROUP 2 -2"), "Group members -2 outside"},
      {replaced("EXPLOSIONS\r\n  PARAMS 5 6 2 3 200", "EXPLOSIONS\r\n  PARAMS 5 6 2 3 300"), "Explosion frame 300 outside"},
      {replaced("PARAMS 1 12 10 4 3", "PARAMS 1 12 10 4 5"), "Crater kind 5 outside 1..4"},
      {replaced("PARAMS 1 12 10 4 3", "PARAMS 1 12 10 7 3"), "Crater direction 7 outside 0..6"},
      {replaced("PARAMS 1 12 10 4 3 6 7", "PARAMS 1 12 10 4 3 6 256"), "Crater fog 256 outside"},
      {replaced("PARAMS 1 12 10", "PARAMS 1 12 900"), "Crater hex 12,900 off the map"},
  };
  for (const auto& [bytes, fault] : cases) {
    fresh_world();
    const std::string error = load_error("map.txt", bytes);
    EXPECT_NE(error.find(fault), std::string::npos) << fault << ": " << error;
  }
  for (auto& l : deb) l.clear();
  script::MissionObjectivesSource.clear();
  script::MissionObjectives.clear();
}

// The script's exclamation switches are part of the saved interface and
// come back with the game in both forms; the in-game video flag is not
// among them.
TEST(MapStream, CarriesTheExclamationSwitches) {
  zarn_testing::Scenario game({.width = 20, .height = 16, .seed = 5});
  zarn_testing::RecordingView view;
  struct Case {
    bool disabled;
    bool in_video;
  } cases[] = {{true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    for (const char* name : {"map.txt", "map.bin2"}) {
      SCOPED_TRACE(std::string(name) + (c.disabled ? " disabled" : "") + (c.in_video ? " in video" : ""));
      world::VelmDisableExclamations = c.disabled;
      world::ExclamationsInVideo = c.in_video;
      world::ingame_video = !c.in_video;
      const MapBytes saved = saves::save_map_bytes(name);
      fresh_world();
      world::VelmDisableExclamations = !c.disabled;
      world::ExclamationsInVideo = !c.in_video;
      saves::load_map_bytes(name, saved);
      EXPECT_EQ(world::VelmDisableExclamations, c.disabled);
      EXPECT_EQ(world::ExclamationsInVideo, c.in_video);
    }
  }
  world::VelmDisableExclamations = false;
  world::ExclamationsInVideo = false;
  world::ingame_video = false;
}

}  // namespace

#include "world/u_fogobj.h"
#include "world/ushapes.h"

namespace {

// A building and a crate remembered under the fog come back as they were
// remembered, on the same hexes, while the units themselves are gone.
TEST(MapStream, CarriesFoggedCopiesOfBuildingsAndCrates) {
  zarn_testing::Scenario game({.width = 40, .height = 30, .seed = 3});
  const auto units = game.add("building 1 at 12,10 type 4\ncrate at 20,12 amount 3\n");
  world::TKQBuilding* hall = world::as_building(units[0]);
  ASSERT_NE(hall, nullptr);
  simulation::fogobj_budova_upadla_do_fogu(*hall);
  simulation::fogobj_bedna_upadla_do_fogu(*units[1]);
  ASSERT_EQ(simulation::nfogobj, 2);
  auto remembered = [] {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < simulation::nfogobj; ++i) {
      const simulation::tfogobj* f = simulation::fogobjs[i];
      std::string s = std::to_string(f->typ) + " " + std::to_string(f->x) + "," + std::to_string(f->y);
      if (f->typ == simulation::fogobj_building) {
        s += " type " + std::to_string(f->fogobj->druh) + " side " + std::to_string(f->fogobj->strana) + " hp " +
             std::to_string(f->fogobj->health) + " shape";
        for (std::int32_t k = 0; k < world::shape_points(*f->shape); ++k)
          s += " " + std::to_string(f->shape->points[std::size_t(k)].x) + "," +
               std::to_string(f->shape->points[std::size_t(k)].y);
      } else {
        s += " amount " + std::to_string(f->stav1);
      }
      out.push_back(s);
    }
    return out;
  };
  const std::vector<std::string> before = remembered();
  ASSERT_NE(before[0].find(" shape "), std::string::npos);
  for (const char* name : {"map.txt", "map.bin2"}) {
    const MapBytes saved = saves::save_map_bytes(name);
    fresh_world();
    saves::load_map_bytes(name, saved);
    EXPECT_EQ(remembered(), before) << name;
    EXPECT_TRUE(world::hexes[10][12].any_fog_obj) << name;
  }

  // A shape off the map, and too many points, are refused.
  MapBytes text = saves::save_map_bytes("map.txt");
  const std::size_t at = text.stream.find("FOG_SHAPE ");
  ASSERT_NE(at, std::string::npos);
  MapBytes off = text, many = text;
  off.stream.replace(at, 14, "FOG_SHAPE 1 99");
  many.stream.replace(at, 11, "FOG_SHAPE 5000");
  for (const auto& [bytes, fault] : {std::pair{&off, "Fog shape hex 99,10 off the map"}, {&many, "Fog shape points 5000 outside"}}) {
    fresh_world();
    const std::string error = load_error("map.txt", *bytes);
    EXPECT_NE(error.find(fault), std::string::npos) << fault << ": " << error;
  }
}

}  // namespace

namespace {

// A base with people in its factory and a crewed vehicle, as text.
std::string crewed_base_text() {
  const zarn_testing::Scene& scene = zarn_testing::scene("base");
  zarn_testing::Scenario game(scene.setup);
  zarn_testing::stage(scene, game);
  game.add("human 1 at 44,30 class 1\nvehicle 1 at 44,30 chassis 1 engine 2 control 1 weapon 3\n");
  game.run(120);
  return saves::save_map_bytes("map.txt").stream;
}

// The text with one line replaced; the line must be there.
std::string with_line(std::string text, const std::string& line, const std::string& by) {
  const std::size_t at = text.find("\n" + line + "\r\n");
  EXPECT_NE(at, std::string::npos) << line;
  if (at != std::string::npos) text.replace(at + 1, line.size(), by);
  return text;
}

// Units that disagree about who is inside what are refused, naming the
// stream and the units; the world left behind closes safely.
TEST(MapStreamInside, DisagreeingContainersAreRefused) {
  const std::string text = crewed_base_text();
  struct Case {
    const char* what;
    std::string line, by;
    const char* fault;
  };
  const Case cases[] = {
      {"a driver standing on the map", "      INSIDE 14", "      ANIM_LEGS F",
       "vehicle 14 has the driver person 13, who is not inside it"},
      {"a building listing a vehicle on the map", "      IS_INSIDE 3 7 9 8", "      IS_INSIDE 4 7 9 8 12",
       "building 2 lists vehicle 12, which it does not hold"},
      {"a person inside a building that does not list him", "      IS_INSIDE 3 7 9 8", "      IS_INSIDE 2 7 9",
       "person 8 is inside building 2, which does not hold him"},
      {"a person listed by a second building", "      IS_INSIDE 2 10 11", "      IS_INSIDE 3 10 11 9",
       "building 3 lists person 9, which it does not hold"},
  };
  const zarn_testing::Scene& scene = zarn_testing::scene("base");
  for (const Case& c : cases) {
    zarn_testing::Scenario game(scene.setup);
    fresh_world();
    MapBytes bytes;
    bytes.stream = with_line(text, c.line, c.by);
    const std::string error = load_error("map.txt", bytes);
    EXPECT_TRUE(error.starts_with("map.txt: units disagree about who is inside what")) << c.what << ": " << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
    simulation::CloseGame();
  }
  // The stream as written loads.
  zarn_testing::Scenario game(scene.setup);
  fresh_world();
  EXPECT_EQ(load_error("map.txt", MapBytes{text, "", ""}), "");
}

// The stream holds only the keywords 1..245; an empty ground-section
// picture is written too.
TEST(MapStreamInside, WritesOnlyTheStreamsOwnKeywords) {
  saves::map_looks.map_gbi.clear();  // an earlier test's map may have left one
  const std::string text = crewed_base_text();
  for (const char* word : {"CONTACTS", "SIDE_OPTIONS"}) EXPECT_EQ(text.find(word), std::string::npos) << word;
  EXPECT_NE(text.find("\n  MAP_GBI \"\"\r\n"), std::string::npos);
}

}  // namespace
