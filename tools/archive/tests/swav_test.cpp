/*
 * Feeds wave files made by sox, some of them altered byte by byte, to ReadWav and BuildWavEntry
 * and checks the headers and samples that come out. Sox's own raw output serves as the reference
 * for the samples. ReadWav yields a header and the sample data; BuildWavEntry turns them into an
 * archive entry, coded or plain as ShouldCodeWav decides; and decode reads that entry back through
 * the archive layer. The file helpers write to fixed names in a temporary folder, so the order of
 * the calls matters.
 */
#include "tools/archive/swav.h"

#include "foundation/kqp.h"
#include "testing/files.h"
#include "tools/archive/tests/test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace archive {
namespace {

using namespace archive::test;

// Each call overwrites the same w.wav, so a sox_raw call on that file must come before the next
// make_wav in the folder.
std::vector<uint8_t> make_wav(const zarn_testing::TempFolder& dir, const std::string& format,
                              const std::string& synth) {
  fs::path p = dir / "w.wav";
  sox(p, format, synth);
  return read_file(p);
}

TWavData read(const std::vector<uint8_t>& img) { return ReadWav(img.data(), img.size()); }

TEST(SwavReader, ReadsSoxFilesOfEachLayout) {
  zarn_testing::TempFolder dir;
  struct Case {
    int channels, bits;
  } cases[] = {{1, 8}, {1, 16}, {2, 8}, {2, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE("channels " + std::to_string(c.channels) + " bits " + std::to_string(c.bits));
    std::string fmt = "-r 22050 -c " + std::to_string(c.channels) + " -b " + std::to_string(c.bits);
    std::vector<uint8_t> img = make_wav(dir, fmt, "0.1 sine 440");
    // Taken from the file just made, so it is the sample data of this case.
    std::vector<uint8_t> raw = sox_raw(dir / "w.wav", dir / "w.raw");
    TWavData w = read(img);
    ASSERT_TRUE(w.Valid);
    EXPECT_EQ(w.Hdr.WF.nChannels, c.channels);
    EXPECT_EQ(w.Hdr.WF.wBitsPerSample, c.bits);
    EXPECT_EQ(w.Hdr.WF.nSamplesPerSec, 22050u);
    EXPECT_EQ(w.Hdr.SomeSize2, 16u);
    EXPECT_EQ(w.Hdr.DtSize, int32_t(raw.size()));
    // ReadWav describes the sound as it lies in the file: not coded, with both sizes equal, and
    // with -1 for markers that are absent.
    EXPECT_EQ(w.Hdr.CompDtSize, w.Hdr.DtSize);
    EXPECT_EQ(w.Hdr.IsComp, 0);
    EXPECT_EQ(w.Hdr.NewMarker1, -1);
    EXPECT_EQ(w.Hdr.NewMarker2, -1);
    EXPECT_EQ(w.Data, raw);
  }
}

TEST(SwavReader, SkipsLongFormatChunksAndFindsTheRealDataStart) {
  zarn_testing::TempFolder dir;
  std::vector<uint8_t> base = make_wav(dir, "-r 8000 -c 1 -b 16", "0.05 sine 300");
  std::vector<uint8_t> raw = sox_raw(dir / "w.wav", dir / "w.raw");

  // Format chunk of 18 bytes: two extra bytes behind the PCM format.
  std::vector<uint8_t> fmt18 = base;
  // The 16-byte format starts at byte 20, so 36 is its end. The RIFF size at byte 4 is left as it
  // was, and the reader must accept that.
  fmt18.insert(fmt18.begin() + 36, {0, 0});
  put32(fmt18, 16, 18);
  // Format chunk of 30 bytes and an odd-sized chunk with its pad byte before
  // the data.
  std::vector<uint8_t> fmt30 = base;
  // 16 + 14 = 30 bytes of format, so the next chunk starts at 20 + 30 = 50, where the LIST chunk
  // goes in.
  fmt30.insert(fmt30.begin() + 36, 14, 0xEE);
  put32(fmt30, 16, 30);
  // The size field says 3, but the chunk fills 4 bytes because chunks start on even offsets. A
  // reader that skipped just 3 would look for the data chunk one byte too early.
  std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  fmt30.insert(fmt30.begin() + 50, list.begin(), list.end());

  for (const auto* img : {&fmt18, &fmt30}) {
    TWavData w = read(*img);
    ASSERT_TRUE(w.Valid);
    // The header reports the plain 16-byte format whatever length the file's chunk had.
    EXPECT_EQ(w.Hdr.SomeSize2, 16u);
    EXPECT_EQ(w.Hdr.WF.nSamplesPerSec, 8000u);
    EXPECT_EQ(w.Data, raw);
  }

  // sox writes 24-bit files with a 40-byte extensible format and a fact
  // chunk in front of the data.
  std::vector<uint8_t> img24 = make_wav(dir, "-r 8000 -c 1 -b 24", "0.05 sine 300");
  // The two low bytes are enough for a size of 40.
  uint32_t fmt_size = img24[16] | img24[17] << 8;
  ASSERT_EQ(fmt_size, 40u);
  TWavData w24 = read(img24);
  ASSERT_TRUE(w24.Valid);
  EXPECT_EQ(w24.Hdr.SomeSize2, 16u);
  EXPECT_EQ(w24.Hdr.WF.wBitsPerSample, 24);
  // w.wav is the 24-bit file by now; the raw output goes to a new name.
  EXPECT_EQ(w24.Data, sox_raw(dir / "w.wav", dir / "w24.raw"));
}

TEST(SwavReader, ReadsLoopMarkersFromTheCueChunk) {
  zarn_testing::TempFolder dir;
  // 16-bit stereo at 44,100 Hz: four bytes per sample.
  std::vector<uint8_t> base = make_wav(dir, "-r 44100 -c 2 -b 16", "0.1 sine 440");
  const int32_t dt = int32_t(sox_raw(dir / "w.wav", dir / "w.raw").size());
  struct Case {
    // Points count samples while m1 and m2 are byte offsets into the data, so point 1000 becomes
    // 1000 * 4 = 4000. A lone point is paired with the end of the data and sets the one-marker
    // flag. Of three points, 300 plays no part.
    std::vector<uint32_t> points;
    int32_t m1, m2;
    uint8_t one;
  } cases[] = {
      {{1000}, 4000, dt, 1},
      {{3000, 500}, 2000, 12000, 0},  // descending points come out ascending
      {{100, 200, 300}, 400, 800, 0},
      {{}, -1, -1, 0},
      {{1000000}, dt, dt, 1},  // a point beyond the data ends at the data's end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.points));
    std::vector<uint8_t> img = base;
    add_cue(img, c.points);
    TWavData w = read(img);
    ASSERT_TRUE(w.Valid);
    EXPECT_EQ(w.Hdr.NewMarker1, c.m1);
    EXPECT_EQ(w.Hdr.NewMarker2, c.m2);
    EXPECT_EQ(w.Hdr.NewOneMarker, c.one);
  }

  // A cue chunk that promises two points but holds one.
  std::vector<uint8_t> cut = base;
  add_cue(cut, {10, 20});
  // One point takes 24 bytes, so the second is gone while the count still says two. The reader
  // must use the point that is there, 10 * 4 = 40, and treat it as a lone one.
  cut.resize(cut.size() - 24);
  TWavData w = read(cut);
  ASSERT_TRUE(w.Valid);
  EXPECT_EQ(w.Hdr.NewMarker1, 40);
  EXPECT_EQ(w.Hdr.NewMarker2, dt);
  EXPECT_EQ(w.Hdr.NewOneMarker, 1);
}

TEST(SwavReader, RejectsDamagedFiles) {
  zarn_testing::TempFolder dir;
  const std::vector<uint8_t> base = make_wav(dir, "-r 8000 -c 1 -b 16", "0.01 sine 300");
  // 12 bytes of RIFF header, 8 + 16 of format chunk and the 4 letters of data come before the size
  // field.
  const size_t data_size_at = 40;
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"shorter than the format", [](auto& v) { v.resize(30); }},
      {"no RIFF", [](auto& v) { v[0] = 'X'; }},
      {"no WAVE", [](auto& v) { v[8] = 'X'; }},
      {"no fmt", [](auto& v) { v[12] = 'X'; }},
      {"format chunk of 12 bytes", [](auto& v) { put32(v, 16, 12); }},
      {"format chunk past the end", [](auto& v) { put32(v, 16, 0x7FFFFFF0); }},
      {"no data chunk", [](auto& v) { v[36] = 'X'; }},
      {"no samples", [&](auto& v) { put32(v, data_size_at, 0); }},
      {"data past the end", [&](auto& v) { put32(v, data_size_at, uint32_t(v.size())); }},
      {"data size above 2 GiB", [&](auto& v) { put32(v, data_size_at, 0xFFFFFFF0u); }},
      {"chunk before the data runs past the end",
       [](auto& v) {
         // The size field reads 0x7FFFFFF0, far more than the file holds, so stepping over this
         // chunk must end the search and not wrap round.
         std::vector<uint8_t> junk = {'j', 'u', 'n', 'k', 0xF0, 0xFF, 0xFF, 0x7F};
         v.insert(v.begin() + 36, junk.begin(), junk.end());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy per case, so that each case has a single fault.
    std::vector<uint8_t> img = base;
    c.damage(img);
    EXPECT_FALSE(read(img).Valid);
  }
  // No bytes at all, with a null pointer, must be refused like any other short input.
  EXPECT_FALSE(ReadWav(nullptr, 0).Valid);
}

// A sound is coded when it has 16 bits, one or two channels, no marker and no folder whose name
// ends in effects, in any letter case. The match includes the backslash: myeffects\a.wav is left
// uncoded, while a file called effects.wav is coded.
TEST(SwavCoding, ChoosesWhichSoundsAreCoded) {
  TWavHdr h;
  h.WF.nChannels = 1;
  h.WF.wBitsPerSample = 16;
  struct Case {
    const char* name;
    int channels, bits, marker;
    bool coded;
  } cases[] = {
      {"a.wav", 1, 16, -1, true},
      {"sub\\b.wav", 2, 16, -1, true},
      {"effects.wav", 1, 16, -1, true},
      {"a.wav", 1, 8, -1, false},
      {"a.wav", 1, 16, 100, false},
      {"Effects\\a.wav", 1, 16, -1, false},
      {"sub\\EFFECTS\\a.wav", 2, 16, -1, false},
      {"myeffects\\a.wav", 1, 16, -1, false},
      {"a.wav", 4, 16, -1, false},  // only one or two channels can be coded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.WF.nChannels = uint16_t(c.channels);
    h.WF.wBitsPerSample = uint16_t(c.bits);
    h.NewMarker1 = c.marker;
    // The header is shared by all cases, so both markers are set anew each time, or a marker would
    // leak into the next case.
    h.NewMarker2 = c.marker < 0 ? -1 : c.marker + 10;
    EXPECT_EQ(ShouldCodeWav(h, c.name), c.coded);
  }
}

// Reads the coded entry back as the archive does.
std::vector<uint8_t> decode(const std::vector<uint8_t>& entry, int32_t orig) {
  // Size covers the wave header as well as the sample payload.
  foundation::TPakItem item;
  item.CompType = foundation::CT_ADPCM;
  item.Size = int32_t(entry.size());
  item.OrigSize = orig;
  item.FileName = "x.wav";
  return foundation::DecodeEntry(item, entry);
}

TEST(SwavCoding, CodesBlocksOfTheArchiveLayout) {
  zarn_testing::TempFolder dir;
  // A block takes up to 2048 bytes of samples, codes each 16-bit sample in 4 bits and adds 6 bytes
  // of state: 512 + 6 = 518. For 4100 bytes that gives 518 + 518 + (1 + 6) = 1043, and for 10000
  // it gives 4 * 518 + (452 + 6) = 2530.
  struct Case {
    int channels;
    int samples;  // per channel
    int32_t dt;   // after rounding
    int blocks;
    int32_t comp;
  } cases[] = {
      {1, 2050, 4100, 3, 1043},   // the last block codes 4 bytes
      {1, 5000, 10000, 5, 2530},  // a last block of 1808 bytes
      {1, 1025, 2048, 1, 518},    // 2050 bytes round down to 2048
      {2, 512, 2048, 1, 518},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.channels) + "x" + std::to_string(c.samples));
    std::vector<uint8_t> img =
        make_wav(dir, "-r 22050 -c " + std::to_string(c.channels) + " -b 16",
                 std::to_string(c.samples) + "s sine 440 vol 0.5");
    TWavData w = read(img);
    ASSERT_TRUE(w.Valid);
    // Copied before BuildWavEntry is handed w, so the comparison rests on the samples as they were
    // read.
    const std::vector<uint8_t> pcm = w.Data;
    std::vector<uint8_t> entry = BuildWavEntry(w, "snd\\x.wav");
    ASSERT_EQ(entry.size(), size_t(foundation::kWavHdrSize + c.comp));
    TWavHdr h = foundation::ReadWavHdr(entry.data());
    EXPECT_EQ(h.IsComp, 1);
    EXPECT_EQ(h.DtSize, c.dt);
    EXPECT_EQ(h.CompDtSize, c.comp);

    // Each block's state bytes are the coder's state after its codes.
    foundation::TDecoderState st[2];
    std::vector<int16_t> decoded;
    int32_t done = 0;
    const uint8_t* payload = entry.data() + foundation::kWavHdrSize;
    for (int k = 0; k < c.blocks; ++k) {
      int n = std::min(2048, c.dt - done);
      // Just the last block can be short, so block k starts at 518 * k.
      const uint8_t* codes = payload + 518 * k;
      std::vector<int16_t> out(size_t(n / 2));
      if (c.channels == 1) {
        foundation::AdpcmDecodeRun(codes, size_t(n / 2), 1, st[0], out.data());
      } else {
        // In stereo the first n / 8 bytes code the left channel and the next n / 8 the right. Each
        // run writes every second sample, so the output is interleaved again.
        foundation::AdpcmDecodeRun(codes, size_t(n / 4), 2, st[0], out.data());
        foundation::AdpcmDecodeRun(codes + n / 8, size_t(n / 4), 2, st[1], out.data() + 1);
      }
      decoded.insert(decoded.end(), out.begin(), out.end());
      // The state follows the n / 4 code bytes: a 16-bit value, low byte first, and an index for
      // each channel. In mono the second channel's three bytes are zero.
      const uint8_t* s = codes + n / 4;
      EXPECT_EQ(int16_t(s[0] | s[1] << 8), st[0].valprev) << "block " << k;
      EXPECT_EQ(s[2], st[0].index) << "block " << k;
      EXPECT_EQ(int16_t(s[3] | s[4] << 8), c.channels == 2 ? st[1].valprev : 0);
      EXPECT_EQ(s[5], c.channels == 2 ? st[1].index : 0);
      done += n;
    }

    std::vector<uint8_t> wav = decode(entry, int32_t(img.size()));
    ASSERT_EQ(wav.size(), size_t(44 + c.dt));
    ASSERT_EQ(decoded.size(), size_t(c.dt / 2));
    // The archive's decoder must give the same samples as the block-by-block decoding above.
    EXPECT_EQ(std::memcmp(wav.data() + 44, decoded.data(), size_t(c.dt)), 0);
    // Short sounds: the coder's step size is still growing from its start.
    EXPECT_GT(snr_db(pcm.data(), wav.data() + 44, size_t(c.dt)), 15.0);
  }
}

