#include "foundation/crc.h"

#include "foundation/text.h"
#include "platform/fs.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace foundation {
namespace {

constexpr std::array<uint32_t, 256> make_table() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

}  // namespace

const std::array<uint32_t, 256> Crc32Tab = make_table();

uint32_t UpdateCRC32(uint32_t start, const void* buf, size_t len) {
  // zlib's crc32() runs the same table several bytes at a time; it takes and
  // gives the complemented register.
  const auto* p = static_cast<const uint8_t*>(buf);
  uint32_t c = ~start;
  while (len > 0) {
    uInt n = uInt(std::min<size_t>(len, 1u << 30));
    c = uint32_t(crc32(c, p, n));
    p += n;
    len -= n;
  }
  return ~c;
}

bool FileCRC32(const std::string& file_name, uint32_t& checksum) {
  std::FILE* f = std::fopen(platform::host_path(cp1252_to_utf8(file_name)).c_str(), "rb");
  if (!f) return false;
  std::vector<uint8_t> buf(1 << 16);
  uint32_t reg = 0xFFFFFFFFu;
  size_t total = 0;
  for (;;) {
    size_t n = std::fread(buf.data(), 1, buf.size(), f);
    reg = UpdateCRC32(reg, buf.data(), n);
    total += n;
    if (n < buf.size()) break;
  }
  bool ok = !std::ferror(f);  // a folder opens but cannot be read
  std::fclose(f);
  if (ok && total > 0) checksum = ~reg;
  return ok;
}

}  // namespace foundation
