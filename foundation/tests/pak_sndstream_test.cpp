/*
 * Checks that a wave sound opened with OpenWav streams the right bytes, whether it lies loose in a
 * folder, in an archive or in an archive linked to a folder layer. The sox command makes the
 * sounds; some are altered byte by byte, then written to a temporary folder or packed by
 * KqpWriter. A layer over that folder or archive hands out a TWavFile, whose output is compared
 * with sox's raw samples or with DecodeEntry's result. An archive must be finished before its
 * layer is built, and the layer outlives the streams taken from it.
 */
#include "foundation/pak_sndstream.h"

#include "foundation/exception.h"
#include "foundation/kqp.h"
#include "foundation/kqp_writer.h"
#include "foundation/pak.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace foundation {
namespace {

namespace fs = std::filesystem;

class SndStream : public ::testing::Test {
 protected:

  // A file that cannot be opened gives an empty vector, not an error, so a wrong path shows up
  // only in the caller's comparisons.
  static std::vector<uint8_t> read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  static void write(const fs::path& p, const std::vector<uint8_t>& b) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  }
  // Overwrites four bytes in place, lowest byte first as RIFF wants them; `at + 4` must not pass
  // the end. Writing 18 at offset 16 leaves the bytes 18, 0, 0, 0 there.
  static void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
  }
  static void app32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
  }
  // Appends a cue chunk with points at these sample positions.
  static void add_cue(std::vector<uint8_t>& w, const std::vector<uint32_t>& samples) {
    const char* cue = "cue ";
    w.insert(w.end(), cue, cue + 4);
    // The chunk size covers the point count and 24 bytes a point, but not the tag and the size
    // itself: two points give 4 + 48 = 52.
    app32(w, uint32_t(4 + 24 * samples.size()));
    app32(w, uint32_t(samples.size()));
    for (size_t i = 0; i < samples.size(); ++i) {
      app32(w, uint32_t(i + 1));
      app32(w, samples[i]);
      w.insert(w.end(), {'d', 'a', 't', 'a'});
      app32(w, 0);
      app32(w, 0);
      app32(w, samples[i]);
    }
    // The file has grown, so the RIFF size at offset 4 is set anew; it leaves out the first eight
    // bytes of the file.
    put32(w, 4, uint32_t(w.size() - 8));
  }

  // A wave file made by sox; `raw` gets its samples as sox reads them.
  std::vector<uint8_t> sox(const std::string& format, const std::string& synth,
                           std::vector<uint8_t>* raw = nullptr) {
    fs::path w = dir_ / "made.wav", r = dir_ / "made.raw";
    // The format stands before both the null input and the output, so synthesis and file agree in
    // rate, channels and width. A length such as 200s counts samples, while a bare 0.1 means
    // seconds.
    std::string cmd = "sox " + format + " -n " + format + " '" + w.string() + "' synth " + synth +
                      " 2>/dev/null && sox '" + w.string() + "' -t raw '" + r.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    if (raw) *raw = read(r);
    return read(w);
  }

  std::unique_ptr<TPak> folder_layer() {
    return std::make_unique<TPak>("SoundPak", PakGamePath(dir_.string()), "");
  }

  // An archive written by the archive writer holding these stored entries.
  std::unique_ptr<TPak> archive_layer(const std::vector<std::pair<TPakItem, std::vector<uint8_t>>>& entries,
                                      const std::string& stem = "snd") {
    {
      // The inner block destroys the writer before the layer opens the same file.
      KqpWriter w((dir_ / (stem + ".kqp")).string(), stem + ".kqp");
      for (const auto& [item, bytes] : entries) w.Add(item, bytes);
      w.Finish(TExtraInfo{});
    }
    return std::make_unique<TPak>("SoundPak", "", "|" + PakGamePath((dir_ / stem).string()));
  }

  static std::pair<TPakItem, std::vector<uint8_t>> sound_entry(const std::string& name,
                                                                const std::vector<uint8_t>& wav,
                                                                bool code) {
    bool coded = false;
    std::vector<uint8_t> stored = BuildWavEntry(wav, code, coded);
    EXPECT_FALSE(stored.empty());
    // BuildWavEntry reports whether it really coded the samples; without this check a test of
    // coded sounds could pass on a plain entry.
    EXPECT_EQ(coded, code);
    // Size is not filled in here; tests that pass the item to DecodeEntry set it on their own copy
    // first.
    TPakItem item;
    item.Sign = kPakItemSign;
    item.CompType = CT_ADPCM;
    item.OrigSize = int32_t(wav.size());
    item.FileName = name;
    return {item, stored};
  }

  static std::vector<uint8_t> drain(TWavFile& w, const std::vector<int>& counts) {
    std::vector<uint8_t> out;
    // The counts are used in turn, over and over: {7, 333} reads 7, 333, 7, 333 and so on until a
    // read gives nothing. A count has to be above zero, since a read of zero bytes would look like
    // the end.
    for (size_t i = 0;; ++i) {
      int n = counts[i % counts.size()];
      std::vector<uint8_t> buf(static_cast<size_t>(n));
      int got = w.GetData(buf.data(), n);
      EXPECT_GE(got, 0);
      EXPECT_LE(got, n);
      out.insert(out.end(), buf.begin(), buf.begin() + got);
      if (got == 0) break;
    }
    return out;
  }

  zarn_testing::TempFolder dir_{"sndstream_test_"};
};

