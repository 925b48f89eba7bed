// The order interpreter: the message envelope, the unit list and the unit
// commands.
#include "simulation/umikrotasks_orders.h"

#include <array>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "foundation/plang.h"
#include "world/uscript_events.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/uareasel.h"
#include "world/ubases.h"
#include "world/ucommands.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_weapons.h"
#include "world/ulookups.h"
#include "world/upredicates.h"
#include "world/uview.h"
#include "world/u_unitgrid.h"

namespace simulation {


// ---- Field readers -------------------------------------------------------------------

bool TOrderReader::vezmi_z_prikazu_integer(std::size_t digits, std::int32_t& value) {
  // The first test keeps the subtraction from wrapping when a skip has moved index past the end. A
  // field cut short returns false with index and value unchanged, which is how the handlers notice
  // a truncated message before they act.
  if (index > text.size() || text.size() - index < digits) return false;
  // Digits are not validated: each character adds its code minus 48, in unsigned arithmetic so
  // that an overflow wraps instead of being undefined. "0012" gives 12, but a character below '0'
  // adds a negative amount, so the result can be below zero and callers have to check the range.
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < digits; ++i)
    v = v * 10u + std::uint32_t(std::int32_t(static_cast<unsigned char>(text[index + i])) - 48);
  index += digits;
  value = std::int32_t(v);
  return true;
}

std::int32_t TOrderReader::vezmi_z_prikazu_integerV() {
  // Reads digits up to the first other character and leaves index on it. With no digit at all the
  // result is 0 and index stays where it was, so this reader cannot report failure.
  std::uint32_t v = 0;
  while (index < text.size() && text[index] >= '0' && text[index] <= '9')
    v = v * 10u + std::uint32_t(text[index++] - '0');
  return std::int32_t(v);
}

bool TOrderReader::vezmi_z_prikazu_cas(bool variable, std::int32_t& value) {
  // The fixed form takes exactly six characters and can fail. The variable form takes whatever
  // digits are there and reports success even for none.
  if (!variable) return vezmi_z_prikazu_integer(6, value);
  value = vezmi_z_prikazu_integerV();
  return true;
}

bool TOrderReader::vezmi_z_prikazu_znak(unsigned char& c) {
  if (index >= text.size()) return false;
  // Kept unsigned because many command codes lie above 127; through a signed char, code 155 would
  // come out negative and miss its case label.
  c = static_cast<unsigned char>(text[index++]);
  return true;
}

