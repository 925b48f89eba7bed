/*
 * Loads missions by name through the game archive and takes the dialogue log and unit identifiers
 * through a round trip. The mission tests write their files into a SaveFolders, pack and link
 * them, load, and then look at the globals that the loader filled. Scenario has to be declared
 * before SaveFolders: linking needs its archive, and the folders are then unlinked while that
 * archive still exists. The companion tests clear the globals between writing and reading, so that
 * what is found afterwards can only come from the bytes.
 */
#include "saves/uloadmission.h"

#include <gtest/gtest.h>

#include "foundation/exception.h"
#include "saves/tests/savefixture.h"
#include "saves/umapstream.h"
#include "saves/usavecompanions.h"
#include "script/velmcodefile.h"
#include "script/velmlex.h"
#include "testing/recording_view.h"
#include "testing/scenario.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/udestroy.h"

namespace {

using saves_testing::SaveFolders;

// Returns the message of a refused description, or an empty string when it loads. Exceptions of
// other types pass through and fail the test.
std::string load_error(const std::string& name) {
  try {
    saves::load_mission_description(name, true);
  } catch (const foundation::Exception& e) {
    return e.what();
  }
  return "";
}

TEST(MissionLoading, ReadsTheDescriptionAndItsLists) {
  zarn_testing::Scenario game({.width = 30, .height = 20, .seed = 3});
  SaveFolders folders;
  game.add("human 1 at 10,10 class 1");
  // The map is saved while the scenario's world still exists; destroy_game_structures() below
  // throws that world away.
  const saves::MapBytes small = saves::save_map_bytes("map.bin2");
  folders.put("Missions/m/description.txt",
              "MISSION\r\n  MAP map.txt\r\n  TEXTS texts.txt\r\n  SOURCES sources.txt\r\n"
              "  LIBARYSOURCES libarysources.txt\r\n  AUTOR \"A. Writer\"\r\n"
              "  ENABLED_INPUT_OUTPUT in.txt out.txt\r\nEND_OF_MISSION\r\n");
  folders.put("Missions/m/sources.txt", "SOURCE_CODES ENABLED main DISABLED old END_OF_SOURCE_CODES");
  folders.put("Missions/m/libarysources.txt", "SOURCE_CODES DISABLED lib1 ENABLED lib2 END_OF_SOURCE_CODES");
  folders.put("Missions/m/texts.txt", "First line  \r\nSecond\r\n");
  folders.put("Missions/m/map.bin2", small.stream);
  folders.put("Missions/m/nodes.bin", small.nodes);
  folders.put("Missions/m/map.bin", "not read");
  const std::vector<std::uint8_t> code = script::write_code_image({});
  // Built from iterators, so zero bytes in the code image are kept.
  folders.put("Missions/m/code.bin", std::string(code.begin(), code.end()));  // a program without code
  // Linking packs the folder as it is now, so it has to follow the last put().
  folders.link_data();
  zarn_testing::RecordingView view;
  world::destroy_game_structures();
  saves::load_mission("m", true);
  EXPECT_EQ(world::mission_name, "m");
  // The mission's own list keeps the state as a sign, + for ENABLED and - for DISABLED. The
  // library list keeps bare names, whatever their state.
  EXPECT_EQ(saves::mission_source_codes, (std::vector<std::string>{"+main", "-old"}));
  EXPECT_EQ(saves::mission_libary_source_codes, (std::vector<std::string>{"lib1", "lib2"}));
  EXPECT_EQ(saves::mission_author, "A. Writer");
  EXPECT_TRUE(saves::use_working_input_output);
  EXPECT_EQ(saves::mission_input_file, "in.txt");
  EXPECT_TRUE(world::skirmish);
  EXPECT_EQ(world::mission_campaign, 0);
  ASSERT_NE(world::map, nullptr) << "map.bin2 is read before map.bin";
  // hmaxy is the last row, 20 - 1.
  EXPECT_EQ(world::map->hmaxy, 19);  // the 30 x 20 map of map.bin2
  EXPECT_EQ(world::mission_strings, (std::vector<std::u16string>{u"First line", u"Second"}));
  EXPECT_EQ(view.count("ToLua FROMKQ_MISSION_STRINGS_ADD([[First line  ]])"), 1u) << "the interface gets them untrimmed";
  // The mission's colours reach every palette, then the grass palettes.
  std::vector<std::string> colours;
  for (const std::string& c : view.calls)
    if (c.find("coldefs") != std::string::npos || c == "colors_was_changed" || c == "prepare_grass_palette")
      colours.push_back(c);
  EXPECT_EQ(colours, (std::vector<std::string>{"reload_coldefs Missions\\m\\colors.txt", "colors_was_changed",
                                               "prepare_grass_palette"}));
  EXPECT_EQ(view.count("include_lua_script %map%Missions\\m\\map"), 1u);
}

TEST(MissionLoading, RefusesBadDescriptions) {
  zarn_testing::Scenario game({.width = 20, .height = 20, .seed = 3});
  SaveFolders folders;
  // The number at the end of the message is the line: WHATEVER stands on the third, while the
  // one-line text of the next mission reports 1.
  folders.put("Missions/bad/description.txt", "MISSION\r\n  TEXTS t.txt\r\n  WHATEVER END_OF_MISSION\r\n");
  folders.put("Missions/badlist/description.txt", "MISSION SOURCE_CODES ENABLED a FOO b END_OF_MISSION");
  folders.put("Missions/nolist/description.txt", "MISSION SOURCES s.txt END_OF_MISSION");
  folders.put("Missions/nolist/s.txt", "ENABLED a END_OF_SOURCE_CODES");
  folders.link_data();
  EXPECT_NE(load_error("bad").find("DESCRIPTION: END_OF_MISSION expected but 'WHATEVER' found at 3"), std::string::npos)
      << load_error("bad");
  EXPECT_NE(load_error("badlist").find("DESCRIPTION: END_OF_SOURCE_CODES expected but 'FOO' found at 1"),
            std::string::npos);
  EXPECT_NE(load_error("missing").find("Missions\\missing\\description.txt is empty or doesn`t exist"),
            std::string::npos);
  EXPECT_EQ(load_error("nolist"), "");
  EXPECT_TRUE(saves::mission_source_codes.empty()) << "a list that does not open with SOURCE_CODES is empty";
}

TEST(CompanionFiles, DialogueLogRoundTripsAndRefusesLies) {
  simulation::DialogsLog.clear();
  const std::string empty = saves::DialogsLog_bytes();
  // The header is a length byte, 15, and 15 characters; a four-byte count follows. The literal is
  // split after \x0f because the "D" would otherwise be read as another hex digit.
  EXPECT_EQ(empty, std::string("\x0f" "Dialogs Log 1.0", 16) + std::string(4, '\0'));
  simulation::DialogsLog = {{std::u16string(300, u'x'), simulation::lt_Query, simulation::la_SelectUnit, 4, 5},
                            {u"", simulation::lt_Tamed, simulation::la_None, -1, 7}};
  const auto log = simulation::DialogsLog;
  const std::string bytes = saves::DialogsLog_bytes();
  // The first entry starts at 16 + 4 = 20 with a two-byte length, low byte first: 0x58 + 0x02 *
  // 256 is 600. A text of 300 characters is used so that one byte could not hold it.
  EXPECT_EQ(std::uint8_t(bytes[20]) | std::uint8_t(bytes[21]) << 8, 600) << "byte length of 300 characters";
  simulation::DialogsLog.clear();
  saves::load_DialogsLog_bytes("dialogs.bin", bytes);
  EXPECT_EQ(simulation::DialogsLog, log);

  std::string other = bytes;
  // Byte 0 is the length, so this changes the "D" of the header.
  other[1] = 'd';
  saves::load_DialogsLog_bytes("dialogs.bin", other);
  EXPECT_TRUE(simulation::DialogsLog.empty()) << "another header leaves the log empty";

  simulation::DialogsLog = log;
  std::string lying = bytes;
  // Byte 16 is the low byte of the count, which now claims 127 entries where two follow.
  lying[16] = '\x7f';
  EXPECT_THROW(saves::load_DialogsLog_bytes("dialogs.bin", lying), foundation::Exception);
  std::string bad_kind = bytes;
  // The kind of the first entry comes after the count, the two length bytes and 600 bytes of text,
  // at 622.
  bad_kind[22 + 600] = 40;
  try {
    saves::load_DialogsLog_bytes("dialogs.bin", bad_kind);
    ADD_FAILURE() << "a kind outside the table was read";
  } catch (const foundation::Exception& e) {
    EXPECT_NE(std::string(e.what()).find("dialogs.bin"), std::string::npos) << e.what();
  }
  EXPECT_EQ(simulation::DialogsLog, log) << "a refused file leaves the log as it was";
  simulation::DialogsLog.clear();
}

TEST(CompanionFiles, UnitIdentifiersRoundTrip) {
  zarn_testing::Scenario game({.width = 20, .height = 20, .seed = 3});  // the game's file layer
  SaveFolders folders;
  script::set_unit_identifiers({{"Zed", 4}, {"alpha", 2}, {"Mid", 9}});
  const std::string file = folders.data_game_path() + "unit_idents.txt";
  saves::save_unit_identifiers(file);
  // The names are sorted without regard to case; by plain character codes "alpha" would come last.
  EXPECT_EQ(zarn_testing::read_file(folders.root() / "data" / "unit_idents.txt"),
            "UNIT_IDENTIFIERS\r\n  alpha 2\r\n  Mid 9\r\n  Zed 4\r\nEND_OF_UNIT_IDENTIFIERS\r\n");
  script::destroy_unit_identifiers();
  saves::load_unit_identifiers(file);
  std::int32_t unit = 0;
  // The lookup ignores case as well, and hands back the unit through its second argument.
  EXPECT_TRUE(script::is_unit_identifier("MID", unit));
  EXPECT_EQ(unit, 9);
  EXPECT_EQ(script::unit_identifiers.size(), 3u);
  folders.put("cut.txt", "UNIT_IDENTIFIERS a 1 b 2");
  saves::load_unit_identifiers(folders.data_game_path() + "cut.txt");
  EXPECT_EQ(script::unit_identifiers.size(), 2u) << "a file without its end word still ends";
  script::destroy_unit_identifiers();
}

}  // namespace
