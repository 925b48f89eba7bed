// Pictures of environment objects, corpses and battle flags, and the
// release of unit palettes: pictures/ugr.h loads the sets, pictures/ucolors.h
// makes and frees the palettes (through the palette register).
#pragma once

#include "pictures/palettes_units.h"
#include "pictures/ucolors.h"
#include "pictures/ugr.h"
#include "world/hexgeom.h"

namespace pictures {

// Pixel position of a hex (world/hexgeom.h).
using world::hex_coordinates;

}  // namespace pictures
