#include "world/uchecks.h"

#include <string>

#include "foundation/text.h"
#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/umikrodata.h"
#include "world/upredicates.h"
#include "world/ushapes.h"

namespace world {

std::string errormesg;

namespace {

bool refuse(const char* text) {
  errormesg = text;
  return false;
}

}  // namespace

bool can_create_unit(const tunitcreate& cr) {
  errormesg.clear();
  if (cr.nident.empty()) return true;
  const std::string id = foundation::upper(cr.nident.view());
  for (std::int32_t i = 1; i <= njednotek; ++i) {
    const TKQUnit* u = jednotky[i];
    if (u != nullptr && foundation::upper(u->ident.view()) == id) {
      errormesg = "Identifier '" + cr.nident.str() + "' already used";
      return false;
    }
  }
  return true;
}

// ---- People -------------------------------------------------------------------------

bool can_create_human(thumancreate& cr) {
  if (!can_create_unit(cr.unitcr)) return false;
  const tunitcreate& c = cr.unitcr;
  if (!c.nplaced) {
    cr.njeuvnitr = nullptr;
    if (!loading) cr.nplizi = false;
    return true;
  }
  if (invalid_or_bordering_hex(c.x, c.y)) return refuse("Coordinates out of map!");
  cr.njeuvnitr = nullptr;
  TKQUnit* u = hexes[c.y][c.x].jedn;
  if (u == nullptr) {
    // A person two hexes long covers the hex behind him too; a saved game
    // loads as it was.
    if (loading || !two_hexes_long(cr.npov, cr.nplizi)) return true;
    const std::int32_t d = (std::int32_t(c.sm) + 3) % 6;
    const std::int32_t bx = c.x + dxh[d], by = c.y + dyh[d];
    if (invalid_or_bordering_hex(bx, by)) return refuse("Coordinates out of map!");
    if (hexes[by][bx].jedn != nullptr) return refuse("Cannot create on another object!");
    return true;
  }
  auto* v = as_vehicle(u);
  if (v == nullptr) return refuse("Cannot create on another object!");
  if (!vehicle_can_be_entered(*v)) return refuse("Cannot enter this vehicle!");
  if (v->controler == controler_desertrider && cr.npov != 11)
    return refuse("Only desert warrior can ride mastodont!");
  if (v->driver == nullptr) cr.njeuvnitr = v;
  return true;
}

// ---- Vehicles -----------------------------------------------------------------------

namespace {

struct FootHex {
  std::int32_t x, y;
};

// The hexes a new vehicle covers, by the chassis's unit size: ring 1 (the
// hex and its neighbours), for size 5 also ring 2, for size 4 three hexes of
// ring 2.  Ring 2 is walked from the facing, two hexes per direction.
template <typename F>
bool walk_vehicle_site(std::int32_t x, std::int32_t y, std::uint8_t sm, std::uint8_t size, F&& visit) {
  for (int k = 0; k <= 6; ++k)
    if (!visit(FootHex{x + dxh[k], y + dyh[k]})) return false;
  if (size != 4 && size != 5) return true;
  for (int k = 0; k <= 6; ++k) {
    const int d = (sm + k) % 6;
    const FootHex first{x - dxh[d] + dxh[(d + 2) % 6], y - dyh[d] + dyh[(d + 2) % 6]};
    if (!visit(first)) return false;
    if (size == 4 && k == 1) return true;
    const FootHex second{x - dxh[d] + dxh[(d + 3) % 6], y - dyh[d] + dyh[(d + 3) % 6]};
    if (!visit(second)) return false;
  }
  return true;
}

}  // namespace

std::vector<TPoint> vehicle_site_hexes(std::int32_t x, std::int32_t y, std::uint8_t sm, std::uint8_t size) {
  std::vector<TPoint> hexes_of_site;
  walk_vehicle_site(x, y, sm % 6, size, [&](FootHex h) {
    hexes_of_site.push_back(TPoint{h.x, h.y});
    return true;
  });
  return hexes_of_site;
}

bool can_create_vehicle(tvehiclecreate& cr) {
  if (!can_create_unit(cr.unitcr)) return false;
  if (cr.chas == 0 || !decltype(defvehicles.chassis)::in_range(cr.chas)) return false;
  const tunitcreate& c = cr.unitcr;
  if (!c.nplaced) {
    cr.nbuderidic = nullptr;
    return true;
  }
  for (int i = 0; i <= 6; ++i) {
    // A hex next to one at an end of the integer range is off the map, not wrapped.
    const std::int32_t x = clamp32(std::int64_t{c.x} + dxh[i]), y = clamp32(std::int64_t{c.y} + dyh[i]);
    // A loaded vehicle may stand next to the border, where play takes it.
    if (loading && i != 6 ? invalid_hex(x, y) : invalid_or_bordering_hex(x, y)) return refuse("Vehicle out of map!");
  }
  cr.nbuderidic = nullptr;
  // A loaded vehicle comes back where it stood, beside the units that stood
  // next to it (the people are placed only after the whole stream).
  if (loading) return true;

  const char* refusal = nullptr;
  const std::uint8_t size = defvehicles.chassis[cr.chas].unit_size;
  walk_vehicle_site(c.x, c.y, c.sm % 6, size, [&](FootHex h) {
    if (!valid_hex(h.x, h.y)) {
      refusal = "Vehicle out of map!";
      return false;
    }
    const thex& hex = hexes[h.y][h.x];
    if (hex.prek != nullptr || hex.jedn == nullptr) return true;
    const auto* person = as_human(hex.jedn);
    if (person == nullptr) {
      refusal = "Cannot create on another object!";
      return false;
    }
    if (cr.con != controler_human && cr.con != controler_desertrider) {
      refusal = "This vehicle cannot be driven by human";
      return false;
    }
    if (cr.con == controler_desertrider && person->povolani != 11) {
      refusal = "This animal can be rided only by Desert Warrior";
      return false;
    }
    if (cr.nbuderidic == nullptr) cr.nbuderidic = hex.jedn;
    return true;
  });
  if (refusal != nullptr) return refuse(refusal);
  return true;
}

// ---- Buildings ----------------------------------------------------------------------

namespace {

constexpr std::uint8_t kUnitCannotYield = 4;  // zavazeni of a unit that never steps aside

// A new shape in the record's footprint; any shape it held is freed first.
void allocate_site(tbuildingcreate& cr, const tdefbuilding& def) {
  destroy_shape(cr.nbudetvar);
  cr.nbudetvar = create_shape(def.shape, cr.unitcr.sm);
}

// Snaps an extension to a factory slot and a mine to its source; the
// refusal text, or nullptr.
const char* snap_to_site(tbuildingcreate& cr, std::int32_t kind, std::int32_t& error_code) {
  tunitcreate& c = cr.unitcr;
  if (kind >= 16 && kind <= 25) {
    if (ignore_linking) return nullptr;
    std::int32_t x = c.x, y = c.y, s = c.sm;
    TKQBuilding* factory = nullptr;
    if (!find_ext_pos(x, y, s, factory, c.nnat, c.side)) return "Cannot link extension to factory";
    c.x = x;
    c.y = y;
    c.sm = static_cast<std::uint8_t>(s);
    if (factory != nullptr && building_kind(factory->druh) == 3)
      for (const TKQBuilding* e : factory->exts)
        if (e != nullptr && e->druh == cr.ntyp) {
          error_code = kExtensionExistsCode;
          return "Extension already exist";
        }
    return nullptr;
  }
  if (kind == 29 || kind == 30) {
    auto find = kind == 29 ? &find_oil_pos : &find_vev_pos;
    std::int32_t x = c.x, y = c.y;
    bool found = find(x, y, c.side);
    if (!found && cr.ntyp1 == 255 && cr.ntyp2 == 255) found = find(x, y, -1);
    if (!found) return kind == 29 ? "Oil source not found" : "Dodireza source not found";
    c.x = x;
    c.y = y;
  }
  return nullptr;
}

// Whether a unit on the site refuses the building (rather than stepping
// aside).
bool unit_refuses_site(const TKQUnit& u, std::uint8_t side, bool allocateshape) {
  if (u.FTyp == typ_unit || u.FTyp == typ_building || u.zavazeni == kUnitCannotYield ||
      (u.narod == 0 && u.strana == 0))
    return true;
  return allocateshape && (!unit_ready(u) || attitudes[u.strana][side] != attitude_friend);
}

// The refusal of one hex of the site, or nullptr; `blocked` is set by units
// that could step aside and `slope` raised to the hex's slope class.
const char* test_site_hex(std::int32_t x, std::int32_t y, const TKQUnit* ignore, std::uint8_t side,
                          bool allocateshape, bool fulltest, bool& blocked, std::int32_t& slope) {
  if (invalid_or_bordering_hex(x, y)) return "Cannot build on map border";
  const thex& h = hexes[y][x];
  const TKQUnit* u = h.jedn;
  if (u != nullptr && u != ignore && !(u->FTyp == typ_unit && u->CrateType != mat_artefact)) {
    blocked = true;
    if (unit_refuses_site(*u, side, allocateshape)) return "Cannot build on another unit";
  }
  if (!allocateshape && druh_fogu == 0 && (h.fog & bitf[ktery_fog % 9]) == 0 && fulltest)
    return "Cannot build on uknown";
  if (h.prek != nullptr) return "Cannot build on environment";
  if (h.teren == 4 || h.teren == 5) return "Cannot build on water";
  if ((h.teren == 3 || h.teren == 6) && !loading) return "Cannot build on this terrain";
  const std::int32_t cls = h.unreachable ? 99 : h.svah / 8;
  if (cls > slope) slope = cls;
  return nullptr;
}

// No entrance of the building (turned to the facing) is usable: each is off
// the map, on the border or blocked.  A building without entrances has none
// to block.
bool entrances_blocked(const tbuildingcreate& cr, const tdefbuilding& def) {
  thexshape* e = create_shape(def.entrances, cr.unitcr.sm);
  const std::int32_t n = shape_points(*e);
  bool usable = n == 0;
  for (std::int32_t i = 0; i < n && !usable; ++i) {
    const std::int32_t x = cr.unitcr.x + e->points[i].x, y = cr.unitcr.y + e->points[i].y;
    usable = !invalid_or_bordering_hex(x, y) && hexes[y][x].blokovano != 10;
  }
  destroy_shape(e);
  return !usable;
}

}  // namespace

bool can_create_building(tbuildingcreate& cr, bool allocateshape, std::int32_t& error_code,
                         bool fulltest) {
  error_code = 0;
  cr.LzeUhnout = false;
  if (!can_create_unit(cr.unitcr)) return false;
  if (cr.ntyp <= 0 || cr.ntyp > nbuildings || std::size_t(cr.ntyp) >= defbuildings.buildings.size()) {
    errormesg = "Building definition error: druh=" + std::to_string(cr.ntyp);
    return false;
  }
  const tdefbuilding& def = defbuildings.buildings[cr.ntyp];
  // A facing outside 0..5 cannot turn the footprint.
  if (!cr.unitcr.nplaced) {
    if (allocateshape) {
      if (cr.unitcr.sm > 5) return refuse("Building shape error!");
      allocate_site(cr, def);
    }
    return true;
  }
  if (def.size != 0) return refuse("Building shape error!");
  if (!loading)
    if (const char* r = snap_to_site(cr, def.kind, error_code)) return refuse(r);
  if (cr.unitcr.sm > 5) return refuse("Building shape error!");
  // Beyond the 50th base a store building would stand without a base of its
  // own, which raises as soon as a base goes.
  if (sepbases && cr.nbase < 0 && is_store_kind(def.kind) && nbases >= maxbases) return refuse("Too many bases!");

  const TKQUnit* ignore = allocateshape ? nullptr : ActiveUnit;
  const std::uint8_t side = cr.unitcr.side >= 0 && cr.unitcr.side <= 8 ? std::uint8_t(cr.unitcr.side) : 0;
  allocate_site(cr, def);
  cr.LzeUhnout = true;
  auto refuse_site = [&](const char* text) {
    destroy_shape(cr.nbudetvar);
    cr.LzeUhnout = false;
    return refuse(text);
  };

  bool blocked = false;
  std::int32_t slope = 0;
  const thexshape& site = *cr.nbudetvar;
  for (std::int32_t i = 0; i < shape_points(site); ++i) {
    // Summed in 64 bits: a site at an end of the integer range lies off the map.
    const char* r = test_site_hex(clamp32(std::int64_t{cr.unitcr.x} + site.points[i].x),
                                  clamp32(std::int64_t{cr.unitcr.y} + site.points[i].y), ignore, side,
                                  allocateshape, fulltest, blocked, slope);
    if (r != nullptr) return refuse_site(r);
  }
  if (slope > 2 && !loading) return refuse_site("Cannot build on this terrain");
  if (!loading && !edit_mode && entrances_blocked(cr, def))
    return refuse_site("Entrance cannot be on blocking hex");

  if (blocked) return false;  // units stand there that can step aside
  if (!allocateshape) destroy_shape(cr.nbudetvar);
  return true;
}

// ---- Crates -------------------------------------------------------------------------

bool can_create_crates(const tcratecreate& cr) {
  errormesg.clear();
  if (invalid_or_bordering_hex(cr.unitcr.x, cr.unitcr.y)) return refuse("Coordinates out of map!");
  if (!free_hex(cr.unitcr.x, cr.unitcr.y)) return refuse("Cannot create here!");
  return true;
}

}  // namespace world
