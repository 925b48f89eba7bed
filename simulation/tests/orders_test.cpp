// The order interpreter: the message grammar, the unit commands and their
// tasks, the hand-over of other orders, malformed messages.
#include "simulation/umikrotasks_orders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/plang.h"
#include "foundation/text.h"
#include "foundation/urandom.h"
#include "script/velm_events.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "simulation/umikrotasks_global.h"
#include "simulation/ureplay.h"
#include "testing/core_links.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/uareasel.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_buildings.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using namespace simulation;

// Building types of the fixture: type kind + 1 of nation 1; the behemoth
// of nation 3 is type 60.
constexpr std::uint8_t type_of(std::int32_t kind) { return std::uint8_t(kind + 1); }
constexpr std::int32_t kBehemothType = 60;

// A 4-character number field as the writers make it.
std::string f4(std::int32_t n) {
  // From 10000 up the first character carries all the thousands as a code above '9'. For 12345,
  // f4(345) gives "0345" and the first character becomes 48 + 12, '<', so the field is "<345".
  if (n >= 10000) {
    std::string s = f4(n % 1000);
    s[0] = char(48 + n / 1000);
    return s;
  }
  std::string s = std::to_string(n);
  return std::string(4 - s.size(), '0') + s;
}

// "000100" + type + code + count + ":u1,u2..." + tail.
std::string order(char typ, unsigned char code, const std::vector<std::int32_t>& units, const std::string& tail = "") {
  // The count field comes from the list, so the two agree; tests of a wrong count write their
  // message by hand. order('>', 'M', {1, 2}, hex_tail(7, 8)) gives "000100>M0002:0001,0002
  // to:0007,0008".
  std::string m = "000100";
  m += typ;
  m += char(code);
  m += f4(std::int32_t(units.size()));
  for (std::size_t i = 0; i < units.size(); ++i) m += (i == 0 ? ":" : ",") + f4(units[i]);
  return m + tail;
}
// The labels in these tails matter by length: the reader skips a fixed number of characters before
// a field, here the 4 of " to:", so changing a label shifts the numbers after it.
std::string hex_tail(std::int32_t x, std::int32_t y) { return " to:" + f4(x) + "," + f4(y); }
std::string unit_tail(std::int32_t t) { return " unit:" + f4(t); }
std::string par_tail(std::int32_t p) { return " par: " + f4(p); }  // skip 6

// A task as the tests read it.
struct T {
  // Equality compares all the fields, so an expected value that names just the kind also demands
  // zero coordinates and parameters, no target and no patrol.
  char kind;
  std::int32_t x = 0, y = 0;
  TKQUnit* target = nullptr;
  std::int32_t p1 = 0, p2 = 0;
  bool patrol = false;
  bool operator==(const T&) const = default;
};
// Kinds above 127 have no readable character, so the code is printed as a number too. The cast
// keeps it positive where char is signed.
std::ostream& operator<<(std::ostream& os, const T& t) {
  return os << "{'" << t.kind << "'(" << int(static_cast<unsigned char>(t.kind)) << ") " << t.x << "," << t.y
            << " unit " << (t.target ? t.target->cislo : 0) << " p " << t.p1 << "," << t.p2
            << (t.patrol ? " patrol" : "") << "}";
}

std::vector<std::int32_t> events;  // the codes of the Command events raised

// Registers itself for the life of the fixture, so the tests can check not just the tasks but also
// whether an order got as far as raising its Command event.
class CommandEvents : public script::EventWatcher {
 public:
  CommandEvents() { script::AddEventWatcher(this); }
  ~CommandEvents() override { script::RemoveEventWatcher(this); }
  void event_raised(std::int32_t event, const std::int32_t* values, std::size_t count) override {
    if (event == script::SE_Command && count == 1) events.push_back(values[0]);
  }
};

// Runs whole messages through zpracuj_novy_prikaz on a small world and compares the task lists,
// events and view calls that result. The interpreter works on globals, so SetUp builds them anew
// and TearDown clears them again.
class Orders : public ::testing::Test {
 protected:
  zarn_testing::CoreLinks core_links_;

  void SetUp() override {
    // A fixed seed makes random choices repeat from run to run.
    foundation::init_rand(7);
    UGameInitInit();
    init_world_globals();
    init_unit_table();
    init_attitudes();
    init_side_fog();
    map_create(40, 30);
    events.clear();
    defbuildings.buildings.clear();
    // The table must reach past the highest type used: kinds 0 to 40 take types 1 to 41, and the
    // behemoth takes 60.
    defbuildings.buildings.resize(100);
    for (int k = 0; k <= 40; ++k) {
      defbuildings.buildings[type_of(k)].kind = k;
      defbuildings.buildings[type_of(k)].nation = 1;
    }
    defbuildings.buildings[kBehemothType].kind = b_behemoth;
    defbuildings.buildings[kBehemothType].nation = 3;
    ktery_hrac = 1;
    Multiplayer = false;
    ReplayPlaying = false;
    tick = 100;
  }
  void TearDown() override {
    // The units go first, while the map and the building table they were made against still exist.
    world_.reset();  // the units, their tasks and the map
    ubases_reset();
    map_kill(map);
    defbuildings = tdefbuildings{};
    nareas = 0;
    ktery_hrac = 0;
    tick = 0;
    init_attitudes();
    UGameInitInit();
  }

  // Owns the units; made before the view so that its reset goes unrecorded.
  std::optional<zarn_testing::TestWorld> world_{std::in_place, zarn_testing::TestWorld::units_only()};
  CommandEvents watcher_;
  zarn_testing::RecordingView view_;

