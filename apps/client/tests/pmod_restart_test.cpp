/*
 * Checks what the client adds to a mod switch and to the global start, in a game folder built for
 * each test. StartModN belongs to the foundation, so its effects on the ladder list, the profile
 * and the sound thread show up only through the hooks that the fixture registers. Sound is off
 * except in the last test, which plays the sound thread's part itself.
 */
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
#include "testing/mods_folder.h"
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


// The mods' game folder with the client's hooks registered and no sound.
class ModRestart : public zarn_testing::ModsFolder {
 protected:
  void SetUp() override {
    open_folder();
    media::nosound = true;
    RegisterClientHooks();
    load_main_archive();
  }
  void TearDown() override {
    close_folder();
    UnregisterClientHooks();
    // The flag is global to the process, so it is set back for tests that run later.
    media::nosound = false;
  }
};

// ---- The restart half of a switch --------------------------------------------------------

TEST_F(ModRestart, SwitchAsksForTheLadderListAgain) {
  write("mods/off.ini", "[Main]\r\nMod=Official\r\n");
  write_kqp("mods/off/mod.kqp", {{"a.txt", "a"}}, true);
  net::GotCBList = true;
  StartModN("off");
  EXPECT_FALSE(net::GotCBList);
  // Raised again, so that the second check sees the work of the second switch and not what the
  // first one left.
  net::GotCBList = true;
  StartModN("");
  EXPECT_FALSE(net::GotCBList);
}

TEST_F(ModRestart, SwitchMakesTheProfileRememberedForTheModCurrent) {
  write("mods/m.ini", "[Main]\r\nMod=M\r\n");
  CommonOpt->WriteWideString("m\\profile", u"Hero");
  fs::create_directories(root_ / "UserProfiles" / "m" / "Hero");
  StartModN("m");
  // The prefix is the folder name m, not the value M from the ini file.
  EXPECT_EQ(world::Profile(), u"m\\Hero");
  ASSERT_TRUE(GameOpt);
  EXPECT_EQ(GameOpt->SubKey, CommonOpt->SubKey + u"\\m\\Hero");
  StartModN("");
  EXPECT_EQ(world::Profile(), u"normal\\text");  // none remembered: language text 419
  // The fallback name is also written back as the remembered profile.
  EXPECT_EQ(CommonOpt->ReadWideString("normal\\profile", u""), u"text");
}

// ---- The start -----------------------------------------------------------------------------

TEST_F(ModRestart, StartMakesTheSavedProfileCurrent) {
  write_kqp("Data3.kqp", {{"faces\\f.txt", "face"}});
  write_kqp("Data2.kqp", {});
  CommonOpt->WriteWideString("normal\\profile", u"Hero");
  fs::create_directories(root_ / "UserProfiles" / "normal" / "Hero");
  // Emptied so that a profile left from earlier cannot satisfy the check.
  world::RealProfile.clear();
  ClientGlobalInitialization();
  EXPECT_EQ(world::Profile(), u"normal\\Hero");
  ASSERT_TRUE(GameOpt);
  EXPECT_EQ(GameOpt->SubKey, CommonOpt->SubKey + u"\\normal\\Hero");
}

// ---- Sound ------------------------------------------------------------------------------------

TEST_F(ModRestart, SwitchWaitsForTheSoundThreadAndChoosesTheSoundSource) {
  write("mods/s.ini", "[Main]\r\nMod=S\r\n");
  write_kqp("mods/s/sound.kqp", {{"Vehicles\\engine.wav.txt", "mod sound"}});
  write("sound/Vehicles/engine.wav.txt", "game sound");

  media::nosound = false;
  // Claims a running thread, so that the release half really waits for an answer.
  struct ThreadedSound : media::TSoundSystem {
    bool ThreadRunning() const override { return true; }
  };
  media::Sound = std::make_unique<ThreadedSound>();
  std::atomic<bool> stop{false}, cleared{false};
  // Answers the request as the sound thread would. Without the reset of ClearSoundNow each switch
  // would wait the full kSoundClearWaitMs.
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
  // The file lies under Vehicles and is asked for in lower case, so the lookup must also ignore
  // case.
  EXPECT_EQ(text_of(SoundPakGetMemAndReadFile_RS("vehicles\\engine.wav.txt", size)), "game sound");
  // Gives the archive another owner than the calling thread; the check of PakThreadID below shows
  // that the next switch carries this owner over.
  SoundPak_Dir->SetNewOwnerThread(owner);

  cleared = false;
  StartModN("s");
  EXPECT_TRUE(cleared);
  EXPECT_FALSE(media::Sound->ClearSoundNow);
  ASSERT_TRUE(SoundPak_Dir);
  EXPECT_TRUE(SoundPak_Dir->ReadOnly);
  EXPECT_EQ(SoundPak_Dir->PakThreadID, owner);
  EXPECT_EQ(text_of(SoundPakGetMemAndReadFile_RS("vehicles\\engine.wav.txt", size)), "mod sound");

  // The thread reads media::Sound in every round, so it has to be joined before the object is
  // destroyed.
  stop = true;
  sound_thread.join();
  media::Sound.reset();
}

}  // namespace
}  // namespace client
