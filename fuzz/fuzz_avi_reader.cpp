// The AVI reader's parser on arbitrary bytes: whatever it accepts names
// frames and sound inside the file and a picture of bounded size.
#include "media/avi_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  media::TAVIFile f;
  std::string fault;
  if (!media::ParseAVI(bytes, f, fault)) {
    if (fault.empty()) std::abort();
    return 0;
  }
  if (f.width <= 0 || f.height <= 0 || f.width > 8192 || f.height > 8192) std::abort();
  if (f.bits != 24 && f.bits != 32) std::abort();
  if (f.scale == 0 || f.rate == 0 || f.frames.empty()) std::abort();
  for (const auto& [at, n] : f.frames)
    if (at > size || n > size - at) std::abort();
  if (f.audio.size() > size) std::abort();
  if (f.channels != 0 && f.sample_bits != 8 && f.sample_bits != 16) std::abort();
  return 0;
}
