// The campaign definition reader, the campaign-save tree rebuilt from the
// save folder, its names, insertion, deletion and layout, and the
// next-mission files.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/text.h"
#include "platform/fs.h"
#include "saves/ucampaignsave.h"
#include "testing/files.h"
#include "testing/profile_folder.h"
#include "world/udatstr_globals.h"

namespace {

namespace fs = std::filesystem;
using saves::tcampsave;

// A game folder served by a folder layer, a profile "Tester" and the
// campaign "Am"; everything as before afterwards.
class CampaignSaveTest : public ::testing::Test {
 protected:
  // The folder layer comes first because root_ and the host path behind saves_dir() depend on it.
  // The campaign name is set before the tree is made and before the save folder is asked for.
  void SetUp() override {
    folder_.emplace("zarn_campsave_");
    root_ = folder_->path();
    world::akt_camp = "Am";
    saves::campaign = saves::tcampaign{};
    saves::init_save_tree();
    fs::create_directories(saves_dir());
  }
  // The tree, the campaign and its position are globals that outlive the fixture, so they are put
  // back here; otherwise the next test would start with this one's nodes. The folder goes last.
  void TearDown() override {
    saves::Close_save_tree(saves::savetree);
    saves::clear_campaign_position();
    saves::campaign = saves::tcampaign{};
    world::akt_camp = "Am";
    folder_.reset();
  }

  // missions.dat of campaign "Am" as UTF-16LE with its byte-order mark.
  void write_missions(const std::string& text) {
    // The reader refuses a definition that is not UTF-16, so the mark goes in front of the text.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : foundation::cp1252_to_utf16(text)) {
      // The low byte comes first: "C", 0x43, is written as 43 00.
      bytes.push_back(char(c & 0xFF));
      bytes.push_back(char(c >> 8));
    }
    write_raw("Campaigns/Am/missions.dat", bytes);
  }
  void write_raw(const std::string& rel, const std::string& bytes) {
    fs::create_directories((root_ / rel).parent_path());
    zarn_testing::write_file(root_ / rel, bytes);
  }
  fs::path saves_dir() const { return foundation::PakHostPath(saves::camp_save_folder()); }
  // One byte is enough for .txt and .kqp files, since the tree takes its nodes from the file
  // names. A .snm file is different: its content is read, and "x" counts as damaged.
  void save_file(const std::string& name, const std::string& bytes = "x") { zarn_testing::write_file(saves_dir() / name, bytes); }
  bool has_save_file(const std::string& name) const { return fs::exists(saves_dir() / name); }

  // Missions 1..9 with two-digit codes.
  void standard_campaign() {
    // Each mission leads to the one after it, so mission 9 names 10, which has no record of its
    // own. The leading "0" gives two digits only while m stays below 10.
    std::string text = "CAMPAIGN Test\r\n";
    for (int m = 1; m <= 9; ++m) {
      const std::string code = "0" + std::to_string(m);
      text += "MISSION " + std::to_string(m) + " MAP " + code + " NEXT " + std::to_string(m + 1) + "\r\n";
    }
    text += "END_OF_CAMPAIGN\r\n";
    write_missions(text);
    saves::read_campaign("Am");
  }

  // Optional, so that SetUp decides when the folder appears and TearDown can remove it after the
  // globals are reset.
  std::optional<zarn_testing::ScopedProfileFolder> folder_;
  fs::path root_;
};

// Joins the names along alt, the siblings of one level, in list order; it does not go down into
// next. A null node gives an empty string.
std::string chain(const tcampsave* n) {
  std::string s;
  for (; n != nullptr; n = n->alt) s += (s.empty() ? "" : " ") + n->fname;
  return s;
}

