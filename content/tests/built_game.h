// The built game folder mounted as the game mounts it: Data1 with data5
// linked in as GamePak, and the rules of the game read; everything as
// before afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "drawing/u_overlay.h"
#include "drawing/unit_faces.h"
#include "drawing/u_vybuch.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/sfilehandler.h"
#include "pictures/ugr.h"
#include "pictures/upalreg.h"
#include "pictures/pe_xichtdata.h"
#include "platform/fs.h"
#include "simulation/ustrely.h"
#include "world/u_map.h"
#include "world/ugameinit.h"

namespace zarn_content_testing {

inline const std::filesystem::path kGame = ZARN_GAME_DIR;

class BuiltGameTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_regular_file(kGame / "data5.kqp"));
    saved_dir_ = platform::game_dir();
    platform::set_game_dir(kGame.string());
    foundation::PakInit();
    foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", "", "Data1");
    ASSERT_TRUE(foundation::GamePak->AddPakFile("data5", false, -1));
    world::UGameInitInit();
    world::read_gameinit();
  }
  void TearDown() override {
    world::UGameInitDone();
    world::UGameInitInit();
    foundation::GamePak.reset();
    platform::set_game_dir(saved_dir_);
  }

 private:
  std::string saved_dir_;
};

// The built game with the face archive (Data3) read as the game reads it,
// 565 pixels, and no face pictures or galleries kept from earlier tests.
class BuiltFacesTest : public BuiltGameTest {
 protected:
  void SetUp() override {
    BuiltGameTest::SetUp();
    if (HasFatalFailure()) return;
    saved565_ = foundation::PixForm565;
    foundation::PixForm565 = true;
    saved_loader_ = foundation::CustomFileLoader;
    foundation::CustomFileLoader = &foundation::KQ_FileLoader;
    foundation::FacePak = std::make_unique<foundation::TPak>("FacePak", "", "Data3");
    pictures::FreeXichtPaks();
  }
  void TearDown() override {
    drawing::FreeGalleries();
    pictures::FreeXichtPaks();
    foundation::FacePak.reset();
    foundation::CustomFileLoader = saved_loader_;
    foundation::PixForm565 = saved565_;
    BuiltGameTest::TearDown();
  }

 private:
  bool saved565_ = false;
  foundation::TFileLoaderProc saved_loader_ = nullptr;
};

// The built game with its pictures loaded as the drawing loads them (565
// pixels, faces from the game folder), the view at the map's corner and
// the overlay set up with no effect left from earlier tests.
class BuiltPicturesTest : public BuiltGameTest {
 protected:
  void SetUp() override {
    BuiltGameTest::SetUp();
    if (HasFatalFailure()) return;
    saved_exe_dir_ = foundation::PakExeDir;
    foundation::PakExeDir = foundation::AddBackSlash(foundation::PakGamePath(kGame.string()));
    saved565_ = foundation::PixForm565;
    foundation::PixForm565 = true;
    pictures::upalreg_init();
    pictures::init_gr();
    world::mvr = {};
    drawing::anim_init();
    drawing::vybuch_clear();
    simulation::strely_init();
  }
  void TearDown() override {
    drawing::anim_set_top_pass({});
    simulation::strely_init();
    drawing::vybuch_clear();
    drawing::anim_close();
    pictures::close_gr();
    pictures::upalreg_init();
    foundation::PixForm565 = saved565_;
    foundation::PakExeDir = saved_exe_dir_;
    BuiltGameTest::TearDown();
  }

 private:
  std::string saved_exe_dir_;
  bool saved565_ = true;
};

}  // namespace zarn_content_testing
