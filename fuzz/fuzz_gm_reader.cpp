// A GM file, its frame table and its palette from the first bytes, read
// and checked; every frame the reader keeps is then drawn in each plain
// mode into a small layer, so a stream the checks let through must stay
// inside its picture and the layer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictures/u_layer.h"
#include "pictures/u_pic2_gm.h"
#include "pictures/u_picdraw.h"

using namespace pictures;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // First byte: length of a frame table ahead of the GM bytes.
  const std::size_t fst_len = std::min<std::size_t>(data[0], size - 1);
  std::vector<std::int16_t> entries;
  const bool with_fst = fst_read(data + 1, fst_len, entries).empty();
  const std::uint8_t* gm = data + 1 + fst_len;
  const std::size_t gm_len = size - 1 - fst_len;
  tpal pal{};
  p16_read(gm, gm_len, pal);
  TGmFile file;
  if (!gm_read(gm, gm_len, with_fst ? &entries : nullptr, file).empty()) return 0;
  static player layer = create_layer(64, 48, "fuzz");
  const TBlitWindow w = blit_window(*layer);
  for (const TGmFrame& f : file.frames) {
    const std::int32_t n = std::int32_t(f.data.size());
    const std::uint8_t* d = f.data.data();
    switch (file.typ) {
      case 'A': draw_a2_565(d, n, layer->surface, layer->pitch, 5, 5, f.dx, f.dy, f.ox, f.oy, w.wx1, w.wy1, w.wdx, w.wdy); break;
      case 'E': draw_e_565(d, n, layer->surface, layer->pitch, pal, 5, 5, f.dx, f.dy, f.ox, f.oy, w.wx1, w.wy1, w.wdx, w.wdy); break;
      case 'X': draw_x2(d, n, layer->surface, layer->pitch, pal, 5, 5, f.dx, f.dy, f.ox, f.oy, w.wx1, w.wy1, w.wdx, w.wdy); break;
      case 'S': draw_s2_565(d, n, layer->surface, layer->pitch, 5, 5, f.dx, f.dy, f.ox, f.oy, w.wx1, w.wy1, w.wdx, w.wdy); break;
      case 'Q': draw_q(d, n, layer->surface, layer->pitch, pal, 5, 5, f.dx, f.dy, f.ox, f.oy, w.wx1, w.wy1, w.wdx, w.wdy); break;
      default: break;
    }
  }
  gm_write(file);
  return 0;
}
