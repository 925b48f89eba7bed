/*
 * Reads archives and encodes and decodes the entries they hold. Reading goes backwards from the
 * end of the source: an optional trailer, a fixed directory header, then the packed directory,
 * whose records say where each entry lies and how it is stored. An entry's bytes are fetched by
 * position and decoded by kind: plain, XOR, zlib with an altered first word, or WAV with optional
 * ADPCM. The encoders mirror the decoders step by step, so a change to one side needs the same
 * change to the other. Damaged archives and entries end in KqpError.
 */
#include "foundation/kqp.h"

#include "foundation/crc.h"
#include "foundation/vorn_encryption.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>

namespace foundation {
namespace {

// The integer helpers work byte by byte in little-endian order, so fields may sit at odd offsets
// and the host's byte order does not matter.
uint16_t rd16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t rd32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int32_t rdi32(const uint8_t* p) { return int32_t(rd32(p)); }
void wr16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void wr32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

bool is_id(const char* id, const char* want) { return std::memcmp(id, want, 4) == 0; }

[[noreturn]] void corrupted(std::string_view archive) {
  throw KqpError("File " + std::string(archive) + " has corrupted header.");
}

[[noreturn]] void bad_entry(const TPakItem& item, std::string_view archive) {
  throw KqpError("Error decompressing " + item.FileName +
                 (archive.empty() ? std::string() : " from " + std::string(archive)));
}

// zlib cannot expand a stream by more than about 1032:1; a size promised
// beyond that cannot be met and is refused before anything is allocated.
bool plausible_inflated_size(size_t stored, int64_t promised) {
  // The 1024 extra bytes leave room for very short streams: 10 stored bytes may promise up to
  // 11344.
  return promised >= 0 && promised <= int64_t(stored) * 1032 + 1024;
}

// Inflates one zlib stream, given as a head and a tail, into exactly
// `expected` bytes.
bool inflate_exact(const uint8_t* head, size_t head_n, const uint8_t* src, size_t n, uint8_t* dst,
                   size_t expected) {
  // Gives zlib a valid address when the input or the output is empty.
  uint8_t dummy = 0;
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  zs.next_out = expected ? dst : &dummy;
  zs.avail_out = uInt(expected);
  int r = Z_OK;
  if (head_n) {
    zs.next_in = const_cast<Bytef*>(head);
    zs.avail_in = uInt(head_n);
    r = inflate(&zs, Z_NO_FLUSH);
  }
  // A stream that already ended inside the head leaves Z_STREAM_END here, and the tail is then not
  // fed.
  if (r == Z_OK) {
    zs.next_in = const_cast<Bytef*>(src ? src : &dummy);
    zs.avail_in = uInt(n);
    r = inflate(&zs, Z_FINISH);
  }
  // Both tests are needed: a stream that is too long runs out of output space before its end, and
  // one that is too short ends with total_out below expected.
  bool ok = r == Z_STREAM_END && zs.total_out == expected;
  inflateEnd(&zs);
  return ok;
}

bool inflate_exact(const uint8_t* src, size_t n, uint8_t* dst, size_t expected) {
  return inflate_exact(nullptr, 0, src, n, dst, expected);
}

// IMA ADPCM tables.
constexpr int kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

int clamp_index(int i) { return i < 0 ? 0 : (i > 88 ? 88 : i); }
int clamp16(int v) { return v < -32768 ? -32768 : (v > 32767 ? 32767 : v); }

// Codes one sample as a sign bit and three bits of its distance from the prediction, measured in
// step, step/2 and step/4. With index 0 (step 7) and prediction 0, the value 10 takes 7 and then
// 3, giving code 6, prediction 10 and index 6.
uint8_t encode_sample(int val, int& valpred, int& index) {
  int step = kStepTable[index];
  int diff = val - valpred;
  int sign = diff < 0 ? 8 : 0;
  if (sign) diff = -diff;
  int delta = 0;
  int vpdiff = step >> 3;
  if (diff >= step) {
    delta = 4;
    diff -= step;
    vpdiff += step;
  }
  step >>= 1;
  if (diff >= step) {
    delta |= 2;
    diff -= step;
    vpdiff += step;
  }
  step >>= 1;
  if (diff >= step) {
    delta |= 1;
    vpdiff += step;
  }
  // The prediction follows the rounded value the decoder will compute, not val itself; otherwise
  // the two sides would drift apart with each sample.
  valpred = clamp16(sign ? valpred - vpdiff : valpred + vpdiff);
  delta |= sign;
  index = clamp_index(index + kIndexTable[delta]);
  return uint8_t(delta);
}

int decode_sample(int delta, int& valpred, int& index) {
  int step = kStepTable[index];
  // step was read before this line moves the index, because the encoder coded the sample with the
  // old step. delta must lie in 0..15, which AdpcmDecodeRun ensures by splitting bytes into
  // halves.
  index = clamp_index(index + kIndexTable[delta]);
  int vpdiff = step >> 3;
  if (delta & 4) vpdiff += step;
  if (delta & 2) vpdiff += step >> 1;
  if (delta & 1) vpdiff += step >> 2;
  valpred = clamp16((delta & 8) ? valpred - vpdiff : valpred + vpdiff);
  return valpred;
}

// A state takes three bytes: the prediction as 16 bits, then the step index.
void put_state(uint8_t* p, const TDecoderState& s) {
  wr16(p, uint16_t(s.valprev));
  p[2] = s.index;
}

TDecoderState get_state(const uint8_t* p) {
  TDecoderState s;
  s.valprev = int16_t(rd16(p));
  // The index comes from the archive and may be up to 255; clamping to 88 keeps the lookups in
  // kStepTable within its 89 entries.
  s.index = uint8_t(clamp_index(p[2]));
  return s;
}

}  // namespace

// ---- Sources ----------------------------------------------------------------

bool KqpMemorySource::read_at(int64_t pos, void* dst, size_t n) {
  // pos is checked against the size first, so the subtraction cannot wrap; comparing pos + n
  // instead could overflow.
  if (pos < 0 || uint64_t(pos) > bytes_.size() || n > bytes_.size() - size_t(pos)) return false;
  if (n) std::memcpy(dst, bytes_.data() + pos, n);
  return true;
}

KqpFileSource::KqpFileSource(const std::string& host_path) {
  f_ = std::fopen(host_path.c_str(), "rb");
  if (!f_) {
    // errno may still be 0 after a failure; EIO then keeps error_ nonzero.
    error_ = errno ? errno : EIO;
  } else if (std::fseek(f_, 0, SEEK_END) != 0 || (size_ = std::ftell(f_)) < 0) {
    error_ = errno ? errno : EIO;
    std::fclose(f_);
    f_ = nullptr;
  }
}

KqpFileSource::~KqpFileSource() {
  if (f_) std::fclose(f_);
}

int64_t KqpFileSource::size() { return f_ ? size_ : 0; }

bool KqpFileSource::read_at(int64_t pos, void* dst, size_t n) {
  if (!f_ || pos < 0 || pos > size_ || int64_t(n) > size_ - pos) return false;
  if (n == 0) return true;
  // Seeks before each read, so entries can be read in any order.
  if (std::fseek(f_, long(pos), SEEK_SET) != 0) return false;
  return std::fread(dst, 1, n, f_) == n;
}

// ---- Records ----------------------------------------------------------------

void WritePakItem(const TPakItem& item, uint8_t* out) {
  // Clearing the record first leaves byte 3, bytes 20 to 23 and the tail behind the name zero, so
  // equal items give identical records.
  std::memset(out, 0, kPakItemSize);
  wr16(out, uint16_t(item.Sign));
  out[2] = item.CompType;
  wr32(out + 4, item.Time);
  wr32(out + 8, uint32_t(item.Size));
  wr32(out + 12, uint32_t(item.OrigSize));
  wr32(out + 16, uint32_t(item.Pos));
  // A longer name is cut without an error, since its length has to fit the single byte at 24 and
  // its text the record.
  size_t n = std::min<size_t>(item.FileName.size(), kMaxEntryName);
  out[24] = uint8_t(n);
  std::memcpy(out + 25, item.FileName.data(), n);
}

TPakItem ReadPakItem(const uint8_t* in, std::string_view archive) {
  TPakItem item;
  item.Sign = int16_t(rd16(in));
  // The kind is taken over unchecked; DecodeEntry refuses values it does not know. Pos and Size
  // are likewise checked only in ReadStoredBytes.
  item.CompType = TPakFileCompType(in[2]);
  item.Time = rd32(in + 4);
  item.Size = rdi32(in + 8);
  item.OrigSize = rdi32(in + 12);
  item.Pos = rdi32(in + 16);
  // Without this check a damaged length byte would make the name run past the end of its record.
  if (in[24] > kMaxEntryName) corrupted(archive);
  item.FileName.assign(reinterpret_cast<const char*>(in + 25), in[24]);
  return item;
}

void WriteDirHeader(const TDirHeader& h, uint8_t* out) {
  wr32(out, uint32_t(h.CompSize));
  wr32(out + 4, uint32_t(h.NormSize));
  wr32(out + 8, uint32_t(h.Vers));
  wr32(out + 12, uint32_t(h.Num));
  wr32(out + 16, uint32_t(h.Zero));
}

TDirHeader ReadDirHeader(const uint8_t* in) {
  TDirHeader h;
  h.CompSize = rdi32(in);
  h.NormSize = rdi32(in + 4);
  h.Vers = rdi32(in + 8);
  h.Num = rdi32(in + 12);
  h.Zero = rdi32(in + 16);
  return h;
}

// Bytes 0 to 43 form an ordinary WAV file header, which DecodeEntry copies straight into its
// output. The entry's own fields follow from byte 44, where the single byte IsComp pushes the next
// 32-bit fields to odd offsets.
void WriteWavHdr(const TWavHdr& h, uint8_t* out) {
  std::memcpy(out, h.RIFF, 4);
  wr32(out + 4, h.SomeSize);
  std::memcpy(out + 8, h.WaveFmt1, 4);
  std::memcpy(out + 12, h.WaveFmt2, 4);
  wr32(out + 16, h.SomeSize2);
  wr16(out + 20, h.WF.wFormatTag);
  wr16(out + 22, h.WF.nChannels);
  wr32(out + 24, h.WF.nSamplesPerSec);
  wr32(out + 28, h.WF.nAvgBytesPerSec);
  wr16(out + 32, h.WF.nBlockAlign);
  wr16(out + 34, h.WF.wBitsPerSample);
  std::memcpy(out + 36, h.DtSign, 4);
  wr32(out + 40, uint32_t(h.DtSize));
  out[44] = h.IsComp;
  wr32(out + 45, uint32_t(h.NewMarker1));
  wr32(out + 49, uint32_t(h.NewMarker2));
  out[53] = h.NewOneMarker;
  wr32(out + 54, uint32_t(h.CompDtSize));
}

// Touches only the first 36 bytes, so BuildWavEntry can call it on a file whose data chunk has not
// been found yet.
void ReadWavFormat(const uint8_t* in, TWavHdr& h) {
  std::memcpy(h.RIFF, in, 4);
  h.SomeSize = rd32(in + 4);
  std::memcpy(h.WaveFmt1, in + 8, 4);
  std::memcpy(h.WaveFmt2, in + 12, 4);
  h.SomeSize2 = rd32(in + 16);
  h.WF.wFormatTag = rd16(in + 20);
  h.WF.nChannels = rd16(in + 22);
  h.WF.nSamplesPerSec = rd32(in + 24);
  h.WF.nAvgBytesPerSec = rd32(in + 28);
  h.WF.nBlockAlign = rd16(in + 32);
  h.WF.wBitsPerSample = rd16(in + 34);
}

TWavHdr ReadWavHdr(const uint8_t* in) {
  TWavHdr h;
  ReadWavFormat(in, h);
  std::memcpy(h.DtSign, in + 36, 4);
  h.DtSize = rdi32(in + 40);
  h.IsComp = in[44];
  h.NewMarker1 = rdi32(in + 45);
  h.NewMarker2 = rdi32(in + 49);
  h.NewOneMarker = in[53];
  h.CompDtSize = rdi32(in + 54);
  return h;
}

// ---- Reading ----------------------------------------------------------------

KqpTrailer ReadKqpTrailer(KqpSource& src, std::string_view archive) {
  // Returned unchanged when no trailer is recognised; ReadKqpDirectory then relies on its Length
  // to find the directory header.
  KqpTrailer t;
  const int64_t size = src.size();
  uint8_t buf[kMaxKQP3Trailer];

  if (size >= kKQP2TrailerSize && src.read_at(size - kKQP2TrailerSize, buf, kKQP2TrailerSize) &&
      is_id(reinterpret_cast<char*>(buf), "KQP2")) {
    t.Kind = KqpTrailerKind::KQP2;
    t.Length = kKQP2TrailerSize;
    std::memcpy(t.SPakHeader.ID, buf, 4);
    std::memcpy(t.SPakHeader.Password, buf + 4, 9);
    // The password ends at the first character that is not a letter or digit, or after all nine
    // bytes. A field that starts with a zero byte means no password.
    for (char c : t.SPakHeader.Password) {
      if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) break;
      t.ExtraInfo.Password += c;
    }
    t.ExtraInfo.UsesPassword = !t.ExtraInfo.Password.empty();
    return t;
  }

