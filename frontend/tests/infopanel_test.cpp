// The info panel's unit tables and their sending, and the construction
// lists of factories, on the game's own rules.
#include "frontend/u_infopanel.h"
#include "frontend/u_sel_lists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <string>
#include <vector>

#include "foundation/plang.h"
#include "foundation/serrorhelper.h"
#include "foundation/sluastrhelper.h"
#include "foundation/text.h"
#include "foundation/timesource.h"
#include "frontend/kqlua_hooks.h"
#include "frontend/missionstart.h"
#include "frontend/slua.h"
#include "frontend/u_sel.h"
#include "render/panx_desktop.h"
#include "render/panx_listbox.h"
#include "simulation/umikrotasks.h"
#include "testing/archives.h"
#include "testing/files.h"
#include "testing/scenario.h"
#include "world/namelists.h"
#include "world/ubases.h"
#include "world/uinfotexts.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"

extern "C" {
#include <lua.h>
}

namespace frontend {
namespace {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

// Each entry is the title and text of one reported error, joined by a colon. It is global because
// the error callback captures nothing.
std::vector<std::string> g_errors;

// The archive with the one vehicle picture of the queue test.
class PictureArchive {
 public:
  // The picture is found by its name alone, so three letters are enough as its content. The
  // archive holds a .tga, while the panel tables name the same picture as .png.
  PictureArchive() : root_("zarn_infopanel_") {
    zarn_testing::write_test_kqp(root_, "faces.kqp",
                                 {{"interface\\Amer\\1024\\InfoPanelFaces\\vehimg-a-03-01-02-12.tga", "TGA"}});
  }
  // The archive is named without its .kqp extension.
  std::string name() const { return foundation::PakGamePath((root_ / "faces").string()); }

 private:
  zarn_testing::TempFolder root_;
};

// The top-level entries of a table text, in order: (key, value text).
std::vector<std::pair<std::string, std::string>> entries(const std::string& text) {
  // Walks the text once, tracking the brace depth: the first equals sign at depth 1 ends a key and
  // the next comma at depth 1 ends its value. So {ID=0,INFO={[1]=[[a]],},} gives ID with 0, and
  // INFO with {[1]=[[a]],}. An entry is added only at its comma, so a last entry that has none,
  // like SORTINDEX in the short table, is not listed.
  std::vector<std::pair<std::string, std::string>> out;
  int depth = 0;
  std::size_t start = 1, eq = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '[' && i + 1 < text.size() && (text[i + 1] == '[' || text[i + 1] == '=')) {
      // Braces, commas and equals signs inside a text must not count. The equals signs between the
      // two opening brackets are repeated in the closing pair, so [=[ is ended by ]=] and a plain
      // ]] within it is passed over. The index is left on the last closing bracket, and the loop
      // then steps past it.
      const std::size_t open = text.find('[', i + 1);  // a long-bracket text: skip to its end
      const std::string close = "]" + text.substr(i + 1, open - i - 1) + "]";
      i = text.find(close, open + 1) + close.size() - 1;
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}') --depth;
    if (depth == 1 && c == '=' && eq == std::string::npos) eq = i;
    if (depth == 1 && c == ',') {
      out.emplace_back(text.substr(start, eq - start), text.substr(eq + 1, i - eq - 1));
      start = i + 1;
      eq = std::string::npos;
    }
  }
  return out;
}

// Keeps the order of the text, so comparing with a list of keys also checks the order in which the
// fields are written.
std::vector<std::string> keys(const std::string& text) {
  std::vector<std::string> out;
  for (const auto& [k, v] : entries(text)) out.push_back(k);
  return out;
}

// The value text of a top-level entry ("" when absent).
std::string entry(const std::string& text, const std::string& key) {
  for (const auto& [k, v] : entries(text))
    if (k == key) return v;
  return "";
}

// Quotes an expected text with the same helper that suits Lua long strings, after turning it to
// UTF-8, so names can be compared with the table text as they stand.
std::string L(const std::u16string& s) { return foundation::LuaLongString(foundation::utf16_to_utf8(s)); }

