/*
 * Keeps the charges at the front of the shared table specs, from laying to explosion. Laying goes
 * through insert_charge, which opens place 1 and moves the other entries back; zrus_minu takes a
 * charge out and closes the gap. Both then correct the hex marks and the owners' charge numbers,
 * so an index held elsewhere goes stale with the next insertion or removal. Once per tick
 * zpracuj_miny advances the fuses and turns a charge at 0 into an attack before removing it.
 */
#include "simulation/umikroactions_charges.h"

#include <algorithm>

#include "foundation/exception.h"
#include "simulation/uefects.h"
#include "simulation/uwounds_attacks.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/uparams.h"
#include "world/upower.h"
#include "world/uview.h"

namespace simulation {

using world::nspecs;
using world::specs;


namespace {

constexpr const char* kModule = "UMikroActions";

std::int32_t last_unit() { return std::min(world::njednotek, world::maxjednotek); }

// Every human's remote charge index moves with the entries behind `from`.
void shift_owned_charges(std::int32_t from, std::int32_t shift) {
  for (std::int32_t i = 1; i <= last_unit(); ++i)
    if (world::TKQHuman* h = world::as_human(world::jednotky[i]); h != nullptr && h->charge >= from)
      h->charge += shift;
}

std::int32_t insert_charge(std::int32_t x, std::int32_t y, std::int32_t side, std::int8_t typ, bool one_per_hex) {
  if (nspecs >= world::maxspecs) {
    ZARN_ASSERT(false, kModule);  // "Charges: Out of specs."
    return 0;
  }
  if (one_per_hex)
    for (std::int32_t i = 1; i <= nspecs && specs[i].typ < 0; ++i)
      if (specs[i].hx == x && specs[i].hy == y) return 0;
  // Copying runs from the back, because a forward copy would overwrite entry 2 before it had
  // moved.
  for (std::int32_t k = nspecs; k >= 1; --k) specs[k + 1] = specs[k];
  ++nspecs;
  world::tspec& s = specs[1];
  s = world::tspec{};
  s.hx = x;
  s.hy = y;
  s.typ = typ;
  s.videt[0] = true;
  // A side or fog number out of range leaves the charge visible to fog 0 only.
  if (decltype(world::side_fog)::in_range(side) && decltype(s.videt)::in_range(world::side_fog[side]))
    s.videt[world::side_fog[side]] = true;
  s.miner = std::int16_t(side);
  world::renumber_spec_hexes(2, +1);
  shift_owned_charges(1, +1);
  return 1;
}

}  // namespace

std::int32_t place_new_mine(std::int32_t x, std::int32_t y, std::int32_t side, std::int8_t time) {
  return insert_charge(x, y, side, time, true);
}

std::int32_t place_new_remote_mine(std::int32_t x, std::int32_t y, std::int32_t side) {
  return insert_charge(x, y, side, charge_remote, false);
}

void poloz_minu(world::TKQUnit& unit) {
  if (place_new_mine(unit.xs, unit.ys, unit.strana, charge_fuse) == 1) specs[1].miner = unit.cislo;
}

void poloz_odpalovanou_minu(world::TKQHuman& human) {
  if (human.charge > 0) {
    ZARN_ASSERT(false, kModule);  // "Charges: Internal error."
    return;
  }
  // The human's number is set after the insertion; set earlier, shift_owned_charges would move it
  // from 1 to 2.
  if (place_new_remote_mine(human.xs, human.ys, human.strana) == 1) {
    human.charge = 1;
    specs[1].miner = human.cislo;
  }
}

void zrus_minu(std::int32_t j) {
  if (j < 1 || j > nspecs || j > world::maxspecs || specs[j].typ > 0) {
    ZARN_ASSERT(false, kModule);  // "Charge: Remove error."
    return;
  }
  for (std::int32_t k = j; k < nspecs; ++k) specs[k] = specs[k + 1];
  specs[nspecs] = world::tspec{};
  --nspecs;
  world::renumber_spec_hexes(j, -1);
  // The owner of charge j must be cleared before the shift, which gives the owner of j + 1 the
  // number j and would make him lose his charge too.
  for (std::int32_t i = 1; i <= last_unit(); ++i)
    if (world::TKQHuman* h = world::as_human(world::jednotky[i]); h != nullptr && h->charge == j) h->charge = 0;
  shift_owned_charges(j + 1, -1);
}

void zpracuj_miny() {
  if (world::stop_action) return;
  for (std::int32_t i = 1; i <= nspecs && i <= world::maxspecs && specs[i].typ <= 0; ++i) {
    world::tspec& s = specs[i];
    if (s.typ == charge_remote) continue;
    if (s.typ < charge_remote) {
      ZARN_ASSERT(false, "UWounds");  // "Charge: error."
      continue;
    }
    // A fuse at -2 becomes -1 on this tick and 0 on the next, and the charge goes off on the
    // third.
    if (s.typ < 0) {
      ++s.typ;
      continue;
    }
    std::int32_t xn = 0, yn = 0;
    world::hex_to_node(s.hx, s.hy, xn, yn);
    vyrvi_travu_kolem_nodu(xn, yn);
    world::TKQUnit* layer = s.miner >= 1 && s.miner <= world::maxjednotek ? world::jednotky[s.miner] : nullptr;
    world::tdamage d;
    world::get_mine_damage(layer, d);
    // The attack reads its hex from s, so it is registered before zrus_minu fills that place with
    // the next entry.
    registruj_utok(1, attack_mine, layer, d, s.hx, s.hy, 6);
    // The entry that moves into place i waits for the next tick.
    zrus_minu(i);
  }
}

}  // namespace simulation
