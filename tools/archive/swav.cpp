/*
 * Parses the image of a wave file chunk by chunk and turns it into a sound entry. ReadWav fills
 * the header and the samples first and only then has ReadMarkers scan the chunks behind them,
 * because marker positions are scaled by the format and capped at the sample size. BuildWavEntry
 * takes that result, lets ShouldCodeWav choose between coded and plain samples, and updates the
 * header before writing it in front of the payload.
 */
#include "tools/archive/swav.h"

#include "foundation/exception.h"
#include "foundation/text.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace archive {
namespace {

uint32_t rd32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool is_id(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }
bool is_id(const char (&field)[4], const char* id) { return std::memcmp(field, id, 4) == 0; }

// Moves past a chunk body of `size` bytes at `pos`; false when it runs past
// the image.
bool skip_chunk(size_t& pos, uint64_t size, size_t length) {
  // Comparing with the room left, not with pos + size, keeps a huge size from wrapping the sum.
  // Callers must hold pos <= length, or the subtraction itself wraps.
  if (size > length - pos) return false;
  pos += static_cast<size_t>(size);
  return true;
}

// The zero pad byte behind an odd-sized chunk is passed over (a chunk
// identifier never starts with a zero byte, so files without pad bytes read
// the same).
void skip_pad(size_t& pos, uint64_t size, const uint8_t* image, size_t length) {
  if ((size & 1) && pos < length && image[pos] == 0) ++pos;
}

// The markers from the cue chunk among the chunks that start at `pos`.
void ReadMarkers(TWavHdr& h, const uint8_t* image, size_t length, size_t pos) {
  h.NewMarker1 = -1;
  h.NewMarker2 = -1;
  h.NewOneMarker = 0;
  while (pos <= length && length - pos >= 8) {
    const uint8_t* ch = image + pos;
    uint32_t size = rd32(ch + 4);
    pos += 8;
    if (is_id(ch, "cue ")) {
      // A cue size that runs past the image is cut to what is there, so points that are present in
      // full still count.
      size_t end = pos + std::min<uint64_t>(size, length - pos);
      if (end - pos >= 4) {
        uint32_t count = rd32(image + pos);
        size_t q = pos + 4;
        uint32_t rate = h.WF.nSamplesPerSec;
        for (uint32_t i = 0; i < count && i < 2 && end - q >= 24; ++i, q += 24) {
          if (rate == 0) break;  // no bytes per sample to scale by
          // Bytes per second over the rate gives the bytes per position: 88200 / 22050 = 4 for
          // 16-bit stereo, so position 1000 becomes byte 4000. The 64-bit product is capped at
          // DtSize, which keeps the cast in range.
          uint64_t m = uint64_t(h.WF.nAvgBytesPerSec / rate) * rd32(image + q + 4);
          m = std::min<uint64_t>(m, static_cast<uint32_t>(h.DtSize));
          (i == 0 ? h.NewMarker1 : h.NewMarker2) = static_cast<int32_t>(m);
        }
      }
      break;
    }
    if (!skip_chunk(pos, size, length)) break;
    skip_pad(pos, size, image, length);
  }
  if (h.NewMarker1 != -1 && h.NewMarker2 != -1) {
    if (h.NewMarker2 < h.NewMarker1) std::swap(h.NewMarker1, h.NewMarker2);
  } else if (h.NewMarker1 != -1) {
    // A lone marker is paired with the end of the samples.
    h.NewOneMarker = 1;
    h.NewMarker2 = h.DtSize;
  } else {
    h.NewMarker1 = -1;
    h.NewMarker2 = -1;
  }
}

}  // namespace