namespace {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;
using world::as_building;
using world::as_human;
using world::as_vehicle;

constexpr char kModule[] = "UMikroTasks";

// Unit numbers start at 1, so 0 and anything above maxjednotek give nullptr. Every unit number
// taken from a message passes through here before it is used as an index.
TKQUnit* slot(std::int32_t n) { return n >= 1 && n <= world::maxjednotek ? world::jednotky[n] : nullptr; }

TKQUnit* on_hex(std::int32_t x, std::int32_t y) {
  // The map is indexed row first, [y][x], and the range check has to come before the access
  // because x and y come straight from a message.
  return world::valid_hex(x, y) ? world::hexes[y][x].jedn.get() : nullptr;
}

bool is_crate(const TKQUnit* u) { return u != nullptr && u->FTyp == world::typ_unit; }

// A human sitting in a building or a vehicle: that unit.
TKQUnit* container_of(const TKQUnit* u) {
  const TKQHuman* h = as_human(u);
  if (h == nullptr) return nullptr;
  // jeuvnitr may point at a unit that is neither building nor vehicle; such a holder does not
  // count and gives nullptr.
  return as_building(h->jeuvnitr) != nullptr || as_vehicle(h->jeuvnitr) != nullptr ? h->jeuvnitr.get() : nullptr;
}

enum class Voice : std::uint8_t {
  none,
  voice,  // the unit answers by chance
  once,   // the first human of the message always answers
  group,  // the group answer
  move,   // voice for one unit, the group answer for more
};

// How give treats one command. The handlers fill it by position, so the order of the fields
// matters: Rule{false, Voice::move, false, true} keeps the patrol loop, answers as for a move,
// replaces the list on '>' and may close a loop on '+'.
struct Rule {
  bool unpatrol = true;
  Voice voice = Voice::none;
  bool front = false;   // '>' puts the task first instead of replacing the list
  bool patrol = false;  // '+' may close a patrol loop
};

// What a command handler tells the envelope.
enum class Outcome : std::uint8_t {
  done,       // raise the Command event
  silent,     // done, no event
  malformed,  // the message is cut short: ignored, no event
};

// The state of one message while it is carried out. sel holds nsel valid numbers from the front.
// Told is shared by all units of the message and turns true once a unit has answered, so that
// later units are not forced to answer as well.
struct Order {
  explicit Order(std::string_view message) : r(message) {}
  TOrderReader r;
  unsigned char typ = 0;
  unsigned char code = 0;
  std::array<std::int32_t, max_order_units> sel{};
  std::int32_t nsel = 0;
  bool Told = false;
};

tukol* order_task(TKQUnit* u, unsigned char typ, bool front) {
  // '+' appends to the task list; '>' replaces the list, or puts the task first when front is set.
  // Any other type character gives nullptr, and the callers then leave the unit without a new
  // task.
  if (typ == '+') return pridej_dalsi_ukol(u, true);
  if (typ == '>') return front ? pridej_okamzity_ukol(u, true) : nahrad_ukoly_novym(u, true);
  return nullptr;
}

void respond(Order& o, TKQUnit* u, const tukol* t, Voice voice) {
  switch (voice) {
    case Voice::none:
      break;
    case Voice::voice:
      reaguj_na_ukol_common(u, t, false);
      break;
    case Voice::once: {
      // The last argument forces the answer while nobody has spoken. If this unit gives none, Told
      // stays false and the next unit is forced instead.
      const bool said = reaguj_na_ukol_common(u, t, !o.Told);
      o.Told = o.Told || said;
      break;
    }
    case Voice::group:
      reaguj_na_ukol_move_in_group(u, false);
      break;
    case Voice::move:
      // nsel counts the units left after read_unit_list has dropped work buildings. A soldier
      // listed before two labs in a move order therefore still answers as a single unit.
      if (o.nsel < 2)
        reaguj_na_ukol_common(u, t, false);
      else
        reaguj_na_ukol_move_in_group(u, false);
      break;
  }
}

// The per-unit pattern: unpatrol, the task by the type character, its
// fields, the voice, the patrol merge.  nullptr when the type creates none.
template <class Fill>
tukol* give(Order& o, TKQUnit* u, const Rule& rule, Fill&& fill) {
  // The loop is dissolved before the task is created, so the new task does not join it. This
  // happens even when the type character then yields no task.
  if (rule.unpatrol) UnpatrolLoop(u);
  tukol* t = order_task(u, o.typ, rule.front);
  if (t == nullptr) return nullptr;
  // fill has to run before respond, because the answer is given the finished task and needs its
  // kind and target.
  fill(*t);
  respond(o, u, t, rule.voice);
  if (rule.patrol && o.typ == '+') {
    // A target unit takes precedence over the hex: with a target the coordinates are passed as 0,
    // without one the number is passed as 0. An appended move to hex 12,34 is handed on as 0, 12,
    // 34 and a move to unit 7 as 7, 0, 0.
    const std::int32_t target = t->cilobj != nullptr ? t->cilobj->cislo : 0;
    Process_patrol(u, target, target != 0 ? 0 : t->cilxs, target != 0 ? 0 : t->cilys, t->druh);
  }
  return t;
}

tukol* give_kind(Order& o, TKQUnit* u, const Rule& rule, char kind) {
  return give(o, u, rule, [kind](tukol& t) { t.druh = kind; });
}

// The listed units in order, empty slots passed over.
template <class F>
void each_unit(Order& o, F&& f) {
  // Slots are looked up when their turn comes, not in advance. A number listed twice is handled
  // twice, which matters for commands that toggle or count.
  for (std::int32_t i = 0; i < o.nsel; ++i)
    if (TKQUnit* u = slot(o.sel[std::size_t(i)])) f(u);
}

void mark_info(const TKQUnit* u, bool icons) {
  // The panel is redrawn only for a selected unit; the command icons are refreshed as well when
  // the caller says they may have changed.
  if (u->selected == 0) return;
  world::info_zmeneno = true;
  if (icons) world::ikony_zmeneny = true;
}

// ---- Unit commands without a tail ----------------------------------------------------

bool simple_rule(unsigned char code, char& kind, Rule& rule) {
  // Translates command codes into task kinds. The two alphabets differ: code 'C' gives kind 'c',
  // 'n' gives 'D' and 'J' gives 'm'. Kinds are stored in tukol::druh, so a new command needs its
  // entry here and in execute. The rule is reset first because the caller's object is reused as
  // output.
  rule = Rule{};
  switch (code) {
    case '*': kind = '*'; rule.voice = Voice::once; return true;
    case 'C': kind = 'c'; rule.front = true; return true;
    case 'W': kind = 'w'; rule.front = true; return true;
    case 'F': case 'H': case '2': case '3': case '4': case 'I': case 'K': case 'Z': case 'u': case 'y': case 'z':
      kind = char(code);
      return true;
    case 'J': kind = 'm'; return true;
    case 'n': kind = 'D'; return true;
    case 141: kind = '\\'; return true;
    // The kind lies above 127, so where char is signed it is stored as a negative value. Code that
    // compares druh with it needs the same char cast.
    case 144: kind = char(131); return true;
    default: return false;
  }
}

void cmd_return(Order& o) {  // '#'
  each_unit(o, [&](TKQUnit* u) {
    give(o, u, Rule{true, Voice::once}, [u](tukol& t) {
      // The task starts as a plain move to the remembered hex and is raised to entering only if
      // the remembered slot still holds a building ('e') or a vehicle ('E') and the unit is a
      // human not already inside it.
      t.druh = 'M';
      t.cilxs = u->remx;
      t.cilys = u->remy;
      TKQUnit* r = slot(u->remunit);
      const TKQHuman* h = as_human(u);
      if (r == nullptr || h == nullptr || h->jeuvnitr == r) return;
      if (as_building(r) != nullptr) {
        t.druh = 'e';
        t.cilobj = r;
      } else if (as_vehicle(r) != nullptr) {
        t.druh = 'E';
        t.cilobj = r;
      }
    });
  });
}

void cmd_remember(Order& o) {  // '@'
  each_unit(o, [](TKQUnit* u) {
    // Stores the position and, for a human inside something, the number of its container, for
    // cmd_return to use. The 0 written otherwise erases a container remembered earlier; slot later
    // turns it into nullptr.
    u->remx = u->xs;
    u->remy = u->ys;
    const TKQUnit* in = container_of(u);
    u->remunit = in != nullptr ? std::uint16_t(in->cislo) : 0;
  });
}

void cmd_stop(Order& o) {  // 'S'
  each_unit(o, [](TKQUnit* u) {
    // The type character is not consulted, so '+' stops a unit just like '>'. The loop is
    // dissolved first, then the tasks are destroyed, and the present hex becomes the unit's home
    // position.
    UnpatrolLoop(u);
    destroy_unit_tasks(u);
    u->domovx = u->xs;
    u->domovy = u->ys;
    u->freemode = true;
    if (as_building(u) == nullptr) u->zavazeni = 3;
    world::info_zmeneno_test(u, false);
    // Capturing and staying invisible end at once.
    if (u->activity == world::act_capture || u->activity == world::act_invisible) {
      // With its tasks gone, the unit would otherwise remain in the old activity. The activity and
      // its phase counters are reset together and novacinnost marks the change.
      u->activity = 0;
      u->faze = 1;
      u->nfazi = 2;
      u->novacinnost = true;
    }
  });
}

void cmd_unload(Order& o) {  // 'U'
  each_unit(o, [&](TKQUnit* u) {
    const TKQHuman* h = as_human(u);
    TKQVehicle* v = h != nullptr ? as_vehicle(h->jeuvnitr) : nullptr;
    // A '>' order to a human in a vehicle goes to the vehicle: it gets the 'U' task in place of
    // its list, while the human gets no task. With '+', or outside a vehicle, the unit itself
    // receives the task.
    if (v != nullptr && o.typ == '>') {
      UnpatrolLoop(u);
      nahrad_ukoly_novym(v, true)->druh = 'U';
      return;
    }
    give_kind(o, u, Rule{}, 'U');
  });
}

void cmd_buildings_only(Order& o, char kind, bool unpatrol) {  // '_', 'x'
  each_unit(o, [&](TKQUnit* u) {
    // Units that are no buildings are passed over. With '>' the task goes ahead of the existing
    // list, so work already queued is kept.
    if (as_building(u) != nullptr) give_kind(o, u, Rule{unpatrol, Voice::none, true}, kind);
  });
}

void cmd_repeat(Order& o) {  // '~'
  each_unit(o, [](TKQUnit* u) {
    if (TKQBuilding* b = as_building(u);
        b != nullptr && b->ukol == nullptr && b->activity == world::act_factory_construct && b->crchassis != 0) {
      tukol* t = pridej_dalsi_ukol(b, true);
      t->druh = 'j';
      t->param1 = b->crengine * 256 + b->crchassis;
      t->param2 = b->crweapon * 256 + b->crcontrol;
    }
    // The test comes after the block above, so a task just added there counts. Units sitting in a
    // container do not patrol.
    if (u->ukol == nullptr || container_of(u) != nullptr) return;
    // The command is a toggle judged from the first task: a running loop is dissolved, any other
    // list becomes a loop.
    if (u->ukol->patrol)
      UnpatrolLoop(u);
    else
      PatrolLoop(u);
  });
}

Outcome no_tail(Order& o) {
  char kind = 0;
  Rule rule;
  if (simple_rule(o.code, kind, rule)) {
    each_unit(o, [&](TKQUnit* u) { give_kind(o, u, rule, kind); });
    return Outcome::done;
  }
  switch (o.code) {
    case '#': cmd_return(o); break;
    case '@': cmd_remember(o); break;
    case 'S': cmd_stop(o); break;
    case 'U': cmd_unload(o); break;
    case '_': cmd_buildings_only(o, '_', false); break;
    case 'x': cmd_buildings_only(o, 'x', true); break;
    case '~': cmd_repeat(o); break;
    case 142:
      each_unit(o, [&](TKQUnit* u) {
        give(o, u, Rule{}, [](tukol& t) {
          // Same kind as the plain 'I' command; param1 = 1 is what tells the two apart.
          t.druh = 'I';
          t.param1 = 1;
        });
      });
      break;
    default:
      return Outcome::malformed;  // not reached: no_tail is asked only for its codes
  }
  return Outcome::done;
}

// ---- Unit commands with a hex target ---------------------------------------------------

bool read_hex(TOrderReader& r, std::int32_t skip_before, std::int32_t& x, std::int32_t& y) {
  // Skips the separators, then reads x, one separator, and y. A skip cannot fail by itself;
  // running past the end shows up in the next read. On failure x may already be set, so callers
  // must drop both values.
  r.skip(std::size_t(skip_before));
  if (!r.vezmi_z_prikazu_cislo(x)) return false;
  r.skip(1);
  return r.vezmi_z_prikazu_cislo(y);
}

Outcome hex_target(Order& o) {
  std::int32_t x = 0, y = 0;
  // The whole tail is read before a unit is touched, so a truncated message changes nothing. The
  // other handlers keep the same order.
  if (!read_hex(o.r, 4, x, y)) return Outcome::malformed;
  const auto at = [&](char kind) {
    return [kind, x, y](tukol& t) {
      t.druh = kind;
      t.cilxs = x;
      t.cilys = y;
    };
  };
  // Looked up once, so all units of the message see the same occupant. It is nullptr for an empty
  // hex and for coordinates outside the map.
  TKQUnit* there = on_hex(x, y);
  each_unit(o, [&](TKQUnit* u) {
    switch (o.code) {
      case 'M':
      case 'd':
        give(o, u, Rule{false, Voice::move, false, true}, at('M'));
        break;
      case 'a':
        give(o, u, Rule{false, Voice::voice, false, true}, at('a'));
        break;
      case '%':
      case '&':
      case 'g':
        give(o, u, Rule{true, Voice::voice}, at(char(o.code)));
        break;
      case 'G':
        give(o, u, Rule{true, Voice::voice}, [&](tukol& t) {
          at('G')(t);
          // The building standing there is attached as the target object; any other occupant
          // leaves the task with the bare hex.
          if (as_building(there) != nullptr) t.cilobj = there;
        });
        break;
      case 'N':
        give(o, u, Rule{true, Voice::voice}, at('C'));
        break;
      case '/':
        give(o, u, Rule{false, Voice::none}, at('R'));
        break;
      case '|':
        give(o, u, Rule{true, Voice::voice}, [&](tukol& t) {
          at('|')(t);
          // With a crate on the hex the order turns into an attack on that crate; otherwise it
          // stays a '|' task on the ground.
          if (is_crate(there)) {
            t.druh = 'A';
            t.cilobj = there;
          }
        });
        break;
      case 'c':
        give(o, u, Rule{true, Voice::voice}, [&](tukol& t) {
          // Task kind 's' for a crate pickup or search at the hex: param1 carries the type of a
          // crate lying there, or 0. The unit's own transport target is cleared in the same step.
          at('s')(t);
          t.param1 = 0;
          t.param2 = 0;
          u->transport = nullptr;
          if (is_crate(there)) t.param1 = there->CrateType;
        });
        break;
      default:
        break;
    }
  });
  return Outcome::done;
}

// Hex target and a parameter: '7' '9', 'V' '6', 'X' 'f', 'e' 'L', 'q', 140 '}'.
Outcome hex_param(Order& o) {
  std::int32_t x = 0, y = 0, p = 0;
  if (!read_hex(o.r, 4, x, y)) return Outcome::malformed;
  o.r.skip(6);
  if (!o.r.vezmi_z_prikazu_cislo(p)) return Outcome::malformed;
  const Rule rule{true, Voice::voice};
  char kind = 0;
  switch (o.code) {
    case '7': kind = '9'; break;
    case 'V': kind = '6'; break;
    case 'X': kind = 'f'; break;
    case 'e': case 'q': kind = 'L'; break;
    default: kind = '}'; break;  // 140
  }
  std::int32_t behemoth = -1;  // looked up for the first unit that gets the task
  each_unit(o, [&](TKQUnit* u) {
    TKQUnit* to = u;
    // For 'q' the roles are swapped: the parameter names the unit that gets the task, and the
    // listed unit's number goes into param1. For hex 3,4, listed unit 5 and parameter 9, unit 9
    // receives the task with param1 = 5.
    if (o.code == 'q') {
      to = slot(p);
      if (to == nullptr) return;
    }
    give(o, to, rule, [&](tukol& t) {
      t.druh = kind;
      t.cilxs = x;
      t.cilys = y;
      t.cilobj = nullptr;
      t.param1 = p;
      if (o.code == 'X') {
        // The negative start value means the type has not been looked up yet, so the search is
        // skipped when no unit gets the task. For 'X' the building found takes param1 and the
        // message parameter moves to param2.
        if (behemoth < 0) behemoth = world::find_building(world::b_behemoth, 3);
        t.param1 = behemoth;
        t.param2 = p;
      } else if (o.code == 'q') {
        t.param1 = u->cislo;
      }
    });
  });
  return Outcome::done;
}

// ---- Unit commands with a target unit -------------------------------------------------

char target_kind(unsigned char code) {
  // Command code to task kind for commands that simply aim at a unit. Letters are easy to confuse:
  // command 'l' gives kind 'd', while kind 'l' comes from command 'L' in unit_target. The 0 is not
  // reached from there, since each code execute sends that is missing here has its own case.
  switch (code) {
    case '6': return '8';
    case 'E': case 'O': case 'Q': case 'Y': case ']': case 'v': return char(code);
    case 'h': return 'k';
    case 'l': return 'd';
    case 't': return 'n';
    case 130: return 'M';
    case 132: return 't';
    case 134: return 'h';
    case 135: return 'e';
    case 136: return 'v';
    case 137: return 'q';
    case 138: return 'X';
    case 139: return '5';
    case 143: return char(130);
    default: return 0;
  }
}

// The kind of 'D' and 'm': the first command the unit can carry out on the
// target, else the click default ('D') or a move ('m').
void default_action(const Order& o, TKQUnit* u, TKQUnit* target, tukol& t) {
  using namespace world;
  const bool add = o.typ == '+';
  const auto can = [&](TCommands c) { return UnitCanProcessCommand(u, target, c, add, true); };
  t.cilobj = target;
  // The order of the tests is the priority: the first possible command wins. A unit that can both
  // push and enter the target gets 't', not 'E'.
  if (can(com_push)) t.druh = 't';
  else if (can(com_Transfer)) t.druh = '5';
  else if (can(com_enter)) t.druh = 'E';
  else if (can(com_pomstav)) t.druh = 'h';
  else if (can(com_unload)) t.druh = 'v';
  else if (can(com_refuelling)) t.druh = 'X';
  else if (can(com_teleport)) t.druh = 'q';
  else if (can(com_transport)) {
    t.druh = '<';
    t.param1 = 0;
  } else if (can(com_enter_building)) {
    t.druh = 'e';
    // For a click on a building of the unit's own side that has a transport target set, a unit of
    // class 2 gets the transport task instead of entering. The explicit move 'm' keeps entering.
    if (o.code == 'D' && target->transport != nullptr && get_class_type(*u) == 2 && u->strana == target->strana) {
      t.druh = '<';
      t.param1 = 0;
    }
  } else if (o.code == 'm') {
    t.druh = 'M';
  } else {
    switch (GetDefaultCommand(u, target, add)) {
      case com_attack: t.druh = 'A'; break;
      case com_heal: t.druh = 'l'; break;
      case com_repair: t.druh = 'r'; break;
      case com_repair_building: t.druh = 'o'; break;
      case com_tame:
      case com_TameAnimal:
        t.druh = 'T';
        t.cilxs = target->xs;
        t.cilys = target->ys;
        break;
      case com_refuel: t.druh = 'O'; break;
      default: t.druh = 'M'; break;
    }
  }
}

Outcome unit_target(Order& o) {
  std::int32_t tn = 0;
  o.r.skip(6);
  if (!o.r.vezmi_z_prikazu_cislo(tn)) return Outcome::malformed;
  TKQUnit* target = slot(tn);
  // A target that is gone or off the map is not an error, since it may have vanished while the
  // order was travelling. No task is given and no Command event is raised.
  if (target == nullptr || !target->placed) return Outcome::silent;
  const Rule voiced{true, Voice::voice};
  each_unit(o, [&](TKQUnit* u) {
    const auto aim = [&](char kind) {
      return [kind, target](tukol& t) {
        t.druh = kind;
        t.cilobj = target;
      };
    };
    switch (o.code) {
      case 'A':
        if (u == target) return;
        give(o, u, voiced, [&](tukol& t) {
          t.druh = 'A';
          // A human inside a building or vehicle cannot be aimed at directly, so the attack is
          // turned on the container.
          TKQUnit* in = as_human(target) != nullptr ? as_human(target)->jeuvnitr.get() : nullptr;
          t.cilobj = in != nullptr && (as_building(in) != nullptr || as_vehicle(in) != nullptr) ? in : target;
        });
        return;
      case 'L':
        if (u != target) give(o, u, voiced, aim('l'));
        return;
      case 'R':
        if (u != target) give(o, u, voiced, aim('r'));
        return;
      case 'r':
        // A building still under construction is helped along with kind 'h'; a finished one is
        // repaired with kind 'o'.
        if (u != target) give(o, u, voiced, aim(target->activity == world::act_build ? 'h' : 'o'));
        return;
      case '\\':
        give(o, u, Rule{false, Voice::none}, aim('R'));
        return;
      case 'D':
      case 'm':
        give(o, u, Rule{false, Voice::voice, false, true},
             [&](tukol& t) { default_action(o, u, target, t); });
        return;
      default:
        break;
    }
    if (u == target) return;
    // Looked up from the ordering unit's side toward the target's side; attitudes are stored per
    // direction, so swapping the indices would ask the other side's opinion.
    if (o.code == 'Q' && world::attitudes[u->strana][target->strana] != world::attitude_friend) return;
    // Only code 130, which becomes a move to the target, may close a patrol loop.
    give(o, u, Rule{true, Voice::voice, false, o.code == 130}, aim(target_kind(o.code)));
  });
  return Outcome::done;
}

// '5' and '<': an optional target unit and a parameter.
Outcome unit_param(Order& o) {
  std::int32_t tn = 0, p = 0;
  o.r.skip(6);
  if (!o.r.vezmi_z_prikazu_cislo(tn)) return Outcome::malformed;
  o.r.skip(6);
  if (!o.r.vezmi_z_prikazu_cislo(p)) return Outcome::malformed;
  // Number 0 means no target and still gives the task, with a null cilobj; only the parameter then
  // describes it. Unlike in unit_target, the target need not be on the map.
  TKQUnit* target = tn > 0 ? slot(tn) : nullptr;
  const char kind = o.code == '5' ? '7' : '<';
  each_unit(o, [&](TKQUnit* u) {
    if (u == target) return;
    give(o, u, Rule{true, Voice::voice}, [&](tukol& t) {
      t.druh = kind;
      t.cilobj = target;
      t.param1 = p;
    });
  });
  return Outcome::done;
}

// ---- Other unit commands ------------------------------------------------------------

TKQUnit* placed_unit(std::int32_t n) {
  TKQUnit* u = n > 0 ? slot(n) : nullptr;
  // Returns nullptr also for a unit that exists but is off the map. The callers still give the
  // task then, aimed at the hex from the message.
  return u != nullptr && u->placed ? u : nullptr;
}

Outcome cmd_tame(Order& o) {  // 'T'
  std::int32_t tn = 0, x = 0, y = 0;
  o.r.skip(6);
  // The fields are read left to right, and the short circuit stops at the first one missing, so
  // the hex is not read from a wrong position.
  if (!o.r.vezmi_z_prikazu_cislo(tn) || !read_hex(o.r, 5, x, y)) return Outcome::malformed;
  TKQUnit* target = placed_unit(tn);
  each_unit(o, [&](TKQUnit* u) {
    give(o, u, Rule{true, Voice::voice}, [&](tukol& t) {
      t.druh = 'T';
      t.cilxs = x;
      t.cilys = y;
      t.cilobj = target;
    });
  });
  return Outcome::done;
}

Outcome cmd_p(Order& o) {  // 'p'
  std::int32_t tn = 0, x = 0, y = 0;
  unsigned char f = 0;
  o.r.skip(6);
  if (!o.r.vezmi_z_prikazu_cislo(tn)) return Outcome::malformed;
  o.r.skip(4);
  if (!o.r.vezmi_z_prikazu_cislo(x)) return Outcome::malformed;
  o.r.skip(4);
  if (!o.r.vezmi_z_prikazu_cislo(y)) return Outcome::malformed;
  o.r.skip(1);
  if (!o.r.vezmi_z_prikazu_znak(f)) return Outcome::malformed;
  TKQUnit* target = placed_unit(tn);
  each_unit(o, [&](TKQUnit* u) {
    give(o, u, Rule{true, Voice::once}, [&](tukol& t) {
      t.druh = 'p';
      t.cilxs = x;
      t.cilys = y;
      t.cilobj = target;
      // Only the character '1' sets the flag; anything else counts as 0.
      t.param1 = f == '1' ? 1 : 0;
    });
  });
  return Outcome::done;
}

Outcome cmd_area(Order& o) {  // 'k'
  std::int32_t a = 0;
  o.r.skip(6);
  if (!o.r.vezmi_z_prikazu_cislo(a)) return Outcome::malformed;
  // Area numbers run from 1 to nareas. Another number is ignored without an event, before any task
  // can carry it as an index.
  if (a < 1 || a > world::nareas) return Outcome::silent;
  each_unit(o, [&](TKQUnit* u) {
    give(o, u, Rule{true, Voice::voice}, [a](tukol& t) {
      // A move with hex 0,0 and the area number in param2: the zero coordinates have to be
      // written, as the target is the area and not a hex.
      t.druh = 'M';
      t.cilxs = 0;
      t.cilys = 0;
      t.param2 = a;
    });
  });
  return Outcome::done;
}

Outcome cmd_build(Order& o) {  // 'B'
  std::int32_t x = 0, y = 0, b = 0, s = 0;
  if (!read_hex(o.r, 4, x, y)) return Outcome::malformed;
  o.r.skip(8);
  if (!o.r.vezmi_z_prikazu_cislo(b)) return Outcome::malformed;
  o.r.skip(1);
  if (!o.r.vezmi_z_prikazu_cislo(s)) return Outcome::malformed;
  each_unit(o, [&](TKQUnit* u) {
    give(o, u, Rule{true, Voice::voice}, [&](tukol& t) {
      // The human's task duration is cleared so that building starts from zero and not from the
      // time spent on earlier work.
      if (TKQHuman* h = as_human(u)) h->TrvaniUkolu = 0;
      t.druh = 'B';
      t.cilxs = x;
      t.cilys = y;
      t.param1 = std::uint8_t(b);  // single bytes: building type, direction
      t.param2 = std::uint8_t(s);
    });
  });
  return Outcome::done;
}

// The commands whose tail is one parameter after `skip` characters.
Outcome one_param(Order& o, std::size_t skip) {
  std::int32_t p = 0;
  o.r.skip(skip);
  if (!o.r.vezmi_z_prikazu_cislo(p)) return Outcome::malformed;
  // Most of these commands store a single byte, so 258 becomes 2. Only 's' keeps the full number
  // p.
  const std::uint8_t byte = std::uint8_t(p);
  each_unit(o, [&](TKQUnit* u) {
    switch (o.code) {
      case 'b':
        if (give(o, u, Rule{}, [byte](tukol& t) {
              t.druh = 'b';
              t.param1 = byte;
            }) != nullptr)
          mark_info(u, false);
        break;
      case 'i': {
        // Buildings get 'i' with the parameter; other units get '[' without one, and their panel
        // is not marked for redrawing.
        const bool building = as_building(u) != nullptr;
        if (give(o, u, Rule{true, Voice::once}, [&](tukol& t) {
              t.druh = building ? 'i' : '[';
              if (building) t.param1 = byte;
            }) != nullptr &&
            building)
          mark_info(u, true);
        break;
      }
      case 'P':
        // A building takes this task only as an appended one; a '>' order leaves its current list
        // alone.
        if (as_building(u) == nullptr || o.typ == '+')
          give(o, u, Rule{}, [byte](tukol& t) {
            t.druh = '!';
            t.param1 = byte;
          });
        break;
      case ';':
      case '-':
        give(o, u, Rule{false}, [&](tukol& t) {
          t.druh = char(o.code);
          t.param1 = byte;
        });
        break;
      case 's':
        give(o, u, Rule{}, [p](tukol& t) {
          t.druh = 'S';
          t.param1 = p;
        });
        break;
      case 'w':
        give(o, u, Rule{false}, [byte](tukol& t) {
          t.druh = 'W';
          t.param1 = 0;
          // The byte goes into the upper half of param2, where cmd_construct puts the weapon: 3 is
          // stored as 768.
          t.param2 = byte * 256;
        });
        break;
      default:
        break;
    }
  });
  return Outcome::done;
}

// The factory cannot pay for the vehicle: the local player is told.
void tell_no_material(TKQBuilding& b) {
  // Runs on every peer, but only the one playing this side shows the hint. The flash time comes
  // from the view's millisecond clock and not from the tick, so it differs between machines.
  if (b.strana != world::ktery_hrac) return;
  world::view().AddHint(foundation::LangGetString(455), 10000, 0, b.xs, b.ys);
  world::SetInterfaceHint(b.strana, 455, 3000, false);
  b.FlashState[4] = std::uint32_t(world::view().clock_ms()) + 1000u;
}

Outcome cmd_construct(Order& o) {  // 'j'
  std::int32_t c = 0, e = 0, k = 0, w = 0;
  o.r.skip(6);
  if (!o.r.vezmi_z_prikazu_cislo(c)) return Outcome::malformed;
  o.r.skip(1);
  if (!o.r.vezmi_z_prikazu_cislo(e)) return Outcome::malformed;
  o.r.skip(1);
  if (!o.r.vezmi_z_prikazu_cislo(k)) return Outcome::malformed;
  o.r.skip(1);
  if (!o.r.vezmi_z_prikazu_cislo(w)) return Outcome::malformed;
  // Both are cut to a byte before the checks, so the rules and the price are tested on the same
  // values that are later packed into the task.
  const std::int32_t chassis = std::uint8_t(c), engine = std::uint8_t(e);  // single bytes
  // A vehicle the rules cannot build is made nowhere: the interface offers
  // only buildable ones, and an empty chassis entry would make a vehicle
  // without size or defence.  Chassis 0 changes a weapon.
  if (chassis != 0 && !world::buildable_vehicle(chassis, engine, k, w)) return Outcome::silent;
  each_unit(o, [&](TKQUnit* u) {
    UnpatrolLoop(u);
    TKQBuilding* b = as_building(u);
    // The price is only tested for an immediate order, and only in a workshop or factory. A '+'
    // order is queued without this test. The refused building keeps its task list, though its
    // patrol loop is already dissolved.
    if (b != nullptr && o.typ == '>') {
      const std::int32_t kind = world::get_kind(b->druh);
      if ((kind == world::b_workshop || kind == world::b_factory) &&
          !world::test_odecti_cenu_vozidla(chassis, engine, k, b->base, w)) {
        tell_no_material(*b);
        UnpatrolLoop(u);
        return;
      }
    }
    const tukol* t = give(o, u, Rule{false}, [&](tukol& task) {
      // A unit that is no building gets '[' and none of the vehicle data.
      if (b == nullptr) {
        task.druh = '[';
        return;
      }
      task.druh = 'j';
      // Two bytes per parameter: engine 2 with chassis 3 gives 515, weapon 4 with control 1 gives
      // 1025. cmd_repeat builds the same packing, so both have to change together.
      task.param1 = engine * 256 + chassis;
      task.param2 = w * 256 + k;
    });
    if (t != nullptr && b != nullptr) mark_info(u, true);
    UnpatrolLoop(u);
  });
  return Outcome::done;
}

Outcome cmd_option(Order& o) {  // 'o'
  std::int32_t opt = 0, v = 0;
  o.r.skip(4);
  if (!o.r.vezmi_z_prikazu_cislo(opt)) return Outcome::malformed;
  o.r.skip(1);
  if (!o.r.vezmi_z_prikazu_cislo(v)) return Outcome::malformed;
  // The range is checked before opt indexes the option arrays. The result is done, so the Command
  // event is raised although nothing changes.
  if (opt < world::OT_CombatCmb || opt > world::OT_OPTIONTYPE_END) return Outcome::done;  // no such switch
  const std::uint8_t value = std::uint8_t(v);
  each_unit(o, [&](TKQUnit* u) {
    // The global switch itself is stored with the unit. While it is 1, other options go to the
    // table of the unit's side instead of the unit, and thereby change the setting shared through
    // that table. The side is checked against 8 before it is used as an index.
    if (opt == world::OT_GlobalSwitch)
      u->options[world::OT_GlobalSwitch] = value;
    else if (u->options[world::OT_GlobalSwitch] == 1) {
      if (u->strana <= 8) world::goptions[u->strana][opt] = value;
    } else
      u->options[opt] = value;
  });
  return Outcome::done;
}

Outcome cmd_side(Order& o) {  // '0' '1' '8' '9'
  std::int32_t side = 0;
  o.r.skip(5);
  if (!o.r.vezmi_z_prikazu_cislo(side)) return Outcome::malformed;
  each_unit(o, [&](TKQUnit* u) {
    switch (o.code) {
      case '0':
        // The counter follows the local player's selection only, so it differs between peers. The
        // test for > 0 keeps a surplus deselect from taking it below zero.
        if (side == world::ktery_hrac && u->SelectedCount > 0) --u->SelectedCount;
        break;
      case '1':
        if (side == world::ktery_hrac) ++u->SelectedCount;
        break;
      default: {
        if (side < 0 || side > 8) break;  // no such side
        std::int16_t& n = u->Nevhodnost_cile[side];
        // '8' switches between 0 and -1, with any nonzero value going to 0. '9' switches between
        // -2 and -1: starting from 0, repeated '9' orders give -2, -1, -2.
        if (o.code == '8')
          n = n != 0 ? 0 : -1;
        else
          n = n == -2 ? -1 : -2;
        // Has to follow the change, so that the unit grid takes note of the unit with its new
        // value.
        world::unitgrid_note(*u);
        break;
      }
    }
  });
  return Outcome::done;
}

// 'f': every entry names its unit and its hex; the common list is not read.
Outcome cmd_formation(Order& o, std::int32_t n) {
  struct Entry {
    std::int32_t u, x, y;
  };
  // All entries are collected first. If the message ends inside the third entry, the first two
  // units are not moved either.
  std::vector<Entry> entries;
  o.r.skip(1);
  for (std::int32_t i = 0; i < n; ++i) {
    Entry e{};
    if (!o.r.vezmi_z_prikazu_cislo(e.u) || !read_hex(o.r, 1, e.x, e.y)) return Outcome::malformed;
    o.r.skip(2);
    entries.push_back(e);
  }
  for (const Entry& e : entries) {
    TKQUnit* u = e.u > 0 ? slot(e.u) : nullptr;
    if (u == nullptr) continue;
    UnpatrolLoop(u);
    // front is false, so '>' replaces the list. The task is built here and not through give,
    // because every unit has its own hex, and no patrol loop is closed on '+'.
    tukol* t = order_task(u, o.typ, false);
    if (t == nullptr) continue;
    t->druh = 'M';
    t->cilxs = e.x;
    t->cilys = e.y;
    const bool said = reaguj_na_ukol_move_in_group(u, !o.Told);
    o.Told = o.Told || said;
  }
  return Outcome::done;
}

// The unit list: a separator and 4 digits per entry.  From the second entry
// on, work buildings drop out of commands that are not theirs.
bool read_unit_list(Order& o, std::int32_t n) {
  // The commands that work buildings may receive as part of a group; for other codes they are
  // dropped by the loop below.
  const auto keeps_work_buildings = [](unsigned char c) {
    switch (c) {
      case '7': case '8': case '9': case '_': case 'b': case 'i': case 'j': case 'w': case 'x': case '~': case 144:
        return true;
      default:
        return false;
    }
  };
  // Entries are packed to the front of sel without gaps. The caller has already limited n to
  // max_order_units, so kept cannot run past the array.
  std::int32_t kept = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t number = 0;
    o.r.skip(1);
    if (!o.r.vezmi_z_prikazu_cislo(number)) return false;
    // i is the position in the message, so the first entry is kept whatever it is. A move order
    // listing a lab and then a soldier keeps both; listing the soldier first drops the lab.
    if (i > 0 && !keeps_work_buildings(o.code)) {
      if (const TKQBuilding* b = as_building(slot(number))) {
        const std::int32_t k = world::get_kind(b->druh);
        if (k == world::b_workshop || k == world::b_factory || k == world::b_lab || k == world::b_lab_half ||
            k == world::b_lab_full)
          continue;
      }
    }
    o.sel[std::size_t(kept++)] = number;
  }
  o.nsel = kept;
  return true;
}

