// Explosions: the pictures and sounds of blasts, hits, mine explosions,
// materialisations and rocket hits on hexes.
//
// Up to 100 animations run at once in fixed slots; a 101st is not started.
// A start picks a picture set of the game rules' explosion table for the
// blast type (from the drawing stream rand_dranim), plays one of the type's
// sounds (from rand_onlydraw) through the sound hook and leaves the crater
// or scorch mark the type asks for.  An explosion on a fogged hex that shows
// no seen unit is dropped again (its sound and mark stay) unless forced.
// Each game tick advances the pictures, staggered over three ticks by slot;
// each frame draws them at the hex corner (or centre) they were started on.
// Nothing here changes the game.  Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pictures/u_layer.h"
#include "world/ueffectrecords.h"

namespace drawing {

inline constexpr std::int32_t kMaxVybuchy = 100;
inline constexpr std::int32_t kVybuchTypes = 13;
inline constexpr std::int32_t kVevSada = -1;  // the veverovo explosion's `sada`

// One running explosion.
struct texp {
  bool valid = false;
  std::int32_t hx = 0, hy = 0;
  std::uint8_t sm = 6;       // corner 0..5, 6 the hex centre
  std::int32_t sada = 0;     // explosion definition 1..50, kVevSada
  std::uint8_t frame = 0;    // current picture, 0 not shown yet
  std::uint8_t styl = 0;     // 1 in front (depth 40), 2 behind (-40), else flat
};
extern std::array<texp, kMaxVybuchy> exp;

// Plays an explosion sound: a name under Effects\Explosions\, at map pixel
// (x, y) when positional.
using TVybuchSound = void (*)(const std::string& name, std::int32_t x, std::int32_t y, bool positional);
void vybuch_set_sound(TVybuchSound sound);

void vybuch_init();
void vybuch_clear();
// The 13 sound lists from the sound archive (engine set-up), and their end.
void InitVybuchy();
void CloseVybuchy();
// The sounds of a blast type (1..13): its folder, a backslash and the WAV name.
const std::vector<std::string>& vybuch_sounds(std::int32_t type);

// Starts an explosion of `type` (1..5, 7..13) at hex (hx, hy), corner sm.
void vybuch_generuj(std::int32_t hx, std::int32_t hy, std::int32_t sm, bool forcedraw, std::int32_t frame,
                    std::int32_t styl, std::int32_t type);
// A crate's or person's materialisation (type 4, flat).
void vybuch_materializace(std::int32_t hx, std::int32_t hy, bool forcedraw);
// The definition used for a blast type.
std::int32_t priradsadu(std::int32_t type);

// Once per game tick at simulation::tick.
void vybuch_tick();
// This frame's pictures into the overlay.
void vybuch_draw(pictures::player layer);

// The running explosions in slot order as the saved game holds them, and
// one read back into the first free slot (ignored when all are busy).
std::vector<world::tsaveloadexp> vybuch_save();
void vybuch_load_storenew(const world::tsaveloadexp& e);

}  // namespace drawing
