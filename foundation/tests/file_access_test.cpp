/*
 * Checks reading files through archives, folders and the layers built from them. The first tests
 * work on a single TPak: handles, whole-entry reads, unpacking and saving to disk. LayersTest then
 * sets up mod, community and main layers that hold the same names with different contents, so the
 * text returned shows which layer answered. The loader tests follow a path through macro
 * expansion, the layers, the sounds and the disk. The last tests cover size texts, wide strings
 * and folder deletion. Layers, language and editor switches are global, so TearDown resets them.
 */
#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/kqp.h"
#include "foundation/kqp_writer.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/sfilehandler.h"
#include "platform/fs.h"
#include "platform/sysinfo.h"
#include "testing/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;
using namespace foundation;

namespace {

// Holds the plain contents; write_kqp does the packing that kind asks for.
struct FaEntry {
  std::string name;
  std::string data;
  TPakFileCompType kind = CT_None;
};

std::string fa_text(const std::optional<std::vector<uint8_t>>& b) {
  return b ? std::string(b->begin(), b->end()) : std::string("<none>");
}

// Reads from the current position, not from the start, which lets a test seek first and check the
// rest.
std::string stream_text(const TKQStream& s) {
  if (!s) return "<none>";
  return std::string(std::istreambuf_iterator<char>(*s), {});
}

void fa_write_host(const fs::path& p, std::string_view data) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << data;
}

// A packed DOS time: year since 1980, month, day, hour, minute and half seconds, from the top bits
// down. The 13 therefore means 26 seconds, and odd seconds cannot be stored.
constexpr uint32_t kEntryTime = (uint32_t(2019 - 1980) << 25) | (3u << 21) | (14u << 16) | (15u << 11) | (9u << 5) | 13u;

class FileAccessTest : public ::testing::Test {
 protected:
  // PakInit follows the switch of game directory, so that paths built from PakExeDir point into
  // root_.
  void SetUp() override {
    saved_game_dir_ = platform::game_dir();
    platform::set_game_dir(root_.string());
    PakInit();
  }
  void TearDown() override {
    GamePak.reset();
    GamePak_Dir.reset();
    CommunityMapPak.reset();
    Editor_Dir.reset();
    FacePak.reset();
    SoundPak.reset();
    SoundPak_Dir.reset();
    UseMod = false;
    ModDir.clear();
    UseEditor = false;
    LangSignature.clear();
    LangSignature2.clear();
    ProfilePathProc = nullptr;
    platform::set_game_dir(saved_game_dir_);
  }

  // OrigSize is taken from the plain data before packing, so a ZLIB entry records its unpacked
  // length while the stored bytes are fewer. XOR works in place and keeps the length.
  void write_kqp(const std::string& file, const std::vector<FaEntry>& entries) {
    fs::path host = root_ / file;
    fs::create_directories(host.parent_path());
    KqpWriter w(host.string(), file);
    for (const FaEntry& e : entries) {
      TPakItem it;
      it.Sign = kPakItemSign;
      it.CompType = e.kind;
      it.FileName = e.name;
      it.OrigSize = int32_t(e.data.size());
      it.Time = kEntryTime;
      std::vector<uint8_t> bytes(e.data.begin(), e.data.end());
      if (e.kind == CT_ZLIB) bytes = EncodeZlibEntry(bytes);
      if (e.kind == CT_XOR) XorWithSeq(bytes);
      w.Add(it, bytes);
    }
    w.Finish(TExtraInfo{});
  }

  zarn_testing::TempFolder root_{"zarn_fa_"};
  std::string saved_game_dir_;
};

// ---- Handles ------------------------------------------------------------------

