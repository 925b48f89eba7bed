// Movement costs of the hex map (module UMikroData).
//
// Every hex carries three derived values: a blocking value `blokovano`
// (bits 1, 2 block vehicles, bits 4, 8 block people), a people class
// `terenprolidi` (grass height + 16 x uprightness class of its seven nodes,
// 64 for impassable ground) and, per direction 0..6, a vehicle class
// `terenproauta` (slope class x 64 + terrain average, 1216 blocked).  Two
// tables built once at engine start turn a class into a cost; the ground
// multiplier `nartab` is applied at query time, so the rules may change it
// freely.  A cost is an unsigned 16-bit number: 0 impassable, 25 flat open
// ground.  The costs are simulated state: the tables are built with halves
// rounded to even and every peer derives the same numbers.
//
// The two outer rings of the map always block vehicles, so a hex whose
// vehicle class gets past the blocking test has all its neighbours on the
// map.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "world/u_map.h"
#include "world/u_mapgrid.h"
#include "world/ugameinit.h"

namespace world {

class TKQUnit;

inline constexpr std::uint16_t kPeopleBlocked = 64;      // terenprolidi of impassable ground
inline constexpr std::uint16_t kVehicleBlocked = 1216;   // terenproauta of a blocked hex
inline constexpr int kSlopeValues = 55;                  // svah 0..54

// Mask of the blocking bits that the cost queries test.
extern std::uint8_t searchmode;

// Constant tables.
extern const std::array<std::array<std::uint8_t, 4>, 7> zakl_tab_pro_svahy;
extern const std::array<std::int32_t, 16> zakl_tab_pro_travu;
extern const std::array<std::int32_t, 16> zakl_tab_pro_udup_travu;
// Indexed [movement type 1..9][slope class 0..18]; row 0 unused.
extern const std::array<std::array<std::int32_t, 19>, 10> zakl_tab_aut_pro_svahy;

// Built by priprav_tabulky.  [direction 0..5][svah 0..54][people class 0..64]
// and [movement type 0..9][vehicle class 0..1216] (type 0 stays all 0).
extern std::array<std::array<std::array<std::uint16_t, 65>, kSlopeValues>, 6>
    tab_narocnost_lidi_na_svahu;
extern std::array<std::array<std::uint16_t, 1217>, 10> tab_narocnost_pro_auta;

// Order in which the path search tries directions.
extern const std::array<std::uint8_t, 7> cinnosti;      // [1..6]: 2, 1, 3, 5, 4, 6
extern const std::array<std::uint8_t, 9> smercinnosti;  // [1..8]: 5, 0, 1, 2, 3, 4, 5, 1

// The path-search record whose arrays the info numbers show; owned by the
// path search, which sizes it with tsearch::allocate.  Unallocated, every
// goal reads 255 and every distance 32767.
struct tsearch {
  std::vector<std::uint8_t> goals1;  // [x][y]
  std::vector<std::int16_t> map1;
  std::vector<std::uint8_t> goals7;  // [0..6][x][y]: one plane per facing
  std::vector<std::int16_t> map7;

