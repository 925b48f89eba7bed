// Recolouring a unit after a change of side (a capture, a hack, a tamer's
// death).  The palettes are rebuilt in the side colour by the picture
// engine; the rebuilding loads nothing, and the unit is only marked
// changed.
#pragma once

namespace world {
class TKQUnit;
}

namespace pictures {

// Recolours the palettes of a person, vehicle or building to its side
// colour and marks it changed; nothing for nullptr.
void prebarvi_jednotku(world::TKQUnit* unit);

}  // namespace pictures
