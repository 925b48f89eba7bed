// The packer's WAV reader on arbitrary bytes: the reader, the marker scan,
// the entry it builds (coded or not) and the archive's reading of it.
#include "foundation/exception.h"
#include "foundation/kqp.h"
#include "tools/archive/swav.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  archive::TWavData wav = archive::ReadWav(data, size);
  if (!wav.Valid) return 0;
  if (wav.Data.size() != size_t(wav.Hdr.DtSize)) std::abort();
  const auto& h = wav.Hdr;
  if (h.NewMarker1 != -1 && (h.NewMarker1 > h.NewMarker2 || h.NewMarker2 > h.DtSize)) std::abort();
  std::vector<uint8_t> entry = archive::BuildWavEntry(wav, (size & 1) ? "effects\\x.wav" : "x.wav");
  foundation::TPakItem item;
  item.CompType = foundation::CT_ADPCM;
  item.Size = int32_t(entry.size());
  item.OrigSize = int32_t(size);
  item.FileName = "x.wav";
  try {
    std::vector<uint8_t> back = foundation::DecodeEntry(item, entry);
    if (back.size() != size_t(44 + wav.Hdr.DtSize)) std::abort();
  } catch (const foundation::Exception&) {
    std::abort();  // what the packer writes must read back
  }
  return 0;
}
