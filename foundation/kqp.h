// KQP archives: the byte layout every reader and writer shares.
//
// A KQP archive is one file holding many data files under relative names
// ('\' between folders, letter case kept, compared without regard to case).
// All integers are little-endian; offsets and sizes are signed 32-bit, so an
// archive stays below 2 GiB.  From the start of the file:
//
//   +--------------------------+ 0
//   | data area                |  stored bytes of the entries, back to back;
//   |                          |  an updated archive may hold dead bytes
//   +--------------------------+ LastHeaderStart
//   | compressed directory     |  one zlib stream -> Num x 152-byte TPakItem
//   +--------------------------+
//   | directory header (20)    |  TDirHeader
//   +--------------------------+
//   | trailer                  |  none, KQP2 (13 bytes) or KQP3 (6 + extra)
//   +--------------------------+ end of file
//
// Directory header TDirHeader (five int32):
//
//   off  field     meaning
//   0    CompSize  bytes of the compressed directory right before the header
//   4    NormSize  bytes of the unpacked directory (Num x 152)
//   8    Vers      5; another value (or Zero != 0) means "exactly one entry"
//   12   Num       entry count
//   16   Zero      0
//
// Directory entry TPakItem (152 bytes):
//
//   off  width  field     meaning
//   0    2      Sign      int16 2573 (0x0D 0x0A) from writers, 0 for disk files
//   2    1      CompType  CT_None 0, CT_ADPCM 1, CT_ZLIB 2, CT_XOR 3
//   3    1      -         0
//   4    4      Time      packed DOS date (high 16 bits) and time
//   8    4      Size      bytes stored in the data area
//   12   4      OrigSize  bytes of the source file
//   16   4      Pos       offset of the stored bytes in the file
//   20   4      PakFile   in-memory owner; 0 in the file, cleared on reading
//   24   128    FileName  length byte (0..127), the characters, zero fill
//
// KQP2 trailer TSPakHeader (the last 13 bytes):
//
//   0    4      ID        "KQP2"
//   4    9      Password  leading run of [0-9A-Za-z], plain
//
// KQP3 trailer: TSPakHeaderv2 (6 bytes) directly followed by the extra
// information, which runs to the end of the file; the whole trailer is 7 to
// 56 bytes long:
//
//   0    4      ID        "KQP3"
//   4    2      Version   int16, written as 1, not checked
//   6    4      EIH ID    "EIH1", "EIH2" or "EIH3" (anything else: no password)
//   10   1      Num1      first scrambler parameter (writers: 2..6)
//   11   1      Num2      second scrambler parameter (writers: 2..6)
//   12   2      length    uint16 n
//   14   n      password  scrambled with TQuillEncryptionType(Num1, Num2)
//   14+n 1      official  EIH2: non-zero = official; EIH3: bit 0 (others
//                         random); absent for EIH1
//
// Entry kinds (stored bytes -> file bytes):
//   CT_None   unchanged.
//   CT_ZLIB   zlib stream whose first 32-bit word is XOR-ed with the CRC-32
//             of the stream's bytes 4..end (streams of <= 4 bytes: no step);
//             the step is its own inverse.
//   CT_XOR    every byte i XOR-ed with XorSeq()[i % 5789].
//   CT_ADPCM  58-byte TWavHdr followed by plain PCM (IsComp 0) or blocks of
//             IMA ADPCM (IsComp 1); decoded to a canonical 44-byte-header WAV.
//
// Sound header TWavHdr (58 bytes; the first 44 are a canonical WAV header):
//
//   0  RIFF "RIFF"        4  SomeSize          8  WaveFmt1 "WAVE"
//   12 WaveFmt2 "fmt "    16 SomeSize2 (16/18) 20 WF (16 bytes PCM format)
//   36 DtSign "data"      40 DtSize            44 IsComp (1 byte)
//   45 NewMarker1 int32   49 NewMarker2 int32  53 NewOneMarker (1 byte)
//   54 CompDtSize int32
//
// Coded payload: blocks of 2048 PCM bytes (the last shorter).  A block of n
// PCM bytes is n/4 code bytes (mono: samples in order, first in the high
// nibble; stereo: n/8 bytes of left codes, then n/8 of right codes) followed
// by 6 state bytes TDecoderState x 2 (valprev int16, index uint8; right
// channel zero for mono): the coder state after the block.  The first block
// starts from the zero state.  A full block is 518 bytes.
//
// Every count, offset and size read from an archive is checked before use:
// a damaged archive raises KqpError naming the file, never reads outside
// the data.
#pragma once

