/*
 * Decides whether a unit may carry out a command at a hex or on another unit, and picks the
 * command to use when none was named. Permission goes through UnitCanProcessCommand, which settles
 * com_link itself and then searches a table of predicates: kOnHex when there is no target, kOnUnit
 * when there is one. GetDefaultCommand tries candidates against those same tables in a fixed
 * priority, so moving one of its tests changes which command wins. The code here writes to no unit
 * or map hex. It does change the caller's x and y, which the tests for remembered buildings move
 * to the building's anchor.
 */
#include "world/ucommands.h"

#include "foundation/exception.h"
#include "world/hexgeom.h"
#include "world/u_fogobj.h"
#include "world/u_map.h"
#include "world/ubases.h"
#include "world/ucargo.h"
#include "world/udatstr_globals.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_env.h"
#include "world/ulookups.h"
#include "world/upredicates.h"
#include "world/uview.h"

namespace world {


namespace {

constexpr const char* kModule = "UMikroUtils";
// The comparison is strict: with maxfuel 10000 a vehicle holding 6667 lacks 3333 and is refused,
// while one holding 6666 lacks 3334 and is accepted.
constexpr std::int32_t kMinFuelGap = 3334;  // fuel a vehicle must lack before it refuels

// A crate is recognised by the plain typ_unit tag, which is why CrateType is read after this test
// in the predicates below.
bool is_crate(const TKQUnit& u) { return u.Typ() == typ_unit; }
bool is_person_or_vehicle(const TKQUnit& u) { return u.Typ() == typ_human || u.Typ() == typ_vehicle; }
bool under_construction(const TKQUnit& u) { return u.activity == act_build; }
// Gives -1 for a unit that is not a building, so an equality test against a building kind simply
// fails and callers need no type check first.
std::int32_t building_kind(const TKQUnit& u) {
  const TKQBuilding* b = as_building(&u);
  return b ? get_kind(b->druh) : -1;
}
bool person_of_class(const TKQUnit& u, std::uint8_t cls) {
  const TKQHuman* h = as_human(&u);
  return h && h->povolani == cls;
}
bool inside_something(const TKQUnit& u) {
  const TKQHuman* h = as_human(&u);
  return h && h->jeuvnitr != nullptr;
}
bool vehicle_out_of_fuel(const TKQUnit& u) {
  const TKQVehicle* v = as_vehicle(&u);
  return v && v->out_of_fuel;
}
// Sides run from 0 to 8 inclusive. This must hold before a side indexes side_fog, attitudes or
// artifact_use.
bool valid_side(std::int32_t side) { return side >= 0 && side <= 8; }

std::int32_t artefact_mode(std::int32_t side) {
  const std::int32_t icon = view().ArtefactIcon();
  ZARN_ASSERT(valid_side(side) && icon >= 1 && icon <= 15, kModule);
  // The range test is repeated after the assertion so that the array is not indexed out of range
  // if execution continues past a failed one. State 0 then stands in for the missing entry.
  if (!valid_side(side) || icon < 1 || icon > 15) return 0;
  return artifact_use[side][icon].state;
}

// The hex's environment object can be destroyed (and holds a hidden camera).
bool hex_env_destroyable(std::int32_t x, std::int32_t y) {
  if (invalid_hex(x, y)) return false;
  const tprekazka* p = hexes[y][x].prek;
  // sada is a 1-based index into the environment definitions: 0 or less and anything above
  // maxenviroments has no definition to look up.
  if (!p || p->sada < 1 || p->sada > maxenviroments) return false;
  return defenviroments.enviroments[p->sada].destroy;
}
bool free_hex(std::int32_t x, std::int32_t y) { return valid_hex(x, y) && hexes[y][x].prek == nullptr; }
const TKQUnit* crate_on_hex(std::int32_t x, std::int32_t y) {
  if (invalid_hex(x, y)) return nullptr;
  const TKQUnit* u = hexes[y][x].jedn;
  return u && is_crate(*u) ? u : nullptr;
}

std::int32_t fog_count() {
  // The stored count is clamped to 0..maxfogobj, so loops that run up to this result stay within
  // fogobjs.
  const std::int32_t n = simulation::nfogobj;
  return n < 0 ? 0 : (n > simulation::maxfogobj ? simulation::maxfogobj : n);
}
// Remembered object i (0 .. fog_count() - 1), nullptr for an empty entry.
const tfogobj* fog_at(std::int32_t i) {
  const simulation::tfogobj* o = simulation::fogobjs[i];
  return o ? &o->view : nullptr;
}
// (x, y) is one of the shape hexes of a remembered building anchored at (ax, ay).
bool fog_shape_covers(const tfogobj& o, std::int32_t x, std::int32_t y) {
  // Shape points are offsets from the anchor: with the anchor at (10, 7), the point (1, -1) covers
  // (11, 6). A remembered object without a shape covers nothing.
  if (!o.shape) return false;
  const std::size_t n = o.shape->count < 0 ? 0 : static_cast<std::size_t>(o.shape->count);
  // Both bounds are needed: count says how many points are in use, and points.size() stops the
  // walk if fewer are actually held.
  for (std::size_t i = 0; i < n && i < o.shape->points.size(); ++i) {
    const tshortpoint& p = o.shape->points[i];
    if (o.x + p.x == x && o.y + p.y == y) return true;
  }
  return false;
}
// A remembered crate anchored on the hex.
bool fog_crate_on_hex(std::int32_t x, std::int32_t y) {
  // any_fog_obj turns down hexes without remembered objects before the whole list is walked. The
  // validity test must come first because it guards the indexing of hexes.
  if (invalid_hex(x, y) || !hexes[y][x].any_fog_obj) return false;
  const std::int32_t n = fog_count();
  for (std::int32_t i = 0; i < n; ++i) {
    const tfogobj* o = fog_at(i);
    if (o && o->typ == 2 && o->x == x && o->y == y) return true;
  }
  return false;
}

bool accepts_artefact_on_unit(const TKQUnit& unit, const TKQUnit& target) {
  const std::int32_t m = artefact_mode(unit.strana);
  // Lets through art_unit and the range from art_friend_unit to art_enemy_building. This and the
  // relation tests below compare enumerators by order, so a new mode must be placed inside the
  // group it belongs to.
  if (m != art_unit && (m < art_friend_unit || m > art_enemy_building)) return false;
  switch (m) {
    case art_friend_human: case art_enemy_human: if (target.Typ() != typ_human) return false; break;
    case art_friend_vehicle: case art_enemy_vehicle: if (target.Typ() != typ_vehicle) return false; break;
    case art_friend_building: case art_enemy_building: if (target.Typ() != typ_building) return false; break;
    default: break;
  }
  // The switch has settled the type of the target; what remains is the relation. Modes up to
  // art_friend_building need a friend, modes from art_enemy_unit on need an enemy, and a mode in
  // neither range takes any relation.
  if (m >= art_friend_unit && m <= art_friend_building) return unit_is_friend(unit, target);
  if (m >= art_enemy_unit) return unit_is_enemy(unit, target);
  return true;
}

// What a command given at a hex is judged by.
struct OnHex {
  const TKQUnit& unit;
  // x and y are references to the caller's variables, because the remembered building predicates
  // replace them with the building's anchor. Copies here would lose that result.
  std::int32_t& x;
  std::int32_t& y;
  TCommands command;
};

bool free_target_hex(const OnHex& c) { return free_hex(c.x, c.y); }

bool crate_kind_on_hex(const OnHex& c) {
  const TKQUnit* crate = crate_on_hex(c.x, c.y);
  // The crate type is computed from the command's distance to com_transport_cans: that command
  // itself asks for type 1, the next enumerator for type 2, and so on. The transport commands must
  // therefore keep their order.
  return unit_can_carry(c.unit) && crate && crate->CrateType == c.command - com_transport_cans + 1;
}

bool any_hex(const OnHex&) { return true; }

// Whether a command may be given at a hex, by command; a command not listed
// follows the link answer.
constexpr struct {
  // Each predicate is the complete answer for its command. Rows such as com_unlink and
  // com_PlaceTeleportExit judge the unit alone and ignore the coordinates, so they can accept even
  // at an invalid hex.
  TCommands command;
  bool (*accepts)(const OnHex&);
} kOnHex[] = {
    {com_move, free_target_hex},
    {com_attack, free_target_hex},
    {com_place_charge, free_target_hex},
    {com_place_exp, free_target_hex},
    {com_AttackGround,
     [](const OnHex& c) {
       if (!free_hex(c.x, c.y) || !valid_side(c.unit.strana)) return false;
       // Visibility is looked up through side_fog, which maps the unit's side to the fog index
       // used in jakvidet. That index gets its own 0..8 check before use, and a negative jakvidet
       // value refuses the command.
       const std::int32_t fs = side_fog[c.unit.strana];
       return fs >= 0 && fs <= 8 && hexes[c.y][c.x].jakvidet[static_cast<std::size_t>(fs)] >= 0;
     }},
    {com_unlink,
     [](const OnHex& c) {
       const TKQVehicle* v = as_vehicle(&c.unit);
       return v && v->Remote_driver != nullptr;
     }},
    {com_transport_cans, crate_kind_on_hex},
    {com_transport_oil, crate_kind_on_hex},
    {com_transport_vev, crate_kind_on_hex},
    {com_transport_multi, [](const OnHex& c) { return unit_can_carry(c.unit) && crate_on_hex(c.x, c.y) != nullptr; }},
    {com_SpaceShifting, any_hex},
    {com_TimeShifting, any_hex},
    {com_PlaceTeleportExit, [](const OnHex& c) { return person_of_class(c.unit, class_scientist); }},
    {com_PlaceHiddenCamera, [](const OnHex& c) { return hex_env_destroyable(c.x, c.y); }},
    {com_Contaminate,
     [](const OnHex& c) { return Unit_can_contaminate(c.unit) && Place_can_be_contaminate(c.x, c.y, c.unit.strana); }},
    {com_AttackFogBuilding, [](const OnHex& c) { return ExistEnemyFogObjectAtPos(c.x, c.y, 1, c.unit.strana); }},
    {com_AttackFogCrate, [](const OnHex& c) { return ExistEnemyFogObjectAtPos(c.x, c.y, 2, c.unit.strana); }},
    {com_CaptureFogBuilding,
     [](const OnHex& c) {
       return person_of_class(c.unit, class_engineer) && ExistFogObjectForCaptureAtPos(c.x, c.y, c.unit.strana);
     }},
    {com_UseArtefact, [](const OnHex& c) { return artefact_mode(c.unit.strana) == art_place; }},
};

bool accepts_on_hex(const TKQUnit& unit, std::int32_t& x, std::int32_t& y, TCommands command, bool link) {
  const OnHex c{unit, x, y, command};
  // The first matching row decides, so a second row for the same command would have no effect.
  // Without a target the link answer is false, which means an unlisted command is refused at a
  // hex.
  for (const auto& row : kOnHex)
    if (row.command == command) return row.accepts(c);
  return link;
}

bool accepts_refuelling(const TKQUnit& unit, const TKQUnit& target, bool ft) {
  const TKQVehicle* v = as_vehicle(&unit);
  // Here the acting unit is the one that receives fuel. In the com_refuel row the roles are
  // reversed: the acting unit carries the material and the target receives it.
  if (!unit_can_be_refueled(unit) || !v || v->maxfuel - v->fuel < kMinFuelGap) return false;
  if (const TKQBuilding* b = as_building(&target)) {
    const std::int32_t k = get_kind(b->druh);
    // Kinds 0 to 3 and the oil mine count as stations by themselves; kinds 16 to 25 do so only
    // with an extension in slot 1. The building must also be ready, finished and pass the
    // friendliness test.
    const bool station = (k >= 0 && k <= 3) || k == b_oil_mine || (k >= 16 && k <= 25 && b->exts[1] != nullptr);
    return station && unit_ready(target) && ft && !under_construction(target);
  }
  return target.Typ() == typ_vehicle && unit_carry_mat(target, 2);
}

bool accepts_ct_unlink(const TKQUnit& unit, const TKQUnit& target, bool ft) {
  const TKQVehicle* tv = as_vehicle(&target);
  if (!tv || tv->controler != controler_radar || !tv->Remote_driver) return false;
  const TKQHuman* d = tv->Remote_driver;
  // A link can be cut from two places: by the building or vehicle the remote driver is sitting in,
  // or by the driver himself, who is matched by cislo.
  const bool container = (unit.Typ() == typ_building || unit.Typ() == typ_vehicle) && d->jeuvnitr == &unit;
  const bool himself = unit.Typ() == typ_human && d->cislo == unit.cislo;
  return (container || himself) && ft;
}

// What a command given at a target unit is judged by.
struct OnUnit {
  const TKQUnit& unit;
  const TKQUnit& target;
  TCommands command;
  // ft and friend_always differ only when the caller passes TestAtt as false: ft is then true for
  // every target, while friend_always still reports the real relation. Rows that must hold
  // regardless of TestAtt, such as com_unload, use friend_always.
  bool ft;             // the target is friendly, or no attack test is asked
  bool friend_always;  // the target is friendly
  bool Add;
};

bool any_target(const OnUnit&) { return true; }

bool transport_target(const OnUnit& c) {
  if (!unit_can_carry(c.unit) && !unit_can_store(&c.unit)) return false;
  // A target that can store is decided entirely here and does not reach the crate test: it must be
  // another unit, finished and friendly. Other targets must be crates, of the matching type unless
  // the command is com_transport_multi.
  if (unit_can_store(&c.target)) return &c.target != &c.unit && !under_construction(c.target) && c.friend_always;
  if (!is_crate(c.target)) return false;
  return c.command == com_transport_multi || c.target.CrateType == c.command - com_transport_cans + 1;
}

bool shift_target(const OnUnit& c) { return is_person_or_vehicle(c.target); }

// Whether a command may be given at a unit, by command; a command not listed
// follows the link answer.
constexpr struct {
  // Rows may rely on the unit and target being placed and distinct, since UnitCanProcessCommand
  // filters the other cases first. The com_move, com_build, com_place_charge, com_place_exp and
  // com_AttackGround rows accept any target that gets this far.
  TCommands command;
  bool (*accepts)(const OnUnit&);
} kOnUnit[] = {
    {com_move, any_target},
    {com_build, any_target},
    {com_place_charge, any_target},
    {com_place_exp, any_target},
    {com_AttackGround, any_target},
    {com_attack, [](const OnUnit& c) { return c.Add || !inside_something(c.target); }},
    {com_heal,
     [](const OnUnit& c) {
       return unit_can_heal(c.unit) && unit_can_be_healed(c.target) &&
              (c.ft || Unit_is_tiger(&c.target) || Unit_is_mastodont(&c.target));
     }},
    {com_repair,
     [](const OnUnit& c) { return unit_can_repair(c.unit) && unit_can_be_fully_repaired(c.target) && c.ft; }},
    {com_repair_building,
     [](const OnUnit& c) {
       return unit_can_repair_building(c.unit, &c.target) && unit_can_be_repaired_building(c.target, c.unit) && c.ft;
     }},
    {com_tame,
     [](const OnUnit& c) { return Unit_can_tame(c.unit, &c.target) && get_class_type(c.target) == classtype_apeman; }},
    {com_TameAnimal,
     [](const OnUnit& c) {
       return Unit_can_tame(c.unit, &c.target) && (Unit_is_mastodont(&c.target) || Unit_is_tiger(&c.target));
     }},
    {com_transport_multi, transport_target},
    {com_transport_cans, transport_target},
    {com_transport_oil, transport_target},
    {com_transport_vev, transport_target},
    {com_SpaceShifting, shift_target},
    {com_TimeShifting, shift_target},
    {com_refuel,
     [](const OnUnit& c) {
       return unit_carry_mat(c.unit, 2) && unit_can_be_refueled(c.target) && &c.target != &c.unit && c.ft;
     }},
    {com_push,
     [](const OnUnit& c) {
       const TKQHuman* h = as_human(&c.unit);
       return h && get_class_type(c.unit) == classtype_mechanic && unit_can_be_pushed_by(c.target, &c.unit);
     }},
    {com_enter,
     [](const OnUnit& c) {
       const TKQHuman* h = as_human(&c.unit);
       return h && unit_can_be_entered_by(c.target, c.unit) &&
              (h->jeuvnitr == nullptr || as_building(h->jeuvnitr) != nullptr) && unit_fit(c.target) &&
              !under_construction(c.target);
     }},
    {com_pomstav,
     [](const OnUnit& c) { return unit_can_help_build(c.unit, &c.target) && under_construction(c.target) && c.ft; }},
    {com_take,
     [](const OnUnit& c) {
       return unit_can_carry(c.unit) && is_crate(c.target) &&
              (c.target.CrateType != 4 || c.unit.Typ() != typ_human || c.target.stav1 == 1);
     }},
    {com_enter_building,
     [](const OnUnit& c) {
       const TKQBuilding* tb = as_building(&c.target);
       if (!tb) return false;
       // Two kinds of unit can send people in: a person who is not already inside the target, or a
       // building with at least one person in it. Anything else, vehicles included, is refused.
       bool mover = false;
       if (const TKQHuman* h = as_human(&c.unit))
         mover = h->jeuvnitr != &c.target;
       else if (const TKQBuilding* ub = as_building(&c.unit))
         mover = ub->nuvnitr >= 1;
       if (!mover) return false;
       // The index is checked before the definition is read, and a building defined with room for
       // 0 humans cannot be entered.
       if (tb->druh >= defbuildings.buildings.size() || defbuildings.buildings[tb->druh].humans == 0) return false;
       // An enemy building is acceptable only while nobody is inside it.
       return (!unit_is_enemy(c.unit, c.target) || tb->nuvnitr == 0) && unit_fit(c.target);
     }},
    {com_unload,
     [](const OnUnit& c) {
       return unit_carry(c.unit, false) && unit_can_store(&c.target) && !under_construction(c.target) &&
              unit_fit(c.target) && !vehicle_out_of_fuel(c.unit) && c.friend_always;
     }},
    {com_SelectTeleport,
     [](const OnUnit& c) {
       return Unit_can_PlaceTeleportExit(c.unit) && Unit_is_Teleport(&c.target) && c.friend_always;
     }},
    {com_SelectTeleport2,
     [](const OnUnit& c) {
       return Unit_is_Teleport(&c.unit) && Unit_can_PlaceTeleportExit(c.target) && c.friend_always;
     }},
    {com_teleport,
     [](const OnUnit& c) {
       return (c.unit.Typ() == typ_human || (c.unit.Typ() == typ_vehicle && !Unit_is_Behemoth(&c.unit))) &&
              Unit_is_Teleport(&c.target);
     }},
    {com_Hack,
     [](const OnUnit& c) {
       return Unit_can_hack(c.unit) && unitCanBeHackedBy(c.target, c.unit) && c.unit.strana != c.target.strana;
     }},
    {com_transport,
     [](const OnUnit& c) {
       return unit_can_carry(c.unit) && unit_can_store(&c.target) && c.target.transport != nullptr &&
              !vehicle_out_of_fuel(c.unit) && !under_construction(c.target) && c.friend_always;
     }},
    {com_Contaminate,
     [](const OnUnit& c) { return Unit_can_contaminate(c.unit) && building_kind(c.target) == b_dodireza_mine; }},
    {com_Soporific,
     [](const OnUnit& c) {
       return person_of_class(c.unit, class_sniper) && is_person_or_vehicle(c.target) && unit_can_be_leaved(c.target);
     }},
    {com_refuelling, [](const OnUnit& c) { return accepts_refuelling(c.unit, c.target, c.ft); }},
    {com_Dismantle,
     [](const OnUnit& c) { return person_of_class(c.unit, class_engineer) && c.target.Typ() == typ_building; }},
    {com_Recycle,
     [](const OnUnit& c) {
       const std::int32_t k = building_kind(c.target);
       return c.unit.Typ() == typ_vehicle && (k == b_workshop || k == b_factory) && !under_construction(c.target);
     }},
    {com_Transfer,
     [](const OnUnit& c) {
       return c.unit.Typ() == typ_human && unit_carry(c.unit, false) && Unit_can_carry_next(c.target, 10) &&
              c.friend_always && !(c.target.Typ() == typ_human && c.target.strana == c.unit.strana);
     }},
    {com_ct_link,
     [](const OnUnit& c) {
       const TKQVehicle* tv = as_vehicle(&c.target);
       return GetFreeRemoteDriver(c.unit) != nullptr && tv && tv->controler == controler_radar &&
              tv->Remote_driver == nullptr && c.ft;
     }},
    {com_ct_unlink, [](const OnUnit& c) { return accepts_ct_unlink(c.unit, c.target, c.ft); }},
    {com_UseArtefact, [](const OnUnit& c) { return accepts_artefact_on_unit(c.unit, c.target); }},
    {com_LinkToBase,
     [](const OnUnit& c) {
       const TKQBuilding* ub = as_building(&c.unit);
       return ub && c.target.Typ() == typ_building && can_change_base(c.target, ub->base);
     }},
    {com_capture_building,
     [](const OnUnit& c) {
       const TKQBuilding* tb = as_building(&c.target);
       if (c.unit.strana == c.target.strana || c.unit.Typ() != typ_human ||
           get_class_type(c.unit) != classtype_engineer || !tb || tb->nuvnitr != 0)
         return false;
       const std::int32_t k = get_kind(tb->druh);
       // An empty building that belongs to a base can be captured only if it is a depot, warehouse
       // or fort; one with base 0 can be captured whatever its kind.
       return tb->base == 0 || k == b_depot || k == b_warehouse || k == b_fort;
     }},
};

bool accepts_on_unit(const TKQUnit& unit, const TKQUnit& target, TCommands command, bool TestAtt, bool Add, bool link) {
  const OnUnit c{unit, target, command, !TestAtt || unit_is_friend(unit, target), unit_is_friend(unit, target), Add};
  for (const auto& row : kOnUnit)
    if (row.command == command) return row.accepts(c);
  // Here the link answer matters: com_link has no row, so the value worked out in
  // UnitCanProcessCommand is returned for it.
  return link;
}

bool accepted(const TKQUnit& unit, const TKQUnit* target, std::int32_t& x, std::int32_t& y, TCommands c, bool Add) {
  // Default commands are always tested with TestAtt true, so ft and friend_always are equal in
  // these calls.
  return UnitCanProcessCommand(&unit, target, x, y, c, true, Add);
}

TCommands default_on_hex(const TKQUnit& unit, std::int32_t& x, std::int32_t& y, bool Add) {
  // Covers a crate that is only remembered on the hex; com_take is chosen without asking the
  // command tables.
  if (valid_hex(x, y) && unit_can_carry(unit) && fog_crate_on_hex(x, y)) return com_take;
  if (const TKQVehicle* v = as_vehicle(&unit)) {
    const bool clears = v->typ_utoku == 12 || getWeaponCanDestroyEnv(unit);
    if (clears && valid_hex(x, y) && !invalid_or_bordering_hex(x, y) && hex_env_destroyable(x, y))
      return com_attack;
  }
  // Capture is asked before attack, so an engineer is offered the capture of a remembered building
  // that would satisfy both tests. Either test may move x and y to the anchor, which is where the
  // returned command then applies.
  if (accepted(unit, nullptr, x, y, com_CaptureFogBuilding, Add)) return com_CaptureFogBuilding;
  if (accepted(unit, nullptr, x, y, com_AttackFogBuilding, Add)) return com_AttackFogBuilding;
  return com_none;
}

TCommands default_on_unit(const TKQUnit& unit, const TKQUnit& target, std::int32_t& x, std::int32_t& y,
                          bool Add) {
  if (&target == &unit || target.cislo == unit.cislo) return com_none;
  // This stands before all other tests, so an invisible unit of another side gives the same
  // command whatever it is or whatever the acting unit could do to it.
  if (Unit_is_invisible(target) && target.strana != unit.strana) return com_force_move;
  // The array order is the priority, and the first accepted command wins. A person who could both
  // heal and enter a target heals it, because com_heal comes earlier.
  static constexpr TCommands kFirst[] = {com_refuel,   com_push, com_heal, com_Transfer,   com_enter,
                                         com_repair,   com_pomstav, com_take, com_tame,   com_TameAnimal,
                                         com_unload,   com_refuelling, com_transport};
  for (TCommands c : kFirst)
    if (accepted(unit, &target, x, y, c, Add)) return c;
  // Worked out early because the repair decision needs it. A building below health_fit is repaired
  // even if it could be entered; at health_fit or above, entering is preferred and repair is
  // chosen only when entry is refused.
  const bool enter = accepted(unit, &target, x, y, com_enter_building, Add);
  if (accepted(unit, &target, x, y, com_repair_building, Add) && (target.health < health_fit || !enter))
    return com_repair_building;
  // A possible capture is returned as com_enter_building, not as com_capture_building. It has to
  // precede the enemy branch, which would otherwise answer first for an empty enemy building.
  if (accepted(unit, &target, x, y, com_capture_building, Add)) return com_enter_building;
  if (accepted(unit, &target, x, y, com_teleport, Add)) return com_teleport;
  // Each path in this branch returns, so the tests below see only targets that unit_is_enemy does
  // not report as enemies.
  if (unit_is_enemy(unit, target)) {
    if (target.health <= health_fit && accepted(unit, &target, x, y, com_Hack, Add)) return com_Hack;
    if (unit_ready_for_fire(unit)) return com_attack;
    return unit.Typ() == typ_building ? com_none : com_move;
  }
  if (enter) return com_enter_building;
  if (unit_ready_for_fire(unit) && !is_crate(target) && (target.strana == 0 || unit_is_neutral(unit, target)))
    return com_attack;
  // Reached when the sides are hostile although unit_is_enemy said no. If the target is a vehicle
  // meant for a human driver and has none, a unit able to repair it is given com_repair.
  if (valid_side(unit.strana) && valid_side(target.strana) &&
      attitudes[unit.strana][target.strana] == attitude_enemy && unit_can_repair(unit) &&
      unit_can_be_fully_repaired(target)) {
    const TKQVehicle* tv = as_vehicle(&target);
    if (tv && tv->controler == controler_human && tv->driver == nullptr) return com_repair;
  }
  return inside_something(target) ? com_none : com_move;
}

}  // namespace

// Type 2 asks for a crate anchored exactly at the hex; it ignores the side and leaves x and y
// alone. Other types are treated as buildings: the remembered owner must be an enemy of `side` and
// the shape must cover the hex, and x and y are then set to the anchor.
bool ExistEnemyFogObjectAtPos(std::int32_t& x, std::int32_t& y, std::int32_t type, std::int32_t side) {
  if (invalid_hex(x, y) || !hexes[y][x].any_fog_obj) return false;
  const std::int32_t n = fog_count();
  bool found = false;
  for (std::int32_t i = 0; i < n; ++i) {
    const tfogobj* o = fog_at(i);
    if (!o || o->typ != type) continue;
    if (type == 2) {
      if (o->x == x && o->y == y) return true;
      continue;
    }
    // fogobj supplies the owner of a remembered building, so an entry without it, or with a side
    // outside 0..8, cannot be judged and is passed over.
    const TKQUnit* b = o->fogobj;
    if (!b || !valid_side(side) || !valid_side(b->strana)) continue;
    if (attitudes[side][b->strana] == attitude_enemy && vzdalenost(o->x, o->y, x, y) <= 3 &&
        fog_shape_covers(*o, x, y)) {
      x = o->x;
      y = o->y;
      found = true;
    }
  }
  return found;
}

// Unlike the enemy test, this one accepts a building of any side other than `side`, but refuses
// breastworks and bunkers. x and y move to the anchor of a covering building even when its owner
// or kind makes the answer false, so callers should not expect them unchanged after a refusal.
bool ExistFogObjectForCaptureAtPos(std::int32_t& x, std::int32_t& y, std::int32_t side) {
  if (invalid_hex(x, y) || !hexes[y][x].any_fog_obj) return false;
  const std::int32_t n = fog_count();
  bool answer = false;
  for (std::int32_t i = 0; i < n; ++i) {
    const tfogobj* o = fog_at(i);
    if (!o || o->typ != 1) continue;
    if (vzdalenost(o->x, o->y, x, y) > 3 || !fog_shape_covers(*o, x, y)) continue;
    x = o->x;
    y = o->y;
    const TKQUnit* b = o->fogobj;
    const std::int32_t k = b ? building_kind(*b) : -1;
    answer = b && b->strana != side && k != b_breastwork && k != b_bunker;
  }
  return answer;
}

bool UnitCanProcessCommand(const TKQUnit* unit, const TKQUnit* target, std::int32_t& x, std::int32_t& y,
                           TCommands command, bool TestAtt, bool Add) {
  bool link = false;
  // com_link is judged from the target's side: it must offer a free remote driver. With a null
  // unit this asks whether the target could link at all; otherwise the unit must be a vehicle, and
  // a friend too if TestAtt is set.
  if (command == com_link && target && GetFreeRemoteDriver(*target) != nullptr)
    link = !unit || (unit->Typ() == typ_vehicle && (!TestAtt || unit_is_friend(*unit, *target)));
  // For a null or unplaced unit the tables are skipped, leaving com_link as the only command that
  // can be accepted.
  if (!unit || !unit->placed) return link;
  // Comparing cislo as well as the pointer treats two objects with the same number as one unit, so
  // a unit cannot be its own target.
  if (target && (target == unit || target->cislo == unit->cislo || !target->placed)) return link;
  if (!target) return accepts_on_hex(*unit, x, y, command, link);
  return accepts_on_unit(*unit, *target, command, TestAtt, Add, link);
}

bool UnitCanProcessCommand(const TKQUnit* unit, const TKQUnit* target, TCommands command, bool TestAtt,
                           bool Add) {
  // For callers with no hex to offer: both coordinates start at -1, and any anchor written to them
  // is discarded.
  std::int32_t x = -1, y = -1;
  return UnitCanProcessCommand(unit, target, x, y, command, TestAtt, Add);
}

TCommands GetDefaultCommand(const TKQUnit* unit, const TKQUnit* target, std::int32_t& x, std::int32_t& y,
                            bool Add) {
  if (!unit || !unit->placed) return com_none;
  // The hex tests apply only when there is no target at all. A target that exists but is not
  // placed goes straight to the fallback below.
  if (!target) {
    const TCommands c = default_on_hex(*unit, x, y, Add);
    if (c != com_none) return c;
  }
  if (!target || !target->placed) {
    // A building falls back to com_move when someone is inside it and to com_none when it is
    // empty; people and vehicles fall back to com_move.
    if (const TKQBuilding* b = as_building(unit)) return b->nuvnitr > 0 ? com_move : com_none;
    return com_move;
  }
  return default_on_unit(*unit, *target, x, y, Add);
}

TCommands GetDefaultCommand(const TKQUnit* unit, const TKQUnit* target, bool Add) {
  std::int32_t x = -1, y = -1;
  return GetDefaultCommand(unit, target, x, y, Add);
}

}  // namespace world