TWavData ReadWav(const uint8_t* image, size_t length) {
  TWavData w;
  TWavHdr& h = w.Hdr;
  if (image == nullptr || length < 36) return w;
  foundation::ReadWavFormat(image, h);
  size_t pos = 36;
  // A format chunk shorter than the 16 format bytes has no PCM format.
  if (h.SomeSize2 < 16) return w;
  if (h.SomeSize2 > 16) {
    uint32_t extra = h.SomeSize2 - 16;
    if (!skip_chunk(pos, extra, length)) return w;
    skip_pad(pos, h.SomeSize2, image, length);
    h.SomeSize2 = 16;
  }
  bool found = false;
  while (length - pos >= 8) {
    std::memcpy(h.DtSign, image + pos, 4);
    uint32_t size = rd32(image + pos + 4);
    h.DtSize = static_cast<int32_t>(size);
    pos += 8;
    if (is_id(h.DtSign, "data")) {
      found = true;
      break;
    }
    if (!skip_chunk(pos, size, length)) break;
    skip_pad(pos, size, image, length);
  }
  uint32_t data_size = static_cast<uint32_t>(h.DtSize);
  h.IsComp = 0;
  h.CompDtSize = h.DtSize;
  h.NewMarker1 = -1;
  h.NewMarker2 = -1;
  h.NewOneMarker = 0;
  // DtSize is signed, so a size of 2^31 or more fails the > 0 test. Without a data chunk it holds
  // the size of the last chunk looked at, hence the test of found.
  w.Valid = found && is_id(h.RIFF, "RIFF") && is_id(h.WaveFmt1, "WAVE") &&
            is_id(h.WaveFmt2, "fmt ") && h.DtSize > 0 && data_size <= length - pos;
  if (!w.Valid) return w;
  w.Data.assign(image + pos, image + pos + data_size);
  size_t after = pos + data_size;
  skip_pad(after, data_size, image, length);
  ReadMarkers(h, image, length, after);
  return w;
}

std::vector<uint8_t> EncodeAdpcmBlocks(const TWavHdr& hdr, const uint8_t* samples,
                                       int block_size, int blocks) {
  // The archive's block layout has blocks of 2048 PCM bytes.
  ZARN_ASSERT(block_size == foundation::kAdpcmBlockPcm, "SWAV");
  ZARN_ASSERT(blocks == foundation::AdpcmBlockCount(hdr.DtSize), "SWAV");
  return foundation::AdpcmEncodeBlocks(samples, hdr.DtSize, hdr.WF.nChannels);
}

bool ShouldCodeWav(const TWavHdr& hdr, std::string_view entry_name) {
  return hdr.WF.wBitsPerSample == 16 && (hdr.WF.nChannels == 1 || hdr.WF.nChannels == 2) &&
         hdr.NewMarker1 == -1 && hdr.NewMarker2 == -1 &&
         foundation::lower(entry_name).find("effects\\") == std::string::npos;
}

std::vector<uint8_t> BuildWavEntry(TWavData& wav, std::string_view entry_name) {
  TWavHdr& h = wav.Hdr;
  std::vector<uint8_t> payload;
  if (ShouldCodeWav(h, entry_name)) {
    h.IsComp = 1;
    // Two 4-bit codes fill a byte, so each channel needs an even number of samples: mono rounds
    // down to 4 bytes, stereo to 8. A mono DtSize of 5003 becomes 5000, which makes 3 blocks and
    // 5003 / 4 + 18 = 1268 coded bytes. The caller's header is changed, while wav.Data keeps its
    // full length.
    h.DtSize &= (h.WF.nChannels == 1) ? ~3 : ~7;
    int blocks = (h.DtSize + kAdpcmBlockSize - 1) / kAdpcmBlockSize;
    h.CompDtSize = (h.DtSize + 3) / 4 + 6 * blocks;
    ZARN_ASSERT(h.CompDtSize == foundation::AdpcmPayloadSize(h.DtSize), "SWAV");
    payload = EncodeAdpcmBlocks(h, wav.Data.data(), kAdpcmBlockSize, blocks);
  } else {
    h.IsComp = 0;
    h.CompDtSize = h.DtSize;
    payload = wav.Data;
  }
  std::vector<uint8_t> entry(foundation::kWavHdrSize + payload.size());
  foundation::WriteWavHdr(h, entry.data());
  std::copy(payload.begin(), payload.end(), entry.begin() + foundation::kWavHdrSize);
  return entry;
}

}  // namespace archive
