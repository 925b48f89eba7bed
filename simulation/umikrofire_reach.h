// Fire reach and line of fire (module UMikroFire).
//
// The questions the weapon logic, the task execution, the step preparation
// and the goal preparation ask about a unit and a target:
//
//   v_dosahu_neprime_strelby   indirect fire reaches a hex: real distance
//                              within the range, 24 real units more per
//                              height unit the shooter stands above it;
//   v_dosahu_prime_strelby     direct fire reaches a unit: the same range
//                              test plus a clear line of fire;
//   v_dosahu_utoku_zblizka     a hex (or the unit on it) is within close
//                              combat reach now;
//   v_dosahu_bariery           the environment object in front of a vehicle;
//   vrat_nejakou_barieru_v_dosahu  a random destroyable one round it.
//
// Distances are real distances of the sight tables (`rvzd`, 86 a hex
// step); ranges are in hexes and compared as range * 86.
//
// The line of fire is traced backwards from the target with the ring
// coverage of the sight pass: the shooter lies on ring vzd round the
// target and covers the direction steps ind1..ind2 there.  On every ring
// between, the hexes covering those steps are looked at; a ring blocks
// when even its lowest hex rises to the line from the target's aim point
// (8 above its ground, or above its water) to the shooter's eye (8 above
// the shooter's ground).  An obstacle object (beyond two rings of the
// shooter) or an obstacle building other than the shooter's and the
// target's rises fully (127).  One lower hex in every ring is enough to
// shoot through, and adjacent units always can.
//
// Nothing here changes game state except the random pick of a barrier,
// which draws from the activities stream, and a tiger that backs off from a
// target behind its flank.  Nothing allocates.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace world {
struct tprekazka;
}

namespace simulation {

// Indirect fire of obj reaches hex (xcil, ycil).  False for nullptr.
bool v_dosahu_neprime_strelby(const world::TKQUnit* obj, std::int32_t xcil, std::int32_t ycil,
                              std::int32_t mindostrel, std::int32_t maxdostrel);
// Direct fire of obj reaches cilobj: range and line of fire.  False for
// nullptr, without a map, or beyond 100 hexes.
bool v_dosahu_prime_strelby(const world::TKQUnit* obj, const world::TKQUnit* cilobj,
                            std::int32_t mindostrel, std::int32_t maxdostrel);
// Switches the keeping of lines of fire off (each is traced afresh) and on
// again; on at start.  A line of fire between two hexes that meets no
// obstacle building is kept until world::hex_obstacles_epoch or the map
// changes.
void line_of_fire_cache_enable(bool on);
// Direct fire reaches no unit farther than this many hexes.
inline constexpr std::int32_t kMaxFireRings = 100;
// The greatest real distance at which direct or indirect fire of obj with
// range maxdostrel can reach anything: the range and the most a height
// advantage from obj's hex can add.  obj stands on a hex of the map.
std::int64_t greatest_fire_distance(const world::TKQUnit& obj, std::int32_t maxdostrel);
// The hex, or the unit standing on it, is within close-combat reach of obj
// now.  A tiger with a target at its right flank may back off.
bool v_dosahu_utoku_zblizka(world::TKQUnit* obj, std::int32_t cilx, std::int32_t cily);
// The first environment object on the three hexes two steps ahead of a
// vehicle; nullptr for other units or none.
world::tprekazka* v_dosahu_bariery(const world::TKQUnit* obj);
// A destroyable environment object 2..Distance hexes round a vehicle, each
// candidate taken when its draw rand_cinnosti(100) is above 70; nullptr for
// other units, Distance below 2, or none taken.
world::tprekazka* vrat_nejakou_barieru_v_dosahu(const world::TKQUnit* obj, std::int32_t Distance);

// Where the hex offset (dx, dy) of hex distance vzd (1..100) lies on the
// ring walk round the origin (from (-vzd, 0), side 0 first): its side
// 0..5 and its place 1..vzd on that side.  False when the offset is not
// on that ring.
bool ring_position(std::int32_t dx, std::int32_t dy, std::int32_t vzd, int& side, std::int32_t& place);

}  // namespace simulation
