// The palette register (module UPalReg): palettes shared by type and
// released through it.
#pragma once

#include "world/udatstr_pictures.h"

namespace pictures {

using world::tpal;

// Gives the palette back to the register; the reference becomes nullptr
// (nullptr does nothing).  With release set a palette nobody holds any more
// is freed.
void FreePalette(tpal*& pal, bool release);

}  // namespace pictures
