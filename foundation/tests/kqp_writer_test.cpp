/*
 * Packs small folder trees into KQP archives with the writer and reads them back with the reader,
 * so the two sides are tested against each other. In the folder tests the fixture writes source
 * files under a temporary folder and remembers their bytes, RebuildKqp packs them, and contents()
 * decodes the archive for comparison. An update test first needs a full build, since it compares
 * against the archive that build left. Other tests make a write fail, run two writers at once,
 * measure peak memory, or merge archives with SaveKqp. The KqpWriterRecords tests at the end check
 * trailer, entry name and directory bytes without touching the disk.
 */
#include "foundation/kqp_writer.h"

#include "foundation/exception.h"
#include "foundation/kqp.h"
#include "foundation/text.h"
#include "foundation/vorn_encryption.h"
#include "platform/fs.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace foundation {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The argument passes through string_view, so a literal ends at its first NUL and its terminator
// is not included.
Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }
// Low byte first, as WAV headers need: 0x5622 becomes 22 56.
void put16(Bytes& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// Builds a PCM sound with the plain 44-byte header, so the sample data starts at byte 44. The RIFF
// size counts what follows its own field: 36 header bytes plus the data. data_bytes is a byte
// count, not a sample count: 10000 bytes of 16-bit mono are 5000 samples.
Bytes wav_file(int channels, int bits, int32_t data_bytes) {
  Bytes w = bytes("RIFF");
  put32(w, uint32_t(36 + data_bytes));
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(w, 16);
  put16(w, 1);
  put16(w, uint16_t(channels));
  put32(w, 22050);
  put32(w, uint32_t(22050 * channels * bits / 8));
  put16(w, uint16_t(channels * bits / 8));
  put16(w, uint16_t(bits));
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  put32(w, uint32_t(data_bytes));
  // 8-bit samples are unsigned and swing around 128; 16-bit samples are laid down a byte at a
  // time, low byte at even i and high byte at odd i. The slow sine keeps neighbouring samples
  // close, which suits ADPCM.
  for (int32_t i = 0; i < data_bytes; ++i)
    w.push_back(bits == 8 ? uint8_t(128 + 60 * std::sin(i * 0.05))
                          : uint8_t(i % 2 ? int(6000 * std::sin(i * 0.02)) >> 8
                                          : int(6000 * std::sin(i * 0.02))));
  return w;
}

// The temporary files of writers left in a folder.
std::vector<std::string> temp_files(const fs::path& dir) {
  // Looks only at the folder itself, not below it, so a caller must pass the folder that holds the
  // archive.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (platform::is_temp_name(e.path().filename().string())) names.push_back(e.path().filename().string());
  return names;
}

// The game form of a host path: '\' between folders.
std::string game(const fs::path& p) {
  std::string s = p.string();
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

// gtest makes a new fixture object for each test, so no test sees the folder or the recorded files
// of another.
class KqpWriterTest : public ::testing::Test {
 protected:
  // Some tests create files in src without going through write(), which would make the folder for
  // them, so it has to exist beforehand.
  void SetUp() override { fs::create_directories(root_ / "src"); }

  // Takes the name in game form, turns '\' into '/' to place the file on the host, and records the
  // bytes under the unchanged name. That name is also the entry name expected in the archive. The
  // stream is a temporary, so the file is flushed and closed before the next statement. Writing a
  // name again replaces its record.
  void write(const std::string& rel, const Bytes& data) {
    std::string host = rel;
    std::replace(host.begin(), host.end(), '\\', '/');
    fs::path p = root_ / "src" / host;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    files_[rel] = data;
  }
  Bytes read_file(const fs::path& p) {
    // A file that cannot be opened reads as empty, so comparisons with a non-empty earlier copy
    // still fail.
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
  }

  // The archive is placed beside src, not in it, so a build does not meet its own output. PakDir
  // ends in '\' because it is the base cut from the front of each path: without the separator the
  // entry names would keep a leading '\'.
  KqpBuild build(const std::string& archive = "out.kqp") {
    KqpBuild b;
    b.PakName = game(root_ / archive);
    b.PakDir = game(root_ / "src") + "\\";
    return b;
  }
  fs::path archive(const std::string& name = "out.kqp") { return root_ / name; }

  // Every entry of the archive, decoded, by name.
  std::map<std::string, std::pair<TPakItem, Bytes>> contents(const fs::path& p) {
    // EXPECT_TRUE is used below because the ASSERT macros return without a value and so cannot
    // stand in a function that returns one.
    KqpDirectory d = ReadKqpDirectoryFile(p.string());
    EXPECT_TRUE(d.Opened);
    KqpFileSource src(p.string());
    // Entries with the same name would collapse into one here, so the size checks in the tests
    // also catch an entry packed twice.
    std::map<std::string, std::pair<TPakItem, Bytes>> out;
    for (const TPakItem& it : d.Files) out[it.FileName] = {it, ReadKqpEntry(src, it, p.string())};
    return out;
  }

  // Ten files that between them reach each way of storing an entry. The names matter: "stereo.WAV"
  // checks that the extension is matched in any case, while "Effects" and "effects" differ only in
  // case and are treated differently, the first staying uncoded. "broken.wav" has the extension
  // but no wave header, and "empty.dat" has no bytes at all.
  void standard_tree() {
    write("readme.txt", bytes("Readme of the test folder.\r\n"));
    Bytes bin(70000);
    for (size_t i = 0; i < bin.size(); ++i) bin[i] = uint8_t((i * 2654435761u) >> 13);
    write("Data\\binary.bin", bin);
    write("Data\\empty.dat", {});
    write("Data\\Deep\\Deeper\\nested.txt", bytes("nested"));
    write("Sounds\\mono.wav", wav_file(1, 16, 10000));
    write("Sounds\\stereo.WAV", wav_file(2, 16, 4100));
    write("Sounds\\eight.wav", wav_file(1, 8, 3000));
    write("Sounds\\Effects\\boom.wav", wav_file(1, 16, 5000));
    write("Sounds\\effects\\bang.wav", wav_file(1, 16, 5000));
    write("Sounds\\broken.wav", bytes("not a wave file"));
  }

  zarn_testing::TempFolder root_{"zarn_kqpw_"};
  // Expected bytes by entry name. It also holds files that a test expects to be left out, and a
  // file deleted from disk keeps its record.
  std::map<std::string, Bytes> files_;
};

// Takes a byte offset, not a sample index, and needs byte + 1 to be in range. The cast restores
// the sign: FF FF gives -1.
int16_t sample_at(const Bytes& b, size_t byte) { return int16_t(b[byte] | (b[byte + 1] << 8)); }

// Covers the whole path in one build: which files are chosen, how each is coded, what its record
// says, and what the trailer holds.
TEST_F(KqpWriterTest, FolderBuildReadsBackEveryEntry) {
  standard_tree();
  // A '^' in a file name or in a folder name keeps it out of the archive. Both cases are written
  // here, so twelve files lie on disk and ten entries are expected.
  write("skip^me.txt", bytes("never packed"));
  write("skip^dir\\inner.txt", bytes("never packed"));
  KqpBuild b = build();
  b.ExtraInfo.Password = "Sesame42";
  b.ExtraInfo.UsesPassword = true;
  b.ExtraInfo.IsOfficial = true;
  std::vector<std::string> reports;
  b.Report = [&](const std::string& s) { reports.push_back(s); };
  int progress_calls = 0;
  // Counted against the number of entries: one call for each packed file and none for those left
  // out.
  b.Progress = [&](int, int) { ++progress_calls; };
  std::vector<TPakItem> written = RebuildKqp(b, false, false);

  auto got = contents(archive());
  ASSERT_EQ(got.size(), 10u);
  EXPECT_EQ(written.size(), 10u);
  EXPECT_EQ(progress_calls, 10);
  const std::map<std::string, TPakFileCompType> kinds = {
      {"readme.txt", CT_ZLIB},          {"Data\\binary.bin", CT_ZLIB},
      {"Data\\empty.dat", CT_ZLIB},     {"Data\\Deep\\Deeper\\nested.txt", CT_ZLIB},
      {"Sounds\\mono.wav", CT_ADPCM},   {"Sounds\\stereo.WAV", CT_ADPCM},
      {"Sounds\\eight.wav", CT_ADPCM},  {"Sounds\\Effects\\boom.wav", CT_ADPCM},
      {"Sounds\\effects\\bang.wav", CT_ADPCM}, {"Sounds\\broken.wav", CT_None},
  };
  for (const auto& [name, kind] : kinds) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(got.count(name));
    const auto& [item, data] = got[name];
    EXPECT_EQ(item.CompType, kind);
    EXPECT_EQ(item.Sign, kPakItemSign);
    EXPECT_EQ(item.OrigSize, int32_t(files_[name].size()));
    std::string host = name;
    std::replace(host.begin(), host.end(), '\\', '/');
    // The file clock may count from another epoch than the system clock, so the time is converted,
    // then cast to the system clock's own tick, which to_time_t requires.
    auto t = fs::last_write_time(root_ / "src" / host);
    EXPECT_EQ(item.Time, DosDateTime(std::chrono::system_clock::to_time_t(
                             std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                                 std::chrono::file_clock::to_sys(t)))));
    const Bytes& src = files_[name];
    if (kind != CT_ADPCM) {
      EXPECT_EQ(data, src);
      continue;
    }
    TWavHdr h;
    {
      // The IsComp flag is taken from the stored bytes, because it tells how the sound lies in the
      // archive; the decoded data could not show that.
      KqpFileSource f(archive().string());
      Bytes stored;
      ASSERT_TRUE(ReadStoredBytes(f, item, stored));
      h = ReadWavHdr(stored.data());
    }
    // The 8-bit sound and the one under "Effects" keep the entry type CT_ADPCM but are stored
    // uncoded, so the type alone does not tell whether samples were coded. The flag in the stored
    // header does.
    bool expect_coded = name != "Sounds\\eight.wav" && name != "Sounds\\Effects\\boom.wav";
    EXPECT_EQ(h.IsComp, expect_coded ? 1 : 0);
    if (!expect_coded) {
      EXPECT_EQ(data, src);  // plain sounds come back byte for byte
      continue;
    }
    ASSERT_EQ(data.size(), 44u + size_t(h.DtSize));
    // Compares the header from "WAVE" up to the "data" tag. The size fields at bytes 4 and 40 are
    // left out, since the decoded length need not equal the source length.
    EXPECT_TRUE(std::equal(data.begin() + 8, data.begin() + 40, src.begin() + 8));
    int worst = 0;
    // ADPCM is lossy and its step size needs some samples to adapt, so the first 64 data bytes, 32
    // values of 16 bits, are not judged. After that each sample may differ by less than 400,
    // against a source amplitude of 6000.
    for (size_t i = 44 + 64; i + 1 < data.size(); i += 2)
      worst = std::max(worst, std::abs(sample_at(data, i) - sample_at(src, i)));
    EXPECT_LT(worst, 400);
  }
  // RebuildKqp fills this list in the caller's build. "broken.wav" is not in it, as it was stored
  // as CT_None and not as a sound.
  EXPECT_EQ(b.PlainSounds.size(), 2u);  // eight.wav, Effects\boom.wav

  KqpDirectory d = ReadKqpDirectoryFile(archive().string());
  EXPECT_EQ(d.Trailer.Kind, KqpTrailerKind::KQP3);
  EXPECT_EQ(std::memcmp(d.Trailer.ExtraHeader.ID, "EIH3", 4), 0);
  EXPECT_EQ(d.Trailer.SPakHeaderv2.Version, 1);
  // The two numbers are drawn at random for each archive, so only their range from 2 to 6 can be
  // checked.
  EXPECT_GE(d.Trailer.Num1, 2);
  EXPECT_LE(d.Trailer.Num1, 6);
  EXPECT_GE(d.Trailer.Num2, 2);
  EXPECT_LE(d.Trailer.Num2, 6);
  EXPECT_EQ(d.Trailer.ExtraInfo.Password, "Sesame42");
  EXPECT_TRUE(d.Trailer.ExtraInfo.UsesPassword);
  EXPECT_TRUE(d.Trailer.ExtraInfo.IsOfficial);
  EXPECT_TRUE(temp_files(root_).empty());
  EXPECT_TRUE(std::any_of(reports.begin(), reports.end(),
                          [](const std::string& s) { return s.find("Adding: ") == 0; }));
}