  // A unit in slot n (the next one when 0); on the map at (x, y) when x is not 0.
  template <class U = TKQHuman>
  U* unit(std::int32_t side = 1, std::int32_t x = 0, std::int32_t y = 0, std::int32_t n = 0) {
    // Slots are filled in order from 1, so tests can name their units by number: the first one
    // made is 1, the second 2.
    U* u = world_->blank<U>(n == 0 ? njednotek + 1 : n);
    u->strana = std::uint8_t(side);
    u->health = 1000;
    u->velikost = 1;
    u->xs = x;
    u->ys = y;
    // With x 0 the unit exists in its slot but is not on the map, which is what the tests of
    // missing targets rely on.
    if (x != 0) {
      u->placed = true;
      place_unit(u, 0);
    }
    return u;
  }
  // The building is left off the map. Its kind is not stored in it but found through its type
  // number in defbuildings.
  TKQBuilding* building(std::int32_t kind, std::int32_t side = 1) {
    TKQBuilding* b = unit<TKQBuilding>(side);
    b->druh = type_of(kind);
    return b;
  }
  static void set(TKQUnit* u, const std::vector<char>& kinds) {
    // Replaces the list directly, without an order, so it raises no event. An empty vector leaves
    // the unit idle.
    destroy_unit_tasks(u);
    for (char k : kinds) pridej_dalsi_ukol(u, false)->druh = k;
  }
  // Copies the chain into values, front task first; targets stay pointers and are compared by
  // identity.
  static std::vector<T> list(const TKQUnit* u) {
    std::vector<T> r;
    for (const tukol* t = u->ukol; t != nullptr; t = t->dalsi)
      r.push_back({t->druh, t->cilxs, t->cilys, t->cilobj, t->param1, t->param2, t->patrol});
    return r;
  }
  static std::vector<char> kinds(const TKQUnit* u) {
    std::vector<char> r;
    for (const tukol* t = u->ukol; t != nullptr; t = t->dalsi) r.push_back(t->druh);
    return r;
  }
};

// ---- Unit commands and their tasks ---------------------------------------------------------

TEST_F(Orders, CommandsWithoutTailMakeTheirTask) {
  // The command code in the message and the kind of the task it makes are separate letters: 'J'
  // makes 'm', and 142 makes 'I' with parameter 1.
  struct Case {
    unsigned char code;
    char kind;
    std::int32_t p1 = 0;
  } cases[] = {
      {'*', '*'}, {'F', 'F'}, {'H', 'H'}, {'2', '2'}, {'3', '3'}, {'4', '4'}, {'I', 'I'},
      {'K', 'K'}, {'Z', 'Z'}, {'u', 'u'}, {'y', 'y'}, {'z', 'z'}, {'J', 'm'}, {'n', 'D'},
      {141, '\\'}, {142, 'I', 1}, {144, char(131)}, {'U', 'U'},
  };
  TKQUnit* h = unit();
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.code));
    set(h, {'Q'});
    h->ukol->patrol = true;
    zpracuj_novy_prikaz(order('>', c.code, {1}));
    EXPECT_EQ(list(h), (std::vector<T>{{c.kind, 0, 0, nullptr, c.p1}}));
    set(h, {'Q'});
    // The old task is expected back without its patrol flag: an appended order keeps the list but
    // ends the patrol.
    h->ukol->patrol = true;
    zpracuj_novy_prikaz(order('+', c.code, {1}));
    EXPECT_EQ(list(h), (std::vector<T>{{'Q'}, {c.kind, 0, 0, nullptr, c.p1}}));
    EXPECT_EQ(events.back(), c.code);
  }
  // Both '>' and '+' raise the event, hence two for a case.
  EXPECT_EQ(events.size(), 2 * std::size(cases));
}

TEST_F(Orders, CampAndWaitGoFirstAndBuildingCommandsSkipOthers) {
  TKQUnit* h = unit();
  TKQBuilding* b = building(b_armoury);
  // With '>' these commands go in front of the list instead of replacing it, so 'Q' survives; with
  // '+' they go to the end. '_' and 'x' leave a human's list as it was.
  struct Case {
    char typ;
    unsigned char code;
    std::vector<char> human, building;
  } cases[] = {
      {'>', 'C', {'c', 'Q'}, {'c', 'Q'}},
      {'+', 'W', {'Q', 'w'}, {'Q', 'w'}},
      {'>', '_', {'Q'}, {'_', 'Q'}},
      {'+', 'x', {'Q'}, {'Q', 'x'}},
  };
  for (const Case& c : cases) {
    set(h, {'Q'});
    set(b, {'Q'});
    zpracuj_novy_prikaz(order(c.typ, c.code, {1, 2}));
    EXPECT_EQ(kinds(h), c.human) << c.code;
    EXPECT_EQ(kinds(b), c.building) << c.code;
  }
}

