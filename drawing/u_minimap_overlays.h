// The overlay passes of the minimap (module UMiniMap32, drawing/u_minimap.h):
// what the shown side knows beyond plain sight, painted over the terrain.
//
//   DrawMinimapFogsObj     remembered buildings and crates under the fog
//   DrawMinimapDetections  oil and veverovo deposits; enemy units found by
//                          the side's veverovo and bio laboratories, marked
//                          in their UnitDetected (1 bio, 2 veverovo)
//   DrawMinimapEffects     animated circles: crates and people about to
//                          materialise, predicted crate drops, the shock
//                          waves of veverovo rockets
//
// The first two run after every refresh of the terrain (full or local).
// The effects run at every frame draw; their circles are worked out on
// every third game tick (or when a full refresh happened anyway), each
// painting over its last circle with a local refresh of the hexes under
// it.  A pass holds at most 30 circles in a fixed table; a further one is
// dropped.
#pragma once

#include <array>
#include <cstdint>

namespace drawing {

inline constexpr std::int32_t kMaxMinimapCircles = 30;

struct TMinimapCircle {
  std::int32_t x = 0, y = 0;  // centre hex
  double R = 0;               // radius in hexes
  std::uint32_t colour = 0;
};

// One effect pass's circles.
struct TMinimapCircles {
  std::array<TMinimapCircle, kMaxMinimapCircles> items{};
  std::int32_t count = 0;
};

// The minimap colour of a crate type (1 crates, 2 oil, 3 veverovo,
// 4 artefact; 0 for any other).
std::uint32_t minimap_crate_colour(std::int32_t crate_type);

void DrawMinimapFogsObj();
void DrawMinimapDetections();
// Sets `Refreshed` when a circle was drawn.
void DrawMinimapEffects(bool& Refreshed);

// Appends a circle; the list keeps its first 30.
void AddCircle(std::int32_t x, std::int32_t y, std::uint32_t colour, double R, TMinimapCircles& list);
// The outline of a circle of R hexes round hex (x, y), inside the drawn
// rectangle only.
void DrawMinimapCircle(std::int32_t x, std::int32_t y, std::uint32_t colour, double R);

}  // namespace drawing