// The files are created out of order, so the result cannot come from the order of creation.
// "b.txt" before "B\y.txt" shows that a folder's own files precede its subfolders: sorting the
// full names by byte would put 'B' (66) before 'b' (98).
TEST_F(KqpWriterTest, SameFolderGivesSameOrderFilesBeforeSubfolders) {
  write("b.txt", bytes("b"));
  write("A.txt", bytes("a"));
  write("c\\z.txt", bytes("z"));
  write("B\\y.txt", bytes("y"));
  KqpBuild b = build();
  std::vector<TPakItem> items = RebuildKqp(b, false, false);
  std::vector<std::string> names;
  for (const TPakItem& it : items) names.push_back(it.FileName);
  EXPECT_EQ(names, (std::vector<std::string>{"A.txt", "b.txt", "B\\y.txt", "c\\z.txt"}));
}

// With zlib off, ordinary files fall back to XOR; with XOR off as well they are stored plain.
// Neither switch touches sounds, which stay CT_ADPCM.
TEST_F(KqpWriterTest, SwitchesChooseXorOrPlain) {
  write("t.txt", bytes("some text"));
  write("s.wav", wav_file(1, 16, 100));
  KqpBuild b = build();
  b.DisableZLIB = true;
  RebuildKqp(b, false, false);
  auto got = contents(archive());
  EXPECT_EQ(got["t.txt"].first.CompType, CT_XOR);
  EXPECT_EQ(got["t.txt"].second, files_["t.txt"]);
  EXPECT_EQ(got["s.wav"].first.CompType, CT_ADPCM);
  b.DisableXOR = true;
  RebuildKqp(b, false, false);
  got = contents(archive());
  EXPECT_EQ(got["t.txt"].first.CompType, CT_None);
  EXPECT_EQ(got["t.txt"].second, files_["t.txt"]);
}

