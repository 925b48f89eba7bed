/*
 * Exercises TPak, the layer that finds files by name in a folder, in its own archive and in linked
 * sub-archives, along with the path, language and archive helpers around it. The fixture points
 * the game folder at a temporary one and calls PakInit, so names built on PakExeDir lead to files
 * the tests write there. Tests create archives with write_kqp, open or link them, and read entries
 * back to see which source wins. Language settings and the dialog hook are global, so TearDown
 * resets them. The last tests fork, as they look at process exit and at file permissions.
 */
#include "foundation/pak.h"

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/kqp.h"
#include "foundation/global.h"
#include "foundation/kqp_writer.h"
#include "foundation/pdebug.h"
#include "platform/fs.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace foundation;

namespace {

struct Entry {
  std::string name;
  std::string data;
  TPakFileCompType kind = CT_None;
};

std::string read_host(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void write_host(const fs::path& p, std::string_view data) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << data;
}

// Turns a missing file into a visible word, so that it differs from a file that exists but is
// empty.
std::string text(const std::optional<std::vector<uint8_t>>& b) {
  return b ? std::string(b->begin(), b->end()) : std::string("<none>");
}

class PakTest : public ::testing::Test {
 protected:
  // The game folder has to be set before PakInit, because the tests rely on PakExeDir naming
  // root_. The old folder is kept for TearDown.
  void SetUp() override {
    saved_game_dir_ = platform::game_dir();
    platform::set_game_dir(root_.string());
    PakInit();
    NotFoundDialog = [this](const std::string& name) { not_found_.push_back(name); };
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture and must not outlive it.
    NotFoundDialog = nullptr;
    LangSignature.clear();
    LangSignature2.clear();
    JapMode = false;
    platform::set_game_dir(saved_game_dir_);
  }

  // An archive in the game folder, written by the project's writer.
  void write_kqp(const std::string& file, const std::vector<Entry>& entries, bool official = false) {
    fs::path host = root_ / file;
    fs::create_directories(host.parent_path());
    KqpWriter w(host.string(), file);
    for (const Entry& e : entries) {
      TPakItem it;
      it.Sign = kPakItemSign;
      it.CompType = e.kind;
      it.FileName = e.name;
      // The size is that of the plain data; the bytes are encoded below to match CompType, since
      // KqpWriter is handed entries in their stored form.
      it.OrigSize = int32_t(e.data.size());
      it.Time = DosDateTime(1700000000);
      std::vector<uint8_t> bytes(e.data.begin(), e.data.end());
      if (e.kind == CT_ZLIB) bytes = EncodeZlibEntry(bytes);
      if (e.kind == CT_XOR) XorWithSeq(bytes);
      w.Add(it, bytes);
    }
    TExtraInfo info;
    info.IsOfficial = official;
    w.Finish(info);
  }

  std::string read(TPak& p, std::string_view name) { return text(p.GetMemAndReadFile(name)); }