TEST_F(FileAccessTest, HandlesReadAndSeekInsideTheEntry) {
  // The neighbours hold X and Y, so a read that strayed outside a.txt would show up in the text.
  write_kqp("Data1.kqp", {{"before.bin", "XXXX"}, {"a.txt", "0123456789"}, {"after.bin", "YYYY"}});
  TPak pak("GamePak", "", "Data1");
  int32_t h = pak.VFS.FileOpen("A.TXT");
  ASSERT_GE(h, 1000000);
  EXPECT_EQ(pak.VFS.GetFileSize(h), 10);
  char buf[32] = {};
  EXPECT_EQ(pak.VFS.FileRead(h, buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "0123");
  // Origin 1 counts from the current position: 4 bytes were read, and 2 more give 6. Of the 10
  // bytes 4 are left, so a request for 32 returns 4. Origin 2 counts from the end.
  EXPECT_EQ(pak.VFS.FileSeek(h, 2, 1), 6);
  EXPECT_EQ(pak.VFS.FileRead(h, buf, 32), 4);  // never past the entry
  EXPECT_EQ(std::string(buf, 4), "6789");
  EXPECT_EQ(pak.VFS.FileSeek(h, 0, 2), 10);
  EXPECT_EQ(pak.VFS.FileRead(h, buf, 32), 0);
  EXPECT_EQ(pak.VFS.FileSeek(h, -20, 1), -10);  // positions are not limited...
  EXPECT_EQ(pak.VFS.FileRead(h, buf, 4), 0);    // ...but reads stay inside the entry
  // An unknown origin is refused with -1. The position of -10 just above is a valid result, so
  // callers cannot treat every negative value as failure.
  EXPECT_EQ(pak.VFS.FileSeek(h, 0, 7), -1);
  EXPECT_EQ(pak.VFS.FileRead(h, buf, 0), 0);
  // A second open of the same entry gets its own handle, the next number up.
  int32_t h2 = pak.VFS.FileOpen("a.txt");
  EXPECT_EQ(h2, h + 1);
  pak.VFS.FileClose(h);
  pak.VFS.FileClose(h2);
  pak.VFS.FileClose(h2);  // unknown handles are ignored
  // A closed handle reads 0 bytes, the same as at the end of an entry; only the size and seek
  // calls report it with -1.
  EXPECT_EQ(pak.VFS.FileRead(h, buf, 4), 0);
  EXPECT_EQ(pak.VFS.GetFileSize(h), -1);
  EXPECT_EQ(pak.VFS.FileSeek(h, 0, 0), -1);
  EXPECT_EQ(pak.VFS.FileOpen("missing.txt"), -1);
  // ActivePPI tracks entries in use, and closing the handles must leave it empty.
  EXPECT_TRUE(pak.ActivePPI.empty());
  EXPECT_GT(pak.VFS.FileOpen("after.bin"), h2);  // numbers only grow
}

// A plain open raises on packed entries, since its reads would return packed bytes.
// CalledFromGMARF allows the open for a caller that does the unpacking itself.
TEST_F(FileAccessTest, PackedEntriesOpenOnlyForWholeEntryReaders) {
  write_kqp("Data1.kqp", {{"z.txt", std::string(500, 'z'), CT_ZLIB}, {"x.txt", "secret", CT_XOR}});
  TPak pak("GamePak", "", "Data1");
  try {
    pak.VFS.FileOpen("z.txt");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "VFS.FileOpen not supported on compressed/crypted files (z.txt)");
  }
  EXPECT_THROW(pak.VFS.FileOpen("x.txt"), Exception);
  EXPECT_TRUE(pak.ActivePPI.empty());  // the failed opens gave their entries back

  int32_t h = pak.VFS.FileOpen("z.txt", CalledFromGMARF);
  ASSERT_GT(h, 0);
  // The size given here is the stored one, below the 500 bytes of the unpacked text.
  std::vector<uint8_t> packed(size_t(pak.VFS.GetFileSize(h)));
  EXPECT_EQ(pak.VFS.FileRead(h, packed.data(), int32_t(packed.size())), int32_t(packed.size()));
  pak.VFS.FileClose(h);
  EXPECT_LT(packed.size(), 500u);
  // The whole-entry readers unpack by themselves, ZLIB and XOR alike.
  EXPECT_EQ(fa_text(pak.GetMemAndReadFile("z.txt")), std::string(500, 'z'));
  EXPECT_EQ(fa_text(pak.GetMemAndReadFile_WE("X.TXT")), "secret");
}

// The first name really holds two backslashes at each step, and they are reduced to one before the
// lookup. Forward slashes are not converted, so that form is not found.
TEST_F(FileAccessTest, ExistenceTestUndoublesBackslashes) {
  write_kqp("Data1.kqp", {{"data\\gameinit\\sides.txt", "s"}});
  TPak pak("GamePak", "", "Data1");
  EXPECT_TRUE(pak.VFS.FileExists("data\\\\gameinit\\\\sides.txt"));
  EXPECT_TRUE(pak.VFS.FileExists("DATA\\GAMEINIT\\SIDES.TXT"));
  EXPECT_FALSE(pak.VFS.FileExists("data/gameinit/sides.txt"));
  EXPECT_FALSE(pak.FFFromFE);
}

// Opening through the outer pak also opens a handle in the sub-archive's own table, and closing
// the outer handle must release both.
TEST_F(FileAccessTest, SubArchiveEntriesAreReadThroughTheirOwnTable) {
  write_kqp("sub.kqp", {{"m\\a.txt", "abcdef"}});
  TPak pak("GamePak", "", "", false, false, false, true);
  ASSERT_TRUE(pak.AddPakFile("sub", false, -1));
  int32_t h = pak.VFS.FileOpen("M\\A.TXT");
  ASSERT_GT(h, 0);
  TPak& sub = *pak.SubPaks[0].Pak;
  EXPECT_EQ(sub.VFS.OpenCount(), 1u);
  EXPECT_EQ(pak.VFS.FileSeek(h, 3, 0), 3);
  // The zero fill ends the text after the 3 bytes read, as EXPECT_STREQ needs.
  char buf[8] = {};
  EXPECT_EQ(pak.VFS.FileRead(h, buf, 8), 3);
  EXPECT_STREQ(buf, "def");
  pak.VFS.FileClose(h);
  EXPECT_EQ(sub.VFS.OpenCount(), 0u);
  EXPECT_TRUE(sub.ActivePPI.empty());
  EXPECT_TRUE(pak.ActivePPI.empty());
}

