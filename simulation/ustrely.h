// Projectiles in flight: rockets, shells, bolts and flames between a
// weapon's muzzle and the point it aims at.
//
// The attack code has already decided the hit when it fires; a projectile
// only shows the flight and, when it lands, tears out the grass around the
// node it hits and starts the explosion picture (world::view()).  The torn
// grass is game state, so the slot table and its step live here and run in
// the tick on every peer, with or without a display; the drawing reads the
// slots (drawing/u_strely2.h).
//
// Slots.  `strely` holds 30,000 fixed records; a slot is free while `valid`
// is false and there is no count.  A shot takes the first free slot and
// keeps it until the tick after `stop`: on that tick the impact runs and the
// slot is freed.  With every slot busy a new shot is not shown.
//
// Flight.  Once per tick each valid slot moves along the straight line from
// (x0, y0, z0) to (x1, y1, z1), lifted by a sine arc of height `z_add`
// (flames follow their own slowing, rising curve), turns its picture
// direction `smer` (0..359 degrees) along the path and lays its smoke trail.
// The flame's spread comes from the drawing stream rand_dranim, outside the
// checksum; nothing of the flight but the impact's hex reaches game state.
// Visibility (`jevidet`) follows the shown side's screen sectors, which the
// view reports; once set it stays set.
#pragma once

#include <array>
#include <cstdint>

namespace world {
class TKQUnit;
}

namespace simulation {

inline constexpr std::int32_t kMaxStrely = 30000;
inline constexpr std::int32_t kSmokePuffs = 10;
inline constexpr std::int32_t kNoPuff = -9999;  // x of an empty puff

// Projectile kinds (`mode`).
enum : std::int32_t {
  strela_bazuka = 1,       // bazooka rocket
  strela_mortar = 2,       // mortar shell
  strela_balista = 3,      // ballista bolt
  strela_veverovka_u = 4,  // veverovo rocket, nation 1
  strela_flame = 5,
  strela_veverovka_r = 6,  // veverovo rocket, other nations
  strela_rocket_u = 7,     // rocket launcher by nation 1, 3, 2
  strela_rocket_r = 8,
  strela_rocket_a = 9,
};

// One projectile slot.  Coordinates are map pixels, z the height.
struct TStrela {
  bool valid = false;
  std::int32_t mode = 0;
  std::int32_t start = 0, stop = 0;  // ticks of firing and impact
  std::int32_t tleft = 0;            // stop - tick
  std::int32_t x = 0, y = 0, z = 0;
  std::int32_t x0 = 0, y0 = 0, z0 = 0;  // the muzzle
  std::int32_t x1 = 0, y1 = 0, z1 = 0;  // the target point
  std::int32_t z_add = 0;               // height of the arc
  std::int32_t projektil = 0;           // side 0..8 whose palette a rocket wears
  std::int32_t after_effect = -1;       // impact 1..4, -1 none
  std::int32_t after_hx = -1, after_hy = -1;
  std::int32_t after_sm = 0;  // corner 0..5 of the impact hex, 6 its centre
  bool jevidet = false;       // seen by the shown side
  std::int32_t smer = 0;      // flight direction, degrees 0..359
  std::int32_t owner = 0;     // the firing unit (not saved)
  std::array<std::array<std::int32_t, 3>, kSmokePuffs> obl{};  // trail, puff 1 first
  std::int32_t rozpx = 0, rozpy = 0;                           // a flame's spread, -99..99

  void set_new(std::int32_t x0, std::int32_t y0, bool jevidet, std::int32_t projektil, std::int32_t mode,
               std::int32_t stop, std::int32_t start, std::int32_t z_add, std::int32_t z1, std::int32_t y1,
               std::int32_t x1, std::int32_t z0);
  void set_after_effect(std::int32_t hx, std::int32_t hy, std::int32_t mode, std::int32_t sm);
  // One tick of flight at simulation::tick.
  void update();
  void process_after_effect();
  bool operator==(const TStrela&) const = default;
};

extern std::array<TStrela, kMaxStrely> strely;

// Every slot free.
void strely_init();
// The flight step of every valid slot, in slot order; once per game tick.
void strely_tick();
// A unit fires at hex (hx, hy), corner sm, with a flight of delka_letu
// ticks; typ_utoku -1 takes the unit's own attack type.  Laser types start
// a beam (world::view().laser_new2) instead of a projectile.
void strely_jednotka_vystrelila(world::TKQUnit* unit, std::int32_t delka_letu, std::int32_t hx,
                                std::int32_t typ_utoku, std::int32_t sm, std::int32_t hy);

// First free slot, -1 when none.
std::int32_t find_empty_slot();
// The hex holds a vehicle or a building.
bool car_hit(std::int32_t hx, std::int32_t hy, std::int32_t sm);
// Pixel height of the unit's attack target: a person's class height, a
// building's type height, else 0.
std::int32_t GetLaserHeight(const world::TKQUnit& unit);
// A vehicle's or building's weapon `customlaser` when positive, else style.
std::int32_t GetLaserStyle(const world::TKQUnit& unit, std::int32_t style);

// The save writer's walk over the valid slots in index order (nullptr at
// the end); the reader's first free slot (nullptr when all are used).
TStrela* strely_save_getfirst(std::int32_t& it);
TStrela* strely_save_getnext(std::int32_t& it);
TStrela* strely_load_getfree();

}  // namespace simulation