  zarn_testing::TempFolder root_{"zarn_pak_"};
  std::string saved_game_dir_;
  std::vector<std::string> not_found_;
};

TEST_F(PakTest, ArchiveLookupIgnoresCaseButKeepsBackslashAsSeparator) {
  write_kqp("Data1.kqp", {{"data\\x.txt", "x"}, {"Maps\\Sub\\Y.TXT", "y"}});
  TPak pak("GamePak", "", "Data1");
  EXPECT_EQ(read(pak, "DATA\\X.TXT"), "x");
  EXPECT_EQ(read(pak, "maps\\sub\\y.txt"), "y");
  // A forward slash is not turned into a backslash, so this is simply a different name.
  EXPECT_EQ(read(pak, "data/x.txt"), "<none>");
  EXPECT_EQ(read(pak, "data\\x.txt.bak"), "<none>");
  EXPECT_EQ(pak.Files.Count(), 2u);
}

TEST_F(PakTest, FolderLayerResolvesNamesOnCaseSensitiveDisk) {
  write_host(root_ / "mods/MyMod/Data/GameInit/Sides.txt", "sides");
  TPak pak("GamePak", "mods\\mymod", "");
  EXPECT_FALSE(pak.ReadOnly);
  EXPECT_EQ(pak.PakDir, PakExeDir + "mods\\mymod\\");
  EXPECT_EQ(read(pak, "DATA\\gameinit\\SIDES.TXT"), "sides");
  EXPECT_TRUE(pak.VFS.FileExists("data\\GAMEINIT\\sides.txt"));
  EXPECT_FALSE(pak.VFS.FileExists("data\\gameinit\\other.txt"));
  EXPECT_TRUE(pak.ActivePPI.empty());  // disk items are given back and freed
  // A folder layer does not keep disk files in its table, unlike a layer with an archive, where a
  // file read by its full path stays listed.
  EXPECT_EQ(pak.Files.Count(), 0u);
}

TEST_F(PakTest, FolderLayerWithoutFolderFindsOnlyItsTable) {
  write_host(root_ / "x.txt", "x");
  TPak pak("Empty", "", "");
  // An empty folder name still gets its closing backslash, so PakDir alone does not tell whether
  // there is a folder; HasFolder does. x.txt in the game folder therefore stays out of reach.
  EXPECT_EQ(pak.PakDir, "\\");
  EXPECT_FALSE(pak.HasFolder());
  EXPECT_FALSE(pak.VFS.FileExists("x.txt"));
}

TEST_F(PakTest, LaterLinkedSubArchiveWinsUntilUnlinked) {
  write_kqp("first.kqp", {{"a\\b.txt", "first"}});
  write_kqp("second.kqp", {{"A\\B.TXT", "second"}});
  TPak pak("GamePak", "", "", false, false, false, true);
  ASSERT_TRUE(pak.AddPakFile("first", false, -1));
  ASSERT_TRUE(pak.AddPakFile("second", false, -1));
  EXPECT_EQ(read(pak, "a\\b.txt"), "second");
  pak.RemovePakFile("second");
  // The entry of the first archive was only covered, not replaced, and comes back once the second
  // is gone.
  EXPECT_EQ(read(pak, "a\\b.txt"), "first");
  pak.RemovePakFile("first");
  EXPECT_EQ(read(pak, "a\\b.txt"), "<none>");
  EXPECT_EQ(pak.Files.Count(), 0u);
}

TEST_F(PakTest, RuleKeepingHeldNamesLeavesOwnEntryInFront) {
  write_kqp("Data1.kqp", {{"rules\\a.txt", "own"}});
  write_kqp("keep.kqp", {{"rules\\a.txt", "keep"}, {"rules\\new.txt", "new"}});
  write_kqp("over.kqp", {{"rules\\a.txt", "over"}});
  TPak pak("GamePak", "", "Data1");
  // Rule 999 takes only names the layer does not hold yet: a.txt is left out and new.txt comes in.
  // Rule -1 further down takes everything and puts its entry in front.
  ASSERT_TRUE(pak.AddPakFile("keep", false, 999));
  EXPECT_EQ(read(pak, "rules\\a.txt"), "own");
  EXPECT_EQ(read(pak, "rules\\new.txt"), "new");
  ASSERT_TRUE(pak.AddPakFile("over", false, -1));
  EXPECT_EQ(read(pak, "rules\\a.txt"), "over");
}

TEST_F(PakTest, LinkRulesSelectEntries) {
  struct Case {
    const char* name;
    int rule;
    // Tells whether the parent layer already has an entry of this name.
    bool held;
    bool taken;
  };
  // In these rows rules 0, 1, 3, 4, 5 and 999 refuse a held name, while -1, 2, 6, 7, 8 and 42 take
  // a matching one regardless. Rules 4 and 6 pick .wav files and 5 and 7 pick the others; each
  // pair differs in how it treats held names. Matching ignores case. 42 stands for a number
  // without a selection of its own, which takes the entry.
  const Case cases[] = {
      {"x\\a.txt", -1, true, true},
      {"Missions\\m1\\map.txt", 0, false, true},
      {"missions\\m1\\map.txt", 0, true, false},
      {"maps\\m1.txt", 0, false, false},
      {"GroundBI\\g.tga", 1, false, true},
      {"groundbi\\g.tga", 1, true, false},
      {"Dialogs\\Am\\x.WAV", 2, true, true},
      {"sound\\videos\\v.wav", 2, false, true},
      {"sound\\effects\\v.wav", 2, false, false},
      {"dialogs\\readme.txt", 2, false, false},
      {"missions\\x", 3, false, true},
      {"groundbi\\x", 3, false, true},
      {"interface\\loadimgs\\m.tga", 3, false, true},
      {"interface\\other.tga", 3, false, false},
      {"missions\\x", 3, true, false},
      {"a.wav", 4, false, true},
      {"a.wav", 4, true, false},
      {"a.txt", 4, false, false},
      {"a.txt", 5, false, true},
      {"a.txt", 5, true, false},
      {"a.wav", 5, false, false},
      {"a.wav", 6, true, true},
      {"a.txt", 6, false, false},
      {"a.txt", 7, true, true},
      {"wav\\a.wav", 7, false, false},
      {"folder.wav\\a", 7, false, true},  // ".wav" of a folder is no extension
      {"m\\Preview.TGA", 8, true, true},
      {"m\\map.tga", 8, false, false},
      {"a.txt", 999, false, true},
      {"a.txt", 999, true, false},
      {"a.txt", 42, true, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PakRuleTakes(c.name, c.rule, c.held), c.taken)
        << c.name << " rule " << c.rule << " held " << c.held;
}

TEST_F(PakTest, LinkingTwiceCountsReferences) {
  write_kqp("save.kqp", {{"a.txt", "a"}});
  TPak pak("GamePak", "", "", false, false, false, true);
  EXPECT_TRUE(pak.AddPakFile("save", false, -1));
  // False here means that no new link was made, not that the call failed: the reference count
  // still rises to 2, and as many removals are needed.
  EXPECT_FALSE(pak.AddPakFile("SAVE", false, -1));
  EXPECT_EQ(pak.SubPakRefCount("save"), 2);
  EXPECT_EQ(pak.Files.Count(), 1u);  // entries are copied once
  pak.RemovePakFile("save");
  // The first removal only lowers the count; the entries go with the second.
  EXPECT_TRUE(pak.IsSubPakFile("Save"));
  EXPECT_EQ(read(pak, "a.txt"), "a");
  pak.RemovePakFile("save");
  EXPECT_FALSE(pak.IsSubPakFile("save"));
  EXPECT_EQ(read(pak, "a.txt"), "<none>");
  pak.RemovePakFile("save");  // not linked: nothing happens
}

TEST_F(PakTest, UnlinkingSubArchiveInUseFailsAndChangesNothing) {
  write_kqp("save.kqp", {{"a.txt", "aaa"}, {"b.txt", "bbb"}, {"c.txt", "ccc"}});
  TPak pak("GamePak", "", "", false, false, false, true);
  ASSERT_TRUE(pak.AddPakFile("save", false, -1));
  // b.txt lies between two free entries on purpose. An unlink that dropped entries while still
  // checking would already have lost a.txt when it met the open file.
  int32_t h = pak.VFS.FileOpen("b.txt");
  ASSERT_GT(h, 0);
  try {
    pak.RemovePakFile("save");
    FAIL() << "unlink of a file in use";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Cannot unlink pak file \"save\" because one of its files (b.txt) is currently in use");
  }
  EXPECT_TRUE(pak.IsSubPakFile("save"));
  EXPECT_EQ(pak.SubPakRefCount("save"), 1);
  EXPECT_EQ(pak.Files.Count(), 3u);
  EXPECT_EQ(read(pak, "a.txt"), "aaa");
  EXPECT_EQ(read(pak, "c.txt"), "ccc");
  char buf[8] = {};
  // The handle survives the failed unlink. Eight bytes are asked for and three exist; the zeroed
  // buffer ends the string for the comparison below.
  EXPECT_EQ(pak.VFS.FileRead(h, buf, 8), 3);
  EXPECT_STREQ(buf, "bbb");
  pak.VFS.FileClose(h);
  pak.RemovePakFile("save");
  EXPECT_FALSE(pak.IsSubPakFile("save"));
  EXPECT_EQ(pak.Files.Count(), 0u);
}

TEST_F(PakTest, MissingSubArchiveCallsDialogUnlessModAndLinksNothing) {
  TPak pak("GamePak", "", "", false, false, false, true);
  EXPECT_FALSE(pak.AddPakFile("nowhere", false, -1));
  EXPECT_FALSE(pak.AddPakFile("nowhere2", true, -1));
  // Both calls fail, but the one with `true` as second argument does so silently.
  EXPECT_EQ(not_found_, std::vector<std::string>{"nowhere"});
  EXPECT_TRUE(pak.SubPaks.empty());
}

TEST_F(PakTest, SubArchiveSearchPlaces) {
  write_kqp("Disk2/am01.kqp", {{"a.txt", "disk2"}});
  write_kqp("am01.kqp", {{"a.txt", "exe"}});
  write_kqp("elsewhere/x.kqp", {{"a.txt", "absolute"}});
  write_kqp("UserProfiles/p/GameSaves/s1.kqp", {{"a.txt", "save"}});
  TPak pak("GamePak", "", "", false, false, false, true);
  ASSERT_TRUE(pak.AddPakFile("am01", false, -1));
  // Both Disk2 and the game folder hold an am01 archive, and Disk2 is preferred.
  EXPECT_EQ(read(pak, "a.txt"), "disk2");
  ASSERT_TRUE(pak.AddPakFile(PakExeDir + "elsewhere\\X", false, -1));
  EXPECT_EQ(read(pak, "a.txt"), "absolute");
  // Rule 8 takes no entry from this archive, as a.txt is not a preview picture, but the archive
  // still counts as linked. The next call, with other letter case and another rule, therefore only
  // adds a reference.
  ASSERT_TRUE(pak.AddPakFile("UserProfiles\\P\\GameSaves\\S1", false, 8));
  ASSERT_TRUE(pak.AddPakFile("userprofiles\\p\\gamesaves\\s1", false, -1) == false);
  EXPECT_EQ(pak.SubPakRefCount("UserProfiles\\P\\GameSaves\\S1"), 2);
}

TEST_F(PakTest, UnFindFileOfItemNotHandedOutRaises) {
  write_kqp("Data1.kqp", {{"a.txt", "a"}});
  TPak pak("GamePak", "", "Data1");
  TPakItem* p = pak.FindFile("A.TXT");
  ASSERT_NE(p, nullptr);
  // Items handed out are registered under their lower-case name, whatever spelling the caller
  // used.
  EXPECT_EQ(pak.ActivePPI.count("a.txt"), 1u);
  pak.UnFindFile(p);
  EXPECT_TRUE(pak.ActivePPI.empty());
  try {
    // The entry stays in the archive's table after it is given back, so p can be passed again; the
    // error comes from its no longer being registered as handed out.
    pak.UnFindFile(p);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TPak.UnFindFile failed. FileName=\"a.txt\"");
  }
  // A null item is accepted and ignored.
  pak.UnFindFile(nullptr);
}

