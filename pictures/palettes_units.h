// What the unit records hold of the picture engine: palettes, portraits
// and drawing registrations, all owned and built by the picture engine
// (world/udatstr_pictures.h).
#pragma once

#include "world/udatstr_pictures.h"

namespace pictures {

using world::tpal;

}  // namespace pictures