// Both the layer's folder and the file are found although the case differs from the disk.
TEST_F(FileAccessTest, DiskFilesOfFolderLayerAreReadDirectly) {
  fa_write_host(root_ / "mods/M/Lua/Menu.lua", "print(1)");
  TPak pak("GamePak", "mods\\m", "");
  int32_t h = pak.VFS.FileOpen("lua\\menu.lua");
  ASSERT_GT(h, 0);
  // RealFH is set when the handle stands on a host file. Reading from position 6 of the 8 bytes
  // leaves "1)".
  EXPECT_NE(pak.VFS.VFilesFindHandle(h)->RealFH, nullptr);
  EXPECT_EQ(pak.VFS.GetFileSize(h), 8);
  EXPECT_EQ(pak.VFS.FileSeek(h, 6, 0), 6);
  char buf[8] = {};
  EXPECT_EQ(pak.VFS.FileRead(h, buf, 8), 2);
  EXPECT_STREQ(buf, "1)");
  pak.VFS.FileClose(h);
  EXPECT_TRUE(pak.ActivePPI.empty());
}

// ---- Whole entries --------------------------------------------------------------

TEST_F(FileAccessTest, WholeEntrySizesTellMissingEmptyAndUnreadable) {
  // A hand-made archive: the second entry claims bytes beyond the end of the
  // data area, as in an archive cut short.
  std::vector<uint8_t> data = {'h', 'e', 'l', 'l', 'o'};
  // Pos counts from the start of the data area, and the directory is appended after the data.
  // "cut.txt" starts at 3 and claims 1000000 bytes where only 2 remain.
  TPakItem good;
  good.Sign = kPakItemSign;
  good.FileName = "good.txt";
  good.Pos = 0;
  good.Size = good.OrigSize = 5;
  TPakItem empty = good;
  empty.FileName = "empty.txt";
  empty.Size = empty.OrigSize = 0;
  TPakItem cut = good;
  cut.FileName = "cut.txt";
  cut.Pos = 3;
  cut.Size = cut.OrigSize = 1000000;
  std::vector<uint8_t> file = data;
  std::vector<uint8_t> dir = BuildKqpDirectory({good, empty, cut});
  file.insert(file.end(), dir.begin(), dir.end());
  fa_write_host(root_ / "Data1.kqp", std::string(file.begin(), file.end()));

  TPak pak("GamePak", "", "Data1");
  // Starts at a value that none of the calls should return, so an untouched size would be noticed.
  int32_t size = 99;
  EXPECT_EQ(fa_text(pak.GetMemAndReadFile_RS("good.txt", size)), "hello");
  EXPECT_EQ(size, 5);
  // Missing and empty entries give the same answer, no buffer and size 0. Only an entry that
  // exists but cannot be read gives -1.
  EXPECT_FALSE(pak.GetMemAndReadFile_RS("missing.txt", size));
  EXPECT_EQ(size, 0);
  EXPECT_FALSE(pak.GetMemAndReadFile_RS("empty.txt", size));
  EXPECT_EQ(size, 0);
  EXPECT_FALSE(pak.GetMemAndReadFile_RS("cut.txt", size));
  EXPECT_EQ(size, -1);
  TPakItem info;
  EXPECT_FALSE(pak.GetMemAndReadFile_PlusInfo("cut.txt", &info));
  EXPECT_EQ(info.FileName, "cut.txt");  // the record is filled even so
  EXPECT_TRUE(pak.ActivePPI.empty());
}

// The entry is packed by hand because write_kqp would encode intact data. Flipping bits in the
// middle leaves the start of the packed data as it was.
TEST_F(FileAccessTest, DamagedZlibEntryRaisesNamingIt) {
  std::vector<uint8_t> packed = EncodeZlibEntry(std::vector<uint8_t>(100, 'q'));
  packed[packed.size() / 2] ^= 0x55;
  fs::path host = root_ / "Data1.kqp";
  {
    // The inner block destroys the writer before TPak opens the same file.
    KqpWriter w(host.string(), "Data1.kqp");
    TPakItem it;
    it.Sign = kPakItemSign;
    it.CompType = CT_ZLIB;
    it.FileName = "bad.txt";
    it.OrigSize = 100;
    w.Add(it, packed);
    w.Finish(TExtraInfo{});
  }
  TPak pak("GamePak", "", "Data1");
  try {
    pak.GetMemAndReadFile("bad.txt");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), "Error decompressing bad.txt from " + pak.PakName);
  }
  // Unpacking fails after the entry was taken into use, so the exception path has to release both
  // the entry and its handle.
  EXPECT_TRUE(pak.ActivePPI.empty());
  EXPECT_EQ(pak.VFS.OpenCount(), 0u);
}

