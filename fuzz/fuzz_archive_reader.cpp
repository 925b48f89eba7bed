// Reads arbitrary bytes as a KQP archive: trailer, directory header,
// compressed directory and every entry's stored bytes, decoded by its kind.
// A damaged archive must end in KqpError, never a read outside the data;
// whatever decodes must have the size its entry promises.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/exception.h"
#include "foundation/kqp.h"

using namespace foundation;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void decode_checked(const TPakItem& item, std::span<const uint8_t> stored) {
  try {
    std::vector<uint8_t> out = DecodeEntry(item, stored);
    switch (item.CompType) {
      case CT_None:
      case CT_XOR:
        check(out.size() == stored.size());
        break;
      case CT_ZLIB:
        check(out.size() == size_t(item.OrigSize));
        break;
      case CT_ADPCM:
        check(out.size() == 44 + size_t(ReadWavHdr(stored.data()).DtSize));
        break;
      default:
        check(false);  // unknown kinds never decode
    }
  } catch (const KqpError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> in(data, size);
  KqpMemorySource src(in);
  try {
    KqpDirectory d = ReadKqpDirectory(src, "fuzz.kqp");
    check(d.LastHeaderStart >= 0 && d.LastHeaderStart <= int64_t(size));
    size_t n = 0;
    for (const TPakItem& item : d.Files) {
      if (++n > 64) break;
      check(item.FileName.size() <= size_t(kMaxEntryName));
      std::vector<uint8_t> stored;
      if (!ReadStoredBytes(src, item, stored)) continue;
      decode_checked(item, stored);
    }
  } catch (const KqpError&) {
  }

  // The same bytes as the stored form of an entry of each kind.
  if (size >= 5) {
    TPakItem item;
    item.FileName = "entry";
    item.CompType = TPakFileCompType(data[0] & 3);
    item.OrigSize =
        int32_t(uint32_t(data[1]) | (uint32_t(data[2]) << 8) | (uint32_t(data[3]) << 16));
    decode_checked(item, in.subspan(4));
  }
  return 0;
}
