#include "render/font_writer.h"

#include <zlib.h>

#include <stdexcept>
#include <string>

namespace render {

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// A 4-byte size and the zlib stream of the bytes.
void put_compressed(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> packed(size);
  if (compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("font writer: zlib cannot compress " + std::to_string(bytes.size()) + " bytes");
  put32(out, static_cast<std::uint32_t>(size));
  out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
}

}  // namespace

std::vector<std::uint8_t> WriteDFF(const DFFFileData& font) {
  std::vector<std::uint8_t> out = {'D', 'F', 'F', font.Version};
  put16(out, static_cast<std::uint32_t>(font.Records.size()));
  put16(out, font.MaxW);
  put16(out, font.MaxH);
  put32(out, static_cast<std::uint32_t>(font.Padding));
  put16(out, font.Row);
  put16(out, font.Col);
  put16(out, static_cast<std::uint32_t>(font.Pages.size()));
  for (const std::vector<std::uint8_t>& page : font.Pages) put_compressed(out, page);
  for (const DFFGlyphRecord& r : font.Records) {
    put16(out, r.Code);
    put16(out, r.Link);
    if (r.Link != r.Code) continue;
    put16(out, r.Index);
    put16(out, r.CW);
    put16(out, r.CH);
  }
  if (font.Version >= 2) out.push_back(font.HasScale ? 1 : 0);
  if (font.Version == 3) put16(out, font.SpaceWidth);
  return out;
}

std::vector<std::uint8_t> WriteKQFont(const KQFFileData& font) {
  std::vector<std::uint8_t> out(64, 0);
  const char* magic = font.Compressed ? "KQFONT2" : "KQFONT1";
  for (int i = 0; i < 7; ++i) out[static_cast<size_t>(i)] = static_cast<std::uint8_t>(magic[i]);
  put16(out, static_cast<std::uint32_t>(font.Records.size()));
  put16(out, font.MaxW);
  put16(out, font.MaxH);
  for (const KQFGlyphRecord& r : font.Records) {
    put16(out, r.ID);
    put16(out, r.W);
    put16(out, r.H);
    put16(out, r.Link);
    if (r.Link != r.ID || r.W == 0) continue;
    if (font.Compressed)
      put_compressed(out, r.Pixels);
    else
      out.insert(out.end(), r.Pixels.begin(), r.Pixels.end());
  }
  return out;
}

}  // namespace render