  // The KQP3 header stands in front of extra information of unknown length, so each length j is
  // tried from the end of the file backwards. The match nearest to the end wins.
  for (int j = 0; j <= kMaxKQP3Trailer - kKQP3HeaderSize; ++j) {
    if (size < j + kKQP3HeaderSize) break;
    if (!src.read_at(size - j - kKQP3HeaderSize, buf, kKQP3HeaderSize)) break;
    if (!is_id(reinterpret_cast<char*>(buf), "KQP3")) continue;
    if (j == 0) break;  // a header with no extra information is no trailer

    t.Kind = KqpTrailerKind::KQP3;
    t.Length = j + kKQP3HeaderSize;
    std::memcpy(t.SPakHeaderv2.ID, buf, 4);
    t.SPakHeaderv2.Version = int16_t(rd16(buf + 4));
    // The extra bytes go behind the header in the same buffer; the limit on j in the loop keeps
    // both within kMaxKQP3Trailer.
    uint8_t* x = buf + kKQP3HeaderSize;
    if (!src.read_at(size - j, x, size_t(j))) corrupted(archive);
    if (j < 4) return t;  // no room for an ID: no password, not official
    std::memcpy(t.ExtraHeader.ID, x, 4);
    const char* id = t.ExtraHeader.ID;
    bool eih1 = is_id(id, "EIH1"), eih2 = is_id(id, "EIH2"), eih3 = is_id(id, "EIH3");
    // An unknown ID is no error: the trailer keeps its kind and length, so the directory in front
    // of it can still be found.
    if (!eih1 && !eih2 && !eih3) return t;

    if (j < 8) corrupted(archive);
    t.Num1 = x[4];
    t.Num2 = x[5];
    int n = rd16(x + 6);
    // Counts the ID, two key bytes, a 16-bit length, the n scrambled bytes and, except in EIH1,
    // one official byte. With n = 5 that makes 13 bytes for EIH1 and 14 for the others.
    int need = 8 + n + (eih1 ? 0 : 1);
    if (need > j) corrupted(archive);
    std::string scrambled(reinterpret_cast<char*>(x + 8), size_t(n));
    try {
      t.ExtraInfo.Password = TQuillEncryptionType(t.Num1, t.Num2).Decrypt(scrambled);
    } catch (const Exception&) {
      // A failure to decrypt is reported as a corrupted header, so callers see the same KqpError
      // as for other damage.
      corrupted(archive);
    }
    t.ExtraInfo.UsesPassword = !t.ExtraInfo.Password.empty();
    if (!eih1) {
      t.OfficialByte = x[8 + n];
      // EIH2 takes any nonzero byte as official, EIH3 looks at bit 0 alone: the value 2 is
      // official in the first and not in the second.
      t.ExtraInfo.IsOfficial = eih2 ? t.OfficialByte != 0 : (t.OfficialByte & 1) != 0;
    }
    return t;
  }
  return t;
}

