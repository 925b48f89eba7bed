// The interface vocabulary: icon and technology tables, their lookups and
// the reader of Interface\Buttons.txt.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "testing/profile_folder.h"
#include "world/pgameuidef.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"

namespace {

using namespace world;

// The icon table is global and tests write states, rectangles and pictures into it. Resetting on
// both sides keeps a test independent of what ran before and leaves nothing behind for others.
class GameUIDefTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameUIDef(); }
  void TearDown() override { ResetGameUIDef(); }
};

TEST_F(GameUIDefTest, IconRecordsByTypeWithNamesHintsAndGroups) {
  struct Case {
    IconType it;
    const char* name;
    std::int32_t hint, hint_req, lab_tech;
    TechType group;
  };
  // Some rows take their hint from another icon, which states that the two share one text: Hack
  // and the Infect group both use that of IT_Infect. The requirement text does not follow the
  // technology number by a fixed offset: 35 has 106, but 72 has 135 and not 143.
  const Case cases[] = {
      {IT_Move, "Move", 1, 0, 0, TT_None},
      {IT_B_Depot, "B_Depot", 24, 0, 0, TT_None},
      {IT_LR_SolPow, "LR_SolPow", IconNames[IT_LR_SolPow].Hint, 106, 35, TT_None},
      {IT_LR_VevImpl, "LR_VevImpl", IconNames[IT_LR_VevImpl].Hint, 106 + 29, 72, TT_None},
      {IT_SpaceShifting, "SpaceOn", IconNames[IT_SpaceShifting].Hint, 0, 0, TT_None},
      {ITG_Build_Fortification, "BuildFortification", IconNames[ITG_Build_Fortification].Hint, 0,
       0, TT_IG_BuildFort},
      {IT_Link, "LinkToCT", IconNames[IT_Link].Hint, 0, 0, TT_None},
      {IT_CT_Unlink, "CT_UnLink", IconNames[IT_CT_Unlink].Hint, 0, 0, TT_None},
      {IT_LR_First, "", 0, 0, 0, TT_None},
      {IT_NormalGrenades, "NormalGrenades", 0, 0, 0, TT_None},
      {ITG_BuildMine, "BuildMine", 0, 0, 0, TT_None},
      {IT_Hack, "Hack", IconNames[IT_Infect].Hint, 0, 0, TT_None},
      {ITG_Infect, "Infect", IconNames[IT_Infect].Hint, 0, 0, TT_None},
      {IT_CP_MechanicF, "CP_MechanicF", IconNames[IT_CP_Mechanic].Hint, 0, 0, TT_None},
      {ITG_VehBuild, "VehBuild", IconNames[ITG_Build].Hint, 0, 0, TT_IG_Build},
      {IT_Speed, "Speed", TID_Other_SpeedBar, 0, 0, TT_None},
      {IT_LUA_CUSTOM, "Custom LUA Command", 24, 0, 0, TT_None},
      {ITG_VevResearch2, "VevResearch2", IconNames[ITG_VevResearch2].Hint, 0, 0,
       TT_IG_VevResearch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int i = GetIconTypeIndex(c.it);
    // ASSERT and not EXPECT, because a lookup that failed with -1 would index in front of the
    // table on the next line.
    ASSERT_GE(i, 0);
    EXPECT_EQ(IconNames[i].Icon, c.it);
    EXPECT_EQ(IconNames[i].Name, c.name);
    EXPECT_EQ(IconNames[i].Hint, c.hint);
    EXPECT_EQ(IconNames[i].HintReq, c.hint_req);
    EXPECT_EQ(IconNames[i].LabTech, c.lab_tech);
    EXPECT_EQ(IconNames[i].IconGroup, c.group);
  }
  EXPECT_EQ(GetIconTypeIndex(IT_ICONTYPE_END), -1);
}

TEST_F(GameUIDefTest, OwnHintTextsAreDistinctAndClearOfTheRequirementTexts) {
  std::set<std::int32_t> seen;
  for (const TIconName& n : IconNames) {
    // Zero means no hint, and the speed bar text comes from a different range, so neither is held
    // to the limits below.
    if (n.Hint == 0 || n.Hint == TID_Other_SpeedBar) continue;
    // Texts 106 to 177 are reserved for requirements, which leaves an icon's own hint below 106 or
    // between 178 and 310.
    EXPECT_TRUE(n.Hint < 106 || n.Hint > 177) << n.Name;
    EXPECT_LT(n.Hint, 311) << n.Name;
  }
  for (int it = 0; it < IconTypeCount; ++it) {
    const std::int32_t h = IconNames[it].Hint;
    // Icons that borrow another icon's hint are left out, as they would be reported as duplicates.
    // An icon added with a borrowed text has to be listed here as well.
    const bool shares = it == IT_Hack || it == ITG_Infect || it == ITG_VehBuild ||
                        (it >= IT_CP_SoldierF && it <= IT_CP_EngineerF) || it >= IT_B_CUSTOM ||
                        it == IT_Speed;
    if (h != 0 && !shares) {
      EXPECT_TRUE(seen.insert(h).second) << IconNames[it].Name;
    }
  }
}

TEST_F(GameUIDefTest, TechnologyRoundTripAndBuildingKinds) {
  EXPECT_EQ(Tech2IT(35), IT_LR_SolPow);
  EXPECT_EQ(IT2Tech(IT_LR_SolPow), 35);
  EXPECT_EQ(IT2Tech(IT_Move), 0);
  // The two lookups must be exact inverses over 1 to 72. Zero is free to mean "no technology",
  // which is what IT_Move returns.
  for (std::int32_t t = 1; t <= 72; ++t) EXPECT_EQ(IT2Tech(Tech2IT(t)), t) << t;

  // Kind 0 is a real building, the depot, so callers must compare with -1 to detect an icon that
  // builds nothing.
  const std::pair<IconType, std::int32_t> kinds[] = {
      {IT_B_Depot, 0},     {IT_B_RemoteCT, 36}, {IT_B_PowerPlantSolar, 27}, {IT_B_Turret, 33},
      {IT_BuildBehemoth, 37}, {IT_LabWeapon, 10}, {IT_LabOpto, 15},          {IT_FE_Track, 16},
      {IT_FE_Laser, 25},   {IT_Move, -1},       {ITG_Build, -1}};
  for (auto [it, kind] : kinds) EXPECT_EQ(IT2Bud(it, false), kind) << int(it);
  try {
    // The second argument turns the -1 into an exception. Its text is fixed and does not tell
    // which icon was asked for.
    IT2Bud(IT_Move, true);
    FAIL() << "no error";
  } catch (const foundation::Exception& e) {
    EXPECT_STREQ(e.what(), "Icon IT_xxx is not building");
  }
}

TEST_F(GameUIDefTest, TechnologyTreeAndNames) {
  struct Case {
    TechType tt, base;
    bool sub;
  };
  // Ancestors count at any distance, and a type counts as its own subtype. The root is the
  // exception, being no subtype even of itself, and TT_INVALID belongs to nothing.
  const Case cases[] = {
      {TT_Warehouse, TT_Building, true}, {TT_Warehouse, TT_Depot, true},
      {TT_Warehouse, TT_Warehouse, true}, {TT_Warehouse, TT_Vehicle, false},
      {TT_ROOT, TT_ROOT, false},          {TT_FE_Gun, TT_Building, true},
      {TT_Bazooker, TT_Human, true},      {TT_SecurityLaser, TT_Building, false},
      {TT_FinalLab, TT_BasicLab, true},   {TT_INVALID, TT_Building, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSubTypeOf(c.tt, c.base), c.sub) << int(c.tt) << " " << int(c.base);

  // The names are table data and cannot be derived from the identifiers: TT_Bazooker is "zzz" and
  // TT_FactoryExt is "None".
  const std::pair<TechType, const char*> names[] = {
      {TT_ROOT, "Root"}, {TT_Bazooker, "zzz"}, {TT_ApemanEngineer, "Apeman Engineer"},
      {TT_FactoryExt, "None"}, {TT_Alien, "AlienBuilding"}, {TT_UpgrLab, "BasicLab"},
      {TT_IG_BuildResources, "IG_BuildPowerPlant"}, {TT_IG_ReplaceWeapon, "IG_ReplaceWeapon"}};
  for (auto [tt, name] : names) {
    const int i = GetTechTypeIndex(tt);
    ASSERT_GE(i, 0) << name;
    EXPECT_EQ(TechNames[i].Name, name);
  }
  EXPECT_EQ(GetTechTypeIndex(TT_All), -1);
  EXPECT_EQ(GetTechTypeIndex(TT_INVALID), -1);

  // Icons is a set of bits indexed by icon type, filled for group types such as this one and empty
  // for an ordinary type such as the depot. The cancel icon is one of the ten.
  const TTechName& build = TechNames[GetTechTypeIndex(TT_IG_Build)];
  EXPECT_EQ(build.Icons.count(), 10u);
  EXPECT_TRUE(build.Icons.test(IT_IconGroupCancel));
  EXPECT_TRUE(build.Icons.test(ITG_FactoryAddExtension));
  EXPECT_EQ(TechNames[GetTechTypeIndex(TT_IG_WeaponResearch)].Icons.count(), 16u);
  EXPECT_TRUE(TechNames[GetTechTypeIndex(TT_Depot)].Icons.none());
}

TEST_F(GameUIDefTest, UnitKindsMapToTechnologyTypes) {
  struct Case {
    bool vehicle, person, building;
    std::int32_t kind, cls;
    TechType tt;
  };
  // The first row sets all three flags, so vehicle must win. People are told apart by cls, with
  // TT_Human for classes that have no type of their own such as 8 and 12, and buildings by kind,
  // with TT_None for unmatched ones such as 12 and 40.
  const Case cases[] = {
      {true, true, true, 3, 1, TT_Vehicle},   {false, true, false, 0, 1, TT_Soldier},
      {false, true, false, 0, 5, TT_Sniper},  {false, true, false, 0, 9, TT_Bazooker},
      {false, true, false, 0, 8, TT_Human},   {false, true, false, 0, 12, TT_Human},
      {false, true, false, 0, 16, TT_ApemanEngineer}, {false, false, true, 1, 0, TT_Warehouse},
      {false, false, true, 8, 0, TT_FinalLab}, {false, false, true, 12, 0, TT_None},
      {false, false, true, 23, 0, TT_FE_Solar}, {false, false, true, 26, 0, TT_PowerPlantOil},
      {false, false, true, 39, 0, TT_Alien},  {false, false, true, 40, 0, TT_None},
      {false, false, false, 3, 1, TT_None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetUnitTechType2(c.vehicle, c.person, c.building, c.kind, c.cls), c.tt)
        << c.kind << " " << c.cls;
    EXPECT_EQ(GetUnitTechType2_PANX(c.vehicle, c.person, c.building, c.kind, c.cls), int(c.tt));
  }

  // Units: a person by its class's class type, a building by its kind.
  const std::int32_t old_type = defhumans.classes[2].class_type;
  // The list is moved out and put back at the end. Only EXPECT checks stand in between, since a
  // failing ASSERT would leave the test early and skip the restore.
  auto old_buildings = std::move(defbuildings.buildings);
  defhumans.classes[2].class_type = 2;
  defbuildings.buildings.clear();
  defbuildings.buildings.resize(4);
  // Index and kind differ on purpose: druh 3 leads to kind 5, so the result is TT_Barracks only if
  // the lookup goes through the building list.
  defbuildings.buildings[3].kind = 5;
  TKQHuman person;
  person.povolani = 2;
  TKQBuilding barracks;
  barracks.druh = 3;
  TKQVehicle vehicle;
  EXPECT_EQ(GetUnitTechType(&person), TT_Engineer);
  EXPECT_EQ(GetUnitTechType(&barracks), TT_Barracks);
  EXPECT_EQ(GetUnitTechType(&vehicle), TT_Vehicle);
  EXPECT_EQ(GetUnitTechType(nullptr), TT_None);
  EXPECT_EQ(GetUnitTechType_PANX(&barracks), int(TT_Barracks));
  defhumans.classes[2].class_type = old_type;
  defbuildings.buildings = std::move(old_buildings);
}

TEST_F(GameUIDefTest, StateBuildersSetOnlyTheirFields) {
  TIconState s;
  s.Pressed = true;
  s.DisReason = u"kept";
  // This builder must leave Pressed alone, so the true set above survives it.
  Bool2ISR(s, true, false);
  EXPECT_EQ(s.State, TIconStateState::Hidden);
  EXPECT_TRUE(s.Pressed);
  Bool2ISR(s, true, true);
  EXPECT_EQ(s.State, TIconStateState::Normal);
  // Unlike Bool2ISR, this one also clears Pressed, while Bool2ISP below sets it from its last
  // argument. DisReason outlives all three.
  Bool2IS(s, true);
  EXPECT_FALSE(s.Pressed);
  Bool2ISP(s, false, true);
  EXPECT_EQ(s.State, TIconStateState::Hidden);
  EXPECT_TRUE(s.Pressed);
  EXPECT_EQ(s.DisReason, u"kept");
}

TEST_F(GameUIDefTest, GroupsAreEnabledAndVisibleByTheirMembers) {
  EXPECT_FALSE(IconGroupVisible(ITG_Build_Fortification));
  IconNames[IT_IconGroupCancel].State.State = TIconStateState::Normal;  // cancel icons do not count
  EXPECT_FALSE(IconGroupVisible(ITG_Build_Fortification));
  // Invented is enough to make the group visible but not to enable it.
  IconNames[IT_B_Bunker].State.State = TIconStateState::Invented;
  EXPECT_TRUE(IconGroupVisible(ITG_Build_Fortification));
  EXPECT_FALSE(IconGroupEnabled(ITG_Build_Fortification));
  // A disabled member still enables its group, so the group can be opened although nothing in it
  // can be used yet.
  IconNames[IT_B_Turret].State.State = TIconStateState::Disabled;
  EXPECT_TRUE(IconGroupEnabled(ITG_Build_Fortification));
  EXPECT_FALSE(IconGroupVisible(ITG_Infect));  // no group
}

TEST_F(GameUIDefTest, ButtonsTextGivesCellRectanglesAndPictures) {
  struct Case {
    std::int32_t cell, half, x, y, w, h;
  };
  // Cells 1 to 9 run row by row, three to a row, each 36 wide and high. Half 0 is the whole cell,
  // 1 its left half and 2 its right half. Cell 5 starts at 36, 36, so its right half starts at x =
  // 36 + 18 = 54 and is 18 wide.
  const Case cells[] = {{1, 0, 0, 0, 36, 36},   {5, 2, 54, 36, 18, 36}, {3, 1, 72, 0, 18, 36},
                        {9, 0, 72, 72, 36, 36}, {7, 2, 18, 72, 18, 36}};
  for (const Case& c : cells) {
    const TCellRect r = ButtonCellRect(c.cell, c.half);
    EXPECT_EQ((std::array{r.X, r.Y, r.W, r.H}), (std::array{c.x, c.y, c.w, c.h}))
        << c.cell << "/" << c.half;
  }

  // A line holds cell, half, picture number and icon name. The name is the rest of the line
  // without outer blanks, so it may contain spaces, and its case does not matter. Blank lines and
  // unknown icons are passed over, and the last line needs no line end.
  ReadButtonsText("Interface\\Buttons.txt",
                  "5 2 17 move\r\n"
                  "\r\n"
                  "  1\t0 4   infect  \r\n"
                  "2 0 9 No Such Icon\r\n"
                  "9 0 33 Custom LUA Command\n"
                  "3 1 8 LR_SolPow");
  const TIconName& move = IconNames[GetIconTypeIndex(IT_Move)];
  EXPECT_EQ((std::array{move.X, move.Y, move.W, move.H, move.BtnimIdx}),
            (std::array{54, 36, 18, 36, 17}));
  // Being named in the text is also what takes an icon from Hidden to Normal.
  EXPECT_EQ(move.State.State, TIconStateState::Normal);
  EXPECT_EQ(IconNames[IT_Infect].BtnimIdx, 4);
  EXPECT_EQ(IconNames[ITG_Infect].BtnimIdx, 0);  // the name finds IT_Infect
  EXPECT_EQ(IconNames[IT_LUA_CUSTOM].BtnimIdx, 33);
  EXPECT_EQ(IconNames[IT_LR_SolPow].X, 72);
  EXPECT_EQ(IconNames[IT_Stop].State.State, TIconStateState::Hidden);  // not named: untouched
}

TEST_F(GameUIDefTest, ButtonsTextFaultsNameTheFileAndLine) {
  // The first text has a good line before the bad one, to show that lines are counted from 1. In
  // the second the picture number is missing, so the name is read in its place, and in the third a
  // number with a trailing letter is refused as a whole.
  const std::pair<const char*, const char*> bad[] = {
      {"1 0 4 Move\nx 0 4 Stop\n", "Invalid numeric input in B.txt, line 2"},
      {"1 0 Move\n", "Invalid numeric input in B.txt, line 1"},
      {"1 0 4x Move\n", "Invalid numeric input in B.txt, line 1"},
  };
  for (auto [text, message] : bad) {
    try {
      ReadButtonsText("B.txt", text);
      ADD_FAILURE() << "no error for " << text;
    } catch (const foundation::Exception& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

TEST_F(GameUIDefTest, InitReadsTheFileOfTheGameLayersAndFailsWithoutIt) {
  // The fresh folder has no Interface directory, so the first InitGameUIDef must fail. The second
  // call then shows that a failed start can be repeated once the file exists.
  zarn_testing::ScopedProfileFolder folder("zarn_uidef_");
  try {
    InitGameUIDef();
    FAIL() << "no error";
  } catch (const foundation::Exception& e) {
    EXPECT_STREQ(e.what(), "Cannot open Interface\\Buttons.txt");
  }
  std::filesystem::create_directories(folder.path() / "Interface");
  // The stream is a temporary, so it is closed at the end of this statement and the text is on
  // disk before the next call reads it.
  std::ofstream(folder.path() / "Interface" / "Buttons.txt") << "4 0 12 Attack\r\n";
  InitGameUIDef();
  EXPECT_EQ(IconNames[IT_Attack].BtnimIdx, 12);
  // Cell 4 is the first one of the second row, hence 36.
  EXPECT_EQ(IconNames[IT_Attack].Y, 36);
}

}  // namespace
