// The multiplayer map descriptors: parsing into the records, the format
// errors (numbers out of range among them), the lobby reader's defaults
// and the lists and Lua calls over a game folder of the test's own.
#include "frontend/smultidesc.h"

#include <gmock/gmock.h>

#include "foundation/exception.h"
#include "foundation/pakhelpers.h"
#include "foundation/text.h"
#include "frontend/tests/seqcamp_fixture.h"
#include "world/udatstr.h"

namespace frontend::testing {
namespace {

// UTF-16LE with its byte-order mark, as the descriptors are stored.
std::string wide_file(const std::string& utf8) {
  // These two bytes mark little-endian order, so the loop puts each unit's low byte first: "N"
  // (U+004E) becomes 4E 00.
  std::string bytes = "\xFF\xFE";
  for (char16_t c : foundation::utf8_to_utf16(utf8)) {
    bytes.push_back(char(c & 0xFF));
    bytes.push_back(char(c >> 8));
  }
  return bytes;
}

// Clears a record and reads the text into it straight from memory. No file is opened here: the
// path serves the error texts, which FormatFaultsRaiseTheirTexts compares in full. Tests that
// don't ask for the defaults leave the pointer null.
TMapDescription parse(const std::string& text, TDescReader reader = TDescReader::Lobby,
                      std::vector<std::pair<std::int32_t, std::int32_t>>* defaults = nullptr) {
  TMapDescription d;
  // The name given here becomes that of team 0, and stays when the text defines no such team.
  ClearMapDescription(d, u"No team");
  ReadMultiDesc(wide_file(text), "Missions\\_multiplayer\\M\\MultiDescG.wri", reader, d,
                [defaults](std::int32_t n, std::int32_t v) {
                  if (defaults) defaults->emplace_back(n, v);
                });
  return d;
}

// Narrow strings let gtest print a failed comparison as readable text.
std::string utf8(const std::u16string& s) { return foundation::utf16_to_utf8(s); }

// One text with nearly the whole grammar. It also holds what the reader must put up with: a
// comment in braces, keywords in lower case, stray words ("x" after the number edit, "whatever"
// between teams), a LISTBOX with nothing behind it, and position 3 given twice.
const char kFull[] = R"({ a comment } NAME "Two teams"
DESCRIPTION "First line" second END_OF_DESCRIPTION
rules Keep alive end_of_rules
GAMETYPE 7 ADDCOMP_BUTTON TRUE CANSPECTATE FALSE RANDOMNATIONS RESTRICTTECH RESTRICTBUILDINGS TEAMS
LISTBOX 3 "|3|Starting money" COUNT 2 Items "100" "500" Default 1 "Poor" "Rich"
CHECKBOX 4 Night default TRUE "Day" "Night falls"
NUMEDIT 5 Limit min 0 max 9 default 3 x
LISTBOX 56
PLAYERS_MIN SHARED_VISION_CHANGEABLE
TEAMS_DEFINITION
  TEAMS 1 2
  TEAM 1 "Red team" PLAYERS 1 2 POSITION 1 "North" ua POSITION 2 South R
  whatever
  TEAM 2 Blue PLAYERS 2 3 POSITION 3 West - POSITION 3 West2 a
END_TEAMS_DEFINITION
)";

TEST(MultiDesc, ParsesIntoTheRecords) {
  std::vector<std::pair<std::int32_t, std::int32_t>> defaults;
  const TMapDescription d = parse(kFull, TDescReader::Lobby, &defaults);
  const world::TMultiMap& m = d.Map;
  EXPECT_EQ(utf8(m.Name), "Two teams");
  // Each word or quoted piece is added with a space before it, so the text starts with one, and a
  // quoted piece counts as a single word.
  EXPECT_EQ(utf8(m.Description), " First line second");
  EXPECT_EQ(utf8(m.Rules), " Keep alive");
  EXPECT_EQ(m.GameType, 7);
  EXPECT_TRUE(m.AddCompButton && m.RandomNations && m.RestrictTech && m.RestrictBuildings);
  EXPECT_FALSE(m.CanSpec);
  // The first keyword is no parameter: all 60 slots count.
  EXPECT_EQ(m.MapParamsCount, 60);
  const world::TMapParam& money = m.MapParams[3];
  // The "|3|" in front of the name is taken off and becomes the type. A name without such a
  // prefix, like Night below, has type 1.
  EXPECT_EQ(utf8(money.Name), "Starting money");
  EXPECT_EQ(money._Type, 3);
  // A list box default is an index into its items and not an item: 1 picks "500", whose hint is
  // "Rich".
  EXPECT_EQ(money.Value, 1);
  EXPECT_THAT(money.ListBoxValues, ::testing::ElementsAre(u"100", u"500"));
  EXPECT_THAT(money.ListBoxHints, ::testing::ElementsAre(u"Poor", u"Rich"));
  const world::TMapParam& night = m.MapParams[4];
  EXPECT_EQ(utf8(night.Name), "Night");
  EXPECT_EQ(night._Type, 1);
  // A check box stores its default as a number, 1 for TRUE and 0 for FALSE.
  EXPECT_EQ(night.Value, 1);
  EXPECT_EQ(utf8(night.CheckBoxHints[0]), "Day");
  EXPECT_EQ(utf8(night.CheckBoxHints[1]), "Night falls");
  // The LISTBOX 56 has no body, so its slot stays unnamed.
  EXPECT_TRUE(m.MapParams[56].Name.empty());
  // The callback gets slot number and value, in the order of the text. The number edit in slot 5
  // has a default of 3 but is not passed on.
  EXPECT_THAT(defaults, ::testing::ElementsAre(std::pair{3, 1}, std::pair{4, 1}));

  // Only the two TEAM entries count; the preset team 0 does not.
  EXPECT_EQ(d.TeamCount, 2);
  EXPECT_EQ(utf8(d.Teams[0].Name), "No team");
  EXPECT_EQ(d.Teams[0].SidesMin, 1);
  EXPECT_EQ(d.Teams[0].SidesMax, 2);
  EXPECT_EQ(utf8(d.Teams[1].Name), "Red team");
  EXPECT_EQ(d.Teams[1].SidesMax, 2);
  EXPECT_TRUE(d.Teams[1].AssignedSides[1] && d.Teams[1].AssignedSides[2] && !d.Teams[1].AssignedSides[3]);
  EXPECT_EQ(d.Teams[1].AssignedSidesCount, 2);
  EXPECT_EQ(d.Teams[2].AssignedSidesCount, 2);  // position 3 twice
  // A team that the text does not define keeps -1 as its limits.
  EXPECT_EQ(d.Teams[3].SidesMin, -1);
  // The players' maxima of the two teams together, 2 + 3.
  EXPECT_EQ(d.CBSideCount, 5);
  // Both teams' assigned counts added, 2 + 2. The repeated position 3 is counted twice here, while
  // the side count below stays at 3.
  EXPECT_EQ(d.TotalAssignedSides, 4);
  EXPECT_EQ(d.SideCount, 3);
  EXPECT_EQ(utf8(d.Sides[1].Name), "North");
  // The letters after a position name the nations allowed there: u is nation 1, a is 2 and r is 3,
  // in either case, as the "R" of position 2 shows.
  EXPECT_TRUE(d.Sides[1].Enabled && d.Sides[1].AllowsNation(1) && d.Sides[1].AllowsNation(2));
  EXPECT_FALSE(d.Sides[1].AllowsNation(3));
  EXPECT_TRUE(d.Sides[2].Enabled && d.Sides[2].AllowsNation(3));
  // The second entry for position 3 replaces the name and brings the nation that the "-" of the
  // first left out.
  EXPECT_EQ(utf8(d.Sides[3].Name), "West2");
  EXPECT_TRUE(d.Sides[3].Enabled && d.Sides[3].AllowsNation(2));
  EXPECT_FALSE(d.Sides[4].Enabled);
}

TEST(MultiDesc, ParameterCountsAndLabels) {
  // With a parameter as the first keyword, the count is the highest filled slot plus one: 2 gives
  // 3, and 9 followed by 2 gives 10. A LISTBOX 56 without a body adds nothing. If another keyword
  // such as NAME comes first, all 60 slots count, while a NAME further on changes nothing.
  const struct {
    const char* text;
    std::int32_t count;
  } cases[] = {
      {"LISTBOX 2 a count 0 items default 0", 3},
      {"LISTBOX 56 LISTBOX 2 a count 0 items default 0", 3},
      {"LISTBOX 56", 0},
      {"LISTBOX 9 a count 0 items default 0 LISTBOX 2 b count 0 items default 0", 10},
      {"LISTBOX 2 a count 0 items default 0 NAME x", 3},
      {"NAME x LISTBOX 2 a count 0 items default 0", 60},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(parse(c.text).Map.MapParamsCount, c.count) << c.text;
  // The type prefix needs a number between two bars. "|x" has none, so the name is kept whole and
  // the type stays 1, while "|12|Time" loses its prefix.
  EXPECT_EQ(parse("LISTBOX 0 |x count 0 items default 0").Map.MapParams[0]._Type, 1);
  EXPECT_EQ(utf8(parse("LISTBOX 0 |x count 0 items default 0").Map.MapParams[0].Name), "|x");
  EXPECT_EQ(utf8(parse("LISTBOX 0 |12|Time count 0 items default 0").Map.MapParams[0].Name), "Time");
  // The map-information reader drops the hints.
  EXPECT_TRUE(parse("LISTBOX 0 a count 1 items v default 0 h", TDescReader::MapInfo).Map.MapParams[0].ListBoxHints.empty());
}

TEST(MultiDesc, FormatFaultsRaiseTheirTexts) {
  // Must be the same path that parse passes on, since most of the messages quote it.
  const std::string file = "Missions\\_multiplayer\\M\\MultiDescG.wri";
  // Nine teams, numbered 0 to 8, with the definition left open so that a case can add a tenth or
  // close it.
  const std::string teams9 = "TEAMS_DEFINITION TEAM 0 a TEAM 1 a TEAM 2 a TEAM 3 a TEAM 4 a TEAM 5 a TEAM 6 a TEAM 7 a TEAM 8 a ";
  // Each text has to stop at its first fault with exactly this message. Several break off right
  // after a bad number: "LISTBOX 60 a" has no count either, yet the range is what gets reported,
  // so a number is checked before the reader goes on. The tenth team repeats a valid number and
  // still fails, because the entries are counted. The map-information reader rejects CHECKBOX and
  // PLAYERS_MIN, which the lobby reader accepts.
  const struct {
    std::string text;
    TDescReader reader;
    std::string error;
  } cases[] = {
      {"NAME x BOGUS", TDescReader::Lobby, "Unexpected identifier in MultiDesc: \"BOGUS\"\r" + file},
      {"CHECKBOX 1 a default TRUE x y", TDescReader::MapInfo, "Unexpected identifier in MultiDesc: \"CHECKBOX\"\r" + file},
      {"PLAYERS_MIN", TDescReader::MapInfo, "Unexpected identifier in MultiDesc: \"PLAYERS_MIN\"\r" + file},
      {"DESCRIPTION a b", TDescReader::Lobby, "Missing END_OF_DESCRIPTION"},
      {"RULES a", TDescReader::Lobby, "Missing END_OF_RULES"},
      {"TEAMS_DEFINITION TEAM 1 a", TDescReader::Lobby, "Missing END_TEAMS_DEFINITION"},
      {teams9 + "TEAM 1 again END_TEAMS_DEFINITION", TDescReader::Lobby, "Prekrocen pocet tymu na mape !"},
      {"LISTBOX 1 a cuont 2", TDescReader::Lobby, "Expected 'count', but found 'cuont in '" + file + "'"},
      {"CANSPECTATE true", TDescReader::Lobby, "Expected 'TRUE' or 'FALSE', but 'true' found."},
      {"GAMETYPE many", TDescReader::Lobby, "'many' is not a valid integer value in '" + file + "'"},
      // Numbers that pick a table entry.
      {"LISTBOX 60 a", TDescReader::Lobby, "Number out of range in MultiDesc: LISTBOX \"60\" is not within 0..59\r" + file},
      {"CHECKBOX -1 a", TDescReader::Lobby, "Number out of range in MultiDesc: CHECKBOX \"-1\" is not within 0..59\r" + file},
      {"NUMEDIT 99 a", TDescReader::Lobby, "Number out of range in MultiDesc: NUMEDIT \"99\" is not within 0..59\r" + file},
      {"TEAMS_DEFINITION TEAM 9 a", TDescReader::Lobby,
       "Number out of range in MultiDesc: TEAM \"9\" is not within 0..8\r" + file},
      {"TEAMS_DEFINITION POSITION 0 a u", TDescReader::Lobby,
       "Number out of range in MultiDesc: POSITION \"0\" is not within 1..8\r" + file},
      {"TEAMS_DEFINITION POSITION 9 a u", TDescReader::Lobby,
       "Number out of range in MultiDesc: POSITION \"9\" is not within 1..8\r" + file},
      {"LISTBOX 1 a count 101", TDescReader::Lobby,
       "Number out of range in MultiDesc: LISTBOX count \"101\" is not within 0..100\r" + file},
      {"LISTBOX 1 a count -2", TDescReader::Lobby,
       "Number out of range in MultiDesc: LISTBOX count \"-2\" is not within 0..100\r" + file},
      {"LISTBOX 1 a count 2 items x y default 2", TDescReader::Lobby,
       "Number out of range in MultiDesc: LISTBOX default \"2\" is not within 0..1\r" + file},
      {"TEAMS_DEFINITION PLAYERS 1 2000000000", TDescReader::Lobby,
       "Number out of range in MultiDesc: PLAYERS max \"2000000000\" is not within 0..8\r" + file},
  };
  for (const auto& c : cases) {
    // Caught by hand rather than with EXPECT_THROW, because the message is compared too.
    try {
      parse(c.text, c.reader);
      // Reached only when parse returns normally. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const foundation::Exception& e) {
      EXPECT_EQ(e.message(), c.error) << c.text;
    }
  }
  // Nine teams are allowed.
  EXPECT_EQ(parse(teams9 + "END_TEAMS_DEFINITION").TeamCount, 9);
}

TEST(MultiDesc, MapInfoTextListsTeamsSidesAndParameters) {
  // The text opens with DESCRIPTION, which is no parameter, so all 60 slots are written out
  // although only slot 0 is filled.
  const std::string text = GET_MAP_INFO_CALLBACK(parse(
      "DESCRIPTION a END_OF_DESCRIPTION LISTBOX 0 |3|Money count 1 items \"100\" default 0 h "
      "TEAMS_DEFINITION TEAM 1 Red POSITION 2 North ur END_TEAMS_DEFINITION"));
  EXPECT_THAT(text, ::testing::StartsWith("{MULTIMAP={GAMETYPE=0,DESCRIPTION="));
  // Lua arrays start at 1, so slot 0 appears as [1] and the last one, 59, as [60].
  EXPECT_THAT(text, ::testing::HasSubstr(",RANDOMNATIONS=false,ADDCOMPBUTTON=false,CANSPEC=false,MAPPARAMCOUNT=60,"
                                         "RESTRICTTECH=false,RESTRICTBUILDINGS=false,MAPPARAMS={[1]={NAME="));
  EXPECT_THAT(text, ::testing::HasSubstr(",TYPE=3,ITEMS={NAMES={[1]="));
  EXPECT_THAT(text, ::testing::HasSubstr("},COUNT=1},VALUE=0,HINTS={[1]="));
  EXPECT_THAT(text, ::testing::HasSubstr("[60]={NAME="));
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("[61]={NAME=")));
  // Team 1 has no PLAYERS entry and keeps -1 for both limits. Positions already count from 1 and
  // are written under their own number, so position 2 is [2].
  EXPECT_THAT(text, ::testing::HasSubstr(",SIDESMIN=-1,SIDESMAX=-1,ASSIGNED_POSITIONS={[1]=false,[2]=true,[3]=false,"
                                         "[4]=false,[5]=false,[6]=false,[7]=false,[8]=false,},"
                                         "ASSIGNED_POSITIONS_COUNT=1,},"));
  // Teams count from 0 and are shifted like the parameters: team 8, the last, is [9].
  EXPECT_THAT(text, ::testing::HasSubstr("[9]={NAME="));
  // The "ur" of position 2 allows US and RU but not AR. The [3] that follows shows that sides,
  // too, stand under their own number.
  EXPECT_THAT(text, ::testing::HasSubstr(",ENABLED=true,NATIONS={AR=false,US=true,RU=true,},},[3]={NAME="));
  EXPECT_THAT(text, ::testing::EndsWith(",ENABLED=false,NATIONS={AR=false,US=false,RU=false,},},}}"));
}

