#include "render/panx_filesystem.h"

#include <gtest/gtest.h>

#include <sstream>

namespace render {
namespace {

TEST(DataFileHook, AbsoluteNamesStayAndOthersGoBesideTheProgram) {
  const std::string exe = EXEDir();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe.back(), '\\');
  const std::pair<const char*, std::string> cases[] = {
      {"C:\\x.png", "C:\\x.png"},
      {"fonts\\a.dff", exe + "fonts\\a.dff"},
      {"C:", exe + "C:"},
      {"\\abs\\x", "\\abs\\x"},
      {"/abs/x", "/abs/x"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(GetAbsolute(in), out) << in;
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
  foundation::CustomFileLoader = nullptr;
  EXPECT_EQ(OpenDataFile("no such file.txt"), nullptr);
  foundation::CustomFileLoader = saved;
}

}  // namespace
}  // namespace render
