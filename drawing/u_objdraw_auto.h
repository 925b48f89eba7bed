// Vehicles on the map (module U_objdraw_auto): shadow, wheels, chassis,
// driver's head, engine, control, battle-flag mark and weapon of a vehicle,
// and the body and nine weapons of a behemoth.
//
// The object preparation (drawing/u_objdraw2.h) calls the pre-draw routine
// with the vehicle's fresh registration (`draw_rp`, emptied for this frame).
// The movement step of a new activity (b_* to e_*, the tilts `b_nakl`,
// `e_nakl`) is game state, set up in the tick (simulation/unewcin_auto.h).
//
// Vehicles turn in 36 drawing directions (`draw_ss`).  A chassis set holds
// 36 level pictures, then three rows tilted forward (37..54) and three
// backward (55..72) for the six hex directions only.  The chassis pictures
// carry the attachment points: a pair, then the triples of the driver's
// head, the weapon, six wheels and the control.  Wheel pictures carry
// their hub after the pair.
//
// Faults: impossible data (an engine outside 1..3, an unknown engine or
// control animation) fail the consistency check "<text> (U_objdraw_auto,
// line N)" while checks are on, and draw no such part otherwise; a missing
// attachment point and a frame past the end of its set are logged on the
// graphics-error channel (13) and drawing goes on without it.  Main thread
// only.
#pragma once

#include <array>
#include <cstdint>

#include "pictures/u_rp.h"

namespace world {
class TKQVehicle;
class TKQHuman;
}  // namespace world

namespace drawing {

// The wheel table: 256 bit patterns that change a little from one entry to
// the next (bits 0..5 bounce wheels 1..6, bit 6 bumps the tilt), from the
// drawing-animation stream.  Filled by objdraw_auto_start (or on first use).
extern std::array<std::uint8_t, 256> rndtab_kolecka;
void objdraw_auto_start();

// Chassis picture of drawing direction ss (0..35) at tilt n (-3..3).
std::int32_t chassis_picture(std::int32_t ss, std::int32_t n);

// Where a vehicle stands this frame and how it is turned and tilted.
struct TAutoPose {
  bool drawn = false;          // false: nothing is drawn (an activity at phase < 1)
  std::int32_t x = 0, y = 0;   // drawing position
  std::int32_t ss = 0;         // draw_ss
  std::int32_t nakl = 0;       // draw_nakl before the wheel bump
  std::int32_t t2 = 0;         // the second tilt (wheel pictures)
  std::int32_t head_ss = 0;    // the driver's head direction
  std::int32_t faze = 0, nfazi = 1;  // the phase used (cut to nfazi; 0 of 1 standing)
};
TAutoPose auto_pose(const world::TKQVehicle& vehicle);

// The rolling phase 0..2 of wheels and tracks in the activity.
std::int32_t rolling_phase(std::int32_t activity, std::int32_t faze, std::int32_t nfazi, std::int32_t size);
// The turning antenna's picture 1..36; 1 when it does not work.
std::int32_t antenna_picture(std::int32_t q, std::int32_t speed, std::int32_t ss, bool works);
// The height of a hovering vehicle above its shadow.
std::int32_t hover_height(std::int32_t activity, std::int32_t stav3, std::int32_t faze, std::int32_t nfazi);

void predraw_auto_(world::TKQVehicle& vehicle);
void predraw_behemoth_(world::TKQVehicle& vehicle);  // vehicle type 2

// The head of a human (a driver) at (x, y), depth z: picture of pg_hlavy for
// his sex and head kind with his `hlavapal`.
void kresli_hlavu_(pictures::TRegPic& rp, std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t picture,
                   const world::TKQHuman& human);

}  // namespace drawing