TEST_F(CampaignSaveTest, DefinitionKeywordsFillTheMissionRecords) {
  write_missions(
      "{ a comment } words before CAMPAIGN \"Long Way\"\r\n"
      "MISSION 1 NAME \"First Light\" MAP 01 SUBCAMP 2 PREV 0 NEXT 2 VIDEO 1 EMAIL 1 VIDEONAME intro\r\n"
      "MISSION 2 MAP 02 NEXTM 2 7 9 ASKSTAYLEAVE 1\r\n"
      "MISSION 3 MAP 03 NEXTQ \"Which way?\" 2 North 4 \"South road\" 5 SEQNAME s3\r\n"
      "MISSION 4 MAP 04 FINISHSEQ ending\r\n"
      "MISSION 5 MAP 05 NEXT 6 FINISH\r\n"
      "END_OF_CAMPAIGN trailing words\r\n");
  saves::read_campaign("Am");
  const auto& m = saves::campaign.missions;
  EXPECT_EQ(saves::campaign.name, "Long Way");
  EXPECT_EQ(m[1].name, u"First Light");
  EXPECT_EQ(m[1].map, "01");
  EXPECT_EQ(m[1].subcamp, 2);
  EXPECT_EQ(m[1].nnext, 1);
  EXPECT_EQ(m[1].nextm[1], 2);
  EXPECT_TRUE(m[1].video);
  EXPECT_TRUE(m[1].email);
  EXPECT_EQ(m[1].videoname, "intro");
  // A mission without NAME is given "Mission" and its number.
  EXPECT_EQ(m[2].name, u"Mission 2");
  // NEXTM reads a count and then that many missions. Count 2 with 7 and 9 fills slots 1 to 3 as 7,
  // 7, 9, the first number twice, while nnext stays 1.
  EXPECT_EQ((std::vector<int>{m[2].nextm[1], m[2].nextm[2], m[2].nextm[3]}), (std::vector<int>{7, 7, 9}));
  EXPECT_EQ(m[2].nnext, 1);
  EXPECT_TRUE(m[2].askstayleave);
  EXPECT_FALSE(m[2].video);
  // NEXTQ reads the question, a count and then pairs of answer text and mission. Both arrays are
  // filled from index 1, so answer 2 is "South road" and leads to mission 5.
  EXPECT_TRUE(m[3].decision);
  EXPECT_EQ(m[3].query, "Which way?");
  EXPECT_EQ(m[3].nnext, 2);
  EXPECT_EQ(m[3].nextq[2], "South road");
  EXPECT_EQ(m[3].nextm[1], 4);
  EXPECT_EQ(m[3].nextm[2], 5);
  EXPECT_EQ(m[3].seqname, "s3");
  // Mission 3 has no VIDEO keyword; SEQNAME alone switches the video on.
  EXPECT_TRUE(m[3].video);
  EXPECT_EQ(m[4].finishseq, "ending");
  EXPECT_EQ(m[4].nnext, 0);
  // FINISH takes back the NEXT 6 read just before it, so the campaign ends here.
  EXPECT_EQ(m[5].nnext, 0);
}

TEST_F(CampaignSaveTest, DamagedDefinitionNamesTheFileAndTheFault) {
  struct Case {
    std::string text;
    bool utf16;
    std::string fault;
  };
  // Each text breaks at one place, and the message must quote the offending word or number.
  // Numbers are checked even where no MISSION came before them, as in the NEXTM and NEXT cases.
  // The NEXTQ text stops after the answer "yes", where its mission should follow.
  const std::vector<Case> cases = {
      {"CAMPAIGN T MISSION 1 BOGUS 3 END_OF_CAMPAIGN", true, "doRead_Campaign: BOGUS is not valid"},
      {"no campaign here", true, "ends before CAMPAIGN"},
      {"CAMPAIGN T MISSION 1 MAP 01", true, "ends before END_OF_CAMPAIGN"},
      {"CAMPAIGN T MISSION 31 END_OF_CAMPAIGN", true, "MISSION 31 lies outside 0..30"},
      {"CAMPAIGN T NEXTM 4 1 2 3 4 END_OF_CAMPAIGN", true, "NEXTM count 4 lies outside 0..3"},
      {"CAMPAIGN T NEXT x END_OF_CAMPAIGN", true, "NEXT \"x\" is not a number"},
      {"CAMPAIGN T NEXTQ q 1 yes", true, "ends before NEXTQ mission"},
      {"CAMPAIGN T END_OF_CAMPAIGN", false, "is not UTF-16 text"},
  };
  for (const Case& c : cases) {
    if (c.utf16)
      write_missions(c.text);
    else
      write_raw("Campaigns/Am/missions.dat", c.text);
    try {
      saves::read_campaign("Am");
      ADD_FAILURE() << c.text;
    } catch (const std::exception& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.fault), std::string::npos) << what;
      EXPECT_NE(what.find("Campaigns\\Am\\missions.dat"), std::string::npos) << what;
    }
    // Nothing half read stays, and the tree is still there.
    EXPECT_EQ(saves::campaign.name, "");
    EXPECT_EQ(saves::campaign.missions[1].map, "");
    ASSERT_NE(saves::savetree, nullptr);
  }
  // A campaign without a definition is empty, not an error.
  fs::remove(root_ / "Campaigns" / "Am" / "missions.dat");
  EXPECT_NO_THROW(saves::read_campaign("Am"));
}

