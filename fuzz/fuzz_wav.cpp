// The sound loaders on arbitrary WAV bytes: the interface player's parser,
// and the effect thread's opening and streaming of a plain WAV file with its
// loop markers.
#include "foundation/exception.h"
#include "foundation/pak.h"
#include "foundation/pak_sndstream.h"
#include "media/oalsound.h"
#include "testing/files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  media::TPcmSound pcm;
  std::string fault;
  if (media::ParsePcmWav(bytes, pcm, fault)) {
    if (pcm.data.size() > size) std::abort();
    if (pcm.data.size() % std::size_t(pcm.channels * pcm.bits / 8) != 0) std::abort();
  } else if (fault.empty()) {
    std::abort();  // a refusal always says why
  }

  static zarn_testing::TempFolder folder("fuzz_wav_");
  std::ofstream(folder.path() / "s.wav", std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(size));
  static foundation::TPak pak("SoundPak", foundation::PakGamePath(folder.path().string()), "");
  try {
    std::unique_ptr<foundation::TWavFile> w = foundation::OpenWav(pak, "s.wav", true);
    if (!w) return 0;
    if (w->DataSize < 0 || std::size_t(w->DataSize) > size) std::abort();
    if (w->ValidMarkers && (w->NewMarker1 < 0 || w->NewMarker1 > w->NewMarker2 || w->NewMarker2 > w->DataSize))
      std::abort();
    std::vector<uint8_t> buf(4096);
    std::int64_t total = 0;
    for (int i = 0; i < 64; ++i) {
      const int32_t n = w->GetData(buf.data(), int32_t(buf.size()));
      if (n < 0 || n > int32_t(buf.size())) std::abort();
      if (n == 0) break;
      total += n;
      if (w->ValidMarkers && total > w->NewMarker2 / 2) w->Seek(w->NewMarker1);  // the loop between the markers
    }
  } catch (const foundation::Exception&) {
  }
  return 0;
}