TEST_F(PakTest, DuplicateNamesInsideOneArchiveTakeTheLastWritten) {
  write_kqp("dup.kqp", {{"a.txt", "old"}, {"A.TXT", "new"}});
  TPak own("Own", "", "dup");
  EXPECT_EQ(read(own, "a.txt"), "new");
  TPak linked("Linked", "", "", false, false, false, true);
  ASSERT_TRUE(linked.AddPakFile("dup", false, -1));
  EXPECT_EQ(read(linked, "a.txt"), "new");
  TPak kept("Kept", "", "", false, false, false, true);
  // Rule 999 refuses names held before the link. A duplicate inside the archive being linked does
  // not count as held, so the last one written wins here too.
  ASSERT_TRUE(kept.AddPakFile("dup", false, 999));
  EXPECT_EQ(read(kept, "a.txt"), "new");
}

TEST_F(PakTest, ArchiveLayerServesDiskFilesByFullPathWithoutPilingUp) {
  write_kqp("Data1.kqp", {{"a.txt", "a"}});
  write_host(root_ / "Outside/Note.txt", "note");
  TPak pak("GamePak", "", "Data1");
  std::string full = PakExeDir + "outside\\NOTE.TXT";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(read(pak, full), "note");
  // One archive entry and one disk file: three reads of the same path must not leave three items
  // behind.
  EXPECT_EQ(pak.Files.Count(), 2u);
  EXPECT_FALSE(pak.VFS.FileExists(PakExeDir + "outside\\missing.txt"));
}

