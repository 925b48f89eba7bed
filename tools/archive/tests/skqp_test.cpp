/*
 * Packs small folders built in temporary directories with TKQP and checks the archives through the
 * foundation readers. Tree makes the source files and holds the kind expected for each entry;
 * expect_reads_back joins that table with the directory read from the archive and with the bytes
 * Reader fetches. The failure tests first pack a good folder, then spoil the source, pack again
 * and compare the archive's bytes with the earlier ones. Progress callbacks let some tests look at
 * the workers, or change the source, while Make is running. The sound files come from the sox
 * command, so it has to be installed.
 */
#include "tools/archive/skqp.h"

#include "foundation/kqp.h"
#include "foundation/pak.h"
#include "platform/fs.h"
#include "testing/files.h"
#include "tools/archive/swav.h"
#include "tools/archive/tests/test_util.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <map>
#include <random>

namespace archive {
namespace {

using namespace archive::test;
using foundation::TPakItem;

// The temporary files of writers left in a folder.
std::vector<std::string> temp_files(const fs::path& dir) {
  // Looks at this folder alone, not its subfolders, which is enough because an archive's temporary
  // file is made beside the archive.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (platform::is_temp_name(e.path().filename().string())) names.push_back(e.path().filename().string());
  return names;
}

// The stored bytes the packer makes of a file in one call: zlib at level 9
// with the checksum step when that is shorter, else the file.
std::vector<uint8_t> one_call_form(const std::vector<uint8_t>& file, foundation::TPakFileCompType& kind) {
  // compressBound gives the worst-case length, so compress2 cannot run out of room; the call then
  // overwrites n with the real length.
  uLongf n = compressBound(uLong(file.size()));
  std::vector<uint8_t> z(n);
  // data() of an empty vector may be null, so zlib gets the address of a dummy byte together with
  // length 0.
  static const uint8_t none = 0;
  EXPECT_EQ(compress2(z.data(), &n, file.empty() ? &none : file.data(), uLong(file.size()), 9), Z_OK);
  z.resize(n);
  // Equal length counts as no gain. The lengths are compared before the checksum step, so that
  // step has no say in the choice.
  if (z.size() < file.size()) {
    foundation::ZlibChecksumStep(z);
    kind = foundation::CT_ZLIB;
    return z;
  }
  // An empty file ends here too, since even an empty zlib stream takes 8 bytes.
  kind = foundation::CT_None;
  return file;
}

TEST(KqpPacker, SplitsTheEntriesAmongTheWorkers) {
  struct Case {
    int count;
    std::vector<int> shares;
  } cases[] = {
      {20, {2, 2, 2, 2, 2, 2, 2, 6}},
      {4, {0, 0, 0, 0, 0, 0, 0, 4}},   // the share 0.5 rounds to 0
      {12, {2, 2, 2, 2, 2, 2, 0, 0}},  // 1.5 rounds to 2; the rest runs out
      {13, {2, 2, 2, 2, 2, 2, 1, 0}},  // the share shrinks to what is left
      {8, {1, 1, 1, 1, 1, 1, 1, 1}},
      {0, {0, 0, 0, 0, 0, 0, 0, 0}},
      {101, {13, 13, 13, 13, 13, 13, 13, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(TKQP::SplitShares(c.count, 8), c.shares);
  }
  // A single worker is also the last one, so it takes everything.
  EXPECT_EQ(TKQP::SplitShares(5, 1), std::vector<int>{5});
}

// A folder tree with every kind of file the packer meets.
struct Tree {
  // The files are chosen so that each rule of the packer decides at least one entry; the outcomes
  // stand in kinds below, and a new file here needs a line there unless the packer skips it.
  explicit Tree(const fs::path& root) : root(root) {
    std::string text;
    // Seven different lines repeated 200 times shrink well, which makes this the one zlib entry of
    // the tree.
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i % 7) + " of some text\r\n";
    write_text(root / "a.txt", text);
    // A fixed seed gives the same noise in every run. Random bytes do not shrink, so the file is
    // stored as it is.
    std::mt19937 rng(7);
    std::vector<uint8_t> noise(100000);
    for (auto& b : noise) b = uint8_t(rng());
    write_file(root / "sub" / "bin.dat", noise);
    write_file(root / "empty", {});
    // Both spellings of this name are missing from kinds, so packing either one breaks the entry
    // count.
    write_text(root / "Thumbs.db", "thumbnails");
    write_text(root / "sub" / "deeper" / "THUMBS.DB", "thumbnails");
    write_text(root / "sub" / "deeper" / "c.txt", "c");
    // The name is UTF-8 on disk, where the accented letter takes two bytes; in the archive it is
    // the single Windows-1252 byte E9.
    write_text(root / "caf\xC3\xA9.txt", "accented name");
    write_text(root / "bad.wav", "not a wave file at all");
    sox(root / "s.wav", "-r 22050 -c 1 -b 16", "0.4 sine 300-3000 vol 0.6");
    sox(root / "LOUD.WAV", "-r 11025 -c 2 -b 16", "0.3 sine 500 vol 0.6");
    // Eight-bit samples are not coded, though the entry still gets the sound kind. The same holds
    // for the file under effects.
    sox(root / "snd8.wav", "-r 8000 -c 1 -b 8", "0.2 sine 440");
    sox(root / "sub" / "effects" / "e.wav", "-r 22050 -c 2 -b 16", "0.2 sine 440");
    // A copy of s.wav that differs just by its cue chunk, so the different outcome in kinds comes
    // from the loop markers alone.
    std::vector<uint8_t> cued = read_file(root / "s.wav");
    add_cue(cued, {100, 50});
    write_file(root / "loop.wav", cued);
  }
  // Needed after the build to find the source file that belongs to an entry name.
  fs::path root;
  // Entry name -> (kind, coded) expected.
  std::map<std::string, std::pair<foundation::TPakFileCompType, int>> kinds = {
      {"a.txt", {foundation::CT_ZLIB, 0}},
      {"bad.wav", {foundation::CT_None, 0}},
      {"caf\xE9.txt", {foundation::CT_None, 0}},  // zlib output of a short text is longer
      {"empty", {foundation::CT_None, 0}},
      {"LOUD.WAV", {foundation::CT_ADPCM, 1}},
      {"loop.wav", {foundation::CT_ADPCM, 0}},
      {"s.wav", {foundation::CT_ADPCM, 1}},
      {"snd8.wav", {foundation::CT_ADPCM, 0}},
      {"sub\\bin.dat", {foundation::CT_None, 0}},
      {"sub\\deeper\\c.txt", {foundation::CT_None, 0}},
      {"sub\\effects\\e.wav", {foundation::CT_ADPCM, 0}},
  };
};

// Reads an archive through the game's archive layer.
struct Reader {
  // The archive layer is given the path without its extension, so ".kqp" is cut off before the
  // path is converted.
  explicit Reader(const fs::path& kqp) {
    fs::path stem = kqp;
    stem.replace_extension();
    pak = std::make_unique<foundation::TPak>("PakFile", "", "|" + foundation::PakGamePath(stem.string()));
  }
  // A missing entry is recorded as a failure and read as empty, so the caller can go on to its
  // other checks.
  std::vector<uint8_t> read(const std::string& name) {
    auto bytes = pak->GetMemAndReadFile(name);
    EXPECT_TRUE(bytes.has_value()) << name;
    return bytes ? *bytes : std::vector<uint8_t>{};
  }
  std::unique_ptr<foundation::TPak> pak;
};

// Checks every entry against its source file.
void expect_reads_back(const fs::path& kqp, const Tree& tree) {
  // A failed ASSERT leaves just this helper; the calling test continues with its own checks.
  foundation::KqpDirectory dir = foundation::ReadKqpDirectoryFile(kqp.string());
  ASSERT_TRUE(dir.Opened);
  // The loop below looks at packed entries, so a source file that was left out shows up here, in
  // the count.
  ASSERT_EQ(dir.Files.size(), tree.kinds.size());
  Reader game(kqp);
  for (const TPakItem& it : dir.Files) {
    SCOPED_TRACE(it.FileName);
    auto want = tree.kinds.find(it.FileName);
    ASSERT_NE(want, tree.kinds.end());
    EXPECT_EQ(it.CompType, want->second.first);
    EXPECT_EQ(it.Sign, foundation::kPakItemSign);
    // Turns the entry name back into a host path: Windows-1252 becomes UTF-8 and backslashes
    // become slashes, so sub\deeper\c.txt is looked up as sub/deeper/c.txt under the root.
    std::string host = foundation::cp1252_to_utf8(it.FileName);
    std::replace(host.begin(), host.end(), '\\', '/');
    fs::path src = tree.root / host;
    std::vector<uint8_t> orig = read_file(src);
    // For sounds too this is the length of the whole source file, extra chunks included, not of
    // the WAV that is rebuilt on reading.
    EXPECT_EQ(it.OrigSize, int32_t(orig.size()));
    auto mtime = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<
        std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(fs::last_write_time(src))));
    // DOS times count seconds in steps of two, so an exact match cannot be asked for.
    EXPECT_LE(std::abs(double(foundation::DosDateTimeToTime(it.Time) - mtime)), 2.0);

    if (orig.empty()) {  // the game reads an empty entry as nothing
      // Starting at -1 shows that the call itself wrote the 0.
      int32_t size = -1;
      EXPECT_FALSE(game.pak->GetMemAndReadFile_RS(it.FileName, size));
      EXPECT_EQ(size, 0);
      continue;
    }
    std::vector<uint8_t> got = game.read(it.FileName);
    if (it.CompType != foundation::CT_ADPCM) {
      EXPECT_EQ(got, orig);
      continue;
    }
    // A sound entry reads back as a canonical WAV file of its samples.
    TWavData w = ReadWav(orig.data(), orig.size());
    ASSERT_TRUE(w.Valid);
    ASSERT_GE(got.size(), 44u);
    // Bytes 20 to 35 hold the 16-byte PCM format, which must survive unchanged; the samples of a
    // canonical header start at byte 44.
    EXPECT_EQ(std::memcmp(got.data() + 20, orig.data() + 20, 16), 0);
    std::vector<uint8_t> pcm(got.begin() + 44, got.end());
    if (want->second.second) {
      // The coder rounds the sample data down, so a few bytes may be missing at the end, but none
      // may be added. The coding loses precision, so the samples are judged by their noise over
      // the part that came back.
      ASSERT_LE(pcm.size(), w.Data.size());
      EXPECT_GE(pcm.size() + 8, w.Data.size());
      EXPECT_GT(snr_db(w.Data.data(), pcm.data(), pcm.size()), 20.0);
    } else {
      // An uncoded sound keeps its samples bit for bit.
      EXPECT_EQ(pcm, w.Data);
    }
  }
}

TEST(KqpPacker, PacksAFolderTreeThatTheGameReadsBack) {
  zarn_testing::TempFolder tmp;
  Tree tree(tmp / "src");
  fs::path kqp = tmp / "out.kqp";
  // Holds the (done, total) pair of every progress call, checked once the archive has been read
  // back.
  std::vector<std::pair<int, int>> passes;
  TKQP packer([&](const TKQP& k, int done, int total) {
    passes.emplace_back(done, total);
    EXPECT_EQ(k.WorkerCount(), 8);
  });
  packer.Make(kqp.string(), (tmp / "src").string());
  expect_reads_back(kqp, tree);

  // The directory keeps the walk's order: names without regard to case,
  // each folder entered where it is met.
  foundation::KqpDirectory dir = foundation::ReadKqpDirectoryFile(kqp.string());
  std::vector<std::string> order;
  for (const TPakItem& it : dir.Files) order.push_back(it.FileName);
  // A plain byte-wise sort would put LOUD.WAV first; here it follows loop.wav because o comes
  // before u. The files of sub come in one run, with its own subfolders sorted among them.
  EXPECT_EQ(order, (std::vector<std::string>{"a.txt", "bad.wav", "caf\xE9.txt", "empty",
                                             "loop.wav", "LOUD.WAV", "s.wav", "snd8.wav",
                                             "sub\\bin.dat", "sub\\deeper\\c.txt",
                                             "sub\\effects\\e.wav"}));
  // Empty files are stored as they are.
  for (const TPakItem& it : dir.Files)
    if (it.FileName == "empty") {
      // A zlib stream would have a length above 0 even for no input.
      EXPECT_EQ(it.Size, 0);
    }
  // The trailer: KQP3 version 0, EIH3, not official.
  EXPECT_EQ(dir.Trailer.Kind, foundation::KqpTrailerKind::KQP3);
  EXPECT_EQ(dir.Trailer.SPakHeaderv2.Version, 0);
  EXPECT_EQ(std::string(dir.Trailer.ExtraHeader.ID, 4), "EIH3");
  EXPECT_FALSE(dir.Trailer.ExtraInfo.IsOfficial);
  EXPECT_FALSE(dir.Trailer.ExtraInfo.UsesPassword);

  ASSERT_FALSE(passes.empty());
  // The last call must report the finished state, 11 of 11, and not stop one step short.
  EXPECT_EQ(passes.back(), std::make_pair(11, 11));
  for (auto [done, total] : passes) EXPECT_LE(done, total);

  // A second object opens the archive, so these values come from the file and not from what Make
  // left in memory.
  TKQP info;
  info.Open(kqp.string());
  EXPECT_EQ(info.Header.Vers, 5);
  EXPECT_EQ(info.Header.Num, 11);
  EXPECT_EQ(info.Items.size(), 11u);
}

TEST(KqpPacker, GivesEachWorkerItsShare) {
  zarn_testing::TempFolder tmp;
  for (int i = 0; i < 20; ++i) write_text(tmp / "src" / ("f" + std::to_string(100 + i)), "x");
  // Cleared and filled again at each progress call, so after Make it holds the counts seen by the
  // last one.
  std::vector<int> assigned;
  TKQP packer([&](const TKQP& k, int, int) {
    assigned.clear();
    for (int w = 0; w < k.WorkerCount(); ++w) assigned.push_back(k.Worker(w).Count());
  });
  packer.Make((tmp / "out.kqp").string(), (tmp / "src").string());
  // The same split as SplitShares(20, 8), this time seen on the running workers.
  EXPECT_EQ(assigned, (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 6}));
  // The workers stay readable after Make has returned, and by then none may have work left.
  for (int w = 0; w < packer.WorkerCount(); ++w) {
    EXPECT_TRUE(packer.Worker(w).Finished());
    EXPECT_EQ(packer.Worker(w).FinishedCount(), packer.Worker(w).Count());
  }
  EXPECT_EQ(foundation::ReadKqpDirectoryFile((tmp / "out.kqp").string()).Files.size(), 20u);
}

