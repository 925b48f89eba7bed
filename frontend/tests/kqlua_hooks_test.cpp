// The game's texture hook over a game folder of the test's own: pictures
// lie beside the program, where KQ_FileLoader finds them after the
// (empty) archive layers.
#include "frontend/kqlua_hooks.h"

#include "foundation/pak.h"
#include "foundation/sfilehandler.h"
#include "render/panx_textures.h"
#include "testing/archives.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace frontend {
namespace {

namespace fs = std::filesystem;

class TextureHook : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_exe_dir_ = foundation::PakExeDir;
    saved_profile_ = foundation::ProfilePathProc;
    foundation::PakExeDir = foundation::PakGamePath(dir_.path().string()) + "\\";
    foundation::ProfilePathProc = [] { return std::u16string(u"normal\\Hana"); };
    put("interface/buttons/ok.tga", "ok tga");
    put("interface/logo.png", "logo png");
    put("interface/splash.jpg", "splash jpg");
    put("UserProfiles/normal/Hana/avatars/7.png", "avatar");
    put("missions/m1/brief.tga", "brief");
    put("preview.tga", "preview");
  }
  void TearDown() override {
    foundation::PakExeDir = saved_exe_dir_;
    foundation::ProfilePathProc = saved_profile_;
  }
  void put(const std::string& rel, const std::string& body) {
    const fs::path p = dir_.path() / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << body;
  }
  static std::string text(foundation::TKQStream s) {
    if (!s) return "<none>";
    return std::string(std::istreambuf_iterator<char>(*s), {});
  }

  zarn_testing::ScopedGameDir dir_{"zarn_texhook_"};
  std::string saved_exe_dir_;
  std::function<std::u16string()> saved_profile_;
};

TEST_F(TextureHook, MacrosChooseTheFolderAndTheNameTakesTheExtensionFound) {
  const struct {
    const char* name;
    const char* body;
    const char* name_after;
  } cases[] = {
      {"buttons\\ok", "ok tga", "buttons\\ok.tga"},         // as given, .png, then .tga
      {"logo", "logo png", "logo.png"},
      {"splash.jpg", "splash jpg", "splash.jpg"},          // found as it stands
      {"logo.jpg", "logo png", "logo.png"},                // .jpg, then .png
      {"buttons\\ok.png", "ok tga", "buttons\\ok.tga"},    // .png, then .tga
      {"%PROFILE%\\avatars\\7.png", "avatar", "%PROFILE%\\avatars\\7.png"},
      {"%missions%\\m1\\brief", "brief", "%missions%\\m1\\brief.tga"},
      {"%custom%preview.tga", "preview", "%custom%preview.tga"},
      {"nothing", "<none>", "nothing.tga"},                // the last name tried
      {"nothing.tga", "<none>", "nothing.png"},            // .tga, then .png
  };
  for (const auto& c : cases) {
    std::string name = c.name;
    EXPECT_EQ(text(KQ_TextureLoader(name)), c.body) << c.name;
    EXPECT_EQ(name, c.name_after) << c.name;
  }
}

TEST_F(TextureHook, InstallingSetsBothHooks) {
  const render::TTextureLoaderProc saved_texture = render::CustomTextureLoader;
  const foundation::TFileLoaderProc saved_file = foundation::CustomFileLoader;
  render::CustomTextureLoader = nullptr;
  foundation::CustomFileLoader = nullptr;
  KQLUA_InstallLoadingHooks();
  EXPECT_EQ(render::CustomTextureLoader, &KQ_TextureLoader);
  EXPECT_EQ(foundation::CustomFileLoader, &foundation::KQ_FileLoader);
  // The texture manager's lookup goes through the hook: the descriptor
  // beside the picture is found under the name the hook settled on.
  std::string name = "logo";
  EXPECT_EQ(text(render::CustomTextureLoader(name)), "logo png");
  EXPECT_EQ(name, "logo.png");
  render::CustomTextureLoader = saved_texture;
  foundation::CustomFileLoader = saved_file;
}

}  // namespace
}  // namespace frontend