#include "foundation/exception.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

class TPak;  // the archive layer that owns entries in memory

constexpr int kPakItemSize = 152;
constexpr int kDirHeaderSize = 20;
constexpr int kDirVersion = 5;
constexpr int16_t kPakItemSign = 2573;
constexpr int kMaxEntryName = 127;
constexpr int kKQP2TrailerSize = 13;
constexpr int kKQP3HeaderSize = 6;
constexpr int kMaxKQP3Trailer = 56;
constexpr int kXorSeqLength = 5789;
constexpr int kWavHdrSize = 58;
constexpr int kWavFileHdrSize = 44;      // canonical WAV header
constexpr int kAdpcmBlockPcm = 2048;     // PCM bytes per coded block
constexpr int kAdpcmBlockCodes = 512;    // code bytes of a full block
constexpr int kAdpcmStateSize = 6;       // two TDecoderState
constexpr int kAdpcmBlockStored = 518;   // a full coded block

enum TPakFileCompType : uint8_t { CT_None = 0, CT_ADPCM = 1, CT_ZLIB = 2, CT_XOR = 3 };

// One directory entry; the same record is the layer's in-memory entry.
struct TPakItem {
  int16_t Sign = 0;
  TPakFileCompType CompType = CT_None;
  uint32_t Time = 0;      // packed DOS date and time
  int32_t Size = 0;       // stored bytes
  int32_t OrigSize = 0;   // bytes of the source file
  int32_t Pos = 0;        // offset of the stored bytes
  TPak* PakFile = nullptr;
  std::string FileName;   // at most 127 characters, Windows-1252
};

struct TDirHeader {
  int32_t CompSize = 0;
  int32_t NormSize = 0;
  int32_t Vers = kDirVersion;
  int32_t Num = 0;
  int32_t Zero = 0;
};

struct TSPakHeader {      // KQP2 trailer
  char ID[4] = {};
  char Password[9] = {};
};

struct TSPakHeaderv2 {    // KQP3 trailer header
  char ID[4] = {};
  int16_t Version = 0;
};

struct TExtraInfoHeader {
  char ID[4] = {};
};

struct TExtraInfo {
  bool UsesPassword = false;
  bool IsOfficial = false;
  std::string Password;   // plain
};

struct TPCMWaveFormat {
  uint16_t wFormatTag = 0;
  uint16_t nChannels = 0;
  uint32_t nSamplesPerSec = 0;
  uint32_t nAvgBytesPerSec = 0;
  uint16_t nBlockAlign = 0;
  uint16_t wBitsPerSample = 0;
};

struct TWavHdr {
  char RIFF[4] = {'R', 'I', 'F', 'F'};
  uint32_t SomeSize = 0;
  char WaveFmt1[4] = {'W', 'A', 'V', 'E'};
  char WaveFmt2[4] = {'f', 'm', 't', ' '};
  uint32_t SomeSize2 = 16;
  TPCMWaveFormat WF;
  char DtSign[4] = {'d', 'a', 't', 'a'};
  int32_t DtSize = 0;
  uint8_t IsComp = 0;
  int32_t NewMarker1 = -1;
  int32_t NewMarker2 = -1;
  uint8_t NewOneMarker = 0;
  int32_t CompDtSize = 0;
};

struct TDecoderState {    // IMA ADPCM state of one channel
  int16_t valprev = 0;
  uint8_t index = 0;
};

enum class KqpTrailerKind { None, KQP2, KQP3 };

// What the trailer says.
struct KqpTrailer {
  KqpTrailerKind Kind = KqpTrailerKind::None;
  int32_t Length = 0;                 // bytes at the end of the file
  TSPakHeader SPakHeader;             // KQP2
  TSPakHeaderv2 SPakHeaderv2;         // KQP3
  TExtraInfoHeader ExtraHeader;       // KQP3: "EIH1".."EIH3" or other
  uint8_t Num1 = 0, Num2 = 0;         // KQP3 scrambler parameters
  uint8_t OfficialByte = 0;           // EIH2/EIH3
  TExtraInfo ExtraInfo;
};

