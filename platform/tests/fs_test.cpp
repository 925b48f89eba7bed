/*
 * Exercises path lookup, temporary names, unique folders, atomic replacement and the ZARN_HOME
 * check against real files. Each test that touches the disk builds its own TempFolder and compares
 * results with what lies in it. The ZARN_HOME test also changes the process environment, so it
 * saves the old value first and puts it back at the end.
 */
#include "platform/fs.h"

#include "platform/config.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

TEST(Fs, ResolvesGamePathsCaseInsensitively) {
  namespace fs = std::filesystem;
  const zarn_testing::TempFolder root("zarn_fs_");
  fs::create_directories(root / "data" / "GameInit");
  std::ofstream(root / "data" / "GameInit" / "sides.txt") << "x";
  const std::string r = root.string();

  struct Case { const char* game; std::string host; };
  // Parts that exist take the spelling found on disk; from the first missing part on, the given
  // spelling stays. So DATA\missing\Foo.txt becomes data/missing/Foo.txt. Backslashes turn into
  // slashes, and doubled separators and "." parts vanish.
  const Case cases[] = {
      {"Data\\gameinit\\SIDES.TXT", r + "/data/GameInit/sides.txt"},
      {"data/GAMEINIT/sides.txt", r + "/data/GameInit/sides.txt"},
      {"DATA\\missing\\Foo.txt", r + "/data/missing/Foo.txt"},
      {"data\\\\.\\gameinit", r + "/data/GameInit"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::host_path_in(r, c.game), c.host) << c.game;

  platform::set_game_dir(r + "/");
  EXPECT_TRUE(platform::file_exists("DATA\\GAMEINIT\\Sides.txt"));
  // A folder does not count as a file, even though its name resolves.
  EXPECT_FALSE(platform::file_exists("data\\gameinit"));
  EXPECT_TRUE(platform::make_dirs("BackupData\\a\\b"));
  // Looks the new folders up in another case than they were made with, so the lookup has to see
  // folders created after set_game_dir.
  EXPECT_TRUE(platform::dir_exists("backupdata\\A\\B"));
}

namespace fs = std::filesystem;

// No multi-byte character cut in two.
bool whole_utf8(std::string_view s) {
  // The lead byte gives the length n, and 0 marks a byte that cannot start a character. For C3 A9,
  // n is 2 and A9 passes as a continuation byte; C3 alone at the end fails because i + n exceeds
  // the size. Overlong forms are not looked for.
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

TEST(FsTempFiles, EachWriterGetsItsOwnShortNameBesideTheTarget) {
  const zarn_testing::TempFolder root("zarn_fs_temp_");
  // The fourth name is 251 + 4 = 255 bytes, the usual limit for a file name, so a temporary name
  // that merely added to it could not be created. In the fifth, two-byte characters start after 23
  // bytes, so a cut at 24 bytes would split the first of them.
  struct Case {
    std::string leaf;
  } cases[] = {{"a"},
               {"Data1.kqp"},
               {std::string(24, 'x') + ".kqp"},
               {std::string(251, 'n') + ".kqp"},            // at the name limit
               {std::string(23, 'u') + "\xC3\xA9\xC3\xA9.kqp"}};  // no character cut in two
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leaf);
    const std::string target = (root / c.leaf).string();
    std::set<std::string> names;
    // The files stay open and on disk until all 20 exist, so each new name has to avoid the ones
    // before it.
    std::vector<std::FILE*> open;
    for (int i = 0; i < 20; ++i) {
      std::string temp;
      std::FILE* f = platform::create_temp_beside(target, temp);
      ASSERT_NE(f, nullptr) << std::strerror(errno);
      open.push_back(f);
      const fs::path p(temp);
      EXPECT_EQ(p.parent_path(), root);
      const std::string leaf = p.filename().string();
      EXPECT_TRUE(platform::is_temp_name(leaf)) << leaf;
      // 37 is a leading dot, 24 bytes of the target's name, a dot, six characters and the five of
      // ".~tmp": 1 + 24 + 1 + 6 + 5.
      EXPECT_LE(leaf.size(), 37u) << leaf;
      // A search by the target's extension must not pick up a file that is still being written.
      EXPECT_NE(leaf.substr(leaf.size() - 4), ".kqp") << leaf;
      EXPECT_TRUE(whole_utf8(leaf)) << leaf;
      names.insert(leaf);
    }
    EXPECT_EQ(names.size(), 20u);  // created exclusively, never shared
    for (std::FILE* f : open) std::fclose(f);
    for (const std::string& n : names) fs::remove(root / n);
  }
}

