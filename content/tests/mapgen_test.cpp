// mapgen run on map descriptions: a good one writes the map, a faulty line
// is named with its file and number and nothing is written.
#include "testing/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using zarn_testing::read_file;
using zarn_testing::write_file;

// Runs the mapgen program as a separate process on a description written to a temporary folder,
// then judges it by its result, its error text and the files it leaves. The helper run does all of
// this and keeps the error text in errors_, which the next run replaces. Each test has its own
// folder, but the runs within one test share it, so a map written by one run would still be there
// for the next.
class Mapgen : public testing::Test {
 protected:
  // Runs mapgen on the description; the exit code, its messages in errors_.
  int run(const std::string& description) {
    write_file(dir_ / "map.desc", description);
    // Each path is quoted because it may hold spaces. The arguments are the archive, the
    // description and the output folder, and the error stream goes to a file that can be read
    // back.
    const std::string cmd = std::string("\"") + ZARN_MAPGEN + "\" \"" + ZARN_GAME_DIR + "/Data1.kqp\" \"" +
                            (dir_ / "map.desc").string() + "\" \"" + (dir_ / "out").string() + "\" 2>\"" +
                            (dir_ / "err.txt").string() + "\"";
    // The call waits for mapgen to end, so the error file is complete when it is read. What the
    // value means beyond zero depends on the platform, so the tests compare it with 0 only.
    const int rc = std::system(cmd.c_str());
    errors_ = read_file(dir_ / "err.txt");
    return rc;
  }
  zarn_testing::TempFolder dir_{"zarn_mapgen_"};
  std::string errors_;
};

const char kHead[] = "size 20 16\nground 1\n";

TEST_F(Mapgen, WritesTheMapOfAGoodDescription) {
  // One line of each kind, terrain before units as the order rule demands. It also shows that a
  // trailing # comment and a repeated facing are accepted.
  ASSERT_EQ(run(std::string(kHead) +
                "hill 8,6 radius 2 height 3   # a hill\n"
                "patch +10,8 radius 1 ground 5\n"
                "birds 6 small 30\n"
                "player 1\n"
                "human 1 at 8,10 class 1 skill 7 facing 2 facing 3\n"
                "vehicle 1 at 10,12 chassis 1 engine 1 control 3 weapon 3 nation 1\n"
                "building 2 at 14,8 type 1 level 1\n"),
            0)
      << errors_;
  EXPECT_TRUE(fs::is_regular_file(dir_ / "out" / "map.bin2"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "out" / "nodes.bin"));
}

TEST_F(Mapgen, NamesTheFileTheLineAndTheFault) {
  const struct {
    std::string body;  // after the head, from line 3
    std::string says;
  } cases[] = {
      {"human 1 at 8,10", "map.desc:3: the line ends too early"},
      {"human 1 at 8;10 class 1", "map.desc:3: a hex is X,Y: 8;10"},
      {"human 1 at 8,x class 1", "map.desc:3: y is not a number: x"},
      {"human 1 at 80,10 class 1", "map.desc:3: no hex 80,10 on the map"},
      {"human 1 at 8,10 class 1 health 5", "map.desc:3: unknown word 'health'"},
      {"human 1 at 8,10 class 1 facing 6", "map.desc:3: facing is 0..5"},
      {"human 9 at 8,10 class 1", "map.desc:3: side is 0..8"},
      {"human 1 at 8,10 class 100", "map.desc:3: class is 1..99"},
      {"human 1 by 8,10 class 1", "map.desc:3: expected 'at', found 'by'"},
      {"human 1 at 8,10 class 1\nhuman 1 at 8,10 class 1", "map.desc:4: the creation check refuses it: "},
      {"vehicle 1 at 10,12 chassis 41 engine 1 control 3 weapon 3", "map.desc:3: no chassis 41"},
      {"vehicle 1 at 10,12 chassis 1 engine 1 control 3 weapon 3 fuel 5", "map.desc:3: unknown word 'fuel'"},
      {"building 1 at 14,8 type 9999", "map.desc:3: no building type 9999"},
      {"building 1 at 14,8 type 1 health 3", "map.desc:3: unknown word 'health'"},
      {"human 1 at 8,10 class 1 skill 1000001", "map.desc:3: skill is not a number: 1000001"},
      {"human 1 at 8,10 class 1 skill 5x", "map.desc:3: skill is not a number: 5x"},
      {"hill 8,6 radius 101 height 3", "map.desc:3: radius is 0..100"},
      {"patch 8,6 radius 1 ground 0", "map.desc:3: ground kind is 1..255"},
      {"player 1\nground 2", "map.desc:4: terrain lines come before the units"},
      {"player 9", "map.desc:3: side is 0..8"},
      {"forest 1", "map.desc:3: unknown line 'forest'"},
      {"birds 51", "map.desc:3: birds are 0..50"},
      {"birds 5 small 101", "map.desc:3: small is 0..100 percent"},
      {"birds 5 large 10", "map.desc:3: expected 'small', found 'large'"},
      {"player 1 2", "map.desc:3: unknown word '2'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_NE(run(kHead + c.body + "\n"), 0);
    EXPECT_THAT(errors_, testing::HasSubstr(c.says));
    // The cases give only the short file name, so this demands the full path at the very start of
    // the message.
    EXPECT_THAT(errors_, testing::StartsWith("mapgen: " + (dir_ / "map.desc").string() + ":"));
    // The folder is shared by all cases, so a map written by any of them fails here from then on.
    EXPECT_FALSE(fs::exists(dir_ / "out" / "map.bin2"));
  }
  EXPECT_NE(run("ground 1\n"), 0);
  EXPECT_THAT(errors_, testing::HasSubstr("map.desc:1: the first line is 'size W H'"));
  // A description of comments alone has no line to blame, so this message carries the file name
  // without a number.
  EXPECT_NE(run("# nothing\n"), 0);
  EXPECT_THAT(errors_, testing::HasSubstr("map.desc: no 'size' line"));
}

}  // namespace
