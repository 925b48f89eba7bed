// Unit creation: buildings, their fog-of-war copies, wall joints, upgrades,
// rebuilding and rearming.
#include <string>

#include "foundation/exception.h"
#include "world/detmath.h"
#include "world/u_map.h"
#include "world/ucreate.h"
#include "world/ucreate_internal.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/udestroy.h"
#include "world/ugameinit_game.h"
#include "world/ulasers.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/ushapes.h"
#include "world/usight.h"
#include "world/uview.h"

namespace world {

using namespace ucreate_detail;

namespace {

constexpr std::int32_t kKindWall = 40;
constexpr std::int32_t kKindBasicLab = 9;

// The definition of a building type; a type of 0 or beyond the definitions
// raises "Building definition error: druh=<n>".
const tdefbuilding& checked_building_def(std::int32_t druh) {
  if (druh <= 0 || druh > nbuildings || std::size_t(druh) >= defbuildings.buildings.size())
    throw foundation::Exception("Building definition error: druh=" + std::to_string(druh));
  return defbuildings.buildings[druh];
}

// A facing outside 0..5 is refused before a shape is turned to it.
void check_facing(std::uint8_t s) {
  if (s > 5) range_check_failed(s, 0, 5);
}

// Extension links are renewed for workshops, factories and extensions.
bool renews_extensions(std::int32_t kind) { return kind == 2 || kind == 3 || (kind >= 16 && kind <= 25); }

// The fields a building and its fog copy share: position, type, level,
// weapon and production state, the parts of a laboratory.
void set_building_fields(TKQBuilding& b, const tbuildingcreate& cr, const tdefbuilding& def) {
  b.b_hx = b.e_hx = static_cast<std::int16_t>(b.xs);
  b.b_hy = b.e_hy = static_cast<std::int16_t>(b.ys);
  b.zavazeni = 4;
  b.freemode = false;
  b.maxhealth = full_health;
  b.health = cr.unitcr.nhp;
  b.druh = static_cast<std::uint8_t>(cr.ntyp);
  b.level = cr.nlevel;
  b.velikost = def.size;
}

void set_building_state(TKQBuilding& b, const tbuildingcreate& cr) {
  b.consumption = static_cast<std::uint8_t>(consumption_min);
  b.rychlost = 0;
  b.typ_utoku = 0;
  b.zbran = 0;
  b.zbran_smer = static_cast<std::int8_t>((6 * b.smer + 18) % 36);
  b.zednik = cr.nzednik;
  b.nuvnitr = 0;
  b.budpal = b.budzbranpal = nullptr;
  b.budpalanim.fill(nullptr);
  b.changed = true;
}

// The parts of a laboratory.  A part of type 0 is the nation's basic
// laboratory; for buildings other than laboratories a nation without one
// leaves 0.
void set_building_parts(TKQBuilding& b, const tbuildingcreate& cr, std::int32_t kind) {
  b.conchassis = b.conengine = b.concontrol = b.conweapon = 1;
  b.multi = kind >= 6 && kind <= 8;
  auto part = [&](std::uint8_t t) -> std::uint8_t {
    if (t != 0) return t;
    const std::int32_t lab = b.multi ? find_building(kKindBasicLab, b.narod)
                                     : try_find_building(kKindBasicLab, b.narod);
    return static_cast<std::uint8_t>(lab);
  };
  b.druh1 = part(cr.ntyp1);
  b.druh2 = part(cr.ntyp2);
  const int s = b.smer % 6;
  b.smer1 = static_cast<std::uint8_t>((b.smer + 3) % 6);
  b.smer2 = b.smer;
  b.xs1 = b.xs + dxh[(s + 1) % 6] + dxh[(s + 2) % 6];
  b.ys1 = b.ys + dyh[(s + 1) % 6] + dyh[(s + 2) % 6];
  b.xs2 = b.xs + dxh[(s + 4) % 6] + dxh[(s + 5) % 6];
  b.ys2 = b.ys + dyh[(s + 4) % 6] + dyh[(s + 5) % 6];
  b.budpal1 = b.budpal2 = nullptr;
}

// Defence of a building type at a level: (1 + (level - 1) / 10) * defend,
// to the nearest integer.
std::int32_t level_defence(std::uint8_t level, std::int32_t defend) {
  return static_cast<std::int32_t>(round_half_even((1.0 + (double(level) - 1.0) / 10.0) * defend));
}

TKQBuilding* wall_at(std::int32_t x, std::int32_t y) {
  if (!valid_hex(x, y)) return nullptr;
  auto* b = as_building(hexes[y][x].jedn);
  return b != nullptr && building_kind(b->druh) == kKindWall ? b : nullptr;
}

void release_faces(const TKQUnit& u) {
  if (decltype(UnitFaces)::in_range(u.cislo)) view().DestroyFaceList(UnitFaces[u.cislo]);
}

void prepare_pictures(TKQBuilding* b) {
  view().priprav_obrazky_budovy(b);
  view().priprav_paletu_pro_budovu(b);
}

}  // namespace

TKQBuilding* create_building(tbuildingcreate& cr) {
  const tdefbuilding& def = checked_building_def(cr.ntyp);
  check_facing(cr.unitcr.sm);
  ExclamationsOff quiet;
  auto* b = static_cast<TKQBuilding*>(create_unit(cr.unitcr, typ_building, cr.unitcr.ncislo));
  if (b == nullptr) return nullptr;

  set_building_fields(*b, cr, def);
  if (cr.nbudetvar != nullptr) {
    b->tvar = cr.nbudetvar;
    cr.nbudetvar = nullptr;
  } else {
    b->tvar = create_shape(def.shape, b->smer);
  }
  b->vchody = create_shape(def.entrances, b->smer);
  b->okoli = near_shape(*b->tvar);

  b->base = cr.nbase;
  if (!b->placed)
    b->base = 0;
  else if (cr.nbase < 0)
    find_base(*b);

  set_building_state(*b, cr);
  if (!loading && renews_extensions(def.kind)) update_extensions(b->strana);
  set_building_parts(*b, cr, def.kind);

  prepare_pictures(b);
  update_building_parameters(*b);

  // Whatever stands on the site is destroyed.
  const thexshape& site = *b->tvar;
  for (std::int32_t i = 0; i < shape_points(site); ++i) {
    const std::int32_t x = b->xs + site.points[i].x, y = b->ys + site.points[i].y;
    if (!valid_hex(x, y)) continue;
    TKQUnit* u = hexes[y][x].jedn;
    if (u != nullptr && u != b) destroy_unit(u, true);
  }

  if (b->placed) {
    simulation::place_unit_extra_correctly(b, 1);
    if (def.kind == kKindWall) getWallDirs(b);
  }
  b->TeleportExit = TPoint{0, 0};
  b->Dismantlement = 0;
  b->DismantleLife = b->health;
  return b;
}

TKQBuilding* create_fogbuilding(const tbuildingcreate& cr) {
  const tdefbuilding& def = checked_building_def(cr.ntyp);
  auto* b = new TKQBuilding;
  set_common_fields(*b, cr.unitcr, 0, static_cast<std::uint8_t>(cr.unitcr.side));
  b->zbran_smer = static_cast<std::int8_t>((6 * b->smer + 18) % 36);
  set_building_fields(*b, cr, def);
  b->tvar = b->vchody = b->okoli = nullptr;
  set_building_state(*b, cr);
  set_building_parts(*b, cr, def.kind);
  prepare_pictures(b);
  return b;
}

void getWallDirs(TKQBuilding* wall) {
  if (wall == nullptr) return;
  wall->wallframe = 0;
  for (int d = 0; d < 6; ++d) {
    TKQBuilding* n = wall_at(wall->xs + dxh[d], wall->ys + dyh[d]);
    if (n == nullptr) continue;
    wall->wallframe |= std::uint8_t(1u << d);
    n->wallframe |= std::uint8_t(1u << ((d + 3) % 6));
  }
}

namespace {

// A new kind may block lines of sight that the old one left open, or open
// what it blocked: the units that see the building take their sight back
// while it has its old kind and give it again once it has the new one.
class SightOfNeighbours {
 public:
  explicit SightOfNeighbours(TKQBuilding* b) : b_(b->placed ? b : nullptr) {
    if (b_ != nullptr) simulation::Look_units_in_sight(b_, 0, 0, 0, 4);
  }
  ~SightOfNeighbours() {
    if (b_ != nullptr) simulation::Look_units_in_sight(b_, 0, 0, 1, 4);
  }
  SightOfNeighbours(const SightOfNeighbours&) = delete;
  SightOfNeighbours& operator=(const SightOfNeighbours&) = delete;