void raise_command(unsigned char code) { world::events::VELM_event1(world::events::SE_Command, code); }

// A script command cut short, or with an invalid number, raises no event.
Outcome script_command(Order& o, bool (*routine)(std::string_view, std::size_t)) {
  // These messages carry "0000" as their count, so the unit list read before is empty and the
  // index already stands behind it, where the routine expects it.
  return routine(o.r.text, o.r.index) ? Outcome::done : Outcome::malformed;
}

Outcome execute(Order& o, std::int32_t count) {
  // Sends each code to the handler that knows the layout of its tail. The groups have to match the
  // switches inside the handlers: a code added here but not there would reach a default branch.
  switch (o.code) {
    case '#': case '*': case '@': case 'C': case 'W': case 'F': case 'H': case 'S': case 'U': case '_': case 'x':
    case '2': case '3': case '4': case 'I': case 'K': case 'Z': case 'u': case 'y': case 'z': case 'J': case 'n':
    case 141: case 142: case 144: case '~':
      return no_tail(o);
    case 'M': case 'd': case 'a': case '%': case '&': case 'G': case 'g': case 'N': case '/': case '|': case 'c':
      return hex_target(o);
    case '7': case 'V': case 'X': case 'e': case 'q': case 140:
      return hex_param(o);
    case '6': case 'E': case 'O': case 'Q': case 'Y': case ']': case 'h': case 'l': case 't': case 'v': case 130:
    case 132: case 134: case 135: case 136: case 137: case 138: case 139: case 143: case 'A': case 'L': case 'R':
    case 'r': case '\\': case 'D': case 'm':
      return unit_target(o);
    case '5': case '<':
      return unit_param(o);
    case 'T': return cmd_tame(o);
    case 'p': return cmd_p(o);
    case 'k': return cmd_area(o);
    case 'B': return cmd_build(o);
    // The same handler serves both groups, but the parameter sits behind 8 characters here and
    // behind 6 in the next group.
    case 'b': case '-': case 'w': return one_param(o, 8);
    case 'i': case 'P': case ';': case 's': return one_param(o, 6);
    case 'j': return cmd_construct(o);
    case 'o': return cmd_option(o);
    case '0': case '1': case '8': case '9': return cmd_side(o);
    case 'f': return cmd_formation(o, count);
    case 155: return script_command(o, process_command_custom);
    case 158: return script_command(o, process_command_luatext);
    case 159: return script_command(o, process_command_luacustom);
    case 156: return Outcome::silent;
    default:
      // The event is raised here, ahead of a possible exception, and the silent result keeps the
      // envelope from raising it a second time.
      raise_command(o.code);  // raised for an unknown code too
      if (foundation::assertions_enabled)
        throw foundation::Exception("Assertion failure (" + std::string(kModule) + ", line " +
                                    std::to_string(__LINE__) + "): unknown command");
      return Outcome::silent;
  }
}

}  // namespace