// The directory of an archive, as a reader finds it.
struct KqpDirectory {
  bool Opened = false;                // false: the file could not be opened
  int64_t FileSize = 0;
  KqpTrailer Trailer;
  TDirHeader Header;
  int32_t LastHeaderStart = 0;        // where the compressed directory begins
  std::vector<TPakItem> Files;        // in directory order, PakFile cleared
};

// A damaged archive or entry.  The message names the file (or entry).
class KqpError : public Exception {
 public:
  using Exception::Exception;
};

// ---- Random-access bytes of an archive -----------------------------------

class KqpSource {
 public:
  virtual ~KqpSource() = default;
  virtual int64_t size() = 0;
  // Reads exactly n bytes at pos; false (nothing promised in dst) when the
  // range is not wholly inside the source or the read fails.
  virtual bool read_at(int64_t pos, void* dst, size_t n) = 0;
};

class KqpMemorySource : public KqpSource {
 public:
  explicit KqpMemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  int64_t size() override { return int64_t(bytes_.size()); }
  bool read_at(int64_t pos, void* dst, size_t n) override;

 private:
  std::span<const uint8_t> bytes_;
};

// A file opened read-only by its host path (others may read it too).
class KqpFileSource : public KqpSource {
 public:
  explicit KqpFileSource(const std::string& host_path);
  ~KqpFileSource() override;
  KqpFileSource(const KqpFileSource&) = delete;
  KqpFileSource& operator=(const KqpFileSource&) = delete;
  bool is_open() const { return f_ != nullptr; }
  // errno of a failed open; 0 when open.
  int open_error() const { return error_; }
  int64_t size() override;
  bool read_at(int64_t pos, void* dst, size_t n) override;

 private:
  std::FILE* f_ = nullptr;
  int64_t size_ = -1;
  int error_ = 0;
};

// ---- Records ----------------------------------------------------------------

void WritePakItem(const TPakItem& item, uint8_t* out152);   // PakFile stored as 0
// The 152-byte record; KqpError (naming `archive`) for a name length > 127.
TPakItem ReadPakItem(const uint8_t* in152, std::string_view archive);
void WriteDirHeader(const TDirHeader& h, uint8_t* out20);
TDirHeader ReadDirHeader(const uint8_t* in20);
void WriteWavHdr(const TWavHdr& h, uint8_t* out58);
// The RIFF, WAVE and format fields: the first 36 bytes of a WAV file.
void ReadWavFormat(const uint8_t* wav_file, TWavHdr& hdr);
TWavHdr ReadWavHdr(const uint8_t* in58);

// ---- Reading ----------------------------------------------------------------

// The trailer at the end of the source (Kind None when there is none).
// KqpError for a KQP3 trailer whose extra information is cut short or whose
// password cannot be unscrambled.
KqpTrailer ReadKqpTrailer(KqpSource& src, std::string_view archive);

// Trailer, header and directory.  `archive` names the file in errors:
// "File <archive> has corrupted header." for every damage of the tail.
KqpDirectory ReadKqpDirectory(KqpSource& src, std::string_view archive);

// The same from a file by host path; Opened false (no entries, no error)
// when the file cannot be opened.
KqpDirectory ReadKqpDirectoryFile(const std::string& host_path);

// The stored bytes of an entry (Size bytes at Pos); false when they are not
// wholly inside the source.
bool ReadStoredBytes(KqpSource& src, const TPakItem& item, std::vector<uint8_t>& out);

// Undoes the entry's kind.  Raises KqpError "Error decompressing <name>"
// (followed by " from <archive>" when the archive is named) when the stored
// bytes do not decode to what the entry promises.
std::vector<uint8_t> DecodeEntry(const TPakItem& item, std::span<const uint8_t> stored,
                                 std::string_view archive = {});

// ReadStoredBytes + DecodeEntry; KqpError "Cannot read <name> from <archive>"
// when the stored bytes lie outside the source.
std::vector<uint8_t> ReadKqpEntry(KqpSource& src, const TPakItem& item,
                                  std::string_view archive);

// ---- Entry kinds ------------------------------------------------------------

// CRC-32 of a block, as the archive module computes it.
uint32_t ComputeCrc(const uint8_t* buf, size_t size);
uint32_t UpdateCrc32(const uint8_t* buf, uint32_t start, size_t len);