// The folder does hold a file, so an empty result comes from the make-empty argument and not from
// an empty folder.
TEST_F(KqpWriterTest, MakeEmptyWritesValidArchiveWithoutEntries) {
  write("t.txt", bytes("x"));
  KqpBuild b = build();
  EXPECT_TRUE(RebuildKqp(b, true, false).empty());
  KqpDirectory d = ReadKqpDirectoryFile(archive().string());
  EXPECT_TRUE(d.Files.empty());
  EXPECT_EQ(d.Header.Num, 0);
  EXPECT_EQ(d.Header.NormSize, 0);
  // Compressing zero bytes still yields a short zlib stream, so the directory has a stored size
  // although its unpacked size is 0. With no entry data before it, it starts at offset 0.
  EXPECT_GT(d.Header.CompSize, 0);
  EXPECT_EQ(d.Trailer.Kind, KqpTrailerKind::KQP3);
  EXPECT_EQ(d.LastHeaderStart, 0);
}

// An update that finds nothing new must not append anything: positions, sizes and the file length
// stay the same. The password is the same in both builds because its length counts in the trailer,
// and so in the file size.
TEST_F(KqpWriterTest, UpdateOfUnchangedFolderKeepsEntriesAndSize) {
  standard_tree();
  KqpBuild b = build();
  b.ExtraInfo.Password = "pw";
  auto first = RebuildKqp(b, false, false);
  auto size = fs::file_size(archive());
  auto second = RebuildKqp(b, false, true);
  EXPECT_EQ(fs::file_size(archive()), size);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].FileName, second[i].FileName);
    EXPECT_EQ(first[i].Pos, second[i].Pos);
    EXPECT_EQ(first[i].Size, second[i].Size);
  }
  EXPECT_EQ(contents(archive()).size(), first.size());
}