// ---- Over a game folder ------------------------------------------------------------------

class MultiDescFolder : public SeqCampTest {
 protected:
  // The room settings and the shared records are globals, which would otherwise carry one test's
  // map into the next. The base fixture is taken down last.
  void TearDown() override {
    world::MultiDef = world::TMultiDef{};
    LastLoadedMap.clear();
    SetSharedMapDescription(TMapDescription{});
    SeqCampTest::TearDown();
  }
  // The path is relative to the multiplayer folder. It is written in lower case with forward
  // slashes, while the code under test asks for "Missions\_multiplayer\" with backslashes, so the
  // lookup has to bridge both.
  void put_desc(const std::string& rel, const std::string& text) {
    put("missions/_multiplayer/" + rel, wide_file(text));
  }
};

TEST_F(MultiDescFolder, ListsValidDescriptorsAndAllowedFolders) {
  // Four kinds of folder: Hills has an ordinary, an empty and a ranked descriptor, Flat has an
  // ordinary one only, ^Hidden must not be listed because of its first character, and Bare has no
  // descriptor at all.
  put_desc("Hills/MultiDescDuel.wri", "NAME Duel");
  put_desc("Hills/MultiDescEmpty.wri", "");  // the byte-order mark alone
  put_desc("Hills/CB_MultiDescRanked.wri", "NAME Ranked");
  put_desc("Flat/MultiDescFree.wri", "NAME Free");
  put_desc("^Hidden/MultiDescX.wri", "NAME X");
  put("missions/_multiplayer/Bare/map.bin2", "x");

  EXPECT_FALSE(IsMultiDescValid("Missions\\_multiplayer\\Hills\\MultiDescEmpty.wri"));
  EXPECT_TRUE(IsMultiDescValid("Missions\\_multiplayer\\Hills\\MultiDescDuel.wri"));
  // Takes the first usable name in the order given: the first is empty, the second does not exist,
  // so the third wins.
  EXPECT_EQ(GetFirstMultiDesc({"MultiDescEmpty.wri", "MultiDescNone.wri", "MultiDescDuel.wri"}, "Hills"),
            "MultiDescDuel.wri");
  // A game type is the file name without "MultiDesc" and the extension. The empty descriptor is
  // left out.
  EXPECT_THAT(MapGameTypes("Hills", false), ::testing::ElementsAre("Duel"));
  // With true only the files with the CB_ prefix count. A backslash after the folder makes no
  // difference.
  EXPECT_THAT(MapGameTypes("Hills\\", true), ::testing::ElementsAre("Ranked"));
  EXPECT_EQ(GetMapFirstWRI("Flat"), "Free");
  world::MultiDef.ClanbaseUsed = true;
  // With ClanbaseUsed set only CB_ descriptors are considered. Flat has none and gives an empty
  // name.
  EXPECT_EQ(GetMapFirstWRI("Flat"), "");
  EXPECT_EQ(GetMapFirstWRI("Hills"), "Ranked");
  world::MultiDef.ClanbaseUsed = false;
  // Folders come in alphabetical order, and Bare is among them even without a descriptor.
  EXPECT_THAT(MultiMapFolders(false), ::testing::ElementsAre("Bare", "Flat", "Hills"));
  // The allow list ignores case, "hills" letting Hills through, and is applied only for the
  // argument false; with true all three folders come back.
  foundation::AllowList = std::make_unique<foundation::TStringList>(foundation::TStringList{"hills"});
  EXPECT_THAT(MultiMapFolders(false), ::testing::ElementsAre("Hills"));
  EXPECT_THAT(MultiMapFolders(true), ::testing::ElementsAre("Bare", "Flat", "Hills"));
  // The list is a global, and the map lists below expect all three folders again.
  foundation::AllowList.reset();

  const std::string list = GetMapList(false);
  EXPECT_THAT(list, ::testing::StartsWith("{MAPLIST={[1]={NAME="));
  EXPECT_THAT(list, ::testing::HasSubstr("GAMETYPELIST={},GAMETYPELISTCOUNT=0},"));
  EXPECT_THAT(list, ::testing::HasSubstr(",MAPDATA={MULTIMAP={"));
  EXPECT_THAT(list, ::testing::EndsWith("},MAPLISTCOUNT=3}"));
  // The text ends without a closing brace: it is a fragment of a table and not a whole one, unlike
  // that of GetMapList.
  EXPECT_THAT(GetMapGameTypes("Hills", false), ::testing::EndsWith("},GAMETYPELISTCOUNT=1"));

  // The script's receiver is replaced by one that notes the calls in got, so the test sees what
  // the interface would be told.
  Lua("got = {} function FROMKQ_MULTIROOM_UPDATE_MAP_GAMETYPE_LIST(t) got[#got + 1] = t.GAMETYPELISTCOUNT .. ' ' .. "
      "t.GAMETYPELIST[1].NAME end");
  EXPECT_THAT(UpdateMapGameTypes("Hills"), ::testing::ElementsAre("Duel"));
  EXPECT_EQ(Calls("got"), (std::vector<std::string>{"1 Duel"}));
  try {
    // A folder without a descriptor raises an error here, although the map list merely shows it
    // with no game types.
    UpdateMapGameTypes("Bare");
    ADD_FAILURE() << "no error";
  } catch (const foundation::Exception& e) {
    EXPECT_EQ(e.message(), "Multiplayer: Missing map WRI ! - Bare");
  }
  // The receiver gets two tables, the ordinary maps and the ranked ones. Hills is third in both,
  // after Bare and Flat, and its 60 parameters come from a descriptor that begins with NAME.
  Lua("function FROMKQ_MULTIROOM_UPDATE_MAP_LIST(n, l) got[#got + 1] = n.MAPLISTCOUNT .. ' ' .. n.MAPLIST[3].NAME .. ' ' "
      ".. n.MAPLIST[3].GAMETYPELIST[1].MAPDATA.MULTIMAP.MAPPARAMCOUNT .. ' ' .. l.MAPLIST[3].GAMETYPELIST[1].NAME end");
  // Returns the first map of the list.
  EXPECT_EQ(UpdateMapsList(), "Bare");
  // The "1 Duel" from before is no longer in got, so reading the calls also empties the list.
  EXPECT_EQ(Calls("got"), (std::vector<std::string>{"3 Hills 60 Ranked"}));
  EXPECT_THAT(g_reports, ::testing::IsEmpty());
}

