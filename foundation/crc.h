// CRC-32: the reflected polynomial 0xEDB88320 with start value all ones and
// a final complement, as zlib and the IEEE 802.3 frame check compute it
// (check value of "123456789": 0xCBF43926).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace foundation {

extern const std::array<uint32_t, 256> Crc32Tab;

// Runs the register over a buffer; no final complement.
uint32_t UpdateCRC32(uint32_t start, const void* buf, size_t len);

// The CRC-32 of a whole file by game path.  False when the file cannot be
// opened or read; an empty file gives true and leaves `checksum` unchanged.
bool FileCRC32(const std::string& file_name, uint32_t& checksum);

}  // namespace foundation