TEST_F(PakTest, LocalizeTakesVariantTheLayerHolds) {
  write_kqp("Data1.kqp", {{"maps\\x.txt", "en"}, {"maps\\#GER\\x.txt", "de"}, {"maps\\#FRA\\y.txt", "fr"}});
  TPak pak("GamePak", "", "Data1");
  LangSignature = "#GER";
  EXPECT_EQ(pak.Localize("maps\\x.txt"), "maps\\#GER\\x.txt");
  // Only a #FRA variant exists and the second signature is still empty, so the name comes back
  // unchanged. Once LangSignature2 is set, it serves as the fallback when the first language has
  // no variant.
  EXPECT_EQ(pak.Localize("maps\\y.txt"), "maps\\y.txt");
  LangSignature2 = "#FRA";
  EXPECT_EQ(pak.Localize("maps\\y.txt"), "maps\\#FRA\\y.txt");
  LangSignature.clear();
  LangSignature2.clear();
  EXPECT_EQ(pak.Localize("maps\\x.txt"), "maps\\x.txt");
}

TEST_F(PakTest, LanguageSwitchOfFirstParameter) {
  JapMode = false;
  PakInit("#jap");
  EXPECT_TRUE(JapMode);
  EXPECT_EQ(LangSignature, "#jap");
  EXPECT_EQ(LangDirExt, ".JAP\\");
  // Cleared by hand, so the next check shows only that an unknown language does not switch the
  // mode on.
  JapMode = false;
  PakInit("#XYZ");
  EXPECT_FALSE(JapMode);
  // An unknown language counts as none: the signature is emptied and the folder extension is a
  // bare backslash.
  EXPECT_EQ(LangSignature, "");
  EXPECT_EQ(LangDirExt, "\\");
  PakInit("#ger");
  EXPECT_FALSE(JapMode);
  EXPECT_EQ(LangDirExt, ".GER\\");
}