TEST_F(SndStream, DiskFilesStartAtTheirRealDataChunk) {
  std::vector<uint8_t> raw;
  const std::vector<uint8_t> base = sox("-r 8000 -c 1 -b 16", "200s sine 300", &raw);
  std::vector<uint8_t> fmt18 = base;
  // The 16-byte format body fills offsets 20 to 35, so two bytes put in at 36 lengthen it to 18
  // and move the samples from 44 to 46. The RIFF size at offset 4 keeps its old value, and the
  // file must open all the same.
  fmt18.insert(fmt18.begin() + 36, {0, 0});
  put32(fmt18, 16, 18);
  std::vector<uint8_t> fmt30 = base;
  fmt30.insert(fmt30.begin() + 36, 14, 0xEE);
  put32(fmt30, 16, 30);
  const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // The list chunk goes behind the lengthened format body, at 36 + 14 = 50. Its size is the odd
  // number 3, so a pad byte follows the text; a search that forgot the pad would miss the data
  // chunk by one byte.
  fmt30.insert(fmt30.begin() + 50, list.begin(), list.end());
  write(dir_ / "plain.wav", base);
  write(dir_ / "fmt18.wav", fmt18);
  write(dir_ / "fmt30.wav", fmt30);

  auto pak = folder_layer();
  struct Case {
    const char* name;
    int32_t start;
  } cases[] = {{"PLAIN.WAV", 44}, {"fmt18.wav", 46}, {"fmt30.wav", 44 + 14 + 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = OpenWav(*pak, c.name, false);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->DataStart, c.start);
    EXPECT_EQ(w->DataSize, int32_t(raw.size()));
    EXPECT_FALSE(w->IsComp);
    EXPECT_EQ(w->WF.PCM.nSamplesPerSec, 8000u);
    // The same value is expected for format chunks of 16, 18 and 30 bytes, so it does not mirror
    // the size in the file.
    EXPECT_EQ(w->WF.cbSize, 18);
    EXPECT_EQ(drain(*w, {100}), raw);
    // Repositioning a plain sound.
    w->Seek(10);
    // Seek counts bytes from the first sample, not from the start of the file, and works after the
    // stream has been read to its end.
    uint8_t two[2];
    ASSERT_EQ(w->GetData(two, 2), 2);
    EXPECT_EQ(two[0], raw[10]);
    EXPECT_EQ(two[1], raw[11]);
  }
  // Each stream was destroyed at the end of its round, which must also have closed its file in the
  // layer.
  EXPECT_EQ(pak->VFS.OpenCount(), 0u);
}

