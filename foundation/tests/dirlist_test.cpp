/*
 * Checks directory listing on the host disk, in one archive, in a folder layer with sub-archives
 * and across the game's layers, together with the mask and name filters. The fixture turns a
 * temporary folder into the game directory, and the tests write files or archives there before
 * they open a TPak on them. Listings go into a TFileList that the first call creates and later
 * calls clear or extend. Names are compared in order, so the expectations fix the sorting as well
 * as the content. Layer pointers and UseMod are shared by the whole process, so they are reset
 * after each test.
 */
#include "foundation/dirlist.h"

#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/kqp.h"
#include "foundation/kqp_writer.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "platform/fs.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace foundation;

namespace {

// The stream is a temporary, so the file is closed before the function returns. Binary mode keeps
// the size on disk equal to data.size().
void dl_write_host(const fs::path& p, std::string_view data) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << data;
}

// Keeps the list's order, so comparing the result also checks the sorting.
std::vector<std::string> names(const TFileList& fl) {
  std::vector<std::string> out;
  for (const TFileInfo& i : fl.Items) out.push_back(i.Name);
  return out;
}

using Names = std::vector<std::string>;

class DirListTest : public ::testing::Test {
 protected:
  // The game directory must be switched before PakInit, because the tests build paths from
  // PakExeDir and expect them to land in root_.
  void SetUp() override {
    saved_game_dir_ = platform::game_dir();
    platform::set_game_dir(root_.string());
    PakInit();
  }
  // Layers are released while root_ still exists; the folder goes away only with the fixture
  // object.
  void TearDown() override {
    GamePak.reset();
    GamePak_Dir.reset();
    CommunityMapPak.reset();
    UseMod = false;
    platform::set_game_dir(saved_game_dir_);
  }