KqpDirectory ReadKqpDirectory(KqpSource& src, std::string_view archive) {
  KqpDirectory d;
  d.Opened = true;
  d.FileSize = src.size();
  d.Trailer = ReadKqpTrailer(src, archive);

  const int64_t header_end = d.FileSize - d.Trailer.Length;
  if (header_end < kDirHeaderSize) corrupted(archive);
  uint8_t hb[kDirHeaderSize];
  if (!src.read_at(header_end - kDirHeaderSize, hb, kDirHeaderSize)) corrupted(archive);
  d.Header = ReadDirHeader(hb);
  const TDirHeader& h = d.Header;

  const int64_t dir_end = header_end - kDirHeaderSize;
  // CompSize is limited to the bytes in front of the header, so the packed directory cannot start
  // before the file does.
  if (h.CompSize < 0 || h.CompSize > dir_end || h.NormSize < 0) corrupted(archive);
  d.LastHeaderStart = int32_t(dir_end - h.CompSize);

  // Num counts only when the version matches and Zero is 0; otherwise the directory is read as
  // holding a single record.
  int64_t count = (h.Vers != kDirVersion || h.Zero != 0) ? 1 : h.Num;
  // Ensures that the loop below stays inside the unpacked directory. The 64-bit count keeps the
  // product from overflowing.
  if (count < 0 || count * kPakItemSize > h.NormSize) corrupted(archive);
  if (!plausible_inflated_size(size_t(h.CompSize), h.NormSize)) corrupted(archive);

  std::vector<uint8_t> packed(size_t(h.CompSize));
  if (!src.read_at(d.LastHeaderStart, packed.data(), packed.size())) corrupted(archive);
  std::vector<uint8_t> dir(size_t(h.NormSize));
  // An empty directory may be stored as no bytes at all, which is not a valid zlib stream, so
  // inflating is skipped. The check above has already made count 0 in that case.
  if (!(h.CompSize == 0 && h.NormSize == 0) &&
      !inflate_exact(packed.data(), packed.size(), dir.data(), dir.size()))
    corrupted(archive);

  d.Files.reserve(size_t(count));
  for (int64_t i = 0; i < count; ++i) {
    d.Files.push_back(ReadPakItem(dir.data() + i * kPakItemSize, archive));
    d.Files.back().PakFile = nullptr;
  }
  return d;
}

