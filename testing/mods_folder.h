// A temporary game folder with a main archive holding the English texts, so
// that a mod switch can load its language again; for the tests of the mods
// and of the client's restart half of a mod switch.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/cmdline.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/ident.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/plang.h"
#include "foundation/pmod.h"
#include "foundation/smodkqpmanager.h"
#include "foundation/text.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "testing/archives.h"
#include "testing/files.h"

namespace zarn_testing {

class ModsFolder : public testing::Test {
 protected:
  void SetUp() override {
    open_folder();
    load_main_archive();
  }
  void TearDown() override { close_folder(); }

  // The folder made the game folder and the settings' home, the modules reset.
  void open_folder() {
    using namespace foundation;
    platform::set_headless(true);
    folder_.emplace("zarn_mods_");
    root_ = folder_->path();
    saved_dir_ = platform::game_dir();
    platform::set_game_dir(root_.string());
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_config_ = old;
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    PGameOptInit();
    GlobalDecReset();
    GlobalReset();
    PModReset();
    SModKQPManagerInit();
    SetParamWords({});
    PakInit();
    NotFoundDialog = [](const std::string&) {};
  }
  // Data1.kqp with the texts and the interface definitions that a mod start
  // reads again, opened as the game's archive.
  void load_main_archive() {
    using namespace foundation;
    std::vector<std::u16string> texts(1100, u"text");
    std::vector<std::uint8_t> bin = BuildTextsBin(VersionOfThisFile, texts);
    write_kqp("Data1.kqp", {{"Texts\\texts.bin", std::string(bin.begin(), bin.end())},
                            {"rules\\own.txt", "game"},
                            {"Interface\\Buttons.txt", "1 0 2 Move\r\n"}});
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
  }
  void close_folder() {
    using namespace foundation;
    SModKQPManagerDone();
    SoundPak.reset();
    SoundPak2.reset();
    SoundPak_Dir.reset();
    SoundPak_Dir2.reset();
    GlobalReset();
    GlobalDecReset();
    PModReset();
    FreeLang();
    NotFoundDialog = nullptr;
    GameOpt.reset();
    PGameOptDone();
    if (saved_config_)
      ::setenv("XDG_CONFIG_HOME", saved_config_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    platform::set_game_dir(saved_dir_);
    folder_.reset();
  }

  void write(const std::string& rel, std::string_view data) {
    std::filesystem::path p = root_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
  }
  // An archive written by the project's writer.
  void write_kqp(const std::string& rel, const std::vector<ArchiveEntry>& entries, bool official = false) {
    write_test_kqp(root_, rel, entries, official);
  }

  std::optional<TempFolder> folder_;
  std::filesystem::path root_;  // the folder's path
  std::string saved_dir_;
  std::optional<std::string> saved_config_;
};

}  // namespace zarn_testing