  // Stores the entries unpacked and in the order given, so a test can pass unsorted names and see
  // the listing sort them.
  void write_kqp(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    fs::path host = root_ / file;
    fs::create_directories(host.parent_path());
    KqpWriter w(host.string(), file);
    for (const auto& [name, data] : entries) {
      TPakItem it;
      it.Sign = kPakItemSign;
      it.FileName = name;
      it.OrigSize = int32_t(data.size());
      // ArchiveLayerListsFilesThenSubFolders expects this value back unchanged.
      it.Time = 0x4F2A1234;
      w.Add(it, std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
    }
    w.Finish(TExtraInfo{});
  }

  zarn_testing::TempFolder root_{"zarn_dl_"};
  std::string saved_game_dir_;
};

// Asking for "F" finds the folder "f", and "*.txt" accepts README.TXT, so both the path and the
// mask ignore case. The third argument is a separate mask for folders.
TEST_F(DirListTest, DiskListingGivesFoldersFirstThenMatchingFiles) {
  dl_write_host(root_ / "f/x.txt", "xx");
  dl_write_host(root_ / "f/y.dat", "y");
  dl_write_host(root_ / "f/README.TXT", "r");
  fs::create_directories(root_ / "f/b");
  fs::create_directories(root_ / "f/a");
  std::unique_ptr<TFileList> fl;
  MakeDirList(PakExeDir + "F", "*.txt", "*", fl, true, nullptr, nullptr);
  ASSERT_TRUE(fl);
  EXPECT_EQ(names(*fl), (Names{"a", "b", "README.TXT", "x.txt"}));
  // Index 3 is x.txt with its two bytes; index 4 is one past the end and raises instead of
  // returning a blank item.
  EXPECT_EQ(fl->GetItem(3).Size, 2u);
  EXPECT_NE(fl->GetItem(3).Time, 0u);
  EXPECT_THROW(fl->GetItem(4), Exception);

  // The empty folder mask keeps "a" and "b" from being added a second time.
  MakeDirList(PakExeDir + "f\\", "*.dat", "", fl, false, nullptr, nullptr);  // appends
  EXPECT_EQ(names(*fl), (Names{"a", "b", "README.TXT", "x.txt", "y.dat"}));
  // Empty masks select nothing, yet the list is still cleared, from five items to none. A missing
  // folder likewise gives an empty list and no error.
  MakeDirList(PakExeDir + "f", "", "", fl, true, nullptr, nullptr);
  EXPECT_EQ(fl->Count(), 0);
  MakeDirList(PakExeDir + "missing", "*.*", "*", fl, true, nullptr, nullptr);
  EXPECT_EQ(fl->Count(), 0);
}

// DisallowName returns true for a name to be dropped. A null list sets no limit, which differs
// from an empty allow list. Both lists ignore case.
TEST_F(DirListTest, AllowAndDisallowLists) {
  std::vector<std::string> allow = {"X.TXT"};
  std::vector<std::string> none;
  std::vector<std::string> disallow = {"y.txt"};
  EXPECT_FALSE(DisallowName("x.txt", &allow, nullptr));
  EXPECT_TRUE(DisallowName("y.txt", &allow, nullptr));
  EXPECT_TRUE(DisallowName("x.txt", &none, nullptr));        // an empty allow list rejects all
  EXPECT_TRUE(DisallowName("y.txt", &allow, &disallow));
  EXPECT_TRUE(DisallowName("Y.TXT", nullptr, &disallow));
  EXPECT_FALSE(DisallowName("x.txt", nullptr, &disallow));
  EXPECT_FALSE(DisallowName("y.txt.bak", nullptr, &disallow));  // whole names only
  EXPECT_FALSE(DisallowName("anything", nullptr, nullptr));

  dl_write_host(root_ / "maps/x.txt", "");
  dl_write_host(root_ / "maps/y.txt", "");
  std::unique_ptr<TFileList> fl;
  MakeDirList(PakExeDir + "maps", "*.txt", "", fl, true, &allow, nullptr);
  EXPECT_EQ(names(*fl), (Names{"x.txt"}));
  MakeDirList(PakExeDir + "maps", "*.txt", "", fl, true, nullptr, &disallow);
  EXPECT_EQ(names(*fl), (Names{"x.txt"}));
}

TEST_F(DirListTest, ArchiveMasks) {
  struct Case {
    const char* mask;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.TXT", "readme.txt", true},
      {"*.txt", "README.TXT", true},
      {"*.TXT", "a.txt.txt", false},  // the first ".TXT" leaves characters over
      {"*.*", "anything", true},
      {"*", "x.y.z", true},
      {"??.*", "ab.c", true},
      {"??.*", "abc.d", false},
      {"ABC", "abc", false},  // a '.' is appended to a name without one
      {"ABC.", "abc", true},
      {"ABC*", "abc", true},
      {"a*b*c.", "axxbyyc", true},
      {"a*b*c", "axxbyyc", false},  // the appended '.' is left over
      {"a*?c.", "abc", true},
      {"*b*", "abc", true},
      {"*.wav;*.txt", "x.txt", true},
      {"*.wav;*.txt", "x.tga", false},
      {"", "x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TMaska(c.mask).Vyhovuje(c.name), c.match) << c.mask << " " << c.name;
  // With no sub-masks there is nothing to match, in line with the last case above.
  EXPECT_TRUE(TMaska("").SubMasky.empty());
  EXPECT_EQ(Obsahuje("X", ""), -1);
}

// Disk masks differ from archive masks: "*.txt" accepts "a.txt.txt" here because '*' may stretch
// to the last ".txt".
TEST_F(DirListTest, DiskMasks) {
  struct Case {
    const char* mask;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.txt", "A.TXT", true},     {"*.txt", "a.txt.txt", true}, {"*.*", "noext", true},
      {"*", "noext", true},         {"x.*", "x", true},           {"x.", "x", true},
      {"?", "ab", false},           {"a?c", "abc", true},         {"*.kqp", "save.kqp.bak", false},
      {"", "x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(DiskMaskMatches(c.mask, c.name), c.match) << c.mask << " " << c.name;
}

// Archives list files before folders, the reverse of the disk listing. Folders are derived from
// entry paths: "maps\Alpha\q.txt" yields "Alpha", and "maps\alpha\r.txt" falls into the same item.
// "mapsx" is not taken for "maps".
TEST_F(DirListTest, ArchiveLayerListsFilesThenSubFolders) {
  write_kqp("Data1.kqp", {{"maps\\b.map", "bbb"},
                          {"Maps\\a.txt", "a"},
                          {"maps\\zone\\z.txt", "z"},
                          {"maps\\Alpha\\q.txt", "q"},
                          {"maps\\alpha\\r.txt", "r"},
                          {"mapsx\\no.txt", "n"},
                          {"other\\c.txt", "c"}});
  TPak pak("GamePak", "", "Data1");
  std::unique_ptr<TFileList> fl;
  pak.MakeDirList("MAPS", "*.*", "*", fl, true, nullptr, nullptr);
  EXPECT_EQ(names(*fl), (Names{"a.txt", "b.map", "Alpha", "zone"}));
  EXPECT_EQ(fl->GetItem(1).Size, 3u);
  EXPECT_EQ(fl->GetItem(1).Time, 0x4F2A1234u);
  // A folder derived from paths has no record of its own, so its time and size are zero.
  EXPECT_EQ(fl->GetItem(2).Time, 0u);
  EXPECT_EQ(fl->GetItem(2).Size, 0u);

  pak.MakeDirList("maps\\", "*.txt", "", fl, true, nullptr, nullptr);
  EXPECT_EQ(names(*fl), (Names{"a.txt"}));
  // An empty path does not list the archive's root; the result is empty although entries exist.
  pak.MakeDirList("", "*.*", "*", fl, true, nullptr, nullptr);
  EXPECT_EQ(fl->Count(), 0);
  // The disallow list applies to folder names too, so "zone" drops out while "Alpha" stays.
  std::vector<std::string> disallow = {"zone"};
  pak.MakeDirList("maps", "*.map", "*", fl, true, nullptr, &disallow);
  EXPECT_EQ(names(*fl), (Names{"b.map", "Alpha"}));
}

// Once a sub-archive is added, its entries merge into one sorted list with the disk files. Names
// equal but for case appear once, in the disk file's spelling.
TEST_F(DirListTest, FolderLayerWithSubArchivesPrefersDiskFiles) {
  write_kqp("extra.kqp", {{"maps\\a.txt", "from archive"}, {"maps\\b.txt", "b"}});
  dl_write_host(root_ / "mods/M/maps/A.TXT", "disk version");
  dl_write_host(root_ / "mods/M/maps/c.txt", "c");
  TPak pak("GamePak", "mods\\M", "");
  std::unique_ptr<TFileList> fl;
  pak.MakeDirList("maps", "*.txt", "", fl, true, nullptr, nullptr);
  EXPECT_EQ(names(*fl), (Names{"A.TXT", "c.txt"}));  // a plain folder layer lists its disk

  ASSERT_TRUE(pak.AddPakFile("extra", false, -1));
  pak.MakeDirList("maps", "*.txt", "", fl, true, nullptr, nullptr);
  EXPECT_EQ(names(*fl), (Names{"A.TXT", "b.txt", "c.txt"}));
  EXPECT_EQ(fl->GetItem(0).Size, 12u);  // the disk file's size, not the entry's
}

// Each layer adds its own block, mod folder first, so "m3" precedes "m1" and the whole is not
// sorted. This function takes the disallow list before the other list, the opposite of
// MakeDirList.
TEST_F(DirListTest, GameLayersAllContribute) {
  write_kqp("Data1.kqp", {{"missions\\_multiplayer\\m1\\map.txt", "1"}, {"missions\\_multiplayer\\m2\\map.txt", "2"}});
  dl_write_host(root_ / "mods/M/missions/_multiplayer/m3/map.txt", "3");
  GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
  GamePak_Dir = std::make_unique<TPak>("GamePak", "mods\\M", "");
  UseMod = true;
  std::vector<std::string> disallow = {"m2"};
  std::unique_ptr<TFileList> fl;
  GamePakMakeDirList("missions\\_multiplayer", "", "*", &disallow, nullptr, fl);
  EXPECT_EQ(names(*fl), (Names{"m3", "m1"}));
  // GamePak_Dir still exists here; UseMod alone keeps it out. With no layer left, the old names
  // are still cleared.
  UseMod = false;
  GamePak.reset();
  GamePakMakeDirList("missions\\_multiplayer", "", "*", nullptr, nullptr, fl);
  ASSERT_TRUE(fl);
  EXPECT_EQ(fl->Count(), 0);
}

// GetString gives the name in code page 1252: á becomes E1 and è becomes E8, while Δ has no code
// there and becomes '?'. IndexOf finds the name through the capitals C1 and C8, so case folding
// covers accented letters.
TEST_F(DirListTest, WideListingConvertsNames) {
  dl_write_host(root_ / "profiles/Hráè/x.txt", "");
  fs::create_directories(root_ / "profiles/Δelta");
  std::unique_ptr<TFileListW> fl;
  WideMakeDirList(cp1252_to_utf16(PakExeDir) + u"profiles", u"*", u"*", fl, true, nullptr, nullptr);
  ASSERT_EQ(fl->Count(), 2);
  EXPECT_EQ(fl->GetItem(0).Name, u"Hráè");
  EXPECT_EQ(fl->GetString(0), "Hr\xE1\xE8");
  EXPECT_EQ(fl->GetItem(1).Name, u"Δelta");
  EXPECT_EQ(fl->GetString(1), "?elta");
  EXPECT_EQ(fl->IndexOf("hr\xC1\xC8"), 0);
}

}  // namespace