// A file that cannot be opened gives a default directory, while one that opens but is damaged
// throws KqpError.
KqpDirectory ReadKqpDirectoryFile(const std::string& host_path) {
  KqpFileSource src(host_path);
  if (!src.is_open()) return KqpDirectory{};
  return ReadKqpDirectory(src, host_path);
}

bool ReadStoredBytes(KqpSource& src, const TPakItem& item, std::vector<uint8_t>& out) {
  if (item.Pos < 0 || item.Size < 0) return false;
  const int64_t size = src.size();
  // Widened to 64 bits because the sum of two large 32-bit fields would overflow.
  if (int64_t(item.Pos) + item.Size > size) return false;
  out.resize(size_t(item.Size));
  return src.read_at(item.Pos, out.data(), out.size());
}

// Turns the stored bytes into the file's contents and throws KqpError when they do not fit the
// item. The archive name serves only the error text.
std::vector<uint8_t> DecodeEntry(const TPakItem& item, std::span<const uint8_t> stored,
                                 std::string_view archive) {
  switch (item.CompType) {
    case CT_None:
      return {stored.begin(), stored.end()};

    case CT_XOR: {
      std::vector<uint8_t> out(stored.begin(), stored.end());
      // XOR with the same sequence undoes itself, so decoding and encoding are the same call.
      XorWithSeq(out);
      return out;
    }

    case CT_ZLIB: {
      if (!plausible_inflated_size(stored.size(), item.OrigSize)) bad_entry(item, archive);
      // The checksum step touches only the first word: undo it in a copy of
      // those four bytes and inflate the rest in place.
      const size_t head_n = std::min<size_t>(4, stored.size());
      uint8_t head[4] = {};
      std::memcpy(head, stored.data(), head_n);
      // Streams of up to 4 bytes have nothing behind the first word and were stored unaltered by
      // ZlibChecksumStep. For longer ones the tail is unaltered, so the same checksum restores the
      // word.
      if (stored.size() > 4)
        wr32(head, rd32(head) ^ ComputeCrc(stored.data() + 4, stored.size() - 4));
      std::vector<uint8_t> out(size_t(item.OrigSize));
      if (!inflate_exact(head, head_n, stored.data() + head_n, stored.size() - head_n, out.data(),
                         out.size()))
        bad_entry(item, archive);
      return out;
    }

    case CT_ADPCM: {
      if (stored.size() < size_t(kWavHdrSize)) bad_entry(item, archive);
      TWavHdr h = ReadWavHdr(stored.data());
      if (h.DtSize < 0) bad_entry(item, archive);
      std::span<const uint8_t> payload = stored.subspan(kWavHdrSize);
      const size_t dt = size_t(h.DtSize);
      std::vector<uint8_t> out;
      // Uncoded samples follow the entry header directly; the result is its plain WAV part
      // followed by dt bytes of samples.
      if (h.IsComp == 0) {
        if (dt > payload.size()) bad_entry(item, archive);
        out.resize(kWavFileHdrSize + dt);
        std::memcpy(out.data(), stored.data(), kWavFileHdrSize);
        std::memcpy(out.data() + kWavFileHdrSize, payload.data(), dt);
        return out;
      }
      if (h.CompDtSize < 0 || (h.WF.nChannels != 1 && h.WF.nChannels != 2)) bad_entry(item, archive);
      // Stored bytes beyond CompDtSize are ignored. A payload shorter than CompDtSize passes here
      // and is refused below if it cannot yield DtSize bytes.
      payload = payload.first(std::min(payload.size(), size_t(h.CompDtSize)));
      if (dt > payload.size() * 4) bad_entry(item, archive);  // each code byte gives 4 PCM bytes
      out.resize(kWavFileHdrSize + dt);
      std::memcpy(out.data(), stored.data(), kWavFileHdrSize);
      if (!AdpcmDecodeBlocks(payload, h.DtSize, h.WF.nChannels, out.data() + kWavFileHdrSize))
        bad_entry(item, archive);
      return out;
    }
  }
  // Reached for an unknown kind; bad_entry does not return, so the function needs no value here.
  bad_entry(item, archive);
}