void zpracuj_novy_prikaz(std::string_view message) {
  // Cut before anything else, so the log, the replay and the reader all work on the same text.
  const std::string_view msg = message.substr(0, kMaxOrderMessage);
  if (world::Multiplayer)
    foundation::DebugLog(foundation::LOG_MULTI2, std::to_string(tick) + " \"" + std::string(msg) + "\"");
  // Recorded before it is interpreted, so a message that is then ignored is in the replay too.
  // During playback nothing is added, as the orders come from the recording itself.
  if (!ReplayPlaying) ReplayAddExecuted(msg);

  // For "120>M0001_0005____0012_0034" the reader takes tick 120, type '>', code 'M', a count of 1
  // and unit 5; hex_target then skips four characters and reads hex 12,34.
  Order o(msg);
  std::int32_t ignored_tick = 0;
  // The tick is read only to move past it; the order is carried out now, whatever the number says.
  o.r.vezmi_z_prikazu_cas(true, ignored_tick);
  if (!o.r.vezmi_z_prikazu_znak(o.typ)) return;
  // These two types have no command code or unit list, so they branch off before the next
  // character is taken as a code.
  if (o.typ == 'P' || o.typ == '&') {
    if (o.typ == 'P')
      handlePings(msg, o.r.index);
    else
      globalni_prikaz(msg, o.r.index);
    return;
  }

  if (!o.r.vezmi_z_prikazu_znak(o.code)) return;
  // These codes carry their own fields where a unit order has its count, so they must leave before
  // the count is read. They raise no Command event here.
  switch (o.code) {
    case ':': return process_multiplayer_crc(msg, o.r.index);
    case '+': return diplomacy_change(msg, o.r.index);
    case 157: return diplomacy_request(msg, o.r.index);
    case 149: return player_option(msg, o.r.index);
    default: break;
  }

  std::int32_t count = 0;
  // The upper limit protects the fixed array in Order. A count above it rejects the whole message;
  // it is not shortened to fit.
  if (!o.r.vezmi_z_prikazu_cislo(count) || count > max_order_units) return;  // ignored
  if (count < 0) count = 0;
  if (o.code != 'f') {
    if (!read_unit_list(o, count)) return;
  } else {
    // The entries of 'f' are read by cmd_formation itself, so sel stays empty and only the number
    // is noted.
    o.nsel = count;
  }
  // The event comes after the tasks have been given, so a script reacting to it finds the units
  // with their new orders.
  if (execute(o, count) == Outcome::done) raise_command(o.code);
}

}  // namespace simulation
