// The KQFONT2 and DFF readers: every layout they accept, the empty fonts of
// a wrong magic or version, and files whose counts or sizes lie.
#include "render/font_files.h"
#include "render/font_writer.h"
#include "render/tests/font_fixtures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace render {
namespace {

using testing::SampleDFF;
using testing::SampleKQF;
using testing::Stream;

using Bytes = std::vector<std::uint8_t>;

// Reads a font from bytes and hands it to the caller, who releases it with Free(true) and not with
// delete. When LoadFromStream throws, the font is released here before the exception goes on,
// because no FontHolder has taken it yet.
TDistanceFieldFont* read_dff(const Bytes& bytes) {
  auto* font = new TDistanceFieldFont();
  auto s = Stream(bytes);
  try {
    font->LoadFromStream(s);
  } catch (...) {
    font->Free(true);
    throw;
  }
  return font;
}

// Releases the font at the end of the scope, also when an ASSERT leaves the test early. Use one
// holder per font, since each destructor calls Free.
struct FontHolder {
  TDistanceFieldFont* font;
  ~FontHolder() { font->Free(true); }
  TDistanceFieldFont* operator->() const { return font; }
};

// Stores v low byte first, so 900 (0x0384) becomes the bytes 84 03. The vector must already reach
// at + 1, as it is not grown here.
void put16(Bytes& b, size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Lets this process map only `more` bytes beyond what it maps now.
void limit_address_space(std::uint64_t more) {
  // VmSize is the address space mapped at present, in KiB, which is the quantity RLIMIT_AS limits;
  // so the new limit is that size in bytes plus the allowance. substr(7) drops the label, and
  // stoull skips the blanks before the number and stops at the unit after it.
  std::ifstream status("/proc/self/status");
  std::uint64_t kib = 0;
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) kib = std::stoull(line.substr(7));
  const rlimit limit{kib * 1024 + more, RLIM_INFINITY};
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
}

// ---- DFF ------------------------------------------------------------------------------------

struct VersionCase {
  // Becomes the suffix of the test's name, so it must be unique in the suite and made of letters,
  // digits and underscores.
  const char* name;
  std::uint8_t version;
  bool has_scale_written;
  // The expected space width comes from this record in versions 1 and 2, and from space_field in
  // version 3. A zero in the one that counts gives 10.
  std::uint16_t space_record_cw;
  std::uint16_t space_field;
  // Differs from has_scale_written in version 1, whose cases write false and expect true.
  bool want_has_scale;
  std::uint16_t want_space;
};

class DFFVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(DFFVersions, ReadScalingAndSpaceWidth) {
  const VersionCase& c = GetParam();
  DFFFileData data = SampleDFF(c.version, 9, 12, c.space_record_cw);
  data.HasScale = c.has_scale_written;
  data.SpaceWidth = c.space_field;
  FontHolder font{read_dff(WriteDFF(data))};
  EXPECT_EQ(font->Version(), c.version);
  EXPECT_EQ(font->HasScale(), c.want_has_scale);
  EXPECT_EQ(font->GetChar(32).CW, c.want_space);
  EXPECT_EQ(font->MaxW(), 32);
  EXPECT_EQ(font->MaxH(), 32);
  EXPECT_EQ(font->Padding(), 2);
  EXPECT_EQ(font->CharPerTex(), 16);
  EXPECT_EQ(font->DCount(), 2);
  const TDistanceFieldCharacter& p = font->GetChar('P');
  // A glyph with a picture of its own links to itself; one that borrows a picture, such as '1'
  // below, links to the glyph it shares.
  EXPECT_EQ(p.Link, 'P');
  // With 16 cells to a page, slot 16 is page 16 / 16 = 1 and cell 16 % 16 = 0. Pages count from 0,
  // so the texel checked below is the first one of the second page.
  EXPECT_EQ(p.Index, 16);
  EXPECT_EQ(p.CW, 9);
  EXPECT_EQ(p.CH, 12);
  EXPECT_EQ(font->PageData(1)[0], 'P');  // slot 16: page 1, cell 0
  EXPECT_EQ(font->GetChar('1').Link, 'A');
  EXPECT_EQ(font->GetChar('1').Index, 0);
  // Link 0 marks a code without a glyph; the test of empty fonts looks for the same sign in all
  // 65536 codes.
  EXPECT_EQ(font->GetChar('2').Link, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, DFFVersions,
    ::testing::Values(VersionCase{"v1_has_no_scaling_byte", 1, false, 0, 0, true, 10},
                      VersionCase{"v1_space_from_its_record", 1, false, 7, 0, true, 7},
                      VersionCase{"v2_reads_scaling_off", 2, false, 0, 0, false, 10},
                      VersionCase{"v2_reads_scaling_on", 2, true, 5, 0, true, 5},
                      VersionCase{"v3_stored_zero_space_is_10", 3, true, 0, 0, true, 10},
                      VersionCase{"v3_stored_space_6", 3, true, 9, 6, true, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// Bytes that must load without an exception and leave the font empty, in contrast to RefuseCase,
// whose bytes must make the reader throw.
struct EmptyCase {
  const char* name;
  Bytes bytes;
};

class DFFEmpty : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(DFFEmpty, WrongMagicOrVersionGivesAnEmptyFont) {
  FontHolder font{read_dff(GetParam().bytes)};
  EXPECT_EQ(font->DCount(), 0);
  EXPECT_EQ(font->MaxW(), 0);
  EXPECT_EQ(font->MaxH(), 0);
  // The counter is 32 bits wide because a 16-bit one would wrap before it reached 65536. ASSERT
  // ends the loop at the first bad code instead of printing a failure for each.
  for (std::uint32_t c = 0; c < 65536; ++c) ASSERT_EQ(font->GetChar(static_cast<std::uint16_t>(c)).Link, 0u) << c;
}

// Takes the bytes by value and returns them, as cut and set16 do, so that damages can be nested
// inside a list of cases.
Bytes with_byte(Bytes b, size_t at, std::uint8_t v) {
  b[at] = v;
  return b;
}

// Byte 0 is the first letter of the magic and byte 3 the version, so 0 and 4 are the values just
// outside the accepted 1 to 3. A file too short to hold these four bytes also gives an empty font,
// while one cut later in its header is refused with a message (see header_cut).
INSTANTIATE_TEST_SUITE_P(Files, DFFEmpty,
                         ::testing::Values(EmptyCase{"version_4", with_byte(WriteDFF(SampleDFF(3)), 3, 4)},
                                           EmptyCase{"version_0", with_byte(WriteDFF(SampleDFF(3)), 3, 0)},
                                           EmptyCase{"other_magic", with_byte(WriteDFF(SampleDFF(3)), 0, 'X')},
                                           EmptyCase{"empty_file", Bytes{}},
                                           EmptyCase{"three_bytes", Bytes{'D', 'F', 'F'}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DFFReader, LinkRecordCarriesOnlyCodeAndLink) {
  DFFFileData data = SampleDFF(3);
  // The fields are code, link, slot, width and height. 'x' stands before its target 'A', so a link
  // must be accepted before the glyph it names has been read. The right slot and sizes of 'A' then
  // show that the reader resumed at the correct byte after the link record.
  data.Records = {{'x', 'A', 0, 0, 0}, {'A', 'A', 1, 9, 12}};
  FontHolder font{read_dff(WriteDFF(data))};
  EXPECT_EQ(font->GetChar('x').Link, 'A');
  EXPECT_EQ(font->GetChar('x').CW, 0);
  EXPECT_EQ(font->GetChar('A').Index, 1);
  EXPECT_EQ(font->GetChar('A').CW, 9);
  EXPECT_EQ(font->GetChar('A').CH, 12);
}

// The sample font's byte offsets: header 20, page 1 size at 20.
constexpr size_t kCountAt = 4, kMaxWAt = 6, kPaddingAt = 10, kRowAt = 14, kPagesAt = 18, kFirstPageAt = 20;

// Bytes the reader must refuse, used by both the DFF and the KQFONT2 suite. The message is a piece
// of the expected text, searched for anywhere in what(), so it may leave out the prefix and other
// details.
struct RefuseCase {
  const char* name;
  Bytes bytes;
  const char* message;
};

Bytes sample3() { return WriteDFF(SampleDFF(3)); }

// Keeps the first keep bytes. keep must not exceed the size, or resize would append zeros instead
// of cutting.
Bytes cut(Bytes b, size_t keep) {
  b.resize(keep);
  return b;
}

Bytes set16(Bytes b, size_t at, std::uint16_t v) {
  put16(b, at, v);
  return b;
}

// Changes the font's data before they are written, where cut, set16 and with_byte damage the
// finished bytes.
Bytes dff_with(const std::function<void(DFFFileData&)>& change) {
  DFFFileData d = SampleDFF(3);
  change(d);
  return WriteDFF(d);
}

// A page whose zlib data inflate to `size` bytes.
Bytes dff_page_of(size_t size) {
  DFFFileData d = SampleDFF(3);
  // With a single page, the bytes after it are the character records, so one cut and one paste are
  // enough to exchange the page.
  d.Pages.resize(1);
  Bytes out = WriteDFF(d);
  Bytes raw(size, 0);
  // compressBound gives the largest size the packed data could need. compress then sets len to the
  // size really used, so the code below takes len bytes of packed and not the whole vector.
  uLongf len = compressBound(static_cast<uLong>(size));
  Bytes packed(len);
  compress(packed.data(), &len, raw.data(), static_cast<uLong>(size));
  // The packed size of the page stands low byte first in the 4 bytes before its data. It is read
  // here from the written file to find where the old page ends.
  const std::uint32_t old_size = static_cast<std::uint32_t>(out[kFirstPageAt] | out[kFirstPageAt + 1] << 8 |
                                                            out[kFirstPageAt + 2] << 16 | out[kFirstPageAt + 3] << 24);
  Bytes result(out.begin(), out.begin() + kFirstPageAt);
  for (int i = 0; i < 4; ++i) result.push_back(static_cast<std::uint8_t>(len >> (8 * i)));
  result.insert(result.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(len));
  // Skips the old page's 4 size bytes and old_size data bytes and keeps the rest. The new page's
  // inflated size is thus the one thing wrong with the file: 1000 or 262145 bytes where 512 x 512
  // = 262144 are expected.
  result.insert(result.end(), out.begin() + static_cast<std::ptrdiff_t>(kFirstPageAt + 4 + old_size), out.end());
  return result;
}

class DFFRefused : public ::testing::TestWithParam<RefuseCase> {};

TEST_P(DFFRefused, WithAMessage) {
  try {
    // The holder releases the font if the read succeeds against expectation; FAIL then reports it.
    FontHolder font{read_dff(GetParam().bytes)};
    FAIL() << "read without an error";
  } catch (const EFontError& ex) {
    EXPECT_NE(std::string(ex.what()).find(GetParam().message), std::string::npos) << ex.what();
    // rfind from position 0 can match at the start alone, so a result of 0 means that the message
    // begins with the prefix.
    EXPECT_EQ(std::string(ex.what()).rfind("DFF font: ", 0), 0u) << ex.what();
  }
}

// The cuts follow from the layout. Byte 12 lies inside the 4-byte padding at 10, and 60 bytes keep
// the header, the first page's size and 36 bytes of its data. The version 3 file ends with the
// 2-byte space width, so dropping 1 byte cuts that field, while dropping 5 also takes 3 bytes of
// the last record. Seventeen cells of 32 texels need 544, more than the 512 of a page.
INSTANTIATE_TEST_SUITE_P(
    Files, DFFRefused,
    ::testing::Values(
        RefuseCase{"header_cut", cut(sample3(), 12), "the padding runs past the end"},
        RefuseCase{"page_count_past_end", set16(cut(sample3(), 40), kPagesAt, 900), "900 pages run past the end"},
        RefuseCase{"page_cut", cut(sample3(), 60), "page 1 of 2 runs past the end"},
        RefuseCase{"page_size_past_end", [] {
                     Bytes b = sample3();
                     // This is the highest byte of the packed size, which now claims at least
                     // 0x7F000000 bytes, about 2 GB, and still is positive as a signed 32-bit
                     // number.
                     b[kFirstPageAt + 3] = 0x7F;
                     return b;
                   }(), "page 1 of 2 runs past the end"},
        RefuseCase{"page_not_zlib", with_byte(sample3(), kFirstPageAt + 4, 0x00), "does not inflate"},
        RefuseCase{"page_too_short", dff_page_of(1000), "inflates to 1000 bytes, not 262144"},
        RefuseCase{"page_too_long", dff_page_of(262145), "inflates to more than its 262144 bytes"},
        RefuseCase{"records_past_end", set16(sample3(), kCountAt, 60000), "60000 character records"},
        RefuseCase{"record_cut", cut(sample3(), sample3().size() - 5), "character record 28 of 28 runs past the end"},
        RefuseCase{"space_width_cut", cut(sample3(), sample3().size() - 1), "the space width runs past the end"},
        RefuseCase{"width_without_height", dff_with([](DFFFileData& d) { d.Records[3].CH = 0; }),
                   "glyph 67 has a width of 9 and a height of 0"},
        RefuseCase{"cells_larger_than_page", set16(sample3(), kRowAt, 17), "do not fit a 512 x 512 page"},
        RefuseCase{"cells_wider_than_page", set16(sample3(), kMaxWAt, 200), "do not fit a 512 x 512 page"},
        // 65535 x 65535 texels overflow 32 bits: a header alone once passed.
        RefuseCase{"cells_past_32_bits", [] {
                     Bytes b = {'D', 'F', 'F', 1};
                     // The zeros leave the record count and the page count at 0, so there is no
                     // missing page or record that could be reported in place of the cell sizes.
                     b.resize(20, 0);
                     for (size_t at : {kMaxWAt, kMaxWAt + 2, kRowAt, kRowAt + 2}) put16(b, at, 0xFFFF);
                     return b;
                   }(), "do not fit a 512 x 512 page"},
        RefuseCase{"negative_padding", [] {
                     Bytes b = sample3();
                     // Four bytes of 0xFF are -1 as a signed 32-bit number.
                     b[kPaddingAt] = b[kPaddingAt + 1] = b[kPaddingAt + 2] = b[kPaddingAt + 3] = 0xFF;
                     return b;
                   }(), "a padding of -1 texels"},
        RefuseCase{"field_past_page_edge", dff_with([](DFFFileData& d) { d.Records[4].CW = 510; }),
                   "the field of glyph 68 in slot 4 runs past the edge of its page"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DFFReader, GlyphSlotsPastThePagesAreKeptWithoutACell) {
  DFFFileData d = SampleDFF(3);
  // Slot 400 with 16 cells to a page gives 400 / 16 = 25. Such a glyph is not refused, and its
  // slot number must stay as it was stored.
  d.Records[1].Index = 400;  // 'A' on page 25 of 2
  FontHolder font{read_dff(WriteDFF(d))};
  EXPECT_EQ(font->GetChar('A').Index, 400);
}

// ---- KQFONT2 --------------------------------------------------------------------------------

class KQFLayouts : public ::testing::TestWithParam<bool> {};

TEST_P(KQFLayouts, ReadGlyphsLinksAndEmptyGlyphs) {
  const bool compressed = GetParam();
  TKQFont font;
  auto s = Stream(WriteKQFont(SampleKQF(compressed)));
  font.LoadFromStream(s, true);
  EXPECT_EQ(font.Compressed(), compressed);
  EXPECT_EQ(font.MaxW(), 5);
  EXPECT_EQ(font.MaxH(), 5);
  const TKQFontChar& b = font.Chars('B');
  EXPECT_EQ(b.W, 4);
  EXPECT_EQ(b.H, 5);
  EXPECT_EQ(b.Link, 'B');
  // One byte per pixel: 4 x 5 = 20.
  ASSERT_EQ(b.Data.size(), 20u);
  EXPECT_EQ(b.Data[0], 1);
  // Pixels lie row after row, so (x, y) is at W * y + x, here 11.
  EXPECT_EQ(b.Data[4 * 2 + 3], 24);  // (x 3, y 2)
  EXPECT_EQ(font.Chars(32).W, 4);
  EXPECT_EQ(font.Chars('a').Link, 'A');
  // A link holds no pixels of its own; they are found under the glyph it names.
  EXPECT_TRUE(font.Chars('a').Data.empty());
  EXPECT_EQ(font.Chars('Z').W, 0);
  EXPECT_TRUE(font.Chars('Z').Data.empty());
  EXPECT_EQ(font.Chars('Q').Link, 0);
}

// With false as the second argument the pixels are not kept, but the reader must still step over
// them to find the next record. 'C' comes after 'A' and 'B', so its width is right only if both
// were skipped by their exact length, in the plain and in the compressed layout.
TEST_P(KQFLayouts, SizesWithoutPixelsSkipTheData) {
  TKQFont font;
  auto s = Stream(WriteKQFont(SampleKQF(GetParam())));
  font.LoadFromStream(s, false);
  EXPECT_EQ(font.Chars('C').W, 5);
  EXPECT_TRUE(font.Chars('C').Data.empty());
  EXPECT_EQ(font.Chars('a').Link, 'A');
}

INSTANTIATE_TEST_SUITE_P(Layouts, KQFLayouts, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "compressed" : "plain"; });

TEST(KQFReader, ALaterRecordReplacesTheGlyph) {
  KQFFileData d = SampleKQF(true);
  // The sample already has an 'A' of 15 pixels. The later one has 2 x 1, and its data must be
  // exactly these two bytes, with nothing left of the longer buffer.
  d.Records.push_back({'A', 2, 1, 'A', {9, 8}});
  TKQFont font;
  auto s = Stream(WriteKQFont(d));
  font.LoadFromStream(s, true);
  EXPECT_EQ(font.Chars('A').W, 2);
  EXPECT_EQ(font.Chars('A').Data, (Bytes{9, 8}));
}

class KQFRefused : public ::testing::TestWithParam<RefuseCase> {};

TEST_P(KQFRefused, WithAMessage) {
  TKQFont font;
  auto s = Stream(GetParam().bytes);
  try {
    font.LoadFromStream(s, true);
    FAIL() << "read without an error";
  } catch (const EFontError& ex) {
    EXPECT_NE(std::string(ex.what()).find(GetParam().message), std::string::npos) << ex.what();
    EXPECT_EQ(std::string(ex.what()).rfind("KQFONT2 font: ", 0), 0u) << ex.what();
  }
}

Bytes kqf_with(bool compressed, const std::function<void(KQFFileData&)>& change) {
  KQFFileData d = SampleKQF(compressed);
  change(d);
  return WriteKQFont(d);
}

// 'A' (15 bytes) and 'B' (20 bytes) in the plain layout.
Bytes two_glyphs() {
  // Two plain records let offsets be worked out by hand: a 70-byte header, 8 bytes of code, width,
  // height and link, then the pixels. 'A' starts at 70, its pixels at 78, and 'B' at 78 + 15 = 93.
  return kqf_with(false, [](KQFFileData& d) { d.Records.resize(2); });
}

// The glyph count is at offset 64. A cut at 70 + 8 + 15 + 3 = 96 leaves 3 of the 8 bytes that open
// the record of 'B', and one at 88 leaves 10 of the 15 pixels of 'A'. Widths and heights are read
// as signed 16-bit numbers, which makes 0xFFFE a height of -2 and 0x8000 a width of -32768.
INSTANTIATE_TEST_SUITE_P(
    Files, KQFRefused,
    ::testing::Values(
        RefuseCase{"shorter_than_header", Bytes(69, 0), "the file of 69 bytes is shorter than its 70-byte header"},
        RefuseCase{"count_past_end", set16(WriteKQFont(SampleKQF(true)), 64, 5000), "5000 glyph records"},
        RefuseCase{"record_cut", cut(two_glyphs(), 70 + 8 + 15 + 3), "glyph record 2 of 2 runs past the end"},
        RefuseCase{"plain_pixels_cut", cut(two_glyphs(), 70 + 8 + 10),
                   "the pixels of glyph 65 runs past the end"},
        RefuseCase{"compressed_size_past_end", [] {
                     Bytes b = WriteKQFont(SampleKQF(true));
                     // In the compressed layout a 4-byte size, low byte first, stands between a
                     // record's 8 bytes and its zlib data. Setting its highest byte to 0x40 claims
                     // at least 1 GiB.
                     b[70 + 8 + 3] = 0x40;
                     return b;
                   }(), "the pixels of glyph 65 runs past the end"},
        RefuseCase{"compressed_not_zlib", with_byte(WriteKQFont(SampleKQF(true)), 70 + 8 + 4, 0),
                   "the pixels of glyph 65 does not inflate"},
        RefuseCase{"inflates_short", kqf_with(true, [](KQFFileData& d) { d.Records[0].Pixels.resize(10); }),
                   "the pixels of glyph 65 inflates to 10 bytes, not 15"},
        RefuseCase{"width_without_height",
                   kqf_with(true, [](KQFFileData& d) { d.Records.push_back({'q', 3, 0, 'q', {}}); }),
                   "glyph 113 has a width of 3 and a height of 0"},
        RefuseCase{"negative_height",
                   kqf_with(false, [](KQFFileData& d) { d.Records.push_back({'q', 3, 0xFFFE, 'q', {}}); }),
                   "glyph 113 has a width of 3 and a height of -2"},
        RefuseCase{"negative_width",
                   kqf_with(false, [](KQFFileData& d) { d.Records.push_back({'q', 0x8000, 2, 'q', {}}); }),
                   "glyph 113 has a width of -32768 and a height of 2"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file of one 32767 x 32767 glyph and a few bytes of pixel data.
Bytes huge_glyph(bool compressed) {
  Bytes b(70, 0);
  // These seven letters mark the compressed layout; a header of zeros is read as the plain one.
  if (compressed) std::copy_n("KQFONT2", 7, b.begin());
  put16(b, 64, 1);
  // Code, width, height and link. 0x7FFF is the largest positive signed 16-bit number, so the
  // sizes pass as valid, and 32767 x 32767 = 1073676289 is the pixel count the test expects in the
  // message.
  for (std::uint16_t v : {std::uint16_t('q'), std::uint16_t(0x7FFF), std::uint16_t(0x7FFF), std::uint16_t('q')}) {
    b.resize(b.size() + 2);
    put16(b, b.size() - 2, v);
  }
  Bytes zeros(4096, 0);
  uLongf len = compressBound(static_cast<uLong>(zeros.size()));
  Bytes packed(len);
  compress(packed.data(), &len, zeros.data(), static_cast<uLong>(zeros.size()));
  packed.resize(len);
  // The plain layout has no size field. There the packed bytes are taken for the pixels
  // themselves, and they are far fewer than the glyph claims.
  if (compressed)
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(len >> (8 * i)));
  b.insert(b.end(), packed.begin(), packed.end());
  return b;
}

// Refused before the 1 GiB the glyph claims is asked for: the reader runs
// in a child whose address space has room for 256 MiB more.
TEST(KQFReader, AGlyphLargerThanItsDataIsRefusedBeforeItsBufferIsMade) {
  for (const bool compressed : {true, false}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    const Bytes file = huge_glyph(compressed);
    // The compressed data can be inflated and counted, which gives the 4096 zeros; plain pixels
    // can be measured against the rest of the file, hence the other message.
    const std::string want = compressed ? "the pixels of glyph 113 inflates to 4096 bytes, not 1073676289"
                                        : "the pixels of glyph 113 runs past the end";
    // The block runs in a child process, so the lowered limit does not reach the tests that
    // follow. Exit code 0 means the expected message, 2 another font error and 3 a read without
    // error. A failed allocation throws bad_alloc, which the handler does not catch, so asking for
    // the buffer too early cannot end in 0.
    EXPECT_EXIT(
        {
          limit_address_space(std::uint64_t(256) << 20);
          TKQFont font;
          auto s = Stream(file);
          try {
            font.LoadFromStream(s, true);
          } catch (const EFontError& ex) {
            std::exit(std::string(ex.what()).find(want) != std::string::npos ? 0 : 2);
          }
          std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

TEST(KQFReader, OlderLayoutReadsFromTheSameOffsets) {
  Bytes b = WriteKQFont(SampleKQF(false));
  // Overwrites the place of the KQFONT2 mark. Any other text there means the plain layout, whose
  // records begin at the same offset 70.
  for (int i = 0; i < 7; ++i) b[static_cast<size_t>(i)] = 'z';
  TKQFont font;
  auto s = Stream(b);
  font.LoadFromStream(s, true);
  EXPECT_FALSE(font.Compressed());
  EXPECT_EQ(font.Chars('C').Data.size(), 25u);
}

// ---- The fonts fontgen wrote ----------------------------------------------------------------

Bytes file_bytes(const std::string& path) {
  // A file that cannot be opened gives an empty vector and no error, which is why the test first
  // asserts that the newest file has bytes.
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

struct BuiltCase {
  const char* name;
  // Chooses the reader by content and not by extension: the .kqf names in the list hold DFF data
  // as well, and the names without an extension are KQFONT2 fonts.
  bool dff;
};

class BuiltFonts : public ::testing::TestWithParam<BuiltCase> {};

TEST_P(BuiltFonts, EveryLayoutReadsTheSameGlyphs) {
  const std::string name = GetParam().name;
  const Bytes newest = file_bytes(testing::BuiltFontPath(name));
  ASSERT_FALSE(newest.empty()) << name;
  if (GetParam().dff) {
    FontHolder v3{read_dff(newest)};
    EXPECT_EQ(v3->Version(), 3);
    EXPECT_TRUE(v3->HasScale());
    EXPECT_GT(v3->DCount(), 0);
    EXPECT_NE(v3->GetChar('W').Index, 0);
    // 0xA0 is the no-break space, which borrows the glyph of the space.
    EXPECT_EQ(v3->GetChar(0xA0).Link, 32);
    for (const char* dir : {"formats/dff1/", "formats/dff2/"}) {
      FontHolder old{read_dff(file_bytes(testing::BuiltFontPath(dir + name)))};
      // Index 11 of "formats/dff1/" is the digit after "dff", so the folder name gives the version
      // expected. Another folder in this list must keep its digit there.
      EXPECT_EQ(old->Version(), dir[11] - '0') << dir;
      EXPECT_EQ(old->DCount(), v3->DCount());
      EXPECT_TRUE(old->HasScale());
      // Goes through all codes and not just those with glyphs, so a glyph that one layout has in
      // excess fails as well as one it lacks.
      for (std::uint32_t c = 0; c < 65536; ++c) {
        const auto& a = v3->GetChar(static_cast<std::uint16_t>(c));
        const auto& b = old->GetChar(static_cast<std::uint16_t>(c));
        ASSERT_TRUE(a.Link == b.Link && a.CW == b.CW && a.CH == b.CH && a.Index == b.Index) << dir << c;
      }
      // The pages are compared as inflated texels, so the layouts may differ in their packed
      // bytes.
      for (int p = 0; p < v3->DCount(); ++p) ASSERT_EQ(old->PageData(p), v3->PageData(p));
    }
  } else {
    TKQFont compressed, plain;
    auto a = Stream(newest);
    compressed.LoadFromStream(a, true);
    auto b = Stream(file_bytes(testing::BuiltFontPath("formats/kqfplain/" + name)));
    plain.LoadFromStream(b, true);
    // Makes sure that the two files really are in different layouts; otherwise the comparison
    // below would prove nothing.
    EXPECT_TRUE(compressed.Compressed());
    EXPECT_FALSE(plain.Compressed());
    EXPECT_GT(compressed.Chars('W').W, 0);
    EXPECT_GT(compressed.Chars(0).W, 0);  // the box drawn for missing characters
    for (std::uint32_t c = 0; c < 65536; ++c) {
      const auto& x = compressed.Chars(static_cast<std::uint16_t>(c));
      const auto& y = plain.Chars(static_cast<std::uint16_t>(c));
      ASSERT_TRUE(x.W == y.W && x.H == y.H && x.Link == y.Link && x.Data == y.Data) << c;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Names, BuiltFonts,
                         ::testing::Values(BuiltCase{"Trebuchet MS_70_Fixed_16_2.DFF", true},
                                           BuiltCase{"Courier New_70_Fixed_16_2.DFF", true},
                                           BuiltCase{"Tahoma_70_Fixed_16_2.DFF", true},
                                           BuiltCase{"Arial Unicode MS 19,0.DFF", true},
                                           BuiltCase{"trebuchet ms H20Wdefault.kqf", true},
                                           BuiltCase{"menu.kqf", true}, BuiltCase{"ADMUI3Lg10x10", false},
                                           BuiltCase{"Arial Unicode MS 12,0", false}),
                         [](const auto& info) {
                           // Test names may hold letters, digits and underscores, so "menu.kqf"
                           // becomes "menu_kqf". Two fonts whose names differ in punctuation alone
                           // would get the same name.
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

}  // namespace
}  // namespace render
