/*
 * Builds small fonts in memory and serves font bytes through the data-file hook's signature. The
 * Sample functions return plain font data that a test can alter before writing it to bytes. Bytes
 * stored in the shared MemoryFiles map under a game path are then found by MemoryLoader, while
 * BuiltFontLoader opens real files in a host folder instead. Both loaders return null for a path
 * they cannot serve.
 */
#include "render/tests/font_fixtures.h"

#include "render/font_files.h"

#include <fstream>
#include <iterator>
#include <memory>

namespace render::testing {

DFFFileData SampleDFF(std::uint8_t version, std::uint16_t cw, std::uint16_t ch, std::uint16_t space_w) {
  DFFFileData f;
  f.Version = version;
  f.MaxW = 32;
  f.MaxH = 32;
  f.Padding = 2;
  f.Row = 4;
  f.Col = 4;
  f.Pages.assign(2, std::vector<std::uint8_t>(DFFPageBytes, 0));
  f.Records.push_back({32, 32, 0, space_w, 0});
  for (std::uint16_t c = 'A'; c <= 'Z'; ++c) {
    const std::uint16_t slot = static_cast<std::uint16_t>(c - 'A' + 1);
    f.Records.push_back({c, c, slot, cw, ch});
    // Slots run in rows of four, 16 to a page: 'P' is slot 16, so it takes cell 0 of page 1.
    const int page = slot / 16, i = slot % 16;
    const int x0 = (i % 4) * 32, y0 = (i / 4) * 32;
    // The block covers the glyph plus 2 padding texels on each side, so cw and ch must not exceed
    // 28 or it spills out of its 32-texel cell.
    for (int y = 0; y < ch + 4; ++y)
      for (int x = 0; x < cw + 4; ++x)
        f.Pages[static_cast<size_t>(page)][static_cast<size_t>(y0 + y) * 512 + x0 + x] = static_cast<std::uint8_t>(c);
  }
  f.Records.push_back({'1', 'A', 0, 0, 0});
  f.HasScale = true;
  f.SpaceWidth = space_w;
  return f;
}

KQFFileData SampleKQF(bool compressed) {
  KQFFileData f;
  f.Compressed = compressed;
  f.MaxW = 5;
  f.MaxH = 5;
  for (std::uint16_t c = 'A'; c <= 'C'; ++c) {
    KQFGlyphRecord r{c, static_cast<std::uint16_t>(3 + c - 'A'), 5, c, {}};
    for (int y = 0; y < r.H; ++y)
      for (int x = 0; x < r.W; ++x) r.Pixels.push_back(static_cast<std::uint8_t>(10 * y + x + 1));
    f.Records.push_back(std::move(r));
  }
  f.Records.push_back({32, 4, 5, 32, std::vector<std::uint8_t>(20, 0)});
  // The link's own 7 x 7 size differs from the 3 x 5 of 'A', so a measure taken from the wrong
  // record shows up.
  f.Records.push_back({'a', 7, 7, 'A', {}});
  f.Records.push_back({'Z', 0, 5, 'Z', {}});
  return f;
}

foundation::TKQMemoryStream Stream(const std::vector<std::uint8_t>& bytes) {
  return foundation::TKQMemoryStream(bytes);
}

std::map<std::string, std::vector<std::uint8_t>> MemoryFiles;

foundation::TKQStream MemoryLoader(std::string_view path, bool) {
  const auto it = MemoryFiles.find(std::string(path));
  if (it == MemoryFiles.end()) return nullptr;
  return std::make_unique<foundation::TKQMemoryStream>(it->second);
}

std::string BuiltFontPath(std::string_view name) {
  std::string host = ZARN_FONTS_DIR;
  host += '/';
  for (char c : name) host += c == '\\' ? '/' : c;
  return host;
}

foundation::TKQStream BuiltFontLoader(std::string_view path, bool) {
  constexpr std::string_view prefix = "\\fonts\\";
  // The prefix must match exactly, including case and backslashes.
  if (path.substr(0, prefix.size()) != prefix) return nullptr;
  auto f = std::make_unique<std::ifstream>(BuiltFontPath(path.substr(prefix.size())), std::ios::binary);
  if (!f->is_open()) return nullptr;
  return f;
}

}  // namespace render::testing
