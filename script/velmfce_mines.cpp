/*
 * Lets scripts lay, reveal, fire and remove charges, edit battle flags, set artifact states and
 * ask about battle contact. A call enters through a wrapper set up by register_mines_builtins,
 * which unpacks the arguments; the routine checks sides, hexes or table positions before it
 * touches the world tables and leaves its answer in r. Charges live in specs and flags in bflags,
 * both indexed from 1, and loops over them stop at the count or the capacity, whichever is lower.
 * ViewMineAtPos and impl_LaunchMineAtPos meet in the videt marks: the first sets the mark that the
 * second demands.
 */
#include "script/velmfce_mines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "script/velmfce_orders.h"
#include "script/velmfce_units.h"
#include "script/velmfunctions.h"
#include "script/velmvalue.h"
#include "simulation/ucontact.h"
#include "simulation/umikroactions_charges.h"
#include "simulation/uwounds_attacks.h"
#include "simulation/uwounds_special.h"
#include "world/ubflags.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit_game.h"
#include "world/uview.h"

namespace script {

namespace {

using world::nspecs;
using world::specs;

// Must stay within 127, because the negated fuse is narrowed to an int8 when a timed charge is
// laid.
constexpr std::int32_t kLongestFuse = 100;
constexpr std::int32_t kMineExplosion = 5;
constexpr std::uint8_t kMineExplosionSize = 6;
constexpr std::int32_t kArtifactUses = 15;

void enter(const char* name, tvelm_routine routine) { enter_velm_routine_by_name(name, routine); }

bool is_side(std::int32_t side) { return side >= 0 && side <= 8; }

// The fog side through which `side` sees; -1 when either is no side.
std::int32_t fog_of(std::int32_t side) {
  // The range test comes first because side is used as an index on the next line. The stored fog
  // side is tested as well, so a result other than -1 can index videt directly.
  if (!is_side(side)) return -1;
  const std::int32_t f = world::side_fog[side];
  return is_side(f) ? f : -1;
}

// The bounds are tested before specs[j] is read, so a script may pass any number. An entry whose
// typ has become 0 no longer counts as a charge.
bool is_charge(std::int32_t j) { return j >= 1 && j <= nspecs && j <= world::maxspecs && specs[j].typ < 0; }

// Calls f(entry) for every charge on the hex.
template <class F>
void for_each_charge_at(std::int32_t x, std::int32_t y, F&& f) {
  // Visits all matches, not just the first, since several charges can share a hex. The callback
  // may set typ to 0, as the launch does: entries are not moved, so the walk continues correctly.
  for (std::int32_t j = 1; j <= nspecs && j <= world::maxspecs; ++j)
    if (specs[j].typ < 0 && specs[j].hx == x && specs[j].hy == y) f(specs[j]);
}

world::TKQHuman* person(std::int32_t n) { return world::as_human(world::unit_by_number(n)); }

// The table position of the first flag with the id; 0 for none.
std::int32_t flag_with_id(std::int32_t id) {
  for (std::int32_t i = 1; i <= world::nbflags && i <= world::maxbflags; ++i)
    if (world::bflags[i].id == id) return i;
  return 0;
}

// A list cell over the chain of an `l` argument, for readers that take a
// value; it owns nothing.
tvalue list_view(const tlist* chain) {
  // The cell borrows the caller's chain: it must not be freed or kept beyond the call. The
  // const_cast is needed because listval is not const, so the reader has to leave the elements
  // alone.
  tvalue v;
  v.typ = vk_list;
  v.listcount = plist_length(chain);
  v.listval = const_cast<tlist*>(chain);
  return v;
}

// ---- Charges --------------------------------------------------------------------------

void LaunchMine(tvalue& r, std::int32_t j) {
  // Zero, a number past the table and an entry already set off all answer 0. Unlike
  // impl_LaunchMineAtPos, this asks for no side and ignores fog.
  if (!is_charge(j)) return set_int(r, 0);
  specs[j].typ = 0;
  set_int(r, 1);
}

void ViewMineAtPos(tvalue& r, std::int32_t x, std::int32_t y, std::int32_t side) {
  const std::int32_t f = fog_of(side);
  bool any = false;
  if (world::valid_hex(x, y) && f >= 0)
    for_each_charge_at(x, y, [&](world::tspec& s) {
      // Marks the charge for the fog side, not for the asking side. With side_fog[3] = 5, a call
      // for side 3 sets videt[5], and a side whose fog is also 5 can then launch the charge by
      // position.
      s.videt[f] = true;
      any = true;
    });
  set_int(r, any ? 1 : 0);
}

void MineOfUnit(tvalue& r, std::int32_t n) {
  const world::TKQHuman* h = person(n);
  // The failure answer is the boolean false while success gives a list [x, y], so a script can
  // tell them apart by type.
  if (h == nullptr || h->charge <= 0 || h->charge > nspecs || h->charge > world::maxspecs) return set_bool(r, false);
  empty_list(r);
  // The same cursor goes through both appends, starting null for the emptied list; x must be added
  // before y.
  tlist* c = nullptr;
  add_int_at_end(r, c, specs[h->charge].hx);
  add_int_at_end(r, c, specs[h->charge].hy);
}

void RemoveMineOfUnit(tvalue& r, std::int32_t n) {
  const world::TKQHuman* h = person(n);
  if (h == nullptr || h->charge <= 0) return set_bool(r, false);
  const std::int32_t j = h->charge;
  // Accepts typ 0 as well as negative ones, so a charge already set off can still be removed. The
  // answer true means that the person had a charge number, even if this test skipped the removal.
  if (j <= nspecs && j <= world::maxspecs && specs[j].typ <= 0) simulation::zrus_minu(j);
  set_bool(r, true);
}

void MineExplosion(tvalue& r, std::int32_t x, std::int32_t y, std::int32_t wound) {
  if (world::invalid_hex(x, y)) return set_int(r, 0);
  world::view().vybuch_generuj(x, y, kMineExplosionSize, 0, kMineExplosion);
  simulation::ExplosionEffect_on_hexes(nullptr, x, y);
  // The explosion and its effect on the hexes happen for any valid hex; only a nonzero wound also
  // registers an attack with Mine_Damage. Both the effect and the attack get a null unit.
  if (wound != 0) simulation::registruj_utok(1, simulation::attack_mine, nullptr, world::Mine_Damage, x, y, 6);
  set_int(r, 1);
}

// ---- Battle flags ---------------------------------------------------------------------

void SetBattleFlag(tvalue& r, std::int32_t side, std::int32_t x, std::int32_t y, const tlist* options) {
  // Room in the table is checked before creation, so a full table answers 0 without calling
  // create_bflag.
  if (!is_side(side) || world::invalid_hex(x, y) || world::nbflags >= world::maxbflags) return set_int(r, 0);
  const std::int32_t id = world::create_bflag(side, x, y);
  if (id == 0) return set_int(r, 0);
  // The new flag is addressed as the last entry, nbflags, so nothing that adds or removes flags
  // may come between creation and these two calls. Options are read before the flag is prepared.
  // The script gets the id, not this position.
  BFoptions(world::nbflags, list_view(options));
  world::prepare_bflag(world::nbflags);
  set_int(r, id);
}

void KillBattleFlag(tvalue& r, std::int32_t id) {
  const std::int32_t i = flag_with_id(id);
  if (i != 0) world::destroy_bflag(i);
  set_bool(r, i != 0);
}

void FindBattleFlag(tvalue& r, std::int32_t x, std::int32_t y) {
  // Answers a position, which the other flag routines do not accept in place of an id. If flags
  // share the hex, the lowest position wins.
  for (std::int32_t i = 1; i <= world::nbflags && i <= world::maxbflags; ++i)
    if (world::bflags[i].x == x && world::bflags[i].y == y) return set_int(r, i);
  set_int(r, -1);
}

void GetBattleFlagSide(tvalue& r, std::int32_t id) {
  const std::int32_t i = flag_with_id(id);
  // An unknown id answers 0, which is also a valid side, so the result alone does not prove that
  // the flag exists.
  set_int(r, i != 0 ? world::bflags[i].side : 0);
}

void ChangeBattleFlagSide(tvalue& r, std::int32_t id, std::int32_t side) {
  const std::int32_t i = flag_with_id(id);
  if (i == 0 || !is_side(side)) return set_bool(r, false);
  // The side is stored before the view is called: both palette calls receive just the table
  // position, so the entry must already hold the new side.
  world::bflags[i].side = std::int16_t(side);
  world::view().zrus_paletu_bflag(i);
  world::view().priprav_paletu_pro_bflag(i);
  set_bool(r, true);
}

void ChangeBattleFlagOptions(tvalue& r, std::int32_t id, const tlist* options) {
  const std::int32_t i = flag_with_id(id);
  if (i != 0) BFoptions(i, list_view(options));
  set_bool(r, i != 0);
}

// ---- Artifact and contact -------------------------------------------------------------

void SetArtifactRes(tvalue& r, std::int32_t side, bool state) {
  if (!is_side(side)) return set_bool(r, false);
  world::artifact_tech[side] = state;
  set_bool(r, true);
}

void SetArtifactUse(tvalue& r, std::int32_t side, std::int32_t use, std::int32_t state, std::int32_t lab) {
  if (!is_side(side) || use < 1 || use > kArtifactUses) return set_bool(r, false);
  // The explicit casts are required, since braces reject narrowing from 32 bits. Values outside
  // the 16-bit range do not survive the store.
  world::artifact_use[side][use] = {std::int16_t(state), std::int16_t(lab)};
  set_bool(r, true);
}

// The sides of a ContactTime or InBattle list: false for a first side
// outside 0..8 or a second outside -1..8; t is -1 for "any side".
bool contact_sides(const tlist* sides, std::int32_t& s, std::int32_t& t) {
  if (sides == nullptr) return false;
  // A list [3] gives s = 3, t = -1 and asks about side 3 against anyone; [3, 5] asks about that
  // pair. Elements after the second are ignored. An empty list fails before s and t are written,
  // which is why callers initialise them.
  s = to_int(sides->value);
  t = sides->next != nullptr ? to_int(sides->next->value) : -1;
  return is_side(s) && t >= -1 && t <= 8;
}

void ContactTime(tvalue& r, const tlist* sides) {
  std::int32_t s = 0, t = 0;
  // Bad sides answer -1 here, while InBattle answers false for the same lists.
  if (!contact_sides(sides, s, t)) return set_int(r, -1);
  set_int(r, t < 0 ? simulation::SideContactTime(s) : simulation::ContactTime(s, t));
}

void InBattle(tvalue& r, const tlist* sides) {
  std::int32_t s = 0, t = 0;
  if (!contact_sides(sides, s, t)) return set_bool(r, false);
  set_bool(r, t < 0 ? simulation::SideInBattle(s) : simulation::InBattle(s, t));
}

}  // namespace

std::int32_t impl_PlaceMine(std::int32_t x, std::int32_t y, std::int32_t side, std::int32_t kind) {
  if (world::invalid_hex(x, y) || !is_side(side)) return 0;
  if (nspecs >= world::maxspecs) {
    runtime_error(akt_thread, "Charges: Out of specs.");
    return 0;
  }
  if (kind == 0) return simulation::place_new_remote_mine(x, y, side);
  // The sign of kind is dropped and the length capped: 30 and -30 both give typ -30, and 250 gives
  // -100. Widening to 64 bits first keeps the absolute value of the lowest 32-bit integer from
  // overflowing.
  const std::int64_t fuse = std::min<std::int64_t>(std::llabs(std::int64_t(kind)), kLongestFuse);
  simulation::place_new_mine(x, y, side, std::int8_t(-fuse));
  return 0;
}

bool impl_LaunchMineAtPos(std::int32_t x, std::int32_t y, std::int32_t side) {
  const std::int32_t f = fog_of(side);
  bool any = false;
  if (world::valid_hex(x, y) && f >= 0)
    for_each_charge_at(x, y, [&](world::tspec& s) {
      // Charges the side's fog has not marked are passed over, so one call may set off some
      // charges on a hex and leave others. The result is true if at least one went off.
      if (!s.videt[f]) return;
      s.typ = 0;
      any = true;
    });
  return any;
}

bool impl_MineAtPos(std::int32_t x, std::int32_t y) {
  bool any = false;
  // Takes no side and ignores videt, so it also reports charges that a launch for a given side
  // would skip.
  if (world::valid_hex(x, y)) for_each_charge_at(x, y, [&](world::tspec&) { any = true; });
  return any;
}

// An argument keeps its position whatever its type, so the list after three integers is a.l[3],
// not a.l[0]. The result type is fixed here too: LaunchMineAtPos hands back the integer 1 or 0,
// MineAtPos a boolean.
void register_mines_builtins() {
  enter("PlaceMine", [](tvalue& r, tvelm_args& a) { set_int(r, impl_PlaceMine(a.i[0], a.i[1], a.i[2], a.i[3])); });
  enter("LaunchMine", [](tvalue& r, tvelm_args& a) { LaunchMine(r, a.i[0]); });
  enter("LaunchMineAtPos",
        [](tvalue& r, tvelm_args& a) { set_int(r, impl_LaunchMineAtPos(a.i[0], a.i[1], a.i[2]) ? 1 : 0); });
  enter("ViewMineAtPos", [](tvalue& r, tvelm_args& a) { ViewMineAtPos(r, a.i[0], a.i[1], a.i[2]); });
  enter("MineAtPos", [](tvalue& r, tvelm_args& a) { set_bool(r, impl_MineAtPos(a.i[0], a.i[1])); });
  enter("MineOfUnit", [](tvalue& r, tvelm_args& a) { MineOfUnit(r, a.i[0]); });
  enter("RemoveMineOfUnit", [](tvalue& r, tvelm_args& a) { RemoveMineOfUnit(r, a.i[0]); });
  enter("MineExplosion", [](tvalue& r, tvelm_args& a) { MineExplosion(r, a.i[0], a.i[1], a.i[2]); });
  enter("SetBattleFlag", [](tvalue& r, tvelm_args& a) { SetBattleFlag(r, a.i[0], a.i[1], a.i[2], a.l[3]); });
  enter("KillBattleFlag", [](tvalue& r, tvelm_args& a) { KillBattleFlag(r, a.i[0]); });
  enter("FindBattleFlag", [](tvalue& r, tvelm_args& a) { FindBattleFlag(r, a.i[0], a.i[1]); });
  enter("GetBattleFlagSide", [](tvalue& r, tvelm_args& a) { GetBattleFlagSide(r, a.i[0]); });
  enter("ChangeBattleFlagSide", [](tvalue& r, tvelm_args& a) { ChangeBattleFlagSide(r, a.i[0], a.i[1]); });
  enter("ChangeBattleFlagOptions", [](tvalue& r, tvelm_args& a) { ChangeBattleFlagOptions(r, a.i[0], a.l[1]); });
  enter("SetArtifactRes", [](tvalue& r, tvelm_args& a) { SetArtifactRes(r, a.i[0], a.b[1]); });
  enter("SetArtifactUse", [](tvalue& r, tvelm_args& a) { SetArtifactUse(r, a.i[0], a.i[1], a.i[2], a.i[3]); });
  enter("ContactTime", [](tvalue& r, tvelm_args& a) { ContactTime(r, a.l[0]); });
  enter("InBattle", [](tvalue& r, tvelm_args& a) { InBattle(r, a.l[0]); });
}

}  // namespace script
