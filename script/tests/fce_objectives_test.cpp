// The built-ins of mission objectives, hints and map change, through the
// script rig.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/globaldec.h"
#include "foundation/plang.h"
#include "foundation/text.h"
#include "saves/uloadmission.h"
#include "script/velmfce_objectives.h"
#include "script/velmfunctions.h"
#include "script/velmobjectives.h"
#include "testing/profile_folder.h"
#include "testing/velm_rig.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"

namespace {

using zarn_testing::VelmRig;

struct Mission {
  // The mission name matters to the tests: hint headings start with it, and ChangeMap puts it in
  // place of %. The log is emptied because the hint test reads its last entry.
  // AutoMissionObjectives is set each time, since one test turns it off and does not restore it.
  Mission() {
    world::mission_campaign = 1;
    world::mission_number = 5;
    world::mission_name = "am05";
    world::GameOptions.AutoMissionObjectives = true;
    script::create_mission_objectives();
    simulation::DialogsLog.clear();
  }
  // The change request and the saved flag must be cleared between the cases of one test, or a
  // refused map change would still see the values of the one before.
  ~Mission() {
    saves::hint_strings.clear();
    world::change_map_request.clear();
    world::tmp_global_data_saved = false;
  }
  bool run(const std::string& source, std::int32_t ticks = 2) {
    if (!rig.compile(source)) return false;
    rig.run(ticks);
    return true;
  }
  // The first character of a line is its state: T for a heading, N for an objective new in the
  // window, O for an open one, X for one struck out.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const std::u16string& l : script::MissionObjectives) out.push_back(foundation::utf16_to_utf8(l));
    return out;
  }
  VelmRig rig;
};

// The headings are texts of the language table: 625 stands above main objectives, 627 above
// alternative ones and 626 above secondary ones.
std::string title(std::int32_t n) { return "T" + foundation::utf16_to_utf8(foundation::LangGetString(n)); }

TEST(VelmObjectives, BlocksAddChangeAndStrikeObjectives) {
  Mission m;
  // Block names match in any case. Next strikes M1, rewords S1, deletes A1 and passes over the
  // unknown NOBODY. Again adds a second M1; the OUT M1 after it leaves that one open, so the list
  // ends with the bridge struck and the ford not.
  world::mission_strings = {
      u"# Start",   u"ADD SECONDARY S1", u"Find the well", u"add main M1", u"Hold the bridge",
      u"ADD OPTIONALY A1", u"Save the scout", u"#",
      u"# next", u"OUT M1", u"CHG S1", u"Find the deep well", u"DEL A1", u"OUT NOBODY", u"DND", u"#",
      u"# Again", u"DND", u"ADD PRIMARY M1", u"Hold the ford", u"OUT M1", u"#",
  };
  ASSERT_TRUE(m.run("var a, b, c, d; starting begin a := ChangeMissionObjectives('START'); b := ChangeMissionObjectives('Next');"
                    " c := ChangeMissionObjectives('again'); d := ChangeMissionObjectives('none') end;"))
      << m.rig.error();
  EXPECT_EQ(m.rig.local("a"), "1");
  EXPECT_EQ(m.rig.local("d"), "0");
  // Start and Again open the window (Again: an ADD after the DND); Next does not.
  EXPECT_EQ(m.rig.view().count("ShowMissionObjectives"), 2u);
  // The window of the last block showed the new objective as new.
  EXPECT_EQ(m.rig.view().objective_lines[2].substr(0, 1), u"N");
  EXPECT_EQ(m.lines(), (std::vector<std::string>{title(625), "XHold the bridge", "OHold the ford", title(626),
                                                 "OFind the deep well"}));
  EXPECT_EQ(m.rig.reports(), std::vector<std::string>{});
}