TEST_F(CampaignSaveTest, TreeIsRebuiltFromTheSaveFiles) {
  standard_campaign();
  save_file("Am01-0$B.kqp");
  save_file("Am02-0$0$B.txt");
  save_file("Am02-0$1$M.txt");
  save_file("Am02-0$1$M.kqp");  // one save, packed and unpacked: one node
  save_file("Ru01-0$A.kqp");    // another campaign
  save_file("Am03-0$0$0$A.snm");
  save_file("notes.txt");
  // The newest file is what the tree answers.
  const auto now = fs::file_time_type::clock::now();
  // All files are set two hours back before one is set to now. Written in quick succession, they
  // could otherwise share a time and leave the newest undecided.
  for (const auto& e : fs::directory_iterator(saves_dir())) fs::last_write_time(e.path(), now - std::chrono::hours(2));
  fs::last_write_time(saves_dir() / "Am02-0$0$B.txt", now);

  const tcampsave* newest = saves::read_save_tree();
  const tcampsave* root = saves::savetree;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->fname, "Am");
  // The root has a single child: neither the save of campaign "Ru" nor notes.txt became a sibling
  // of it.
  EXPECT_EQ(chain(root->next), "Am01-0$B");
  const tcampsave* one = root->next;
  EXPECT_EQ(one->mission, 1);
  // The last letter packs the result as 65 + 3 * medals + (dif - 1), plus 12 with a star. "B" is
  // 66, so no medals and difficulty 2; "M" is 77, so a star, no medals and difficulty 1.
  EXPECT_EQ(one->dif, 2);
  // Siblings run from the highest history number down, so 0$1 stands before 0$0.
  EXPECT_EQ(chain(one->next), "Am02-0$1$M Am02-0$0$B");
  EXPECT_TRUE(one->next->star);
  EXPECT_EQ(one->next->prev, one);
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(newest->fname, "Am02-0$0$B");
  // Leaves take the columns from the newest branch on; rows are missions.
  EXPECT_EQ(one->next->xlevel, 0);
  EXPECT_EQ(one->next->alt->xlevel, 1);
  // A parent stands midway over its children: columns 0 and 1 give 0.5.
  EXPECT_EQ(one->xlevel, 0.5);
  EXPECT_EQ(one->next->ylevel, 2);
  // The row is given first, then the position across. 1.5 still falls in column 1, while 2.0
  // begins column 2, which is empty in this row.
  EXPECT_EQ(saves::get_camp_save_by_xy(2, 1.5), one->next->alt);
  EXPECT_EQ(saves::get_camp_save_by_xy(2, 2.0), nullptr);
}

TEST_F(CampaignSaveTest, ChildSortedBeforeItsParentStillHangsBelowIt) {
  standard_campaign();
  // "Am01-..." sorts before "Am09-...", but the longer history must come
  // below the shorter one whatever the names' order.
  save_file("Am01-0$0$A.txt");
  save_file("Am09-0$A.txt");
  saves::read_save_tree();
  ASSERT_NE(saves::savetree->next, nullptr);
  EXPECT_EQ(saves::savetree->next->fname, "Am09-0$A");
  EXPECT_EQ(chain(saves::savetree->next->next), "Am01-0$0$A");
  // The longer history hangs only below its parent and is not left at the top level as well.
  EXPECT_EQ(saves::savetree->next->alt, nullptr);
}

