/*
 * Checks how data file names become paths and streams: GetAbsolute keeps a name or puts the
 * program folder before it, FileLoader gives a stream or null, and OpenDataFile goes through the
 * replaceable hook foundation::CustomFileLoader. That hook is global state, so the test that swaps
 * it saves the old value first and restores it last.
 */
#include "render/panx_filesystem.h"

#include "foundation/pak.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace render {
namespace {

TEST(DataFileHook, AbsoluteNamesStayAndOthersGoBesideTheProgram) {
  const std::string exe = EXEDir();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe.back(), '\\');
  // A drive letter and colon without a backslash still get the folder in front. A leading
  // backslash is not stripped, so exe, which already ends in one, gives two in a row there.
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\x.png", "C:\\x.png"},
      {"fonts\\a.dff", exe + "fonts\\a.dff"},
      {"C:", exe + "C:"},
      {"\\interface\\x.png", exe + "\\interface\\x.png"},
      {"\\", exe + "\\"},
      // Paths of this machine stay: the game folder's own, and those whose
      // first folder lies in the host's root.
      {exe + "fonts\\a.dff", exe + "fonts\\a.dff"},
      {"\\usr\\share\\x", "\\usr\\share\\x"},
      {"/usr/share/x", "/usr/share/x"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(GetAbsolute(in), out) << in;
}

TEST(DataFileHook, ANameFromTheRootIsReadFromTheGameFolder) {
  const std::string host = foundation::PakHostPath(EXEDir() + "hook_root_test.txt");
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // FileLoader opens the file.
  std::ofstream(host, std::ios::binary) << "beside";
  foundation::TKQStream s = FileLoader("\\hook_root_test.txt", false);
  ASSERT_NE(s, nullptr);
  std::string text;
  std::getline(*s, text);
  EXPECT_EQ(text, "beside");
  std::remove(host.c_str());
}

TEST(DataFileHook, MissingFilesGiveNoStream) {
  EXPECT_EQ(FileLoader("no such file.txt", false), nullptr);
  EXPECT_EQ(FileLoader("", false), nullptr);
}

foundation::TKQStream fixed_loader(std::string_view path, bool) {
  return std::make_unique<std::istringstream>("from hook: " + std::string(path));
}

TEST(DataFileHook, OpenDataFileGoesThroughTheInstalledHook) {
  const foundation::TFileLoaderProc saved = foundation::CustomFileLoader;
  foundation::CustomFileLoader = &fixed_loader;
  foundation::TKQStream s = OpenDataFile("shaders\\x.vglsl");
  ASSERT_NE(s, nullptr);
  std::string text;
  std::getline(*s, text);
  EXPECT_EQ(text, "from hook: shaders\\x.vglsl");
  // A null hook must be allowed: the call then still answers, with null for a name that does not
  // exist.
  foundation::CustomFileLoader = nullptr;
  EXPECT_EQ(OpenDataFile("no such file.txt"), nullptr);
  foundation::CustomFileLoader = saved;
}

}  // namespace
}  // namespace render