class InfoPanel : public ::testing::Test {
 protected:
  // The scenario opens the picture archive, so pictures_ has to exist first; members are built in
  // the order of their declaration, which is why it is declared above s.
  InfoPanel() : s({.width = 50, .height = 40, .seed = 3, .archives = {pictures_.name()}}) {
    foundation::InitLang();
    g_errors.clear();
    // Set before Lua starts, so that errors from the start and from the scripts are gathered too.
    foundation::SetSErrorCallback([](const std::string& t, const std::string& m) { g_errors.push_back(t + ": " + m); });
    SLuaInit();
    LUA_CustomRegister = &KQLUA_Register;
    render::PANXStart(800, 600, false);
    // These functions stand in for the game's panel script and store each table they receive. The
    // length of infopanel or combos is therefore the number of sends.
    LUAScript->ToLua(R"(
infopanel = {}
combos = {}
function FROMKQ_INFOPANEL_UPDATE(t) infopanel[#infopanel + 1] = t end
function FROMKQ_COMMCOMBOS_UPDATE(t) combos[#combos + 1] = t end
)");
    InterfPath2 = "Amer\\1024\\";
    // Some tests rewrite the global vehicle rules; the copies taken here are put back by the
    // destructor, also after a failed check.
    saved_vehicles_ = world::defvehicles;
    saved_weapons_ = world::nweapons;
    foundation::SetGameTimeSource(&clock_);
    // Forgets the table last sent and the lists last built. Otherwise a table equal to one from an
    // earlier test would be held back as unchanged.
    InfoPanelReset();
    ResetConstrLists();
    world::ActiveUnit = nullptr;
  }
  ~InfoPanel() override {
    world::defvehicles = saved_vehicles_;
    world::nweapons = saved_weapons_;
    // The units belong to the scenario, which is destroyed after this body, so the global pointer
    // is dropped while the unit still exists.
    world::ActiveUnit = nullptr;
    ResetConstrLists();
    InfoPanelReset();
    foundation::SetGameTimeSource(nullptr);
    // The interface is closed before the Lua state it works with is taken down.
    render::PANXClose();
    LUA_CustomRegister = nullptr;
    SLuaDone();
    foundation::SetSErrorCallback(nullptr);
    foundation::FreeLang();
  }

  // A number the scripts hold.
  double Num(const std::string& expr) {
    // Passes the value through a global, as ToLua returns nothing to use here. Anything that isn't
    // a number, such as nil, gives -999, and the pop leaves the Lua stack as it was.
    LUAScript->ToLua("__n = " + expr);
    lua_State* st = LUAScript->State();
    lua_getglobal(st, "__n");
    const double v = lua_isnumber(st, -1) ? lua_tonumber(st, -1) : -999;
    lua_pop(st, 1);
    return v;
  }

  TKQBuilding* building(const std::string& line) { return world::as_building(s.add_one(line)); }

  // Adds a task to the unit's queue and fills in its raw fields. Factories are given kind 'j' and
  // laboratories kind 'i' in the tests below; how the parameters are packed depends on the kind.
  static void queue(TKQUnit* u, char kind, std::int32_t p1, std::int32_t p2 = 0) {
    simulation::tukol* t = simulation::pridej_dalsi_ukol(u, true);
    t->druh = kind;
    t->param1 = p1;
    t->param2 = p2;
  }

  world::tdefvehicles saved_vehicles_;
  std::int32_t saved_weapons_ = 0;
  PictureArchive pictures_;
  zarn_testing::Scenario s;
  foundation::TManualTimeSource clock_{1000};
};

TEST_F(InfoPanel, BadUnitNumbersGiveOnlyTheShortTable) {
  TKQUnit* h = s.add_one("human 1 at 10,10 class 1");
  // The person is the only unit this test adds, so the next number is free.
  const std::int32_t freed = h->cislo + 1;  // a slot nobody holds
  for (const std::int32_t n : {0, -5, -1, freed, 20000, 20001, 1 << 30}) {
    // Set to a value that no call here would give, to show that a bad number also clears the swap
    // target.
    PANXSwapID = 77;
    EXPECT_EQ(MakeInfoPanelData(n, true, 7), "{ID=0,SORTINDEX=7}") << n;
    EXPECT_EQ(PANXSwapID, 0) << n;
    EXPECT_EQ(MakeInfoPanelData(n, false, -1), "{ID=0,SORTINDEX=-1}") << n;
  }
  EXPECT_TRUE(g_errors.empty());
}

TEST_F(InfoPanel, PersonInsideAVehicleCarriesTheVehiclesWholeTable) {
  TKQUnit* h = s.add_one("human 1 at 12,14 class 1");
  // The vehicle is placed on the person's own cell, which puts the person in as its driver; the
  // two checks below make sure of it before anything is built on it.
  TKQUnit* v = s.add_one("vehicle 1 at 12,14 chassis 1 engine 1 control 1 weapon 2");
  ASSERT_EQ(world::as_vehicle(v)->driver, h);
  ASSERT_EQ(world::as_human(h)->jeuvnitr.get(), v);

  const std::string person = MakeInfoPanelData(h->cislo, true, 3);
  // Within such a pair the swap target is the other one: the vehicle for the person's table, and
  // the person for the vehicle's.
  EXPECT_EQ(PANXSwapID, v->cislo);
  // Compared as plain text, so the order of the fields and the lack of spaces count as well.
  const std::string common = "{SORTINDEX=3,ID=" + std::to_string(h->cislo) + ",TEXTURE=0,TYP=1,HEALTH=" +
                             std::to_string(h->health) + ",MAXHEALTH=" + std::to_string(h->maxhealth) +
                             ",SIDE=1,NATION=" + std::to_string(h->narod) + ",ACTIVITY=" +
                             std::to_string(std::int32_t(h->activity)) + ",MORALDR=0,SORTNUMBER=" +
                             std::to_string(h->SortNumber) + ",DEADUNIT=false,TRVANINAPADU=" +
                             std::to_string(h->trvaninapadu) + ",";
  EXPECT_EQ(person.substr(0, common.size()), common);
  const std::vector<std::string> person_keys = {
      "SORTINDEX", "ID", "TEXTURE", "TYP", "HEALTH", "MAXHEALTH", "SIDE", "NATION", "ACTIVITY", "MORALDR",
      "SORTNUMBER", "DEADUNIT", "TRVANINAPADU", "INFO", "CLASS", "CLASSTYPE", "VALUES", "VALUESTEXT",
      "SKILLICONS", "SKILLS", "SKILLSTEXT", "IMPORTANCE", "SKILLEXPERENCE", "CANATTACK", "INSIDEUNIT"};
  EXPECT_EQ(keys(person), person_keys);

  // The vehicle's own table, built with sort index -1, names the person as its driver.
  const std::string vehicle = MakeInfoPanelData(v->cislo, true, -1);
  EXPECT_EQ(PANXSwapID, h->cislo);
  // The vehicle's table is nested whole, not in a short form. It does not nest the person in turn
  // but names them by number and health in the ID2 fields, so the nesting ends there.
  EXPECT_EQ(entry(person, "INSIDEUNIT"), vehicle);
  EXPECT_NE(vehicle.find(",ID2=" + std::to_string(h->cislo) + ",HEALTH2=" + std::to_string(h->health) +
                         ",MAXHEALTH2=" + std::to_string(h->maxhealth) + ",TEXTURE2=0,"),
            std::string::npos)
      << vehicle;
  const TKQHuman& person_unit = *world::as_human(h);
  // The list has five places in either case; the person fills the name and the class, and the rest
  // are empty texts.
  EXPECT_EQ(entry(person, "INFO"), "{[1]=" + L(world::info_human_name(person_unit)) + ",[2]=" +
                                       L(world::info_human_class(person_unit)) + ",[3]=[[]],[4]=[[]],[5]=[[]],}");
  EXPECT_EQ(entry(person, "SKILLICONS"), "{[1]=1,[2]=0,[3]=0,[4]=0,}");
  const std::vector<std::string> vehicle_keys = {
      "SORTINDEX", "ID", "TEXTURE", "TYP", "HEALTH", "MAXHEALTH", "SIDE", "NATION", "ACTIVITY", "MORALDR",
      "SORTNUMBER", "DEADUNIT", "TRVANINAPADU", "INFO", "VALUES", "VALUESTEXT", "CONTROLLER", "CHASSIS",
      "CHASSIS_WEIGHT", "CHASSIS_MOVEMENT_TYPE", "ENGINE", "WEAPON", "WEAPON_PAYLOADOVERRIDE", "WEAPON_PAYLOAD",
      "ID2", "HEALTH2", "MAXHEALTH2", "TEXTURE2", "CANATTACK"};
  EXPECT_EQ(keys(vehicle), vehicle_keys);

  // The swap button selects the unit the last panel table named.
  MakeInfoPanelData(h->cislo, true, 3);
  // The person's table was built again just before this, because the vehicle's table had left the
  // person as the swap target. The button now selects the vehicle.
  LUAScript->ToLua("KQ_INFO_SWAPUNIT()");
  EXPECT_NE(v->selected, 0);
  SetSelected(v, 0);

  // The text reads back in Lua as the table it describes.
  LUAScript->ToLua("t = " + person);
  // Running the text in Lua shows that it is valid source, which comparing strings alone would
  // not.
  EXPECT_EQ(Num("t.INSIDEUNIT.ID"), v->cislo);
  EXPECT_EQ(Num("t.INSIDEUNIT.ID2"), h->cislo);
  EXPECT_EQ(Num("#t.VALUESTEXT"), 5);
  EXPECT_EQ(Num("#t.VALUESTEXT[5]"), 4);
  EXPECT_EQ(Num("#t.SKILLSTEXT[4]"), 4);
}

TEST_F(InfoPanel, ShiftedPreviewOfThePersonNamesItsContainer) {
  TKQUnit* h = s.add_one("human 1 at 10,10 class 1");
  TKQUnit* v = s.add_one("vehicle 1 at 20,14 chassis 1 engine 1 control 1 weapon 2");
  // The preview of a person whose queue ends by getting into the vehicle.
  TKQHuman preview;
  // The global preview person is replaced by a local for this test, so its old value is kept to be
  // put back.
  world::TKQHuman* const kept = world::fictive_human;
  world::fictive_human = &preview;
  preview.CopyFrom(*h, true);
  // Only the preview is inside the vehicle; the real person remains outside. That difference is
  // what tells the two states of the loop apart.
  world::fictive_human->jeuvnitr = v;
  world::fictive_unit = world::fictive_human;
  // The opening brace is already in the literal, so the first character of the vehicle's table is
  // cut off. The result is the nested entry exactly as a person's table holds it.
  const std::string inside = "INSIDEUNIT={" + MakeInfoPanelData(v->cislo, false, -1).substr(1) + ",";
  for (const TShiftState shift : {TShiftState(0), ssShift}) {
    ShiftState = shift;
    const std::string t = MakeInfoPanelData(h->cislo, true, -1);
    // Without Shift the real person is described and there is nothing to swap with. With Shift the
    // preview takes its place, so the vehicle appears and becomes the swap target.
    EXPECT_EQ(t.find(inside) != std::string::npos, shift == ssShift) << t;
    EXPECT_EQ(PANXSwapID, shift == ssShift ? v->cislo : 0);
  }
  ShiftState = 0;
  // Several globals still reach the local preview, so the links are undone before it goes out of
  // scope.
  preview.jeuvnitr = nullptr;
  world::fictive_unit = nullptr;
  world::fictive_human = kept;
}

TEST_F(InfoPanel, VehicleWithoutDriverReportsAFullHealthNobody) {
  TKQUnit* v = s.add_one("vehicle 1 at 20,14 chassis 1 engine 1 control 3 weapon 2");
  const std::string t = MakeInfoPanelData(v->cislo, true, -1);
  EXPECT_EQ(PANXSwapID, 0);
  // The second set of fields is still written, with number 0 and 1000 of 1000 as health, so
  // scripts find numbers there and not nil.
  EXPECT_NE(t.find(",ID2=0,HEALTH2=1000,MAXHEALTH2=1000,TEXTURE2=0,"), std::string::npos) << t;
}

TEST_F(InfoPanel, QueuesOfFactoriesAndLaboratories) {
  TKQBuilding* factory = building("building 1 at 10,10 type 4 nation 2");
  // The type in a scenario line is one higher than the building kind: type 4 is kind 3, and type 7
  // below is kind 6.
  ASSERT_EQ(world::building_kind(*factory), 3);
  // Each parameter packs two part numbers, the second times 256. The first holds chassis 3 and
  // engine 1 (259), the second control 2 and weapon 12 (3074), which gives the picture name
  // vehimg-a-03-01-02-12.
  queue(factory, 'j', 3 + 1 * 256, 2 + 12 * 256);
  queue(factory, 'j', 5 + 0 * 256, 1 + 4 * 256);
  const std::string f = MakeInfoPanelData(factory->cislo, true, -1);
  // The queue is filled up to five places with empty pictures, so its length says nothing and
  // QUEUECOUNT carries the real number. The second vehicle has no picture in the archive and gets
  // None.png.
  EXPECT_EQ(entry(f, "QUEUE"),
            "{[1]={IMG=[[InfoPanelFaces/vehimg-a-03-01-02-12.png]],},[2]={IMG=[[InfoPanelFaces/None.png]],},"
            "[3]={IMG=[[]],},[4]={IMG=[[]],},[5]={IMG=[[]],},}");
  EXPECT_EQ(entry(f, "QUEUECOUNT"), "2");
  const auto& n = world::defVehicleNames;
  // Describes the first vehicle of the queue only, in the order weapon, engine, control; its
  // chassis is not among the three.
  EXPECT_EQ(entry(f, "FACTORYCURRENTBUILD"),
            "{[1]=" + L(n[3][12]) + ",[2]=" + L(n[1][1]) + ",[3]=" + L(n[2][2]) + ",}");
  const std::vector<std::string> building_keys = {
      "SORTINDEX", "ID", "TEXTURE", "TYP", "HEALTH", "MAXHEALTH", "SIDE", "NATION", "ACTIVITY", "MORALDR",
      "SORTNUMBER", "DEADUNIT", "TRVANINAPADU", "INFO", "VALUES", "VALUESTEXT", "BUILDINGID", "KIND", "KIND1",
      "KIND2", "KINDNAME", "KIND1NAME", "KIND2NAME", "WEAPON", "BUDINFO", "BUDISUPGRADE", "PHASE", "CANATTACK",
      "RESEARCH", "RESEARCHNAME", "QUEUE", "QUEUECOUNT", "FACTORYCURRENTBUILD", "PATROL", "EXTENSIONS",
      "EXTENSIONSCOUNT"};
  EXPECT_EQ(keys(f), building_keys);
  // Extension places without a building are written with ID -1, and again a separate count gives
  // the real number.
  EXPECT_EQ(entry(f, "EXTENSIONS"),
            "{[1]={ID=-1,NAME=[[]],},[2]={ID=-1,NAME=[[]],},[3]={ID=-1,NAME=[[]],},[4]={ID=-1,NAME=[[]],},"
            "[5]={ID=-1,NAME=[[]],},}");
  EXPECT_EQ(entry(f, "EXTENSIONSCOUNT"), "0");

  TKQBuilding* lab = building("building 1 at 22,10 type 7");
  ASSERT_EQ(world::building_kind(*lab), 6);
  // The sign picks the table of names: 5 is technology 5, and -7 is building 7. The ID in the
  // panel table keeps its sign, so scripts can tell the two apart.
  queue(lab, 'i', 5);
  queue(lab, 'i', -7);
  const std::string l = MakeInfoPanelData(lab->cislo, false, -1);
  EXPECT_EQ(entry(l, "QUEUE"), "{[1]={ID=5,NAME=" + L(world::defTechNames[5]) + ",},[2]={ID=-7,NAME=" +
                                   L(world::defBuildNames[7]) + ",},[3]={ID=-1,NAME=[[]],},[4]={ID=-1,NAME=[[]],},"
                                   "[5]={ID=-1,NAME=[[]],},}");
  EXPECT_EQ(entry(l, "QUEUECOUNT"), "2");
  EXPECT_EQ(entry(l, "FACTORYCURRENTBUILD"), "{[1]=[[]],[2]=[[]],[3]=[[]],}");

  TKQBuilding* depot = building("building 1 at 14,22 type 1");
  const std::string d = MakeInfoPanelData(depot->cislo, false, -1);
  // A building of a kind without a queue gets an empty table, not five empty places.
  EXPECT_EQ(entry(d, "QUEUE"), "{}");
  EXPECT_EQ(entry(d, "QUEUECOUNT"), "0");
}

TEST_F(InfoPanel, QueuedVehiclePictureNames) {
  const struct {
    std::int32_t nation, chassis, engine, control, weapon;
    const char* path;
  } cases[] = {
      {2, 3, 1, 2, 12, "InfoPanelFaces/vehimg-a-03-01-02-12.png"},  // in the archive
      {1, 3, 1, 2, 12, "InfoPanelFaces/None.png"},
      {3, 11, 2, 1, 105, "InfoPanelFaces/None.png"},
      {0, 0, 0, 0, 40, "PLACEWEAPON"},
      {2, 0, 0, 1, 12, "InfoPanelFaces/None.png"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MakeVehicleQueueItem(c.nation, c.chassis, c.engine, c.control, c.weapon), c.path) << c.nation;
}

TEST_F(InfoPanel, PhaseIsANumberInGeneralFormat) {
  const struct {
    std::int32_t phase, phases;
    // Fifteen significant digits without trailing zeros: 2/3 is rounded up in its last digit, and
    // 4/4 is plain 1 with no decimal point. A building with 0 phases gives 0 and no division.
    const char* text;
  } cases[] = {{1, 2, "0.5"}, {1, 3, "0.333333333333333"}, {2, 3, "0.666666666666667"}, {0, 4, "0"},
               {4, 4, "1"},   {3, 0, "0"},                 {7, 8, "0.875"},             {1, 1000, "0.001"}};
  for (const auto& c : cases) EXPECT_EQ(GetBuildingPhase(c.phase, c.phases), c.text) << c.phase << "/" << c.phases;
  TKQBuilding* b = building("building 1 at 10,10 type 4");
  b->faze = 1;
  b->nfazi = 3;
  EXPECT_EQ(entry(MakeInfoPanelData(b->cislo, false, -1), "PHASE"), "0.333333333333333");
}

TEST_F(InfoPanel, TheScriptsHearOfEachChangeOnce) {
  TKQUnit* h = s.add_one("human 1 at 10,10 class 1");
  world::ActiveUnit = h;
  zjisti_info();
  EXPECT_EQ(Num("#infopanel"), 1);
  EXPECT_EQ(Num("infopanel[1].ID"), h->cislo);
  UpdateInfoPanel();
  UpdateInfoPanel();
  // The clock stands still unless a test moves it. It goes on here so that the table is built
  // again, and what then holds it back is that it equals the one last sent.
  clock_.Now += 200;
  zjisti_info();
  EXPECT_EQ(Num("#infopanel"), 1);  // rebuilt, unchanged, not sent
  // One changed value is enough to make the table differ, and UpdateInfoPanel sends it without the
  // clock moving again.
  h->health -= 100;
  UpdateInfoPanel();
  EXPECT_EQ(Num("#infopanel"), 2);
  EXPECT_EQ(Num("infopanel[2].HEALTH"), h->health);
  world::ActiveUnit = nullptr;  // nothing selected: the short table
  zjisti_info();
  EXPECT_EQ(Num("#infopanel"), 3);
  EXPECT_EQ(Num("infopanel[3].ID"), 0);
  EXPECT_EQ(Num("infopanel[3].SORTINDEX"), -1);
}

TEST_F(InfoPanel, ShownUnitIsTheFirstSelectedVehicleElseTheLastPerson) {
  TKQUnit* a = s.add_one("human 1 at 10,10 class 1");
  TKQUnit* b = s.add_one("human 1 at 12,10 class 2");
  TKQUnit* v = s.add_one("vehicle 1 at 20,14 chassis 1 engine 1 control 3 weapon 2");
  TKQUnit* w = s.add_one("vehicle 1 at 26,14 chassis 1 engine 1 control 3 weapon 2");
  // Sets the selection marks of the four units afresh for each call, so no choice carries over.
  // The order within the list passed in does not matter, because only the marks are read.
  const auto shown = [&](std::vector<TKQUnit*> selected) {
    for (TKQUnit* u : {a, b, v, w}) u->selected = 0;
    for (TKQUnit* u : selected) u->selected = 1;
    zjisti_info();
    return ipdata.number;
  };
  // The vehicle wins though two persons come before it. With two vehicles the earlier one is
  // shown, but with two persons the later one.
  EXPECT_EQ(shown({a, b, v}), v->cislo);
  EXPECT_EQ(ipTechType, world::TT_Vehicle);
  EXPECT_EQ(shown({a, b, v, w}), v->cislo);
  EXPECT_EQ(shown({a, b}), b->cislo);
  EXPECT_EQ(shown({}), 0);
  EXPECT_EQ(ipTechType, world::TT_None);
  // An active unit goes before the selection: person a is shown even though a selected vehicle
  // would otherwise win.
  world::ActiveUnit = a;
  EXPECT_EQ(shown({a, v}), a->cislo);
  world::ActiveUnit = nullptr;
}

// ---- Construction lists -----------------------------------------------------------------------

class ConstrLists : public InfoPanel {};

TEST_F(ConstrLists, FactoryWithoutAnyEngineShowsThePlaceholder) {
  // Moves the place of production of each engine to a value that this factory does not match, so
  // that none is left to offer. The rule tables count from 1.
  for (std::int32_t e = 1; e <= world::maxengines; ++e) world::defvehicles.engines[e].produced_in = 21;
  TKQBuilding* f = building("building 1 at 10,10 type 4");
  obnov_seznamy(f);
  ASSERT_EQ(Seznamf, f);
  // The lists are numbered from 1: chassis, engine, control and weapon, then a fifth. The single
  // entry here is the placeholder text, not an engine.
  ASSERT_EQ(SeznamN[2], 1);
  EXPECT_EQ(Seznam[2][1].s, foundation::LangGetString(kNoEngineText));
  EXPECT_EQ(Seznam[2][1].i, -1);
  // The placeholder's -1 goes on to the building as its engine, and that makes the whole choice
  // invalid.
  EXPECT_EQ(f->conengine, -1);
  EXPECT_FALSE(seznamiValid());
  EXPECT_EQ(Num("#combos"), 1);
  EXPECT_EQ(Num("#combos[1][2].ITEMS"), 0);  // one entry: NAME and ID keys, no array part
  EXPECT_EQ(Num("combos[1][2].ITEMS.ID"), 0);
  EXPECT_EQ(Num("combos[1][2].COUNT"), 1);
  // Scripts count the selection from 0, so the first entry, which is 1 in SeznamI, arrives here as
  // 0.
  EXPECT_EQ(Num("combos[1][2].SEL"), 0);
  EXPECT_EQ(Num("combos[1][5].COUNT"), 0);
}

TEST_F(ConstrLists, ListsFollowTheRulesAndKeepTheChoiceForTheSameFactory) {
  TKQBuilding* f = building("building 1 at 10,10 type 4");
  obnov_seznamy(f);
  // Meridian chassis without technology or annex: 1 and 2; engine 1; control 1.
  ASSERT_GE(SeznamN[1], 2);
  // Field i holds the part's number in the rule tables and not its place in the list, though the
  // two agree for these first entries.
  EXPECT_EQ(Seznam[1][1].i, 1);
  EXPECT_EQ(Seznam[1][2].i, 2);
  EXPECT_EQ(Seznam[1][1].s, u"Runabout");
  for (std::int32_t e = 1; e <= SeznamN[1]; ++e) EXPECT_EQ(world::defvehicles.chassis[Seznam[1][e].i].nation, 1);
  EXPECT_EQ(f->conchassis, 1);  // chosen by the building's component
  EXPECT_TRUE(seznamiValid());

  // Changing SeznamI alone does not touch the factory; Vypis_CV carries the choice over to the
  // building.
  SeznamI[1] = 2;
  Vypis_CV();
  EXPECT_EQ(f->conchassis, 2);
  obnov_seznamy(f);  // the same factory again: nothing rebuilt
  EXPECT_EQ(SeznamI[1], 2);
  // Without this the next call would see the same factory and return without building the lists,
  // as it did just above.
  ResetConstrLists();
  obnov_seznamy(f);  // built anew: the choice follows the building
  EXPECT_EQ(SeznamI[1], 2);
  // Clears the remembered factory. The call with f further down therefore builds the lists again,
  // and takes in the weapon rules changed in between.
  obnov_seznamy(nullptr);
  EXPECT_EQ(Seznamf, nullptr);

  // More qualifying weapons than a list holds: the first 15.
  for (std::int32_t w = 1; w <= world::maxweapons; ++w) {
    world::defvehicles.weapons[w].nation = 1;
    world::defvehicles.weapons[w].tech = 0;
    world::defvehicles.weapons[w].produced_in = 0;
  }
  // The scan goes by this count, so it is raised to take in the whole table.
  world::nweapons = world::maxweapons;
  obnov_seznamy(f);
  EXPECT_EQ(SeznamN[4], kConstrListSize);
  // The weapons are taken in the order of their numbers, so the last place holds the weapon whose
  // number equals the size of the list.
  EXPECT_EQ(Seznam[4][kConstrListSize].i, kConstrListSize);
}

TEST_F(ConstrLists, ControlOfTechnologyThreeOnlyForNationTwo) {
  world::defvehicles.controls[1].tech = 3;
  // The technology is marked as researched for each side, so only the nation can keep the control
  // out of the list.
  for (std::int32_t side = 0; side <= 8; ++side) world::techs[3][side].res = true;
  const auto has_control_1 = [](TKQBuilding* b) {
    // Forgets the lists, so that each building's are built under the rules set above.
    ResetConstrLists();
    obnov_seznamy(b);
    for (std::int32_t e = 1; e <= SeznamN[3]; ++e)
      if (Seznam[3][e].i == 1) return true;
    return false;
  };
  EXPECT_FALSE(has_control_1(building("building 1 at 10,10 type 4")));
  EXPECT_TRUE(has_control_1(building("building 1 at 22,10 type 4 nation 2")));
}

TEST_F(ConstrLists, PersonInsideAFactoryListsTheFactory) {
  TKQBuilding* f = building("building 1 at 10,10 type 4");
  TKQHuman* h = world::as_human(s.add_one("human 1 at 20,20 class 3"));
  // The person is put inside by hand, and the link has to be made from both ends: the person's
  // container, and the building's slot 1 together with its count.
  h->jeuvnitr = f;
  f->uvnitr[1] = h;
  f->nuvnitr = 1;
  SetSelected(h, 1);
  world::ActiveUnit = h;
  // The active unit is the person and not the factory, yet its container is the one whose lists
  // are built.
  do_select_command();
  EXPECT_EQ(Seznamf, f);
  // Undone from both ends again, so that the scenario does not take down units that still refer to
  // each other.
  f->uvnitr[1] = nullptr;
  f->nuvnitr = 0;
  h->jeuvnitr = nullptr;
  SetSelected(h, 0);
}

TEST_F(ConstrLists, ListBoxesTakeTheListsAndGiveBackTheChoice) {
  TKQBuilding* f = building("building 1 at 10,10 type 4");
  LUAScript->ToLua(R"(
boxes = {}
for i = 1, 5 do boxes[i] = panx_create(TYPE_LISTBOX, desktop) end
KQ_COMMCOMBOS_SETUP(boxes[1], boxes[2], boxes[3], boxes[4], boxes[5])
)");
  obnov_seznamy(f);
  std::u16string expected;
  // Each name is followed by a line break, the last one too. Name table 0 holds the chassis,
  // looked up by part number.
  for (std::int32_t e = 1; e <= SeznamN[1]; ++e) expected += world::defVehicleNames[0][Seznam[1][e].i] + u"\r";
  // Scripts hold elements as numbers; the registry turns the number into the element, and the cast
  // gives null if it isn't a list box.
  auto* box = dynamic_cast<render::TPANX_Listbox*>(render::PANX_Registry.GetElement(std::int32_t(Num("boxes[1]"))));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetText(), expected);
  EXPECT_EQ(box->FIndex, 0);
  // The first box carries tag 0, the same number that stands for its list in the index change call
  // below.
  EXPECT_EQ(box->FTag, 0);
  // Index 1 of the box is the second row, so SeznamI becomes 2, the building takes that entry's
  // chassis, and the selection goes back to the scripts as 1.
  LUAScript->ToLua("panx_set(boxes[1], PROP_INDEX, 1); KQ_COMMCOMBOS_INDEXCHANGE(0)");
  EXPECT_EQ(SeznamI[1], 2);
  EXPECT_EQ(f->conchassis, Seznam[1][2].i);
  EXPECT_TRUE(world::ikony_zmeneny);
  EXPECT_EQ(Num("combos[#combos][1].SEL"), 1);

  g_errors.clear();
  // These are the values just outside 0..4. Each is reported once and the script runs on, as the
  // second call shows.
  LUAScript->ToLua("KQ_COMMCOMBOS_INDEXCHANGE(5); KQ_COMMCOMBOS_INDEXCHANGE(-1)");
  EXPECT_EQ(g_errors, (std::vector<std::string>{"KQ_COMMCOMBOS_INDEXCHANGE: Index needs to be within 0..4",
                                                "KQ_COMMCOMBOS_INDEXCHANGE: Index needs to be within 0..4"}));
}

// The game's own panel script draws the table in the game screen's info
// area and shows the lists.
TEST_F(ConstrLists, InterfaceScriptShowsTheUnitAndTheFactoryLists) {
  // The interface start ran the menu script; the panel script is taken
  // afresh over the recording stand-ins, and the game screen is shown.
  LUAScript->ToLua("include('infopanel'); GameScreen_Show(true)");
  // Stops here if the panel script failed to load, since the checks below would then fail for that
  // reason alone.
  ASSERT_TRUE(g_errors.empty()) << ::testing::PrintToString(g_errors);
  TKQBuilding* f = building("building 1 at 10,10 type 4");
  world::ActiveUnit = f;
  obnov_seznamy(f);
  zjisti_info();
  const auto element = [&](const std::string& expr) {
    return render::PANX_Registry.GetElement(std::int32_t(Num(expr)));
  };
  ASSERT_NE(element("InfoPanel.element"), nullptr);
  EXPECT_TRUE(element("InfoPanel.element")->GetVisible());
  EXPECT_EQ(element("InfoPanel.element")->FParent, element("GameScreenUi.info_area"));
  EXPECT_TRUE(element("CommCombos.element")->GetVisible());
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(element("CommCombos.boxes[" + std::to_string(i) + "]")->GetVisible()) << i;
  // The fifth list is empty for this factory, so its box is hidden while the other four are shown.
  EXPECT_FALSE(element("CommCombos.boxes[5]")->GetVisible());
  auto* chassis = dynamic_cast<render::TPANX_Listbox*>(element("CommCombos.boxes[1]"));
  ASSERT_NE(chassis, nullptr);
  EXPECT_EQ(chassis->GetCount(), SeznamN[1]);
  // The box counts its rows from 0 and the list its entries from 1, so row 0 is entry 1.
  EXPECT_EQ(chassis->GetString(0), world::defVehicleNames[0][Seznam[1][1].i]);

  LUAScript->ToLua("FROMKQ_BACKTOMENU()");  // leaving the game hides them
  EXPECT_FALSE(element("InfoPanel.element")->GetVisible());
  EXPECT_FALSE(element("CommCombos.element")->GetVisible());
  zjisti_info();  // unchanged: not sent again, stays hidden
  EXPECT_FALSE(element("InfoPanel.element")->GetVisible());
  // Now the table does change and the short one is sent, but with nothing selected the panel and
  // the lists stay hidden.
  world::ActiveUnit = nullptr;
  zjisti_info();
  EXPECT_FALSE(element("InfoPanel.element")->GetVisible());
  EXPECT_FALSE(element("CommCombos.element")->GetVisible());
  EXPECT_TRUE(g_errors.empty()) << ::testing::PrintToString(g_errors);
}

}  // namespace
}  // namespace frontend
