// Faces and effects of units in the world drawing.
//
// Portraits are made here from the face components (a random face drawn
// from the portrait stream, or a numbered face of a named gallery); the
// face textures of a unit number are kept in `UnitFaces` (freed through
// drawing/objdraw_seam.h).  While faces are not composed no portrait is
// made (the calls give nullptr), no face texture exists and the smoke record
// stays cleared.
#pragma once

#include <cstdint>
#include <string>

#include "drawing/units_drawing.h"

namespace pictures {
class TXichtPortret;
}
namespace world {
class TKQVehicle;
}

namespace drawing {

// A new random portrait; nullptr while faces are not composed.  The caller owns
// it.
pictures::TXichtPortret* random_face(std::int32_t sex, std::int32_t seed, std::int32_t nation,
                                     std::int32_t iface_side, bool important, std::int32_t side_color,
                                     std::int32_t profession);
// Portrait `number` of the gallery, nullptr when the gallery has fewer.
pictures::TXichtPortret* face_from_gallery(const std::string& gallery, std::int32_t number,
                                           std::int32_t nation, std::int32_t iface_side,
                                           bool important, std::int32_t side_color,
                                           std::int32_t profession);
// The portrait's background (framed for important characters), and an
// animal's face parts, for an interface side.
void face_background_iface(pictures::TXichtPortret* portrait, bool important, std::int32_t iface_side);
void face_critter_iface(pictures::TXichtPortret* portrait, std::int32_t profession,
                        std::int32_t iface_side);

// Sets up a vehicle's exhaust smoke (`kour`) with a density and a puff size.
void init_kour_vozidla(world::TKQVehicle* vehicle, std::int32_t density, std::int32_t puff_size);

}  // namespace drawing
