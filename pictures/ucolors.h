// Side palettes and recolouring (module UColors).
//
// A unit is drawn through copies of the palettes its sprite sets loaded
// (pictures/ugr.h), painted in the colours of its side, skin and hair.  The
// pictures are drawn so that palette entries 1..24 form colour ramp 1,
// 25..48 ramp 2, and so on up to ramp 7 (145..168), each from dark to
// bright; recolouring a ramp overwrites its 24 entries with prepare_color.
// Entry 0 and entries from 169 up are never touched here.
//
//   ramp 1   side colour (people, vehicles, buildings, flags, cursors)
//   ramp 2   skin (people), mastodon skin (ridden animals, wrecks)
//   ramp 3   hair (people)
//   3..7     head parts chosen by the colour code (heads, corpses)
//
// Derived palettes: an unoccupied vehicle at 30 % of its side colour, an
// important character brightened by 70 %, a corpse at 70 % brightness, and
// for every grass variant 7 x 7 palettes by shade and brightness of the
// terrain node.  Every palette made here is a separate block owned by the
// record that points at it; disp_palette frees it through the palette
// register.  Colours are 0x00BBGGRR; rounding is halves to even, channels
// clamped to 0..255.
//
// Nothing here runs per frame: units are painted when created, recoloured
// when their side, rider, occupation or tamer changes, and rebuilt when
// the colour profiles change (colors_was_changed).  Main thread only.
#pragma once

#include <cstdint>

#include "world/udatstr_pictures.h"

namespace world {
class TKQUnit;
class TKQHuman;
class TKQVehicle;
class TKQBuilding;
struct tmrtvola;
}  // namespace world

namespace pictures {

using world::tpal;

inline constexpr std::int32_t cursor_color_none = 0x7F7F7F;
inline constexpr std::int32_t cursor_color_friend = 0x70CF70;
inline constexpr std::int32_t cursor_color_enemy = 0x7070CF;
inline constexpr std::int32_t cursor_color_neutral = 0x00FFFF;
inline constexpr std::int32_t c_barva_kuze_tygra = 0x3D8BC8;
inline constexpr std::int32_t c_barva_kuze_mastodonta = 0x405870;
inline constexpr double c_zesvetleni_vyznamne_jednotky = 0.7;
inline constexpr std::int32_t c_barva_hlavy = 0x303060;  // ramp 1 of a living person's head
inline constexpr double c_neaktivni_koef = 0.3;
inline constexpr std::int32_t c_jas_mrtvoly = 70;  // percent

// First entry of ramp r (1..7).
constexpr std::int32_t ramp_start(std::int32_t r) { return 1 + 24 * (r - 1); }

// ---- Palette helpers -----------------------------------------------------------

// A new copy of all 512 entries; nullptr for nullptr.  The label is for
// debugging only.
tpal* copy_palette(const tpal* source, const char* label = "");
// Copies all 512 entries when both are set.
void copy_palette2(tpal* dest, const tpal* source);
// Frees the palette through the register and sets it to nullptr.
void disp_palette(tpal*& pal);
// A ramp of len entries from `from` in colour col times koef; nothing for nullptr.
void prepare_color(tpal* pal, std::int32_t from, std::int32_t len, std::int32_t col, double koef = 1.0);
// prepare_color of ramp r (1..7), 24 entries.
void paint_ramp(tpal* pal, std::int32_t r, std::int32_t col);
// Each channel times 0.3, rounded.
std::int32_t neaktivni_barva(std::int32_t col);
// Rounded, clamped to 0..255.
std::int32_t cut(double x);
// Entries 0..255: each channel (1 + r) times, clamped.
void brighter_palette(tpal* pal, double r);
// Entries 0..255 of dest: the source's channels at koef percent, at most
// 255.  dest may be the source.
void change_brightness(tpal* dest, const tpal* source, std::int32_t koef);

// ---- Units ---------------------------------------------------------------------

std::int32_t barva_strany_pro_cloveka(const world::TKQHuman& human);
void priprav_paletu_pro_cloveka(world::TKQHuman* human);
void prebarvi_cloveka(world::TKQHuman& human);
void prebarvi_tigra(world::TKQHuman& tiger);
void prebarvi_opicaka(world::TKQHuman& human);
void priprav_paletu_pro_vozidlo(world::TKQVehicle* vehicle);
void prebarvi_vozidlo(world::TKQVehicle& vehicle);
// After a weapon change: the weapon palette anew, ramp 1 in the side colour.
void priprav_paletu_pro_zbran_auta(world::TKQVehicle& vehicle);
void priprav_paletu_pro_budovu(world::TKQBuilding* building);
void priprav_paletu_pro_zbran_budovy(world::TKQBuilding& building);
void prebarvi_budovu(world::TKQBuilding& building);
// By the unit's class: a person by class type, a vehicle, a building.
void prebarvi_jednotku(world::TKQUnit* unit);
void priprav_paletu_pro_mrtvolu(world::tmrtvola& corpse);
void priprav_paletu_pro_bflag(std::int32_t flag);

void zrus_paletu_cloveka(world::TKQHuman& human);        // body, fall, head, dummy
void zrus_paletu_vozidla(world::TKQVehicle& vehicle);    // chassis, weapon, engine, control
void zrus_paletu_budovy(world::TKQBuilding& building);   // main, parts, animations
void zrus_paletu_zbrane_pro_budovu(world::TKQBuilding& building);
void zrus_paletu_mrtvoly(world::tmrtvola& corpse);
void zrus_paletu_bflag(std::int32_t flag);

// ---- Sets of the sprite loader -------------------------------------------------

// Slots 1..4 of cursor n (1..100) from slot 0 in the four relation colours.
void priprav_paletu_pro_kurzor(std::int32_t n);
// Entries 1..8 of the five side-coloured projectile palettes.
void priprav_palety_projektilu();

// ---- Grass ---------------------------------------------------------------------

// Every grass palette registered and derived anew.
void priprav_paletu_travy();
// One variant's 49 palettes from its (4,4) source and the (j,4) copies the
// profiles shaped.
void rebuild_grass_palette(std::int32_t type, std::int32_t state, std::int32_t variant);
// Frees the 48 derived palettes of every variant (not the sources).
void zrus_paletu_travy();

// The register re-applied and every unit's palettes rebuilt.
void colors_was_changed();

}  // namespace pictures