// The checksum step of zlib entries, in place (its own inverse).
void ZlibChecksumStep(std::span<uint8_t> stream);

// zlib (default level) + checksum step.
std::vector<uint8_t> EncodeZlibEntry(std::span<const uint8_t> data);

// The zlib entry form made piece by piece, in bounded memory: the file is
// fed in pieces of any size and the stream leaves in pieces of at most
// kZlibPiece bytes.  The stream is the one the one-call compressors make
// at the same level, byte for byte.  The checksum step covers the whole
// stream, so the first four bytes go out unchanged and Head() gives them
// as they must be stored once the input has ended.
class ZlibEntryEncoder {
 public:
  static constexpr size_t kZlibPiece = size_t(1) << 18;
  using Sink = std::function<void(std::span<const uint8_t>)>;

  explicit ZlibEntryEncoder(int level);
  ~ZlibEntryEncoder();
  ZlibEntryEncoder(const ZlibEntryEncoder&) = delete;
  ZlibEntryEncoder& operator=(const ZlibEntryEncoder&) = delete;

  // Starts a new stream at the same level.
  void Reset();
  // Compresses the next piece of the input; `last` ends the stream.
  void Feed(std::span<const uint8_t> in, bool last, const Sink& out);
  uint64_t TotalOut() const { return total_out_; }
  // The first four stored bytes (fewer for a stream that short) after the
  // checksum step; valid once the input has ended.
  std::vector<uint8_t> Head() const;

 private:
  void* z_;  // z_stream
  std::vector<uint8_t> buf_;
  uint64_t total_out_ = 0;
  uint8_t head_[4] = {};
  uint32_t crc_ = 0xFFFFFFFFu;  // of the stream's bytes 4..end so far
};

// The key stream of CT_XOR entries, built once.
const std::array<uint8_t, kXorSeqLength>& XorSeq();
// XORs bytes that start at byte `offset` of an entry with the key stream.
void XorWithSeq(std::span<uint8_t> bytes, size_t offset = 0);

// IMA ADPCM codec of one channel: `count` samples (count even) taken every
// `stride` samples from pcm, two codes to a byte, first in the high nibble.
void AdpcmEncodeRun(const int16_t* pcm, size_t count, size_t stride, TDecoderState& st,
                    uint8_t* codes);
// Decodes `count` samples from count/2 code bytes into out[0], out[stride]...
void AdpcmDecodeRun(const uint8_t* codes, size_t count, size_t stride, TDecoderState& st,
                    int16_t* out);

// The coded payload of `dt_size` bytes of 16-bit PCM with `channels` 1 or 2
// (dt_size already a multiple of 4 or 8): CompDtSize bytes.
std::vector<uint8_t> AdpcmEncodeBlocks(const uint8_t* pcm, int32_t dt_size, int channels);
// Decodes a coded payload into exactly dt_size PCM bytes; false when the
// payload runs out first.
bool AdpcmDecodeBlocks(std::span<const uint8_t> payload, int32_t dt_size, int channels,
                       uint8_t* out);

// Block count and payload size of a coded sound of dt_size PCM bytes.
int32_t AdpcmBlockCount(int32_t dt_size);
int32_t AdpcmPayloadSize(int32_t dt_size);

// Reads the cue points that follow a WAV file's data chunk (the chunks from
// `data_end` on) and settles the header's markers: both set -> ascending;
// only the first -> NewMarker2 = DtSize, NewOneMarker 1; else both -1.
void ScanWavMarkers(std::span<const uint8_t> wav_file, size_t data_end, TWavHdr& hdr);

// The stored bytes of a sound entry made from a ".WAV" file image, or an
// empty vector when the file is not a WAV file the archive takes (the caller
// then stores it as CT_None).  `code` asks for ADPCM coding; it is done only
// for 16-bit samples with both markers -1.  `coded` tells what was done.
std::vector<uint8_t> BuildWavEntry(std::span<const uint8_t> wav_file, bool code, bool& coded);

// ---- Names and times ----------------------------------------------------

// Whether an entry name may be written below a target folder: relative, no
// drive part, no "." or ".." component, no empty component, no NUL.
bool IsSafeEntryName(std::string_view name);

// Packed DOS date and time of a local time, and back (0 for none).
uint32_t DosDateTime(std::time_t t);
std::time_t DosDateTimeToTime(uint32_t dos);

}  // namespace foundation