 private:
  TKQBuilding* b_;
};

}  // namespace

void upgrade_building(TKQBuilding* b, std::int32_t lab_kind) {
  if (b == nullptr) return;
  const tdefbuilding& old_def = checked_building_def(b->druh);
  if (old_def.upgraded_to < 0) return;
  const std::int32_t t = find_building(old_def.upgraded_to, b->narod);
  if (t <= 0) return;
  const tdefbuilding& def = checked_building_def(t);

  SightOfNeighbours neighbours(b);
  b->druh = static_cast<std::uint8_t>(t);
  hex_obstacles_changed();  // lines of sight and fire read the kind's obstacle
  b->obrana = level_defence(b->level, def.defend);
  // The palettes belong to the building: freed, then built anew below.
  delete b->budpal;
  b->budpal = nullptr;
  for (tpal*& pal : b->budpalanim) {
    delete pal;
    pal = nullptr;
  }
  b->changed = true;
  release_faces(*b);
  if (b->multi) {
    if (def.kind == 7) b->druh1 = static_cast<std::uint8_t>(find_building(lab_kind, b->narod));
    if (def.kind == 8) b->druh2 = static_cast<std::uint8_t>(find_building(lab_kind, b->narod));
  }

  prepare_pictures(b);
  take_off_map(b);
  b->activity = act_build;
  update_building_parameters(*b);
  put_on_map(b);
  info_zmeneno = true;
}

void Rebuild_building(TKQBuilding* b, std::int32_t new_type) {
  if (b == nullptr) return;
  const tdefbuilding& def = checked_building_def(new_type);
  SightOfNeighbours neighbours(b);
  take_off_map(b);
  b->druh = static_cast<std::uint8_t>(new_type);
  hex_obstacles_changed();  // lines of sight and fire read the kind's obstacle
  b->activity = act_build;
  b->obrana = level_defence(b->level, def.defend);
  view().zrus_paletu_budovy(*b);
  view().zrus_paletu_zbrane_pro_budovu(*b);
  b->changed = true;
  b->cinparam = def.kind == 32 || def.kind == 33 ? b->zbran : 0;
  ChangeWeapon(b, 0, true);
  put_on_map(b);
  release_faces(*b);
  prepare_pictures(b);
  info_zmeneno = true;
  jednotky_zmeneny = true;
}

void ChangeWeapon(TKQUnit* unit, std::int32_t weapon, bool already_removed) {
  if (unit == nullptr) return;
  if (!already_removed) take_off_map(unit);
  if (Unit_is_DoubleLaser(*unit))
    Unlink_DoubleLaser(*unit);
  else if (Unit_is_TimeLapser(*unit))
    Unplace_TimeLapser(*unit);
  if (auto* b = as_building(unit)) {
    b->zbran = static_cast<std::uint8_t>(weapon);
    view().priprav_obrazky_zbrane_budovy(b);
    view().priprav_paletu_zbrane_pro_budovu(b);
    update_building_parameters(*b);
  } else if (auto* v = as_vehicle(unit)) {
    v->zbran = static_cast<std::uint8_t>(weapon);
    view().priprav_obrazky_zbrane_vozidla(v);
    view().priprav_paletu_zbrane_pro_vozidlo(v);
    update_vehicle_parameters(*v);
  }
  if (!already_removed) put_on_map(unit);
}

void GetMaterialFromBuildingCreate(const tbuildingcreate& cr, TMaterial& result) {
  result.fill(0);
  if (cr.ntyp <= 0 || std::size_t(cr.ntyp) >= defbuildings.buildings.size()) return;
  check_facing(cr.unitcr.sm);
  thexshape* shape = create_shape(defbuildings.buildings[cr.ntyp].shape, cr.unitcr.sm);
  for (std::int32_t i = 0; i < shape_points(*shape); ++i) {
    const std::int32_t x = cr.unitcr.x + shape->points[i].x, y = cr.unitcr.y + shape->points[i].y;
    if (!valid_hex(x, y)) continue;
    const TKQUnit* u = hexes[y][x].jedn;
    if (u != nullptr && u->FTyp == typ_unit && u->CrateType <= 3) result[u->CrateType] += 10 * u->stav1;
  }
  destroy_shape(shape);
}

}  // namespace world
