/*
 * Builds a fixed list of short games, plays them and turns their checksums into text and back, and
 * also drives a longer battle between two sides. A Scene holds map setup, unit lines and timed
 * orders: scenes() builds them once, stage() loads one into a Scenario, and play() runs it.
 * sums_text() and parse_sums() share one text form, so a change to one must be matched in the
 * other. SkirmishBattle sets up both bases in its constructor; each tick() advances the game
 * before parked vehicles go to the attack. It works on global world and AI state as well as its
 * own arrays indexed by side.
 */
#include "testing/scenario_book.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <sstream>
#include <utility>

#include "ai/umc.h"
#include "ai/umc_skirmish.h"
#include "ai/umcdata.h"
#include "foundation/exception.h"
#include "simulation/gameengine.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace zarn_testing {

namespace {

// Pads with zeros to at least four digits and never cuts: 48 gives "0048", 12345 stays "12345".
std::string f4(std::int32_t n) {
  std::string s = std::to_string(n);
  return s.size() >= 4 ? s : std::string(4 - s.size(), '0') + s;
}

std::string to_hex(std::int32_t x, std::int32_t y) { return TestWorld::to_hex(x, y); }
std::string on_unit(std::int32_t n) { return TestWorld::on_unit(n); }

// Tail of 'j': chassis, engine, control, weapon.
std::string vehicle_parts(std::int32_t chassis, std::int32_t engine, std::int32_t control, std::int32_t weapon) {
  // The text ends in a comma, after the last part too: (1, 2, 1, 2) gives "
  // part:0001,0002,0001,0002,".
  return " part:" + f4(chassis) + "," + f4(engine) + "," + f4(control) + "," + f4(weapon) + ",";
}

// Tail of 'B': the site's hex, the building type and its facing.
std::string site(std::int32_t x, std::int32_t y, std::int32_t type, std::int32_t facing) {
  // The blank after "build:" belongs to the text: site(24, 14, 5, 0) gives " to:0024,0014 build:
  // 0005,0000".
  return to_hex(x, y) + " build: " + f4(type) + "," + f4(facing);
}

// Each class of people (the nation it belongs to) shoots at a gunless
// vehicle of side 2 five hexes ahead on its row, within every class's reach
// (the mortar's shortest is four): shooters 1..14, their targets 15..28.
Scene shooting_range() {
  // Each pair is a class and its nation. A new pair needs no other change here, as the map height,
  // the targets and the orders all follow from the length of this table.
  const std::pair<std::int32_t, std::int32_t> people[] = {{1, 1}, {2, 1}, {3, 1},  {4, 1},  {5, 1},
                                                          {6, 1}, {7, 1}, {8, 1},  {9, 1},  {10, 1},
                                                          {11, 2}, {22, 1}, {23, 3}, {24, 1}};
  constexpr std::int32_t n = std::int32_t(std::size(people));
  // Pairs stand three rows apart from row 3 on. With 14 pairs the map is 46 rows high and the last
  // pair is on row 42.
  Scene scene{"shooting_range", {.width = 30, .height = 4 + 3 * n, .seed = 59, .relief = 0}, "", {}, 900};
  // Row y starts at hex (y + 1) / 2.
  auto hex = [](std::int32_t column, std::int32_t y) {
    // Adding the row's start keeps a column straight down the map: on row 3 column 6 is hex 8 and
    // column 11 is hex 13, so the distance stays five on every row.
    return std::to_string(column + (y + 1) / 2) + "," + std::to_string(y);
  };
  for (std::int32_t i = 0; i < n; ++i)
    scene.units += "human 1 at " + hex(6, 3 + 3 * i) + " class " + std::to_string(people[i].first) + " nation " +
                   std::to_string(people[i].second) + "\n";
  // A loop of its own, so that all targets are numbered after all shooters; describing each pair
  // together would break the n + 1 + i used for the orders.
  for (std::int32_t i = 0; i < n; ++i)
    scene.units += "vehicle 2 at " + hex(11, 3 + 3 * i) + " chassis 1 engine 2 control 3 weapon 12\n";
  // Shooter i + 1 attacks unit n + 1 + i: with n = 14, unit 1 gets unit 15 and unit 14 gets unit
  // 28.
  for (std::int32_t i = 0; i < n; ++i) scene.orders.push_back({5, '>', 'A', {i + 1}, on_unit(n + 1 + i)});
  return scene;
}

std::vector<Scene> make_scenes() {
  // Orders name units by number, and numbers follow the unit lines, so a line added in the middle
  // of a scene shifts every later number in its orders. "stock" and "source" lines take no number:
  // in "base" the derrick is 6 although it is the eighth line. The order of the scenes here is
  // also the order of the lines in sums_text().
  std::vector<Scene> s;

  // People of four classes and a vehicle with an oil motor walk across a
  // hilly map.
  s.push_back({"walk",
               {.width = 60, .height = 40, .seed = 11, .relief = 3},
               "human 1 at 9,10 class 1\n"
               "human 1 at 9,12 class 2\n"
               "human 1 at 10,14 class 3\n"
               "human 1 at 10,16 class 4\n"
               "vehicle 1 at 12,20 chassis 1 engine 1 control 3 weapon 3\n",
               {{5, '>', 'M', {1}, to_hex(44, 10)},
                {5, '>', 'M', {2}, to_hex(45, 12)},
                {5, '>', 'M', {3}, to_hex(46, 14)},
                {5, '>', 'M', {4}, to_hex(46, 16)},
                {5, '>', 'M', {5}, to_hex(50, 20)}},
               1500});

  // Three soldiers and a cannon vehicle against two soldiers.
  s.push_back({"battle",
               {.width = 40, .height = 30, .seed = 23, .relief = 2},
               "human 1 at 10,10 class 1\n"
               "human 1 at 10,12 class 5\n"
               "human 1 at 11,14 class 1\n"
               "vehicle 1 at 12,17 chassis 3 engine 1 control 3 weapon 5\n"
               "human 2 at 20,11 class 1 nation 2\n"
               "human 2 at 21,13 class 1 nation 2\n",
               {{5, '>', 'A', {1, 2, 4}, on_unit(5)},
                {5, '>', 'A', {3}, on_unit(6)},
                {5, '>', 'A', {5}, on_unit(1)},
                {5, '>', 'A', {6}, on_unit(3)},
                {6, '+', 'A', {1, 2, 4}, on_unit(6)},
                {6, '+', 'A', {3}, on_unit(5)}},
               3000});

  // A base: mechanics in a factory make a vehicle, scientists in a
  // laboratory research the first step of faster solar drives, two sun
  // collectors give power and a derrick pumps oil.
  s.push_back({"base",
               {.width = 60, .height = 40, .seed = 37, .relief = 0},
               "building 1 at 12,10 type 1\n"   // 1 stockade (the base's depot)
               "stock 1 cans 1000 oil 1000 veverovo 200\n"
               "building 1 at 24,10 type 4\n"   // 2 assembly hall (factory)
               "building 1 at 36,10 type 7\n"   // 3 study hall (laboratory)
               "building 1 at 14,20 type 26\n"  // 4 sun collector
               "building 1 at 20,20 type 26\n"  // 5 sun collector
               "source oil at 30,22\n"
               "building 1 at 30,22 type 28\n"  // 6 oil derrick
               "human 1 at 24,12 class 3\n"     // 7..9 mechanics, the first at the entrance
               "human 1 at 23,14 class 3\n"
               "human 1 at 25,14 class 3\n"
               "human 1 at 36,12 class 4 skill 10\n"  // 10, 11 scientists, the first at the entrance
               "human 1 at 35,14 class 4 skill 10\n"
               "vehicle 1 at 44,26 chassis 1 engine 2 control 3 weapon 3\n",  // 12 with a solar drive
               {{2, '>', 'D', {7, 8, 9}, on_unit(2)},
                {2, '>', 'D', {10, 11}, on_unit(3)},
                {150, '>', 'j', {2}, vehicle_parts(1, 2, 1, 2)},
                {150, '>', 'i', {3}, " tech:" + f4(48)}},
               20000});

  // Engineers raise a guardhouse from its site.
  s.push_back({"building",
               {.width = 40, .height = 30, .seed = 41, .relief = 0},
               "building 1 at 12,10 type 1\n"
               "stock 1 cans 500 oil 200\n"
               "human 1 at 10,16 class 2\n"
               "human 1 at 12,16 class 2\n"
               "human 1 at 14,16 class 2\n",
               {{5, '>', 'B', {2, 3, 4}, site(24, 14, 5, 0)}},
               3000});

  // Three walk off; one is stopped at tick 60, one sent elsewhere at tick 80.
  s.push_back({"stop_replace",
               {.width = 40, .height = 30, .seed = 53, .relief = 1},
               "human 1 at 8,10 class 1\n"
               "human 1 at 8,12 class 1\n"
               "vehicle 1 at 11,16 chassis 1 engine 1 control 3 weapon 3\n",
               {{5, '>', 'M', {1, 2, 3}, to_hex(32, 12)},
                {60, '>', 'S', {1}, ""},
                {80, '>', 'M', {2}, to_hex(20, 24)}},
               800});

  s.push_back(shooting_range());
  return s;
}

}  // namespace

