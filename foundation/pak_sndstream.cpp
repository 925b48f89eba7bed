/*
 * Opens a sound by name, works out where its samples lie and which markers it has, and then hands
 * out PCM bytes on request. OpenWav fills a TWavFile either from an archive header or by walking
 * WAV chunks, and ReadChunks adds cue points in the second case. It leaves the handle at the first
 * sample byte, because GetData reads on from wherever the handle stands. Plain sounds are copied
 * straight through, while coded ones pass block by block through SBuf, the decoder and DBuf. The
 * open handle belongs to the TWavFile, whose destructor gives it back to the layer.
 */
#include "foundation/pak_sndstream.h"

#include "foundation/exception.h"
#include "foundation/pak.h"

#include <algorithm>
#include <cstring>

namespace foundation {
namespace {

// Builds the value byte by byte in little-endian order, so neither the host's byte order nor the
// pointer's alignment matters.
uint32_t rd32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t rd16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
bool is_id(const void* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// Succeeds only when both the seek and the full read do; a short read counts as failure, so
// callers never parse a half-filled buffer.
bool read_at(TPakVFS& vfs, int32_t h, int64_t pos, void* buf, int32_t n) {
  return vfs.FileSeek(h, pos, 0) == pos && vfs.FileRead(h, buf, n) == n;
}

// Past the zero pad byte that follows an odd-sized chunk, when there is one.
int64_t skip_pad(TPakVFS& vfs, int32_t h, int64_t pos, uint64_t chunk, int64_t size) {
  uint8_t b = 1;
  if ((chunk & 1) && pos < size && read_at(vfs, h, pos, &b, 1) && b == 0) return pos + 1;
  return pos;
}

void parse_format(const uint8_t* b, TWavHdr& h) {
  ReadWavFormat(b, h);
}

int32_t clamp_marker(int32_t m, int32_t data_size) {
  // -1 means no marker and has to survive; a bare clamp would turn it into 0, a real position at
  // the first byte.
  return m == -1 ? -1 : std::clamp(m, 0, data_size);
}

}  // namespace

void ReadChunks(TPak& pak, int32_t handle, TWavHdr& hdr) {
  TPakVFS& vfs = pak.VFS;
  // The markers are reset before the first early return, so a handle that can't report its
  // position still leaves a header without markers.
  hdr.NewMarker1 = -1;
  hdr.NewMarker2 = -1;
  hdr.NewOneMarker = 0;
  const int64_t start = vfs.FileSeek(handle, 0, 1);
  if (start < 0) return;
  const int64_t size = vfs.GetFileSize(handle);
  const uint32_t data = uint32_t(std::max(hdr.DtSize, 0));
  const uint32_t rate = hdr.WF.nSamplesPerSec;
  auto marker = [&](uint32_t sample) {
    // Turns a sample number into a byte offset, with the product in 64 bits so it can't overflow.
    // At 44100 samples and 176400 bytes a second, sample 22050 gives 88200. The cap keeps a cue
    // beyond the end at the data size. The division relies on the rate != 0 test made before any
    // cue chunk is parsed.
    uint64_t m = uint64_t(sample) * hdr.WF.nAvgBytesPerSec / rate;
    return int32_t(std::min<uint64_t>(m, data));
  };

  int64_t pos = skip_pad(vfs, handle, start + data, data, size);
  while (pos < size) {
    uint8_t head[8];
    std::memcpy(head, "xxxx", 4);
    if (!read_at(vfs, handle, pos, head, 4) || is_id(head, "xxxx")) break;
    if (vfs.FileRead(handle, head + 4, 4) != 4) break;
    const uint32_t chunk = rd32(head + 4);
    if (is_id(head, "cue ") && rate != 0) {
      uint8_t count_b[4];
      if (vfs.FileRead(handle, count_b, 4) == 4) {
        const uint32_t count = rd32(count_b);
        uint8_t point[24];
        // A cue chunk is a 4-byte count followed by 24-byte points, and only the first two are
        // used. The size test stops a count larger than the chunk: with chunk = 28 the first point
        // fits (24 + 4), the second would need 52.
        for (uint32_t i = 0; i < count && i < 2 && uint64_t(24) * (i + 1) + 4 <= chunk; ++i) {
          if (vfs.FileRead(handle, point, 24) != 24) break;
          (i == 0 ? hdr.NewMarker1 : hdr.NewMarker2) = marker(rd32(point + 4));
        }
      }
    }
    // The next position comes from the chunk header, not from how much was read, so a partly read
    // cue chunk does no harm. It grows by at least 8 each round, which ends the loop.
    pos = skip_pad(vfs, handle, pos + 8 + int64_t(chunk), chunk, size);
  }

  // Two cues are put in ascending order, whatever their order in the file. A single cue becomes a
  // range from the cue to the end of the data, flagged by NewOneMarker.
  if (hdr.NewMarker1 != -1 && hdr.NewMarker2 != -1) {
    if (hdr.NewMarker2 < hdr.NewMarker1) std::swap(hdr.NewMarker1, hdr.NewMarker2);
  } else if (hdr.NewMarker1 != -1) {
    hdr.NewMarker2 = hdr.DtSize;
    hdr.NewOneMarker = 1;
  } else {
    hdr.NewMarker1 = -1;
    hdr.NewMarker2 = -1;
  }
  vfs.FileSeek(handle, start, 0);
}

std::unique_ptr<TWavFile> OpenWav(TPak& pak, std::string_view name, bool ReadMarkers) {
  TPakVFS& vfs = pak.VFS;
  const int32_t h = vfs.FileOpen(name, 0);
  if (h <= 0) return nullptr;
  // Until keep is set, leaving the function by a return or an exception closes the handle through
  // Closer. Any new early return must therefore stay above the line that sets it.
  bool keep = false;
  struct Closer {
    TPakVFS& vfs;
    int32_t h;
    bool& keep;
    ~Closer() {
      if (!keep) vfs.FileClose(h);
    }
  } closer{vfs, h, keep};

  // A sound entry carries the archive's 58-byte header; anything else (a
  // disk file, a WAV file stored unchanged) is read as a WAV file.
  const TPakVF* vf = vfs.VFilesFindHandle(h);
  const bool from_archive = vf && vf->PPI && vf->PPI->CompType == CT_ADPCM;
  const int64_t size = vfs.GetFileSize(h);

  TWavHdr hdr;
  int64_t data_start = 0;
  int32_t data_size = 0, comp_size = 0;
  if (from_archive) {
    uint8_t b[kWavHdrSize];
    if (size < kWavHdrSize || !read_at(vfs, h, 0, b, kWavHdrSize)) return nullptr;
    hdr = ReadWavHdr(b);
    data_start = kWavHdrSize;
    const int64_t avail = size - kWavHdrSize;
    if (hdr.IsComp) {
      // A payload shorter than it says ends the stream early (GetData).
      data_size = std::max(hdr.DtSize, 0);
      comp_size = std::max(hdr.CompDtSize, 0);
    } else {
      // Uncompressed samples can't be longer than what follows the header: an entry of 1058 bytes
      // claiming 5000 is cut to 1000.
      data_size = int32_t(std::clamp<int64_t>(hdr.DtSize, 0, avail));
      comp_size = data_size;
    }
    hdr.NewMarker1 = clamp_marker(hdr.NewMarker1, data_size);
    hdr.NewMarker2 = clamp_marker(hdr.NewMarker2, data_size);
  } else {
    // 36 bytes cover the 12-byte RIFF header, the 8-byte format chunk header and the 16 format
    // bytes that all accepted lengths share.
    uint8_t b[36];
    if (size < 36 || !read_at(vfs, h, 0, b, 36)) return nullptr;
    parse_format(b, hdr);
    const uint32_t fmt = hdr.SomeSize2;
    if (!is_id(hdr.RIFF, "RIFF") || !is_id(hdr.WaveFmt1, "WAVE") || !is_id(hdr.WaveFmt2, "fmt ") ||
        (fmt != 16 && fmt != 18 && fmt != 30))
      return nullptr;
    // The whole format chunk is passed over, whatever its length.
    int64_t pos = skip_pad(vfs, h, 20 + int64_t(fmt), fmt, size);
    bool found = false;
    uint32_t dt = 0;
    while (size - pos >= 8) {
      uint8_t c[8];
      if (!read_at(vfs, h, pos, c, 8)) break;
      dt = rd32(c + 4);
      pos += 8;
      if (is_id(c, "data")) {
        std::memcpy(hdr.DtSign, c, 4);
        found = true;
        break;
      }
      // A chunk that claims more than the rest of the file ends the search, and without a data
      // chunk the open fails. The data chunk itself is found before this test and is shortened
      // instead.
      if (int64_t(dt) > size - pos) break;
      pos = skip_pad(vfs, h, pos + dt, dt, size);
    }
    if (!found || dt == 0) return nullptr;
    data_start = pos;
    data_size = int32_t(std::min<int64_t>(dt, size - pos));
    comp_size = data_size;
    hdr.DtSize = data_size;
    hdr.CompDtSize = data_size;
    hdr.IsComp = 0;
    hdr.NewMarker1 = -1;
    hdr.NewMarker2 = -1;
    hdr.NewOneMarker = 0;
    // ReadChunks takes the handle's current position as the start of the samples, so the handle
    // must stand there before the call.
    if (vfs.FileSeek(h, data_start, 0) != data_start) return nullptr;
    if (ReadMarkers) ReadChunks(pak, h, hdr);
  }
  if (vfs.FileSeek(h, data_start, 0) != data_start) return nullptr;

  std::unique_ptr<TWavFile> w(new TWavFile());
  w->FH = h;
  w->PakObj = &pak;
  w->WF.PCM = hdr.WF;
  w->WF.cbSize = 18;
  w->WavName = std::string(name);
  w->DataStart = int32_t(data_start);
  w->DataSize = data_size;
  w->CompDataSize = comp_size;
  w->NewMarker1 = hdr.NewMarker1;
  w->NewMarker2 = hdr.NewMarker2;
  w->NewOneMarker = ReadMarkers && hdr.NewOneMarker != 0;
  // Two absent markers are equal at -1, and a single cue at the very end equals the data size;
  // neither counts as a valid range.
  w->ValidMarkers = ReadMarkers && hdr.NewMarker1 < hdr.NewMarker2;
  w->IsComp = hdr.IsComp != 0;
  if (w->IsComp) {
    w->SBuf = std::make_unique<std::array<uint8_t, kAdpcmBlockStored>>();
    w->DBuf = std::make_unique<std::array<uint8_t, kAdpcmBlockPcm>>();
  }
  keep = true;
  return w;
}

TWavFile::~TWavFile() {
  // The layer is used here, so the TPak must outlive every stream opened on it.
  if (PakObj != nullptr && FH > 0) PakObj->VFS.FileClose(FH);
}

int32_t TWavFile::GetData(void* buffer, int32_t count) {
  if (count <= 0 || buffer == nullptr) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  if (IsComp) return GetCoded(out, count);
  // PlainPos mirrors the handle's place in the sample data, so both must move together. At the end
  // the difference is 0 and nothing is read.
  const int32_t n = std::min(count, DataSize - PlainPos);
  if (n <= 0) return 0;
  const int32_t got = std::max(PakObj->VFS.FileRead(FH, out, n), 0);
  PlainPos += got;
  return got;
}

int32_t TWavFile::GetCoded(uint8_t* out, int32_t count) {
  int32_t result = 0;
  try {
    // Nothing consumed yet means the first block, which is decoded from a zero state; later blocks
    // start from the state stored behind the block before.
    if (SPos == 0) {
      DecoderState[0] = TDecoderState{};
      DecoderState[1] = TDecoderState{};
    }
    const bool stereo = WF.PCM.nChannels == 2;
    while (count > result && DPos < DataSize) {
      if (DBufZbyva == 0) {
        // The last block may be shorter than the others. Once the payload is used up this gives 0,
        // and the throw below ends the call with the bytes already delivered.
        const int32_t block = std::min(kAdpcmBlockStored, CompDataSize - SPos);
        if (block <= kAdpcmStateSize)
          throw Exception("File " + WavName +
                          " is invalid, run MAKE_SOUND. (Napred nezapomen najit a smazat ten KQP "
                          "soubor ve kterem se nachazi)");
        uint8_t* s = SBuf->data();
        if (PakObj->VFS.FileRead(FH, s, block) != block)
          throw Exception("File " + WavName +
                          " is invalid, run MAKE_SOUND. (Napred nezapomen najit a smazat ten KQP "
                          "soubor ve kterem se nachazi)");
        SPos += block;
        const size_t codes = size_t(block - kAdpcmStateSize);
        int16_t pcm[kAdpcmBlockPcm / 2];
        size_t samples;
        if (stereo) {
          // Stereo codes lie as one half per channel, and the stride of 2 interleaves them in pcm.
          // Each byte holds two codes, so 100 code bytes give 50 per channel, 200 samples and 400
          // PCM bytes.
          const size_t half = codes / 2;
          samples = 4 * half;
          AdpcmDecodeRun(s, 2 * half, 2, DecoderState[0], pcm);
          AdpcmDecodeRun(s + half, 2 * half, 2, DecoderState[1], pcm + 1);
        } else {
          samples = 2 * codes;
          AdpcmDecodeRun(s, samples, 1, DecoderState[0], pcm);
        }
        const size_t bytes = samples * 2;
        // The PCM is placed flush with the end of DBuf, so the unread part always starts DBufZbyva
        // bytes before the end, even for a short last block.
        uint8_t* d = DBuf->data() + (kAdpcmBlockPcm - bytes);
        for (size_t i = 0; i < samples; ++i) {
          d[2 * i] = uint8_t(uint16_t(pcm[i]) & 0xFF);
          d[2 * i + 1] = uint8_t(uint16_t(pcm[i]) >> 8);
        }
        DBufZbyva = int32_t(bytes);
        const uint8_t* st = s + codes;
        DecoderState[0].valprev = int16_t(rd16(st));
        // The step index comes from the file and is capped at 88, the last entry of the ADPCM step
        // table.
        DecoderState[0].index = uint8_t(std::min<int>(st[2], 88));
        DecoderState[1].valprev = int16_t(rd16(st + 3));
        DecoderState[1].index = uint8_t(std::min<int>(st[5], 88));
      }
      // With 400 bytes waiting, 150 still wanted and 1000 left in the sound, 150 are copied and
      // 250 wait for the next call.
      const int32_t n = std::min({DBufZbyva, count - result, DataSize - DPos});
      std::memcpy(out + result, DBuf->data() + (kAdpcmBlockPcm - DBufZbyva), size_t(n));
      DBufZbyva -= n;
      DPos += n;
      result += n;
    }
  } catch (const Exception&) {
    // The raise hook has recorded it; the caller sees a short count.
  }
  return result;
}

void TWavFile::Seek(int32_t position) {
  if (IsComp) {
    ZARN_ASSERT(false, "Not implemented");
    return;
  }
  // A position outside the data is pulled to its nearest end; at DataSize the next GetData returns
  // 0.
  const int32_t p = std::clamp(position, 0, DataSize);
  PakObj->VFS.FileSeek(FH, int64_t(DataStart) + p, 0);
  PlainPos = p;
}

}  // namespace foundation
