// Drawing registrations: the record through which the world drawing keeps an
// object of the map (unit, environment object, corpse, battle flag) in its
// drawing layers.  The owner creates one with a label that names the object
// in the picture registries' dumps; the world drawing fills, compares and
// draws it (pictures/u_rp.h) and retires it with the object.
#pragma once

#include "pictures/u_rp.h"

namespace pictures {

// Frees a registration (nullptr does nothing); the reference becomes nullptr.
inline void FreeRegPic(TRegPic*& rp) {
  delete rp;
  rp = nullptr;
}

}  // namespace pictures