// A longer sweep with a stricter limit than the short sounds above, as the step size has time to
// settle.
TEST(SwavCoding, CodedSoundsStayWithinTheCodecsError) {
  zarn_testing::TempFolder dir;
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    std::vector<uint8_t> img = make_wav(dir, "-r 22050 -c " + std::to_string(channels) + " -b 16",
                                        "0.5 sine 200-2000 vol 0.7");
    TWavData w = read(img);
    ASSERT_TRUE(w.Valid);
    const std::vector<uint8_t> pcm = w.Data;
    std::vector<uint8_t> entry = BuildWavEntry(w, "x.wav");
    std::vector<uint8_t> wav = decode(entry, int32_t(img.size()));
    ASSERT_EQ(wav.size(), size_t(44 + w.Hdr.DtSize));
    EXPECT_EQ(std::memcmp(wav.data() + 20, img.data() + 20, 16), 0);  // the format
    EXPECT_GT(snr_db(pcm.data(), wav.data() + 44, size_t(w.Hdr.DtSize)), 25.0);
  }
}

TEST(SwavCoding, UncodedSoundsKeepTheirSamples) {
  zarn_testing::TempFolder dir;
  const std::vector<uint8_t> plain = make_wav(dir, "-r 22050 -c 2 -b 16", "0.1 sine 440");
  std::vector<uint8_t> cued = plain;
  add_cue(cued, {100});
  // The first sound stays plain because of its marker, 100 samples * 4 bytes = 400, and the second
  // because of its folder.
  struct Case {
    const std::vector<uint8_t>* img;
    const char* name;
    int32_t marker;
  } cases[] = {{&cued, "a.wav", 400}, {&plain, "Sub\\Effects\\a.wav", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWavData w = read(*c.img);
    const std::vector<uint8_t> pcm = w.Data;
    std::vector<uint8_t> entry = BuildWavEntry(w, c.name);
    TWavHdr h = foundation::ReadWavHdr(entry.data());
    EXPECT_EQ(h.IsComp, 0);
    EXPECT_EQ(h.NewMarker1, c.marker);
    EXPECT_EQ(h.CompDtSize, int32_t(pcm.size()));
    // The samples follow the 58-byte header of the entry directly.
    EXPECT_EQ(std::vector<uint8_t>(entry.begin() + 58, entry.end()), pcm);
    std::vector<uint8_t> wav = decode(entry, int32_t(c.img->size()));
    // Comparing up to the end also shows that no cue chunk is written behind the samples.
    EXPECT_EQ(std::vector<uint8_t>(wav.begin() + 44, wav.end()), pcm);
  }
}

}  // namespace
}  // namespace archive
