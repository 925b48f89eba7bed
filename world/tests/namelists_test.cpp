/*
 * Feeds short texts to the name-list readers and checks which array entries change, which errors
 * come out, and what a failed read leaves behind. The fixture replaces the global language table
 * with a single known text, because the vehicle reader takes the name of engine 0 from there.
 * Three tests hand a text straight to one reader, while the last goes through the dispatcher by
 * file name and so also covers the path put in front of an error.
 */
#include <string>

#include "foundation/plang.h"
#include "foundation/text.h"
#include "world/tests/gameinit_direct_test.h"

namespace {

using namespace gameinit_test;

class NameLists : public DirectRulesTest {
 protected:
  void SetUp() override {
    DirectRulesTest::SetUp();
    // The table is global, so a full copy is kept: the next two lines replace both its data and
    // its count, and TearDown has to restore both.
    old_lang_ = foundation::Lang;
    foundation::Lang.LangData = {{world::kEngineNoneText, u"No engine"}};
    foundation::Lang.Count = 1;
  }
  void TearDown() override {
    foundation::Lang = old_lang_;
    DirectRulesTest::TearDown();
  }
  static std::string u8(const std::u16string& s) { return foundation::utf16_to_utf8(s); }

  foundation::TLang old_lang_;
};

TEST_F(NameLists, ReadsIndexAndNamePairs) {
  struct Case {
    void (*reader)();
    world::parray<std::u16string, 0, 200>* names;
  };
  const Case cases[] = {{world::read_TechNames_wri, &world::defTechNames},
                        {world::read_BuildNames_wri, &world::defBuildNames},
                        {world::read_PeopleNames_wri, &world::defPeopleNames}};
  for (const Case& c : cases) {
    (*c.names)[7] = u"kept";
    // Pairs need not stand one to a line, and quotes let a name contain a space. Indexes 0 and 200
    // are the two ends of the range, 12 appears twice so that the later name must win, and 7 is
    // left out so that its preset value must survive.
    read_wri(c.reader, u"5 \"Solar power\"\r\n{ a comment }\r\n0 Zero 200 Last\r\n12 Old\r\n12 New");
    EXPECT_EQ(u8((*c.names)[5]), "Solar power");
    EXPECT_EQ(u8((*c.names)[0]), "Zero");
    EXPECT_EQ(u8((*c.names)[200]), "Last");
    EXPECT_EQ(u8((*c.names)[12]), "New");
    EXPECT_EQ(u8((*c.names)[7]), "kept");
    // An empty file leaves every entry as it was.
    read_wri(c.reader, u"");
    EXPECT_EQ(u8((*c.names)[5]), "Solar power");
  }
  // This list ends at index 10, so its array does not fit the 0..200 pointer type of the table
  // above.
  read_wri(world::read_BonusNames_wri, u"10 \"Sharp eye\" 1 Tough");
  EXPECT_EQ(u8(world::defBonusNames[10]), "Sharp eye");
  EXPECT_EQ(u8(world::defBonusNames[1]), "Tough");
}

TEST_F(NameLists, ReadsVehiclePartsByGroupAndNamesNoEngineFromTheLanguage) {
  // The group word picks the first array index: Chassis 0, Engine 1, Control 2, Weapon 3. The
  // text's own name for engine 0 must lose to the language text.
  read_wri(world::read_VehicleNames_wri,
           u"Chassis 3 \"Medium tracked\"\r\nEngine 0 \"not this\"\r\nEngine 2 Solar\r\n"
           u"Control 4 Rider\r\nWeapon 200 Laser\r\nChassis 3 \"Heavy tracked\"");
  EXPECT_EQ(u8(world::defVehicleNames[0][3]), "Heavy tracked");
  EXPECT_EQ(u8(world::defVehicleNames[1][2]), "Solar");
  EXPECT_EQ(u8(world::defVehicleNames[2][4]), "Rider");
  EXPECT_EQ(u8(world::defVehicleNames[3][200]), "Laser");
  EXPECT_EQ(u8(world::defVehicleNames[1][0]), "No engine");
  for (int i = 0; i <= 200; ++i) EXPECT_TRUE(world::defVehicleNames[4][i].empty());
  // Even an empty file names engine 0.
  world::defVehicleNames[1][0].clear();
  read_wri(world::read_VehicleNames_wri, u"");
  EXPECT_EQ(u8(world::defVehicleNames[1][0]), "No engine");
}

TEST_F(NameLists, RefusesBadIndexesAndGroupsWithTheLine) {
  struct Case {
    void (*reader)();
    std::u16string text;
    std::string error;
  };
  const Case cases[] = {
      {world::read_TechNames_wri, u"1 a\r\n201 b", "Index 201 of TechNames is outside 0..200 (at line 2)"},
      {world::read_BuildNames_wri, u"-1 b", "Index -1 of BuildNames is outside 0..200 (at line 1)"},
      {world::read_PeopleNames_wri, u"\r\n\r\nfive b", "'five' is not a valid integer value (at line 3)"},
      {world::read_BonusNames_wri, u"11 b", "Index 11 of BonusNames is outside 0..10 (at line 1)"},
      {world::read_VehicleNames_wri, u"Chassis 1 a\r\nWheels 1 b",
       "Assertion failure: Wheels is not Chassis, Engine, Control or Weapon in VehicleNames (at line 2)"},
      {world::read_VehicleNames_wri, u"Weapon 201 b",
       "Index 201 of VehicleNames is outside 0..200 (at line 1)"},
      {world::read_VehicleNames_wri, u"Weapon",
       "'<end of file>' is not a valid integer value (at line 1)"},
  };
  for (const Case& c : cases) EXPECT_EQ(wri_error(c.reader, c.text), c.error) << c.error;
}

TEST_F(NameLists, ReadsTheLanguageVariantThroughTheDriver) {
  for (const char* name : {"TechNames", "BuildNames", "PeopleNames", "BonusNames", "VehicleNames"})
    if (!dispatched_name_file(name)) GTEST_SKIP() << name << " is not a name file yet";
  put("data/gameinit/TechNames.wri", wri(u"5 \"Solar power\""));
  put("data/gameinit/VehicleNames.wri", wri(u"Weapon 9 Laser Weapon 300 Big"));
  world::read_specific_unicodegameinit("TechNames");
  EXPECT_EQ(u8(world::defTechNames[5]), "Solar power");
  // Entries are stored as they are read, so weapon 9 keeps its new name although index 300 then
  // stops the file.
  try {
    world::read_specific_unicodegameinit("VehicleNames");
    ADD_FAILURE() << "no error";
  } catch (const foundation::EReadException& e) {
    EXPECT_EQ(e.message(),
              "data\\gameinit\\VehicleNames.wri: Index 300 of VehicleNames is outside 0..200 (at line 1)");
  }
  EXPECT_EQ(u8(world::defVehicleNames[3][9]), "Laser");
}

}  // namespace