TEST(FsTempFiles, EachCallGetsAFolderOfItsOwn) {
  const zarn_testing::TempFolder root("zarn_fs_dirs_");
  std::set<std::string> made;
  for (int i = 0; i < 20; ++i) {
    std::string dir;
    // The argument is a path prefix: its last part, "temp.", begins the folder's name and the call
    // adds the rest.
    ASSERT_TRUE(platform::make_unique_dir((root / "temp.").string(), dir)) << std::strerror(errno);
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
    EXPECT_EQ(fs::path(dir).parent_path(), root);
    EXPECT_EQ(fs::path(dir).filename().string().rfind("temp.", 0), 0u) << dir;
    made.insert(dir);
  }
  EXPECT_EQ(made.size(), 20u);
  std::string dir;
  // The parent must already exist; it is not created on the way.
  EXPECT_FALSE(platform::make_unique_dir((root / "missing" / "temp.").string(), dir));
  EXPECT_EQ(errno, ENOENT);
}

TEST(FsTempFiles, OnlyTheWritersNamesAreTemporary) {
  // Accepted names are a dot, the target's name, a dot, six letters or digits and ".~tmp";
  // "..x.000000.~tmp" belongs to a target called ".x". The refused ones each break one part of
  // that: five characters instead of six, another ending, no target name, no leading dot, or a
  // dash among the six.
  struct Case {
    const char* leaf;
    bool temp;
  } cases[] = {{".Data1.kqp.a1B2c3.~tmp", true}, {"..x.000000.~tmp", true},
               {"Data1.kqp", false},             {"Data1.kqp.tmp~", false},
               {".Data1.kqp.a1B2c.~tmp", false}, {".Data1.kqp.a1B2c3.tmp", false},
               {".a1B2c3.~tmp", false},          {"x.a1B2c3.~tmp", false},
               {".Data1.kqp.a1-2c3.~tmp", false}};
  for (const Case& c : cases) EXPECT_EQ(platform::is_temp_name(c.leaf), c.temp) << c.leaf;
}

TEST(FsTempFiles, ReplacingKeepsTheTargetsPermissions) {
  const zarn_testing::TempFolder root("zarn_fs_mode_");
  const std::string target = (root / "settings.ini").string();
  ASSERT_TRUE(platform::write_host_file_atomic(target, "one"));
  ::chmod(target.c_str(), 0640);
  // The mode was changed between the two writes, so the replacement must take it from the existing
  // target and not from a default for new files.
  ASSERT_TRUE(platform::write_host_file_atomic(target, "two"));
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(*platform::read_host_file(target), "two");
  // A single entry shows that no temporary file was left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
  // A target in a folder that is not there: false with the reason.
  errno = 0;
  EXPECT_FALSE(platform::write_host_file_atomic((root / "none" / "x.ini").string(), "x"));
  EXPECT_EQ(errno, ENOENT);
}

TEST(FsGameFolder, AZarnHomeThatNamesNoFolderIsAProblem) {
  const zarn_testing::TempFolder root("zarn_fs_home_");
  std::ofstream(root / "file") << "x";
  const char* old = std::getenv("ZARN_HOME");
  // Copied before the first setenv, which may invalidate the text getenv returned. Afterwards old
  // is only tested for null.
  const std::string saved = old ? old : "";
  // An empty value counts as no setting and gives no problem. A missing folder and a plain file
  // are told apart by the system's error text.
  struct Case {
    std::string home;
    std::string problem;  // part of the text; empty for none
  } cases[] = {{root.string(), ""},
               {"", ""},
               {(root / "missing").string(), "ZARN_HOME names no folder: " + (root / "missing").string() + " (" + std::strerror(ENOENT) + ")"},
               {(root / "file").string(), "(" + std::string(std::strerror(ENOTDIR)) + ")"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.home);
    ::setenv("ZARN_HOME", c.home.c_str(), 1);
    const std::string p = platform::game_dir_problem();
    if (c.problem.empty())
      EXPECT_EQ(p, "");
    else
      EXPECT_NE(p.find(c.problem), std::string::npos) << p;
    // Asking for the problem must not create the folder.
    EXPECT_FALSE(fs::exists(root / "missing"));
  }
  // A variable that was unset is removed again, since an empty one is not the same to other
  // readers of the environment.
  if (old)
    ::setenv("ZARN_HOME", saved.c_str(), 1);
  else
    ::unsetenv("ZARN_HOME");
}

}  // namespace