const std::vector<Scene>& scenes() {
  // Built on the first call and kept until the program ends, so the references that scene() gives
  // out stay valid.
  static const std::vector<Scene> all = make_scenes();
  return all;
}

const Scene& scene(const std::string& name) {
  for (const Scene& s : scenes())
    if (s.name == name) return s;
  // Names must match exactly. The raise also guarantees that a caller never gets a reference to
  // nothing.
  throw foundation::Exception("no scene named " + name);
}

void stage(const Scene& scene, Scenario& game) {
  // The units come first because the orders refer to the numbers they receive here.
  game.add(scene.units);
  for (const SceneOrder& o : scene.orders) game.order(o.tick, o.type, o.code, o.units, o.tail);
}

std::vector<std::uint32_t> play(const Scene& scene) {
  // Each call plays in a Scenario of its own, which is gone on return; the checksums go out by
  // value and outlive it.
  Scenario game(scene.setup);
  stage(scene, game);
  game.run(scene.ticks);
  return game.sums();
}

std::string sums_text() {
  std::string out;
  // This plays every scene to its full length, so the call costs as much as all the games
  // together.
  for (const Scene& s : scenes()) {
    out += s.name;
    for (std::uint32_t sum : play(s)) out += ' ' + std::to_string(sum);
    out += '\n';
  }
  return out;
}

