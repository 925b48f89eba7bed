/*
 * Reads and writes little-endian values through the one global BinFiles. Writers push bytes
 * through out into BinFiles.Stream; readers get them from take, which checks the range and moves
 * the cursor forward. An open call must come first in either direction, or out and take throw.
 * Opening sets useBin2 for both directions at once, so the string calls follow the name opened
 * last.
 */
#include "foundation/ubinfiles.h"

#include <bit>
#include <cstring>

#include "foundation/exception.h"
#include "foundation/text.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"

namespace foundation {

TBinFiles BinFiles;

namespace {

void out(const void* data, size_t n) {
  if (!BinFiles.Stream.is_open()) throw Exception("Binary output file not open");
  FileWriteEx(BinFiles.Stream, data, n);
}

void out_u32(uint32_t v) {
  // Shifting makes the byte order independent of the machine: 258 is written as 02 01 00 00.
  unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  out(b, 4);
}

// Reports the current cursor, so a reader that has already passed a length field puts the cursor
// back first.
[[noreturn]] void damaged(const std::string& what) {
  throw Exception("Damaged binary file " + BinFiles.inname + ": " + what + " at offset " +
                  std::to_string(BinFiles.index));
}

// The next n bytes of the input; the cursor moves past them.
const unsigned char* take(size_t n, const char* what) {
  if (!BinFiles.loaded) throw Exception("Binary input file " + BinFiles.inname + " is not loaded");
  // Comparing with the bytes left, not index + n, cannot overflow; it relies on index never
  // exceeding the size.
  if (BinFiles.buffer.size() - BinFiles.index < n) damaged(std::string(what) + " runs past the end of the file");
  // The pointer goes into buffer and holds only until the next open or close of the input.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(BinFiles.buffer.data()) + BinFiles.index;
  BinFiles.index += n;
  return p;
}

uint32_t in_u32(const char* what) {
  const unsigned char* p = take(4, what);
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

bool is_bin2_name(std::string_view name) {
  // Searching for separators as well keeps a dot in a folder name from counting: "a.bin2/map"
  // stops at the slash and gives false.
  size_t dot = name.find_last_of(".\\/:");
  return dot != std::string_view::npos && name[dot] == '.' && lower(name.substr(dot)) == ".bin2";
}

void bin_open_output_file(std::string_view name) {
  BinFiles.useBin2 = is_bin2_name(name);
  BinFiles.Stream.open(PakHostPath(GamePakGetAbsoluteName(name)), std::string(name));
}

void bin_open_output_memory(std::string name) {
  BinFiles.useBin2 = is_bin2_name(name);
  BinFiles.Stream.open_memory(std::move(name));
}

void bin_close_output_file() { BinFiles.Stream.commit(); }

void bin_open_input_memory(std::string name, std::string bytes) {
  BinFiles.useBin2 = is_bin2_name(name);
  BinFiles.inname = std::move(name);
  BinFiles.buffer = std::move(bytes);
  BinFiles.index = 0;
  BinFiles.loaded = true;
}

void bin_open_input_file(std::string_view name) {
  BinFiles.useBin2 = is_bin2_name(name);
  BinFiles.inname = std::string(name);
  BinFiles.buffer.clear();
  BinFiles.index = 0;
  // Stays false if the file cannot be read, so later reads throw rather than use the previous
  // input.
  BinFiles.loaded = false;
  if (TMemBlock data = GamePakGetMemAndReadFile_WE(name)) {
    BinFiles.buffer.assign(data->begin(), data->end());
    BinFiles.loaded = true;
  }
}

void bin_close_input_file() {
  BinFiles.buffer.clear();
  BinFiles.buffer.shrink_to_fit();
  BinFiles.index = 0;
  BinFiles.loaded = false;
}

bool bin_input_at_end() { return !BinFiles.loaded || BinFiles.index >= BinFiles.buffer.size(); }

void bwri(int32_t v) { out_u32(uint32_t(v)); }

void bwrr(double v) {
  uint64_t bits = std::bit_cast<uint64_t>(v);
  unsigned char b[8];
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(bits >> (8 * i));
  out(b, 8);
}

void bwrs2(std::string_view s) {
  out_u32(uint32_t(s.size()));
  out(s.data(), s.size());
}

void bwrs(std::string_view s) {
  if (BinFiles.useBin2) return bwrs2(s);
  // A text of 300 characters gives 300 & 0xFF = 44, and only its first 44 are written, so length
  // and data still agree.
  uint8_t n = uint8_t(s.size() & 0xFF);
  out(&n, 1);
  out(s.data(), n);
}

void bwrws(std::u16string_view s) {
  // Masking keeps the count even: 40000 characters give 80000 & 0xFFFF = 14464 bytes, that is 7232
  // characters.
  uint16_t bytes = uint16_t((s.size() * 2) & 0xFFFF);
  unsigned char b[2] = {uint8_t(bytes), uint8_t(bytes >> 8)};
  out(b, 2);
  std::string raw(bytes, '\0');
  for (size_t i = 0; i < bytes / 2u; ++i) {
    raw[2 * i] = char(s[i] & 0xFF);
    raw[2 * i + 1] = char(s[i] >> 8);
  }
  out(raw.data(), raw.size());
}

void bwrb(uint8_t v) { out(&v, 1); }

void bwrl(bool v) { bwrb(v ? 1 : 0); }

int32_t brdi() { return int32_t(in_u32("integer")); }

double brdr() {
  const unsigned char* p = take(8, "real");
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= uint64_t(p[i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

std::string brds() {
  // Errors about the length rewind to here, so the message names the offset of the length field
  // and the cursor does not move on.
  size_t start = BinFiles.index;
  size_t n;
  if (BinFiles.useBin2) {
    int32_t len = int32_t(in_u32("string length"));
    if (len < 0) {
      BinFiles.index = start;
      damaged("negative string length " + std::to_string(len));
    }
    n = size_t(len);
  } else {
    n = *take(1, "string length");
  }
  if (BinFiles.buffer.size() - BinFiles.index < n) {
    BinFiles.index = start;
    damaged("string of " + std::to_string(n) + " characters runs past the end of the file");
  }
  const unsigned char* p = take(n, "string");
  return std::string(reinterpret_cast<const char*>(p), n);
}

std::u16string brdws() {
  size_t start = BinFiles.index;
  const unsigned char* h = take(2, "wide string length");
  size_t bytes = size_t(h[0]) | size_t(h[1]) << 8;
  if (bytes % 2 != 0 || BinFiles.buffer.size() - BinFiles.index < bytes) {
    BinFiles.index = start;
    damaged(bytes % 2 ? "odd wide string length " + std::to_string(bytes)
                      : "wide string of " + std::to_string(bytes) + " bytes runs past the end of the file");
  }
  const unsigned char* p = take(bytes, "wide string");
  std::u16string s(bytes / 2, u'\0');
  for (size_t i = 0; i < s.size(); ++i) s[i] = char16_t(p[2 * i] | p[2 * i + 1] << 8);
  return s;
}

uint8_t brdb() { return *take(1, "byte"); }

bool brdl() { return brdb() != 0; }

void ubinfiles_reset() {
  BinFiles.Stream.abandon();
  bin_close_input_file();
  // bin_close_input_file leaves the name and the format flag, so they are cleared here.
  BinFiles.inname.clear();
  BinFiles.useBin2 = false;
}

}  // namespace foundation