// The archive is written into the folder being packed. The second run finds the first run's
// out.kqp there, and a packer that took it in would show three entries.
TEST(KqpPacker, NeverPacksItsOwnArchive) {
  zarn_testing::TempFolder tmp;
  write_text(tmp / "a.txt", "a");
  write_text(tmp / "b.txt", "b");
  fs::path kqp = tmp / "out.kqp";
  for (int run = 0; run < 2; ++run) {
    TKQP packer;
    packer.Make(kqp.string(), tmp.path().string());
    foundation::KqpDirectory dir = foundation::ReadKqpDirectoryFile(kqp.string());
    ASSERT_EQ(dir.Files.size(), 2u) << "run " << run;
    EXPECT_EQ(dir.Files[0].FileName, "a.txt");
    EXPECT_EQ(dir.Files[1].FileName, "b.txt");
  }
  EXPECT_TRUE(temp_files(tmp.path()).empty());
}

TEST(KqpPacker, FailuresNameTheFileAndKeepTheOldArchive) {
  struct Case {
    const char* what;
    // Spoils a source folder that was packed without error a moment before.
    std::function<void(const fs::path& src)> make;
    // Compared as UTF-8. In the Windows-1252 case the three bytes of one unmappable character must
    // appear as a single question mark.
    std::string expect;  // part of the message
  } cases[] = {
      {"a name longer than 127 characters",
       [](const fs::path& src) { write_text(src / "d" / (std::string(126, 'n') + ".x"), "x"); },
       "127 characters"},
      {"a name with no Windows-1252 form",
       [](const fs::path& src) { write_text(src / "\xE6\x97\xA5.txt", "x"); }, "src/?.txt"},
      {"a link to nothing",
       [](const fs::path& src) { fs::create_symlink(src / "nowhere", src / "dangling.txt"); },
       "dangling.txt"},
      {"a folder that is not there", [](const fs::path& src) { fs::remove_all(src); },
       "src/ (" + std::string(std::strerror(ENOENT)) + ")"},
      {"a folder whose name fills an entry name",
       [](const fs::path& src) {
         fs::path deep = src;
         for (int i = 0; i < 40; ++i) deep /= "folder" + std::to_string(i);  // 315 characters
         write_text(deep / "x.txt", "x");
       },
       "folder0\\folder1\\folder2\\folder3\\folder4\\folder5\\folder6\\folder7\\folder8\\"
       "folder9\\folder10\\folder11\\folder12\\folder13\\folder14\\folder15\\, "
       "leaves no room"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zarn_testing::TempFolder tmp;
    // The archive lies beside the source folder, so removing or filling that folder does not touch
    // it.
    fs::path kqp = tmp / "out.kqp";
    write_text(tmp / "src" / "ok.txt", "fine");
    // This first run must succeed; it makes the archive that the failing run has to leave alone.
    TKQP().Make(kqp.string(), (tmp / "src").string());
    const std::vector<uint8_t> old = read_file(kqp);
    c.make(tmp / "src");
    try {
      TKQP().Make(kqp.string(), (tmp / "src").string());
      ADD_FAILURE() << "no error";
    } catch (const foundation::Exception& e) {
      // Messages carry names in Windows-1252, so they are converted before the search.
      EXPECT_NE(foundation::cp1252_to_utf8(e.message()).find(c.expect), std::string::npos)
          << e.message();
    }
    // Comparing all bytes also catches an archive that was rewritten in part or cut short.
    EXPECT_EQ(read_file(kqp), old);
    EXPECT_TRUE(temp_files(tmp.path()).empty());
  }
}

// Both pairs are distinct files on a host with case-sensitive names and backslashes allowed in
// them, which this test needs. In the archive, where case is ignored and the backslash separates
// folders, each pair falls on one name.
TEST(KqpPacker, RefusesTwoFilesOfOneNameInTheArchive) {
  struct Case {
    const char* what;
    std::string first, second;  // host paths under the source folder; the walk meets first before second
    std::string name;
  } cases[] = {
      {"letter case", "A.txt", "a.txt", "a.txt"},
      {"a backslash in a file name", "back/slash.txt", "back\\slash.txt", "back\\slash.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zarn_testing::TempFolder tmp;
    const fs::path kqp = tmp / "out.kqp", src = tmp / "src";
    write_text(src / "ok.txt", "fine");
    TKQP().Make(kqp.string(), src.string());
    const std::vector<uint8_t> old = read_file(kqp);
    write_text(src / c.first, "one");
    write_text(src / c.second, "two");
    try {
      TKQP().Make(kqp.string(), src.string());
      ADD_FAILURE() << "no error";
    } catch (const foundation::Exception& e) {
      // The whole message is fixed: the file met later is the one refused, the earlier one is
      // named as the reason, and the entry name at the end has the later file's spelling.
      EXPECT_EQ(e.message(), "Cannot pack " + (src / c.second).string() + ": " + (src / c.first).string() +
                                 " has the same name in the archive, " + c.name + " (letter case ignored)");
    }
    EXPECT_EQ(read_file(kqp), old);
    EXPECT_TRUE(temp_files(tmp.path()).empty());
  }
}

TEST(KqpPacker, AnUnreadableFileStopsTheWorkersAndKeepsTheOldArchive) {
  zarn_testing::TempFolder tmp;
  // The names run from f10 to f39, so f25, removed below, has files before and after it.
  for (int i = 0; i < 30; ++i) write_text(tmp / "src" / ("f" + std::to_string(10 + i)), "data");
  fs::path kqp = tmp / "out.kqp";
  TKQP().Make(kqp.string(), (tmp / "src").string());
  const std::vector<uint8_t> old = read_file(kqp);
  // A file that vanishes between the walk and its read: the workers' reads
  // are served only from the first pass of the loop on.
  bool removed = false;
  // The flag records whether the removal worked, so a later call tries again only if it did not.
  TKQP packer([&](const TKQP&, int, int) {
    if (!removed) removed = fs::remove(tmp / "src" / "f25");
  });
  try {
    packer.Make(kqp.string(), (tmp / "src").string());
    ADD_FAILURE() << "no error";
  } catch (const foundation::Exception& e) {
    EXPECT_NE(e.message().find("f25"), std::string::npos) << e.message();
  }
  // Without this, an error raised before any progress call could pass for the one wanted.
  EXPECT_TRUE(removed);
  // The packer is declared outside the try block so that its workers can be inspected after the
  // throw; none may still be busy.
  for (int w = 0; w < packer.WorkerCount(); ++w) EXPECT_TRUE(packer.Worker(w).Finished());
  EXPECT_EQ(read_file(kqp), old);
}

TEST(KqpPacker, LargeFilesAreStreamedInTheOneCallForm) {
  // Sizes around the piece the workers read and stream; text, noise (whose
  // stream comes out longer than the file) and a mix.
  const size_t piece = TKQP::kPiece;
  // Sizes just below, at and above one piece, and whole multiples of it, are where a loop over
  // pieces can lose or repeat its last step.
  struct Case {
    size_t size;
    int kind;  // 0 text, 1 noise, 2 text then noise
  } cases[] = {{piece - 1, 0}, {piece, 1},     {piece + 1, 2},     {3 * piece, 1},
               {4 * piece + 5, 0}, {5 * piece + 3, 2}, {6 * piece, 0}};
  zarn_testing::TempFolder tmp;
  std::map<std::string, std::vector<uint8_t>> files;
  std::mt19937 rng(11);
  int n = 0;
  for (const Case& c : cases) {
    std::vector<uint8_t> data(c.size);
    for (size_t i = 0; i < c.size; ++i) {
      // In the mixed kind the first third is text, so the data stops shrinking partway through the
      // stream.
      const bool noise = c.kind == 1 || (c.kind == 2 && i >= c.size / 3);
      // The 21-character phrase repeats, and every 9000 bytes its letters move up by one, for five
      // variants in turn. At i = 9000 the index is 12, an e, which is written as f.
      data[i] = noise ? uint8_t(rng()) : uint8_t("words of a text file "[i % 21] + (i / 9000) % 5);
    }
    const std::string name = "f" + std::to_string(n++) + ".bin";
    write_file(tmp / "src" / name, data);
    // Moved only after the file has been written, as data is empty from here on.
    files[name] = std::move(data);
  }
  fs::path kqp = tmp / "out.kqp";
  TKQP().Make(kqp.string(), (tmp / "src").string());
  foundation::KqpDirectory dir = foundation::ReadKqpDirectoryFile(kqp.string());
  ASSERT_EQ(dir.Files.size(), files.size());
  foundation::KqpFileSource src(kqp.string());
  for (const TPakItem& it : dir.Files) {
    SCOPED_TRACE(it.FileName);
    const std::vector<uint8_t>& file = files.at(it.FileName);
    // Set by one_call_form on both of its paths, so it needs no starting value.
    foundation::TPakFileCompType kind;
    std::vector<uint8_t> want = one_call_form(file, kind);
    std::vector<uint8_t> stored;
    // Fetches the bytes as they lie in the archive, before decoding, since the claim is about the
    // stored form and not just the content.
    ASSERT_TRUE(foundation::ReadStoredBytes(src, it, stored));
    EXPECT_EQ(it.CompType, kind);
    EXPECT_EQ(it.OrigSize, int32_t(file.size()));
    // A plain truth check keeps a mismatch to two lengths in the output.
    EXPECT_TRUE(stored == want) << stored.size() << " bytes, " << want.size() << " wanted";
    EXPECT_EQ(foundation::DecodeEntry(it, stored), file);
  }
  // No entry overlaps another.
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (const TPakItem& it : dir.Files) spans.emplace_back(it.Pos, it.Pos + it.Size);
  // Once the spans are sorted by start, comparing neighbours is enough. A span ends one past its
  // last byte, so touching spans are fine.
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i) EXPECT_LE(spans[i - 1].second, spans[i].first);
}

TEST(KqpPacker, EachRealFolderIsWalkedOnce) {
  // Two links per level to the next level, sixteen levels deep, and a link
  // back to the top at the bottom: one copy of the file.
  zarn_testing::TempFolder tmp;
  fs::path level = tmp / "src";
  fs::create_directories(level);
  // Each level can be entered by three names, so a walk that followed them all would take 3^16,
  // about 43 million, routes to the one file.
  for (int i = 0; i < 16; ++i) {
    fs::create_directory(level / "real");
    fs::create_directory_symlink(level / "real", level / "x");
    fs::create_directory_symlink(level / "real", level / "y");
    level /= "real";
  }
  write_text(level / "leaf.txt", "abc");
  // This closes a cycle, in which a walk without a record of visited folders would not end by
  // itself.
  fs::create_directory_symlink(tmp / "src", level / "top");
  const auto start = std::chrono::steady_clock::now();
  TKQP().Make((tmp / "out.kqp").string(), (tmp / "src").string());
  // A wide limit, meant to catch the explosion of routes and not to measure speed.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  foundation::KqpDirectory dir = foundation::ReadKqpDirectoryFile((tmp / "out.kqp").string());
  ASSERT_EQ(dir.Files.size(), 1u);
  std::string name;
  // The route through real is the one kept; that name sorts before x and y. Sixteen times 5
  // characters plus leaf.txt makes 88, within the limit on names.
  for (int i = 0; i < 16; ++i) name += "real\\";
  EXPECT_EQ(dir.Files[0].FileName, name + "leaf.txt");
}

TEST(KqpPacker, LeftoverTemporaryFilesAreNotPacked) {
  zarn_testing::TempFolder tmp;
  write_text(tmp / "a.txt", "a");
  std::string temp;
  // The name comes from the same helper family that temp_files asks, so the file looks like one
  // left by another writer of this archive.
  std::FILE* f = platform::create_temp_beside((tmp / "out.kqp").string(), temp);
  ASSERT_NE(f, nullptr);
  std::fputs("a half-written archive of a killed run", f);
  std::fclose(f);
  TKQP().Make((tmp / "out.kqp").string(), tmp.path().string());
  foundation::KqpDirectory dir = foundation::ReadKqpDirectoryFile((tmp / "out.kqp").string());
  ASSERT_EQ(dir.Files.size(), 1u);
  EXPECT_EQ(dir.Files[0].FileName, "a.txt");
  EXPECT_EQ(temp_files(tmp.path()).size(), 1u);  // the other writer's file is left alone
}

// A folder text of two characters makes Make return quietly. This differs from a longer path to a
// missing folder, which throws; a throw here would fail the test.
TEST(KqpPacker, AShortFolderTextWritesNothing) {
  zarn_testing::TempFolder tmp;
  fs::path kqp = tmp / "out.kqp";
  TKQP().Make(kqp.string(), "ab");
  EXPECT_FALSE(fs::exists(kqp));
}

}  // namespace
}  // namespace archive