TEST_F(KqpWriterTest, UpdateAppendsChangedFilesAtOldDirectoryStart) {
  write("keep.txt", bytes("unchanged"));
  write("change.txt", bytes("old text"));
  write("gone.txt", bytes("removed later"));
  KqpBuild b = build();
  RebuildKqp(b, false, false);
  // Directory and bytes are both taken before the update, since the update replaces the archive
  // they describe.
  KqpDirectory before = ReadKqpDirectoryFile(archive().string());
  Bytes old_file = read_file(archive());

  // The new text has 16 bytes against 8, so the change shows in the size even if both writes get
  // the same time stamp.
  write("change.txt", bytes("new, longer text"));
  fs::remove(root_ / "src" / "gone.txt");
  write("added.txt", bytes("added"));
  auto items = RebuildKqp(b, false, true);

  auto got = contents(archive());
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got["change.txt"].second, bytes("new, longer text"));
  EXPECT_EQ(got["added.txt"].second, bytes("added"));
  EXPECT_EQ(got["keep.txt"].second, bytes("unchanged"));
  // New data begins where the old directory stood. The directory is written again after it, so the
  // space of the old directory is reused while no old entry has to move.
  EXPECT_GE(got["change.txt"].first.Pos, before.LastHeaderStart);
  // The old data area stays as it was, unreferenced bytes included.
  Bytes now = read_file(archive());
  ASSERT_GE(now.size(), size_t(before.LastHeaderStart));
  EXPECT_TRUE(std::equal(old_file.begin(), old_file.begin() + before.LastHeaderStart, now.begin()));
  for (const TPakItem& it : before.Files) {
    if (it.FileName == "keep.txt") {
      EXPECT_EQ(got["keep.txt"].first.Pos, it.Pos);
    }
  }
}

// The output goes to a temporary file and takes the archive's name only when complete, so a
// failure at any stage must leave the old archive byte for byte and no temporary file behind.
TEST_F(KqpWriterTest, FailedWriteKeepsOldArchiveWhole) {
  standard_tree();
  KqpBuild b = build();
  RebuildKqp(b, false, false);
  const Bytes old_file = read_file(archive());

  // The temporary file meets a full disk: while the data is written, or only
  // when the last bytes are flushed.
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "entry write fails" : "final flush fails");
    if (big) {
      // The standard tree has under 100000 bytes of source, so 300000 bytes of noise, stored plain
      // because both codings are off, go well past a limit of the old size plus 1000. The failure
      // then comes while entry data is being written.
      Bytes noise(300000);
      for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t((i * 2654435761u) >> 11);
      write("zz_big.bin", noise);
      b.DisableZLIB = b.DisableXOR = true;
    }
    for (bool update : {false, true}) {
      try {
        // The limit object lives inside the try block, so it is destroyed during unwinding, before
        // the handler reads files and checks the folder.
        zarn_testing::FileSizeLimit full(big ? old_file.size() + 1000 : old_file.size() / 2);
        RebuildKqp(b, false, update);
        ADD_FAILURE() << "no error";
      } catch (const Exception& e) {
        // The message must name the archive the caller asked for and carry the system's reason.
        EXPECT_NE(std::string(e.what()).find("out.kqp"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(std::strerror(EFBIG)), std::string::npos) << e.what();
      }
      EXPECT_EQ(read_file(archive()), old_file);
      EXPECT_TRUE(temp_files(root_).empty());
    }
  }
  // "zz_big.bin" never got in: the archive still has the ten entries of the first build.
  EXPECT_EQ(contents(archive()).size(), 10u);
}