  void allocate();
  bool allocated() const { return !goals1.empty(); }
  static std::size_t at(std::int32_t x, std::int32_t y) {
    return static_cast<std::size_t>(x) * 400 + static_cast<std::size_t>(y);
  }
  static std::size_t at7(std::int32_t x, std::int32_t y, int d) {
    return static_cast<std::size_t>(d) * kHexRowWidth * 400 + at(x, y);
  }
  std::uint8_t goal1(std::int32_t x, std::int32_t y) const;
  std::int16_t dist1(std::int32_t x, std::int32_t y) const;
  std::uint8_t goal7(std::int32_t x, std::int32_t y, int d) const;
  std::int16_t dist7(std::int32_t x, std::int32_t y, int d) const;
};
extern tsearch search;
extern bool search_buldozer;
extern std::int32_t last_info;

// Builds both tables (once, at engine start) and installs the module's
// operations into the seam of world/hexgeom_costs.h.
void mikrodat_init();
void priprav_tabulky();

// Derived values of one hex.
void spocti_teren_pro_lidi(std::int32_t x, std::int32_t y);
void spocti_teren_pro_auta(std::int32_t x, std::int32_t y, int d);
void spocti_narocnosti(std::int32_t x, std::int32_t y);
// The classes of the hexes within `r` rings of (x, y) (vehicles: r + 1).
void spocti_narocnosti_v_kruhu(std::int32_t x, std::int32_t y, std::int32_t r);

void nastav_okraje();
void nastav_blokovani_hexu(std::int32_t x, std::int32_t y);
void nastav_blokovani();
void nastav_blokovani_lokalne(std::int32_t x, std::int32_t y, std::int32_t r);
void nastav_narocnosti();
void nastav_narocnosti_lokalne(std::int32_t x, std::int32_t y, std::int32_t r);
// Border rings, blocking, classes, then the fog's grass copy.
void nastav_vsechno();

namespace detail {

inline std::int32_t nartab_of(std::uint8_t teren) {
  return teren >= 1 && teren <= 20 ? nartab[teren] : 0;
}

// The people table has movement directions 0..5 and slope directions 0..5
// only.  Standing still, or a slope with no single rising direction, costs
// as going straight uphill on the slope's class.
inline std::uint16_t people_entry(std::uint8_t svah, std::uint8_t cls, int d) {
  if (svah >= kSlopeValues || cls > 64) return 0;
  if (d < 0 || d > 5 || svah % 8 > 5) return tab_narocnost_lidi_na_svahu[0][svah / 8 * 8][cls];
  return tab_narocnost_lidi_na_svahu[d][svah][cls];
}

}  // namespace detail

// Cost queries (0 impassable).  The people's cost is the path search's
// most frequent price: inline, from the compact grid.
inline std::uint16_t narocnost_hexu_pro_cloveka(std::int32_t x, std::int32_t y, int d) {
  if (invalid_hex(x, y)) return 0;
  const thexcell& h = hexcell(x, y);
  if ((h.blokovano & 12 & searchmode) != 0 || h.unreachable != 0) return 0;
  const std::int32_t n = detail::nartab_of(h.teren);
  const std::uint32_t c = static_cast<std::uint32_t>(detail::people_entry(h.svah, h.terenprolidi, d)) *
                          static_cast<std::uint32_t>(n > 0 ? n : 0);
  return static_cast<std::uint16_t>(c);
}
std::uint16_t narocnost_hexu_pro_auto(std::int32_t x, std::int32_t y, int d, int t);
std::uint16_t narocnost_hexu_pro_buldozer(TKQUnit* unit, std::int32_t x, std::int32_t y, int d,
                                          int f, int t);
std::uint16_t narocnost_hexu_pro_behemoth(TKQUnit* unit, std::int32_t x, std::int32_t y, int d,
                                          int t);
std::uint16_t narocnost_simple(TKQUnit* unit, std::int32_t x, std::int32_t y, int d);

// Try-drive tests: 0 impassable, -1 occupied, otherwise the cost.  A
// target off the map is impassable.
std::int32_t zkus_jet1(TKQUnit* unit, std::int32_t x, std::int32_t y, int d);
std::int32_t zkus_jet7(TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t tx,
                       std::int32_t ty, int d);
std::int32_t zkus_jet10(TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t tx,
                        std::int32_t ty, int d);
std::int32_t zkus_jet7_behemoth(TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t tx,
                                std::int32_t ty, int d);
std::int32_t zkus_jet19(TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t tx,
                        std::int32_t ty, int d);

bool free_hex(std::int32_t x, std::int32_t y);
std::uint16_t pocet_fazi(std::uint16_t speed, std::uint16_t cost);

// Fills `infocislo` of every hex by the mode (-1: the last one).
void nastav_infocisla(std::int32_t mode, int d);

}  // namespace world
