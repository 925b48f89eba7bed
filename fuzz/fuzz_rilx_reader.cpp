// The Rilx reader and its mode routines on arbitrary bytes: a file that
// reads as ready has its picture buffers, and drawing every frame (each
// mode's entries wherever they point) stays inside them.
#include "media/srilx.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  media::TRilx v(std::span<const uint8_t>(data, size), "fuzz.rlx");
  if (!v.Ready()) {
    if (v.GetRGB() || v.Error().empty()) std::abort();
    return 0;
  }
  if (v.Width() <= 0 || v.Height() <= 0 || !v.GetRGB()) std::abort();
  if (v.Picture8().size() != size_t(v.Width()) * size_t(v.Height())) std::abort();
  int drawn = 0;
  while (v.Idle(0.04) && ++drawn < 4096) {
  }
  v.Restart();
  v.DrawFrame(v.FrameCount() - 1);
  (void)v.FrameRGBA();
  return 0;
}