TEST_F(MultiDescFolder, LobbyReaderFillsTheSharedRecordsOnce) {
  put_desc("Hills/MultiDescDuel.wri",
           "NAME Duel LISTBOX 2 a count 2 items x y default 1 p q CHECKBOX 7 b default FALSE off on "
           "TEAMS_DEFINITION TEAM 1 Red POSITION 1 N u END_TEAMS_DEFINITION");
  std::vector<std::pair<std::int32_t, std::int32_t>> sent;
  const TParamDefault send = [&sent](std::int32_t n, std::int32_t v) { sent.emplace_back(n, v); };
  // The room's map is folder and game type joined by a backslash; this one stands for
  // Hills/MultiDescDuel.wri.
  world::MultiDef.MapName = "Hills\\Duel";
  EXPECT_TRUE(LobbyReadMultiDesc(send));
  EXPECT_EQ(utf8(world::MultiMap.Name), "Duel");
  // Team 0 is not defined in the text and shows the lobby's own placeholder name.
  EXPECT_EQ(utf8(world::TeamDef[0].Name), "?");
  EXPECT_EQ(utf8(world::TeamDef[1].Name), "Red");
  EXPECT_EQ(world::TeamCount, 1);
  EXPECT_EQ(world::SideCount, 1);
  EXPECT_TRUE(world::SideDef[1].Enabled);
  // Two defaults are passed on as slot and value: item 1 of the list box, and 0 for the check
  // box's FALSE.
  EXPECT_THAT(sent, ::testing::ElementsAre(std::pair{2, 1}, std::pair{7, 0}));
  // The same map is not read again.
  world::MultiMap.Name = u"changed";
  // The changed name survives, which proves that the records were left alone and not filled again
  // with the same values.
  EXPECT_FALSE(LobbyReadMultiDesc(send));
  EXPECT_EQ(utf8(world::MultiMap.Name), "changed");
  // A map without its descriptor leaves the cleared records.
  world::MultiDef.MapName = "Hills\\Nothing";
  // False stands for two cases: the map is already loaded, or it has no descriptor. Only in the
  // second are the records cleared, and neither sends any defaults.
  EXPECT_FALSE(LobbyReadMultiDesc(send));
  EXPECT_TRUE(world::MultiMap.Name.empty());
  EXPECT_EQ(world::TeamCount, 0);
  EXPECT_EQ(sent.size(), 2u);

  // The Lua calls: the room's map through the callback; the map-information
  // reader knows no CHECKBOX.
  Lua("got = {} function FROMKQ_MULTIROOM_GET_MAP_INFO_CALLBACK(t) got[#got + 1] = t.TEAMDEF[2].NAME .. ' ' .. "
      "tostring(t.SIDEDEF[1].NATIONS.US) .. ' ' .. t.MULTIMAP.MAPPARAMCOUNT end");
  // The name differs from the last one asked for, so Duel is read anew and its records are back
  // for the next call.
  world::MultiDef.MapName = "Hills\\Duel";
  LobbyReadMultiDesc(send);
  Lua("KQ_MULTIROOM_GET_CURRENT_MAP_INFO()");
  // This call reads the file itself with the map-information reader and fails at CHECKBOX, so the
  // callback is not reached a second time.
  Lua("KQ_MULTIROOM_GET_MAP_INFO('Hills', 'Duel')");
  Lua("got[#got + 1] = KQ_GET_MULTIDESC('Hills')");
  // TEAMDEF[2] is team 1, as teams are shifted by one in Lua, while SIDEDEF[1] is position 1
  // itself.
  EXPECT_EQ(Calls("got"), (std::vector<std::string>{"Red true 60", "Hills"}));
  // A fault in a descriptor does not stop the script: it is reported under the name of the Lua
  // call, and the line after it still ran.
  EXPECT_THAT(g_reports, ::testing::ElementsAre("KQ_MULTIROOM_GET_MAP_INFO: Unexpected identifier in MultiDesc: "
                                                "\"CHECKBOX\"\rMissions\\_multiplayer\\Hills\\MultiDescDuel.wri"));
}