TEST_F(CampaignSaveTest, NamesFollowMedalsDifficultyStarAndHistory) {
  write_missions("CAMPAIGN T MISSION 5 MAP 05 MISSION 9 MAP 05a END_OF_CAMPAIGN");
  saves::read_campaign("Am");
  // A node filled in by hand. Histories count from index 1, so nhist 2 uses entries 1 and 2 and
  // gives "1$0" in the name.
  tcampsave n;
  n.prev = saves::savetree;
  n.mission = 5;
  n.nhist = 2;
  n.history[1] = 1;
  n.history[2] = 0;
  n.medals = 2;
  n.dif = 2;
  // 65 + 3 * 2 + (2 - 1) is 72, "H".
  EXPECT_EQ(saves::camp_save_to_fname(n), "Am05-1$0$H");
  n.dif = 3;  // 65 + 3 * 2 + (3 - 1)
  EXPECT_EQ(saves::camp_save_to_fname(n), "Am05-1$0$I");
  n.star = true;
  n.medals = 3;
  // The star adds 12: 65 + 12 + 3 * 3 + (3 - 1) is 88, "X".
  EXPECT_EQ(saves::camp_save_to_fname(n), "Am05-1$0$X");
  n.dif = 255;
  n.star = false;
  n.medals = 0;
  // Difficulty 255 marks a placeholder, which has no result letter.
  EXPECT_EQ(saves::camp_save_to_fname(n).back(), '?');
  EXPECT_EQ(saves::camp_save_to_fname(*saves::savetree), "Am");
  // A mission code with "a" adds 4 and stays in the name.
  save_file("Am05a-1$K.kqp");
  save_file("Am05-1$0$H.txt");
  saves::read_save_tree();
  // The lookup ignores both case and extension, so a file name in lower case finds its node.
  const tcampsave* a = saves::get_camp_save_by_fname("am05a-1$k.kqp");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->mission, 9);
  EXPECT_EQ(a->medals, 3);
  EXPECT_EQ(a->dif, 2);
  const tcampsave* h = saves::get_camp_save_by_fname("am05-1$0$h.txt");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->fname, "Am05-1$0$H");
  // History 1 is the beginning of 1, 0, so the second save hangs below the first although their
  // mission codes differ.
  EXPECT_EQ(h->prev, a);
  EXPECT_EQ(saves::get_camp_save_by_fname("Am.txt"), saves::savetree);
}

TEST_F(CampaignSaveTest, HistoriesCompareOnTheirCommonPrefix) {
  std::array<std::int32_t, 31> a{}, b{};
  a[1] = 1, a[2] = 0;
  b[1] = 1, b[2] = 0, b[3] = 4;
  // Only the first two entries are compared, so 0 does not mean equal: one history may continue
  // the other. The tree needs this to put a save below its ancestor.
  EXPECT_EQ(saves::compare_histories(a, 2, b, 3), 0);
  b[2] = 1;
  // The first differing entry decides: 0 against 1 gives -1, and swapping the two sides gives 1.
  EXPECT_EQ(saves::compare_histories(a, 2, b, 3), -1);
  EXPECT_EQ(saves::compare_histories(b, 3, a, 2), 1);
  // An empty history is a prefix of every other.
  EXPECT_EQ(saves::compare_histories(a, 0, b, 3), 0);
}

TEST_F(CampaignSaveTest, WonMissionsAddNewestBranchesFirst) {
  standard_campaign();
  tcampsave* root = saves::savetree;
  tcampsave* one = saves::create_new_camp_save(root, 1, 2, 5, false, 0);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->mission, 1);  // from the root: mission 1
  // Five medals are capped at 3, which makes the letter 65 + 3 * 3 + 1, "K".
  EXPECT_EQ(one->medals, 3);
  EXPECT_EQ(one->fname, "Am01-0$K");
  tcampsave* first = saves::create_new_camp_save(one, 1, 1, 0, false, 0);
  tcampsave* second = saves::create_new_camp_save(one, 1, 3, 1, true, 0);
  EXPECT_EQ(first->mission, 2);
  // The history number is not the answer passed in: the save below the root was also made with
  // answer 1 and got 0. Here the second child of the same parent gets 1.
  EXPECT_EQ(second->history[2], 1);
  EXPECT_EQ(second->fname, "Am02-0$1$R");
  // A new save goes in front of its siblings, and the columns follow that order, so the older
  // branch stands at 1.
  EXPECT_EQ(one->next, second);
  EXPECT_EQ(second->alt, first);
  EXPECT_EQ(second->xlevel, 0);
  EXPECT_EQ(first->xlevel, 1);
  // A forced next mission wins over the definition.
  second->snm = 7;
  EXPECT_EQ(saves::create_new_camp_save(second, 1, 1, 0, false, 0)->mission, 7);
  // The placeholder for a mission not yet played has difficulty 255 and therefore a name ending in
  // "?".
  tcampsave* dummy = saves::create_dummy_next_saves(first);
  EXPECT_EQ(dummy->dif, 255);
  EXPECT_EQ(dummy->fname.back(), '?');
  EXPECT_EQ(saves::create_new_camp_save(nullptr, 1, 1, 0, false, 0), nullptr);
}

