// The game's sprite sets (module UGr): the tables of the fixed and per-kind
// sets and their palettes.
//
// Only the black palette lives here so far; the loading of the sets fills
// in the rest of the module.
#pragma once

#include "world/udatstr_pictures.h"

namespace pictures {

// Every entry 0: what objects under full fog are drawn with.
inline world::tpal blackpal{};

}  // namespace pictures