TEST_F(KqpWriterTest, UncreatableArchiveIsReported) {
  write("a.txt", bytes("a"));
  KqpBuild b = build("no_such_folder/out.kqp");
  try {
    RebuildKqp(b, false, false);
    FAIL();
  } catch (const Exception& e) {
    // The name is quoted in its game form, with '\', exactly as the caller gave it in PakName.
    EXPECT_EQ(std::string(e.what()), "Unable to create file:\"" + b.PakName +
                                         "\", file may be in use or drive is write protected... (" +
                                         std::strerror(ENOENT) + ")");
  }
}

TEST_F(KqpWriterTest, TwoWritersAtOnceLeaveOneOfTheirArchivesWhole) {
  // Two processes pack two different folders into one archive at the same
  // moment, eight times over.
  Bytes big(2 << 20);
  // Each file is this common noise with two marks in front: byte 0 is the file number and byte 1
  // the second letter of the folder, 'n' for "one" and 'w' for "two". Both folders use the same
  // file names, so only the marks can reveal a mixed archive.
  for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t((i * 2654435761u) >> 9);
  for (const char* side : {"one", "two"}) {
    for (int i = 0; i < 16; ++i) {
      Bytes data = big;
      data[0] = uint8_t(i);
      data[1] = uint8_t(side[1]);
      write(std::string(side) + "\\f" + std::to_string(i) + ".bin", data);
    }
  }
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    std::vector<pid_t> children;
    for (const char* side : {"one", "two"}) {
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      // The child must leave through _exit on every path. Returning or throwing would carry on
      // into the test runner, and a normal exit would run cleanup meant for the parent, which
      // still uses the folder.
      if (pid == 0) {
        KqpBuild b = build();
        b.PakDir = game(root_ / "src" / side) + "\\";
        try {
          RebuildKqp(b, false, false);
        } catch (...) {
          _exit(1);
        }
        _exit(0);
      }
      children.push_back(pid);
    }
    // Both children are waited for before the archive is opened, so the check sees the final
    // state. Neither may fail: the slower writer simply replaces the other's archive.
    for (pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Every entry decodes, and all of them come from one of the two folders.
    auto got = contents(archive());
    ASSERT_EQ(got.size(), 16u);
    // The first entry decides which side won and the others must agree. The number in the name has
    // to match byte 0: "f12.bin" gives 12, as stoi stops at the dot.
    const uint8_t side = got.begin()->second.second.at(1);
    for (const auto& [name, entry] : got) {
      ASSERT_EQ(entry.second.size(), big.size()) << name;
      EXPECT_EQ(entry.second[0], uint8_t(std::stoi(name.substr(1)))) << name;
      EXPECT_EQ(entry.second[1], side) << name;
      EXPECT_TRUE(std::equal(entry.second.begin() + 2, entry.second.end(), big.begin() + 2)) << name;
    }
    EXPECT_TRUE(temp_files(root_).empty());
  }
}

// The writer codes a file piece by piece, while EncodeKqpFile takes it whole. The stored bytes
// must be identical, not merely decode to the same data, so a piece boundary may leave no trace.
TEST_F(KqpWriterTest, StreamedEntriesAreTheOneCallForm) {
  // Sizes around the read piece and a few MiB; text-like runs and noise.
  const size_t piece = size_t(1) << 20;
  struct Case {
    size_t size;
    bool noise;
  } cases[] = {{0, false},         {1, false},        {5, true},          {piece - 1, true},
               {piece, false},     {piece + 1, true}, {3 * piece + 7, false}, {4 * piece + 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << (c.noise ? " noise" : " text"));
    // Leaves "f.bin" as the only file; write() creates the src folder again.
    fs::remove_all(root_ / "src");
    Bytes data(c.size);
    // The text form repeats a 15-character phrase and shifts its letters every 4096 bytes, so it
    // compresses well without being one endless repeat.
    for (size_t i = 0; i < c.size; ++i)
      data[i] = c.noise ? uint8_t((i * 2654435761u) >> 13) : uint8_t("text of a file "[i % 15] + (i / 4096) % 3);
    write("f.bin", data);
    for (TPakFileCompType kind : {CT_ZLIB, CT_XOR, CT_None}) {
      KqpBuild b = build();
      // XOR is reached only with zlib off, and plain storage only with both off, so the switches
      // follow from the wanted kind.
      b.DisableZLIB = kind != CT_ZLIB;
      b.DisableXOR = kind == CT_None;
      RebuildKqp(b, false, false);
      KqpDirectory d = ReadKqpDirectoryFile(archive().string());
      ASSERT_EQ(d.Files.size(), 1u);
      KqpFileSource src(archive().string());
      Bytes stored;
      ASSERT_TRUE(ReadStoredBytes(src, d.Files[0], stored));
      EXPECT_EQ(d.Files[0].CompType, kind);
      EXPECT_EQ(stored, EncodeKqpFile("f.bin", data, b.DisableZLIB, b.DisableXOR).Bytes);
      EXPECT_EQ(d.Files[0].OrigSize, int32_t(c.size));
    }
  }
}