// An existing target is replaced and gets the entry's time instead of the current one.
TEST_F(FileAccessTest, SaveFileToWritesUnpackedBytesWithEntryTime) {
  std::string body(4000, 'k');
  write_kqp("Data1.kqp", {{"maps\\m.txt", body, CT_ZLIB}});
  TPak pak("GamePak", "", "Data1");
  fa_write_host(root_ / "out/m.txt", "old contents");
  EXPECT_TRUE(pak.SaveFileTo("maps\\m.txt", PakExeDir + "out\\m.txt"));
  std::ifstream f(root_ / "out/m.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), body);
  auto ft = fs::last_write_time(root_ / "out/m.txt");
  auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(ft));
  // The comparison is made in DOS form, the precision in which the archive stores times.
  EXPECT_EQ(DosDateTime(std::chrono::system_clock::to_time_t(sys)), kEntryTime);
  // A missing entry must not leave an empty target behind, and a missing target folder is a
  // failure, not something to create.
  EXPECT_FALSE(pak.SaveFileTo("missing.txt", PakExeDir + "out\\x.txt"));
  EXPECT_FALSE(fs::exists(root_ / "out/x.txt"));
  EXPECT_FALSE(pak.SaveFileTo("maps\\m.txt", PakExeDir + "no\\such\\folder\\m.txt"));
  for (const auto& e : fs::directory_iterator(root_ / "out"))
    EXPECT_FALSE(platform::is_temp_name(e.path().filename().string())) << "temp file left: " << e.path();
}

// The name tells the outcome: an empty entry keeps it with no data, while a missing entry clears
// it. The mode stays closed, so binding does not open the text.
TEST_F(FileAccessTest, TextBindingHoldsTheDecodedEntry) {
  write_kqp("Data1.kqp", {{"texts\\a.txt", "line 1\r\nline 2\r\n", CT_XOR}, {"texts\\empty.txt", ""}});
  TPak pak("GamePak", "", "Data1");
  TextFile f;
  // Old contents must be overwritten by the binding.
  f.name = "stale";
  pak.AssignTextFile(f, "TEXTS\\A.TXT");
  EXPECT_EQ(f.name, "TEXTS\\A.TXT");
  EXPECT_EQ(f.data, "line 1\r\nline 2\r\n");
  EXPECT_EQ(f.mode, TextFile::Mode::closed);
  pak.AssignTextFile(f, "texts\\empty.txt");
  EXPECT_EQ(f.name, "texts\\empty.txt");
  EXPECT_EQ(f.data, "");
  pak.AssignTextFile(f, "texts\\missing.txt");
  EXPECT_EQ(f.name, "");
  EXPECT_TRUE(pak.ActivePPI.empty());
}

TEST_F(FileAccessTest, BitmapLoadingHandsTheBytesOver) {
  struct Target : TBitmapTarget {
    std::string got;
    // Copies the bytes, so the later check does not depend on how long the span stays valid.
    void LoadFromMemory(std::span<const uint8_t> b) override { got.assign(b.begin(), b.end()); }
  } t;
  write_kqp("Data1.kqp", {{"pic.bmp", "BMxxxx", CT_ZLIB}});
  TPak pak("GamePak", "", "Data1");
  pak.LoadBitmap(t, "PIC.BMP");
  EXPECT_EQ(t.got, "BMxxxx");
  // A missing bitmap raises, unlike the whole-entry readers, which return nothing.
  try {
    pak.LoadBitmap(t, "none.bmp");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Cannot load bitmap none.bmp");
  }
}

// ---- Lookup helpers -----------------------------------------------------------------

class LayersTest : public FileAccessTest {
 protected:
  // The base SetUp goes first because it sets the folder that everything below is written to. The
  // archives must exist before the TPak objects open them. shared.txt is in all three layers,
  // main.txt only in the main archive and ModOnly.txt only in the mod.
  void SetUp() override {
    FileAccessTest::SetUp();
    write_kqp("Data1.kqp", {{"shared.txt", "main"}, {"main.txt", "main only"}, {"missions\\m.txt", "main m"}});
    write_kqp("CommunityMaps/cm.kqp", {{"shared.txt", "community"}, {"missions\\m.txt", "community m"}});
    fa_write_host(root_ / "mods/MyMod/Shared.txt", "mod");
    fa_write_host(root_ / "mods/MyMod/ModOnly.txt", "mod only");
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    // This archive is given by its full path behind a '|', while Data1 is a bare name.
    CommunityMapPak = std::make_unique<TPak>("CommunityMapPak", "", "|" + PakExeDir + "CommunityMaps\\cm");
    GamePak_Dir = std::make_unique<TPak>("GamePak", "mods\\MyMod", "");
    UseMod = true;
    ModDir = "MyMod";
  }
};

