#include "drawing/unit_faces.h"

namespace drawing {

pictures::TXichtPortret* random_face(std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool,
                                     std::int32_t, std::int32_t) {
  return nullptr;
}

pictures::TXichtPortret* face_from_gallery(const std::string&, std::int32_t, std::int32_t,
                                           std::int32_t, bool, std::int32_t, std::int32_t) {
  return nullptr;
}

void face_background_iface(pictures::TXichtPortret*, bool, std::int32_t) {}

void face_critter_iface(pictures::TXichtPortret*, std::int32_t, std::int32_t) {}

void init_kour_vozidla(world::TKQVehicle*, std::int32_t, std::int32_t) {}

}  // namespace drawing
