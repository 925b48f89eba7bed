#include "world/ucommands.h"

#include "foundation/exception.h"
#include "simulation/fogobj.h"
#include "world/hexgeom.h"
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
constexpr std::int32_t kMinFuelGap = 3334;  // fuel a vehicle must lack before it refuels

bool is_crate(const TKQUnit& u) { return u.Typ() == typ_unit; }
bool is_person_or_vehicle(const TKQUnit& u) { return u.Typ() == typ_human || u.Typ() == typ_vehicle; }
bool under_construction(const TKQUnit& u) { return u.activity == act_build; }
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
bool valid_side(std::int32_t side) { return side >= 0 && side <= 8; }

std::int32_t artefact_mode(std::int32_t side) {
  const std::int32_t icon = view().ArtefactIcon();
  ZARN_ASSERT(valid_side(side) && icon >= 1 && icon <= 15, kModule);
  if (!valid_side(side) || icon < 1 || icon > 15) return 0;
  return artifact_use[side][icon].state;
}

// The hex's environment object can be destroyed (and holds a hidden camera).
bool hex_env_destroyable(std::int32_t x, std::int32_t y) {
  if (invalid_hex(x, y)) return false;
  const tprekazka* p = hexes[y][x].prek;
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
  if (!o.shape) return false;
  const std::size_t n = o.shape->count < 0 ? 0 : static_cast<std::size_t>(o.shape->count);
  for (std::size_t i = 0; i < n && i < o.shape->points.size(); ++i) {
    const tshortpoint& p = o.shape->points[i];
    if (o.x + p.x == x && o.y + p.y == y) return true;
  }
  return false;
}
// A remembered crate anchored on the hex.
bool fog_crate_on_hex(std::int32_t x, std::int32_t y) {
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
  if (m != art_unit && (m < art_friend_unit || m > art_enemy_building)) return false;
  switch (m) {
    case art_friend_human: case art_enemy_human: if (target.Typ() != typ_human) return false; break;
    case art_friend_vehicle: case art_enemy_vehicle: if (target.Typ() != typ_vehicle) return false; break;
    case art_friend_building: case art_enemy_building: if (target.Typ() != typ_building) return false; break;
    default: break;
  }
  if (m >= art_friend_unit && m <= art_friend_building) return unit_is_friend(unit, target);
  if (m >= art_enemy_unit) return unit_is_enemy(unit, target);
  return true;
}

bool accepts_on_hex(const TKQUnit& unit, std::int32_t& x, std::int32_t& y, TCommands command, bool link) {
  switch (command) {
    case com_move: case com_attack: case com_place_charge: case com_place_exp:
      return free_hex(x, y);
    case com_AttackGround: {
      if (!free_hex(x, y) || !valid_side(unit.strana)) return false;
      const std::int32_t fs = side_fog[unit.strana];
      return fs >= 0 && fs <= 8 && hexes[y][x].jakvidet[static_cast<std::size_t>(fs)] >= 0;
    }
    case com_unlink: {
      const TKQVehicle* v = as_vehicle(&unit);
      return v && v->Remote_driver != nullptr;
    }
    case com_transport_cans: case com_transport_oil: case com_transport_sib: {
      const TKQUnit* c = crate_on_hex(x, y);
      return unit_can_carry(unit) && c && c->CrateType == command - com_transport_cans + 1;
    }
    case com_transport_multi: return unit_can_carry(unit) && crate_on_hex(x, y) != nullptr;
    case com_SpaceShifting: case com_TimeShifting: return true;
    case com_PlaceTeleportExit: return person_of_class(unit, class_scientist);
    case com_PlaceHiddenCamera: return hex_env_destroyable(x, y);
    case com_Contaminate: return Unit_can_contaminate(unit) && Place_can_be_contaminate(x, y, unit.strana);
    case com_AttackFogBuilding: return ExistEnemyFogObjectAtPos(x, y, 1, unit.strana);
    case com_AttackFogCrate: return ExistEnemyFogObjectAtPos(x, y, 2, unit.strana);
    case com_CaptureFogBuilding:
      return person_of_class(unit, class_engineer) && ExistFogObjectForCaptureAtPos(x, y, unit.strana);
    case com_UseArtefact: return artefact_mode(unit.strana) == art_place;
    default: return link;
  }
}