TEST_F(CampaignSaveTest, NextMissionFollowsTheForcedOneThenTheAnswer) {
  write_missions("CAMPAIGN T MISSION 3 MAP 03 NEXTQ q 2 a 4 b 6 END_OF_CAMPAIGN");
  saves::read_campaign("Am");
  tcampsave n;
  n.mission = 3;
  // Answers count from 1. With two choices, 1 and 2 give missions 4 and 6; zero, negative numbers
  // and anything above the count give 0, meaning no next mission.
  const std::vector<std::pair<int, int>> answers = {{1, 4}, {2, 6}, {3, 0}, {0, 0}, {5, 0}, {-1, 0}};
  for (const auto& [answer, mission] : answers) EXPECT_EQ(saves::GetNextMissionNum(&n, answer), mission) << answer;
  n.snm = 9;
  EXPECT_EQ(saves::GetNextMissionNum(&n, 2), 9);
  EXPECT_EQ(saves::GetNextMissionNum(nullptr, 1), 0);
  // Mission 40 lies beyond the last record, 30, so there is nothing to look up. The forced mission
  // has to be cleared first, or 9 would be returned again.
  n.mission = 40;
  n.snm = 0;
  EXPECT_EQ(saves::GetNextMissionNum(&n, 1), 0);
}

TEST_F(CampaignSaveTest, NextMissionFilesRoundTripAndDamagedOnesAreNamed) {
  standard_campaign();
  const std::string folder = saves::camp_save_folder();
  saves::Save_SNM(folder + "Am01-0$A.snm", 7);
  // The number is stored as four bytes, lowest first. The length is passed to the string because
  // the text would otherwise end at the first zero byte.
  EXPECT_EQ(zarn_testing::read_file(saves_dir() / "Am01-0$A.snm"), std::string("\x07\x00\x00\x00", 4));
  // Saving again replaces the old number rather than adding to the file.
  saves::Save_SNM(folder + "Am01-0$A.snm", 12);
  EXPECT_EQ(saves::Load_SNM(folder + "Am01-0$A.snm"), 12);
  // A missing file means that no mission is forced, which is not an error.
  EXPECT_EQ(saves::Load_SNM(folder + "none.snm"), 0);
  // Too short, too long, and the right length with a number out of range: 0x64 is 100, above the
  // highest mission number, 30.
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {std::string("\x05\x00", 2), "holds 2 bytes"},
      {std::string("\x05\x00\x00\x00\x00", 5), "holds 5 or more bytes"},
      {std::string("\x64\x00\x00\x00", 4), "100 is no mission number"},
  };
  for (const auto& [bytes, fault] : damaged) {
    save_file("Am02-0$0$A.snm", bytes);
    try {
      saves::Load_SNM(folder + "Am02-0$0$A.snm");
      ADD_FAILURE() << fault;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(fault), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Am02-0$0$A.snm"), std::string::npos) << e.what();
    }
  }
  // The tree still comes up; the damaged file forces nothing.
  save_file("Am01-0$A.txt");
  // The loop above left the bytes for 100 in this save's .snm file, which Load_SNM refuses.
  save_file("Am02-0$0$A.txt");
  saves::read_save_tree();
  EXPECT_EQ(saves::get_camp_save_by_fname("Am01-0$A")->snm, 12);
  EXPECT_EQ(saves::get_camp_save_by_fname("Am02-0$0$A")->snm, 0);
}