// The first layer that has the file wins. "missions\M.txt" is not in the mod, so the community
// copy hides the main one.
TEST_F(LayersTest, ModThenCommunityMapsThenMain) {
  int32_t size = 0;
  EXPECT_EQ(fa_text(GamePakGetMemAndReadFile_RS("shared.txt", size)), "mod");
  EXPECT_EQ(size, 3);
  EXPECT_EQ(fa_text(GamePakGetMemAndReadFile("missions\\M.txt")), "community m");
  EXPECT_EQ(fa_text(GamePakGetMemAndReadFile_WE("Main.TXT")), "main only");
  EXPECT_FALSE(GamePakGetMemAndReadFile_RS("nowhere.txt", size));
  EXPECT_EQ(size, 0);
  EXPECT_TRUE(DoesGamePakFileExist("SHARED.TXT"));
  EXPECT_TRUE(DoesGamePakFileExist("main.txt"));
  EXPECT_FALSE(DoesGamePakFileExist("main.txt", true));
  EXPECT_TRUE(DoesGamePakFileExist("missions\\m.txt", true));  // community maps count for "only mod"
  EXPECT_TRUE(DoesGamePakFileExist("modonly.txt", true));
  // Only a file on disk has an absolute name. A name that comes back unchanged may be inside an
  // archive or not exist at all, so it does not prove absence.
  EXPECT_EQ(GamePakGetAbsoluteName("shared.txt"), PakExeDir + "mods\\MyMod\\shared.txt");
  EXPECT_EQ(GamePakGetAbsoluteName("main.txt"), "main.txt");
  EXPECT_EQ(GamePakGetAbsoluteName("nowhere.txt"), "nowhere.txt");

  UseMod = false;  // the mod layer is not asked without an active mod
  EXPECT_EQ(fa_text(GamePakGetMemAndReadFile("shared.txt")), "community");
  CommunityMapPak.reset();
  EXPECT_EQ(fa_text(GamePakGetMemAndReadFile("shared.txt")), "main");
}

// The stored name is in lower case here, whereas TPak::AssignTextFile keeps the caller's spelling.
TEST_F(LayersTest, TextBindingLowerCasesAndTakesFirstLayer) {
  TextFile f;
  GamePakAssignTextFile(f, "SHARED.TXT");
  EXPECT_EQ(f.data, "mod");
  EXPECT_EQ(f.name, "shared.txt");
  GamePakAssignTextFile(f, "nowhere.txt");
  EXPECT_EQ(f.name, "");
  EXPECT_EQ(f.data, "");
}

// The language folder goes in front of the file name, and only if that variant exists. With true
// as second argument the main archive's variant does not count, so the plain name comes back.
TEST_F(LayersTest, LocalizeAsksLayersInOrder) {
  write_kqp("Data1.kqp", {{"texts\\#GER\\t.txt", "de main"}, {"texts\\t.txt", "en"}});
  // A new TPak is made after the rewrite, so that it reads the new entries.
  GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
  LangSignature = "#GER";
  EXPECT_EQ(GamePakLocalize("texts\\t.txt"), "texts\\#GER\\t.txt");
  EXPECT_EQ(GamePakLocalize("texts\\t.txt", true), "texts\\t.txt");
  // The localized name is the same as before, since it does not say which layer has the file; the
  // read then picks the mod's copy.
  fa_write_host(root_ / "mods/MyMod/texts/#GER/t.txt", "de mod");
  EXPECT_EQ(GamePakLocalize("texts\\t.txt"), "texts\\#GER\\t.txt");
  EXPECT_EQ(fa_text(GamePakGetMemAndReadFile(GamePakLocalize("texts\\t.txt"))), "de mod");
  LangSignature = "#ENG";  // English is the base language: no variant
  EXPECT_EQ(GamePakLocalize("texts\\t.txt"), "texts\\t.txt");
}

// The sound folder layer starts at the mod's "sound" folder, so names leave that part out. Faces
// have no folder layer of their own here, yet a file below the mod's folder still hides the one in
// FacePak.
TEST_F(LayersTest, SoundAndFaceLayers) {
  write_kqp("Data2.kqp", {{"effects\\a.wav", "main wav"}});
  write_kqp("Data3.kqp", {{"male\\f.cmp", "face"}});
  fa_write_host(root_ / "mods/MyMod/sound/Effects/B.wav", "mod wav");
  SoundPak = std::make_unique<TPak>("SoundPak", "", "Data2");
  SoundPak_Dir = std::make_unique<TPak>("SoundPak", "mods\\MyMod\\sound", "");
  FacePak = std::make_unique<TPak>("FacePak", "", "Data3");
  int32_t size = 0;
  EXPECT_TRUE(DoesSoundPakFileExist("EFFECTS\\A.WAV"));
  EXPECT_FALSE(DoesSoundPakFileExist("effects\\a.wav", true));
  EXPECT_TRUE(DoesSoundPakFileExist("effects\\b.wav", true));
  EXPECT_EQ(fa_text(SoundPakGetMemAndReadFile_RS("effects\\b.wav", size)), "mod wav");
  EXPECT_TRUE(DoesFacePakFileExist("male\\f.cmp"));
  EXPECT_EQ(fa_text(FacePakGetMemAndReadFile_WE("male\\f.cmp")), "face");
  fa_write_host(root_ / "mods/MyMod/male/f.cmp", "mod face");
  EXPECT_EQ(fa_text(FacePakGetMemAndReadFile_WE("male\\f.cmp")), "mod face");
  TextFile t;
  FacePakAssignTextFile(t, "male\\f.cmp");
  EXPECT_EQ(t.data, "mod face");
}

