// Replay recorder and replay files.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "platform/fs.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks_global.h"
#include "simulation/umikrotasks_orders.h"
#include "simulation/ureplay.h"
#include "testing/files.h"
#include "world/u_msg.h"
#include "world/udatstr_globals.h"

namespace fs = std::filesystem;

namespace simulation {
namespace {

// Checks that a recorded game comes back unchanged when played, and that files which cannot be
// played are refused before they alter anything. Recorded lines go through the recorder's list
// into length-prefixed records and a zlib stream; loading reverses this, runs lines starting with
// "E" at once and queues the others by the tick they begin with. The recorder, message queue, tick
// and random seeds are globals, so the fixture resets the replay state around each of its tests
// and points the game directory at a temporary folder. Tests set the tick before draining the
// queue, and overwrite seeds, speed or difficulty before a load so that a match can only come from
// the file.
std::string record(std::string_view text) {
  std::string s;
  SaveString(s, text);
  return s;
}

// Compresses any record stream as given, so tests can build files the recorder would not write
// itself, such as ones with empty records or a false length.
std::string deflate_raw(std::string_view raw) {
  // compressBound gives the worst-case size, so the buffer cannot be too small. compress2 then
  // replaces size with the real length, and the resize below cuts off the unused tail.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                      static_cast<uLong>(raw.size()), 9),
            Z_OK);
  out.resize(size);
  return out;
}

// Speed, difficulty, the multiplayer flag and the seeds are not reset here, so a test that reads
// one of them has to set it first.
class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old directory has to be read before it is replaced, since TearDown puts it back for the
    // tests that follow.
    old_dir_ = platform::game_dir();
    platform::set_game_dir(root_.string());
    reset();
  }
  void TearDown() override {
    reset();
    platform::set_game_dir(old_dir_);
  }
  // Static and free of folder handling, so loops over cases can also call it to start each case
  // with an empty queue and an idle recorder.
  static void reset() {
    msg_init();
    tick = 0;
    ReplayPlaying = false;
    ReplayEnabled = false;
    ReplayFilename.clear();
    MultiMsgAdd = nullptr;
    ReplaySystem.NewGame(false, "");
  }
  // Stream k gets base + k, so every stream differs and a seed restored into the wrong stream is
  // noticed. Streams count from 1; element 0 is left alone. With the lowest base used,
  // -2147483647, the sums stay within 32 bits.
  static void set_seeds(std::int32_t base) {
    for (int k = 1; k <= foundation::kRandomStreams; ++k) foundation::randomseeds[std::size_t(k)] = base + k;
  }
  // Builds the expected text for seeds set with the same base: 1000 gives "&R1001;1002;" and so on
  // up to "1022;". The caller puts "E" or a tick in front.
  static std::string seeds_line(std::int32_t base) {
    std::string s = "&R";
    for (int k = 1; k <= foundation::kRandomStreams; ++k) s += std::to_string(base + k) + ";";
    return s;
  }
  // Drains what is due at the current tick, in queue order. The messages are only removed and
  // returned, not carried out, so seeds and speed stay as they were.
  static std::vector<std::string> take_due() {
    std::vector<std::string> out;
    std::string m;
    while (msg_get(m, kMaxOrderMessage)) out.push_back(m);
    return out;
  }
  std::string read_host(const std::string& game_path) const {
    std::ifstream f(platform::host_path(game_path), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  // Creates only the Replays folder itself; a name with a slash needs its subfolder made
  // beforehand. The stream is a temporary, so the file is closed and complete when the statement
  // ends.
  void write_replay(const std::string& name, const std::string& bytes) const {
    fs::create_directories(root_ / "Replays");
    std::ofstream(root_ / "Replays" / name, std::ios::binary) << bytes;
  }

  // Destroyed only after TearDown has run, so the game directory no longer points here by then.
  zarn_testing::TempFolder root_{"replay_test_"};
  std::string old_dir_;
};

TEST_F(ReplayTest, RecordsAFileByteForByteAndPlaysItBack) {
  set_seeds(-2147483647);  // negative seeds keep their sign
  world::current_speed = 3;
  world::game_difficulty = 2;
  ReplayEnabled = true;
  ReplayStartMission("Skirmish");
  EXPECT_FALSE(ReplayPlaying);

  tick = 12;
  // With false the text is stored as it stands, so it must carry its own tick. With true, as
  // below, the current tick is put in front: "&X" at tick 40 becomes "000040&X".
  ReplayAddMessage("000012>+0001 0002 ", false);
  tick = 40;
  set_seeds(1000);
  ReplayAddRandoms(false);
  ReplaySystem.AddMessage("&X", true);
  // Six digits are the minimum width, not a limit: this tick is written with all seven.
  tick = 1234567;
  ReplaySystem.AddMessage("P", true);
  // Replaces the start time so that the file name can be predicted.
  ReplaySystem.FDT = {2026, 3, 7, 9, 5, 1};
  const std::string saved = ReplaySystem.Save();
  EXPECT_EQ(saved, "Replays\\Skirmish\\26 03 07 09 05 01 - 0");

  const std::string file = read_host(saved);
  ASSERT_GE(file.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(file[0]), 0x78);
  EXPECT_EQ(static_cast<unsigned char>(file[1]), 0xDA);  // maximum compression
  // "E&R" + 22 x 12 = 267 bytes do not fit one message of 255: the 22nd
  // seed goes on in a second line after 21 empty fields.
  const std::string full = seeds_line(-2147483647);
  // The first line takes "E", "&R" and 21 seeds of 12 characters: 1 + 2 + 252 = 255 bytes, exactly
  // the limit. The second has 3 + 21 + 12 = 36 bytes, its empty fields keeping the last seed in
  // place 22.
  const std::string first = "E" + full.substr(0, 2 + 21 * 12);
  const std::string second = "E&R" + std::string(21, ';') + full.substr(2 + 21 * 12);
  // Order matters here: a start writes seeds, then speed, then difficulty, before any line of the
  // game itself.
  const std::string expected = record(first) + record(second) + record("E&S3;") + record("E&D2;") +
                               record("000012>+0001 0002 ") + record("000040" + seeds_line(1000)) +
                               record("000040&X") + record("1234567P");
  EXPECT_EQ(InflateReplay(file, "f"), expected);
  EXPECT_EQ(expected.substr(0, 2), std::string("\xFF\x00", 2));  // 255 bytes, little-endian

  // Playback: the start lines run at once, the rest is queued at its ticks.
  set_seeds(7);
  world::current_speed = 0;
  world::game_difficulty = 0;
  tick = 0;
  // Relative to the Replays folder and with a forward slash, unlike the backslash path Save
  // returned.
  ReplayFilename = "Skirmish/26 03 07 09 05 01 - 0";
  ReplayStartMission("Skirmish");
  EXPECT_TRUE(ReplayPlaying);
  EXPECT_TRUE(ReplayFilename.empty());
  EXPECT_FALSE(ReplaySystem.FEnabled);
  EXPECT_EQ(ReplaySystem.FData.Count(), 0);
  for (int k = 1; k <= foundation::kRandomStreams; ++k)
    EXPECT_EQ(foundation::randomseeds[std::size_t(k)], -2147483647 + k) << k;
  EXPECT_EQ(world::current_speed, 3);
  EXPECT_EQ(world::game_difficulty, 2);

  // Empty at tick 0 because the start lines were run during loading and never entered the queue.
  EXPECT_TRUE(take_due().empty());
  tick = 12;
  EXPECT_EQ(take_due(), std::vector<std::string>{"000012>+0001 0002 "});
  tick = 40;
  EXPECT_EQ(take_due(), (std::vector<std::string>{"000040" + seeds_line(1000), "000040&X"}));
  // Messages from the interface are dropped while the replay plays.
  msg_add("000040>+0001 0009 ", false);
  tick = 1234567;
  // A message for tick 40 would be overdue by now and come out here too, so the single result
  // shows that it was dropped.
  EXPECT_EQ(take_due(), std::vector<std::string>{"1234567P"});
}

// With the longest seeds a start line would need 3 + 264 = 267 bytes, and one with a tick 272 or
// 273, all over 255. Seeds from base 1000 need only 3 + 22 x 5 = 113 and stay in one line.
TEST_F(ReplayTest, SeedLinesLongerThanAMessageAreSplitAndLoseNoSeed) {
  struct Case {
    const char* name;
    std::int32_t base;
    std::int32_t at_tick;
    std::size_t lines;
  } cases[] = {
      {"short seeds at the start", 1000, 0, 1},
      {"longest seeds at the start", -2147483647, 0, 2},
      {"longest seeds at a seven-digit tick", -2147483647, 1234567, 2},
      {"longest seeds at a six-digit tick", -2147483647, 40, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    ReplaySystem.NewGame(true, "seeds");
    tick = c.at_tick;
    set_seeds(c.base);
    // True writes start lines marked "E", false writes lines with the current tick.
    ReplayAddRandoms(c.at_tick == 0);
    ASSERT_EQ(ReplaySystem.FData.Count(), std::int32_t(c.lines));
    for (std::int32_t i = 0; i < ReplaySystem.FData.Count(); ++i)
      EXPECT_LE(ReplaySystem.FData[i].size(), kMaxOrderMessage) << ReplaySystem.FData[i];
    write_replay("seeds", BuildReplayFile(ReplaySystem.FData));
    set_seeds(5);
    ReplaySystem.Load("seeds");
    // Start lines have already run inside Load, so for them the queue is empty. Lines with a tick
    // are due because the tick still equals the recorded one; the position passed skips the tick
    // and the "&".
    for (std::string m : take_due()) globalni_prikaz(m, m.find('&') + 1);  // the order step's part
    // Holds only if the empty fields of a second line leave the seeds set by the first untouched.
    for (int k = 1; k <= foundation::kRandomStreams; ++k)
      EXPECT_EQ(foundation::randomseeds[std::size_t(k)], c.base + k) << k;
  }
}

// A replay that cannot be played raises at the start, and the mission's
// close writes no second copy of the game recorded before.
TEST_F(ReplayTest, UnplayableReplayAtTheStartLeavesNothingToSaveAtTheClose) {
  const struct {
    const char* name;
    const char* bytes;  // nullptr: no file
  } cases[] = {{"Other/missing", nullptr}, {"Other/damaged", "no zlib stream"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the files of the previous case, so that the count below starts from one.
    fs::remove_all(root_ / "Replays");
    ReplayEnabled = true;
    ReplayStartMission("Skirmish");
    ReplayAddMessage("000012>+0001 0002 ", false);
    ReplaySave();
    const auto files = [&] {
      std::vector<std::string> names;
      for (const fs::directory_entry& e : fs::directory_iterator(root_ / "Replays" / "Skirmish"))
        names.push_back(e.path().filename().string());
      return names;
    };
    ASSERT_EQ(files().size(), 1u);
    if (c.bytes != nullptr) {
      // write_replay makes only the Replays folder, and these names lie one level deeper.
      fs::create_directories(root_ / "Replays" / "Other");
      write_replay(c.name, c.bytes);
    }

    ReplayFilename = c.name;
    // The failed start must also drop the game recorded above; otherwise the ReplaySave after it
    // would write that game under the next number.
    EXPECT_THROW(ReplayStartMission("Skirmish"), foundation::Exception);
    EXPECT_FALSE(ReplayPlaying);
    EXPECT_FALSE(ReplaySystem.FEnabled);
    ReplaySave();
    EXPECT_EQ(files().size(), 1u) << "the close saved the last game again";
  }
}

// The replay named for the next start is used by that start alone, played
// or not: the start after it records a new game.
TEST_F(ReplayTest, NamedReplayIsTriedAtOneStartOnly) {
  const struct {
    const char* name;
    const char* bytes;  // nullptr: no file; "": a recorded game
    const char* fault;  // nullptr: it plays
  } cases[] = {
      {"good", "", nullptr},
      {"missing", nullptr, "Cannot open"},
      {"damaged", "no zlib stream", "cannot decompress"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    // The null check comes first because the marker is found by reading the first character.
    if (c.bytes != nullptr && *c.bytes == '\0') {
      ReplaySystem.NewGame(true, "Skirmish");
      ReplaySystem.AddMessage("E&S4;", false);
      ReplaySystem.AddMessage("000003P", false);
      write_replay(c.name, BuildReplayFile(ReplaySystem.FData));
    } else if (c.bytes != nullptr) {
      write_replay(c.name, c.bytes);
    }
    ReplayFilename = c.name;
    if (c.fault == nullptr) {
      ReplayStartMission("Skirmish");
      EXPECT_TRUE(ReplayPlaying);
    } else {
      // Caught by hand instead of with EXPECT_THROW, because the message has to name both the file
      // and the fault.
      try {
        ReplayStartMission("Skirmish");
        ADD_FAILURE() << "no error";
      } catch (const foundation::Exception& e) {
        EXPECT_NE(e.message().find(c.name), std::string::npos) << e.message();
        EXPECT_NE(e.message().find(c.fault), std::string::npos) << e.message();
      }
      EXPECT_FALSE(ReplayPlaying);
    }
    EXPECT_TRUE(ReplayFilename.empty());

    ReplayPlaying = false;  // as the mission's close leaves it
    ReplayEnabled = true;
    world::game_difficulty = 1;
    EXPECT_NO_THROW(ReplayStartMission("Skirmish"));
    EXPECT_FALSE(ReplayPlaying);
    EXPECT_TRUE(ReplaySystem.FEnabled);
    // At least three, not exactly: the seeds take one line or two depending on their length,
    // followed by speed and difficulty.
    EXPECT_GE(ReplaySystem.FData.Count(), 3);
    // EXPECT_GE does not end the test, so an empty list would otherwise be read at index -1.
    if (ReplaySystem.FData.Count() > 0) {
      EXPECT_EQ(ReplaySystem.FData[ReplaySystem.FData.Count() - 1], "E&D1;");
    }
  }
}

TEST_F(ReplayTest, StartLineWithAMalformedSeedRefusesTheWholeFile) {
  // A letter, blanks around a number, and a value beyond 32 bits. The two empty fields in the last
  // line are allowed; only its third field is at fault.
  const char* bad[] = {"E&R1;2;x;4;", "E&R1; 2 ;", "E&R;;;99999999999;"};
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    write_replay("badseed", deflate_raw(record("E&S5;") + record(line) + record("000003P")));
    set_seeds(100);
    world::current_speed = 1;
    msg_init();
    try {
      ReplaySystem.Load("badseed");
      ADD_FAILURE() << "no error";
    } catch (const foundation::Exception& e) {
      EXPECT_NE(e.message().find("badseed"), std::string::npos) << e.message();
      EXPECT_NE(e.message().find("seed"), std::string::npos) << e.message();
    }
    // Even the valid first field of "E&R1;2;x;4;" must not reach stream 1, so the whole file has
    // to be checked before any line takes effect.
    for (int k = 1; k <= foundation::kRandomStreams; ++k) EXPECT_EQ(foundation::randomseeds[std::size_t(k)], 100 + k);
    EXPECT_EQ(world::current_speed, 1);  // not even the line before it ran
    EXPECT_EQ(queue_b, nullptr);
  }
}

// In a match the tick written in the order is replaced by the current one, so "000000&S5;"
// arriving at tick 57 is recorded as "000057&S5;" and plays back at that moment.
TEST_F(ReplayTest, MatchOrdersAreRecordedWithTheTickAtWhichTheyRun) {
  ReplaySystem.NewGame(true, "match");
  world::Multiplayer = true;
  tick = 57;
  zpracuj_novy_prikaz("000000&S5;");  // as the network hands it on
  tick = 1234567;
  zpracuj_novy_prikaz("000000&D1;");
  // The fixture does not reset this flag, so it must be cleared here or later tests would run as a
  // match.
  world::Multiplayer = false;
  tick = 60;
  zpracuj_novy_prikaz("000058&S6;");  // single player: as written
  ASSERT_EQ(ReplaySystem.FData.Count(), 3);
  EXPECT_EQ(ReplaySystem.FData[0], "000057&S5;");
  EXPECT_EQ(ReplaySystem.FData[1], "1234567&D1;");
  EXPECT_EQ(ReplaySystem.FData[2], "000058&S6;");

  write_replay("match", BuildReplayFile(ReplaySystem.FData));
  ReplaySystem.Load("match");
  tick = 56;
  EXPECT_TRUE(take_due().empty());
  tick = 57;
  EXPECT_EQ(take_due(), std::vector<std::string>{"000057&S5;"});
  world::current_speed = 4;
  world::game_difficulty = 2;
}

TEST_F(ReplayTest, NextNumberSkipsAnyEntryOfThatName) {
  const fs::path dir = root_ / "Replays" / "m";
  fs::create_directories(dir / "00 01 02 03 04 05 - 0");                 // a folder
  std::ofstream(dir / "00 01 02 03 04 05 - 1") << "x";                   // a file
  // A check that follows links would report this name as free, since the target does not exist.
  // The link itself still occupies the name, so Save has to go on to 3.
  fs::create_symlink(dir / "nowhere", dir / "00 01 02 03 04 05 - 2");   // a link to nothing
  ReplaySystem.NewGame(true, "m");
  ReplaySystem.FDT = {2000, 1, 2, 3, 4, 5};
  ReplaySystem.AddMessage("000001P", false);
  EXPECT_EQ(ReplaySystem.Save(), "Replays\\m\\00 01 02 03 04 05 - 3");
  EXPECT_TRUE(fs::is_directory(dir / "00 01 02 03 04 05 - 0"));
  EXPECT_EQ(read_host("Replays\\m\\00 01 02 03 04 05 - 1"), "x");
}

// Saving does not use up the recorded lines: the second Save writes a file again and, as the time
// is the same, takes number 1.
TEST_F(ReplayTest, SameSecondGetsNextNumberAndSlashesNestFolders) {
  ReplaySystem.NewGame(true, "Campaign/Mission 1");
  ReplaySystem.FDT = {1999, 12, 31, 23, 59, 58};
  ReplaySystem.AddMessage("000001P", false);
  EXPECT_EQ(ReplaySystem.Save(), "Replays\\Campaign\\Mission 1\\99 12 31 23 59 58 - 0");
  EXPECT_EQ(ReplaySystem.Save(), "Replays\\Campaign\\Mission 1\\99 12 31 23 59 58 - 1");
  EXPECT_TRUE(fs::is_regular_file(root_ / "Replays" / "Campaign" / "Mission 1" / "99 12 31 23 59 58 - 1"));
  std::size_t entries = 0;
  for (const auto& e : fs::directory_iterator(root_ / "Replays" / "Campaign" / "Mission 1")) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 2u);  // no temporary file left behind
}

// Recording is decided at the start of the mission; with it off, added lines are discarded and
// Save returns an empty name without even creating the Replays folder.
TEST_F(ReplayTest, RecordingOffWritesNothing) {
  ReplayEnabled = false;
  ReplayStartMission("Quiet");
  ReplaySystem.AddMessage("000001P", false);
  ReplayAddRandoms(false);
  EXPECT_EQ(ReplaySystem.FData.Count(), 0);
  EXPECT_EQ(ReplaySystem.Save(), "");
  EXPECT_FALSE(fs::exists(root_ / "Replays"));
}

TEST_F(ReplayTest, PlaybackRecordsNoSeedsOrSpeed) {
  ReplaySystem.NewGame(true, "x");
  // Set after NewGame has switched recording on, so only this flag can hold back the seeds and the
  // speed.
  ReplayPlaying = true;
  ReplaySystem.AddRandoms(true);
  ReplaySystem.AddSpeed(4);
  EXPECT_EQ(ReplaySystem.FData.Count(), 0);
  ReplaySystem.AddMessage("E&D1;", false);  // messages are the interpreter's to hold back
  EXPECT_EQ(ReplaySystem.FData.Count(), 1);
}

TEST_F(ReplayTest, DamagedFilesAreRejectedNamingTheFile) {
  const std::string good = record("E&S5;") + record("000003P");
  const std::string packed = deflate_raw(good);
  struct Case {
    const char* name;
    std::string bytes;
    const char* what;
  };
  // "cut" loses three bytes of the four-byte checksum that ends a zlib stream, so the data is
  // whole but the stream is not. In "longrecord" the length bytes 10 00 claim 16 while "abc"
  // follows. That literal is split because a, b and c would otherwise be read as hex digits of the
  // escape, and its size is given because of the zero byte.
  const std::vector<Case> cases = {
      {"notzlib", "plain text, no zlib", "cannot decompress"},
      {"empty", "", "ends too early"},
      {"cut", packed.substr(0, packed.size() - 3), "ends too early"},
      {"trailing", packed + "x", "bytes follow"},
      {"longrecord", deflate_raw(record("E&S5;") + std::string("\x10\x00" "abc", 5)), "claims 16 bytes, only 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_replay(c.name, c.bytes);
    // The intact "E&S5;" in the damaged files would set speed 5, so a remaining 1 shows that
    // checking comes before running.
    world::current_speed = 1;
    msg_init();
    try {
      ReplaySystem.Load(c.name);
      ADD_FAILURE() << "no error";
    } catch (const foundation::Exception& e) {
      EXPECT_NE(e.message().find(c.name), std::string::npos) << e.message();
      EXPECT_NE(e.message().find(c.what), std::string::npos) << e.message();
    }
    EXPECT_EQ(world::current_speed, 1);  // no line ran
    EXPECT_EQ(queue_b, nullptr);
  }

  try {
    ReplaySystem.Load("missing");
    ADD_FAILURE() << "no error";
  } catch (const foundation::Exception& e) {
    EXPECT_NE(e.message().find("missing"), std::string::npos) << e.message();
  }

  // A broken replay named for the next start is not kept for the one after.
  ReplayFilename = "cut";
  // The file was written by the loop above, so this start fails on its content and not because it
  // is absent.
  EXPECT_THROW(ReplayStartMission("m"), foundation::Exception);
  EXPECT_TRUE(ReplayFilename.empty());
  EXPECT_FALSE(ReplayPlaying);
}

TEST_F(ReplayTest, ReaderSkipsEmptyRecordsAndALoneTrailingByte) {
  // An empty record is just two zero bytes. The single byte at the end is too short for a length
  // field and is ignored rather than reported.
  write_replay("odd", deflate_raw(record("") + record("000005P") + record("") + record("E&D3;") + "\x01"));
  world::game_difficulty = 0;
  ReplaySystem.Load("odd");
  // The start line takes effect during Load although it stands after a line for tick 5.
  EXPECT_EQ(world::game_difficulty, 3);
  tick = 5;
  EXPECT_EQ(take_due(), std::vector<std::string>{"000005P"});
}

// Only the head of the queue is compared with the tick. The line for tick 10 waits behind the one
// for 50, and then both come out together, still in file order.
TEST_F(ReplayTest, LinesOutOfTickOrderHoldBackLaterLines) {
  ReplaySystem.NewGame(true, "order");
  ReplaySystem.AddMessage("000050P", false);
  ReplaySystem.AddMessage("000010P", false);
  write_replay("order", BuildReplayFile(ReplaySystem.FData));
  ReplaySystem.Load("order");
  tick = 10;
  EXPECT_TRUE(take_due().empty());
  tick = 50;
  EXPECT_EQ(take_due(), (std::vector<std::string>{"000050P", "000010P"}));
}

// A script's re-seed in a replay takes the seed lines recorded for it at the
// head of the queue, both lines of a split record, and nothing else.
TEST_F(ReplayTest, PlaybackReseedTakesOnlyTheSeedLinesDueNow) {
  tick = 40;
  set_seeds(-2147483647);
  // With the tick in front there is room for 20 of these seeds, 8 + 240 = 248 bytes; a 21st would
  // make 260.
  const std::vector<std::string> split = SeedLines("000040");
  ASSERT_EQ(split.size(), 2u);
  set_seeds(1000);
  // The queue now holds the split pair, an order and a seed line for tick 40, then a seed line for
  // tick 41. Each call below must stop at the first entry that is not a seed line due now.
  for (const std::string& line : split) msg_add(line, true);
  msg_add("000040>M0001:0002 to:0010,0010", true);
  msg_add("000040" + seeds_line(3000), true);
  msg_add("000041" + seeds_line(4000), true);

  ReplayTakeRandoms();  // no replay plays
  EXPECT_EQ(foundation::randomseeds[1], 1001);
  ReplayPlaying = true;
  ReplayTakeRandoms();
  for (int k = 1; k <= foundation::kRandomStreams; ++k)
    EXPECT_EQ(foundation::randomseeds[std::size_t(k)], -2147483647 + k) << k;
  set_seeds(1000);
  ReplayTakeRandoms();  // an order is at the head
  EXPECT_EQ(foundation::randomseeds[1], 1001);
  // Taking the messages here clears the way to the line for tick 41 without applying the seeds
  // from base 3000.
  EXPECT_EQ(take_due(), (std::vector<std::string>{"000040>M0001:0002 to:0010,0010", "000040" + seeds_line(3000)}));
  ReplayTakeRandoms();  // the seeds of the next tick wait for it
  EXPECT_EQ(foundation::randomseeds[1], 1001);
  tick = 41;
  ReplayTakeRandoms();
  EXPECT_EQ(foundation::randomseeds[1], 4001);
  EXPECT_EQ(queue_b, nullptr);
}

TEST_F(ReplayTest, StringListGrowsInStepsOfHundred) {
  TReplayStringList list;
  // A negative capacity is treated as zero.
  list.Clear(-5);
  EXPECT_EQ(list.Capacity(), 0);
  list.Add("a");  // a list of no capacity still takes a line
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Capacity(), 100);
  list.Clear(2);
  list.Add("b");
  EXPECT_EQ(list.Capacity(), 2);
  // Growth comes one line early: the list holds one line with room for two, yet adding the second
  // already raises the capacity from 2 to 102.
  list.Add("c");
  EXPECT_EQ(list.Capacity(), 102);
  EXPECT_EQ(list[0], "b");
  EXPECT_EQ(list[1], "c");
}

// The length field has 16 bits, so of 70000 characters the first 65535 are kept. Reading moves the
// position past length and text, from 0 to 65537.
TEST_F(ReplayTest, OverlongRecordIsCutToItsLengthField) {
  std::string s;
  SaveString(s, std::string(70000, 'z'));
  ASSERT_EQ(s.size(), 2u + 65535u);
  std::size_t pos = 0;
  std::string text;
  ASSERT_TRUE(LoadString(s, pos, text, "f"));
  EXPECT_EQ(text.size(), 65535u);
  EXPECT_EQ(pos, s.size());
}

// Only the last two digits of the year are kept, so 2100 gives "00" just as 2000 does.
TEST(ReplayTimeTest, FormatsTwoDigitFields) {
  EXPECT_EQ(FormatReplayTime({2005, 1, 2, 3, 4, 5}), "05 01 02 03 04 05");
  EXPECT_EQ(FormatReplayTime({2100, 11, 30, 23, 59, 59}), "00 11 30 23 59 59");
}

TEST(ReplaySeedsTest, TheFuzzSeedsAreReplayFilesOfTheRecordersForm) {
  // fuzz/corpus/replay: whole files, and one record stream as it is inside.
  const fs::path dir = fs::path(ZARN_SOURCE_DIR) / "fuzz" / "corpus" / "replay";
  struct Case {
    const char* file;
    bool deflated;
    std::size_t lines;
  } cases[] = {{"start_only", true, 3}, {"short_game", true, 10}, {"empty_records", true, 3}, {"records", false, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream in(dir / c.file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // A file that cannot be opened reads as an empty string and stops the test here.
    ASSERT_FALSE(bytes.empty());
    const std::string stream = c.deflated ? InflateReplay(bytes, c.file) : bytes;
    const std::vector<std::string> lines = ParseReplayRecords(stream, c.file);
    // Must be an ASSERT, as the checks below read the first three lines without testing the count
    // again.
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines[0].rfind("E&R", 0), 0u);
    EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ';'), 22);
    EXPECT_EQ(lines[1].rfind("E&S", 0), 0u);
    EXPECT_EQ(lines[2].rfind("E&D", 0), 0u);
    if (c.deflated) {
      TReplayStringList list;
      for (const std::string& l : lines) list.Add(l);
      // The reader drops empty records, so a file containing them cannot be rebuilt from its
      // parsed lines. For the others the compressed bytes are compared, which also ties the files
      // to the compression level and to the output zlib produces.
      if (std::string(c.file) != "empty_records") {
        EXPECT_EQ(BuildReplayFile(list), bytes);  // what the recorder's writer makes
      }
    }
  }
}

}  // namespace
}  // namespace simulation
