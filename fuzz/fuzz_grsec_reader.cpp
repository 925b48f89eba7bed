// The ground-section loader and the reader of the 16-bit ground picture
// over arbitrary bytes.  A damaged file must be refused (logged, false) or
// raise a picture error, never read past a buffer; after a load the
// sections must paste into a layer without leaving it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/exception.h"
#include "pictures/u_grsec.h"
#include "pictures/u_layer.h"
#include "pictures/upalreg.h"
#include "world/u_map.h"

namespace {
// Frees the layer however the run ends.
struct LayerGuard {
  pictures::player l;
  ~LayerGuard() { pictures::kill_layer(l); }
};
struct SectionsGuard {
  ~SectionsGuard() { pictures::grsec_close(); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    pictures::upalreg_init();  // the sections' palette is registered and freed through it
    pictures::grsec_init();
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const bool png = (data[0] & 1) != 0;
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  try {
    if (png) {
      LayerGuard g{pictures::grsec_picture_layer(file, "fuzz.png")};
    } else {
      SectionsGuard sections;
      if (pictures::grsec_load_from(file, "fuzz.gbi")) {
        LayerGuard g{pictures::create_zlayer(64, 48, "fuzz ground")};
        world::mvr = {};
        world::mvr.x = -56 + (data[0] >> 1);
        world::mvr.y = -96;
        pictures::grsec_draw_rect2(g.l, {0, 0, 64, 48});
      }
    }
  } catch (const foundation::Exception&) {
  }
  return 0;
}
