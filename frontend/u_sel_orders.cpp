/*
 * Builds order texts by joining a head (tick, mode sign, code byte), a unit part and a tail of
 * keyword arguments, and queues each with msg_add. GenMessage packs a pointer command into an
 * Order, tests the target or the hex, picks the code and adds the marker; the gen_msg_ builders it
 * uses can also be called directly. send covers the selection by asking object_of_command for one
 * page of units at a time. The selection, ActiveUnit and the building preview bc are read at the
 * moment of the call, so they must be set beforehand.
 */
#include "frontend/u_sel_orders.h"

#include "drawing/u_overlay.h"
#include "frontend/artefacticon.h"
#include "frontend/selection_seam.h"
#include "frontend/wndmsg.h"
#include "pictures/u_drawdat.h"
#include "simulation/gameengine.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/udatstr.h"
#include "world/ulookups.h"
#include "world/upredicates.h"

namespace frontend {

namespace {

using simulation::w2s;
using world::TKQUnit;

constexpr std::int32_t kUnitsPerMessage = 40;
// Forty four-digit numbers with their commas take 4 + 39 * 5 = 199 characters, so the unit count
// stops such a list first; this limit matters for longer numbers or a larger max_count.
constexpr std::size_t kListLimit = 220;
// The formation builder counts entries, not characters. An entry such as 0017(0100,0037) has 15,
// so 14 of them with commas take 223; with 8 for the head and 5 for the count that is 236, below
// 255. A longer entry format needs a smaller group.
constexpr std::int32_t kFormationGroup = 14;

std::string head_of(std::uint8_t code, bool shift) {
  std::string m = simulation::t2s(simulation::tick);
  m += shift ? '+' : '>';
  m += char(code);
  return m;
}

// Keeps the low 8 bits: -1 goes out as 255 and 300 as 44.
std::string w2s_byte(std::int32_t v) { return w2s(v & 0xFF); }
// Each of these tails opens and closes with a blank, so two joined tails have two blanks between
// them: " unit:0017  to:0100,0037 ".
std::string unit_tail(std::int32_t n) { return " unit:" + w2s(n) + " "; }
std::string xy_tail(std::int32_t x, std::int32_t y) { return " to:" + w2s(x) + "," + w2s(y) + " "; }
std::string par_tail(std::int32_t par) { return " par:" + w2s(par) + " "; }

// Room left for the unit numbers of a message of this head and tail; the
// unit part adds the count and its colon.
std::size_t list_budget(const std::string& head, const std::string& tail) {
  // The 5 is a four-digit count and its colon. A move has a head of 8 and a tail of 14, which
  // leaves 255 - 27 = 228. The comparison comes before the subtraction because an unsigned result
  // below zero would wrap to a huge budget.
  const std::size_t fixed = head.size() + 5 + tail.size();
  return fixed >= simulation::kMaxOrderMessage ? 0 : simulation::kMaxOrderMessage - fixed;
}

// The messages of the selection for this code and tail: all pages, or only
// the first.
void send(std::uint8_t code, bool ctrl, bool shift, const std::string& tail, bool paged) {
  const std::string head = head_of(code, shift);
  const std::size_t budget = list_budget(head, tail);
  std::int32_t from = 1;
  // With 45 controllable units the first pass takes 40 and sets `from` to 41, the second takes 5
  // and sets it to -1, which ends the loop.
  do {
    const std::string units = object_of_command(ctrl, from, kUnitsPerMessage, budget);
    // No message goes out without units. This happens when nothing controllable is selected, when
    // the tail leaves no room, or when a full page turns out to have been the last.
    if (units.empty()) return;
    simulation::msg_add(head + units + tail, false);
  } while (paged && from > 0);
}

TKQUnit* unit_of(std::int32_t n) { return world::unit_by_number(n); }
// The null test comes first, so a failed lookup can be passed in directly; a true result also
// covers the static_cast to the class of that kind that callers make next.
bool is_kind(const TKQUnit* u, std::uint8_t kind) { return u != nullptr && u->FTyp == kind; }
TKQUnit* crate_at(std::int32_t x, std::int32_t y) {
  TKQUnit* u = world::unit_at(x, y);
  return is_kind(u, world::typ_unit) ? u : nullptr;
}

}  // namespace

bool unit_can_be_controlled(const TKQUnit* unit) {
  return unit != nullptr && unit->placed && unit->selected == 1 &&
         (unit->strana == world::ktery_hrac || world::ktery_hrac == 0);
}

// Each call walks the slots from 1 again and skips the controllable units before `from`. Pages
// therefore join without gaps or repeats only while the selection stays the same between calls.
std::string object_of_command(bool ctrl, std::int32_t& from, std::int32_t max_count, std::size_t budget) {
  if (ctrl) {
    from = -1;
    if (!unit_can_be_controlled(world::ActiveUnit)) return {};
    return "0001:" + w2s(world::ActiveUnit->cislo);
  }
  std::string list;
  std::int32_t seen = 0, count = 0;
  bool stopped = false;
  std::int32_t slot = 1;
  for (; slot <= world::njednotek; ++slot) {
    if (!unit_can_be_controlled(unit_of(slot))) continue;
    ++seen;
    if (seen < from) continue;
    // A number is reckoned at 4 characters, plus a comma after the first. The test runs before
    // appending: with a budget of 50, ten units take 49 and an eleventh would make 54, so it is
    // left for the next message.
    const std::size_t grow = (count > 0 ? 1 : 0) + 4;
    if (list.size() + grow > budget) {
      // This unit opens the next message; none fits at all: no message.
      from = count > 0 ? seen : -1;
      return count > 0 ? w2s(count) + ":" + list : std::string();
    }
    if (count > 0) list += ',';
    list += w2s(unit_of(slot)->cislo);
    ++count;
    if (count == max_count || list.size() >= kListLimit) {
      stopped = true;
      break;
    }
  }
  if (count == 0) {
    from = -1;
    return {};
  }
  // After a break `slot` is the last unit taken. If slots follow, `from` names the next
  // controllable unit even though there may be none; the next call then finds nothing and returns
  // an empty text.
  from = stopped && slot < world::njednotek ? seen + 1 : -1;
  return w2s(count) + ":" + list;
}

void gen_msg_single(std::uint8_t code, bool ctrl, bool shift) {
  if (world::ingame_video) return;
  send(code, ctrl, shift, "", true);
}

void gen_msg_single_unit(std::uint8_t code, std::int32_t target, bool ctrl, bool shift) {
  send(code, ctrl, shift, unit_tail(target), true);
}

void gen_msg_single_unit_xy(std::uint8_t code, std::int32_t target, std::int32_t x, std::int32_t y, bool ctrl,
                            bool shift) {
  send(code, ctrl, shift, unit_tail(target) + xy_tail(x, y), true);
}

void gen_msg_single_unit_param(std::uint8_t code, std::int32_t target, std::int32_t par, bool ctrl, bool shift) {
  send(code, ctrl, shift, unit_tail(target) + par_tail(par), true);
}

void gen_msg_single_xy(std::uint8_t code, std::int32_t x, std::int32_t y, bool ctrl, bool shift) {
  send(code, ctrl, shift, xy_tail(x, y), true);
}

void gen_msg_single_xy_param(std::uint8_t code, std::int32_t x, std::int32_t y, std::int32_t par, bool ctrl,
                             bool shift) {
  send(code, ctrl, shift, xy_tail(x, y) + par_tail(par), true);
}

void gen_msg_move(std::int32_t x, std::int32_t y, bool ctrl, bool shift) {
  send('M', ctrl, shift, xy_tail(x, y), true);
}

void gen_msg_single_1unit_param(std::uint8_t code, std::int32_t unit, std::int32_t par, bool shift) {
  simulation::msg_add(head_of(code, shift) + "0001:" + w2s(unit) + par_tail(par), false);
}

void gen_msg_build(std::int32_t x, std::int32_t y, bool ctrl, bool shift) {
  // Outside multiplayer the active human's cislo_stavby is cleared at once, before the order is
  // even queued. The kind test has to precede the cast.
  if (!world::Multiplayer && is_kind(world::ActiveUnit, world::typ_human)) static_cast<world::TKQHuman*>(world::ActiveUnit)->cislo_stavby = 0;
  send('B', ctrl, shift,
       " to:" + w2s(x) + "," + w2s(y) + " unitcr:" + w2s_byte(bc.ntyp) + "," + w2s(bc.unitcr.sm) + " ", false);
}

void gen_msg_upgrade(std::int32_t type, bool ctrl, bool shift) {
  if (world::ingame_video) return;
  send('b', ctrl, shift, " unitcr:" + w2s_byte(type) + " ", false);
}

void gen_msg_upgrade2(std::int32_t type, bool shift) {
  if (world::ingame_video || world::fictive_building == nullptr) return;
  // The unit part is written by hand from the fictive building, so that building need not be
  // selected.
  simulation::msg_add(head_of('b', shift) + "0001:" + w2s(world::fictive_building->cislo) + " unitcr:" +
                          w2s_byte(type) + " ",
                      false);
}

void gen_msg_chprof(std::int32_t profession, bool ctrl, bool shift) {
  if (world::ingame_video) return;
  send('P', ctrl, shift, " prof:" + w2s_byte(profession) + " ", false);
}

void gen_msg_construct(std::int32_t chassis, std::int32_t engine, std::int32_t control, std::int32_t weapon,
                       bool ctrl, bool shift) {
  if (world::ingame_video) return;
  // One keyword covers all four numbers, so only their order tells them apart. The -1 of an empty
  // engine list goes out as 255.
  send('j', ctrl, shift,
       " comb:" + w2s_byte(chassis) + " " + w2s_byte(engine) + " " + w2s_byte(control) + " " + w2s_byte(weapon) +
           " ",
       false);
}

void gen_msg_research(std::int32_t technology, bool ctrl, bool shift) {
  if (world::ingame_video) return;
  send('i', ctrl, shift, " tech:" + w2s_byte(technology) + " ", false);
}

void gen_msg_placeweapon(std::int32_t weapon, bool ctrl, bool shift) {
  if (world::ingame_video) return;
  send('w', ctrl, shift, " weapon:" + w2s_byte(weapon) + " ", false);
}

void gen_msg_place(bool explosive, std::int32_t target, std::int32_t x, std::int32_t y, bool ctrl, bool shift) {
  // Target 17 at (100, 37) with an explosive gives " unit:0017  x:0100  y:0037 1 "; the last digit
  // has no keyword and is found by its place.
  send('p', ctrl, shift, unit_tail(target) + " x:" + w2s(x) + "  y:" + w2s(y) + " " + (explosive ? "1 " : "0 "),
       false);
}

namespace {

// The count is 0000 with no colon and no list after it; the side is named in the text instead.
std::string script_head(std::uint8_t code, bool shift, std::int32_t side) {
  return head_of(code, shift) + "0000 s:" + w2s(side) + " c:";
}

}  // namespace

void gen_msg_custom(std::int32_t c1, std::int32_t c2, std::int32_t c3, bool flag, bool shift, std::int32_t side,
                    std::int32_t c5, std::int32_t c4) {
  std::string m = script_head(0x9B, shift, side);
  // The parameters end with c5 before c4, but the message holds them in rising order. Values are
  // written without padding, so 1, 2, 3, c4 = 4, c5 = 5 and a set flag give "1;2;3;4;5;1; ".
  for (const std::int32_t c : {c1, c2, c3, c4, c5}) m += std::to_string(c) + ";";
  m += flag ? "1; " : "0; ";
  simulation::msg_add(m, false);
}

void gen_msg_LuaText(std::string_view text, std::int32_t side, bool shift) {
  std::string m = script_head(0x9E, shift, side);
  m += text;
  m += "; ";
  simulation::msg_add(m, false);
}

void gen_msg_lua_custom(std::string_view text, std::int32_t side, bool ctrl, bool shift) {
  std::string m = script_head(0x9F, shift, side);
  m += text;
  m += "; ";
  std::int32_t from = 1;
  // The units come last and only the first page is taken. A text of 200 characters so far leaves
  // 255 - 205 = 50, room for ten units. Unlike in send, an empty unit part does not hold the
  // message back.
  m += object_of_command(ctrl, from, kUnitsPerMessage, list_budget(m, ""));
  simulation::msg_add(m, false);
}

void gen_msg_Diplomacy(std::int32_t side1, std::int32_t side2, std::int32_t state) {
  // No unit count stands here: the three numbers follow the code byte directly, and the mode sign
  // is '>' in every case.
  simulation::msg_add(head_of(0x9D, false) + w2s(side1) + " " + w2s(side2) + " " + w2s(state) + " ", false);
}

void gen_msg_move_formation(std::int32_t x, std::int32_t y, const std::vector<TFormationEntry>& formation) {
  const bool shift = (KeyboardShiftState() & ssShift) != 0;
  // Groups are cut from the list as given, before uncontrollable units are dropped: 30 entries
  // make groups of 14, 14 and 2, and a group with no controllable unit sends nothing.
  for (std::size_t g = 0; g < formation.size(); g += kFormationGroup) {
    std::string entries;
    std::int32_t count = 0;
    for (std::size_t i = g; i < formation.size() && i < g + kFormationGroup; ++i) {
      const TFormationEntry& e = formation[i];
      if (!unit_can_be_controlled(unit_of(e.unit))) continue;
      if (count++ > 0) entries += ',';
      entries += w2s(e.unit) + "(" + w2s(x + e.dx) + "," + w2s(y + e.dy) + ")";
    }
    if (count > 0) simulation::msg_add(head_of('f', shift) + w2s(count) + ":" + entries, false);
  }
}

namespace {

// Where the order marker of a message points.
enum class Mark { none, hex, unit };

struct Order {
  bool ctrl = false, shift = false;
  std::int32_t n = 0;  // target unit number, 0 or less: none
  std::int32_t x = 0, y = 0;
  // Null without a number, or when the lookup finds no unit. given() looks only at `n`, so code
  // that reads the unit's fields has to test this pointer instead.
  TKQUnit* target = nullptr;
  bool given() const { return n >= 1; }