TEST_F(Orders, HexCommandsAimAtTheHex) {
  TKQUnit* h = unit(1, 3, 3);
  TKQBuilding* b = building(b_armoury);
  // building() leaves it off the map, so it is placed by hand; 'G' on its hex must then find it as
  // the target.
  b->xs = 10;
  b->ys = 10;
  b->placed = true;
  place_unit(b, 0);
  TKQUnit* crate = unit<TKQUnit>(0, 12, 12);
  // The crate changes two commands on its hex: '|' becomes task 'A' aimed at the crate, and 'c'
  // carries the crate type, 2, as its parameter.
  crate->CrateType = 2;
  struct Case {
    unsigned char code;
    std::int32_t x, y;
    T task;
  } cases[] = {
      {'M', 7, 8, {'M', 7, 8}},      {'d', 7, 8, {'M', 7, 8}},       {'a', 7, 8, {'a', 7, 8}},
      {'%', 7, 8, {'%', 7, 8}},      {'&', 7, 8, {'&', 7, 8}},       {'g', 7, 8, {'g', 7, 8}},
      {'G', 7, 8, {'G', 7, 8}},      {'G', 10, 10, {'G', 10, 10, b}}, {'N', 7, 8, {'C', 7, 8}},
      {'/', 7, 8, {'R', 7, 8}},      {'|', 7, 8, {'|', 7, 8}},       {'|', 12, 12, {'A', 12, 12, crate}},
      {'c', 7, 8, {'s', 7, 8}},      {'c', 12, 12, {'s', 12, 12, nullptr, 2}},
      {'|', 9000, 9000, {'|', 9000, 9000}},  // off the map: no object looked up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Set again before each order, so that the check below proves 'c' clears it.
    h->transport = b;
    zpracuj_novy_prikaz(order('>', c.code, {1}, hex_tail(c.x, c.y)));
    EXPECT_EQ(list(h), std::vector<T>{c.task});
    if (c.code == 'c') {
      EXPECT_EQ(h->transport, nullptr);
    }
  }
}

TEST_F(Orders, HexAndParameterCommands) {
  TKQUnit* h = unit();
  TKQUnit* other = unit();
  // All the codes share this tail. 'X' alone moves the parameter: the behemoth's building type
  // takes p1 and 44 goes to p2.
  const std::string tail = hex_tail(5, 6) + " par: " + f4(44);
  struct Case {
    unsigned char code;
    T task;
  } cases[] = {
      {'7', {'9', 5, 6, nullptr, 44}},
      {'V', {'6', 5, 6, nullptr, 44}},
      {'X', {'f', 5, 6, nullptr, kBehemothType, 44}},
      {'e', {'L', 5, 6, nullptr, 44}},
      {140, {'}', 5, 6, nullptr, 44}},
  };
  for (const Case& c : cases) {
    zpracuj_novy_prikaz(order('>', c.code, {1}, tail));
    EXPECT_EQ(list(h), std::vector<T>{c.task}) << int(c.code);
  }
  // 'q' gives the task to the unit named by the parameter.
  destroy_unit_tasks(h);
  zpracuj_novy_prikaz(order('>', 'q', {1}, hex_tail(5, 6) + " par: " + f4(other->cislo)));
  EXPECT_TRUE(list(h).empty());
  EXPECT_EQ(list(other), (std::vector<T>{{'L', 5, 6, nullptr, 1}}));
  // Slot 77 holds no unit, so the task is dropped and does not fall back to the unit that was
  // ordered.
  zpracuj_novy_prikaz(order('>', 'q', {1}, hex_tail(5, 6) + " par: " + f4(77)));  // empty slot
  EXPECT_TRUE(list(h).empty());
}

TEST_F(Orders, TargetCommandsSkipTheTargetItself) {
  TKQUnit* a = unit(1, 3, 3);
  TKQUnit* b = unit(1, 5, 5);
  TKQVehicle* car = unit<TKQVehicle>(1, 8, 8);
  struct Case {
    unsigned char code;
    char kind;
  } cases[] = {
      {'6', '8'}, {'E', 'E'}, {'O', 'O'}, {'Q', 'Q'}, {'Y', 'Y'}, {']', ']'}, {'h', 'k'},
      {'l', 'd'}, {'t', 'n'}, {'v', 'v'}, {130, 'M'}, {132, 't'}, {134, 'h'}, {135, 'e'},
      {136, 'v'}, {137, 'q'}, {138, 'X'}, {139, '5'}, {143, char(130)}, {'A', 'A'}, {'L', 'l'},
      {'R', 'r'}, {'r', 'o'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.code));
    set(a, {});
    set(b, {'W'});
    // Unit 2 is both ordered and aimed at. It keeps its 'W' although '>' replaces lists, so the
    // self test must come before the list is cleared.
    zpracuj_novy_prikaz(order('>', c.code, {1, 2}, unit_tail(2)));
    EXPECT_EQ(list(a), (std::vector<T>{{c.kind, 0, 0, b}}));
    EXPECT_EQ(kinds(b), std::vector<char>{'W'});
  }
  // '\' has no self test; 'r' on a building site helps building it.
  zpracuj_novy_prikaz(order('>', '\\', {1, 2}, unit_tail(2)));
  EXPECT_EQ(list(b), (std::vector<T>{{'R', 0, 0, b}}));
  // A target that is being built turns 'r' from task 'o' into 'h'.
  b->activity = act_build;
  zpracuj_novy_prikaz(order('>', 'r', {1}, unit_tail(2)));
  EXPECT_EQ(list(a), (std::vector<T>{{'h', 0, 0, b}}));
  // 'A' on a human inside a vehicle aims at the vehicle.
  static_cast<TKQHuman*>(b)->jeuvnitr = car;
  zpracuj_novy_prikaz(order('>', 'A', {1}, unit_tail(2)));
  EXPECT_EQ(list(a), (std::vector<T>{{'A', 0, 0, car}}));
  static_cast<TKQHuman*>(b)->jeuvnitr = nullptr;
}

