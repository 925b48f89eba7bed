// The text-art reader on arbitrary bytes, in both resolutions, with the
// project's font: frames of any claimed size and runs of any length are
// drawn inside the picture.
#include "media/frame_video_writer.h"
#include "media/sascii.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool font = [] {
    std::vector<uint8_t> bright(media::kBrightFileCells);
    for (size_t i = 0; i < bright.size(); ++i) bright[i] = uint8_t(32 + i * 7 % 230);
    return media::SetASCIIFont(media::MakeASCIIFontPicture(), 128, 210, &bright);
  }();
  if (!font) std::abort();
  for (bool doubled : {false, true}) {
    media::TASCII v(std::span<const uint8_t>(data, size), "fuzz.frm", doubled);
    if (!v.Ready()) {
      if (v.GetRGB() || v.Error().empty()) std::abort();
      continue;
    }
    if (v.Width() <= 0 || v.Height() <= 0 || !v.GetRGB()) std::abort();
    int drawn = 0;
    while (v.Idle(0.04) && ++drawn < 4) {
    }
    v.DrawFrame(v.FrameCount() - 1);
    v.DrawFrame(v.FrameCount());  // past the list: black
  }
  return 0;
}
