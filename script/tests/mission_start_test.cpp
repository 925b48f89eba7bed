// The script program's life: where a mission's program comes from
// (code.bin in the game's archives, else the sources), its preparation to
// run, and its release.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "script/tests/velm_asm.h"
#include "script/velmcodefile.h"
#include "script/velmcompile.h"
#include "script/velmidents.h"
#include "script/velmtags.h"
#include "testing/archives.h"
#include "testing/files.h"
#include "world/udatstr_globals.h"

namespace {

using namespace velm_test;

// A starting block that counts in global 2 and ends, a task, a handler.
CodeImage small_program() {
  // Operands count globals from 1 while globvars counts from 0, so LD_GLOB 2 is the value the
  // tests read as globvars[1]. One pass of this code takes it from 0 to 1.
  const Program p = assemble({"LD_ADDR_GLOB 2", "PUSH", "LD_GLOB 2", "INC", "ST_TO_ADDR", "END"});
  CodeImage im;
  im.has_starting = true;
  CodeFileTrigger task;
  task.periode = 5;
  im.triggers.push_back(task);
  im.events.emplace_back(SE_UnitDestroyed, CodeFileTrigger{});
  im.code = p.code;
  im.strings = {"hello"};
  im.globals = {"a", "b"};
  im.exports = {"e"};
  im.locals = {"$M:x", "$M:y", "$M:z"};
  // These counts match the name lists above: two globals, one export, three locals. The loading
  // test checks them again after the file has been written and read back.
  im.nglob = 2;
  im.nexp = 1;
  im.nloc = 3;
  return im;
}

// The game archive for the test: one archive holding the files.
class MissionStart : public ::testing::Test {
 protected:
  zarn_testing::TempFolder root_{"velm_start_"};
  std::unique_ptr<foundation::TPak> previous_;