std::vector<uint8_t> ReadKqpEntry(KqpSource& src, const TPakItem& item, std::string_view archive) {
  std::vector<uint8_t> stored;
  if (!ReadStoredBytes(src, item, stored))
    throw KqpError("Cannot read " + item.FileName + " from " + std::string(archive));
  return DecodeEntry(item, stored, archive);
}

// ---- Entry kinds ------------------------------------------------------------

uint32_t UpdateCrc32(const uint8_t* buf, uint32_t start, size_t len) {
  return UpdateCRC32(start, buf, len);
}

uint32_t ComputeCrc(const uint8_t* buf, size_t size) {
  // Starts from all ones and inverts at the end. ZlibEntryEncoder splits the same calculation
  // between its starting crc_ and Head, and both must give equal results.
  return ~UpdateCRC32(0xFFFFFFFFu, buf, size);
}

// XORs the first word with the checksum of everything after it. Since that rest stays unchanged, a
// second call restores the stream.
void ZlibChecksumStep(std::span<uint8_t> stream) {
  if (stream.size() <= 4) return;
  wr32(stream.data(), rd32(stream.data()) ^ ComputeCrc(stream.data() + 4, stream.size() - 4));
}

std::vector<uint8_t> EncodeZlibEntry(std::span<const uint8_t> data) {
  // compressBound gives the largest size the result can take, so compress2 does not run out of
  // room.
  uLongf n = compressBound(uLong(data.size()));
  std::vector<uint8_t> out(n);
  uint8_t dummy = 0;
  if (compress2(out.data(), &n, data.empty() ? &dummy : data.data(), uLong(data.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    throw Exception("zlib compression failed");
  out.resize(n);
  // Must follow the resize: the checksum may cover only the stream, not the unused end of the
  // buffer.
  ZlibChecksumStep(out);
  return out;
}

ZlibEntryEncoder::ZlibEntryEncoder(int level) : z_(new z_stream{}), buf_(kZlibPiece) {
  if (deflateInit(static_cast<z_stream*>(z_), level) != Z_OK) {
    // The destructor does not run when a constructor throws, so the stream is released here.
    delete static_cast<z_stream*>(z_);
    throw Exception("zlib compression failed");
  }
}

ZlibEntryEncoder::~ZlibEntryEncoder() {
  deflateEnd(static_cast<z_stream*>(z_));
  delete static_cast<z_stream*>(z_);
}

// Makes the encoder ready for another entry while keeping zlib's memory. head_ needs no clearing
// because Head uses only as many of its bytes as total_out_ covers.
void ZlibEntryEncoder::Reset() {
  if (deflateReset(static_cast<z_stream*>(z_)) != Z_OK) throw Exception("zlib compression failed");
  total_out_ = 0;
  crc_ = 0xFFFFFFFFu;
}

// Compresses one piece and hands the output to the sink as it arises. The first word goes out
// unaltered, since its checksum depends on all later bytes; once the last piece is fed, the caller
// has to replace it with Head().
void ZlibEntryEncoder::Feed(std::span<const uint8_t> in, bool last, const Sink& out) {
  z_stream& z = *static_cast<z_stream*>(z_);
  static const uint8_t kNone = 0;
  z.next_in = const_cast<Bytef*>(in.empty() ? &kNone : in.data());
  z.avail_in = uInt(in.size());
  for (;;) {
    z.next_out = buf_.data();
    z.avail_out = uInt(buf_.size());
    const int r = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
    // Z_BUF_ERROR only means that this call could make no progress, as with an empty piece, and
    // does not end the stream.
    if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) throw Exception("zlib compression failed");
    const size_t n = buf_.size() - z.avail_out;
    for (size_t i = 0; i < n; ++i) {
      const uint64_t at = total_out_ + i;
      if (at < 4) head_[at] = buf_[i];
    }
    if (total_out_ + n > 4) {
      // The checksum leaves out the first four bytes even when they arrive in parts: with 3 bytes
      // out so far and 10 new ones, one goes to head_ and 9 into crc_.
      const size_t skip = total_out_ >= 4 ? 0 : size_t(4 - total_out_);
      crc_ = UpdateCRC32(crc_, buf_.data() + skip, n - skip);
    }
    total_out_ += n;
    if (n > 0) out(std::span<const uint8_t>(buf_.data(), n));
    if (r == Z_STREAM_END) return;
    // A full buffer can mean that zlib holds more output, so the loop goes on even with the input
    // used up. With last set, only Z_STREAM_END finishes.
    if (!last && z.avail_in == 0 && z.avail_out != 0) return;
  }
}

std::vector<uint8_t> ZlibEntryEncoder::Head() const {
  std::vector<uint8_t> h(head_, head_ + std::min<uint64_t>(4, total_out_));
  // Matches ZlibChecksumStep, including its rule that streams of 4 bytes or fewer stay as they
  // are.
  if (total_out_ > 4) wr32(h.data(), rd32(head_) ^ ~crc_);
  return h;
}

const std::array<uint8_t, kXorSeqLength>& XorSeq() {
  static const std::array<uint8_t, kXorSeqLength> seq = [] {
    std::array<uint8_t, kXorSeqLength> s{};
    uint32_t x = 0x4B515033u;  // fixed seed: reader and writer share the table
    for (auto& b : s) {
      // Unsigned arithmetic wraps at 32 bits by definition, so the table comes out the same on
      // every platform.
      x = x * 1664525u + 1013904223u;
      b = uint8_t((x >> 16) % 255);
    }
    return s;
  }();
  return seq;
}

void XorWithSeq(std::span<uint8_t> bytes, size_t offset) {
  const auto& seq = XorSeq();
  // offset is the position of the first byte within the entry, so data handled in pieces gets the
  // same result as in one call.
  size_t k = offset % kXorSeqLength;
  for (uint8_t& b : bytes) {
    b ^= seq[k];
    if (++k == kXorSeqLength) k = 0;
  }
}

// Codes every stride-th sample, two to a byte with the earlier one in the high half. st carries
// the prediction from one run to the next.
void AdpcmEncodeRun(const int16_t* pcm, size_t count, size_t stride, TDecoderState& st,
                    uint8_t* codes) {
  int valpred = st.valprev, index = clamp_index(st.index);
  for (size_t i = 0; i < count; ++i) {
    uint8_t code = encode_sample(pcm[i * stride], valpred, index);
    // The even sample overwrites the whole byte, so codes need not be cleared; an odd count leaves
    // the last low half zero.
    if (i % 2 == 0)
      codes[i / 2] = uint8_t(code << 4);
    else
      codes[i / 2] |= code;
  }
  st.valprev = int16_t(valpred);
  st.index = uint8_t(index);
}

void AdpcmDecodeRun(const uint8_t* codes, size_t count, size_t stride, TDecoderState& st,
                    int16_t* out) {
  int valpred = st.valprev, index = clamp_index(st.index);
  for (size_t i = 0; i < count; ++i) {
    int code = (i % 2 == 0) ? codes[i / 2] >> 4 : codes[i / 2] & 0x0F;
    out[i * stride] = int16_t(decode_sample(code, valpred, index));
  }
  st.valprev = int16_t(valpred);
  st.index = uint8_t(index);
}

int32_t AdpcmBlockCount(int32_t dt_size) { return (dt_size + kAdpcmBlockPcm - 1) / kAdpcmBlockPcm; }

int32_t AdpcmPayloadSize(int32_t dt_size) {
  // One code byte stands for two 16-bit samples, so 40 PCM bytes need 10, and each block adds room
  // for its states.
  return (dt_size + 3) / 4 + kAdpcmStateSize * AdpcmBlockCount(dt_size);
}

// dt_size must be a multiple of 4 for mono and 8 for stereo, so that no code byte is left half
// filled; BuildWavEntry rounds it down accordingly.
std::vector<uint8_t> AdpcmEncodeBlocks(const uint8_t* pcm, int32_t dt_size, int channels) {
  std::vector<uint8_t> out(size_t(AdpcmPayloadSize(dt_size)), 0);
  TDecoderState st[2];
  int16_t samples[kAdpcmBlockPcm / 2];
  size_t o = 0;
  for (int32_t off = 0; off < dt_size; off += kAdpcmBlockPcm) {
    const size_t n = size_t(std::min(kAdpcmBlockPcm, dt_size - off));
    for (size_t i = 0; i < n / 2; ++i) samples[i] = int16_t(rd16(pcm + off + 2 * i));
    if (channels == 1) {
      AdpcmEncodeRun(samples, n / 2, 1, st[0], out.data() + o);
    } else {
      AdpcmEncodeRun(samples, n / 4, 2, st[0], out.data() + o);
      // Stereo codes are not interleaved: the first half of the block's codes belongs to one
      // channel, the second to the other. For 64 PCM bytes each channel has 16 samples and 8 code
      // bytes.
      AdpcmEncodeRun(samples + 1, n / 4, 2, st[1], out.data() + o + n / 8);
    }
    o += n / 4;
    // The states reached after the block are stored behind its codes, and the decoder starts the
    // next block from them.
    put_state(out.data() + o, st[0]);
    put_state(out.data() + o + 3, channels == 1 ? TDecoderState{} : st[1]);
    o += kAdpcmStateSize;
  }
  return out;
}

bool AdpcmDecodeBlocks(std::span<const uint8_t> payload, int32_t dt_size, int channels,
                       uint8_t* out) {
  TDecoderState st[2];
  int16_t samples[kAdpcmBlockCodes * 2];
  size_t sp = 0;
  size_t produced = 0;
  const size_t want = size_t(std::max(dt_size, 0));
  while (produced < want) {
    const size_t left = payload.size() - sp;
    // A block needs its states and at least one code byte; running out before dt_size bytes are
    // made is a failure.
    if (left <= size_t(kAdpcmStateSize)) return false;
    const size_t c = std::min<size_t>(kAdpcmBlockCodes, left - kAdpcmStateSize);
    const uint8_t* codes = payload.data() + sp;
    size_t nsamples;
    if (channels == 1) {
      nsamples = 2 * c;
      AdpcmDecodeRun(codes, nsamples, 1, st[0], samples);
    } else {
      // An odd code byte in a stereo block is passed over. A block with just one yields no
      // samples, but sp still advances, so the loop ends.
      const size_t half = c / 2;
      nsamples = 4 * half;
      AdpcmDecodeRun(codes, 2 * half, 2, st[0], samples);
      AdpcmDecodeRun(codes + half, 2 * half, 2, st[1], samples + 1);
    }
    // The last block may decode to more than is wanted; the cut keeps the writes within dt_size
    // bytes of out.
    const size_t take = std::min(nsamples * 2, want - produced);
    for (size_t i = 0; i < take; ++i) {
      int16_t s = samples[i / 2];
      out[produced + i] = uint8_t((i % 2 == 0) ? s : s >> 8);
    }
    produced += take;
    // The stored states replace those the runs arrived at, so an error in one block's codes does
    // not carry on into the next.
    st[0] = get_state(codes + c);
    st[1] = get_state(codes + c + 3);
    sp += c + kAdpcmStateSize;
  }
  return true;
}

// Looks for cue points in the chunks behind the samples and stores up to two as byte offsets.
// DtSize and the format fields of h must be set before.
void ScanWavMarkers(std::span<const uint8_t> wav, size_t data_end, TWavHdr& h) {
  h.NewMarker1 = -1;
  h.NewMarker2 = -1;
  h.NewOneMarker = 0;
  const size_t size = wav.size();
  const uint32_t rate = h.WF.nSamplesPerSec;
  auto marker = [&](uint32_t sample) {
    // Converts a sample position to bytes: 22050 at 44100 samples and 88200 bytes per second gives
    // 44100. The caller has ruled out a rate of 0.
    uint64_t m = uint64_t(sample) * h.WF.nAvgBytesPerSec / rate;
    return int32_t(std::min<uint64_t>(m, uint64_t(std::numeric_limits<int32_t>::max())));
  };
  // RIFF chunks of odd size are followed by a zero pad byte.
  auto skip_pad = [&](size_t at, uint64_t chunk_size) {
    return (chunk_size & 1) && at < size && wav[at] == 0 ? at + 1 : at;
  };
  size_t pos = skip_pad(data_end, h.DtSize);
  while (pos < size && size - pos >= 8) {
    const uint8_t* c = wav.data() + pos;
    if (is_id(reinterpret_cast<const char*>(c), "xxxx")) break;
    const uint64_t chunk = rd32(c + 4);
    if (is_id(reinterpret_cast<const char*>(c), "cue ") && size - pos >= 12 && rate != 0) {
      uint64_t points = rd32(c + 8);
      uint64_t room = (size - pos - 12) / 24;
      // Trusts the stored number of points only as far as whole 24-byte records are present.
      points = std::min(points, room);
      if (points >= 1) h.NewMarker1 = marker(rd32(c + 12 + 4));
      if (points >= 2) h.NewMarker2 = marker(rd32(c + 12 + 24 + 4));
    }
    // Comes after the cue test, so points in a chunk cut off by the end of the file still count.
    if (chunk + 8 > size - pos) break;
    pos = skip_pad(pos + size_t(chunk) + 8, chunk);
  }
  if (h.NewMarker1 != -1 && h.NewMarker2 != -1) {
    if (h.NewMarker2 < h.NewMarker1) std::swap(h.NewMarker1, h.NewMarker2);
  } else if (h.NewMarker1 != -1) {
    // A single marker is paired with the end of the samples, and NewOneMarker records that the
    // second one was not in the file.
    h.NewMarker2 = h.DtSize;
    h.NewOneMarker = 1;
  } else {
    h.NewMarker1 = -1;
    h.NewMarker2 = -1;
  }
}

// Builds an entry from a WAV file; an empty result means the file is not of a supported form.
// coded tells whether the samples were ADPCM coded.
std::vector<uint8_t> BuildWavEntry(std::span<const uint8_t> wav, bool code, bool& coded) {
  coded = false;
  const size_t size = wav.size();
  if (size < 36) return {};
  TWavHdr h;
  ReadWavFormat(wav.data(), h);
  const uint32_t fmt_size = h.SomeSize2;
  if (!is_id(h.RIFF, "RIFF") || !is_id(h.WaveFmt1, "WAVE") || !is_id(h.WaveFmt2, "fmt ") ||
      (fmt_size != 16 && fmt_size != 18))
    return {};
  // The 2 extra format bytes are not kept: the entry's header describes a
  // 16-byte format chunk, so its first 44 bytes are a canonical WAV header.
  h.SomeSize2 = 16;

  // Walk the chunks to "data"; the samples start where that chunk starts.
  size_t pos = 20 + fmt_size;
  bool found = false;
  uint32_t dt = 0;
  while (size - pos >= 8) {
    const uint8_t* c = wav.data() + pos;
    dt = rd32(c + 4);
    pos += 8;
    if (is_id(reinterpret_cast<const char*>(c), "data")) {
      found = true;
      break;
    }
    if (dt > size - pos) break;
    pos += dt;
  }
  // The last test is needed because DtSize is a signed 32-bit field.
  if (!found || dt == 0 || dt > size - pos || dt > uint32_t(std::numeric_limits<int32_t>::max()))
    return {};
  const size_t data_start = pos;
  h.DtSize = int32_t(dt);
  // Has to run before the choice below, because a sound with markers is stored uncoded.
  ScanWavMarkers(wav, data_start + dt, h);

  std::vector<uint8_t> payload;
  const int ch = h.WF.nChannels;
  if (code && h.WF.wBitsPerSample == 16 && (ch == 1 || ch == 2) && h.NewMarker1 == -1 &&
      h.NewMarker2 == -1) {
    h.IsComp = 1;
    // Drops the samples that would not fill a code byte in every channel: 1007 bytes become 1004
    // for mono and 1000 for stereo. The shortened size also goes into the header.
    h.DtSize &= ch == 1 ? ~3 : ~7;
    h.CompDtSize = AdpcmPayloadSize(h.DtSize);
    payload = AdpcmEncodeBlocks(wav.data() + data_start, h.DtSize, ch);
    coded = true;
  } else {
    h.IsComp = 0;
    h.CompDtSize = h.DtSize;
    payload.assign(wav.begin() + long(data_start), wav.begin() + long(data_start + dt));
  }
  std::vector<uint8_t> entry(kWavHdrSize + payload.size());
  WriteWavHdr(h, entry.data());
  std::copy(payload.begin(), payload.end(), entry.begin() + kWavHdrSize);
  return entry;
}

// ---- Names and times ----------------------------------------------------

bool IsSafeEntryName(std::string_view name) {
  if (name.empty()) return false;
  size_t i = 0;
  // The <= gives a name ending in a separator one more, empty part, so "a/" is refused just like
  // "/a" and "a//b".
  while (i <= name.size()) {
    size_t j = i;
    while (j < name.size() && name[j] != '\\' && name[j] != '/') ++j;
    std::string_view part = name.substr(i, j - i);
    if (part.empty() || part == "." || part == "..") return false;
    // Refuses drive prefixes such as "C:", which would lead out of the target folder without any
    // "..".
    if (part.find(':') != std::string_view::npos) return false;
    if (part.find('\0') != std::string_view::npos) return false;
    i = j + 1;
  }
  return true;
}

namespace {
std::mutex g_time_mutex;  // std::localtime shares one buffer
}

uint32_t DosDateTime(std::time_t t) {
  std::tm tm{};
  {
    std::lock_guard lock(g_time_mutex);
    std::tm* p = std::localtime(&t);
    if (!p) return 0;
    // Copied while the lock is held, since another call may overwrite the shared buffer
    // afterwards.
    tm = *p;
  }
  int year = tm.tm_year + 1900;
  if (year < 1980) return (1u << 21) | (1u << 16);  // 1980-01-01 00:00
  // The year has seven bits counted from 1980, so 2107 is the last one that fits.
  if (year > 2107) year = 2107;
  // Seconds are stored halved to fit five bits, so an odd second is lost: 31 becomes 15 and reads
  // back as 30.
  return (uint32_t(year - 1980) << 25) | (uint32_t(tm.tm_mon + 1) << 21) |
         (uint32_t(tm.tm_mday) << 16) | (uint32_t(tm.tm_hour) << 11) |
         (uint32_t(tm.tm_min) << 5) | uint32_t(tm.tm_sec / 2);
}

std::time_t DosDateTimeToTime(uint32_t dos) {
  if (dos == 0) return 0;
  std::tm tm{};
  // The stored year counts from 1980 and tm_year from 1900, hence the 80.
  tm.tm_year = int((dos >> 25) & 0x7F) + 80;
  tm.tm_mon = int((dos >> 21) & 0x0F) - 1;
  tm.tm_mday = int((dos >> 16) & 0x1F);
  tm.tm_hour = int((dos >> 11) & 0x1F);
  tm.tm_min = int((dos >> 5) & 0x3F);
  tm.tm_sec = int(dos & 0x1F) * 2;
  // Lets mktime work out whether daylight saving applied, which the packed form does not record.
  tm.tm_isdst = -1;
  std::lock_guard lock(g_time_mutex);
  return std::mktime(&tm);
}

}  // namespace foundation
