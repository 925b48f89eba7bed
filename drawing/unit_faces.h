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
class TKQUnit;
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

// The face of a unit made into its `UnitFaces` entry; no face while faces
// are not composed.
void GenUnitFace(world::TKQUnit& unit);
// The OpenGL texture of a unit's face list; 0 for none.
std::uint32_t UnitFaceTexture(const TFaceList* list);

// The grid of `count` faces in a width x height box: the column count that
// gives the largest faces of at most max_w x max_h (the height following the
// max_h / max_w aspect), each cell framed by frame_w and frame_h.  All
// outputs 0 when no face fits.
void FacesFitInRect(std::int32_t count, std::int32_t width, std::int32_t height, std::int32_t& rows,
                    std::int32_t& cols, std::int32_t& face_h, std::int32_t& face_w, std::int32_t frame_h,
                    std::int32_t frame_w, std::int32_t max_h, std::int32_t max_w);

}  // namespace drawing