TEST_F(PakTest, MakeParamsSetLanguageForBuilds) {
  write_host(root_ / "_make_params.txt", "#pol\r\nrest\r\n");
  // SetUp called PakInit before the parameter file existed, so it has to run again. Only the first
  // line is used, without its line end; the signature keeps its lower case while the folder
  // extension is in capitals.
  PakInit();
  EXPECT_EQ(LangDirExtForMake, ".POL\\");
  EXPECT_EQ(LangSignatureForMake, "#pol");
  EXPECT_FALSE(AllPacksExist);
}

TEST_F(PakTest, OfficialTestReadsTrailer) {
  write_kqp("patch.kqp", {{"a.txt", "a"}}, true);
  write_kqp("patch1.kqp", {{"a.txt", "a"}}, false);
  write_host(root_ / "patch2.kqp", "not an archive at all");
  EXPECT_TRUE(IsKQPOfficial(PakExeDir + "patch.kqp"));
  EXPECT_FALSE(IsKQPOfficial(PakExeDir + "PATCH1.KQP"));
  // A file that is no archive, and one that does not exist, both count as unofficial and raise
  // nothing.
  EXPECT_FALSE(IsKQPOfficial(PakExeDir + "patch2.kqp"));
  EXPECT_FALSE(IsKQPOfficial(PakExeDir + "patch3.kqp"));
  TPak pak("Patch", "", "patch");
  EXPECT_TRUE(pak.ExtraInfo.IsOfficial);
}

TEST_F(PakTest, DamagedDirectoryRaisesNamingTheArchive) {
  write_kqp("Data1.kqp", {{"a.txt", "a"}});
  std::string bytes = read_host(root_ / "Data1.kqp");
  // Damage the directory header's CompSize (20 bytes before the trailer).
  fs::path p = root_ / "Data1.kqp";
  KqpFileSource src(p.string());
  KqpTrailer t = ReadKqpTrailer(src, "x");
  // Sizes are stored lowest byte first, so offset 3 is the top byte of CompSize. Setting it to
  // 0x7F makes the size at least 0x7F000000, far more than this small file holds.
  size_t header = bytes.size() - size_t(t.Length) - 20;
  bytes[header + 3] = char(0x7F);
  write_host(p, bytes);
  try {
    TPak pak("GamePak", "", "Data1");
    FAIL();
  } catch (const KqpError& e) {
    // The message carries the name as the layer builds it, with the extension in capitals,
    // although the file on disk is Data1.kqp.
    EXPECT_NE(std::string(e.what()).find("Data1.KQP"), std::string::npos) << e.what();
  }
  // The sub-archive is not linked and the parent is unchanged.
  TPak parent("GamePak", "", "", false, false, false, true);
  EXPECT_THROW(parent.AddPakFile("Data1", false, -1), KqpError);
  EXPECT_TRUE(parent.SubPaks.empty());
}

TEST_F(PakTest, UnreadableArchiveHasNoEntries) {
  TPak pak("GamePak", "", "", false, false, false, true);
  // PakName is set by hand to an archive that does not exist; mounting it leaves the table empty
  // and raises nothing.
  pak.PakName = PakExeDir + "gone.KQP";
  pak.MountPakFile();
  EXPECT_EQ(pak.Files.Count(), 0u);
}