// Editor_Dir has no effect until UseEditor is set. Even then its files do not count as mod files,
// as the existence test with true shows.
TEST_F(LayersTest, EditorFolderComesBeforeMainInTheEditorOnly) {
  fa_write_host(root_ / "editor/main.txt", "editor");
  Editor_Dir = std::make_unique<TPak>("Editor_Dir", "editor", "");
  EXPECT_EQ(fa_text(GamePakGetMemAndReadFile("main.txt")), "main only");
  UseEditor = true;
  EXPECT_EQ(fa_text(GamePakGetMemAndReadFile("main.txt")), "editor");
  EXPECT_FALSE(DoesGamePakFileExist("main.txt", true));
  fa_write_host(root_ / "mods/MyMod/Missions/x/new.txt", "m");
  // In the editor a "Missions\" path becomes absolute: into the mod if the file is there,
  // otherwise below the game directory. The last case shows that the prefix is compared with case.
  EXPECT_EQ(GamePakGetAbsoluteName("Missions\\x\\new.txt"), PakExeDir + "mods\\MyMod\\Missions\\x\\new.txt");
  EXPECT_EQ(GamePakGetAbsoluteName("Missions\\x\\none.txt"), PakExeDir + "Missions\\x\\none.txt");
  EXPECT_EQ(GamePakGetAbsoluteName("missions\\x\\none.txt"), "missions\\x\\none.txt");

  // The main archive layer takes such files from the mod's folder on disk.
  GamePak_Dir.reset();
  Editor_Dir.reset();
  EXPECT_EQ(fa_text(GamePakGetMemAndReadFile("Missions\\x\\new.txt")), "m");
  // Without the editor, the main layer looks only in its archive, which does not have this file.
  UseEditor = false;
  EXPECT_EQ(fa_text(GamePakGetMemAndReadFile("Missions\\x\\new.txt")), "<none>");
}

// ---- The file loader -------------------------------------------------------------------

