// The sound archive set mounted at start: community maps, languages, patches.
#include <gtest/gtest.h>

#include "foundation/cmdline.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "media/psndsys.h"
#include "media/soundpaks.h"
#include "testing/archives.h"
#include "testing/files.h"

namespace {

namespace fs = std::filesystem;
using zarn_testing::write_test_kqp;

// Gives a missing entry a text of its own, so that presence and contents can be checked in one
// comparison.
std::string entry(foundation::TPak& pak, const std::string& name) {
  const foundation::TMemBlock b = pak.GetMemAndReadFile(name);
  return b ? std::string(b->begin(), b->end()) : "<none>";
}

// Each test writes its archives into a temporary game folder and then lets PSndSysInit find and
// mount them. Data2.kqp is always there and holds the base sounds that other archives add to or
// replace. Names reported as missing are collected in not_found_ instead of being shown.
class SoundPaks : public ::testing::Test {
 protected:
  void SetUp() override {
    exe_dir_ = foundation::PakExeDir;
    // Archives are looked up from this folder, which is why the tests can mount them by bare
    // names.
    foundation::PakExeDir = foundation::AddBackSlash(foundation::PakGamePath(dir_.path().string()));
    foundation::NotFoundDialog = [this](const std::string& name) { not_found_.push_back(name); };
    write_test_kqp(dir_.path(), "Data2.kqp",
                   {{"Effects\\shot.wav", "base shot"}, {"Effects\\boom.wav", "base boom"},
                    {"Dialogs\\am\\01.wav", "base line"}, {"Videos\\intro.wav", "intro line"},
                    {"hudba\\menu.txt", "not a sound"}});
  }
  void TearDown() override {
    // The sound system is closed down before the program folder and the dialog hook are put back.
    // The hook must be cleared because it holds a pointer to this fixture.
    media::PSndSysDone();
    foundation::SetParamWords({});
    foundation::NotFoundDialog = nullptr;
    foundation::PakExeDir = exe_dir_;
  }
  zarn_testing::ScopedGameDir dir_{"zarn_soundpaks_"};
  std::string exe_dir_;
  std::vector<std::string> not_found_;
};

// The last argument of write_test_kqp marks an archive as official. Of the two patches for
// shot.wav only patch1 has the mark, so it wins although patch2 has the higher number. The
// community map also carries a shot.wav, which is ignored, while its new.wav is added.
TEST_F(SoundPaks, PatchesReplaceSoundsOnlyWhenOfficialAndCommunityMapsOnlyAdd) {
  write_test_kqp(dir_.path(), "data5.kqp", {{"Effects\\five.wav", "five"}});
  write_test_kqp(dir_.path(), "patch1.kqp", {{"Effects\\shot.wav", "patch1 shot"}}, true);
  write_test_kqp(dir_.path(), "patch2.kqp", {{"Effects\\shot.wav", "patch2 shot"}}, false);
  write_test_kqp(dir_.path(), "patch3.kqp", {{"Effects\\boom.wav", "patch3 boom"}, {"x.txt", "text"}}, true);
  write_test_kqp(dir_.path(), "CommunityMaps/map.kqp", {{"Effects\\shot.wav", "map shot"}, {"Effects\\new.wav", "map new"}});
  media::PSndSysInit();
  ASSERT_TRUE(media::Sound);
  EXPECT_TRUE(not_found_.empty());
  // Both sets must give the same answers, since a change applied to one alone would make lookup
  // and playback disagree.
  for (foundation::TPak* p : {foundation::SoundPak.get(), foundation::SoundPak2.get()}) {
    EXPECT_EQ(entry(*p, "Effects\\shot.wav"), "patch1 shot") << "patch2 is not official";
    EXPECT_EQ(entry(*p, "Effects\\boom.wav"), "patch3 boom");
    EXPECT_EQ(entry(*p, "x.txt"), "<none>") << "a patch brings sounds only";
    EXPECT_EQ(entry(*p, "Effects\\new.wav"), "map new");
    EXPECT_EQ(entry(*p, "Effects\\five.wav"), "five");
  }
  EXPECT_EQ(media::FadeDiff, 1000);
}

// The parameter is matched whatever its case and the archive is named LangENG. It gathers the
// entries under Dialogs and Videos from Data2 and from the archive in Disk2, and leaves out
// Effects.
TEST_F(SoundPaks, ALangParameterBuildsTheLanguageArchiveOfSpokenLines) {
  write_test_kqp(dir_.path(), "Disk2/extra.kqp", {{"Dialogs\\am\\02.wav", "disk2 line"}, {"Effects\\e.wav", "e"}});
  foundation::SetParamWords({"x", "LaNgEnG"});
  media::PSndSysInit();
  EXPECT_EQ(not_found_, std::vector<std::string>{"data5"}) << "a missing data5 without a mod is reported";
  ASSERT_TRUE(fs::exists(dir_.path() / "LangENG.kqp"));
  // Opened on its own, so that the checks see what was written into it and not what the mounted
  // set would supply.
  foundation::TPak lang("Lang", "", "LangENG");
  EXPECT_EQ(entry(lang, "Dialogs\\am\\01.wav"), "base line");
  EXPECT_EQ(entry(lang, "Videos\\intro.wav"), "intro line");
  EXPECT_EQ(entry(lang, "Dialogs\\am\\02.wav"), "disk2 line");
  EXPECT_EQ(entry(lang, "Effects\\shot.wav"), "<none>");
  EXPECT_EQ(foundation::SoundPak->SubPakRefCount("LangENG"), 1) << "mounted in the same run";
  EXPECT_EQ(foundation::SoundPak2->SubPakRefCount("LangENG"), 1);
}

// Mounts of the same archive are counted, and its sounds stay until the last mount is removed. Two
// mounts therefore survive one removal.
TEST_F(SoundPaks, MountsAreCountedAndUnmountedOnBoth) {
  // An empty data5 is enough to keep it from being reported as missing.
  write_test_kqp(dir_.path(), "data5.kqp", {});
  write_test_kqp(dir_.path(), "mission.kqp", {{"Effects\\m.wav", "m"}});
  media::PSndSysInit();
  media::AddRemoveSoundPak("mission", true, -1);
  media::AddRemoveSoundPak("mission", true, -1);
  EXPECT_EQ(foundation::SoundPak2->SubPakRefCount("mission"), 2);
  media::AddRemoveSoundPak("mission", false);
  EXPECT_EQ(entry(*foundation::SoundPak, "Effects\\m.wav"), "m");
  media::AddRemoveSoundPak("mission", false);
  EXPECT_EQ(entry(*foundation::SoundPak, "Effects\\m.wav"), "<none>");
  EXPECT_EQ(entry(*foundation::SoundPak2, "Effects\\m.wav"), "<none>");
  // Sound was off before the mounts, and mounting must not switch it on.
  EXPECT_FALSE(media::Sound->SfxEnabled()) << "the thread state is given back (off)";
}

}  // namespace
