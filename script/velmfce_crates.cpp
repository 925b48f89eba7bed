#include "script/velmfce_crates.h"

#include <algorithm>
#include <cstdint>

#include "foundation/urandom.h"
#include "script/uservices.h"
#include "script/velmfce_common.h"
#include "script/velmfunctions.h"
#include "script/velmvariables.h"
#include "world/u_map.h"
#include "world/uchecks.h"
#include "world/ucreate.h"
#include "world/udatstr_globals.h"
#include "world/upower.h"

namespace script {

namespace {

constexpr std::int32_t kRounds = 100;          // hexes a random crate built-in picks at most
constexpr std::int32_t kAreaHeapLimit = 5;      // the largest heap CreateCratesArea drops
constexpr std::int32_t kMatCans = 1;
constexpr std::int32_t kMatLast = 5;            // mat_multi
constexpr std::int32_t kDepositOil = 2, kDepositVeverovo = 3;

bool is_crate_material(std::int32_t type) { return type >= kMatCans && type <= kMatLast; }

// A fresh record for a crate outside the unit table; the facing is the
// first draw of every call.
world::tcratecreate crate_record(std::int32_t material, std::int32_t amount, bool materialise) {
  world::tcratecreate cr;
  cr.unitcr.ncislo = -1;
  cr.unitcr.nplaced = true;
  cr.unitcr.sm = std::uint8_t(foundation::rand_create(6));
  cr.nkolik = amount;
  cr.nstav2 = 0;
  cr.nmater = materialise;
  cr.nCrateType = std::uint8_t(material);
  cr.nPrediction = Prediction;
  return cr;
}

bool make(const world::tcratecreate& cr) { return world::create_crates(cr) != nullptr; }

bool crates_at(std::int32_t material, std::int32_t amount, std::int32_t x, std::int32_t y, bool materialise) {
  world::tcratecreate cr = crate_record(material, amount, materialise);
  cr.unitcr.x = x;
  cr.unitcr.y = y;
  return world::can_create_crates(cr) && make(cr);
}

// Where the random built-ins look: an area, a circle or the whole map.
struct Where {
  enum Kind { area, circle, anywhere } kind = anywhere;
  std::int32_t a = 0, x = 0, y = 0, r = 0;
};

void pick(const Where& w, std::int32_t& x, std::int32_t& y) {
  switch (w.kind) {
    case Where::area: select_random_hex_in_area(w.a, x, y); break;
    case Where::circle: select_random_hex_in_circle(w.x, w.y, w.r, x, y); break;
    case Where::anywhere: select_random_hex(x, y); break;
  }
}

// Up to 100 picks; the check is asked in rounds 1..99, the last pick only
// draws.
bool crates_somewhere(std::int32_t material, std::int32_t amount, const Where& w, bool materialise) {
  world::tcratecreate cr = crate_record(material, amount, materialise);
  for (std::int32_t round = 1; round <= kRounds; ++round) {
    pick(w, cr.unitcr.x, cr.unitcr.y);
    if (round < kRounds && world::can_create_crates(cr)) return make(cr);
  }
  return false;
}

// ---- Deposits ---------------------------------------------------------------------------

// A lasting entry or a status marker of the specs list stands on the hex.
// Status markers leave the hex's own mark at 0, and so does an entry
// numbered beyond the byte; charges (kind 0 and below) do not count.
bool marker_on(std::int32_t x, std::int32_t y) {
  for (std::int32_t i = 1; i <= world::nspecs && i <= world::maxspecs; ++i)
    if (world::specs[i].typ > 0 && world::specs[i].hx == x && world::specs[i].hy == y) return true;
  return false;
}

bool CreateDepositXY(std::int32_t x, std::int32_t y, std::int32_t type) {
  if (type != kDepositOil && type != kDepositVeverovo) return false;
  if (!world::valid_hex(x, y) || world::nspecs >= world::maxspecs) return false;
  world::thex& h = world::hexes[y][x];
  if (h.spec != 0 || marker_on(x, y)) return false;
  world::clear_blackouts();
  const std::int32_t n = world::nspecs + 1;
  world::tspec& s = world::specs[n];
  s = world::tspec{};
  s.hx = x;
  s.hy = y;
  s.typ = type == kDepositOil ? world::spec_oil : world::spec_dodireza;
  world::nspecs = n;
  h.spec = n <= 255 ? std::uint8_t(n) : 0;
  world::view_blackouts();
  return true;
}

// The first oil or veverovo entry at the hex leaves the list; the later
// entries move one number down with their hexes' marks.  The status markers
// are not rebuilt.
bool RemoveDepositXY(std::int32_t x, std::int32_t y) {
  for (std::int32_t i = 1; i <= world::nspecs && i <= world::maxspecs; ++i) {
    const world::tspec& s = world::specs[i];
    if (s.hx != x || s.hy != y || (s.typ != world::spec_oil && s.typ != world::spec_dodireza)) continue;
    world::Destroy_source(x, y, s.typ);  // the first entry of that kind at the hex: this one
    return true;
  }
  return false;
}

void enter(const char* name, tvelm_routine routine) { enter_velm_routine_by_name(name, routine); }

}  // namespace

void register_crates_builtins() {
  // Crates of cans.
  enter("CreateCratesXY", [](tvalue& r, tvelm_args& a) { set_bool(r, crates_at(kMatCans, a.i[0], a.i[1], a.i[2], a.b[3])); });
  enter("CreateCratesArea", [](tvalue& r, tvelm_args& a) {
    if (area_of(a.i[1]) == nullptr) return set_bool(r, false);
    const std::int32_t amount = std::clamp(a.i[0], 0, kAreaHeapLimit);
    set_bool(r, crates_somewhere(kMatCans, amount, {.kind = Where::area, .a = a.i[1]}, a.b[2]));
  });
  enter("CreateCratesXYR", [](tvalue& r, tvelm_args& a) {
    set_bool(r, crates_somewhere(kMatCans, a.i[0], {.kind = Where::circle, .x = a.i[1], .y = a.i[2], .r = a.i[3]}, a.b[4]));
  });
  enter("CreateCratesAnywhere", [](tvalue& r, tvelm_args& a) {
    set_bool(r, crates_somewhere(kMatCans, a.i[0], {}, a.b[1]));
  });

  // Crates of any material; a type outside 1..5 makes nothing and draws nothing.
  enter("CreateResourcesXY", [](tvalue& r, tvelm_args& a) {
    set_bool(r, is_crate_material(a.i[0]) && crates_at(a.i[0], a.i[1], a.i[2], a.i[3], a.b[4]));
  });
  enter("CreateResourcesArea", [](tvalue& r, tvelm_args& a) {
    set_bool(r, is_crate_material(a.i[0]) &&
                    crates_somewhere(a.i[0], a.i[1], {.kind = Where::area, .a = a.i[2]}, a.b[3]));
  });
  enter("CreateResourcesXYR", [](tvalue& r, tvelm_args& a) {
    set_bool(r, is_crate_material(a.i[0]) &&
                    crates_somewhere(a.i[0], a.i[1], {.kind = Where::circle, .x = a.i[2], .y = a.i[3], .r = a.i[4]},
                                     a.b[5]));
  });
  enter("CreateResourcesAnywhere", [](tvalue& r, tvelm_args& a) {
    set_bool(r, is_crate_material(a.i[0]) && crates_somewhere(a.i[0], a.i[1], {}, a.b[2]));
  });

  // Deposits.
  enter("CreateDepositXY", [](tvalue& r, tvelm_args& a) { set_bool(r, CreateDepositXY(a.i[0], a.i[1], a.i[2])); });
  enter("RemoveDepositXY", [](tvalue& r, tvelm_args& a) { set_bool(r, RemoveDepositXY(a.i[0], a.i[1])); });
}

}  // namespace script