TEST_F(SndStream, DiskFilesGiveTheirCueMarkersWhenAsked) {
  std::vector<uint8_t> raw;
  // 16-bit stereo at 22,050 Hz: 88,200 bytes a second, 4 a sample.
  const std::vector<uint8_t> base = sox("-r 22050 -c 2 -b 16", "0.1 sine 440", &raw);
  const int32_t dt = int32_t(raw.size());
  std::vector<uint8_t> one = base, two = base;
  // Markers are byte offsets: sample 1000 at 4 bytes a sample gives 4000. With a single point the
  // second marker is the end of the data.
  add_cue(one, {1000});
  // Points stand in the file out of order, yet the markers come back ascending: 200 * 4 = 800,
  // then 1500 * 4 = 6000.
  add_cue(two, {1500, 200});
  write(dir_ / "one.wav", one);
  write(dir_ / "two.wav", two);
  // An odd number of 8-bit samples: a pad byte comes before the cue chunk.
  std::vector<uint8_t> odd_raw;
  std::vector<uint8_t> odd = sox("-r 11025 -c 1 -b 8", "2205s sine 440", &odd_raw);
  ASSERT_EQ(odd.size(), 44u + 2205u + 1u);
  add_cue(odd, {300, 100});
  write(dir_ / "odd.wav", odd);
  auto pak = folder_layer();
  struct Case {
    const char* name;
    bool ask;
    int32_t m1, m2;
    bool one_marker, valid;
  } cases[] = {
      {"one.wav", true, 4000, dt, true, true},
      {"two.wav", true, 800, 6000, false, true},
      {"one.wav", false, -1, -1, false, false},
      {"odd.wav", true, 100, 300, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.ask ? " with markers" : " without"));
    auto w = OpenWav(*pak, c.name, c.ask);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->NewMarker1, c.m1);
    EXPECT_EQ(w->NewMarker2, c.m2);
    EXPECT_EQ(w->NewOneMarker, c.one_marker);
    EXPECT_EQ(w->ValidMarkers, c.valid);
    // The stream ends with the samples, never reads the cue chunk.
    EXPECT_EQ(drain(*w, {4096}), std::string(c.name) == "odd.wav" ? odd_raw : raw);
  }
}

TEST_F(SndStream, CodedEntriesDecodeOverAnySequenceOfReads) {
  const std::vector<uint8_t> wav = sox("-r 22050 -c 1 -b 16", "5000s sine 300-900 vol 0.5");
  auto entry = sound_entry("snd\\coded.wav", wav, true);
  TPakItem item = entry.first;
  // The archive writer gets the entry without this change; only DecodeEntry works from the copy.
  item.Size = int32_t(entry.second.size());
  const std::vector<uint8_t> decoded = DecodeEntry(item, entry.second);
  ASSERT_EQ(decoded.size(), 44u + 10000u);
  const std::vector<uint8_t> pcm(decoded.begin() + 44, decoded.end());

  auto pak = archive_layer({entry});
  // Covers one read of the exact length, single bytes, uneven pieces and a request far beyond the
  // end. Each round opens a new stream, because a coded one cannot be rewound.
  for (const std::vector<int>& counts :
       std::vector<std::vector<int>>{{10000}, {1}, {7, 333}, {2048}, {5000, 1, 4999}, {65536}}) {
    SCOPED_TRACE(testing::PrintToString(counts));
    auto w = OpenWav(*pak, "SND\\CODED.WAV", true);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->IsComp);
    EXPECT_EQ(w->DataStart, kWavHdrSize);
    EXPECT_EQ(w->DataSize, 10000);
    EXPECT_EQ(w->CompDataSize, 2530);
    // Markers were asked for, but this wave has no cue chunk.
    EXPECT_FALSE(w->ValidMarkers);
    EXPECT_EQ(drain(*w, counts), pcm);
    uint8_t b;
    EXPECT_EQ(w->GetData(&b, 1), 0);
    EXPECT_THROW(w->Seek(0), Exception);  // a coded sound plays from its start only
  }
}

TEST_F(SndStream, ACodedEntryCutShortGivesAShortCount) {
  const std::vector<uint8_t> wav = sox("-r 22050 -c 2 -b 16", "2500s sine 300 vol 0.5");
  auto entry = sound_entry("cut.wav", wav, true);
  // Guards the erase below, which would otherwise start before the beginning of the vector.
  ASSERT_GT(entry.second.size(), 600u);
  entry.second.erase(entry.second.end() - 600, entry.second.end());  // ends in the fourth block
  auto pak = archive_layer({entry});
  auto w = OpenWav(*pak, "cut.wav", false);
  ASSERT_TRUE(w);
  std::vector<uint8_t> buf(20000);
  int got = w->GetData(buf.data(), int(buf.size()));
  EXPECT_GT(got, 0);
  EXPECT_LT(got, w->DataSize);
  // Only whole decoded blocks of 2048 bytes are handed out; the block that was cut contributes
  // nothing. The next read reports the end and raises no error.
  EXPECT_EQ(got % 2048, 0);
  EXPECT_EQ(w->GetData(buf.data(), 100), 0);
}