// A line "<key>: <n> kB" of /proc/self/status, 0 when missing.
long status_kib(const std::string& key) {
  std::ifstream status("/proc/self/status");
  // Matching the key with its colon at the start of the line keeps a longer key from being taken
  // for it. stol skips the blanks and stops before the unit: "VmRSS:   5120 kB" gives 5120.
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return 0;
}

TEST_F(KqpWriterTest, PacksAFileFarLargerThanItsMemory) {
  // A sparse file of 160 MiB takes no disk space; the writer reads and
  // codes it in pieces.  The build runs in a child that measures how far
  // its peak rises above the memory it started with (this process's, and
  // with a sanitizer what it keeps of freed blocks).
  { std::ofstream(root_ / "src" / "huge.bin"); }
  // Growing the file leaves a hole that reads as zeros, so the writer still has to go through all
  // 160 MiB.
  fs::resize_file(root_ / "src" / "huge.bin", uintmax_t(160) << 20);
  int rise[2];
  ASSERT_EQ(pipe(rise), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts at what is resident now
    // Read after the peak has been reset, so the later difference covers only what the build
    // itself added.
    const long start = status_kib("VmRSS");
    KqpBuild b = build();
    try {
      RebuildKqp(b, false, false);
    } catch (...) {
      _exit(1);
    }
    const long kib = status_kib("VmHWM") - start;
    // The figure goes through the pipe because an exit status holds only 8 bits. A short write is
    // turned into a failing status.
    _exit(::write(rise[1], &kib, sizeof kib) == sizeof kib ? 0 : 1);
  }
  // The parent closes its own write end first. Otherwise a child that died without writing would
  // leave the read below waiting forever, since the pipe would never reach its end.
  close(rise[1]);
  long kib = -1;
  const bool told = ::read(rise[0], &kib, sizeof kib) == sizeof kib;
  close(rise[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 && told);
  // 96 MiB is well below the 160 MiB of the file, so a writer that held the whole file in memory
  // would fail here.
  EXPECT_LT(kib, 96 * 1024) << "peak memory in KiB";
  KqpDirectory d = ReadKqpDirectoryFile(archive().string());
  ASSERT_EQ(d.Files.size(), 1u);
  EXPECT_EQ(d.Files[0].OrigSize, 160 << 20);
  KqpFileSource src(archive().string());
  // The parent does unpack the whole file in memory, which does not matter: the measurement was
  // taken in the child and is over.
  Bytes stored;
  ASSERT_TRUE(ReadStoredBytes(src, d.Files[0], stored));
  EXPECT_EQ(DecodeEntry(d.Files[0], stored).size(), size_t(160) << 20);
}

TEST_F(KqpWriterTest, EachRealFolderIsPackedOnce) {
  // Two links per level to the next level, and a link back to the top: the
  // walk enters every folder once and ends.
  write("a\\b\\c\\leaf.txt", bytes("abc"));
  write("top.txt", bytes("t"));
  const fs::path src = root_ / "src";
  fs::create_directory_symlink(src / "a" / "b", src / "a" / "b2");
  fs::create_directory_symlink(src / "a" / "b" / "c", src / "a" / "b" / "c2");
  fs::create_directory_symlink(src, src / "a" / "b" / "c" / "loop");
  KqpBuild b = build();
  std::vector<TPakItem> items = RebuildKqp(b, false, false);
  std::vector<std::string> names;
  for (const TPakItem& it : items) names.push_back(it.FileName);
  // The leaf appears once and under its real path, not by way of "b2", "c2" or "loop".
  EXPECT_EQ(names, (std::vector<std::string>{"top.txt", "a\\b\\c\\leaf.txt"}));
}

TEST_F(KqpWriterTest, TemporaryFilesAreNeverPackedNorTakenForArchives) {
  write("a.txt", bytes("a"));
  // What a killed writer of this archive leaves beside it.
  std::string temp;
  std::FILE* f = platform::create_temp_beside((root_ / "src" / "self.kqp").string(), temp);
  ASSERT_NE(f, nullptr);
  std::fputs("half an archive", f);
  std::fclose(f);
  const std::string leaf = fs::path(temp).filename().string();
  EXPECT_TRUE(platform::is_temp_name(leaf));
  // Whatever picks archives by their extension, in either case, must pass this name over.
  EXPECT_FALSE(leaf.size() >= 4 && upper(leaf.substr(leaf.size() - 4)) == ".KQP") << leaf;
  EXPECT_LT(leaf.size(), 45u) << leaf;

  // Filled in by hand, because build() puts the archive outside src. Here the archive and the
  // leftover temporary file lie in the folder being packed, and only "a.txt" may come out.
  KqpBuild b;
  b.PakName = game(root_ / "src" / "self.kqp");
  b.PakDir = game(root_ / "src") + "\\";
  std::vector<TPakItem> items = RebuildKqp(b, false, false);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].FileName, "a.txt");
}