bool accepts_refuelling(const TKQUnit& unit, const TKQUnit& target, bool ft) {
  const TKQVehicle* v = as_vehicle(&unit);
  if (!unit_can_be_refueled(unit) || !v || v->maxfuel - v->fuel < kMinFuelGap) return false;
  if (const TKQBuilding* b = as_building(&target)) {
    const std::int32_t k = get_kind(b->druh);
    const bool station = (k >= 0 && k <= 3) || k == b_oil_mine || (k >= 16 && k <= 25 && b->exts[1] != nullptr);
    return station && unit_ready(target) && ft && !under_construction(target);
  }
  return target.Typ() == typ_vehicle && unit_carry_mat(target, 2);
}

bool accepts_ct_unlink(const TKQUnit& unit, const TKQUnit& target, bool ft) {
  const TKQVehicle* tv = as_vehicle(&target);
  if (!tv || tv->controler != controler_radar || !tv->Remote_driver) return false;
  const TKQHuman* d = tv->Remote_driver;
  const bool container = (unit.Typ() == typ_building || unit.Typ() == typ_vehicle) && d->jeuvnitr == &unit;
  const bool himself = unit.Typ() == typ_human && d->cislo == unit.cislo;
  return (container || himself) && ft;
}

bool accepts_on_unit(const TKQUnit& unit, const TKQUnit& target, TCommands command, bool TestAtt, bool Add,
                     bool link) {
  const bool ft = !TestAtt || unit_is_friend(unit, target);
  const bool friend_always = unit_is_friend(unit, target);
  switch (command) {
    case com_move: case com_build: case com_place_charge: case com_place_exp: case com_AttackGround:
      return true;
    case com_attack: return Add || !inside_something(target);
    case com_heal:
      return unit_can_heal(unit) && unit_can_be_healed(target) &&
             (ft || Unit_is_tiger(&target) || Unit_is_mastodont(&target));
    case com_repair: return unit_can_repair(unit) && unit_can_be_fully_repaired(target) && ft;
    case com_repair_building:
      return unit_can_repair_building(unit, &target) && unit_can_be_repaired_building(target, unit) && ft;
    case com_tame: return Unit_can_tame(unit, &target) && get_class_type(target) == classtype_apeman;
    case com_TameAnimal:
      return Unit_can_tame(unit, &target) && (Unit_is_mastodont(&target) || Unit_is_tiger(&target));
    case com_transport_multi: case com_transport_cans: case com_transport_oil: case com_transport_sib: {
      if (!unit_can_carry(unit) && !unit_can_store(&unit)) return false;
      if (unit_can_store(&target))
        return &target != &unit && !under_construction(target) && friend_always;
      if (!is_crate(target)) return false;
      return command == com_transport_multi || target.CrateType == command - com_transport_cans + 1;
    }
    case com_SpaceShifting: case com_TimeShifting: return is_person_or_vehicle(target);
    case com_refuel:
      return unit_carry_mat(unit, 2) && unit_can_be_refueled(target) && &target != &unit && ft;
    case com_push: {
      const TKQHuman* h = as_human(&unit);
      return h && get_class_type(unit) == classtype_mechanic && unit_can_be_pushed_by(target, &unit);
    }
    case com_enter: {
      const TKQHuman* h = as_human(&unit);
      return h && unit_can_be_entered_by(target, unit) &&
             (h->jeuvnitr == nullptr || as_building(h->jeuvnitr) != nullptr) && unit_fit(target) &&
             !under_construction(target);
    }
    case com_pomstav: return unit_can_help_build(unit, &target) && under_construction(target) && ft;
    case com_take:
      return unit_can_carry(unit) && is_crate(target) &&
             (target.CrateType != 4 || unit.Typ() != typ_human || target.stav1 == 1);
    case com_enter_building: {
      const TKQBuilding* tb = as_building(&target);
      if (!tb) return false;
      bool mover = false;
      if (const TKQHuman* h = as_human(&unit)) mover = h->jeuvnitr != &target;
      else if (const TKQBuilding* ub = as_building(&unit)) mover = ub->nuvnitr >= 1;
      if (!mover) return false;
      if (tb->druh >= defbuildings.buildings.size() || defbuildings.buildings[tb->druh].humans == 0) return false;
      return (!unit_is_enemy(unit, target) || tb->nuvnitr == 0) && unit_fit(target);
    }
    case com_unload:
      return unit_carry(unit, false) && unit_can_store(&target) && !under_construction(target) &&
             unit_fit(target) && !vehicle_out_of_fuel(unit) && friend_always;
    case com_SelectTeleport:
      return Unit_can_PlaceTeleportExit(unit) && Unit_is_Teleport(&target) && friend_always;
    case com_SelectTeleport2:
      return Unit_is_Teleport(&unit) && Unit_can_PlaceTeleportExit(target) && friend_always;
    case com_teleport:
      return (unit.Typ() == typ_human || (unit.Typ() == typ_vehicle && !Unit_is_Behemoth(&unit))) &&
             Unit_is_Teleport(&target);
    case com_Hack:
      return Unit_can_hack(unit) && unitCanBeHackedBy(target, unit) && unit.strana != target.strana;
    case com_transport:
      return unit_can_carry(unit) && unit_can_store(&target) && target.transport != nullptr &&
             !vehicle_out_of_fuel(unit) && !under_construction(target) && friend_always;
    case com_Contaminate: return Unit_can_contaminate(unit) && building_kind(target) == b_dodireza_mine;
    case com_Soporific:
      return person_of_class(unit, class_sniper) && is_person_or_vehicle(target) && unit_can_be_leaved(target);
    case com_refuelling: return accepts_refuelling(unit, target, ft);
    case com_Dismantle: return person_of_class(unit, class_engineer) && target.Typ() == typ_building;
    case com_Recycle: {
      const std::int32_t k = building_kind(target);
      return unit.Typ() == typ_vehicle && (k == b_workshop || k == b_factory) && !under_construction(target);
    }
    case com_Transfer:
      return unit.Typ() == typ_human && unit_carry(unit, false) && Unit_can_carry_next(target, 10) &&
             friend_always && !(target.Typ() == typ_human && target.strana == unit.strana);
    case com_ct_link: {
      const TKQVehicle* tv = as_vehicle(&target);
      return GetFreeRemoteDriver(unit) != nullptr && tv && tv->controler == controler_radar &&
             tv->Remote_driver == nullptr && ft;
    }
    case com_ct_unlink: return accepts_ct_unlink(unit, target, ft);
    case com_UseArtefact: return accepts_artefact_on_unit(unit, target);
    case com_LinkToBase: {
      const TKQBuilding* ub = as_building(&unit);
      return ub && target.Typ() == typ_building && can_change_base(target, ub->base);
    }
    case com_capture_building: {
      const TKQBuilding* tb = as_building(&target);
      if (unit.strana == target.strana || unit.Typ() != typ_human || get_class_type(unit) != classtype_engineer ||
          !tb || tb->nuvnitr != 0)
        return false;
      const std::int32_t k = get_kind(tb->druh);
      return tb->base == 0 || k == b_depot || k == b_warehouse || k == b_fort;
    }
    default: return link;
  }
}