TEST(VelmObjectives, TheFirstWindowShowsTypesInOrder) {
  Mission m;
  // The block adds secondary, main, alternative; the window must regroup them as main,
  // alternative, secondary, each under its heading.
  world::mission_strings = {u"# s", u"ADD SECONDARY C", u"third", u"ADD MAIN A", u"first",
                            u"ADD ALTERNATIVE B", u"second", u"#"};
  ASSERT_TRUE(m.run("starting ChangeMissionObjectives('s');")) << m.rig.error();
  std::vector<std::string> shown;
  for (const std::u16string& l : m.rig.view().objective_lines) shown.push_back(foundation::utf16_to_utf8(l));
  EXPECT_EQ(shown, (std::vector<std::string>{title(625), "Nfirst", title(627), "Nsecond", title(626), "Nthird"}));
  EXPECT_EQ(m.lines()[1], "Ofirst");
}

TEST(VelmObjectives, DamagedBlocksAreReportedAndBounded) {
  Mission m;
  // Two faults in one block: a type that does not exist, and an end of the strings before the
  // closing #, right after an ADD whose text is missing. Both are reported, and the call still
  // answers 1.
  world::mission_strings = {u"# s", u"ADD SOMEDAY X", u"text", u"ADD MAIN Y"};
  world::GameOptions.AutoMissionObjectives = false;
  ASSERT_TRUE(m.run("var r; starting r := ChangeMissionObjectives('s');")) << m.rig.error();
  EXPECT_EQ(m.rig.local("r"), "1");
  ASSERT_EQ(m.rig.reports().size(), 2u);
  EXPECT_NE(m.rig.reports()[0].find("Unknown objective type 'SOMEDAY X'"), std::string::npos);
  EXPECT_NE(m.rig.reports()[1].find("no closing line"), std::string::npos);
  EXPECT_FALSE(m.rig.view().has("ShowMissionObjectives"));
  ASSERT_EQ(script::MissionObjectivesSource.size(), 2u);
  // The unknown type is kept as an objective of typ 3, with the whole rest of the line, type word
  // included, as its ident.
  EXPECT_EQ(script::MissionObjectivesSource[1].ident, "SOMEDAY X");
  EXPECT_EQ(script::MissionObjectivesSource[1].typ, 3);
}

TEST(VelmHints, HintsAreCollectedShownAndLogged) {
  struct Case {
    const char* call;
    std::vector<std::u16string> hints;
    const char* result;
    const char* shown;  // the AddHint call, "" for none
    std::size_t reports;
  };
  // In the first case case and trailing blanks of the heading are ignored, the [picture] and
  // $sound lines are dropped, and the empty line becomes a single blank. A // line leads to the
  // block it names, which may lead back to itself: that must end with 0 and a report. A block
  // without --- gives void and no report.
  const std::vector<Case> cases = {
      {"Hint('start')",
       {u"other", u"AM05 HINT X START  ", u"Title", u"body1", u"[picture]", u"", u"$sound", u"body2", u"---"},
       "1", "AddHint 0 0 -1 -1 \rTitle\r\rbody1\r \rbody2", 0},
      {"HintSpec('go', 3)", {u"am05 hint x go", u"// to  am05 hint x real", u"ignored", u"---",
                             u"AM05 HINT X REAL", u"Real", u"---"},
       "1", "AddHint 0 3 -1 -1 \rReal", 0},
      {"Hint('none')", {u"AM05 HINT X OTHER", u"x", u"---"}, "0", "", 1},
      {"Hint('open')", {u"AM05 HINT X OPEN", u"never closed"}, "", "", 0},
      {"Hint('loop')", {u"AM05 HINT X LOOP", u"//    AM05 HINT X LOOP", u"---"}, "0", "", 1},
  };
  for (const Case& c : cases) {
    Mission m;
    saves::hint_strings = c.hints;
    ASSERT_TRUE(m.run("var r; starting r := " + std::string(c.call) + ";")) << m.rig.error();
    EXPECT_EQ(m.rig.local("r"), c.result) << c.call;
    std::string shown;
    // Keeps the last AddHint call, or stays empty when no hint was shown.
    for (const std::string& call : m.rig.calls())
      if (call.rfind("AddHint", 0) == 0) shown = call;
    EXPECT_EQ(shown, c.shown) << c.call;
    EXPECT_EQ(m.rig.reports().size(), c.reports) << c.call;
    if (*c.shown != '\0') {
      ASSERT_FALSE(simulation::DialogsLog.empty());
      const simulation::TDialogLog& e = simulation::DialogsLog.back();
      EXPECT_EQ(e.LogType, simulation::lt_Hint);
      EXPECT_EQ(e.LogAction, simulation::la_Separator);
      // The shown text starts with a carriage return; the logged one must not, and must contain a
      // colon and a blank.
      EXPECT_EQ(e.Text.substr(0, 1) != u"\r" && e.Text.find(u": ") != std::u16string::npos, true) << c.call;
    }
  }
}