std::vector<std::pair<std::string, std::vector<std::uint32_t>>> parse_sums(const std::string& text) {
  std::vector<std::pair<std::string, std::vector<std::uint32_t>>> r;
  std::istringstream in(text);
  std::string line;
  // Empty lines are skipped but still counted, so the number in an error message is the line's
  // place in the text.
  for (std::int32_t number = 1; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    std::istringstream words(line);
    std::pair<std::string, std::vector<std::uint32_t>> entry;
    words >> entry.first;
    for (std::string w; words >> w;) {
      // The order of the tests matters: stoull runs only on a word of at most ten digits, which
      // cannot overflow 64 bits. The last test then holds the value to 32 bits, so 4294967295
      // passes and 4294967296 raises.
      if (w.empty() || w.size() > 10 || w.find_first_not_of("0123456789") != std::string::npos ||
          std::stoull(w) > 0xFFFFFFFFull)
        throw foundation::Exception("scene sums line " + std::to_string(number) + ": not a checksum: " + w);
      entry.second.push_back(std::uint32_t(std::stoull(w)));
    }
    // A line with a name alone is kept, with an empty list of sums.
    r.push_back(std::move(entry));
  }
  return r;
}

// ---- Two computer players ------------------------------------------------------------

namespace {

using ai::tlist;

// An empty list is a null pointer. The caller owns the nodes and frees them with
// ai::plist_destroy.
tlist* int_list(std::initializer_list<std::int32_t> v) {
  tlist* head = nullptr;
  tlist* end = nullptr;
  for (std::int32_t x : v) ai::add_int_at_end(head, end, x);
  return head;
}

// Wraps l in one node without copying it, so the elements then belong to the new node's list. The
// count is taken now; adding to l afterwards would leave listcount behind.
tlist* list_value(tlist* l) {
  tlist* n = new tlist;
  n->value.typ = ai::vk_list;
  n->value.listval = l;
  n->value.listcount = ai::plist_length(l);
  return n;
}

// A script list whose elements are lists.
tlist* list_of(const std::vector<tlist*>& elements) {
  tlist* head = nullptr;
  // Points at the link to fill next, first the head and then each node's next, so the first
  // element needs no case of its own. The last next is not written, so the end of the list rests
  // on a new tlist having a null one.
  tlist** at = &head;
  for (tlist* e : elements) {
    *at = list_value(e);
    at = &(*at)->next;
  }
  return head;
}

// [group, [x, y, s], ...]
tlist* position_group(std::int32_t group, std::initializer_list<std::array<std::int32_t, 3>> positions) {
  std::vector<tlist*> p;
  for (const auto& x : positions) p.push_back(int_list({x[0], x[1], x[2]}));
  // The group number is a single node, and the positions are hung directly after it as its
  // followers, not as one nested list.
  tlist* head = int_list({group});
  head->next = list_of(p);
  return head;
}

// Marks every cell of the dx by dy rectangle as chosen and registers it under the name; the result
// is what add_area returns. The selection is handed over and not freed here.
std::int32_t filled_area(const std::string& name, std::int32_t x0, std::int32_t y0, std::int32_t dx, std::int32_t dy) {
  world::tselection* sel = world::create_selection(x0, y0, dx, dy);
  std::fill(sel->data.begin(), sel->data.end(), std::uint8_t{1});
  return world::add_area(name, sel);
}

// Half of the map's width of 112, so both sides use the same layout, each in its own half: the
// depot at x 14 becomes x 70 for side 2.
constexpr std::int32_t battle_side_dx = 56;  // side 2's base lies this far east of side 1's

}  // namespace