  void SetUp() override {
    // The machine, the identifier ranges and the archives are globals shared by the tests, so each
    // test starts by clearing what an earlier one may have left.
    reset_machine();
    destroy_ranges();
    // Moving the archive out leaves GamePak empty until a test calls files(), and lets TearDown
    // put the same object back.
    previous_ = std::move(foundation::GamePak);
  }
  void TearDown() override {
    CloseVELM();
    // Left on, this flag would send the next test's lookups to the mod's archive instead of the
    // one it installs.
    foundation::UseMod = false;
    foundation::GamePak_Dir.reset();
    foundation::GamePak = std::move(previous_);
    world::mission_name.clear();
    mission_source_codes.clear();
    mission_libary_source_codes.clear();
  }
  void files(const std::vector<zarn_testing::ArchiveEntry>& entries) {
    zarn_testing::write_test_kqp(root_, "game.kqp", entries);
    // The path is given without the .kqp ending that the archive was written with. A second call
    // replaces the archive of the first.
    foundation::GamePak = std::make_unique<foundation::TPak>(
        "GamePak", "", "|" + foundation::PakGamePath((root_ / "game").string()));
  }
  static std::string bytes(const CodeImage& im) {
    const std::vector<std::uint8_t> b = write_code_image(im);
    // Building the string from iterators keeps zero bytes, which a conversion from a C string
    // would cut off at the first one.
    return {b.begin(), b.end()};
  }
};

TEST_F(MissionStart, CodeBinLoadsPreparedToRunAndStartsOnTheFirstTick) {
  files({{"Missions\\Am\\M01\\code.bin", bytes(small_program())}});
  // The archive entry is spelled Am\M01, so finding it under this name shows that the lookup
  // ignores case.
  world::mission_name = "am\\m01";
  // Tag 1 and the tick offset get nonzero values first, otherwise the checks for 0 below would
  // pass even if loading reset nothing.
  SetTag(1, 1);
  VELMTickOffset = 30;
  ASSERT_TRUE(actual_bin_code_exists());
  ASSERT_TRUE(read_compiled_mission_code());
  EXPECT_TRUE(compiled);
  EXPECT_FALSE(started);
  EXPECT_EQ(current_code_image().code, small_program().code);
  // Variables made from the file's counts, every trigger enabled, the
  // built-ins reset.
  EXPECT_EQ(nglob, 2);
  EXPECT_EQ(nexp, 1);
  EXPECT_EQ(nloc, 3);
  ASSERT_NE(globvars, nullptr);
  ASSERT_NE(expvars, nullptr);
  ASSERT_NE(locvars, nullptr);
  EXPECT_TRUE(triggers->enabled);
  EXPECT_TRUE(event_triggers[SE_UnitDestroyed]->enabled);
  EXPECT_EQ(GetTag(1), 0);
  EXPECT_EQ(VELMTickOffset, 0);
  // Loading makes no thread; the starting block gets its thread from the first VELM_tick.
  EXPECT_EQ(threads, nullptr);
  VELM_tick();
  EXPECT_TRUE(started);
  EXPECT_EQ(to_int(globvars[1]), 1);
}

TEST_F(MissionStart, WithoutCodeBinNothingChanges) {
  // The archive does hold a code.bin, but for another mission, so the failed lookup depends on the
  // mission's name and not on an empty archive.
  files({{"Missions\\Other\\code.bin", bytes(small_program())}});
  world::mission_name = "Am\\M01";
  EXPECT_FALSE(actual_bin_code_exists());
  EXPECT_FALSE(read_compiled_mission_code());
  EXPECT_FALSE(compiled);
  EXPECT_EQ(startingblock, nullptr);
  EXPECT_EQ(addrp, 0);
  // Nor without modules to compile: no program, no error.
  EXPECT_FALSE(compile_and_link_mission());
  EXPECT_FALSE(compiled);
}

TEST_F(MissionStart, WithAModInUseOnlyTheModsLayersAreAsked) {
  files({{"Missions\\M\\code.bin", bytes(small_program())}});
  world::mission_name = "M";
  // GamePak holds the mission's file, but GamePak_Dir is still empty. The lookup must fail here
  // and not fall back to the base archive.
  foundation::UseMod = true;
  EXPECT_FALSE(actual_bin_code_exists());
  EXPECT_FALSE(read_compiled_mission_code());
  zarn_testing::write_test_kqp(root_, "mod.kqp", {{"Missions\\M\\code.bin", bytes(small_program())}});
  foundation::GamePak_Dir = std::make_unique<foundation::TPak>(
      "GamePak_Dir", "", "|" + foundation::PakGamePath((root_ / "mod").string()));
  EXPECT_TRUE(actual_bin_code_exists());
  // With the mod's archive gone and the flag off, the file that was passed over above is found
  // again in GamePak.
  foundation::GamePak_Dir.reset();
  foundation::UseMod = false;
  EXPECT_TRUE(actual_bin_code_exists());
}

TEST_F(MissionStart, AProgramStillRunningGivesWayToTheNewOne) {
  files({{"Missions\\M\\code.bin", bytes(small_program())}});
  world::mission_name = "M";
  ASSERT_TRUE(read_compiled_mission_code());
  VELM_tick();
  VELM_tick();
  SetTag(4, 4);
  // This thread would still be waiting at the next load, and exclusive_thread then points at the
  // head of the same list, so both pointers have to be cleared or they would dangle.
  start_thread(startingblock)->waiting = {wait_time, 100, 0};  // a thread still waiting
  exclusive_thread = threads;
  ASSERT_TRUE(started);
  // The second load comes with no CloseVELM before it, so reading the new program must itself end
  // the old one.
  ASSERT_TRUE(read_compiled_mission_code());
  EXPECT_FALSE(started);
  EXPECT_EQ(threads, nullptr);
  EXPECT_EQ(exclusive_thread, nullptr);
  // The first run had counted in this variable. Zero shows that the variables were made anew and
  // not carried over.
  EXPECT_EQ(to_int(globvars[1]), 0);
  EXPECT_EQ(GetTag(4), 0);
}

TEST_F(MissionStart, ADamagedCodeBinLeavesNothingCompiled) {
  CodeImage bad = small_program();
  bad.code.push_back(99);  // no such opcode
  files({{"Missions\\M\\code.bin", bytes(bad)}});
  world::mission_name = "M";
  try {
    read_compiled_mission_code();
    ADD_FAILURE() << "loaded";
  } catch (const foundation::Exception& e) {
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the archive path of the file.
    EXPECT_EQ(std::string(e.what()).rfind("Missions\\M\\code.bin: ", 0), 0u) << e.what();
  }
  EXPECT_FALSE(compiled);
  EXPECT_EQ(globvars, nullptr);
}

TEST_F(MissionStart, PrepareToRunWaitsForAProgramAndStopsOnceStarted) {
  PrepareToRun();  // nothing compiled
  EXPECT_EQ(globvars, nullptr);
  // Installing an image neither makes variables nor enables triggers. Both are left to
  // PrepareToRun, as the checks below show.
  install_code_image(small_program());
  compiled = true;
  // With started set, PrepareToRun must return early: tag 2 keeps its value 2, where a full
  // preparation would wipe the restored state.
  started = true;  // a restored saved game
  SetTag(2, 2);
  PrepareToRun();
  EXPECT_EQ(globvars, nullptr);
  EXPECT_EQ(GetTag(2), 2);
  EXPECT_FALSE(triggers->enabled);
  // Nothing but this flag changes before the second call, so it alone decides between returning
  // early and preparing.
  started = false;
  PrepareToRun();
  EXPECT_NE(globvars, nullptr);
  EXPECT_TRUE(triggers->enabled);
  EXPECT_EQ(GetTag(2), 0);
}

TEST_F(MissionStart, PrepareToRunRefusesThreadsLeftOver) {
  // The refusal is an assertion, so it is raised only while assertions are enabled.
  foundation::assertions_enabled = true;
  install_code_image(small_program());
  compiled = true;
  start_thread(startingblock);
  try {
    PrepareToRun();
    ADD_FAILURE() << "prepared";
  } catch (const foundation::Exception& e) {
    // The comparison stops before the line number, which moves whenever the source is edited.
    EXPECT_EQ(std::string(e.what()).rfind("Assertion failure (PrepareToRun: threads not destroyed, line ", 0), 0u)
        << e.what();
  }
}

TEST_F(MissionStart, TheSourcesCompileOnlyWhenModulesAreEnabled) {
  world::mission_name = "M";
  // The first character is the switch: a minus disables a module and a plus enables it.
  mission_source_codes = {"-Off", "+Main", "+Other"};
  try {
    compile_and_link_mission();
    ADD_FAILURE() << "compiled";
  } catch (const foundation::Exception& e) {
    // The disabled module is passed over; the first enabled one is missing.
    EXPECT_NE(std::string(e.what()).find("Main.src"), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find("Off"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(compiled);
  // A failed compile must not leave a half-built module list behind.
  EXPECT_EQ(modules, nullptr);
}

TEST_F(MissionStart, CountVarsTakesTheThreeTopScopes) {
  make_top_ranges();
  add_ident(global_range, "g", ident_variable);
  // The function shares the global scope with g but takes no variable slot, so nglob comes to 1.
  // The reference e2 does take one, so nexp comes to 2.
  add_ident(global_range, "f", ident_function);
  add_ident(export_range, "e1", ident_variable);
  add_ident(export_range, "e2", ident_reference);
  count_vars();
  EXPECT_EQ(nglob, 1);
  EXPECT_EQ(nexp, 2);
  EXPECT_EQ(nloc, 0);
  destroy_ranges();
  // With the ranges destroyed, counting gives zeros and does not keep the previous numbers.
  count_vars();
  EXPECT_EQ(nglob, 0);
  EXPECT_EQ(nexp, 0);
}

TEST_F(MissionStart, CloseVELMFreesEverythingTheMachineHolds) {
  files({{"Missions\\M\\code.bin", bytes(small_program())}});
  world::mission_name = "M";
  ASSERT_TRUE(read_compiled_mission_code());
  VELM_tick();
  // The thread runs a trigger's code this time, so closing has to drop it before the trigger it
  // came from can go.
  start_thread(triggers)->waiting = {wait_time, 9, 0};
  exclusive_thread = threads;
  CloseVELM();
  EXPECT_FALSE(compiled);
  EXPECT_FALSE(started);
  EXPECT_EQ(threads, nullptr);
  EXPECT_EQ(exclusive_thread, nullptr);
  EXPECT_EQ(this_thread, nullptr);
  EXPECT_EQ(globvars, nullptr);
  EXPECT_EQ(expvars, nullptr);
  EXPECT_EQ(locvars, nullptr);
  EXPECT_EQ(nglob + nexp + nloc, 0);
  EXPECT_EQ(startingblock, nullptr);
  EXPECT_EQ(triggers, nullptr);
  EXPECT_EQ(event_triggers[SE_UnitDestroyed], nullptr);
  EXPECT_EQ(nstrings, 0);
  EXPECT_EQ(global_range, nullptr);
  EXPECT_EQ(addrp, 0);
  // The engine's start after it, and a second mission, start clean.
  InitVELM();
  ASSERT_TRUE(read_compiled_mission_code());
  VELM_tick();
  // The value is 1 and not 2, so nothing of the first run's count survived the close.
  EXPECT_EQ(to_int(globvars[1]), 1);
}

}  // namespace