TEST_F(Orders, TargetCommandsNeedAPlacedTarget) {
  TKQUnit* a = unit(1, 3, 3);
  TKQUnit* off_map = unit();
  // The casts give the three numbers the type of cislo, since a braced list needs one common type.
  // They stand for a unit off the map, an empty slot and the number 0.
  for (std::int32_t t : {off_map->cislo, std::int16_t(77), std::int16_t(0)}) {
    zpracuj_novy_prikaz(order('>', 'A', {1}, unit_tail(t)));
    EXPECT_TRUE(list(a).empty());
  }
  // The target is checked before the event is raised, so a rejected order leaves no trace in the
  // scripts either.
  EXPECT_TRUE(events.empty());
  // The optional targets of '5', '<', 'T' and 'p' may be missing.
  zpracuj_novy_prikaz(order('>', '5', {1}, unit_tail(77) + " par: " + f4(3)));
  EXPECT_EQ(list(a), (std::vector<T>{{'7', 0, 0, nullptr, 3}}));
  // '<' accepts a target that is off the map, whereas 'T' below keeps its hex and drops the same
  // unit.
  zpracuj_novy_prikaz(order('>', '<', {1}, unit_tail(off_map->cislo) + " par: " + f4(3)));
  EXPECT_EQ(list(a), (std::vector<T>{{'<', 0, 0, off_map, 3}}));
  zpracuj_novy_prikaz(order('>', 'T', {1}, unit_tail(off_map->cislo) + " to: " + f4(4) + "," + f4(5)));
  EXPECT_EQ(list(a), (std::vector<T>{{'T', 4, 5}}));
  // 'p' may name the ordered unit itself as target, and the single digit that ends the tail
  // becomes p1.
  zpracuj_novy_prikaz(order('>', 'p', {1}, unit_tail(1) + " to:" + f4(4) + " y: " + f4(5) + " 1"));
  EXPECT_EQ(list(a), (std::vector<T>{{'p', 4, 5, a, 1}}));
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(Orders, QuietOrderOnlyBetweenFriends) {
  TKQUnit* mine = unit(1, 3, 3);
  TKQUnit* theirs = unit(2, 5, 5);
  TKQUnit* target = unit(1, 7, 7);
  attitudes[1][1] = attitude_friend;
  // The condition is tested for each ordered unit by its own side: the first takes the task, the
  // second is passed over, and the order as a whole still runs.
  attitudes[2][1] = attitude_enemy;
  zpracuj_novy_prikaz(order('>', 'Q', {1, 2}, unit_tail(target->cislo)));
  EXPECT_EQ(kinds(mine), std::vector<char>{'Q'});
  EXPECT_TRUE(kinds(theirs).empty());
}

TEST_F(Orders, MoveOnAUnitFallsBackToMove) {
  TKQUnit* a = unit(1, 3, 3);
  TKQUnit* rock = unit<TKQUnit>(0, 6, 6);
  zpracuj_novy_prikaz(order('>', 'm', {1}, unit_tail(rock->cislo)));
  // The task holds the unit and not its hex, so the coordinates stay 0 although the rock stands at
  // 6,6.
  EXPECT_EQ(list(a), (std::vector<T>{{'M', 0, 0, rock}}));
}

TEST_F(Orders, OtherCommandsReadTheirTails) {
  TKQUnit* h = unit();
  TKQBuilding* lab = building(b_armoury);
  // Area numbers run from 1 to nareas, so the 2 used below is valid.
  nareas = 3;
  // Some values change on the way into the task. The building type of 'B' is cut to a byte, so 300
  // arrives as 44; 'w' stores 9 in the high byte of p2, as 2304; 'i' and 'j' give a unit that is
  // no building a plain '[' without parameters.
  struct Case {
    unsigned char code;
    std::string tail;
    T task;
  } cases[] = {
      {'k', " area:" + f4(2), {'M', 0, 0, nullptr, 0, 2}},
      {'B', hex_tail(4, 5) + " b:type:" + f4(300) + "," + f4(4), {'B', 4, 5, nullptr, 300 - 256, 4}},
      {'b', " param: " + f4(9), {'b', 0, 0, nullptr, 9}},
      {'i', par_tail(9), {'[', 0, 0, nullptr, 0}},
      {'P', par_tail(9), {'!', 0, 0, nullptr, 9}},
      {';', par_tail(9), {';', 0, 0, nullptr, 9}},
      {'-', " param: " + f4(9), {'-', 0, 0, nullptr, 9}},
      {'s', par_tail(9), {'S', 0, 0, nullptr, 9}},
      {'w', " param: " + f4(9), {'W', 0, 0, nullptr, 0, 9 * 256}},
      {'j', par_tail(3) + "," + f4(1) + "," + f4(2) + "," + f4(5) + ";", {'[', 0, 0, nullptr, 0}},
  };
  for (const Case& c : cases) {
    zpracuj_novy_prikaz(order('>', c.code, {1}, c.tail));
    EXPECT_EQ(list(h), std::vector<T>{c.task}) << c.code;
  }
  // Buildings: 'i' and 'j' give their own tasks; 'P' only appends.
  lab->selected = 1;
  // Cleared first, so the check after the order shows that changing a selected building sets both
  // flags.
  info_zmeneno = ikony_zmeneny = false;
  zpracuj_novy_prikaz(order('>', 'i', {lab->cislo}, par_tail(9)));
  EXPECT_EQ(list(lab), (std::vector<T>{{'i', 0, 0, nullptr, 9}}));
  EXPECT_TRUE(info_zmeneno && ikony_zmeneny);
  zpracuj_novy_prikaz(order('+', 'j', {lab->cislo}, par_tail(3) + "," + f4(1) + "," + f4(2) + "," + f4(5) + ";"));
  // The four fields 3, 1, 2, 5 are packed two to a parameter: p1 is 1 * 256 + 3 = 259 and p2 is 5
  // * 256 + 2 = 1282. The task is last in the list because '+' keeps the 'i' before it.
  EXPECT_EQ(list(lab).back(), (T{'j', 0, 0, nullptr, 1 * 256 + 3, 5 * 256 + 2}));
  set(lab, {});
  zpracuj_novy_prikaz(order('>', 'P', {lab->cislo}, par_tail(9)));
  EXPECT_TRUE(list(lab).empty());
  zpracuj_novy_prikaz(order('+', 'P', {lab->cislo}, par_tail(9)));
  EXPECT_EQ(kinds(lab), std::vector<char>{'!'});
}

TEST_F(Orders, AreaOutsideTheTableDoesNothing) {
  TKQUnit* h = unit();
  nareas = 2;
  // 0 and 3 lie just outside both ends of the valid range 1 to 2.
  for (std::int32_t a : {0, 3}) zpracuj_novy_prikaz(order('>', 'k', {1}, " area:" + f4(a)));
  EXPECT_TRUE(list(h).empty());
  EXPECT_TRUE(events.empty());
}

TEST_F(Orders, ReturnGoesBackToTheRememberedPlaceOrUnit) {
  TKQHuman* h = unit<TKQHuman>(1, 4, 4);
  TKQBuilding* home = building(b_barracks);
  TKQVehicle* car = unit<TKQVehicle>();
  h->jeuvnitr = home;
  // '@' stores the hex and the number of the unit he is inside, and adds no task.
  zpracuj_novy_prikaz(order('>', '@', {1}));
  EXPECT_EQ(h->remx, 4);
  EXPECT_EQ(h->remunit, home->cislo);
  EXPECT_TRUE(list(h).empty());
  // Entering would be pointless while he is inside the remembered building, so he gets a plain
  // move to the hex. Once out he gets 'e' for a building or 'E' for a vehicle.
  zpracuj_novy_prikaz(order('>', '#', {1}));  // already inside
  EXPECT_EQ(list(h), (std::vector<T>{{'M', 4, 4}}));
  h->jeuvnitr = nullptr;
  zpracuj_novy_prikaz(order('>', '#', {1}));
  EXPECT_EQ(list(h), (std::vector<T>{{'e', 4, 4, home}}));
  h->remunit = std::uint16_t(car->cislo);
  zpracuj_novy_prikaz(order('>', '#', {1}));
  EXPECT_EQ(list(h), (std::vector<T>{{'E', 4, 4, car}}));
}

TEST_F(Orders, StopClearsTheListAndFreesTheUnit) {
  TKQUnit* h = unit(1, 6, 7);
  set(h, {'M', 'A'});
  // A leftover activity that the stop has to reset.
  h->activity = '$';
  zpracuj_novy_prikaz(order('>', 'S', {1}));
  EXPECT_EQ(h->ukol, nullptr);
  // Stopping makes the hex where the unit stands its new home place.
  EXPECT_EQ(h->domovx, 6);
  EXPECT_EQ(h->domovy, 7);
  EXPECT_TRUE(h->freemode);
  EXPECT_EQ(h->zavazeni, 3);
  EXPECT_EQ(h->activity, 0);
  EXPECT_EQ(h->nfazi, 2);
  EXPECT_TRUE(h->novacinnost);
}

TEST_F(Orders, DriverUnloadOrderGoesToHisVehicle) {
  TKQHuman* h = unit<TKQHuman>();
  TKQVehicle* car = unit<TKQVehicle>();
  h->jeuvnitr = car;
  set(car, {'M'});
  // With '>' the order passes to the vehicle he is in and replaces its 'M', while his own list
  // stays empty. With '+' it stays with him.
  zpracuj_novy_prikaz(order('>', 'U', {1}));
  EXPECT_TRUE(list(h).empty());
  EXPECT_EQ(kinds(car), std::vector<char>{'U'});
  zpracuj_novy_prikaz(order('+', 'U', {1}));
  EXPECT_EQ(kinds(h), std::vector<char>{'U'});
}

TEST_F(Orders, RepeatTogglesThePatrolAndResumesAFactory) {
  TKQUnit* h = unit();
  set(h, {'M', 'M'});
  zpracuj_novy_prikaz(order('>', '~', {1}));
  EXPECT_TRUE(h->ukol->patrol && h->ukol->dalsi->patrol);
  // The same order sets the flag on the whole list the first time and clears it the second time.
  zpracuj_novy_prikaz(order('>', '~', {1}));
  EXPECT_FALSE(h->ukol->patrol || h->ukol->dalsi->patrol);
  TKQBuilding* f = building(b_factory);
  // This factory has no tasks, just a construction in progress. The order rebuilds a 'j' task from
  // the four cr fields, packed as in the 'j' order, and marks it to repeat.
  f->activity = act_factory_construct;
  f->crchassis = 3;
  f->crengine = 1;
  f->crcontrol = 2;
  f->crweapon = 5;
  zpracuj_novy_prikaz(order('>', '~', {f->cislo}));
  EXPECT_EQ(list(f), (std::vector<T>{{'j', 0, 0, nullptr, 1 * 256 + 3, 5 * 256 + 2, true}}));
}

TEST_F(Orders, FactoryThatCannotPayKeepsItsList) {
  TKQBuilding* f = building(b_factory);
  f->xs = 9;
  f->ys = 9;
  set(f, {'b'});
  const std::string tail = par_tail(3) + "," + f4(1) + "," + f4(2) + "," + f4(5) + ";";
  // A known clock value, so that the end of the flash can be checked exactly: 5000 + 1000.
  view_.flash_clock = 5000;
  // The payment is checked before '>' clears the list, so a refused order costs the factory
  // nothing: 'b' stays, and a hint appears at its hex 9,9.
  zpracuj_novy_prikaz(order('>', 'j', {f->cislo}, tail));  // no base
  EXPECT_EQ(kinds(f), std::vector<char>{'b'});
  EXPECT_TRUE(view_.has("AddHint 10000 0 9 9")) << testing::PrintToString(view_.calls);
  EXPECT_EQ(f->FlashState[4], 5000u + 1000u);  // flashes for a second of the interface clock
  // With a base that pays, the order replaces the list.
  pools[1] = new tpool{};
  npools = 1;
  // Slot 0 is not used in these tables; the factory refers to its base by number. TearDown clears
  // them through ubases_reset.
  bases[1] = new tbase{1, pools[1], nullptr};
  nbases = 1;
  f->base = 1;
  zpracuj_novy_prikaz(order('>', 'j', {f->cislo}, tail));
  EXPECT_EQ(kinds(f), std::vector<char>{'j'});
}

TEST_F(Orders, OptionsGoToTheUnitOrItsSide) {
  TKQUnit* h = unit(2);
  const auto opt = [](std::int32_t o, std::int32_t v) { return " op:" + f4(o) + "," + f4(v) + ";"; };
  zpracuj_novy_prikaz(order('>', 'o', {1}, opt(OT_HealSci, 7)));
  EXPECT_EQ(h->options[OT_HealSci], 7);
  // The switch itself is kept on the unit. With it on, the next option lands in the table of the
  // unit's side, 2, and the unit's own value stays 0.
  zpracuj_novy_prikaz(order('>', 'o', {1}, opt(OT_GlobalSwitch, 1)));
  zpracuj_novy_prikaz(order('>', 'o', {1}, opt(OT_FuelVeh, 5)));
  zpracuj_novy_prikaz(order('>', 'o', {1}, opt(99, 5)));  // no such switch
  EXPECT_EQ(h->options[OT_GlobalSwitch], 1);
  EXPECT_EQ(h->options[OT_FuelVeh], 0);
  // The whole table is searched, so a value written for a wrong side, or by option 99, would show
  // up.
  for (std::int32_t side = 0; side <= 8; ++side)
    for (std::int32_t o = OT_CombatCmb; o <= OT_OPTIONTYPE_END; ++o)
      EXPECT_EQ(goptions[side][o], side == 2 && o == OT_FuelVeh ? 5 : 0) << side << " " << o;
  EXPECT_TRUE(list(h).empty());
}

TEST_F(Orders, SideFlagsToggle) {
  TKQUnit* h = unit();
  const auto side = [](std::int32_t s) { return " side" + f4(s); };  // skip 5
  zpracuj_novy_prikaz(order('>', '1', {1}, side(1)));
  // SetUp makes 1 the local side, so an order sent for side 2 must not change the selection seen
  // here.
  zpracuj_novy_prikaz(order('>', '1', {1}, side(2)));  // not the local side
  EXPECT_EQ(h->SelectedCount, 1);
  zpracuj_novy_prikaz(order('>', '0', {1}, side(1)));
  // The second deselection must not take the count below 0.
  zpracuj_novy_prikaz(order('>', '0', {1}, side(1)));
  EXPECT_EQ(h->SelectedCount, 0);
  std::vector<std::int16_t> seen;
  // From 0, '8' switches between -1 and 0. '9' goes to -2, and from there back to -1, not to 0, so
  // the two codes do not undo each other.
  for (unsigned char c : {'8', '8', '9', '9', '9'}) {
    zpracuj_novy_prikaz(order('>', c, {1}, side(3)));
    seen.push_back(h->Nevhodnost_cile[3]);
  }
  EXPECT_EQ(seen, (std::vector<std::int16_t>{-1, 0, -2, -1, -2}));
  zpracuj_novy_prikaz(order('>', '8', {1}, side(9)));  // no such side: nothing
  EXPECT_EQ(h->Nevhodnost_cile[3], -2);
}

TEST_F(Orders, FormationReadsOneTargetPerUnit) {
  TKQUnit* a = unit();
  TKQUnit* b = unit();
  // Here each entry has its own hex: "0001:0004,0005; ". The entry for unit 0 names nobody, but it
  // must still be read in full so that unit 2 gets its own target.
  std::string m = "000100>f0003 ";
  for (auto [u, x, y] : {std::tuple{1, 4, 5}, std::tuple{0, 6, 6}, std::tuple{2, 7, 8}})
    m += f4(u) + ":" + f4(x) + "," + f4(y) + "; ";
  zpracuj_novy_prikaz(m);
  EXPECT_EQ(list(a), (std::vector<T>{{'M', 4, 5}}));
  EXPECT_EQ(list(b), (std::vector<T>{{'M', 7, 8}}));
  EXPECT_EQ(events, std::vector<std::int32_t>{'f'});
}

// ---- Grammar -------------------------------------------------------------------------------

TEST_F(Orders, MoveOfTwoUnitsReplacesBothListsWithTheGroupVoice) {
  // Static because a member function of a local class cannot use the automatic variables around
  // it.
  static std::vector<std::int32_t> voices;
  voices.clear();
  struct Voices : zarn_testing::RecordingView {
    void ProcessExclamation(std::int32_t kind, TKQUnit*, std::int32_t, bool, std::int32_t) override {
      voices.push_back(kind);
    }
  } view;
  TKQUnit* a = unit(1, 0, 0, 12);
  TKQUnit* b = unit(1, 0, 0, 34);
  // An order need not be answered, so ten are given and at least one voice is required; whichever
  // come must be of the right kind.
  for (int i = 0; i < 10; ++i) {
    set(a, {'A'});
    // Hex 100,80 lies outside the 40 by 30 map of the fixture: the order is stored as sent, with
    // no check against the map size.
    zpracuj_novy_prikaz("001234>M0002:0012,0034 to:0100,0080");
    EXPECT_EQ(list(a), (std::vector<T>{{'M', 100, 80}}));
    EXPECT_EQ(list(b), (std::vector<T>{{'M', 100, 80}}));
  }
  ASSERT_FALSE(voices.empty());
  for (std::int32_t k : voices) EXPECT_EQ(k, 3);  // the group answer
  voices.clear();
  for (int i = 0; i < 10; ++i) zpracuj_novy_prikaz("001234>M0001:0012 to:0100,0080");
  ASSERT_FALSE(voices.empty());
  for (std::int32_t k : voices) EXPECT_EQ(k, 1);  // the answer to an order
}

TEST_F(Orders, AppendedMoveBackToAnEarlierWaypointMakesAPatrol) {
  TKQUnit* a = unit();
  zpracuj_novy_prikaz(order('>', 'M', {1}, hex_tail(100, 80)));
  zpracuj_novy_prikaz(order('+', 'M', {1}, hex_tail(20, 30)));
  EXPECT_FALSE(a->ukol->patrol);
  // This hex equals that of the first task, which closes the loop: the third task is still added,
  // and then all three are marked as patrol.
  zpracuj_novy_prikaz(order('+', 'M', {1}, hex_tail(100, 80)));
  ASSERT_EQ(list(a).size(), 3u);
  for (const T& t : list(a)) EXPECT_TRUE(t.patrol);
}

TEST_F(Orders, WorkBuildingsDropOutOfOtherCommandsAfterTheFirstEntry) {
  TKQUnit* h = unit();
  TKQBuilding* lab = building(b_lab_half);
  TKQBuilding* factory = building(b_factory);
  TKQBuilding* armoury = building(b_armoury);
  // The lab half and the factory are work buildings, the armoury is not. The factory stays because
  // it comes first; the lab, in third place, is dropped.
  zpracuj_novy_prikaz(order('>', 'M', {factory->cislo, h->cislo, lab->cislo, armoury->cislo}, hex_tail(5, 5)));
  EXPECT_EQ(kinds(factory), std::vector<char>{'M'});  // the first entry stays
  EXPECT_EQ(kinds(h), std::vector<char>{'M'});
  EXPECT_TRUE(kinds(lab).empty());
  EXPECT_EQ(kinds(armoury), std::vector<char>{'M'});
  // 'j' is a command for such buildings, so the factory is not dropped in second place.
  zpracuj_novy_prikaz(order('+', 'j', {h->cislo, factory->cislo}, par_tail(3) + ",0001,0002,0005;"));
  EXPECT_EQ(kinds(factory), (std::vector<char>{'M', 'j'}));
}

TEST_F(Orders, OtherTypeCharactersCreateNoTask) {
  TKQUnit* h = unit();
  // The order is read and raises its event, but only '>' and '+' lead to a task.
  zpracuj_novy_prikaz(order('=', 'M', {1}, hex_tail(5, 5)));
  EXPECT_TRUE(list(h).empty());
  EXPECT_EQ(events, std::vector<std::int32_t>{'M'});
}

TEST_F(Orders, FieldsAreCharacterCodesMinus48) {
  TKQUnit* h = unit(1, 0, 0, 12345);
  // "00:0" is 10 * 10 = 100 and "A000" is 17 * 1000 = 17000. The unit number 12345 is sent the
  // same way, as "<345".
  zpracuj_novy_prikaz(order('>', 'M', {12345}, " to:00:0,A000"));  // ':' is 10, 'A' is 17
  EXPECT_EQ(list(h), (std::vector<T>{{'M', 100, 17000}}));
  TOrderReader r("12ab", 0);
  std::int32_t v = 0;
  EXPECT_TRUE(r.vezmi_z_prikazu_cislo(v));
  // 'a' is 97 - 48 = 49 in the tens and 'b' is 50 in the units, 1740 in all. The read used up the
  // four characters, so the next one fails.
  EXPECT_EQ(v, 1000 + 200 + 49 * 10 + 50);
  EXPECT_FALSE(r.vezmi_z_prikazu_cislo(v));
  TOrderReader tick("001234>", 0);
  EXPECT_EQ(tick.vezmi_z_prikazu_integerV(), 1234);
  // The tick has no fixed width: reading stops at the first character that is no digit and leaves
  // the index on it.
  EXPECT_EQ(tick.index, 6u);
}

TEST_F(Orders, OtherOrdersReachTheirRoutines) {
  clear_sync_state();
  current_speed = 0;
  // With two live players, a report from slot 1 alone stays pending, so it can be inspected below.
  MultiDef.PlayerCount = 2;
  MultiDef.Players[0].Alive = MultiDef.Players[1].Alive = true;
  MultiDef.Players[0].PLID = 7;
  HoldFreeMode[1] = true;
  const std::string custom = std::string("000100>") + char(155) + "0000 s:0001 c:1;2;3;4;5;0;";
  for (const std::string& m : {std::string("000100&S4;"), std::string("000100P7|30;"),
                               std::string("12>:000012,0001,0000012345"), std::string("000100>+0001,0002,0002"),
                               std::string("000100>") + char(157) + "0001,0003,0001",
                               std::string("000100>") + char(149) + char(150) + "0001,0000,", custom,
                               std::string("000100>") + char(158) + "0000 s:0001 c:x;",
                               std::string("000100>") + char(159) + "0000 s:0001 c:y;"})
    zpracuj_novy_prikaz(m);
  EXPECT_EQ(current_speed, 4);                // '&': a global command
  // The message names the player by PLID 7, not by slot; that PLID belongs to slot 0.
  EXPECT_EQ(MultiDef.Players[0].Ping, 30);    // 'P': pings
  ASSERT_NE(mcrc, nullptr);                   // ':': the report of slot 1 waits for slot 0
  EXPECT_EQ(mcrc->tick, 12);
  EXPECT_TRUE(mcrc->received[1]);
  EXPECT_EQ(mcrc->values[1], 12345);
  EXPECT_EQ(attitudes[1][2], 2);              // '+': diplomacy
  EXPECT_FALSE(HoldFreeMode[1]);              // 149: a player option
  EXPECT_EQ(view_.calls, (std::vector<std::string>{
                             "Diplomacy_SetState", "ToLua FROMKQ_DIPLOMACY_CHANGED({SIDE1=1,SIDE2=2,STATE=2})",
                             "DiplomacyRequestState 1 3 1",                    // 157
                             "ToLua FROMKQ_CUSTOMCOMMAND({1,1,2,3,4,5});",     // 155
                             "ToLua FROMKQ_LUATEXT_COMMAND({SIDE=1,TEXT=[[x]]});",  // 158
                             "ToLua y"}));                                     // 159
  EXPECT_EQ(events, (std::vector<std::int32_t>{155, 158, 159}));  // only the script commands
  // TearDown names none of these globals, so the test puts them back itself.
  clear_sync_state();
  MultiDef = {};
  HoldFreeMode[1] = true;
  current_speed = 4;
}

TEST_F(Orders, ExecutedMessagesGoToTheReplayUnlessOneIsPlaying) {
  ReplaySystem.NewGame(true, "orders");
  zpracuj_novy_prikaz("000100>S0000");
  ReplayPlaying = true;
  zpracuj_novy_prikaz("000101>S0000");
  ReplayPlaying = false;
  // Not a valid order, yet it is recorded: the replay takes the message as executed, cut to 255
  // characters.
  zpracuj_novy_prikaz(std::string(300, '7'));
  const std::vector<std::string>& lines = ReplaySystem.FData.Data();
  // Copied before NewGame starts the replay over. The vector may be longer than the list, so only
  // the first Count() lines are taken.
  const std::vector<std::string> recorded(lines.begin(), lines.begin() + ReplaySystem.FData.Count());
  ReplaySystem.NewGame(false, "");
  EXPECT_EQ(recorded, (std::vector<std::string>{"000100>S0000", std::string(255, '7')}));
}

TEST_F(Orders, UnknownCodeFailsTheCheckAfterTheEvent) {
  unit();
  EXPECT_THROW(zpracuj_novy_prikaz(order('>', '$', {1})), foundation::Exception);
  // With the check switched off the same code passes quietly. The switch is global and must be set
  // back, or later tests would run without checks.
  foundation::assertions_enabled = false;
  zpracuj_novy_prikaz(order('>', '$', {1}));
  foundation::assertions_enabled = true;
  EXPECT_EQ(events, (std::vector<std::int32_t>{'$', '$'}));
  // Checks are on again here, so 156 is a known code that simply raises no event.
  zpracuj_novy_prikaz(order('>', 156, {1}));
  EXPECT_EQ(events.size(), 2u);  // 156 raises none
}

// ---- Malformed messages ------------------------------------------------------------------

TEST_F(Orders, MalformedMessagesAreIgnored) {
  TKQUnit* h = unit(1, 3, 3);
  // Builds "000000>M1001": the count is one above the limit of 1000, and the zeros after it keep
  // the message from being merely too short.
  std::string over(6 + 2 + 4, '0');
  over.replace(6, 6, ">M1001");
  // In the case with count 2 and one unit, the second entry takes " to:0" as separator and number.
  // Just "100,0010" is left, too short for the skipped label and two coordinates.
  const std::string cases[] = {
      "",
      "000100",
      "000100>",
      "000100>M",
      "000100>M00",
      "000100>M0001",
      "000100>M0001:00",
      "000100>M0001:0001 to:0100,00",
      "000100>M0002:0001 to:0100,0010",     // the second entry eats the tail
      over + std::string(200, '0'),          // more than 1000 units
      "000100>A0001:0001 unit:",
      "000100>j0001:0001 par: 0003,0001,0002,00",
      "000100>p0001:0001 unit:0001 to:0004 y: 0005 ",
      "000100>f0002 0001:0004,0005; 0001:0004",
      "000100>B0001:0001 to:0004,0005 b:type:0001,",
      "000100>T0001:0001 unit:0001 to: 0004,",
  };
  for (const std::string& m : cases) {
    zpracuj_novy_prikaz(m);
    // Nothing is applied in part: the cut formation order holds one complete target for this unit,
    // yet it gets no task.
    EXPECT_EQ(h->ukol, nullptr) << m;
  }
  EXPECT_TRUE(events.empty());
}

TEST_F(Orders, UnitNumbersWithoutAUnitArePassedOver) {
  TKQUnit* h = unit();
  // 0, an empty slot, beyond 20000 (code 48 + 25), below 0.
  zpracuj_novy_prikaz("000100>M0005:0000,0099,I000,///0,0001 to:0004,0005");
  EXPECT_EQ(list(h), (std::vector<T>{{'M', 4, 5}}));
  // '/' is 47, so the count is -1111. The order runs with no units: the list stays, but the event
  // is raised, which makes two.
  zpracuj_novy_prikaz("000100>M////:0001 to:0004,0005");  // a negative count names no units
  EXPECT_EQ(list(h), (std::vector<T>{{'M', 4, 5}}));
  EXPECT_EQ(events.size(), 2u);
}

}  // namespace
