// The Ogg Vorbis loader on arbitrary bytes: a refusal names its fault, and
// what decodes is whole 16-bit frames of one or two channels.
#include "media/oalsound.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  media::TPcmSound pcm;
  std::string fault;
  if (!media::DecodeOggVorbis(bytes, pcm, fault)) {
    if (fault.empty()) std::abort();
    return 0;
  }
  if (pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0 || pcm.bits != 16) std::abort();
  if (pcm.data.empty() || pcm.data.size() % 2 != 0) std::abort();
  return 0;
}
