// Terrain heights, slopes and light (module UTxtMap).
//
// A map stores one height per hex (`vyska2`).  From these come the node
// heights the ground is drawn on (in the doubled scale: a corner takes twice
// the highest of the three hexes meeting there, a centre the greater of
// twice its hex and lowest + highest of the hex and its neighbours), the
// slope of each hex (`svah` = class * 8 + direction: the class is how much
// higher the highest neighbour is, at most 6; the direction the one way the
// ground rises, or 6 when none was found), and the light of each node from
// the height differences to its six neighbours.
//
// Heights saturate rather than wrap: a node height above 255 is held at 255
// and a height step above 31 counts as class 31 until the final clamp to 6,
// so a cliff never turns into flat ground in the 8-bit fields.
//
// The module keeps a list of the hexes one of whose nodes changed height.
#pragma once

#include <cstdint>
#include <vector>

#include "world/u_map.h"

namespace world {

struct THexCoord {
  std::int32_t X = 0, Y = 0;
};

// The hexes whose node heights changed, in the order of the changes.
extern std::vector<THexCoord> HexChangeList;

// Light weights of the six node directions.
inline constexpr std::array<std::int8_t, 6> vahat = {-1, -2, -1, 1, 2, 1};

// All terrain data from the hex heights: node heights, slope classes, slope
// directions, light, then the movement costs of the whole map
// (nastav_vsechno, through world/hexgeom_costs.h).
void uprav_mapu_bez_zmeny_vysek();
void uprav_vysky_nodu_podle_vysek_hexu();
void urci_svahy();
void urci_sklony_svahu();
void priprav_odstiny_travy_podle_vysek();

// The greatest height among the hex and its neighbours in directions
// (n + 5) % 6 and n that exist: the hexes meeting at its corner n.
std::uint8_t maximum_vysek_hexu_sousedicich_s_nodem_hexu(std::int32_t x, std::int32_t y, int n);
// Lowest and highest height among the hex and its existing neighbours.
void nejvyssi_a_nejnizsi_okolni_hex(std::int32_t x, std::int32_t y, std::uint8_t& lowest,
                                    std::uint8_t& highest);
// Sets a node's height when it differs and records the hex as changed.
void setnode_vyska(tnode& node, std::int32_t height, std::int32_t x, std::int32_t y);
// Sets a hex's slope when it differs.
void sethex_svah(std::uint8_t slope, std::int32_t x, std::int32_t y);

// Every negative node shade becomes 0 (after explosions have darkened it).
void zrus_spodni_cast_palety_travy_protoze_ted_je_tam_cerno_po_vybuchu_coz_drive_nebylo_takze_by_to_delalo_bordel();

// Appends (x, y); unless NoTest, and while the list holds fewer than 10000
// entries, a hex already in it is not added again.
void AddToHexChangeList(std::int32_t x, std::int32_t y, bool NoTest);
void ClearHexChangeList();
bool CoordIsSame(const THexCoord& c, std::int32_t x, std::int32_t y);

}  // namespace world