TEST(VelmHints, NothingOutsideCampaigns) {
  Mission m;
  // Campaign 0 gives void without a report, unlike an unknown hint inside a campaign, which gives
  // 0 and one report.
  world::mission_campaign = 0;
  saves::hint_strings = {u"MP05 HINT X START", u"x", u"---"};
  ASSERT_TRUE(m.run("var r; starting r := Hint('start');")) << m.rig.error();
  EXPECT_EQ(m.rig.local("r"), "");
  EXPECT_FALSE(m.rig.view().has("AddHint"));
  EXPECT_EQ(m.rig.reports(), std::vector<std::string>{});
}

TEST(VelmMapChange, ChangeMapLeavesARequest) {
  // The temporary saves of a map change go to a profile of the test's own.
  const zarn_testing::ScopedProfileFolder profile("zarn_mapchange_");
  struct Case {
    const char* mission;
    const char* request;
  };
  // With the mission am05, %b becomes am05b. A slash is turned into a backslash in the request.
  const std::vector<Case> cases = {
      {"%b", "am05b"},
      {"Am/06", "Am\\06"},
      {"../../elsewhere", ""},  // leaves the Missions folder: refused
  };
  for (const Case& c : cases) {
    Mission m;
    ASSERT_TRUE(m.run("starting ChangeMap('unused', '" + std::string(c.mission) + "');")) << m.rig.error();
    // A request and the saved temporary data go together: a refused name leaves neither, and one
    // report instead.
    EXPECT_EQ(world::change_map_request, c.request) << c.mission;
    EXPECT_EQ(world::tmp_global_data_saved, *c.request != '\0') << c.mission;
    EXPECT_EQ(m.rig.reports().size(), *c.request != '\0' ? 0u : 1u) << c.mission;
  }
}

TEST(VelmHints, HintLinesFollowTheSlots) {
  Mission m;
  script::hintiky[2] = {"careful", 2};
  world::rumvypis[1].v = true;
  ASSERT_TRUE(m.run("starting ExitGame;", 1)) << m.rig.error();
  EXPECT_FALSE(world::rumvypis[1].v);
  EXPECT_TRUE(world::rumvypis[2].v);
  EXPECT_EQ(world::rumvypis[2].t, u"^FFFFFFcareful");
  // The hint was given the time 2, so after these further ticks its line must be out.
  m.rig.run(2);
  EXPECT_FALSE(world::rumvypis[2].v);
  // The slots are global and not reset by Mission, so the test empties its own.
  script::hintiky[2] = {};
}

TEST(VelmMapChange, ExitGameEndsTheTestGameInTheEditorOnly) {
  for (const bool editor : {false, true}) {
    VelmRig rig;
    ASSERT_TRUE(rig.compile("starting ExitGame;")) << rig.error();
    // Switched on after the ASSERT, whose early return would otherwise leave the editor on for
    // later tests, and off again straight after the run.
    foundation::UseEditor = editor;
    rig.run(1);
    foundation::UseEditor = false;
    EXPECT_EQ(rig.view().count("return_to_editor"), editor ? 1u : 0u) << "editor " << editor;
    EXPECT_EQ(rig.view().count("hide_game_screen"), 0u);
    EXPECT_TRUE(rig.reports().empty());
  }
}

}  // namespace
