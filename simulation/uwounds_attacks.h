// The attack queue and attack resolution (module UWounds).
//
// A shot, explosion or area effect that does not act at the moment it is
// fired becomes a pending attack: a `tutok` record in the list `utoky`.
// Ordinary kinds carry in `cas` the tick at which they land; the four
// lasting kinds (20 contamination, 21 time-shifting field, 24 crystal
// explosion, 25 crystal contamination) carry the ticks they have left and
// run once per tick, counting themselves down, until it reaches 0.
//
// Once per tick, after the charges, `zpracuj_utoky` walks the list from its
// head (the newest record) and resolves every record that is due by its
// kind: it gathers the distinct units on the hexes the kind covers into a
// hit list, each with a weight, and passes each to `vyhodnot_zraneni`
// (simulation/uwounds.h) with a damage factor made of the weight.  Records
// added while the pass runs land at the head and wait for the next tick.
// A second walk frees the records marked in the pass.
//
// Patterns (x, y the target hex, `sm` its vertex or direction):
//
//   kinds 2, 4    target, neighbour sm, neighbour (sm+5) % 6      weight/3
//   kind 6        neighbours 0..5, then the target                weight/6
//   kind 7        target 100, rings 1..Rocket_Range-1             weight/100
//   kind 9        node 6: target, target, neighbour 5             weight/3
//   kind 12       target, neighbours (sm+2) % 6, (sm+4) % 6       1
//   kind 13       target 100, rings 1..Mine_Range                 weight/100
//   kinds 19, 22  rings N+1..range+N (N 1 for a vehicle)          weight/100
//
// Count patterns add 1 for every hex of a unit (a person never gets more
// than 1); ring patterns give a unit the weight of the first ring it is met
// on, and a larger non-human unit adds the weight of each further hex.
//
// The only draws are the flame's landing hex from the combat stream.
// The effects of the special kinds (15, 16, 20, 21, 23, 24, 25, 27) and the
// burning of environment objects are simulation/uwounds_special.h's; projectile
// and explosion pictures are the view's (world/uview.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/node_store.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/upredicates.h"

namespace simulation {

// One pending attack.  `sila`[1..3] are the strengths against damage types
// 1 (people, animals, living mounts), 2 (mechanical vehicles) and 3
// (buildings and crates): the three values the saved game stores in order.
//
// A battle makes and frees them by the thousand: they have a store of
// their own, so the list lies in few cache lines.
struct tutok : foundation::NodeStored<tutok> {
  std::int32_t cas = 0;  // landing tick; lasting kinds: ticks left
  std::uint8_t typ = 0;  // attack kind 0..29
  std::int32_t xh = 0, yh = 0;
  // 0..5 direction or vertex, 6 the hex itself; 100 on a kind-24 record
  // once environment was destroyed.
  std::uint8_t sm = 0;
  world::tdamage sila;
  world::UnitLink<world::LinkKind::attacker> odkoho;  // the attacker, nullptr once gone
  std::int32_t odkoho_cislo = -1;      // its number, -1 for none
  std::int32_t odkoho_strana = -1;     // its side, -1 for none
  tutok* next = nullptr;
  bool deleted = false;                // freed at the end of the pass
  std::int32_t payloadoverride = 0;    // 0, or 15, 16, 24, 25, 27
};

// The list, newest first; it owns its records.
extern tutok* utoky;

// Directions of the flame's landing hex by the draw 0..9; entry 0 is the
// aimed direction of the current shot.
extern std::array<std::uint8_t, 10> plamenomet;

// Payload overrides that turn an attack into an area effect.
inline constexpr std::int32_t payload_space_shifting = 15;
inline constexpr std::int32_t payload_time_shifting = 16;
inline constexpr std::int32_t payload_crystal_explosion = 24;
inline constexpr std::int32_t payload_crystal_contamination = 25;
inline constexpr std::int32_t payload_oil_barrel = 27;

// ---- Registration -------------------------------------------------------------------

// A new record of these values pushed at the head of `utoky`; its payload
// override is the attacker's (0 without one).  `time` is stored unchanged.
tutok* AddAttack(std::int32_t time, std::uint8_t typ, world::TKQUnit* attacker, const world::tdamage& sila,
                 std::int32_t x, std::int32_t y, std::uint8_t sm, std::int32_t attacker_number,
                 std::int32_t attacker_side);

// An ordinary attack due at tick + delay, with its projectile picture.  A
// flame (kind 10) lands on the aimed hex or a neighbour drawn from the
// combat stream; its `sm` 7..12 aims at direction sm - 7 with the landing
// spread kept to the aimed hex.
void registruj_utok(std::int32_t delay, std::uint8_t typ, world::TKQUnit* attacker, const world::tdamage& sila,
                    std::int32_t x, std::int32_t y, std::uint8_t sm);

// A lasting or special attack with `time` stored unchanged.
tutok* Register_SpecAttack(std::int32_t time, std::uint8_t typ, world::TKQUnit* attacker,
                           const world::tdamage& sila, std::int32_t x, std::int32_t y, std::uint8_t sm);
tutok* Register_SpecAttack(std::int32_t time, std::uint8_t typ, world::TKQUnit* attacker, std::int32_t x,
                           std::int32_t y, std::uint8_t sm);

// ---- The pass ---------------------------------------------------------------------------

// Lasting kinds 20, 21, 24 and 25.
bool attack_is_lasting(std::uint8_t typ);
// Whether an attack of this kind waits in the list.
bool attack_pending(std::uint8_t typ);

// Once per tick: resolves the due records and frees the finished ones.
void zpracuj_utoky();
// Resolves one record by its kind.
void zpracuj_utok(tutok& record);
// Applies a payload override at a hex: 15 space shifting, 16 time shifting,
// 24 a crystal explosion, 25 a crystal contamination, 27 an oil barrel.
void DoAreaAttack(std::int32_t x, std::int32_t y, std::int32_t payload, tutok& record);

// ---- Destroyed units -----------------------------------------------------------------------

// A list of units that an attack is dealing to.  While it lives,
// destroying a unit calls `forget` with it, so that no entry keeps a freed
// unit (a hit may destroy other units, and a script handler may too).
class WatchedUnits {
 public:
  WatchedUnits();
  virtual ~WatchedUnits();
  WatchedUnits(const WatchedUnits&) = delete;
  WatchedUnits& operator=(const WatchedUnits&) = delete;

  // Drops every entry of the unit.
  virtual void forget(const world::TKQUnit* unit) = 0;
};

// Called by the unit destruction before the unit is freed: every pending
// attack of the unit loses its attacker (number and side stay), and every
// live WatchedUnits forgets it.
void forget_destroyed_unit(const world::TKQUnit* unit);

// ---- Life cycle and saved games -----------------------------------------------------------

// Frees every record; the list is empty.
void clear_attacks();

// The record as the saved game stores it: cas, typ, the attacker's number
// (0 for none), xh, yh, sm, the three strengths, odkoho_cislo,
// odkoho_strana.
using tutok_saved = std::array<std::int32_t, 11>;
tutok_saved attack_saved_values(const tutok& record);
// Adds a loaded record (no attacker, so no payload override) at the head;
// the caller binds `odkoho` to the unit of the stored number once the
// units exist (bind_attack_attacker).
tutok* restore_attack(const tutok_saved& values);
// odkoho = the unit numbered `number` (nullptr outside 1..20000).
void bind_attack_attacker(tutok& record, std::int32_t number);

// The view of the list for the time slowing of the world model
// (world::Unit_can_process_tick).
void visit_attacks(world::SlowdownVisitor visitor, void* context);

}  // namespace simulation