bool accepted(const TKQUnit& unit, const TKQUnit* target, std::int32_t& x, std::int32_t& y, TCommands c,
              bool Add) {
  return UnitCanProcessCommand(&unit, target, x, y, c, true, Add);
}

TCommands default_on_hex(const TKQUnit& unit, std::int32_t& x, std::int32_t& y, bool Add) {
  if (valid_hex(x, y) && unit_can_carry(unit) && fog_crate_on_hex(x, y)) return com_take;
  if (const TKQVehicle* v = as_vehicle(&unit)) {
    const bool clears = v->typ_utoku == 12 || getWeaponCanDestroyEnv(unit);
    if (clears && valid_hex(x, y) && !invalid_or_bordering_hex(x, y) && hex_env_destroyable(x, y))
      return com_attack;
  }
  if (accepted(unit, nullptr, x, y, com_CaptureFogBuilding, Add)) return com_CaptureFogBuilding;
  if (accepted(unit, nullptr, x, y, com_AttackFogBuilding, Add)) return com_AttackFogBuilding;
  return com_none;
}

TCommands default_on_unit(const TKQUnit& unit, const TKQUnit& target, std::int32_t& x, std::int32_t& y,
                          bool Add) {
  if (&target == &unit || target.cislo == unit.cislo) return com_none;
  if (Unit_is_invisible(target) && target.strana != unit.strana) return com_force_move;
  static constexpr TCommands kFirst[] = {com_refuel,   com_push, com_heal, com_Transfer,   com_enter,
                                         com_repair,   com_pomstav, com_take, com_tame,   com_TameAnimal,
                                         com_unload,   com_refuelling, com_transport};
  for (TCommands c : kFirst)
    if (accepted(unit, &target, x, y, c, Add)) return c;
  const bool enter = accepted(unit, &target, x, y, com_enter_building, Add);
  if (accepted(unit, &target, x, y, com_repair_building, Add) && (target.health < health_fit || !enter))
    return com_repair_building;
  if (accepted(unit, &target, x, y, com_capture_building, Add)) return com_enter_building;
  if (accepted(unit, &target, x, y, com_teleport, Add)) return com_teleport;
  if (unit_is_enemy(unit, target)) {
    if (target.health <= health_fit && accepted(unit, &target, x, y, com_Hack, Add)) return com_Hack;
    if (unit_ready_for_fire(unit)) return com_attack;
    return unit.Typ() == typ_building ? com_none : com_move;
  }
  if (enter) return com_enter_building;
  if (unit_ready_for_fire(unit) && !is_crate(target) && (target.strana == 0 || unit_is_neutral(unit, target)))
    return com_attack;
  if (valid_side(unit.strana) && valid_side(target.strana) &&
      attitudes[unit.strana][target.strana] == attitude_enemy && unit_can_repair(unit) &&
      unit_can_be_fully_repaired(target)) {
    const TKQVehicle* tv = as_vehicle(&target);
    if (tv && tv->controler == controler_human && tv->driver == nullptr) return com_repair;
  }
  return inside_something(target) ? com_none : com_move;
}

}  // namespace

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
  if (command == com_link && target && GetFreeRemoteDriver(*target) != nullptr)
    link = !unit || (unit->Typ() == typ_vehicle && (!TestAtt || unit_is_friend(*unit, *target)));
  if (!unit || !unit->placed) return link;
  if (target && (target == unit || target->cislo == unit->cislo || !target->placed)) return link;
  if (!target) return accepts_on_hex(*unit, x, y, command, link);
  return accepts_on_unit(*unit, *target, command, TestAtt, Add, link);
}

bool UnitCanProcessCommand(const TKQUnit* unit, const TKQUnit* target, TCommands command, bool TestAtt,
                           bool Add) {
  std::int32_t x = -1, y = -1;
  return UnitCanProcessCommand(unit, target, x, y, command, TestAtt, Add);
}

TCommands GetDefaultCommand(const TKQUnit* unit, const TKQUnit* target, std::int32_t& x, std::int32_t& y,
                            bool Add) {
  if (!unit || !unit->placed) return com_none;
  if (!target) {
    const TCommands c = default_on_hex(*unit, x, y, Add);
    if (c != com_none) return c;
  }
  if (!target || !target->placed) {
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