SkirmishBattle::SkirmishBattle(const SkirmishPlan& plan)
    : game_({.width = 112, .height = 56, .seed = 61, .relief = 1}) {
  // Attitudes are stored per direction, so both entries are set to make the hostility mutual.
  world::attitudes[1][2] = world::attitudes[2][1] = world::attitude_enemy;
  for (std::int32_t side = 1; side <= 2; ++side) {
    const std::int32_t dx = (side - 1) * battle_side_dx;
    const std::string s = std::to_string(side);
    auto at = [&](std::int32_t x, std::int32_t y) { return std::to_string(x + dx) + "," + std::to_string(y); };
    // The building must stay the first line: u[0] is taken as the depot, and everything after it
    // as the commander's people.
    const std::vector<world::TKQUnit*> u = game_.add(
        "building " + s + " at " + at(14, 14) + " type 1\n" +
        "stock " + s + (side == 1 ? " cans 900 oil 300\n" : " cans 500 oil 300\n") +
        "source oil at " + at(34, 30) + "\n" +
        "human " + s + " at " + at(12, 20) + " class 2\n" +
        "human " + s + " at " + at(14, 20) + " class 2\n" +
        "human " + s + " at " + at(16, 20) + " class 2\n" +
        "human " + s + " at " + at(18, 20) + " class 3\n" +
        "human " + s + " at " + at(12, 22) + " class 4\n" +
        "human " + s + " at " + at(14, 22) + " class 1\n");
    depot_[side] = u[0]->cislo;
    // Leaves commander_[side] at 0, which send_parked() reads as no commander.
    if (!plan.commanders) continue;
    tlist* units = nullptr;
    tlist* end = nullptr;
    for (std::size_t i = 1; i < u.size(); ++i) ai::add_int_at_end(units, end, u[i]->cislo);
    const std::int32_t id = ai::builtin_McSkirmish(5, units, nullptr);
    // Each script list built here is destroyed here as soon as the call that reads it is done.
    ai::plist_destroy(units);
    commander_[side] = id;
    tlist* positions =
        list_of({position_group(ai::mcs_depot_pos, {{14 + dx, 14, 0}}),
                 position_group(ai::mcs_fact + 1, {{26 + dx, 14, 0}}),
                 position_group(ai::mcs_lab + 1, {{26 + dx, 26, 0}}),
                 position_group(ai::mcs_power + 1, {{14 + dx, 30, 0}, {20 + dx, 32, 0}}),
                 position_group(ai::mcs_oilmine + 1, {{34 + dx, 30, 0}})});
    ai::builtin_McSSetPosList(id, positions);
    ai::plist_destroy(positions);
    tlist* one = int_list({1});
    tlist* weapons = int_list({2});
    // The group must exist before the strategy is built, because the mcs_Veh entry names it. One
    // list serves as three arguments and is therefore destroyed only once.
    const std::int32_t group = ai::builtin_McSAddVehicles(id, one, one, one, weapons, -1);
    ai::plist_destroy(one);
    ai::plist_destroy(weapons);
    tlist* strategy = list_of({int_list({ai::mcs_Build, 0, 1}), int_list({ai::mcs_Build, 2, 1}),
                               int_list({ai::mcs_Build, 26, 1}), int_list({ai::mcs_Veh, group, 6}),
                               int_list({ai::mcs_Build, 6, 1}), int_list({ai::mcs_Build, 29, 1}),
                               int_list({ai::mcs_Build, 26, 2})});
    ai::builtin_McSSetStrategy(id, strategy);
    ai::plist_destroy(strategy);
    // The low eight bits of a commander's id are its slot in ai::mc; calls that work on the slot
    // get id & 255, the others the whole id.
    ai::McSkirmishMainParking(id & 255, filled_area("parking" + s, 32 + dx, 3, 6, 5));
  }
  // Crowds are added after both bases are complete, so the numbers of the base units do not depend
  // on the crowd's size.
  for (std::int32_t side = 1; side <= 2 && plan.crowd > 0; ++side) {
    std::string lines;
    for (std::int32_t i = 0; i < plan.crowd; ++i) {
      // Forty soldiers to a row, on every second row: soldier 41 (counted from 0) stands on row
      // 42, one hex after that row's first soldier. A crowd of 320 fills rows 40 to 54; one more
      // would give row 56, equal to the map's height.
      const std::int32_t y = 40 + 2 * (i / 40);
      const std::int32_t x = world::map->hminx[y] + 2 + i % 40 + (side == 1 ? 0 : battle_side_dx);
      lines += "human " + std::to_string(side) + " at " + std::to_string(x) + "," + std::to_string(y) + " class 1\n";
    }
    game_.add(lines);
  }
}

