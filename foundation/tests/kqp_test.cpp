/*
 * Builds archives byte by byte and checks that the kqp reader lists and decodes them, or refuses
 * damaged ones with a fixed message. archive_body lays out stored data, a compressed directory and
 * a 20-byte header; the trailer helpers make what may follow it. read parses such a buffer into a
 * KqpDirectory, and decode fetches one entry from the same buffer. The sound tests start from
 * wav_file, pass through BuildWavEntry into the stored form and return through DecodeEntry.
 * Expected layouts are mostly written out independently of the library's own writers, so a
 * matching mistake in reader and writer would still show.
 */
#include "foundation/kqp.h"
#include "foundation/vorn_encryption.h"
#include "testing/files.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace foundation {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }
// N counts the terminating zero of the literal, so N - 1 drops that one and keeps zeros inside the
// text, which a string_view made from a plain pointer would stop at.
template <size_t N>
Bytes lit(const char (&s)[N]) {  // keeps embedded zero bytes
  return Bytes(s, s + N - 1);
}
void put16(Bytes& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void append(Bytes& a, const Bytes& b) { a.insert(a.end(), b.begin(), b.end()); }

Bytes zlib_pack(const Bytes& in) {
  // compress takes n as the room available and returns the bytes used in it, hence the resize
  // afterwards. An empty vector may have a null data pointer, so a valid address is passed in that
  // case.
  uLongf n = compressBound(uLong(in.size()));
  Bytes out(n);
  compress(out.data(), &n, in.empty() ? reinterpret_cast<const Bytef*>("") : in.data(),
           uLong(in.size()));
  out.resize(n);
  return out;
}

// The stored form of a zlib entry, made with zlib's own CRC-32.
Bytes zlib_entry(const Bytes& data) {
  Bytes s = zlib_pack(data);
  uint32_t crc = uint32_t(crc32(0, s.data() + 4, uInt(s.size() - 4)));
  for (int i = 0; i < 4; ++i) s[size_t(i)] ^= uint8_t(crc >> (8 * i));
  return s;
}

// Stored bytes and original size are independent, so an entry can claim a size that its data does
// not have.
struct Entry {
  std::string name;
  TPakFileCompType kind;
  Bytes stored;
  int32_t orig;
};

// Data area, compressed directory and header, laid out by hand.
constexpr int32_t kCount = INT32_MIN;  // the real entry count

Bytes archive_body(const std::vector<Entry>& entries, int32_t vers = 5, int32_t num = kCount,
                   int32_t norm_extra = 0) {
  // Each record is 152 bytes: 24 of fixed fields, a length byte and 127 for the name. The position
  // is the size of the data area before the entry is added, so the record must be built before its
  // stored bytes are appended.
  Bytes file, dir;
  for (const Entry& e : entries) {
    Bytes rec;
    put16(rec, 2573);
    rec.push_back(e.kind);
    rec.push_back(0);
    put32(rec, 0x5A8C6000u);
    put32(rec, uint32_t(e.stored.size()));
    put32(rec, uint32_t(e.orig));
    put32(rec, uint32_t(file.size()));
    put32(rec, 0xDEADBEEFu);  // PakFile: meaningless in the file
    rec.push_back(uint8_t(e.name.size()));
    append(rec, bytes(e.name));
    rec.resize(152, 0);
    append(dir, rec);
    append(file, e.stored);
  }
  // num and norm_extra change just the header, so the directory can be intact while its count or
  // unpacked size is wrong.
  Bytes packed = zlib_pack(dir);
  append(file, packed);
  put32(file, uint32_t(packed.size()));
  put32(file, uint32_t(int32_t(dir.size()) + norm_extra));
  put32(file, uint32_t(vers));
  put32(file, uint32_t(num == kCount ? int32_t(entries.size()) : num));
  put32(file, 0);
  return file;
}

// Always 13 bytes: the four-letter mark and a nine-byte field, padded with zeros when shorter.
Bytes kqp2_trailer(std::string_view field9) {
  Bytes t = bytes("KQP2");
  append(t, bytes(field9));
  t.resize(13, 0);
  return t;
}

Bytes kqp3_trailer(std::string_view eih, uint8_t n1, uint8_t n2, const std::string& password,
                   int official = -1) {
  // Without the password this takes 4 + 2 + 4 + 2 + 2 bytes, plus one if official is given. A
  // 41-character password thus makes 56 bytes. Leaving official at -1 omits the last byte, as the
  // EIH1 form does.
  Bytes t = bytes("KQP3");
  put16(t, 1);
  append(t, bytes(eih));
  t.push_back(n1);
  t.push_back(n2);
  std::string s = TQuillEncryptionType(n1, n2).Encrypt(password);
  put16(t, uint16_t(s.size()));
  append(t, bytes(s));
  if (official >= 0) t.push_back(uint8_t(official));
  return t;
}

KqpDirectory read(const Bytes& file, std::string_view name = "test.kqp") {
  KqpMemorySource src(file);
  return ReadKqpDirectory(src, name);
}

// The directory holds positions, not data, so file must be the buffer that d was read from.
Bytes decode(const KqpDirectory& d, const Bytes& file, size_t i) {
  KqpMemorySource src(file);
  return ReadKqpEntry(src, d.Files.at(i), "test.kqp");
}

std::vector<Entry> sample_entries() {
  Bytes text = bytes("Hello, archive.\r\nSecond line of a text file.\r\n");
  Bytes big(6000);
  // 6000 bytes exceed the 5789-byte key sequence, so the XOR entry also covers its restart.
  for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
  Bytes xored = big;
  XorWithSeq(xored);
  return {{"data\\readme.txt", CT_None, text, int32_t(text.size())},
          {"Data\\GameInit\\Rules.TXT", CT_ZLIB, zlib_entry(big), int32_t(big.size())},
          {"maps\\x.bin", CT_XOR, xored, int32_t(xored.size())},
          {"empty.txt", CT_None, {}, 0}};
}

// ---- Records ----------------------------------------------------------------

TEST(KqpRecords, PakItemBytesMatchLayout) {
  // The bytes 1 2 3 4 stand where PakFile is kept. Reading must give a null pointer instead of
  // them, since a pointer saved in a file means nothing later.
  Bytes rec = {0x0D, 0x0A, 2, 0, 0x21, 0x43, 0x65, 0x87, 10, 0, 0, 0, 20, 0, 0, 0,
               0x00, 0x01, 0, 0, 1, 2, 3, 4, 5, 'a', '\\', 'B', '.', 'c'};
  rec.resize(152, 0);
  TPakItem it = ReadPakItem(rec.data(), "x.kqp");
  EXPECT_EQ(it.Sign, 2573);
  EXPECT_EQ(it.CompType, CT_ZLIB);
  EXPECT_EQ(it.Time, 0x87654321u);
  EXPECT_EQ(it.Size, 10);
  EXPECT_EQ(it.OrigSize, 20);
  EXPECT_EQ(it.Pos, 256);
  EXPECT_EQ(it.PakFile, nullptr);
  EXPECT_EQ(it.FileName, "a\\B.c");

  // Filled with EE so that bytes WritePakItem fails to write, including the padding behind the
  // name, show up in the comparison.
  Bytes out(152, 0xEE);
  WritePakItem(it, out.data());
  rec[20] = rec[21] = rec[22] = rec[23] = 0;  // PakFile is written as 0
  EXPECT_EQ(out, rec);

  it.FileName = std::string(200, 'n');  // cut to 127
  WritePakItem(it, out.data());
  EXPECT_EQ(out[24], 127);
  // The name starts at byte 25, so its 127th character lands on 151, the last byte of the record.
  EXPECT_EQ(out[151], 'n');

  // 128 is one more than the name field can hold; accepting it would read beyond the record.
  rec[24] = 128;
  EXPECT_THROW(ReadPakItem(rec.data(), "x.kqp"), KqpError);
}

TEST(KqpRecords, HeaderAndSoundHeaderOffsets) {
  // 304 is two records of 152 bytes, matching the count of 2.
  TDirHeader h{100, 304, 5, 2, 0};
  uint8_t hb[20];
  WriteDirHeader(h, hb);
  EXPECT_EQ(hb[0], 100);
  EXPECT_EQ(hb[4] | (hb[5] << 8), 304);
  EXPECT_EQ(hb[8], 5);
  EXPECT_EQ(hb[12], 2);
  TDirHeader back = ReadDirHeader(hb);
  EXPECT_EQ(back.NormSize, 304);

  TWavHdr w;
  w.SomeSize = 0x11223344;
  w.WF = {1, 2, 22050, 88200, 4, 16};
  w.DtSize = 10000;
  w.IsComp = 1;
  w.NewMarker1 = 4000;
  w.NewMarker2 = -1;
  w.NewOneMarker = 1;
  w.CompDtSize = 2530;
  // 44 bytes of ordinary wave header are followed by 14 more: a flag byte at 44, markers at 45 and
  // 49, another flag at 53 and the coded size at 54. The fields are unaligned, so they are checked
  // byte by byte.
  uint8_t b[58];
  WriteWavHdr(w, b);
  EXPECT_EQ(std::memcmp(b, "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(b + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(b[16], 16);
  EXPECT_EQ(b[22], 2);
  EXPECT_EQ(b[24] | (b[25] << 8), 22050);
  EXPECT_EQ(std::memcmp(b + 36, "data", 4), 0);
  EXPECT_EQ(b[40] | (b[41] << 8), 10000);
  EXPECT_EQ(b[44], 1);
  EXPECT_EQ(b[45] | (b[46] << 8), 4000);
  // The AND is FF only if all four bytes are, which is -1 in two's complement.
  EXPECT_EQ(b[49] & b[50] & b[51] & b[52], 0xFF);
  EXPECT_EQ(b[53], 1);
  EXPECT_EQ(b[54] | (b[55] << 8), 2530);
  TWavHdr r = ReadWavHdr(b);
  EXPECT_EQ(r.CompDtSize, 2530);
  EXPECT_EQ(r.NewMarker2, -1);
  EXPECT_EQ(r.WF.nAvgBytesPerSec, 88200u);
}

// ---- Trailers ---------------------------------------------------------------

TEST(KqpTrailers, AllFormsListTheSameEntries) {
  const Bytes body = archive_body(sample_entries());
  struct Case {
    const char* what;
    Bytes trailer;
    KqpTrailerKind kind;
    std::string password;
    bool official;
  };
  // The KQP2 password ends at the first character that is neither letter nor digit, so Pw9-rest!
  // gives Pw9. The same byte 0x42 counts as official under EIH2 but not under EIH3. An unknown ID
  // or a block too short for one is no error and leaves password and official flag empty.
  const Case cases[] = {
      {"none", {}, KqpTrailerKind::None, "", false},
      {"KQP2 three letters", kqp2_trailer(std::string("abc\0xyz12", 9)), KqpTrailerKind::KQP2,
       "abc", false},
      {"KQP2 nine letters", kqp2_trailer("ABCDEFGHI"), KqpTrailerKind::KQP2, "ABCDEFGHI", false},
      {"KQP2 stops at other byte", kqp2_trailer("Pw9-rest!"), KqpTrailerKind::KQP2, "Pw9", false},
      {"EIH1", kqp3_trailer("EIH1", 2, 6, "secret"), KqpTrailerKind::KQP3, "secret", false},
      {"EIH2 0x42", kqp3_trailer("EIH2", 3, 4, "pw", 0x42), KqpTrailerKind::KQP3, "pw", true},
      {"EIH2 0", kqp3_trailer("EIH2", 3, 4, "pw", 0), KqpTrailerKind::KQP3, "pw", false},
      {"EIH3 0x42", kqp3_trailer("EIH3", 5, 5, "", 0x42), KqpTrailerKind::KQP3, "", false},
      {"EIH3 0x43", kqp3_trailer("EIH3", 5, 5, "", 0x43), KqpTrailerKind::KQP3, "", true},
      {"EIH3 longest password", kqp3_trailer("EIH3", 2, 2, std::string(41, 'p'), 1),
       KqpTrailerKind::KQP3, std::string(41, 'p'), true},
      {"other ID", lit("KQP3\x01\x00XYZW\x02\x02\x00\x00"), KqpTrailerKind::KQP3, "", false},
      {"short extra", lit("KQP3\x01\x00XY"), KqpTrailerKind::KQP3, "", false},
  };
  const KqpDirectory plain = read(body);
  ASSERT_EQ(plain.Files.size(), 4u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = body;
    append(file, c.trailer);
    KqpDirectory d = read(file);
    EXPECT_EQ(d.Trailer.Kind, c.kind);
    EXPECT_EQ(d.Trailer.Length, int32_t(c.trailer.size()));
    EXPECT_EQ(d.Trailer.ExtraInfo.Password, c.password);
    EXPECT_EQ(d.Trailer.ExtraInfo.UsesPassword, !c.password.empty());
    EXPECT_EQ(d.Trailer.ExtraInfo.IsOfficial, c.official);
    // The trailer must not shift the directory: its length is taken off before the header is
    // looked for, so this offset equals that of the bare archive.
    EXPECT_EQ(d.LastHeaderStart, plain.LastHeaderStart);
    ASSERT_EQ(d.Files.size(), plain.Files.size());
    for (size_t i = 0; i < d.Files.size(); ++i) {
      EXPECT_EQ(d.Files[i].FileName, plain.Files[i].FileName);
      EXPECT_EQ(decode(d, file, i), decode(plain, body, i));
    }
  }
}

TEST(KqpTrailers, HeaderEndingTheFileIsNoTrailer) {
  Bytes file = archive_body(sample_entries());
  append(file, lit("KQP3\x01\x00"));
  KqpMemorySource src(file);
  EXPECT_EQ(ReadKqpTrailer(src, "t.kqp").Kind, KqpTrailerKind::None);
}

TEST(KqpTrailers, HeaderFurtherThan56BytesFromTheEndIsNotFound) {
  Bytes file = archive_body(sample_entries());
  // 15 fixed bytes and 42 of password make 57, one more than the search covers; the 41-character
  // case above still fits.
  append(file, kqp3_trailer("EIH3", 2, 2, std::string(42, 'p'), 1));  // 57 bytes
  KqpMemorySource src(file);
  EXPECT_EQ(ReadKqpTrailer(src, "t.kqp").Kind, KqpTrailerKind::None);
}

TEST(KqpTrailers, DamagedExtraInformationIsAnError) {
  const Bytes body = archive_body(sample_entries());
  const Bytes damaged[] = {
      lit("KQP3\x01\x00" "EIH3\x02\x02"),                      // no length
      lit("KQP3\x01\x00" "EIH3\x02\x02\x09\x00" "abc"),      // length past the end
      lit("KQP3\x01\x00" "EIH2\x02\x02\x00\x00"),            // no official byte
      lit("KQP3\x01\x00" "EIH1\x00\x02\x01\x00" "x"),        // sin 0: empty key
  };
  // Once an EIH block is recognised, damage in it is an error, unlike an unknown ID, which is
  // tolerated. ADD_FAILURE does not throw, so a missing exception is reported without being
  // mistaken for a KqpError.
  for (const Bytes& t : damaged) {
    Bytes file = body;
    append(file, t);
    try {
      read(file, "broken.kqp");
      ADD_FAILURE() << "no error";
    } catch (const KqpError& e) {
      EXPECT_STREQ(e.what(), "File broken.kqp has corrupted header.");
    }
  }
}

// ---- Directory --------------------------------------------------------------

TEST(KqpDirectory, OtherVersionYieldsExactlyOneEntry) {
  // The archive really holds four entries and the header says three, yet version 4 yields one. The
  // header keeps its own count.
  const Bytes file = archive_body(sample_entries(), 4, 3);
  KqpDirectory d = read(file);
  ASSERT_EQ(d.Files.size(), 1u);
  EXPECT_EQ(d.Files[0].FileName, "data\\readme.txt");
  EXPECT_EQ(d.Files[0].PakFile, nullptr);
  EXPECT_EQ(d.Header.Num, 3);
}

TEST(KqpDirectory, EmptyDirectoryHasNoEntries) {
  KqpDirectory d = read(archive_body({}));
  EXPECT_TRUE(d.Files.empty());
  // With no stored data in front of it, the packed directory begins at offset 0.
  EXPECT_EQ(d.LastHeaderStart, 0);
}

TEST(KqpDirectory, DamagedArchivesGiveCleanErrors) {
  const Bytes good = archive_body(sample_entries());
  std::vector<std::pair<std::string, Bytes>> cases;
  // The cuts run from one missing byte to a file of three bytes and finally an empty one, so the
  // header itself may be incomplete.
  for (size_t cut : {size_t(1), size_t(7), size_t(20), size_t(40), good.size() - 3, good.size()})
    cases.push_back({"cut " + std::to_string(cut), Bytes(good.begin(), good.end() - long(cut))});
  cases.push_back({"four zero bytes", Bytes(4, 0)});
  // Four records unpack to 608 bytes, too few for the five claimed.
  cases.push_back({"more entries than unpacked", archive_body(sample_entries(), 5, 5)});
  cases.push_back({"negative count", archive_body(sample_entries(), 5, -7)});
  cases.push_back({"unpacked size differs", archive_body(sample_entries(), 5, kCount, 8)});
  // Overwrites one little-endian field counted from the end. The header is the last 20 bytes, so
  // 20 addresses CompSize and 16 NormSize.
  auto patch = [&](size_t from_end, uint32_t v) {
    Bytes b = good;
    for (int i = 0; i < 4; ++i) b[b.size() - from_end + size_t(i)] = uint8_t(v >> (8 * i));
    return b;
  };
  cases.push_back({"CompSize past the start", patch(20, 0x7FFFFFF0u)});
  cases.push_back({"CompSize negative", patch(20, 0xFFFFFFFFu)});
  cases.push_back({"NormSize huge", patch(16, 0x7FFFFFF0u)});
  cases.push_back({"NormSize negative", patch(16, 0x80000000u)});
  Bytes garbled = good;
  // Ten bytes before the header lies compressed data. Even if the changed stream still inflated,
  // the Adler-32 at its end would no longer match.
  garbled[garbled.size() - 30] ^= 0xFF;  // inside the compressed directory
  cases.push_back({"garbled directory", garbled});

  for (const auto& [what, file] : cases) {
    SCOPED_TRACE(what);
    try {
      read(file, "damaged.kqp");
      ADD_FAILURE() << "no error";
    } catch (const KqpError& e) {
      EXPECT_STREQ(e.what(), "File damaged.kqp has corrupted header.");
    }
  }
}

// A file that cannot be opened is reported through Opened, not by an exception, so callers have to
// tell it apart from an archive without entries.
TEST(KqpDirectory, UnreadableFileHasNoEntriesAndNoError) {
  KqpDirectory d = ReadKqpDirectoryFile("/nonexistent/zarn/none.kqp");
  EXPECT_FALSE(d.Opened);
  EXPECT_TRUE(d.Files.empty());
}

TEST(KqpDirectory, ReadsFromFile) {
  const zarn_testing::TempFolder dir("zarn_kqp_reads_");
  const std::filesystem::path path = dir / "reads.kqp";
  Bytes file = archive_body(sample_entries());
  append(file, kqp3_trailer("EIH3", 2, 3, "pw", 1));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                              std::streamsize(file.size()));
  KqpDirectory d = ReadKqpDirectoryFile(path.string());
  EXPECT_TRUE(d.Opened);
  // FileSize counts the trailer as well, not just the archive body.
  EXPECT_EQ(d.FileSize, int64_t(file.size()));
  ASSERT_EQ(d.Files.size(), 4u);
  KqpFileSource src(path.string());
  EXPECT_EQ(ReadKqpEntry(src, d.Files[1], path.string()).size(), 6000u);
}

// ---- Entry kinds ------------------------------------------------------------

TEST(KqpEntries, EveryKindDecodes) {
  const auto entries = sample_entries();
  const Bytes file = archive_body(entries);
  KqpDirectory d = read(file);
  Bytes big(6000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
  EXPECT_EQ(decode(d, file, 0), entries[0].stored);
  EXPECT_EQ(decode(d, file, 1), big);
  EXPECT_EQ(decode(d, file, 2), big);
  EXPECT_TRUE(decode(d, file, 3).empty());
}

TEST(KqpEntries, ZlibChecksumStepIsItsOwnInverseAndSkipsShortStreams) {
  // Four bytes leave nothing after the checksummed place, so the step must not change them.
  Bytes four = {1, 2, 3, 4};
  ZlibChecksumStep(four);
  EXPECT_EQ(four, (Bytes{1, 2, 3, 4}));

  Bytes data = bytes("some text some text some text");
  Bytes s = EncodeZlibEntry(data);
  EXPECT_EQ(s, zlib_entry(data));
  // The first call turns the stored form into a plain zlib stream and the second turns it back,
  // because the bytes under the CRC never change.
  ZlibChecksumStep(s);
  EXPECT_EQ(s, zlib_pack(data));
  ZlibChecksumStep(s);
  EXPECT_EQ(s, zlib_entry(data));
}

TEST(KqpEntries, KeyStreamRestartsEvery5789Bytes) {
  const auto& seq = XorSeq();
  for (uint8_t b : seq) ASSERT_LE(b, 254);
  // XOR with zero returns the key itself, so a buffer of zeros shows which key byte was used at
  // each position.
  Bytes zeros(5789 * 2 + 3, 0);
  XorWithSeq(zeros);
  EXPECT_EQ(zeros[5789], seq[0]);
  EXPECT_EQ(zeros[5790], seq[1]);
  EXPECT_EQ(zeros[2 * 5789 + 2], seq[2]);
  Bytes part(10, 0);
  // The second argument is the position in the stream: starting at 5788 uses the last key byte and
  // then wraps to the first.
  XorWithSeq(part, 5788);
  EXPECT_EQ(part[0], seq[5788]);
  EXPECT_EQ(part[1], seq[0]);
}

TEST(KqpEntries, DamagedEntriesGiveCleanErrors) {
  Bytes text = bytes("0123456789");
  Bytes z = zlib_entry(text);
  struct Case {
    const char* what;
    TPakItem item;
    Bytes stored;
  };
  auto item = [](TPakFileCompType k, int32_t orig) {
    TPakItem it;
    it.CompType = k;
    it.OrigSize = orig;
    it.FileName = "bad\\entry.bin";
    return it;
  };
  Bytes short_sound(30, 0);
  TWavHdr h;
  h.WF.nChannels = 1;
  h.DtSize = 100;
  h.IsComp = 0;
  // The header promises 100 bytes of samples, but ten follow it.
  Bytes plain_sound(58 + 10);
  WriteWavHdr(h, plain_sound.data());
  // One header is changed step by step, so later cases inherit these values. Coding 100 bytes
  // takes 25 bytes of codes and six of state, more than the 20 present.
  h.IsComp = 1;
  h.CompDtSize = 20;
  Bytes coded_sound(58 + 20);
  WriteWavHdr(h, coded_sound.data());
  h.WF.nChannels = 6;
  Bytes six_channels(58 + 20);
  WriteWavHdr(h, six_channels.data());
  // The text is ten bytes long, so 11 and 9 miss its size by one on either side. The message names
  // the entry, not the archive.
  const Case cases[] = {
      {"zlib larger OrigSize", item(CT_ZLIB, 11), z},
      {"zlib smaller OrigSize", item(CT_ZLIB, 9), z},
      {"zlib absurd OrigSize", item(CT_ZLIB, 0x7FFFFFFF), z},
      {"zlib negative OrigSize", item(CT_ZLIB, -1), z},
      {"zlib garbage", item(CT_ZLIB, 10), bytes("not a zlib stream at all")},
      {"sound shorter than its header", item(CT_ADPCM, 0), short_sound},
      {"plain sound shorter than DtSize", item(CT_ADPCM, 0), plain_sound},
      {"coded payload runs out", item(CT_ADPCM, 0), coded_sound},
      {"coded sound of six channels", item(CT_ADPCM, 0), six_channels},
      {"unknown kind", item(TPakFileCompType(9), 0), text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      DecodeEntry(c.item, c.stored);
      ADD_FAILURE() << "no error";
    } catch (const KqpError& e) {
      EXPECT_STREQ(e.what(), "Error decompressing bad\\entry.bin");
    }
  }
}

TEST(KqpEntries, StoredBytesOutsideTheFileAreRefused) {
  Bytes file = archive_body(sample_entries());
  KqpMemorySource src(file);
  TPakItem it;
  it.FileName = "x.txt";
  // The last pair adds up to more than int32_t can hold; a bounds check made in 32 bits could wrap
  // to a negative end and let it through.
  for (auto [pos, size] : {std::pair{int32_t(file.size()) - 2, 5}, std::pair{-1, 3},
                           std::pair{0, -1}, std::pair{0x7FFFFFFF, 0x7FFFFFFF}}) {
    it.Pos = pos;
    it.Size = size;
    Bytes out;
    EXPECT_FALSE(ReadStoredBytes(src, it, out));
    EXPECT_THROW(ReadKqpEntry(src, it, "t.kqp"), KqpError);
  }
  // A range ending exactly at the end of the file is still valid.
  it.Pos = 0;
  it.Size = int32_t(file.size());
  Bytes out;
  EXPECT_TRUE(ReadStoredBytes(src, it, out));
}

// ---- Sound entries ----------------------------------------------------------

Bytes wav_file(int channels, int bits, int32_t data_bytes, uint32_t fmt_size = 16,
               const Bytes& extra_chunks = {}) {
  // Writes a wave file with one tone per channel, 440 Hz and 220 Hz more for each further one, so
  // swapped channels would be noticed. fmt_size must be at least 16, as the padding is computed by
  // an unsigned subtraction.
  Bytes w = bytes("RIFF");
  put32(w, uint32_t(36 + data_bytes));
  append(w, bytes("WAVEfmt "));
  put32(w, fmt_size);
  put16(w, 1);
  put16(w, uint16_t(channels));
  put32(w, 22050);
  put32(w, uint32_t(22050 * channels * bits / 8));
  put16(w, uint16_t(channels * bits / 8));
  put16(w, uint16_t(bits));
  w.resize(w.size() + (fmt_size - 16), 0);
  append(w, bytes("data"));
  put32(w, uint32_t(data_bytes));
  // Samples are written as 16-bit values whatever bits says; for 8-bit files they merely fill the
  // byte count. An odd size gets one more byte after the loop.
  for (int32_t i = 0; i < data_bytes / 2; ++i) {
    int ch = i % channels;
    double t = double(i / channels) / 22050.0;
    int16_t s = int16_t(std::lrint(8000.0 * std::sin(2 * M_PI * (440.0 + 220 * ch) * t)));
    put16(w, uint16_t(s));
  }
  if (data_bytes % 2) w.push_back(0x11);
  append(w, extra_chunks);
  return w;
}

// Joins two little-endian bytes and restores the sign; byte + 1 must lie inside the buffer.
int16_t sample_at(const Bytes& b, size_t byte) { return int16_t(b[byte] | (b[byte + 1] << 8)); }

TEST(KqpSound, BlockSizesFollowTheCoder) {
  struct Case {
    int channels;
    int32_t data;
    int32_t dt_size;
    int32_t blocks;
    int32_t comp;
  };
  // The data size is cut down to a multiple of four, so 2050 becomes 2048 and 6 becomes 4. Each
  // started 2048 bytes form a block, and a block costs a quarter of its samples plus six bytes of
  // state. For 10000 that is five blocks and 2500 + 30 = 2530, for one channel or two.
  const Case cases[] = {
      {2, 2049, 2048, 1, 518},
      {1, 2050, 2048, 1, 518},
      {1, 10000, 10000, 5, 2530},
      {2, 10000, 10000, 5, 2530},
      {1, 6, 4, 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.channels) + " x " + std::to_string(c.data));
    bool coded = false;
    Bytes e = BuildWavEntry(wav_file(c.channels, 16, c.data), true, coded);
    ASSERT_TRUE(coded);
    TWavHdr h = ReadWavHdr(e.data());
    EXPECT_EQ(h.IsComp, 1);
    EXPECT_EQ(h.DtSize, c.dt_size);
    EXPECT_EQ(AdpcmBlockCount(h.DtSize), c.blocks);
    EXPECT_EQ(h.CompDtSize, c.comp);
    EXPECT_EQ(e.size(), size_t(58 + c.comp));
    EXPECT_EQ(h.NewMarker1, -1);
    EXPECT_EQ(h.NewMarker2, -1);
  }
}

TEST(KqpSound, CodedSoundDecodesWithinCoderError) {
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    const Bytes src = wav_file(channels, 16, 10000);
    bool coded = false;
    Bytes e = BuildWavEntry(src, true, coded);
    TPakItem it;
    it.CompType = CT_ADPCM;
    it.FileName = "sound.wav";
    Bytes wav = DecodeEntry(it, e);
    ASSERT_EQ(wav.size(), 44u + 10000u);
    EXPECT_TRUE(std::equal(wav.begin(), wav.begin() + 44, src.begin()));
    // The coder starts from the zero state and needs a few samples to reach
    // the tone's slope; after that it follows within a fraction of a step.
    int worst = 0;
    // Skips the 44-byte header and the first 16 samples of each channel. The bound of 400 is a
    // twentieth of the tone's amplitude of 8000.
    for (size_t i = 44 + 2 * 16 * size_t(channels); i + 1 < wav.size(); i += 2)
      worst = std::max(worst, std::abs(sample_at(wav, i) - sample_at(src, i)));
    EXPECT_LT(worst, 400);
  }
}

TEST(KqpSound, CoderMatchesTheImaReference) {
  // The jump to 100 is far more than step 7 can follow, so the code is the largest, 7. In integer
  // steps 7/8 + 7 + 7/2 + 7/4 gives 0 + 7 + 3 + 1 = 11. The first sample takes the high half of
  // the byte.
  int16_t pcm[2] = {100, 100};
  TDecoderState st;
  uint8_t code = 0;
  AdpcmEncodeRun(pcm, 2, 1, st, &code);
  EXPECT_EQ(code >> 4, 7);  // step 7: 4 + 2 + 1, predictor 11, index 8
  TDecoderState dst;
  int16_t out[2];
  AdpcmDecodeRun(&code, 2, 1, dst, out);
  EXPECT_EQ(out[0], 11);
  // Both sides must finish in the same state, otherwise the decoder would drift away from the
  // encoder.
  EXPECT_EQ(dst.valprev, st.valprev);
  EXPECT_EQ(dst.index, st.index);
}

TEST(KqpSound, EachBlockStartsFromTheStoredState) {
  bool coded = false;
  // 4096 bytes make two blocks, each with 512 bytes of codes. Changing the state between them must
  // leave the first 2048 decoded bytes alone and alter the second block from its first sample.
  Bytes e = BuildWavEntry(wav_file(1, 16, 4096), true, coded);
  TPakItem it;
  it.CompType = CT_ADPCM;
  it.FileName = "s.wav";
  Bytes a = DecodeEntry(it, e);
  // The state after block 1 sits at 58 + 512; change its predictor.
  e[58 + 512] ^= 0x40;
  Bytes b = DecodeEntry(it, e);
  EXPECT_TRUE(std::equal(a.begin(), a.begin() + 44 + 2048, b.begin()));
  EXPECT_NE(sample_at(a, 44 + 2048), sample_at(b, 44 + 2048));
  // A stored step index above 88 is taken as 88, never read past the table.
  e[58 + 514] = 0xFF;
  EXPECT_NO_THROW(DecodeEntry(it, e));
}

TEST(KqpSound, PlainSoundsAndMarkers) {
  // Builds a cue chunk: a count, then 24 bytes for each point. Positions are given in sample
  // frames, whereas the markers checked below are byte offsets.
  auto cue = [](std::vector<uint32_t> positions) {
    Bytes c = bytes("cue ");
    put32(c, uint32_t(4 + 24 * positions.size()));
    put32(c, uint32_t(positions.size()));
    for (size_t i = 0; i < positions.size(); ++i) {
      put32(c, uint32_t(i + 1));
      put32(c, positions[i]);
      append(c, bytes("data"));
      put32(c, 0);
      put32(c, 0);
      put32(c, positions[i]);
    }
    return c;
  };
  // Starts as true, so the false seen next must have been set by BuildWavEntry.
  bool coded = true;
  // 8-bit samples are stored plain.
  Bytes e = BuildWavEntry(wav_file(1, 8, 1000), true, coded);
  EXPECT_FALSE(coded);
  TWavHdr h = ReadWavHdr(e.data());
  EXPECT_EQ(h.IsComp, 0);
  EXPECT_EQ(h.CompDtSize, 1000);
  EXPECT_EQ(e.size(), 58u + 1000u);

  // One cue point: loop from it to the end; the sound is not coded.
  e = BuildWavEntry(wav_file(2, 16, 8000, 16, cue({1000})), true, coded);
  EXPECT_FALSE(coded);
  h = ReadWavHdr(e.data());
  EXPECT_EQ(h.NewMarker1, 4000);  // 1000 x 88200 / 22050
  EXPECT_EQ(h.NewMarker2, 8000);
  EXPECT_EQ(h.NewOneMarker, 1);

  // Two points in descending order come out ascending.
  e = BuildWavEntry(wav_file(1, 16, 8000, 16, cue({3000, 500})), true, coded);
  h = ReadWavHdr(e.data());
  // One mono 16-bit frame is two bytes, so 500 and 3000 become 1000 and 6000.
  EXPECT_EQ(h.NewMarker1, 1000);
  EXPECT_EQ(h.NewMarker2, 6000);
  EXPECT_EQ(h.NewOneMarker, 0);

  // An odd-sized data chunk is followed by its pad byte before the cue chunk.
  Bytes padded_cue{0};
  append(padded_cue, cue({100}));
  e = BuildWavEntry(wav_file(1, 8, 999, 16, padded_cue), true, coded);
  h = ReadWavHdr(e.data());
  // Position 100 is found only if the pad byte is skipped; otherwise the chunk name would be read
  // one byte off. At one byte per frame the marker stays 100, and the end is the odd size, 999.
  EXPECT_EQ(h.NewMarker1, 100);
  EXPECT_EQ(h.NewMarker2, 999);

  // Not asked to code (an effects folder): plain, markers still -1.
  e = BuildWavEntry(wav_file(1, 16, 8000), false, coded);
  EXPECT_FALSE(coded);
  EXPECT_EQ(ReadWavHdr(e.data()).IsComp, 0);

  TPakItem it;
  it.CompType = CT_ADPCM;
  it.FileName = "p.wav";
  Bytes src = wav_file(1, 16, 8000);
  Bytes wav = DecodeEntry(it, e);
  EXPECT_EQ(wav, Bytes(src.begin(), src.begin() + 44 + 8000));
}

TEST(KqpSound, EighteenByteFormatChunkKeepsTheSamples) {
  // The longer format chunk moves the samples by two bytes, so a reader assuming they start at 44
  // would return shifted data.
  const Bytes src18 = wav_file(2, 16, 4000, 18);
  const Bytes src16 = wav_file(2, 16, 4000, 16);
  bool coded = false;
  Bytes e = BuildWavEntry(src18, false, coded);
  ASSERT_FALSE(e.empty());
  TPakItem it;
  it.CompType = CT_ADPCM;
  it.FileName = "x.wav";
  // The samples are taken where the data chunk really starts, and the
  // header describes the 16-byte format it carries.
  Bytes wav = DecodeEntry(it, e);
  EXPECT_EQ(Bytes(wav.begin() + 4, wav.end()), Bytes(src16.begin() + 4, src16.end()));
}

TEST(KqpSound, InvalidWavFilesAreRefused) {
  // Refusal is an empty result, not an exception, so callers must check for it. Byte 16 is the
  // format chunk size, 36 starts the data mark and 40 to 43 hold the data size; setting byte 42 to
  // 1 adds 65536 to it.
  bool coded = false;
  Bytes good = wav_file(1, 16, 100);
  std::vector<std::pair<std::string, Bytes>> cases;
  cases.push_back({"text", bytes("this is no wave file, just text that ends")});
  Bytes b = good;
  b[0] = 'X';
  cases.push_back({"no RIFF", b});
  b = good;
  b[16] = 20;
  cases.push_back({"format chunk of 20", b});
  b = good;
  b[36] = 'D';
  cases.push_back({"no data chunk", b});
  b = good;
  b[40] = 0;
  cases.push_back({"no samples", b});
  b = good;
  b[42] = 1;
  cases.push_back({"data past the end", b});
  cases.push_back({"cut", Bytes(good.begin(), good.begin() + 30)});
  for (const auto& [what, file] : cases)
    EXPECT_TRUE(BuildWavEntry(file, true, coded).empty()) << what;
}

// ---- Names and times ----------------------------------------------------

TEST(KqpNames, OnlyRelativeNamesBelowTheTargetAreSafe) {
  struct Case {
    const char* name;
    bool safe;
  };
  // Both slashes separate parts, and a part that is empty, "." or ".." is refused even inside the
  // name. "...txt" passes because it merely begins with dots. A colon after a letter is refused
  // with or without a slash.
  const Case cases[] = {
      {"data\\x.txt", true},   {"a\\b\\c.bin", true},    {"...txt", true},
      {"..\\x.txt", false},    {"a\\..\\..\\x", false},  {"a/../x", false},
      {"\\abs.txt", false},    {"/etc/passwd", false},   {"C:\\x.txt", false},
      {"c:x", false},          {"a\\\\b", false},        {"a\\", false},
      {"", false},             {".", false},             {"a\\.\\b", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSafeEntryName(c.name), c.safe) << c.name;
  // Needs an explicit length, as a zero byte would end the name in the table above.
  EXPECT_FALSE(IsSafeEntryName(std::string("a\0b", 3)));
}

TEST(KqpNames, DosTimeRoundTripsToTwoSeconds) {
  std::tm tm{};
  tm.tm_year = 2021 - 1900;
  tm.tm_mon = 5;
  tm.tm_mday = 14;
  tm.tm_hour = 13;
  tm.tm_min = 45;
  tm.tm_sec = 31;
  // Lets mktime decide about daylight saving time, so the hour of 13 holds in whatever time zone
  // the test runs.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  uint32_t dos = DosDateTime(t);
  // The year is counted from 1980, giving 41, and the month from 1, so tm_mon 5 becomes 6.
  EXPECT_EQ(dos >> 25, 41u);
  EXPECT_EQ((dos >> 21) & 15, 6u);
  EXPECT_EQ((dos >> 16) & 31, 14u);
  EXPECT_EQ((dos >> 11) & 31, 13u);
  EXPECT_EQ((dos >> 5) & 63, 45u);
  // Five bits hold the seconds in steps of two: 31 is stored as 15 and comes back as 30, hence t -
  // 1.
  EXPECT_EQ(dos & 31, 15u);
  EXPECT_EQ(DosDateTimeToTime(dos), t - 1);
}

}  // namespace
}  // namespace foundation