TEST_F(KqpWriterTest, ArchiveNamesNearTheSystemLimitAreWritten) {
  write("a.txt", bytes("a"));
  // 255 bytes is the usual limit for one file name on Linux. A temporary name made by adding to
  // the archive's name would be too long here, so it must not grow with that name.
  for (size_t length : {size_t(200), size_t(250), size_t(255)}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(length - 4, 'n') + ".kqp";
    KqpBuild b = build(name);
    RebuildKqp(b, false, false);
    EXPECT_EQ(contents(archive(name)).size(), 1u);
    EXPECT_TRUE(temp_files(root_).empty());
  }
}

TEST_F(KqpWriterTest, ArchiveInsideItsFolderIsNotPacked) {
  write("a.txt", bytes("a"));
  KqpBuild b;
  b.PakName = game(root_ / "src" / "self.kqp");
  b.PakDir = game(root_ / "src") + "\\";
  RebuildKqp(b, false, false);
  // The first build could not meet the archive, as it did not exist yet; only the second one tests
  // the exclusion.
  auto items = RebuildKqp(b, false, false);  // now the archive exists in the folder
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].FileName, "a.txt");
}

TEST_F(KqpWriterTest, ExplicitListsUseTheirBaseFolders) {
  write("save\\game.dat", bytes("stream"));
  write("save\\sub\\map.bin", bytes("map"));
  write("other\\single.txt", bytes("single"));
  // The lists work in pairs by index: the second list holds the base cut from the path in the
  // first. With base "src\" the folder "save" stays in the entry name, while "single.txt" loses
  // "other\". "missing.txt" does not exist and is passed over without an error.
  ExplicitDirs = {game(root_ / "src" / "save") + "\\"};
  ExplicitDirs2 = {game(root_ / "src") + "\\"};
  ExplicitFiles = {game(root_ / "src" / "other" / "single.txt"),
                   game(root_ / "src" / "missing.txt")};
  ExplicitFiles2 = {game(root_ / "src" / "other") + "\\", game(root_ / "src") + "\\"};
  KqpBuild b = build();
  // This special PakDir value makes the writer use the lists in place of a folder walk. It must
  // still be there after the build.
  b.PakDir = std::string(kExplicitPakDir);
  RebuildKqp(b, false, false);
  EXPECT_EQ(b.PakDir, kExplicitPakDir);
  // The lists live outside the build object and would carry over into later tests in the same
  // process.
  ExplicitDirs.clear();
  ExplicitDirs2.clear();
  ExplicitFiles.clear();
  ExplicitFiles2.clear();
  auto got = contents(archive());
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got["save\\game.dat"].second, bytes("stream"));
  EXPECT_EQ(got["save\\sub\\map.bin"].second, bytes("map"));
  EXPECT_EQ(got["single.txt"].second, bytes("single"));
}

// Entries are copied in their stored form and not coded again: "b.txt" was packed with zlib off
// and is still CT_XOR in the merged archive.
TEST_F(KqpWriterTest, SaveCopiesEntriesFromOtherArchives) {
  write("one\\a.txt", bytes("first archive"));
  write("one\\s.wav", wav_file(2, 16, 3000));
  KqpBuild b1 = build("one.kqp");
  b1.PakDir = game(root_ / "src" / "one") + "\\";
  RebuildKqp(b1, false, false);
  write("two\\b.txt", bytes("second archive"));
  KqpBuild b2 = build("two.kqp");
  b2.PakDir = game(root_ / "src" / "two") + "\\";
  b2.DisableZLIB = true;
  RebuildKqp(b2, false, false);

  std::vector<KqpSaveEntry> entries;
  for (const char* a : {"two.kqp", "one.kqp"})
    for (const TPakItem& it : ReadKqpDirectoryFile(archive(a).string()).Files)
      entries.push_back({it, archive(a).string()});
  TExtraInfo info;
  info.Password = "merged";
  SaveKqp(archive("merged.kqp").string(), entries, info);

  auto merged = contents(archive("merged.kqp"));
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged["a.txt"].second, contents(archive("one.kqp"))["a.txt"].second);
  EXPECT_EQ(merged["s.wav"].second, contents(archive("one.kqp"))["s.wav"].second);
  EXPECT_EQ(merged["b.txt"].second, bytes("second archive"));
  EXPECT_EQ(merged["b.txt"].first.CompType, CT_XOR);
  EXPECT_EQ(ReadKqpDirectoryFile(archive("merged.kqp").string()).Trailer.ExtraInfo.Password,
            "merged");

  // A source that cannot be read fails the save and keeps the old file.
  const Bytes before = read_file(archive("merged.kqp"));
  // The bad entry comes last, so the failure strikes after good entries have been handled.
  entries.push_back({entries[0].Item, archive("missing.kqp").string()});
  EXPECT_THROW(SaveKqp(archive("merged.kqp").string(), entries, info), KqpError);
  // The missing source is taken out again so that the next error can only come from the position,
  // 1 GiB into an archive of a few KiB.
  entries.pop_back();
  TPakItem past = entries[0].Item;
  past.Pos = 1 << 30;
  entries.push_back({past, archive("one.kqp").string()});
  EXPECT_THROW(SaveKqp(archive("merged.kqp").string(), entries, info), KqpError);
  // One comparison covers both failed saves, as either one could have damaged the file.
  EXPECT_EQ(read_file(archive("merged.kqp")), before);
}

