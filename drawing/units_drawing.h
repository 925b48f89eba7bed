// What the unit records hold of the world drawing: a vehicle's exhaust
// smoke and the face textures of a unit number (world/udatstr_pictures.h).
#pragma once

#include "world/udatstr_pictures.h"

namespace drawing {

using world::tkour;
using world::tkourprvek;

}  // namespace drawing