TEST_F(CampaignSaveTest, DeletingASaveDeletesItsNextMissionFileToo) {
  standard_campaign();
  // Am02-0$0$A.snm gets four proper bytes for mission 5. The .snm file of Am01 holds only "x",
  // which must not keep the tree from being built.
  for (const char* f : {"Am01-0$A.txt", "Am01-0$A.kqp", "Am01-0$A.snm", "Am02-0$0$A.kqp", "Am02-0$0$A.snm",
                        "Am02-0$1$A.txt", "Am03-0$1$0$A.kqp"})
    save_file(f, f == std::string("Am02-0$0$A.snm") ? std::string("\x05\x00\x00\x00", 4) : std::string("x"));
  saves::read_save_tree();
  tcampsave* one = saves::get_camp_save_by_fname("Am01-0$A");
  ASSERT_NE(one, nullptr);
  saves::current_camp_save = one;
  saves::delete_one_camp_save(one);
  // The pointer is passed by reference and cleared along with the global one, so neither is left
  // pointing at the deleted node.
  EXPECT_EQ(one, nullptr);
  EXPECT_EQ(saves::current_camp_save, nullptr);
  for (const char* f : {"Am01-0$A.txt", "Am01-0$A.kqp", "Am01-0$A.snm"}) EXPECT_FALSE(has_save_file(f)) << f;
  // Its children took its place below the root, in their order.
  EXPECT_EQ(chain(saves::savetree->next), "Am02-0$1$A Am02-0$0$A");
  // The children now hang directly from the root but keep their names, with the longer history.
  EXPECT_EQ(saves::savetree->next->prev, saves::savetree);
  // A later save of the same name must not find the old forced mission.
  tcampsave* branch = saves::get_camp_save_by_fname("Am02-0$1$A");
  // Unlike delete_one_camp_save, this takes the nodes below along, so the Am03 save goes as well.
  saves::delete_camp_subtree(branch);
  EXPECT_FALSE(has_save_file("Am02-0$1$A.txt"));
  EXPECT_FALSE(has_save_file("Am03-0$1$0$A.kqp"));
  EXPECT_EQ(chain(saves::savetree->next), "Am02-0$0$A");
  saves::delete_camp("Am02-0$0$A");
  EXPECT_FALSE(has_save_file("Am02-0$0$A.snm"));
  EXPECT_FALSE(has_save_file("Am02-0$0$A.kqp"));
  // The root only loses its subtree; deleting missing files is no error.
  tcampsave* root = saves::savetree;
  saves::delete_one_camp_save(root);
  // The root is not deleted, and the pointer passed in is left as it was.
  EXPECT_EQ(root, saves::savetree);
  saves::delete_camp_subtree(saves::savetree);
  EXPECT_EQ(saves::savetree->next, nullptr);
  EXPECT_NO_THROW(saves::delete_camp("Am07-9$A"));
}

TEST_F(CampaignSaveTest, OpeningASaveSetsTheStoreFilesAndTheBranchCount) {
  write_missions("CAMPAIGN T MISSION 1 MAP 01 NEXTQ q 2 a 2 b 3 MISSION 2 MAP 02 NEXT 3 END_OF_CAMPAIGN");
  saves::read_campaign("Am");
  save_file("Am01-0$A.kqp");
  saves::read_save_tree();
  // The result is the number of ways on from the mission, here the two answers of its NEXTQ. The
  // name may end in .txt although only the .kqp file exists.
  EXPECT_EQ(saves::open_camp_save("Am01-0$A.txt"), 2);
  EXPECT_EQ(saves::current_camp_save->fname, "Am01-0$A");
  EXPECT_EQ(saves::current_input, saves::camp_save_folder() + "Am01-0$A.txt");
  EXPECT_EQ(saves::current_output, "");
  EXPECT_EQ(saves::open_camp_save("Am.txt"), 0);
  // The root has no save file of its own, so the campaign's start file becomes the input and the
  // branch count is 0.
  EXPECT_EQ(saves::current_input, "Campaigns\\Am\\Start.txt");
  EXPECT_THROW(saves::open_camp_save("Am09-0$A.txt"), std::exception);
}

}  // namespace
