#include "apps/client/pmod_restart.h"

#include "apps/client/pzarninit.h"
#include "foundation/cmdline.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/ident.h"
#include "foundation/kqp.h"
#include "foundation/kqp_writer.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/plang.h"
#include "foundation/pmod.h"
#include "foundation/smodkqpmanager.h"
#include "media/psndsys.h"
#include "net/clanbase.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "testing/archives.h"
#include "world/udatstr_globals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

namespace client {
namespace {

using namespace foundation;
namespace fs = std::filesystem;

using Entry = zarn_testing::ArchiveEntry;

std::string text_of(const TMemBlock& b) { return b ? std::string(b->begin(), b->end()) : "<none>"; }


// A temporary game folder with a main archive holding the English texts, so
// that a mod switch can load its language again.
class ModRestart : public testing::Test {
 protected:
  void SetUp() override {
    platform::set_headless(true);
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("zarn_client_mods_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root_);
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
    media::nosound = true;
    RegisterClientHooks();
    std::vector<std::u16string> texts(1100, u"text");
    std::vector<uint8_t> bin = BuildTextsBin(VersionOfThisFile, texts);
    write_kqp("Data1.kqp", {{"Texts\\texts.bin", std::string(bin.begin(), bin.end())},
                            {"rules\\own.txt", "game"}});
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
  }
  void TearDown() override {
    SModKQPManagerDone();
    SoundPak_Dir.reset();
    GlobalReset();
    GlobalDecReset();
    PModReset();
    FreeLang();
    UnregisterClientHooks();
    media::nosound = false;
    NotFoundDialog = nullptr;
    GameOpt.reset();
    PGameOptDone();
    if (saved_config_)
      ::setenv("XDG_CONFIG_HOME", saved_config_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    platform::set_game_dir(saved_dir_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void write(const std::string& rel, std::string_view data) {
    fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
  }

  // An archive written by the project's writer.
  void write_kqp(const std::string& rel, const std::vector<Entry>& entries, bool official = false) {
    zarn_testing::write_test_kqp(root_, rel, entries, official);
  }

  fs::path root_;
  std::string saved_dir_;
  std::optional<std::string> saved_config_;
};

// ---- The restart half of a switch --------------------------------------------------------

TEST_F(ModRestart, SwitchAsksForTheLadderListAgain) {
  write("mods/off.ini", "[Main]\r\nMod=Official\r\n");
  write_kqp("mods/off/mod.kqp", {{"a.txt", "a"}}, true);
  net::GotCBList = true;
  StartModN("off");
  EXPECT_FALSE(net::GotCBList);
  net::GotCBList = true;
  StartModN("");
  EXPECT_FALSE(net::GotCBList);
}

TEST_F(ModRestart, SwitchMakesTheProfileRememberedForTheModCurrent) {
  write("mods/m.ini", "[Main]\r\nMod=M\r\n");
  CommonOpt->WriteWideString("m\\profile", u"Hero");
  StartModN("m");
  EXPECT_EQ(world::Profile(), u"m\\Hero");
  ASSERT_TRUE(GameOpt);
  EXPECT_EQ(GameOpt->SubKey, CommonOpt->SubKey + u"\\m\\Hero");
  StartModN("");
  EXPECT_EQ(world::Profile(), u"normal\\text");  // none remembered: language text 419
  EXPECT_EQ(CommonOpt->ReadWideString("normal\\profile", u""), u"text");
}

// ---- Sound ------------------------------------------------------------------------------------

TEST_F(ModRestart, SwitchWaitsForTheSoundThreadAndChoosesTheSoundSource) {
  write("mods/s.ini", "[Main]\r\nMod=S\r\n");
  write_kqp("mods/s/sound.kqp", {{"Vehicles\\engine.wav.txt", "mod sound"}});
  write("sound/Vehicles/engine.wav.txt", "game sound");

  media::nosound = false;
  struct ThreadedSound : media::TSoundSystem {
    bool ThreadRunning() const override { return true; }
  };
  media::Sound = std::make_unique<ThreadedSound>();
  std::atomic<bool> stop{false}, cleared{false};
  std::thread sound_thread([&] {
    while (!stop) {
      if (media::Sound->ClearSoundNow) {
        cleared = true;
        media::Sound->ClearSoundNow = false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  std::thread::id owner = sound_thread.get_id();

  StartModN("");
  ASSERT_TRUE(SoundPak_Dir);
  EXPECT_TRUE(cleared);
  int32_t size = 0;
  EXPECT_EQ(text_of(SoundPakGetMemAndReadFile_RS("vehicles\\engine.wav.txt", size)), "game sound");
  SoundPak_Dir->SetNewOwnerThread(owner);

  cleared = false;
  StartModN("s");
  EXPECT_TRUE(cleared);
  EXPECT_FALSE(media::Sound->ClearSoundNow);
  ASSERT_TRUE(SoundPak_Dir);
  EXPECT_TRUE(SoundPak_Dir->ReadOnly);
  EXPECT_EQ(SoundPak_Dir->PakThreadID, owner);
  EXPECT_EQ(text_of(SoundPakGetMemAndReadFile_RS("vehicles\\engine.wav.txt", size)), "mod sound");

  stop = true;
  sound_thread.join();
  media::Sound.reset();
}

}  // namespace
}  // namespace client