TEST_F(MultiDescFolder, LuaCallsReportAFaultyDescriptor) {
  put_desc("Bad/MultiDescX.wri", "TEAMS_DEFINITION TEAM 12 a");
  // The callback is defined, so that a missing receiver cannot add a report of its own.
  Lua("function FROMKQ_MULTIROOM_GET_MAP_INFO_CALLBACK(t) end");
  Lua("KQ_MULTIROOM_GET_MAP_INFO('Bad', 'X')");
  // Fatal, because the lines below read the first entry.
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_THAT(g_reports[0], ::testing::StartsWith("KQ_MULTIROOM_GET_MAP_INFO: Number out of range in MultiDesc: TEAM"));
  EXPECT_THAT(g_reports[0], ::testing::EndsWith("MultiDescX.wri"));
}

// The avatars' Lua calls over the built game's face types.
TEST_F(MultiDescFolder, PortraitCallsListThePartsAndCheckTheElement) {
  // The string literals around ZARN_BINARY_DIR are joined at compile time into one path, so this
  // test needs the data of the built game in the build folder.
  foundation::FacePak = std::make_unique<foundation::TPak>("FacePak", "", "|" ZARN_BINARY_DIR "/game/Data3");
  // Besides a known first part, the receiver checks that COUNT agrees with the real length of the
  // list, which a script looping by COUNT relies on.
  Lua("got = {} function FROMKQ_XICHT_PORTRAIT_PARTS(t) got[#got + 1] = t.BACKGROUND.PARTS[1] .. ' ' .. "
      "tostring(t.HAIR.COUNT == #t.HAIR.PARTS) .. ' ' .. #t.GLASSES.STR end");
  Lua("KQ_XICHT_PORTRAIT_GETPARTS(0)");
  Lua("got[#got + 1] = KQ_XICHT_PORTRAIT(0, 1, 2, false, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)");
  // No element has the number 4242. The call still returns 0, as it does for element 0 above, so
  // only the report tells the two apart.
  Lua("got[#got + 1] = KQ_XICHT_PORTRAIT(4242, 0, 1, true)");
  EXPECT_EQ(Calls("got"), (std::vector<std::string>{"USsol1 true 21", "0", "0"}));
  EXPECT_THAT(g_reports, ::testing::ElementsAre("KQ_XICHT_PORTRAIT: Unable to find Element with ID <4242>"));
  // The pack is a global and would otherwise stay open for the tests that follow.
  foundation::FacePak.reset();
}

}  // namespace
}  // namespace frontend::testing
