// Feeds arbitrary bytes to the replay-file reader: as a whole file (zlib
// stream) and, deflated here first, as the record stream inside one, so
// that the record reader is reached without a seed corpus.  Checks that
// the records read account for no more bytes than there are and that
// writing them again reads back the same lines.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/exception.h"
#include "simulation/ureplay.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void read_records(std::string_view stream) {
  std::vector<std::string> lines;
  try {
    lines = simulation::ParseReplayRecords(stream, "fuzz");
  } catch (const foundation::Exception&) {
    return;
  }
  std::size_t used = 0;
  std::string again;
  for (const std::string& line : lines) {
    check(!line.empty() && line.size() <= 0xFFFF);
    used += 2 + line.size();
    simulation::SaveString(again, line);
  }
  check(used <= stream.size());
  check(simulation::ParseReplayRecords(again, "fuzz") == lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    read_records(simulation::InflateReplay(bytes, "fuzz"));
  } catch (const foundation::Exception&) {
  }

  uLongf packed_size = compressBound(static_cast<uLong>(size));
  std::string packed(packed_size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, data, static_cast<uLong>(size),
                Z_BEST_COMPRESSION) != Z_OK)
    return 0;
  packed.resize(packed_size);
  std::string inflated;
  try {
    inflated = simulation::InflateReplay(packed, "fuzz");
  } catch (const foundation::Exception&) {
    check(false);  // a stream deflated here is always whole
  }
  check(inflated == bytes);
  read_records(inflated);
  return 0;
}
