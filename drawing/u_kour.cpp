/*
 * Runs a vehicle's smoke as a ring of puffs whose anim is both delay and age: up to 0 a puff
 * waits, at 1 it is born, and past maxst it is dropped. A birth queues the next waiting puff at
 * the end, so the ring feeds itself once init_kour_vozidla or change_kour_vozidla has put one in.
 */
#include "drawing/u_kour.h"

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "world/udatstr_units.h"
#include "world/uwind.h"

namespace drawing {

namespace {

constexpr const char* kModule = "UEfects";
constexpr std::int32_t kRing = 15;

std::uint8_t next(std::uint8_t i) { return std::uint8_t((i + 1) % kRing); }

// Appends a puff; false when the ring has no room.
bool append(world::tkour& k, std::int32_t anim) {
  // begi equal to endi means empty, so one slot stays free and 14 puffs fill the ring.
  if (kour_count(k) >= kRing - 1) return false;
  ZARN_ASSERT(anim >= -128 && anim <= 127, kModule);
  k.prvky[k.endi] = world::tkourprvek{};
  k.prvky[k.endi].anim = std::int8_t(anim);
  k.endi = next(k.endi);
  return true;
}

void move(world::tkourprvek& p) {
  p.xr += p.vxr + 2 * world::sila_vetru;
  p.yr += p.vyr - 70;
}

void bear(world::tkour& k, world::tkourprvek& p, const world::TKQVehicle& v) {
  using foundation::rand_dranim;
  p.xr = 100 * v.draw_x + rand_dranim(120) - rand_dranim(120);
  p.yr = 100 * (v.draw_y - 4) + rand_dranim(25) - rand_dranim(25);
  p.vxr = std::int16_t(rand_dranim(30) - rand_dranim(30));
  p.vyr = std::int16_t(rand_dranim(30) - rand_dranim(30));
  p.typ = std::uint8_t(2 + rand_dranim(2));
  // The running pass of kour_vozidla still reaches the queued puff and counts it up once: a delay
  // of -6 is born six aging ticks later, 24 ticks in all.
  append(k, -(k.rand1 + rand_dranim(k.rand2 - k.rand1 + 1)));
}

}  // namespace

std::int32_t kour_count(const world::tkour& k) { return (k.endi - k.begi + kRing) % kRing; }

void init_kour_vozidla(world::TKQVehicle* vehicle, std::int32_t density, std::int32_t size) {
  if (vehicle == nullptr) return;
  world::tkour& k = vehicle->kour;
  k = world::tkour{};
  k.rand1 = std::uint8_t(3 * density);
  k.rand2 = std::uint8_t(6 * density);
  k.maxst = std::uint8_t(size);
  if (density > 0) append(k, -1);
}

void change_kour_vozidla(world::TKQVehicle& vehicle, std::int32_t density) {
  world::tkour& k = vehicle.kour;
  if (density > 0 && kour_count(k) == 0) append(k, 0);
  k.rand1 = std::uint8_t(3 * ((density + 1) / 2));
  k.rand2 = std::uint8_t(3 * density);
}

void kour_vozidla(world::TKQVehicle& vehicle) {
  world::tkour& k = vehicle.kour;
  const bool ages = simulation::tick % 4 == 0;
  for (std::uint8_t i = k.begi; i != k.endi; i = next(i)) {
    world::tkourprvek& p = k.prvky[i];
    if (!ages) {
      move(p);
      continue;
    }
    ZARN_ASSERT(p.anim < 127, kModule);
    p.anim = std::int8_t(p.anim + 1);
    if (p.anim > k.maxst) {
      k.begi = next(k.begi);
    } else if (p.anim == 1) {
      // Parked at 0, the puff tries again on the next aging tick; with rand2 0 it waits until
      // change_kour_vozidla sets a new range.
      if (kour_count(k) >= kRing - 1 || k.rand2 == 0)
        p.anim = 0;
      else
        bear(k, p, vehicle);
    } else {
      move(p);
    }
  }
}

}  // namespace drawing
