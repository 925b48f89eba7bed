// Rules sections of the fixed furniture of a game (module UGameInit):
// OBJECTS (six labels), SIDES (colours of the sides 0..8), GROUNDS (ground
// kinds 1..20 with their map colour and movement-cost class) and GRASS
// (grass kinds 1..10 with their pictures and colour).  Each reader is called
// after its section word and reads `f` up to its end word.
#pragma once

#include <cstdint>

#include "world/ugameinit.h"

namespace world {

void read_defobjects();
void read_defsides();
void read_defgrounds();
void read_defgrass();

// The colour of texts naming a side: each channel c of the minimap colour
// becomes c + (255 - c) * 0.7, rounded to nearest with halves to even.
TColor side_text_color(TColor minimap_color);

}  // namespace world
