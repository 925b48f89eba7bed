/*
 * Turns the script's order built-ins into order message text and queues it. Each built-in number
 * has its own instance of order_routine, which passes the unit list and the integer arguments to
 * run_order_builtin; this picks a row of kOrders, and the row's kind chooses the function that
 * builds the tail. The messages then go out through msg_withlist_of_units, which batches the
 * units. VELMcomqueue is shared by this path: it is read when a head is built, so it has to be set
 * before that and put back afterwards. add_tasks and BFoptions send no message but write to the
 * unit's task list and the battle flags directly.
 */
#include "script/velmfce_orders.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "foundation/globaldec.h"
#include "script/velmfunctions.h"
#include "script/velmvariables.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/ucargo.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ulookups.h"
#include "world/upredicates.h"

namespace script {

namespace {

constexpr std::int32_t kUnitsPerMessage = 31;
constexpr std::int32_t kFirstCom = 111;
constexpr std::int32_t kLastCom = 170;
constexpr std::int32_t kAddComOffset = 60;  // AddComX is ComX + 60
constexpr std::int32_t kComCraneBuild = 566;
constexpr std::int32_t kAddComCraneBuild = 567;

// The shape of an order's tail, which also fixes how the integer arguments are read. No row of
// kOrders has the kind crane, because number 566 is handled before the table is consulted.
enum class tk : std::uint8_t {
  simple,    // no tail
  xy,        // " to:" x "," y " "
  unit,      // " unit:" n " "
  tame,      // " unit:" 0 " " " to:" x "," y " "
  unit_1,    // " unit:" n "  par:" p " "
  label,     // label v " "
  zero,      // label 0 " "
  four,      // label a " " b " " c " " d " "
  charge,    // " unit:" target "  x:" x "  y:" y " " flag " "
  teleport,  // " to:" x "," y "  par:" building " "
  attack,    // ComSpecUnit
  enter,     // 'E' for a vehicle, else 'm'
  link,      // the target's free remote driver
  build,
  behemoth,
  crane,
};

// One row of the order table. The label starts the tail for label, zero and four, and is the
// closing flag for charge; the other kinds do not read it.
struct torder {
  tk kind;
  char letter;
  const char* label;  // label / flag text
};

// Com built-ins 111..170 in number order.
constexpr std::array<torder, kLastCom - kFirstCom + 1> kOrders = {{
    {tk::xy, 'M', ""},                    // 111 ComMoveXY
    {tk::unit, 'm', ""},                  // 112 ComMoveUnit
    {tk::unit, 'k', ""},                  // 113 ComMoveToArea
    {tk::xy, 'a', ""},                    // 114 ComAgressiveMove
    {tk::attack, 'A', ""},                // 115 ComAttackUnit
    {tk::xy, '|', ""},                    // 116 ComAttackPlace
    {tk::xy, 'c', ""},                    // 117 ComCollect
    {tk::xy, '/', ""},                    // 118 ComTurnXY
    {tk::unit, '\\', ""},                 // 119 ComTurnUnit
    {tk::enter, 'E', ""},                 // 120 ComEnterUnit
    {tk::simple, 'U', ""},                // 121 ComExitVehicle
    {tk::simple, 'u', ""},                // 122 ComExitBuilding
    {tk::label, 'P', " prof:"},           // 123 ComChangeProfession
    {tk::label, 'i', " tech:"},           // 124 ComResearch
    {tk::four, 'j', " comb:"},            // 125 ComConstruct
    {tk::simple, '_', ""},                // 126 ComPause
    {tk::simple, 'x', ""},                // 127 ComCancel
    {tk::unit, 'L', ""},                  // 128 ComHeal
    {tk::unit, 'R', ""},                  // 129 ComRepairVehicle
    {tk::unit, 'r', ""},                  // 130 ComRepairBuilding
    {tk::tame, 'T', ""},                  // 131 ComTameXY
    {tk::charge, 'p', "0"},               // 132 ComPlaceDelayedCharge
    {tk::charge, 'p', "1"},               // 133 ComPlaceRemoteCharge
    {tk::simple, '*', ""},                // 134 ComFireExplosives
    {tk::link, 'l', ""},                  // 135 ComLinkTo
    {tk::simple, 'n', ""},                // 136 ComUnlink
    {tk::simple, 'C', ""},                // 137 ComCrawl
    {tk::simple, 'W', ""},                // 138 ComWalk
    {tk::simple, 'F', ""},                // 139 ComFree
    {tk::simple, 'H', ""},                // 140 ComHold
    {tk::simple, 'S', ""},                // 141 ComStop
    {tk::label, 's', " wait:"},           // 142 ComWait
    {tk::simple, '@', ""},                // 143 ComRemember
    {tk::simple, '#', ""},                // 144 ComReturn
    {tk::build, 'B', ""},                 // 145 ComBuild
    {tk::zero, 'b', " unitcr:"},          // 146 ComUpgrade
    {tk::label, 'b', " unitcr:"},         // 147 ComUpgradeLab
    {tk::label, 'w', " weapon:"},         // 148 ComPlaceWeapon
    {tk::label, '-', " a_type:"},         // 149 ComAnim
    {tk::unit, 'O', ""},                  // 150 ComRefuel
    {tk::unit_1, '<', ""},                // 151 ComTransport
    {tk::simple, 'I', ""},                // 152 ComInvisible
    {tk::xy, '%', ""},                    // 153 ComSpaceShift
    {tk::xy, '&', ""},                    // 154 ComTimeShift
    {tk::unit, 'h', ""},                  // 155 ComHack
    {tk::teleport, 'e', ""},              // 156 ComTeleportExit
    {tk::xy, 'g', ""},                    // 157 ComHiddenCamera
    {tk::xy, 'G', ""},                    // 158 ComContaminate
    {tk::simple, 'J', ""},                // 159 ComUnload
    {tk::xy, 'N', ""},                    // 160 ComGet
    {tk::unit, 'v', ""},                  // 161 ComGive
    {tk::simple, 'Z', ""},                // 162 ComCarabine
    {tk::simple, 'z', ""},                // 163 ComSabre
    {tk::label, ';', " velm:"},           // 164 ComVelmEvent
    {tk::simple, '4', ""},                // 165 ComStand
    {tk::unit, 't', ""},                  // 166 ComAttackSoporific
    {tk::unit, 'Y', ""},                  // 167 ComDismantle
    {tk::unit, 'Q', ""},                  // 168 ComRecycle
    {tk::unit, ']', ""},                  // 169 ComLinkToBase
    {tk::behemoth, 'X', ""},              // 170 ComBuildBehemoth
}};

std::string tick_text() { return simulation::t2s(simulation::tick); }

// A target hex on the map; off it the report and false.
bool target_hex(std::int32_t x, std::int32_t y) {
  if (world::valid_hex(x, y)) return true;
  runtime_error(akt_thread, "Command to invalid hex");
  return false;
}

std::string xy_tail(std::int32_t x, std::int32_t y) { return " to:" + w2s(x) + "," + w2s(y) + " "; }
std::string unit_tail(std::int32_t n) { return " unit:" + w2s(n) + " "; }

// The type is tested before the cast, since only a building may be read as TKQBuilding; a unit
// that is not placed never counts as a holder.
bool holds_occupants(const world::TKQUnit& u) {
  if (!u.placed || u.Typ() != world::typ_building) return false;
  const std::int32_t k = world::get_kind(static_cast<const world::TKQBuilding&>(u).druh);
  return k == world::b_armoury || k == world::b_barracks || k == world::b_breastwork || k == world::b_fort;
}

// A linear search by number. ComSpecUnit uses it so that an occupant the script also listed by
// itself is not added a second time.
bool list_names(const tlist* units, std::int32_t n) {
  for (const tlist* p = units; p != nullptr; p = p->next)
    if (to_int(p->value) == n) return true;
  return false;
}

// The letter is chosen from the target and not from the table row: a vehicle gets 'E', anything
// else gets the same 'm' order as ComMoveUnit. When no unit has the number, nothing is sent.
void command_enter(const tlist* units, std::int32_t n) {
  const world::TKQUnit* t = world::unit_by_number(n);
  if (t == nullptr) return;
  impl_command_unit(units, t->Typ() == world::typ_vehicle ? 'E' : 'm', n);
}

// The order names the number of the driver found, not the number the script gave. With no such
// unit or no free driver nothing is sent and nothing is reported.
void command_link(const tlist* units, std::int32_t n) {
  if (n <= 0) return;
  const world::TKQUnit* t = world::unit_by_number(n);
  if (t == nullptr) return;
  const world::TKQHuman* driver = world::GetFreeRemoteDriver(*t);
  if (driver == nullptr) return;
  impl_command_unit(units, 'l', driver->cislo);
}

// One instance per built-in number, with the mode and the base number settled at compile time: 171
// becomes 111 with append, 120 stays 120 without it, and 567 becomes 566 with append. The integer
// arguments start at a.i[1], so a[0] in run_order_builtin is a.i[1] here.
template <std::int32_t N>
void order_routine(tvalue& r, tvelm_args& a) {
  constexpr bool append = (N >= kFirstCom + kAddComOffset && N <= kLastCom + kAddComOffset) || N == kAddComCraneBuild;
  constexpr std::int32_t com = N == kAddComCraneBuild ? kComCraneBuild : append ? N - kAddComOffset : N;
  run_order_builtin(com, append, r, a.l[0], &a.i[1]);
}

// K runs from 0 to 59, which fills 111..170 with the Com routines and 171..230 with their AddCom
// twins. The offset of 60 equals the length of the range, so the two blocks meet without
// overlapping.
template <std::int32_t... K>
void register_range(std::integer_sequence<std::int32_t, K...>) {
  (set_velm_routine(kFirstCom + K, &order_routine<kFirstCom + K>), ...);
  (set_velm_routine(kFirstCom + kAddComOffset + K, &order_routine<kFirstCom + kAddComOffset + K>), ...);
}

}  // namespace

char VELMcomqueueChar() { return VELMcomqueue ? '+' : '>'; }

// The count stands before the numbers in the text, so the numbers are collected first and the
// message is put together in send, which also empties the batch. A list of 70 valid units gives
// three messages with 31, 31 and 8 units.
void msg_withlist_of_units(std::string_view head, const tlist* units, std::string_view tail) {
  std::string numbers;
  std::int32_t count = 0;
  auto send = [&] {
    std::string m(head);
    m += w2s(count);
    m += ':';
    m += numbers;
    m += tail;
    simulation::msg_add(m, false);
    numbers.clear();
    count = 0;
  };
  for (const tlist* p = units; p != nullptr; p = p->next) {
    const std::int32_t n = to_int(p->value);
    // Left out before the comma and the count are touched, so the count in the message always
    // matches the numbers that follow it.
    if (n < 0 || n > world::maxjednotek) continue;
    if (count > 0) numbers += ',';
    numbers += w2s(n);
    if (++count == kUnitsPerMessage) send();
  }
  // Sends the rest. After exactly 31 or 62 valid units the batch is already empty here, so no
  // message without units goes out.
  if (count > 0) send();
}

// Two units 5 and 12 ordered to hex 10,20 with 'M' give, after the tick, ">M0002:0005,0012
// to:0010,0020 ". The mode is read at this moment, which is why run_order_builtin changes
// VELMcomqueue before it dispatches.
void msg_wlou(const tlist* units, char letter, std::string_view tail) {
  std::string head = tick_text();
  head += VELMcomqueueChar();
  head += letter;
  msg_withlist_of_units(head, units, tail);
}

void impl_simple_command(const tlist* units, char letter) { msg_wlou(units, letter, ""); }

void impl_command_xy(const tlist* units, char letter, std::int32_t x, std::int32_t y) {
  msg_wlou(units, letter, xy_tail(x, y));
}

void impl_command_unit(const tlist* units, char letter, std::int32_t n) { msg_wlou(units, letter, unit_tail(n)); }

// Both tails bring their own blanks, so two blanks stand between the unit field and "to:", as the
// entry tame of tk shows.
void impl_command_unit_xy(const tlist* units, char letter, std::int32_t n, std::int32_t x, std::int32_t y) {
  msg_wlou(units, letter, unit_tail(n) + xy_tail(x, y));
}

void impl_command_unit_1(const tlist* units, char letter, std::int32_t n, std::int32_t p) {
  msg_wlou(units, letter, " unit:" + w2s(n) + "  par:" + w2s(p) + " ");
}

// The label carries its own leading blank and colon: " wait:" with 35 gives " wait:0035 ".
void impl_command_1(const tlist* units, char letter, std::string_view label, std::int32_t v) {
  msg_wlou(units, letter, std::string(label) + w2s(v) + " ");
}

void impl_command_4(const tlist* units, char letter, std::string_view label, std::int32_t a, std::int32_t b,
                    std::int32_t c, std::int32_t d) {
  msg_wlou(units, letter, std::string(label) + w2s(a) + " " + w2s(b) + " " + w2s(c) + " " + w2s(d) + " ");
}

// Builds a temporary list and orders that instead of the script's. Numbers without a unit are
// dropped, and a building that holds occupants is never added itself, so an empty one contributes
// nothing; if the whole list ends up empty, no message is sent.
void ComSpecUnit(const tlist* units, char letter, std::int32_t target) {
  tvalue list;
  empty_list(list);
  tlist* cursor = nullptr;
  for (const tlist* p = units; p != nullptr; p = p->next) {
    const std::int32_t n = to_int(p->value);
    const world::TKQUnit* u = world::unit_by_number(n);
    if (u == nullptr) continue;
    if (holds_occupants(*u)) {
      const auto& b = static_cast<const world::TKQBuilding&>(*u);
      // The slots count from 1, and the loop stops at 16 however large nuvnitr is.
      for (std::int32_t i = 1; i <= b.nuvnitr && i <= 16; ++i) {
        const world::TKQUnit* o = b.uvnitr[i];
        // The test looks at the script's list, not the new one: an occupant named there is added
        // on its own turn, before or after this building.
        if (o != nullptr && !list_names(units, o->cislo)) add_int_at_end(list, cursor, o->cislo);
      }
    } else {
      add_int_at_end(list, cursor, n);
    }
  }
  // Has to come before finalize_var, as the message text is read from the temporary list.
  impl_command_unit(list.listval, letter, target);
  finalize_var(list);
}

// All the checks come before the reservation and the message, so a refused order changes nothing.
// Only the first unit of the list is checked for its type and its narod, yet the message goes to
// the whole list.
std::int32_t impl_build_order(tbuild_order kind, const tlist* units, std::int32_t building_kind, std::int32_t x,
                              std::int32_t y, std::int32_t direction) {
  if (!target_hex(x, y)) return 0;
  // Must precede the reading of units->value below. A behemoth order without units ends silently,
  // the other two kinds report it.
  if (units == nullptr) {
    if (kind != tbuild_order::behemoth) runtime_error(akt_thread, "Units is nil");
    return 0;
  }
  // The mission editor checks the direction of a building; the game sends it as given.
  if (foundation::UseEditor && kind != tbuild_order::behemoth && (direction < 0 || direction > 5)) {
    runtime_error(akt_thread, "Direction <" + std::to_string(direction) + "> not within [0..5]");
    return 0;
  }
  world::TKQUnit* first = world::unit_by_number(to_int(units->value));
  if (first == nullptr) return 0;
  // Looks up the building for the first unit's narod; 0 means there is none and the order is
  // dropped. For a behemoth the type serves only as this test, since the 'X' message does not
  // carry it.
  const std::int32_t type = world::try_find_building(building_kind, first->narod);
  if (type == 0) return 0;
  if (kind == tbuild_order::crane) {
    if (first->Typ() != world::typ_vehicle) return 0;
    // The vehicle test above makes the cast valid. The weapon is reduced to its base weapon first,
    // and only the two crane values pass.
    const std::int32_t w = world::getBaseWeapon(static_cast<const world::TKQVehicle&>(*first).zbran);
    if (w != world::us_crane && w != world::ru_crane) return 0;
  } else {
    if (first->Typ() != world::typ_human) return 0;
    // The number for the future building is reserved here only outside multiplayer, and only for
    // orders given to a human; a crane order reserves nothing.
    if (!world::Multiplayer) {
      auto& h = static_cast<world::TKQHuman&>(*first);
      const std::int32_t r = h.cislo_stavby;
      // An earlier reservation is kept while it still names a free slot within njednotek. If
      // cislo_stavby is 40 and a unit 40 exists by now, a new slot is taken.
      if (r == 0 || r > world::njednotek || world::unit_by_number(r) != nullptr) {
        h.cislo_stavby = world::FindFreeUnitSlot();
      }
    }
  }
  // Read after the reservation, since taking a slot may change it. The script receives this value,
  // not the reserved number in cislo_stavby.
  const std::int32_t result = world::njednotek;
  if (kind == tbuild_order::behemoth)
    msg_wlou(units, 'X', " to:" + w2s(x) + "," + w2s(y) + "  par:" + w2s(direction) + " ");
  else
    msg_wlou(units, 'B', xy_tail(x, y) + "unitcr:" + w2s(type) + "," + w2s(direction) + " ");
  return result;
}

// "&F" stands where an order has its mode and letter, so msg_wlou does not fit and the head is
// built here. Long lists are still split, and every batch repeats the side.
void msg_setside(const tlist* units, std::int32_t side) {
  msg_withlist_of_units(tick_text() + "&F", units, ";" + w2s(side));
}

namespace {

// The items of a value read as a list: a list's chain, a single value as
// one item; nothing for void and the empty list.
struct titems {
  // The items not yet handed out; at most one of the two pointers is set. Both point into the
  // value given to the constructor, which therefore has to outlive the walk.
  const tlist* chain = nullptr;
  const tvalue* single = nullptr;
  explicit titems(const tvalue& v) {
    if (v.typ == vk_list)
      chain = v.listcount > 0 ? v.listval : nullptr;
    else if (v.typ != vk_none)
      single = &v;
  }
  // Also true once every item has been handed out, so it tells an empty value only before the
  // first call of next.
  bool empty() const { return chain == nullptr && single == nullptr; }
  // The next item; nullptr when there is none.
  const tvalue* next() {
    // A single value is handed out once; clearing it makes the following call fall through to the
    // empty chain and return nullptr.
    if (single != nullptr) {
      const tvalue* v = single;
      single = nullptr;
      return v;
    }
    if (chain == nullptr) return nullptr;
    const tvalue* v = &chain->value;
    chain = chain->next;
    return v;
  }
};

}  // namespace

// The outer walk goes over the tasks, the inner one over the fields of one task. The list must be
// nested: a flat ["M", 10, 20] takes "M" as a whole entry, begins a task for it and fails at the
// missing x.
bool add_tasks(std::int32_t unit, const tvalue& entries) {
  world::TKQUnit* u = world::unit_by_number(unit);
  if (u == nullptr) return false;
  titems list(entries);
  for (const tvalue* entry = list.next(); entry != nullptr; entry = list.next()) {
    titems items(*entry);
    if (items.empty()) return false;
    simulation::tukol* t = simulation::pridej_dalsi_ukol(u, true);
    // The empty test above guarantees a first item, so this next cannot return nullptr.
    const std::string kind = to_string(*items.next());
    if (kind.size() != 1) return false;
    t->druh = kind[0];
    const tvalue* v;
    if ((v = items.next()) == nullptr) return false;
    t->cilxs = to_int(*v);
    if ((v = items.next()) == nullptr) return false;
    t->cilys = to_int(*v);
    if ((v = items.next()) == nullptr) return false;
    // The number is resolved to the unit at once. A number without a unit stores a null target and
    // does not end the reading; only a missing item does.
    t->cilobj = world::unit_by_number(to_int(*v));
    if ((v = items.next()) == nullptr) return false;
    t->param1 = to_int(*v);
    if ((v = items.next()) == nullptr) return false;
    t->param2 = to_int(*v);
    if ((v = items.next()) == nullptr) return false;
    t->patrol = to_bool(*v);
  }
  return true;
}

void BFoptions(std::int32_t flag, const tvalue& options) {
  if (flag < 0 || flag > world::maxbflags) return;
  world::tBflag& f = world::bflags[flag];
  titems list(options);
  for (const tvalue* entry = list.next(); entry != nullptr; entry = list.next()) {
    // Both tests are needed before listval->next is followed below. Items after the second are
    // ignored.
    if (entry->typ != vk_list || entry->listcount < 2) {
      runtime_error(akt_thread, "BFoptions list format error.");
      continue;
    }
    const std::int32_t option = to_int(entry->listval->value);
    const std::int32_t value = to_int(entry->listval->next->value);
    switch (option) {
      case 1:
      case 2:
      case 3:
        // -100 would divide by zero: the coefficient is left as it was.
        if (value == -100) {
          runtime_error(akt_thread, "BFoptions value -100 of option " + std::to_string(option) + " divides by zero.");
          break;
        }
        // The value is a percentage added to 100: 0 gives 100, 100 gives 50, 300 gives 25 and -50
        // gives 200. With -100 excluded the divisor is a whole number other than zero, so the
        // result stays within -10000..10000 and fits the 16 bits.
        f.prot[option] = static_cast<std::int16_t>(real_to_int(10000.0 / (double(value) + 100.0)));
        break;
      case 10: f.range = static_cast<std::int16_t>(value); break;
      case 20: f.height = static_cast<std::int16_t>(value); break;
      default: runtime_error(akt_thread, "BFoptions unknown option " + std::to_string(option) + "."); break;
    }
  }
  // Runs once after the list, even if no entry set the height; of several height entries the last
  // one counts.
  f.height = std::clamp<std::int16_t>(f.height, 0, 100);
}

// Only the three build forms write the result, the other orders leave it as it came. A number
// outside 111..170 and 566 sends nothing.
void run_order_builtin(std::int32_t number, bool append, tvalue& result, const tlist* units,
                       const std::int32_t* a) {
  // Append only ever switches the queue mode on; a plain Com built-in keeps what the script has
  // set. The cases leave by break so that the last line restores the value; a return among them
  // would leave later orders appending.
  const bool saved = VELMcomqueue;
  if (append) VELMcomqueue = true;
  if (number == kComCraneBuild) {
    set_int(result, impl_build_order(tbuild_order::crane, units, a[0], a[1], a[2], a[3]));
  } else if (number >= kFirstCom && number <= kLastCom) {
    // The row is found by position: 120 gives index 9, the row of ComEnterUnit. The rows must
    // therefore stay in number order without gaps.
    const torder& o = kOrders[std::size_t(number - kFirstCom)];
    switch (o.kind) {
      case tk::simple: impl_simple_command(units, o.letter); break;
      case tk::xy:
        if (target_hex(a[0], a[1])) impl_command_xy(units, o.letter, a[0], a[1]);
        break;
      case tk::unit: impl_command_unit(units, o.letter, a[0]); break;
      case tk::tame:
        if (target_hex(a[0], a[1])) impl_command_unit_xy(units, o.letter, 0, a[0], a[1]);
        break;
      case tk::unit_1: impl_command_unit_1(units, o.letter, a[0], a[1]); break;
      case tk::label: impl_command_1(units, o.letter, o.label, a[0]); break;
      // The script's argument is ignored and 0 sent, which is all that sets ComUpgrade apart from
      // ComUpgradeLab, as both share letter and label.
      case tk::zero: impl_command_1(units, o.letter, o.label, 0); break;
      case tk::four: impl_command_4(units, o.letter, o.label, a[0], a[1], a[2], a[3]); break;
      case tk::charge:
        // The hex is in a[0] and a[1] and the target unit in a[2], but the text puts the unit
        // first. Hex 10,20 and unit 7 with a delayed charge give " unit:0007  x:0010  y:0020 0 ".
        if (target_hex(a[0], a[1]))
          msg_wlou(units, o.letter,
                   " unit:" + w2s(a[2]) + "  x:" + w2s(a[0]) + "  y:" + w2s(a[1]) + " " + o.label + " ");
        break;
      case tk::teleport:
        if (target_hex(a[0], a[1]))
          msg_wlou(units, o.letter, " to:" + w2s(a[0]) + "," + w2s(a[1]) + "  par:" + w2s(a[2]) + " ");
        break;
      case tk::attack: ComSpecUnit(units, o.letter, a[0]); break;
      case tk::enter: command_enter(units, a[0]); break;
      case tk::link: command_link(units, a[0]); break;
      case tk::build: set_int(result, impl_build_order(tbuild_order::build, units, a[0], a[1], a[2], a[3])); break;
      case tk::behemoth:
        set_int(result, impl_build_order(tbuild_order::behemoth, units, a[0], a[1], a[2], a[3]));
        break;
      case tk::crane: break;
    }
  }
  VELMcomqueue = saved;
}

void register_orders_builtins() {
  register_range(std::make_integer_sequence<std::int32_t, kLastCom - kFirstCom + 1>{});
  set_velm_routine(kComCraneBuild, &order_routine<kComCraneBuild>);
  set_velm_routine(kAddComCraneBuild, &order_routine<kAddComCraneBuild>);
}

}  // namespace script