// Runs before the member game_ is destroyed, so the commanders go while their world still exists.
SkirmishBattle::~SkirmishBattle() { ai::destroy_mcs(); }

void SkirmishBattle::send_parked(std::int32_t side) {
  const std::int32_t id = commander_[side];
  // A commander may have ceased to exist during the game, so the stored id is checked before its
  // slot is used.
  if (id == 0 || !ai::exist_mc(id)) return;
  const std::int32_t slot = id & 255;
  const ai::TMcSkirmish* r = ai::mc[std::size_t(slot)].ski;
  if (r == nullptr) return;
  // A copy, so that the count and the items stay fixed while the parking call below changes the
  // commander's own list. Items count from 1.
  const ai::tsezn park = r->park;
  for (std::int32_t i = 1; i <= park.n; ++i) {
    world::TKQVehicle* v = world::as_vehicle(world::unit_by_number(park.items[i]));
    // Vehicles that are gone, not on the map, without a driver or still driving out stay parked
    // and are looked at again on a later turn.
    if (v == nullptr || !v->placed || v->driver == nullptr || v->activity == world::act_drive_out) continue;
    ai::McSkirmishParking(slot, v->cislo, false);
    if (ai::is_in_mc(slot, v->driver->cislo)) ai::RemoveMcUnit(slot, v->driver->cislo, 0);
    // Given for the next tick, as the current one has already been played. 3 - side is the other
    // side: 1 gives 2 and 2 gives 1.
    game_.order(simulation::tick + 1, '>', 'A', {v->cislo}, TestWorld::on_unit(depot_[3 - side]));
    ++sent_[side];
  }
}

void SkirmishBattle::tick() {
  game_.run(1);
  // The script acts only on ticks divisible by 15, so a vehicle may wait up to 14 ticks in the
  // park before it is sent.
  if (simulation::tick % 15 == 0)
    for (std::int32_t side = 1; side <= 2; ++side) send_parked(side);
}

bool SkirmishBattle::run_until_fallen(std::int32_t limit) {
  // A tick is played before each check, so a base that has already fallen still costs one. A limit
  // of 0 or less returns false without looking.
  for (std::int32_t i = 0; i < limit; ++i) {
    tick();
    if (fallen() != 0) return true;
  }
  return false;
}

std::int32_t SkirmishBattle::fallen() const {
  std::int32_t movers[3] = {0, 0, 0};
  for (std::int32_t n = 1; n <= world::njednotek; ++n) {
    const world::TKQUnit* u = world::unit_by_number(n);
    // Buildings do not keep a side alive; people and vehicles do, and that includes crowd soldiers
    // outside the commander.
    if (u == nullptr || u->strana < 1 || u->strana > 2 || world::as_building(u) != nullptr) continue;
    ++movers[u->strana];
  }
  for (std::int32_t side = 1; side <= 2; ++side) {
    const world::TKQUnit* d = world::unit_by_number(depot_[side]);
    // A depot that now belongs to the other side counts as lost too. Side 1 is tested first, so 1
    // is the answer if both fall in the same tick.
    if (d == nullptr || d->strana != side || movers[side] == 0) return side;
  }
  return 0;
}

std::int32_t SkirmishBattle::units() const {
  std::int32_t n = 0;
  // njednotek is the highest number in use, not a count, so empty slots below it have to be passed
  // over.
  for (std::int32_t i = 1; i <= world::njednotek; ++i)
    if (world::unit_by_number(i) != nullptr) ++n;
  return n;
}

}  // namespace zarn_testing