TEST_F(PakTest, ArchiveLayerWithFolderBuildsAndUpdatesItsArchive) {
  write_host(root_ / "src/Rules/a.txt", "alpha");
  write_host(root_ / "src/b.dat", std::string(3000, 'b'));
  {
    TPak pak("Build", "src", "built");
    // The constructor itself packs the folder into the archive. Either spelling of the extension
    // is accepted on disk.
    EXPECT_TRUE(fs::exists(root_ / "built.KQP") || fs::exists(root_ / "built.kqp"));
    EXPECT_EQ(read(pak, "rules\\A.TXT"), "alpha");
    EXPECT_EQ(read(pak, "B.DAT"), std::string(3000, 'b'));
  }
  uintmax_t size1 = fs::file_size(platform::host_path("built.KQP"));
  {
    TPak again("Build", "src", "built");  // nothing changed
    EXPECT_EQ(again.Files.Count(), 2u);
  }
  // Opening the layer again over an unchanged folder must not make the archive grow.
  EXPECT_EQ(fs::file_size(platform::host_path("built.KQP")), size1);
  // The new text has six bytes instead of five, so the change shows in the file's size as well as
  // in its time.
  write_host(root_ / "src/Rules/a.txt", "alpha2");
  TPak updated("Build", "src", "built");
  EXPECT_EQ(read(updated, "rules\\a.txt"), "alpha2");
}

TEST_F(PakTest, SavePakWritesLinkedEntries) {
  write_kqp("one.kqp", {{"a.txt", "from one", CT_ZLIB}, {"b.txt", "b"}});
  write_kqp("two.kqp", {{"a.txt", "from two", CT_XOR}});
  {
    TPak merged("Merge", "", "", false, false, false, true);
    ASSERT_TRUE(merged.AddPakFile("one", false, -1));
    // a.txt is already held from `one`, so rule 999 leaves this archive's version out, and SavePak
    // must not write it either.
    ASSERT_TRUE(merged.AddPakFile("two", false, 999));
    merged.SavePak(PakExeDir + "merged.kqp");
  }
  // Reading through a new layer shows that the saved directory and the stored form of each entry
  // fit together.
  TPak pak("Merged", "", "merged");
  EXPECT_EQ(read(pak, "a.txt"), "from one");
  EXPECT_EQ(read(pak, "b.txt"), "b");
  EXPECT_EQ(pak.Files.Count(), 2u);
}

TEST_F(PakTest, OwnerThreadReachesSubArchives) {
  write_kqp("s.kqp", {{"a.txt", "a"}});
  TPak pak("SoundPak", "", "", false, false, false, true);
  ASSERT_TRUE(pak.AddPakFile("s", false, -1));
  std::thread::id other;
  std::thread t([&] {
    other = std::this_thread::get_id();
    // The owner becomes the thread that makes the call, for the layer and for its linked
    // sub-archives. The join below has to come before `other` is read.
    pak.SetNewOwnerThread();
  });
  t.join();
  EXPECT_EQ(pak.PakThreadID, other);
  EXPECT_EQ(pak.SubPaks[0].Pak->PakThreadID, other);
}

TEST_F(PakTest, PathHelpers) {
  EXPECT_TRUE(IsAbsoluteName("C:\\x"));
  EXPECT_TRUE(IsAbsoluteName("\\\\server\\x"));
  EXPECT_TRUE(IsAbsoluteName("\\home\\x"));
  EXPECT_FALSE(IsAbsoluteName("data\\x"));
  EXPECT_FALSE(IsAbsoluteName(""));
  EXPECT_EQ(AddBackSlash(""), "\\");
  EXPECT_EQ(AddBackSlash("a"), "a\\");
  EXPECT_EQ(AddBackSlash("a\\"), "a\\");
  EXPECT_THROW(ForceDirectories(""), Exception);
  // A bare drive leaves nothing to create and succeeds, whereas an empty name raises.
  EXPECT_TRUE(ForceDirectories("C:"));
  EXPECT_TRUE(ForceDirectories(PakExeDir + "New\\Deep\\Dir\\"));
  EXPECT_TRUE(DirectoryExists(PakExeDir + "new\\deep\\dir"));
  EXPECT_TRUE(BegWith("DATA\\", "data\\x.txt"));
  // BegWith takes the prefix first and the text second; StrStartMatch below takes them the other
  // way round.
  EXPECT_FALSE(BegWith("data\\x.txt", "DATA\\"));
  EXPECT_TRUE(StrStartMatch("Missions\\x", "MISSIONS"));
  EXPECT_TRUE(Identical("Ab", "aB"));
  // Gives the smaller of the two numbers.
  EXPECT_EQ(CheckMax(3, 7), 3);
  // The `..` is resolved when the layer is built, and the folder need not exist for that.
  TPak pak("X", "mods\\..\\mods\\m", "");
  EXPECT_EQ(pak.PakDir, PakExeDir + "mods\\m\\");
  EXPECT_EQ(pak.GetAbsoluteName("a.txt"), PakExeDir + "mods\\m\\a.txt");
  EXPECT_EQ(pak.RemoveBasePath(PakExeDir + "MODS\\M\\a.txt"), "a.txt");
  // A name outside the layer's folder is returned as it came; inside it, the base is cut off
  // without regard to case.
  EXPECT_EQ(pak.RemoveBasePath("other\\a.txt"), "other\\a.txt");
}

}  // namespace

