// Shared fixture of the rules-file tests: a fresh game folder as the main
// layer (and, on request, a mod folder as the mod layer), the rules records
// at their start values, and helpers that read rules texts.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pmod.h"
#include "foundation/u_exceptions.h"
#include "foundation/ufiles.h"
#include "platform/fs.h"
#include "testing/files.h"
#include "world/ugameinit.h"
#include "world/udatstr_globals.h"

namespace gameinit_test {

namespace fs = std::filesystem;

// Lines joined with CR LF, as the rules files are written.
inline std::string lines(std::initializer_list<std::string> ls) {
  std::string out;
  for (const std::string& l : ls) out += l + "\r\n";
  return out;
}

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "game");
    old_game_dir_ = platform::game_dir();
    platform::set_game_dir((root_ / "game").string());
    old_game_pak_ = std::move(foundation::GamePak);
    old_mod_pak_ = std::move(foundation::GamePak_Dir);
    old_use_mod_ = foundation::UseMod;
    old_separate_ = foundation::GameInit_Separate_Files;
    old_multiplayer_ = world::Multiplayer;
    old_maxbuildings_ = world::maxbuildings;
    foundation::GamePak = std::make_unique<foundation::TPak>(
        "GamePak", foundation::PakGamePath((root_ / "game").string()), "");
    foundation::UseMod = false;
    foundation::GameInit_Separate_Files = true;
    world::Multiplayer = false;
    world::maxbuildings = 100;
    world::UGameInitInit();
  }
  void TearDown() override {
    world::UGameInitDone();
    world::UGameInitInit();
    foundation::GamePak = std::move(old_game_pak_);
    foundation::GamePak_Dir = std::move(old_mod_pak_);
    foundation::UseMod = old_use_mod_;
    foundation::GameInit_Separate_Files = old_separate_;
    world::Multiplayer = old_multiplayer_;
    world::maxbuildings = old_maxbuildings_;
    platform::set_game_dir(old_game_dir_);
  }

  // A file of the game folder (rel with '/').
  void put(const std::string& rel, const std::string& bytes) { put_in(root_ / "game", rel, bytes); }
  // A file of the mod folder, which becomes the mod layer.
  void put_mod(const std::string& rel, const std::string& bytes) {
    if (!foundation::GamePak_Dir) {
      fs::create_directories(root_ / "mod");
      foundation::GamePak_Dir = std::make_unique<foundation::TPak>(
          "GamePak", foundation::PakGamePath((root_ / "mod").string()), "");
      foundation::UseMod = true;
    }
    put_in(root_ / "mod", rel, bytes);
  }

  // Reads one section: `text` starts with the section word, which is
  // dispatched as the driver does.  Errors keep their own text.
  static void read_section(const std::string& text) {
    foundation::open_text_buffer(world::f, "test.txt", text);
    std::string word = foundation::cti_slovo(world::f);
    const world::TGameInitSection* s = world::find_gameinit_section(word);
    ASSERT_NE(s, nullptr) << word;
    s->read();
  }
  // The message of the EReadException that reading the section raises;
  // empty when it raises none.
  static std::string section_error(const std::string& text) {
    try {
      read_section(text);
    } catch (const foundation::EReadException& e) {
      return e.message();
    } catch (const foundation::Exception& e) {
      return "(not a read error) " + e.message();
    }
    return {};
  }
  // Reads a whole rules text the way the driver reads a file.
  static void read_rules(const std::string& text, const std::string& name = "test.txt") {
    foundation::open_text_buffer(world::f, name, text);
    world::read_open_gameinit(name);
  }
  static std::string rules_error(const std::string& text) {
    try {
      read_rules(text);
    } catch (const foundation::EReadException& e) {
      return e.message();
    } catch (const foundation::Exception& e) {
      return "(not a read error) " + e.message();
    }
    return {};
  }

  zarn_testing::TempFolder root_{"zarn_rules_"};

 private:
  static void put_in(const fs::path& base, const std::string& rel, const std::string& bytes) {
    fs::create_directories((base / rel).parent_path());
    std::ofstream(base / rel, std::ios::binary) << bytes;
  }
  std::string old_game_dir_;
  std::unique_ptr<foundation::TPak> old_game_pak_, old_mod_pak_;
  bool old_use_mod_ = false, old_separate_ = true, old_multiplayer_ = false;
  std::int32_t old_maxbuildings_ = 100;
};

}  // namespace gameinit_test
