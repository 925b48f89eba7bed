// SWAV: turns the image of a ".wav" file into what a sound entry of an
// archive holds: the 58-byte wave header with the loop markers taken from
// the file's cue chunk, followed by the sample data, unchanged or coded as
// IMA ADPCM in blocks.
//
// Reading a wave file (ReadWav):
//
//   "RIFF" size "WAVE"            12 bytes
//   "fmt " size WF[16] [extra]    the format chunk; extra bytes are skipped
//   chunk ... "data" size samples the first "data" chunk is the sample data
//   chunk ... "cue " size n points only the chunks after the data are
//                                 scanned for cue points (24 bytes each)
//
// Every chunk size is checked against the image; odd-sized chunks carry a
// zero pad byte, which is passed over.  A file that cannot be read as such
// (wrong identifiers, no data chunk, no samples, a data chunk that runs past
// the end) is not valid and the packer stores it unchanged.
//
// Coded sample data (EncodeAdpcmBlocks), per block of up to 2048 PCM bytes:
//
//   offset 518*k   n/4 code bytes      one channel: the samples in order,
//                                      first sample in the high nibble;
//                                      two channels: left codes, then right
//   then           6 state bytes       left predictor (int16), left index,
//                                      right predictor, right index
//
// The coder state starts at zero and runs on from block to block.
#pragma once

#include "foundation/kqp.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace archive {

using foundation::TWavHdr;

constexpr int kAdpcmBlockSize = foundation::kAdpcmBlockPcm;  // PCM bytes per coded block

// A wave file read into the sound-entry header and its samples.
struct TWavData {
  TWavHdr Hdr{};
  bool Valid = false;
  std::vector<uint8_t> Data;  // DtSize bytes of samples
};

// Reads the image of a wave file: the header, the markers and the samples.
TWavData ReadWav(const uint8_t* image, size_t length);

// Codes the header's DtSize bytes of 16-bit samples into `blocks` blocks of
// `block_size` (2048) PCM bytes with the archive's IMA ADPCM coder; the
// result is CompDtSize bytes long.
std::vector<uint8_t> EncodeAdpcmBlocks(const TWavHdr& hdr, const uint8_t* samples,
                                       int block_size, int blocks);

// Whether the packer codes the sound: 16-bit mono or stereo samples, no
// markers, and no "effects\" in the lower-case entry name.
bool ShouldCodeWav(const TWavHdr& hdr, std::string_view entry_name);

// The stored bytes of a sound entry: the 58-byte header followed by the
// sample data, coded when ShouldCodeWav says so (the header then carries
// IsComp 1, the rounded DtSize and the coded length).
std::vector<uint8_t> BuildWavEntry(TWavData& wav, std::string_view entry_name);

}  // namespace archive
