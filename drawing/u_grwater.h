// Flowing-water waves (module U_grwater, its drawing part): small wave marks
// that drift along the stream lines of the loaded ground section
// (pictures/u_grwater.h), one step per game tick, drawn through the overlay
// as a soft blend of two intensity pictures, only on water pixels and only
// where the player sees.
//
// Step byte of a line: bits 0..2 the direction (0 north, clockwise to 7
// north-west), bit 3 "stand still", bits 4..7 the speed s.  A wave gains
// 6 s + 32 per tick and takes one step for every 64 above 64.
//
// The settings come from the map (saves::map_looks): the wanted number of
// waves (`waves`), the wave colour (wave_color[0], 565 form) and the
// intensity divisor (wave_coef[0]).  Randomness only from the water stream
// (rand_voda).  The table is fixed; nothing is allocated while playing.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "pictures/u_layer.h"

namespace drawing {

// A running wave.
struct ttekoucivlnka {
  std::int32_t proudnice = 0;  // its line, 1-based
  std::int32_t odkud = 0, kam = 0;  // first and last step of its run
  std::int32_t pozice = 0;     // current step
  std::int32_t zbytek = 0;     // speed accumulator
  std::int32_t x = 0, y = 0;   // map pixels
  std::int32_t xold = 0, yold = 0;
  std::int32_t fadefaze = 0, nfadefazi = 0;  // progress and length of the cross-fade
  std::int32_t snimek1 = 0, snimek2 = 0;     // picture faded out and faded in; 0 none
};

inline constexpr std::int32_t kMaxWaves = 100;
inline constexpr std::int32_t kMinWaveRun = 41;     // steps of a run at least
inline constexpr std::int32_t kWaveStartTries = 64;  // draws before a start gives up
extern std::array<ttekoucivlnka, kMaxWaves + 1> tekoucivlnky;  // 1..100
extern std::int32_t ntekoucichvlnek;

extern const std::array<std::int32_t, 8> dxrect;
extern const std::array<std::int32_t, 8> dyrect;

// Map start: no waves; installs the overlay's wave painter.
void grwater_initmap();
// One game tick: the waves advance (nothing without lines).
void water_do_animation();
// One overlay wave item per wave (nothing without lines).
void water_draw_animation();

// The wave count brought to the wanted number, then every wave advanced.
void zpracuj_tekoucivlnky();
// Wave j started on a random line with a run of at least 41 steps; false
// (the wave left without pictures) when no draw found one.
bool vytvor_tekoucivlnku(std::int32_t j);
// Wave j advanced by one tick.
void zpracuj_tekoucivlnku(std::int32_t j);

// The view rectangle wave j covers in `layer`, nil when it draws nothing
// (no picture, off the layer, or in fog).
world::TRect rp_water_get_vlnka_rect(pictures::player layer, std::int32_t j);
// Wave j blended into the layer's water pixels.
void rp_water_draw_vlnka(pictures::player layer, std::int32_t j);

// The blend of one pixel: colour `old` toward `wave` (both in the layer's
// layout) by intensity A.
std::uint16_t wave_blend(std::uint16_t old, std::uint16_t wave, std::int32_t a, std::int32_t koef, bool mode565);

}  // namespace drawing