TEST_F(LayersTest, LoaderPathMacros) {
  // The profile path is wide text, while the expanded result uses code page 1252, hence E1 and E8
  // below.
  ProfilePathProc = [] { return std::u16string(u"normal\\Hráè"); };
  struct Case {
    const char* in;
    std::string out;
  };
  // Text before a macro is dropped, so "abc%missions%\x\y.txt" becomes "missions\x\y.txt". Slashes
  // turn into backslashes, doubled ones shrink to one and a leading one goes. "%kq%\" with nothing
  // behind it stays as it is.
  const Case cases[] = {
      {"%kq%\\lua\\menu.lua", "lua\\menu.lua"},
      {"%KQ%/lua/menu.lua", "lua\\menu.lua"},
      {"abc%missions%\\x\\y.txt", "missions\\x\\y.txt"},
      {"%kq%\\", "%kq%\\"},
      {"a//b\\\\c.txt", "a\\b\\c.txt"},
      {"\\lua\\x.lua", "lua\\x.lua"},
      {"x%Profile%\\save.txt", "UserProfiles\\normal\\Hr\xE1\xE8\\save.txt"},
      {"plain.txt", "plain.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(KQ_ExpandPath(c.in), c.out) << c.in;
  // The file is created first, so the absolute path names something that exists when it is
  // expanded; it must come back unchanged.
  fa_write_host(root_ / "abs/file.txt", "absolute");
  EXPECT_EQ(KQ_ExpandPath(PakExeDir + "abs\\file.txt"), PakExeDir + "abs\\file.txt");
}

// The lookup falls through layers, sounds and then the disk beside the game.
TEST_F(LayersTest, LoaderReadsLayersThenSoundsThenDisk) {
  write_kqp("Data2.kqp", {{"sounds\\s.wav", "wav bytes"}});
  SoundPak = std::make_unique<TPak>("SoundPak", "", "Data2");
  fa_write_host(root_ / "Beside/Prog.txt", "beside");
  EXPECT_EQ(stream_text(KQ_FileLoader("%kq%\\shared.txt", false)), "mod");
  // The last argument bypasses the mod and community layers: shared.txt comes from the main
  // archive, and a file that only the mod has is not found.
  EXPECT_EQ(stream_text(KQ_FileLoader_Internal("%kq%\\shared.txt", false, true)), "main");
  EXPECT_EQ(stream_text(KQ_FileLoader_Internal("modonly.txt", false, true)), "<none>");
  EXPECT_EQ(stream_text(KQ_FileLoader("sounds/s.wav", false)), "wav bytes");
  EXPECT_EQ(stream_text(KQ_FileLoader("beside\\prog.txt", false)), "beside");
  EXPECT_EQ(stream_text(KQ_FileLoader("nothing.txt", false)), "<none>");
  EXPECT_EQ(stream_text(GetFileData("Main.txt")), "main only");
  // GetFileData does not go on to the disk, though KQ_FileLoader just found this same file there.
  EXPECT_EQ(stream_text(GetFileData("beside\\prog.txt")), "<none>");

  // Init installs the loader in CustomFileLoader, so the pointer is usable only after this call.
  SFileHandlerInit();
  ASSERT_NE(CustomFileLoader, nullptr);
  TKQStream s = CustomFileLoader("main.txt", false);
  ASSERT_TRUE(s);
  // The stream must be seekable: "main only" has 9 characters, and "only" starts at 5.
  s->seekg(5);
  EXPECT_EQ(stream_text(s), "only");
  s->seekg(0, std::ios::end);
  EXPECT_EQ(s->tellg(), 9);
}

// The second argument asks for the language variant. For .wri files the variant is taken even when
// it is false, while .txt files follow the flag.
TEST_F(LayersTest, LoaderTakesLanguageVariantOfWriFilesAlways) {
  write_kqp("Data1.kqp", {{"texts\\lang.wri", "en"}, {"texts\\#GER\\lang.wri", "de"},
                          {"texts\\a.txt", "en txt"}, {"texts\\#GER\\a.txt", "de txt"}});
  GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
  LangSignature = "#GER";
  EXPECT_EQ(stream_text(KQ_FileLoader("texts\\lang.wri", false)), "de");
  EXPECT_EQ(stream_text(KQ_FileLoader("texts\\a.txt", false)), "en txt");
  EXPECT_EQ(stream_text(KQ_FileLoader("texts\\a.txt", true)), "de txt");
}

// ---- Small utilities -------------------------------------------------------------------

TEST(PakUtilities, BytesToString) {
  // A unit changes only above its limit: 1024 is still bytes, and 1025 is shown as 1.00KiB. Values
  // are rounded, so 0xFFFFFFFF, just under 4 GiB, prints as 4.00GiB.
  EXPECT_EQ(BytesToString(0), "0B");
  EXPECT_EQ(BytesToString(1024), "1024B");
  EXPECT_EQ(BytesToString(1025), "1.00KiB");
  EXPECT_EQ(BytesToString(1536), "1.50KiB");
  EXPECT_EQ(BytesToString(1048577), "1.00MiB");
  EXPECT_EQ(BytesToString(0xFFFFFFFFu), "4.00GiB");
}

TEST(PakUtilities, MemoryStatisticText) {
  EXPECT_EQ(TM::Text(1536, 1000), " MA: 1.50KiB MO: 1000B");
  EXPECT_EQ(TM::Text(3u << 20, 0), " MA: 3.00MiB MO: 0B");
  EXPECT_EQ(TM::Text((1ull << 32) + 10, 0), " MA: 10B MO: 0B");  // 32 bits, as BytesToString counts
#if defined(__SANITIZE_ADDRESS__)
  // Skipping leaves the test here, so only the fixed texts above are checked in such a build.
  GTEST_SKIP() << "the address sanitizer's allocator keeps no heap figures";
#endif
  // The live figure follows what the program holds.
  const uint64_t before = platform::heap_facts().allocated;
  std::vector<char> block(64u << 20, 1);
  EXPECT_GE(platform::heap_facts().allocated, before + (64u << 20));
  // The block is still held, so the first figure is expected in MiB; the second may have any of
  // three units.
  EXPECT_THAT(TM().GetAlocated(), testing::MatchesRegex(" MA: [0-9]+\\.[0-9][0-9]MiB MO: [0-9.]+(B|KiB|MiB)"));
}

TEST(PakUtilities, WideTexts) {
  // The last argument asks for whole words, which spares the "cat" inside "concat". Without
  // rfReplaceAll only the first hit changes. Punctuation counts as a word border, and an empty
  // pattern returns the text unchanged.
  EXPECT_EQ(WideStringReplace(u"cat concat", u"cat", u"dog", rfReplaceAll, true), u"dog concat");
  EXPECT_EQ(WideStringReplace(u"cat concat", u"cat", u"dog", rfReplaceAll), u"dog condog");
  EXPECT_EQ(WideStringReplace(u"Cat cat", u"CAT", u"dog", rfIgnoreCase), u"dog cat");
  EXPECT_EQ(WideStringReplace(u"a.cat,cat!", u"cat", u"x", rfReplaceAll, true), u"a.x,x!");
  EXPECT_EQ(WideStringReplace(u"abc", u"", u"x", rfReplaceAll), u"abc");
  EXPECT_EQ(WideTrim(u"   "), u"");
  EXPECT_EQ(WideTrim(u"\t a b \r\n"), u"a b");
  EXPECT_EQ(WideTrimLeft(u"  a "), u"a ");
  EXPECT_EQ(WideTrimRight(u"  a "), u"  a");
  // Positions count from 1, so 2 is the backslash in "a\b"; 0 and 4 lie outside and give false
  // instead of failing.
  EXPECT_TRUE(WideIsPathDelimiter(u"a\\b", 2));
  EXPECT_FALSE(WideIsPathDelimiter(u"a\\b", 0));
  EXPECT_FALSE(WideIsPathDelimiter(u"a\\b", 4));
  EXPECT_EQ(WideExcludeTrailingBackslash(u"a\\"), u"a");
  // In "c:\a\b" the last delimiter is the fifth character. Since positions start at 1, 0 is free
  // to mean none.
  EXPECT_EQ(WideLastDelimiter(u"\\:", u"c:\\a\\b"), 5);
  EXPECT_EQ(WideLastDelimiter(u"\\", u"ab"), 0);
  EXPECT_EQ(WideExtractFilePath(u"c:\\a\\b.txt"), u"c:\\a\\");
  EXPECT_EQ(TntWideLastChar(u""), 0);
  EXPECT_EQ(TntWideLastChar(u"ab"), u'b');
  // The euro sign is outside Latin-1 but has a place in code page 1252, so it can be mapped.
  EXPECT_TRUE(IsWideCharMappableToAnsi(u'\u20AC'));
  EXPECT_FALSE(IsWideCharMappableToAnsi(u'\u4E00'));
  EXPECT_TRUE(WideCharType(u'a', C1_LOWER));
  EXPECT_TRUE(WideCharType(u'!', C1_PUNCT));
  // Clears the second value's bits in the first: F0 without 30 leaves C0. It is not the complement
  // of an AND.
  EXPECT_EQ(nand(0xF0, 0x30), 0xC0);
  EXPECT_EQ(min3(4, -2, 9), -2);
  EXPECT_EQ(max3(4, -2, 9), 9);
  char16_t buf[8];
  // The limit counts characters without the terminator, so 3 characters take 4 elements of the
  // buffer.
  EXPECT_EQ(std::u16string(WStrPLCopy(buf, u"abcdefgh", 3)), u"abc");
}

TEST_F(FileAccessTest, WideFilesAndFolderWiping) {
  std::u16string base = cp1252_to_utf16(PakExeDir);
  // An empty path raises an exception instead of returning false.
  EXPECT_THROW(WideForceDirectories(u""), Exception);
  EXPECT_TRUE(WideForceDirectories(base + u"w\\x\\y"));
  EXPECT_TRUE(WideDirectoryExists(base + u"W\\X\\Y"));
  fa_write_host(root_ / "w/x/y/f.txt", "f");
  fa_write_host(root_ / "w/x/g.txt", "g");
  fa_write_host(root_ / "w/.hidden", "h");
  // The attribute must be tested against -1 first, because -1 has the faDirectory bit set as well.
  EXPECT_EQ(WideFileGetAttr(base + u"w\\x\\g.txt") & faDirectory, 0);
  EXPECT_EQ(WideFileGetAttr(base + u"w\\missing"), -1);

  TSearchRecW r;
  // A search returns 0 on success and an error code otherwise, and the first hit is already in r.
  // The "." and ".." entries do not appear in the results.
  ASSERT_EQ(WideFindFirst(base + u"w\\x\\*", faAnyFile, r), 0);
  std::vector<std::u16string> names{r.Name};
  while (WideFindNext(r) == 0) names.push_back(r.Name);
  WideFindClose(r);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"g.txt", u"y"}));
  // With attributes 0 the folder "y" is left out, so the search ends after g.txt.
  ASSERT_EQ(WideFindFirst(base + u"w\\x\\*", 0, r), 0);
  EXPECT_EQ(r.Name, u"g.txt");
  // Three results mean nothing found: 18 when a running search is exhausted, 2 when the folder
  // exists but nothing fits, and 3 when the folder itself is missing.
  EXPECT_EQ(WideFindNext(r), 18);
  EXPECT_EQ(WideFindFirst(base + u"w\\*", 0, r), 2);  // only a hidden file
  EXPECT_EQ(WideFindFirst(base + u"none\\*", faAnyFile, r), 3);

  // Deletes only the files directly in the folder; the sub-folder y and its file survive.
  Promaz_Soubory(PakExeDir + "w\\x");
  EXPECT_FALSE(fs::exists(root_ / "w/x/g.txt"));
  EXPECT_TRUE(fs::exists(root_ / "w/x/y/f.txt"));
  // Removes the whole tree, including the hidden file and the folder "w" itself.
  Promaz_Pod_Adresare(PakExeDir + "w");
  EXPECT_FALSE(fs::exists(root_ / "w"));
}

}  // namespace