TEST_F(SndStream, PlainEntriesKeepTheirMarkersAndSamples) {
  std::vector<uint8_t> raw;
  std::vector<uint8_t> wav = sox("-r 11025 -c 1 -b 8", "2000s sine 440", &raw);
  // One byte a sample makes marker and sample number equal here: 100 and 300, again in ascending
  // order.
  add_cue(wav, {300, 100});
  auto pak = archive_layer({sound_entry("Effects\\loop.wav", wav, false)});
  auto w = OpenWav(*pak, "effects\\loop.wav", true);
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->IsComp);
  EXPECT_EQ(w->DataStart, kWavHdrSize);
  EXPECT_EQ(w->NewMarker1, 100);
  EXPECT_EQ(w->NewMarker2, 300);
  EXPECT_TRUE(w->ValidMarkers);
  EXPECT_EQ(drain(*w, {999}), raw);
  w->Seek(w->NewMarker1);
  uint8_t b;
  ASSERT_EQ(w->GetData(&b, 1), 1);
  EXPECT_EQ(b, raw[100]);
}

TEST_F(SndStream, SoundsOfALinkedArchiveStreamThroughAFolderLayer) {
  const std::vector<uint8_t> wav = sox("-r 22050 -c 2 -b 16", "1000s sine 440 vol 0.5");
  auto entry = sound_entry("linked.wav", wav, true);
  // The layer is dropped at once; it was built only so that linked.kqp is left on disk for the
  // folder layer to link.
  archive_layer({entry}, "linked").reset();
  auto folder = folder_layer();
  ASSERT_TRUE(folder->AddPakFile(PakGamePath((dir_ / "linked").string()), false, -1));
  auto w = OpenWav(*folder, "linked.wav", false);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->IsComp);
  TPakItem item = entry.first;
  item.Size = int32_t(entry.second.size());
  std::vector<uint8_t> decoded = DecodeEntry(item, entry.second);
  EXPECT_EQ(drain(*w, {1000}), std::vector<uint8_t>(decoded.begin() + 44, decoded.end()));
}

TEST_F(SndStream, RefusesWhatIsNoSound) {
  std::vector<uint8_t> wav = sox("-r 8000 -c 1 -b 16", "100s sine 300");
  std::vector<uint8_t> bad_fmt = wav;
  // The size now claims 20 bytes for a body of 16, so the following chunk would start at 40,
  // inside the real data header at 36.
  put32(bad_fmt, 16, 20);
  std::vector<uint8_t> no_data = wav;
  // Offset 36 holds the first letter of the data chunk's tag, so the file no longer has a data
  // chunk.
  no_data[36] = 'X';
  write(dir_ / "bad_fmt.wav", bad_fmt);
  write(dir_ / "no_data.wav", no_data);
  write(dir_ / "text.wav", {'h', 'e', 'l', 'l', 'o'});
  auto folder = folder_layer();
  for (const char* name : {"missing.wav", "bad_fmt.wav", "no_data.wav", "text.wav"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(OpenWav(*folder, name, true), nullptr);
  }
  // A file that was opened and then refused must have been closed again.
  EXPECT_EQ(folder->VFS.OpenCount(), 0u);

  TPakItem z;
  z.Sign = kPakItemSign;
  // An entry packed with zlib raises an error, unlike the unusable files above, which just give
  // null.
  z.CompType = CT_ZLIB;
  z.OrigSize = int32_t(wav.size());
  z.FileName = "packed.wav";
  auto pak = archive_layer({{z, EncodeZlibEntry(wav)}});
  EXPECT_THROW(OpenWav(*pak, "packed.wav", false), Exception);
}

}  // namespace
}  // namespace foundation