namespace {

TEST_F(PakTest, AProgramMayEndWithArchivesStillOpen) {
  // The program's exit frees the global layers after every other module's
  // state: with full logging, with and without the module end, a linked
  // sub-archive and an entry still handed out.
  write_kqp("Data1.kqp", {{"a.txt", "a"}});
  write_kqp("data5.kqp", {{"b.txt", "b"}});
  struct Case {
    const char* what;
    bool finalize;
  } cases[] = {{"exit without the module end", false}, {"exit after the module end", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Exit runs in a child, so a crash there becomes a status this test can check, and both cases
    // start from the same state.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      UseLogsInFinal = true;
      PDebugInit({});
      GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
      GamePak->AddPakFile("data5", false, -1);
      // The item is deliberately not given back, so the layer is torn down with an entry in use.
      GamePak->FindFile("b.txt");
      FacePak = std::make_unique<TPak>("FacePak", "", "Data1");
      DebugLog(LOG_UsedFiles, "still open");
      if (c.finalize) {
        FinalizePPak();
        PDebugDone();
      }
      // std::exit runs the destructors of static objects, which is what is tested here. It does
      // not unwind the stack or destroy the fixture, so the temporary folder remains for the
      // parent and the next round.
      std::exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  }
}

}  // namespace

namespace {

// Runs `body` in a child without the privileges of root (a file's
// permissions then count); the message of the error it raised.
std::string error_unprivileged(const std::function<void()>& body) {
  // The child sends the error text back through this pipe, as its memory is not shared with the
  // parent.
  int fds[2];
  if (pipe(fds) != 0) return "<no pipe>";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string message = "<no error>";
    // The group has to go first: once the user is no longer root, setgid would be refused. A
    // process that is not root to begin with skips both calls.
    if (geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0)) {
      try {
        body();
      } catch (const Exception& e) {
        message = e.message();
      }
    } else {
      message = "<cannot drop privileges>";
    }
    (void)!write(fds[1], message.data(), message.size());
    // Leaves without running exit handlers or static destructors, which belong to the parent's
    // test run.
    _exit(0);
  }
  // While the parent kept its own write end open, the read loop below would never see the end of
  // the data.
  close(fds[1]);
  std::string message;
  char buf[512];
  // Reading comes before the wait, so a child with a message larger than the pipe's buffer cannot
  // block for good.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) message.append(buf, size_t(n));
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return message;
}

TEST_F(PakTest, AnArchiveThatCannotBeReadIsNamedWithTheReason) {
  write_kqp("Data1.kqp", {{"Texts\\texts.bin", "texts"}});
  // The owner may only write the archive, so opening it for reading fails for an ordinary user;
  // root would get past this.
  fs::permissions(root_ / "Data1.kqp", fs::perms::owner_write);
  // The folder is open to everyone, so the child can reach the archive and the refusal comes from
  // the file itself.
  fs::permissions(root_, fs::perms::all);
  const std::string message = error_unprivileged([] { TPak pak("GamePak", "", "Data1"); });
  // An archive that exists but cannot be opened raises with the system's reason, while a missing
  // one, as tested above, just leaves the table empty.
  EXPECT_EQ(message, "Cannot open " + PakExeDir + "Data1.KQP (" + std::strerror(EACCES) + ")");
}

}  // namespace