TEST(KqpWriterRecords, TrailerLayoutAndLimits) {
  TExtraInfo info;
  info.Password = "abc";
  std::vector<uint8_t> t = BuildKQP3Trailer(info, {3, 5, 0x43});
  // Tag and version take 6 bytes, the second tag 4, the two numbers 1 each, the password length 2,
  // the password 3 and the last byte 1: 18 in all.
  ASSERT_EQ(t.size(), 6u + 4 + 1 + 1 + 2 + 3 + 1);
  // The literal is split because a hex escape takes every hex digit that follows: in "\x00EIH3"
  // the E would become part of the escape. The 03 00 near its end is the password length, low byte
  // first.
  EXPECT_EQ(std::memcmp(t.data(), "KQP3\x01\x00" "EIH3\x03\x05\x03\x00", 14), 0);
  EXPECT_EQ(std::string(t.begin() + 14, t.begin() + 17), TQuillEncryptionType(3, 5).Encrypt("abc"));
  EXPECT_EQ(t.back(), 0x43);

  // 41 characters is the longest password accepted: 15 fixed bytes plus 41 make 56. One more must
  // throw.
  info.Password = std::string(41, 'x');
  EXPECT_EQ(BuildKQP3Trailer(info, {}).size(), 56u);
  info.Password += 'x';
  EXPECT_THROW(BuildKQP3Trailer(info, {}), Exception);

  // The values are random, so many draws are checked. The low bit of OfficialByte carries the flag
  // and the other bits vary.
  for (int i = 0; i < 200; ++i) {
    KqpTrailerParams on = RandomTrailerParams(true), off = RandomTrailerParams(false);
    ASSERT_TRUE(on.Num1 >= 2 && on.Num1 <= 6 && on.Num2 >= 2 && on.Num2 <= 6);
    ASSERT_EQ(on.OfficialByte & 1, 1);
    ASSERT_EQ(off.OfficialByte & 1, 0);
    ASSERT_LE(off.OfficialByte, 253);
  }
}

TEST(KqpWriterRecords, EntryNamesLoseTheirBaseAndAreCut) {
  // The base is compared without regard to case, yet the rest of the name keeps its own. A path
  // outside the base stays whole, and a name is cut to 127 characters.
  EXPECT_EQ(KqpEntryName("C:\\Game\\Data\\x.txt", "c:\\game\\"), "Data\\x.txt");
  EXPECT_EQ(KqpEntryName("D:\\other\\x.txt", "c:\\game\\"), "D:\\other\\x.txt");
  EXPECT_EQ(KqpEntryName("\\b\\" + std::string(200, 'n'), "\\b\\").size(), 127u);
}

TEST(KqpWriterRecords, DirectoryRoundTripsThroughTheReader) {
  std::vector<TPakItem> items(3);
  for (int i = 0; i < 3; ++i) {
    items[size_t(i)].Sign = kPakItemSign;
    items[size_t(i)].CompType = CT_None;
    // The entries lie end to end at 0, 10 and 20, filling the 30 data bytes, and the directory
    // follows directly after them.
    items[size_t(i)].Pos = i * 10;
    items[size_t(i)].Size = 10;
    items[size_t(i)].OrigSize = 10;
    items[size_t(i)].FileName = "f" + std::to_string(i);
  }
  Bytes file(30, 'x');
  Bytes dir = BuildKqpDirectory(items);
  file.insert(file.end(), dir.begin(), dir.end());
  KqpMemorySource src(file);
  KqpDirectory d = ReadKqpDirectory(src, "mem");
  ASSERT_EQ(d.Files.size(), 3u);
  // Each record unpacks to 152 bytes, so three give 456, however short the names are.
  EXPECT_EQ(d.Header.NormSize, 3 * 152);
  EXPECT_EQ(d.Files[2].FileName, "f2");
  EXPECT_EQ(d.Files[2].Pos, 20);
}

}  // namespace
}  // namespace foundation