  void unit(std::uint8_t code) const { gen_msg_single_unit(code, n, ctrl, shift); }
  void unit_param(std::uint8_t code, std::int32_t par) const { gen_msg_single_unit_param(code, n, par, ctrl, shift); }
  void xy(std::uint8_t code) const { gen_msg_single_xy(code, x, y, ctrl, shift); }
  void xy_param(std::uint8_t code, std::int32_t par) const { gen_msg_single_xy_param(code, x, y, par, ctrl, shift); }
};

void marker(std::int32_t kind, Mark mark, const Order& o) {
  if (mark == Mark::none) return;
  // The hex is split around the other arguments, x before the kind and y at the end. A hex marker
  // passes nullptr for the unit.
  drawing::animsel_add(MouseX, MouseY, o.x, kind, mark == Mark::unit ? o.target : nullptr, o.y);
}

// The material a transport command carries (0: any).
std::uint8_t transport_material(world::TCommands c) {
  switch (c) {
    case world::com_transport_cans: return 1;
    case world::com_transport_oil: return 2;
    case world::com_transport_vev: return 3;
    default: return 0;
  }
}

std::int32_t transport_par(world::TCommands c) {
  // The '<' order writes "any" as 5, not 0: com_transport_multi gives par:0005, com_transport_oil
  // par:0002.
  const std::uint8_t m = transport_material(c);
  return m == 0 ? 5 : m;
}

// Commands that go to a given target unit with one code, and their marker.
bool simple_unit_command(world::TCommands c, std::uint8_t& code) {
  switch (c) {
    case world::com_refuel: code = 'O'; return true;
    case world::com_push: code = 0x84; return true;
    case world::com_enter: code = 'E'; return true;
    case world::com_pomstav: code = 0x86; return true;
    case world::com_enter_building: code = 0x87; return true;
    case world::com_teleport: code = 0x89; return true;
    case world::com_refuelling: code = 0x8A; return true;
    case world::com_Transfer: code = 0x8B; return true;
    default: return false;
  }
}

void artefact_order(Order& o) {
  const std::int32_t icon = ArtefactIcon;
  const std::int32_t side = world::ktery_hrac;
  // The range tests guard the table lookup; an icon or side outside them counts as state 0 and
  // ends in the last branch below.
  const std::int32_t state =
      icon >= 1 && icon <= 15 && side >= 0 && side <= 8 ? world::artifact_use[side][icon].state : 0;
  if (o.given() && (state == 4 || (state >= 8 && state <= 15))) {
    // The target's number travels in the x place with y 0, so unit 17 reads "to:0017,0000". The
    // text looks the same as a hex order; only the artefact's state tells the two apart.
    gen_msg_single_xy_param('7', o.n, 0, icon, o.ctrl, o.shift);
  } else if (state == 3) {
    o.xy_param('7', icon);
  } else {
    gen_msg_single_xy_param('7', 0, 0, icon, o.ctrl, o.shift);
  }
  marker(3, Mark::hex, o);
}

void remote_link_order(const Order& o) {
  if (!is_kind(o.target, world::typ_vehicle)) return;
  TKQUnit* active = world::ActiveUnit;
  // If the active human is himself the free driver for fictive_unit, the order names the vehicle
  // to link. Otherwise the driver is looked up from the active unit and sent as the parameter;
  // with no free driver nothing is sent.
  if (is_kind(active, world::typ_human) && world::fictive_unit != nullptr &&
      world::GetFreeRemoteDriver(*world::fictive_unit) == active) {
    o.unit(0x8F);
  } else if (active != nullptr) {
    if (const world::TKQHuman* driver = world::GetFreeRemoteDriver(*active)) o.unit_param('5', driver->cislo);
  }
}

// The transport commands: to a building, or picking up a crate of the
// command's material from a hex.
void transport_order(world::TCommands c, const Order& o) {
  if (is_kind(o.target, world::typ_building)) {
    o.unit_param('<', transport_par(c));
    marker(3, Mark::hex, o);
    return;
  }
  // A target that is not a building ends here without an order; crates are looked for only when no
  // target was given.
  if (o.given()) return;
  const TKQUnit* crate = crate_at(o.x, o.y);
  const std::uint8_t m = transport_material(c);
  if (crate != nullptr && (m == 0 || crate->CrateType == m)) {
    o.xy('N');
    marker(3, Mark::hex, o);
  }
}

}  // namespace

void GenMessage(world::TCommands command, std::int32_t target, std::int32_t x, std::int32_t y) {
  using namespace world;
  if (ingame_video) return;
  Order o;
  o.ctrl = (ShiftState & ssCtrl) != 0;
  o.shift = (ShiftState & ssShift) != 0;
  o.n = target;
  o.x = x;
  o.y = y;
  o.target = o.given() ? unit_of(target) : nullptr;
  TKQUnit* const t = o.target;
  std::uint8_t code = 0;

  switch (command) {
    case com_move:
    case com_force_move:
      // The target is tested before the crate, so a click without a target is a plain move even on
      // a crate's hex. With a target, a crate on the hex wins and replaces it for the marker.
      if (!o.given()) {
        gen_msg_move(x, y, o.ctrl, o.shift);
        marker(1, Mark::hex, o);
      } else if (TKQUnit* crate = crate_at(x, y)) {
        o.xy('c');
        o.target = crate;
        marker(3, Mark::unit, o);
      } else {
        o.unit(0x82);
        marker(3, Mark::unit, o);
      }
      return;
    case com_attack:
      if (o.given()) {
        o.unit('A');
        marker(2, Mark::unit, o);
      } else {
        // An occupied hex gets the same code as com_AttackGround, an empty one gets 'a'.
        o.xy(Is_something_at_hex(x, y) != 0 ? '|' : 'a');
        marker(2, Mark::hex, o);
      }
      return;
    case com_heal:
      // The comma keeps the order and its marker together under the `if`; a semicolon would show
      // the marker even when no order was sent. The cases below rely on this too.
      if (t != nullptr && unit_is_live(*t)) o.unit('L'), marker(3, Mark::unit, o);
      return;
    case com_repair:
      if (t != nullptr && unit_is_mechanical(*t)) o.unit('R'), marker(3, Mark::unit, o);
      return;
    case com_build:
    case com_BuildBehemoth:
      reset_state_zobr();
      // The place comes from the preview's hex, not from the x and y passed in, and the marker
      // follows it.
      o.x = pictures::rumun_hx;
      o.y = pictures::rumun_hy;
      if (command == com_build)
        gen_msg_build(o.x, o.y, o.ctrl, o.shift);
      else
        o.xy_param('X', bc.unitcr.sm);
      marker(2, Mark::hex, o);
      return;
    case com_repair_building:
      if (is_kind(t, typ_building)) o.unit('r'), marker(3, Mark::unit, o);
      return;
    case com_place_charge:
    case com_place_exp: {
      const bool explosive = command == com_place_exp;
      // The unit is taken from the hex, not from `target`; a crate or an empty hex gives number 0.
      const TKQUnit* on_hex = crate_at(x, y) != nullptr ? nullptr : unit_at(x, y);
      gen_msg_place(explosive, on_hex != nullptr ? on_hex->cislo : 0, x, y, o.ctrl, o.shift);
      marker(2, Mark::hex, o);
      return;
    }
    case com_link:
      if (t != nullptr)
        if (const TKQHuman* driver = GetFreeRemoteDriver(*t)) gen_msg_single_unit('l', driver->cislo, o.ctrl, o.shift);
      return;
    case com_tame:
    case com_TameAnimal:
      // A live target goes out by number with hex 0,0; anything else goes out as unit 0 with the
      // hex.
      if (t != nullptr && unit_is_live(*t)) {
        gen_msg_single_unit_xy('T', o.n, 0, 0, o.ctrl, o.shift);
        marker(3, Mark::hex, o);
      } else {
        gen_msg_single_unit_xy('T', 0, x, y, o.ctrl, o.shift);
        marker(1, Mark::hex, o);
      }
      return;
    case com_transport_cans:
    case com_transport_oil:
    case com_transport_vev:
    case com_transport_multi:
      transport_order(command, o);
      return;
    case com_SpaceShifting:
    case com_TimeShifting:
      o.xy(command == com_SpaceShifting ? '%' : '&');
      marker(2, Mark::hex, o);
      return;
    case com_unload:
      if (o.given()) o.unit(0x88), marker(1, Mark::hex, o);
      return;
    case com_take:
      o.xy('c');
      marker(3, Mark::hex, o);
      return;
    case com_PlaceTeleportExit:
    case com_PlaceTeleportExit2:
      o.xy_param(command == com_PlaceTeleportExit ? 'e' : 'q', cilcislo);
      marker(2, Mark::hex, o);
      return;
    case com_Hack:
      if (is_kind(t, typ_vehicle)) o.unit('h'), marker(2, Mark::hex, o);
      return;
    case com_transport:
      if (t == nullptr) return;
      o.unit_param('<', is_kind(t, typ_building) ? static_cast<TKQBuilding*>(t)->transport_mat : 5);
      marker(3, Mark::hex, o);
      return;
    case com_PlaceHiddenCamera:
      // valid_hex must come first, since the table is indexed right after it, row y before column
      // x.
      if (valid_hex(x, y) && hexes[y][x].prek.get() != nullptr) o.xy('g'), marker(2, Mark::hex, o);
      return;
    case com_Contaminate: {
      TKQUnit* active = ActiveUnit;
      if (active == nullptr) return;
      const bool lab = is_kind(t, typ_building) && static_cast<TKQBuilding*>(t)->druh == 30;
      // A building of druh 30 skips the place test. With any target, the order and marker then
      // move to the target's own xs and ys.
      if (!lab && !Place_can_be_contaminate(x, y, active->strana)) return;
      if (t != nullptr) o.x = t->xs, o.y = t->ys;
      o.xy('G');
      marker(2, Mark::hex, o);
      return;
    }
    case com_Soporific:
      if (t != nullptr && (t->FTyp == typ_human || unit_can_be_leaved(*t))) o.unit('t'), marker(2, Mark::hex, o);
      return;
    case com_Dismantle:
    case com_Recycle:
      if (is_kind(t, typ_building)) o.unit(command == com_Dismantle ? 'Y' : 'Q'), marker(2, Mark::hex, o);
      return;
    case com_AttackFogBuilding:
    case com_CaptureFogBuilding:
      if (ActiveUnit == nullptr || !ExistEnemyFogObjectAtPos(o.x, o.y, 1, ActiveUnit->strana)) return;
      // Parameter 3 stands for a building; com_AttackFogCrate shares the code 'V' and sends 4.
      o.xy_param(command == com_AttackFogBuilding ? 'V' : 0x8C, 3);
      marker(2, Mark::hex, o);
      return;
    case com_AttackFogCrate:
      o.xy_param('V', 4);
      marker(2, Mark::hex, o);
      return;
    case com_AttackGround:
      o.xy('|');
      marker(2, Mark::hex, o);
      return;
    case com_ct_link:
      remote_link_order(o);
      return;
    case com_ct_unlink:
      if (is_kind(t, typ_vehicle)) o.unit('6');
      return;
    case com_UseArtefact:
      artefact_order(o);
      return;
    case com_LinkToBase:
      if (is_kind(t, typ_building)) o.unit(']'), marker(1, Mark::hex, o);
      return;
    default:
      // A command unknown to both the switch and this table, or one without a target number, does
      // nothing.
      if (simple_unit_command(command, code) && o.given()) {
        o.unit(code);
        marker(3, Mark::unit, o);
      }
      return;
  }
}

}  // namespace frontend
