// The command panel: the CommButtons.dat reader, page inheritance, shortcut
// marks, button replacements, clicks that become icon actions, and the
// game's own generated file.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/plang.h"
#include "foundation/text.h"
#include "frontend/commpanelbuttons.h"
#include "platform/fs.h"
#include "testing/scenario.h"
#include "world/pgameuidef.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"

namespace {

using namespace frontend;
using world::TIconStateState;

// Buttons at positions 0..242 stand for the icon of their number (record N
// sends icon N), so the tests name records by icon.
std::vector<TCommButton> icon_buttons() {
  std::vector<TCommButton> b(world::IconTypeCount);
  for (int i = 0; i < world::IconTypeCount; ++i) b[std::size_t(i)].Command = std::uint16_t(i);
  return b;
}

// Builds a page that fills the first half of the given cells, for one nation or, with a negative
// nation, for all of them. A cell value is a button position plus one, so 3 shows button 2; 0
// keeps the base page's entry and -1 clears it. Base counts the same way: 3 names the page at
// position 2, and 0 means no base.
TCommButtonPage page(std::uint16_t id, std::uint16_t base, std::initializer_list<std::pair<int, int>> cells,
                     int nation = -1) {
  TCommButtonPage p;
  p.ID = id;
  p.Base = base;
  for (auto [cell, value] : cells)
    for (int n = 0; n < kCommNations; ++n)
      if (nation < 0 || n == nation) p.Buttons[std::size_t(CommGridIndex(n, cell, 0))] = std::int16_t(value);
  return p;
}

std::string file_of(const std::vector<TCommButtonPage>& pages, const std::vector<TCommButton>& buttons) {
  return WriteCommButtons(pages, buttons);
}

// Gives the tests a known global state, because the menu reads the active unit, the cursor and the
// building table from globals. Clicks are caught by a recorder in place of the game's key
// handling, so a test can check which keys were sent and with which shift state.
class CommPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_send_ = CommPanelSendKey;
    CommPanelSendKey = &record_key;
    sent().clear();
    world::ActiveUnit = world::SelectedUnit = nullptr;
    world::fictive_unit = nullptr;
    world::ktery_hrac = 1;
    // The real table is moved out, not copied, and TearDown moves it back; in between the tests
    // may write to the replacement freely.
    saved_buildings_ = std::move(world::defbuildings.buildings);
    world::defbuildings.buildings.clear();
    // Entry 0 stands apart and kind k sits at index k + 1, so 41 entries hold kinds 0 to 39. A
    // building's druh uses the same offset: druh 5 is kind 4.
    world::defbuildings.buildings.resize(41);
    for (int k = 0; k < 40; ++k) world::defbuildings.buildings[std::size_t(k + 1)].kind = k;
    for (auto& b : world::defbuildings.buildings) b.commbuttonpage = -1;
  }
  // Undoes what single tests switch on, such as forced shortcuts, researched technologies and
  // language texts, so that no test depends on the one that ran before it.
  void TearDown() override {
    CommPanelSendKey = saved_send_;
    CommPanelForceShortcuts = false;
    world::ActiveUnit = world::SelectedUnit = nullptr;
    world::defbuildings.buildings = std::move(saved_buildings_);
    world::fictive_techs = {};
    foundation::Lang.LangData.clear();
  }

  struct Sent {
    std::uint32_t key;
    TShiftState shift;
  };
  // CommPanelSendKey is a plain function pointer, so the recorder must be static and cannot reach
  // fixture members. The list is therefore static too, outlives each test and has to be cleared in
  // SetUp.
  static std::vector<Sent>& sent() {
    static std::vector<Sent> s;
    return s;
  }
  static void record_key(std::uint32_t& key, TShiftState shift) { sent().push_back({key, shift}); }

  void (*saved_send_)(std::uint32_t&, TShiftState) = nullptr;
  std::vector<world::tdefbuilding> saved_buildings_;
};

// ---- Shortcut marks -------------------------------------------------------------------

TEST_F(CommPanelTest, ShortcutMarksBecomeTheKeyAndLeaveTheHint) {
  struct Case {
    std::u16string text;
    bool forced;
    int cell;
    std::u16string hint;
    char16_t key;
  };
  // The letter after the bar becomes the key, in upper case, and moves to the front of the hint. A
  // bar before the last letter of plain text gives no key and is only dropped. A bracketed mark is
  // cut out with its brackets when text follows, leaving both spaces, but keeps them at the end of
  // the text. Forced keys come from the cell instead: cell 0 gives Q and cell 7 gives X, though an
  // empty text still gets none.
  const Case cases[] = {
      {u"|Move", false, 0, u"[M] Move", u'M'},
      {u"Go |M", false, 0, u"Go M", 0},
      {u"Stop (|S)", false, 0, u"[S] Stop (S)", u'S'},
      {u"Stop (|S) Go", false, 0, u"[S] Stop  Go", u'S'},
      {u"Take [|c] all", false, 0, u"[C] Take  all", u'C'},
      {u"No mark", false, 0, u"No mark", 0},
      {u"", false, 0, u"", 0},
      {u" |go on", false, 0, u"[G] go on", u'G'},
      {u"|Move", true, 7, u"[X] Move", u'X'},
      {u"No mark", true, 0, u"[Q] No mark", u'Q'},
      {u"", true, 4, u"", 0},
  };
  for (const Case& c : cases) {
    CommPanelForceShortcuts = c.forced;
    // Starts at a value that no row expects, so a key left unwritten fails even in the rows that
    // want 0.
    std::uint16_t key = 99;
    const std::u16string hint = GetShortcut(c.text, c.cell, key);
    EXPECT_EQ(hint, c.hint) << foundation::utf16_to_utf8(c.text);
    EXPECT_EQ(key, c.key) << foundation::utf16_to_utf8(c.text);
  }
}

// ---- Pages ------------------------------------------------------------------------------

TEST_F(CommPanelTest, PagesInheritThroughTheirBaseChain) {
  TCommButtonMenu m;
  m.Buttons = icon_buttons();
  // Page 3 (position 2) fills cells 0..3; page 4 inherits it: -1 clears,
  // 0 keeps, n replaces; page 5 inherits page 4 and fills cell 8.
  m.Pages = {page(1, 0, {}), page(2, 0, {}), page(10, 0, {{0, 5}, {1, 6}, {2, 7}, {3, 8}}),
             page(11, 3, {{0, -1}, {2, 9}}), page(12, 4, {{8, 4}, {3, -1}})};
  // Here page is a position counted from 0, one less than the number that would name the same page
  // as a base.
  struct Case {
    int page;
    std::array<std::int16_t, 9> cells;
  };
  // Traced for position 3: cell 0 goes from 5 to 0 through -1, cell 1 keeps 6, cell 2 turns from 7
  // to 9 and cell 3 keeps 8. Position 4 starts from that result, clears cell 3 and adds 4 in cell
  // 8.
  const Case cases[] = {
      {2, {5, 6, 7, 8, 0, 0, 0, 0, 0}},
      {3, {0, 6, 9, 8, 0, 0, 0, 0, 0}},
      {4, {0, 6, 9, 0, 0, 0, 0, 0, 4}},
  };
  for (const Case& c : cases) {
    TCommGrid g;
    ASSERT_TRUE(m.BuildButtons(c.page, g)) << c.page;
    for (int cell = 0; cell < 9; ++cell)
      for (int nation = 0; nation < kCommNations; ++nation)
        EXPECT_EQ(g[std::size_t(CommGridIndex(nation, cell, 0))], c.cells[std::size_t(cell)])
            << "page " << c.page << " cell " << cell << " nation " << nation;
  }
  // A nation's own row.
  m.Pages.push_back(page(13, 3, {{1, 20}}, 2));
  // The new page at position 5 builds on position 2, where cell 1 holds 6. Only nation 2 overrides
  // it with 20, so nation 1 still sees the inherited 6.
  TCommGrid g;
  ASSERT_TRUE(m.BuildButtons(5, g));
  EXPECT_EQ(g[std::size_t(CommGridIndex(2, 1, 0))], 20);
  EXPECT_EQ(g[std::size_t(CommGridIndex(1, 1, 0))], 6);
}

// A chain that loops or leaves the list must end with false instead of running on, and the same
// answer spreads to pages built on top of it.
TEST_F(CommPanelTest, BadBaseChainsAndIndicesAreNoPage) {
  TCommButtonMenu m;
  m.Buttons = icon_buttons();
  m.Pages = {page(9, 1, {{0, 3}}),          // names itself
             page(10, 3, {{0, 3}}),         // 10 -> 11 -> 10
             page(11, 2, {{0, 3}}),
             page(12, 40, {{0, 3}}),        // a base past the end
             page(13, 4, {{0, 3}})};        // on top of the bad one
  TCommGrid g;
  // Only five pages exist at this point, so 5 is just past the end. The page added further down
  // takes that position.
  for (int index : {0, 1, 2, 3, 4, -1, 5, 1000}) EXPECT_FALSE(m.BuildButtons(index, g)) << index;

  // Showing such a page leaves the cells as they were; an entry past the
  // button list shows no button.
  world::TKQVehicle v;
  world::ActiveUnit = &v;
  // Value 3 shows button 2. Value 5000 asks for button 4999, far past the 243 records, so its cell
  // stays visible but holds button -1.
  m.Pages.push_back(page(20, 0, {{0, 3}, {1, 5000}}));
  m.FMainTech = 20;
  m.NewTechType(20, false);
  EXPECT_EQ(CurrentComButtonPage, 5);
  EXPECT_TRUE(m.Cells[0].visible);
  EXPECT_EQ(m.Cells[0].half[0].button, 2);
  EXPECT_TRUE(m.Cells[1].visible);
  EXPECT_EQ(m.Cells[1].half[0].button, -1);
  // ID 9 belongs to the page that names itself as base. The current page number still moves to 0,
  // although the cells are not refilled.
  m.FMainTech = 9;
  m.NewTechType(9, false);
  EXPECT_EQ(CurrentComButtonPage, 0);
  EXPECT_EQ(m.Cells[0].half[0].button, 2);  // unchanged
  m.NewTechType(70 + 200, false);           // a sub-menu key past the pages
  EXPECT_EQ(CurrentComButtonPage, -1);
}

TEST_F(CommPanelTest, ShortOrBrokenFilesGiveTheStreamError) {
  const std::string whole = file_of({page(1, 0, {{0, 3}}), page(2, 1, {})}, icon_buttons());
  // The layout is an eight-byte head with two counts, then the page records, then the button
  // records, all of fixed size.
  ASSERT_EQ(whole.size(), 8 + 2 * kCommPageSize + std::size_t(world::IconTypeCount) * kCommButtonSize);
  std::string negative = whole;
  // Byte 3 is the top byte of the first little-endian count, so this sets its sign bit and makes
  // the count negative.
  negative[3] = char(0x80);
  std::string huge = whole;
  // Byte 6 is the third byte of the second count. With 0x7f there the count exceeds eight million,
  // far more records than the stream holds.
  huge[6] = char(0x7f);
  // The cuts fall inside the head, inside the second page and one byte before the end, so each
  // part of the reader meets a short stream.
  const std::string cases[] = {whole.substr(0, 3), whole.substr(0, 8 + kCommPageSize + 10),
                               whole.substr(0, whole.size() - 1), negative, huge};
  for (const std::string& bytes : cases) {
    TCommButtonMenu m;
    std::istringstream in(bytes);
    try {
      // The name passed here is used only to be shown in brackets in the error text; the good file
      // below is loaded without one.
      m.Load(in, "interface\\CommButtons.dat");
      ADD_FAILURE() << "no error for " << bytes.size() << " bytes";
    } catch (const foundation::Exception& e) {
      EXPECT_STREQ(e.what(), "Stream read error (interface\\CommButtons.dat)");
    }
  }
  TCommButtonMenu m;
  std::istringstream in(whole);
  m.Load(in);
  EXPECT_EQ(m.PageCount(), 2);
  EXPECT_EQ(m.ButtonCount(), world::IconTypeCount);
  // Base comes back as stored, still counted from 1: the page at position 1 builds on the one at
  // position 0.
  EXPECT_EQ(m.GetPage(1)->Base, 1);
  EXPECT_EQ(m.GetButton(242)->Command, 242);
}

// ---- Replacements ---------------------------------------------------------------------

TEST_F(CommPanelTest, ButtonsAreReplacedByTheUnitsSituation) {
  using namespace world;
  TCommButtonMenu m;
  m.Buttons = icon_buttons();
  TKQBuilding lab, ext1, ext2, armoury;
  // The added 1 turns a building kind into a druh, here kind 10.
  ext1.druh = 10 + 1;  // weapon laboratory
  ext2.druh = 15 + 1;  // opto-electronics laboratory
  armoury.druh = 4 + 1;
  armoury.narod = 2;
  TKQHuman occupant;
  TKQHuman person;
  person.charge = 2;
  TKQVehicle remote, crane;
  remote.controler = controler_radar;
  crane.zbran = 13;

  // Each setup puts the menu's unit fields into one situation; icon is the button asked for and
  // shown the one expected in its place. Both are positions in the button list. They equal icon
  // numbers only because of how icon_buttons fills the list.
  struct Case {
    const char* name;
    std::function<void()> setup;
    int icon;
    int shown;
  };
  auto building = [&](TKQBuilding& b) {
    m.FCurUnit = &b;
    m.FUnitBuilding = true;
  };
  // The parameters are captured by value because the returned function runs after lab_of has
  // ended, when references to them would dangle. The lab and the building helper outlive the loop,
  // so references to those are fine.
  auto lab_of = [&](int kind, int activity, TKQBuilding* first, TKQBuilding* second) {
    return [&, kind, activity, first, second] {
      lab.druh = std::uint8_t(kind + 1);
      lab.activity = activity;
      lab.exts[1] = first;
      lab.exts[2] = second;
      building(lab);
    };
  };
  // In the lab rows activity goes before extensions: with the same two extensions the second slot
  // shows 202 at activity 26 but 187 at activity 0. When idle, the extension in the asked slot
  // decides, so kind 10 in slot 1 gives 190 and kind 15 in slot 2 gives 187.
  const Case cases[] = {
      {"plain lab, first slot", lab_of(6, 0, nullptr, nullptr), ITG_UpgradeLab1, ITG_UpgradeLab1},
      {"plain lab, second slot", lab_of(6, 0, nullptr, nullptr), ITG_UpgradeLab2, 198},
      {"researching lab", lab_of(7, 26, &ext1, nullptr), ITG_UpgradeLab1, 200},
      {"standing-by lab", lab_of(7, 30, &ext1, nullptr), ITG_UpgradeLab1, 201},
      {"busy lab, second slot", lab_of(8, 26, &ext1, &ext2), ITG_UpgradeLab2, 202},
      {"weapon extension", lab_of(7, 0, &ext1, nullptr), ITG_UpgradeLab1, 190},
      {"once upgraded, second slot", lab_of(7, 0, &ext1, nullptr), ITG_UpgradeLab2, ITG_UpgradeLab2},
      {"opto second extension", lab_of(8, 0, &ext1, &ext2), ITG_UpgradeLab2, 187},
      {"resume while working", lab_of(6, 26, nullptr, nullptr), IT_ActionResume, 200},
      {"resume while standing by", lab_of(6, 30, nullptr, nullptr), IT_ActionResume, IT_ActionResume},
      {"Arabian armoury", [&] { building(armoury); }, IT_CP_AmericanSniper, 152},
      {"exit with occupants",
       [&] {
         // Occupants are counted from index 1. The armoury keeps this one in the artefact rows
         // below, because only the menu's fields are reset between rows.
         armoury.nuvnitr = 1;
         armoury.uvnitr[1] = &occupant;
         building(armoury);
       },
       IT_ExitBuilding, 43},
      {"artefact slot 2", [&] { building(armoury), m.ArtifactList = {0, 218, 0}; }, IT_UseArtefact2, 218},
      {"empty artefact slot", [&] { building(armoury), m.ArtifactList = {}; }, IT_UseArtefact1, -1},
      {"carried charges",
       [&] {
         m.FCurUnit = &person, m.FCurHuman = &person;
         m.FUnitHuman = true;
       },
       IT_PlaceExp, 19},
      {"remote vehicle leaving", [&] { m.FCurUnit = &remote, m.FUnitVehicle = true; }, IT_ExitVehicle, 203},
      {"crane attack", [&] { m.FCurUnit = &crane, m.FUnitVehicle = true; }, IT_Attack, 38},
      {"crane ground attack", [&] { m.FCurUnit = &crane, m.FUnitVehicle = true; }, IT_AttackGround, 179},
      {"research level up",
       [&] {
         // The lab still has what the last lab row gave it: kind 6, activity 30 and no extensions.
         building(lab);
         fictive_techs[48].res = true;
         fictive_techs[49].enab = true;
       },
       IT_LR_Tech1, IT_LR_Tech1},
      {"no unit", [&] { m.FCurUnit = nullptr; }, ITG_UpgradeLab2, ITG_UpgradeLab2},
  };
  for (const Case& c : cases) {
    // Without this reset a flag from one row would make the next row's unit count as two kinds at
    // once, for instance as building and person.
    m.FCurUnit = nullptr;
    m.FCurHuman = nullptr;
    m.FUnitBuilding = m.FUnitHuman = m.FUnitVehicle = m.FUnitInside = m.FUnitInsideBuilding = false;
    c.setup();
    EXPECT_EQ(m.HandleButtonOverrides(c.icon), c.shown) << c.name;
  }
  // A position past the list gives -1, the same answer as an empty artefact slot.
  EXPECT_EQ(m.HandleButtonOverrides(5000), -1);
}

// Materials are counted from index 1, and the cost text prints them in this order.
void set_material(world::tdefbuilding& d, int crates, int oil, int vev) {
  d.material[1] = crates;
  d.material[2] = oil;
  d.material[3] = vev;
}

TEST_F(CommPanelTest, CostLinesOfBuildingsRebuildsAndUpgrades) {
  using namespace world;
  // The text opens with a full stop because it is made to follow another sentence.
  // GetBuildingCostHint returns it that way, while GetBuildingHint replaces the opening with a
  // line break and puts the cost in brackets.
  foundation::Lang.LangData.push_back({TID_ui_comm_bt_cost, u". Cost: %d, %d, %d"});
  auto& defs = defbuildings.buildings;
  // Depot (kind 0) and bunker (32) of nation 1, an armoury (4) that becomes barracks (5).
  defs[1].nation = 1, set_material(defs[1], 10, 20, 0);
  defs[33].nation = 1, set_material(defs[33], 50, 0, 5);
  // The upgrade target is a kind, not an index: 5 leads to defs[6]. The upgrade hint must
  // therefore show 7, 8, 9 and not the armoury's own 30, 0, 0.
  defs[5].nation = 1, defs[5].upgraded_to = 5, set_material(defs[5], 30, 0, 0);
  defs[6].nation = 1, set_material(defs[6], 7, 8, 9);
  for (auto& d : defs)
    if (d.nation == 0) d.upgraded_to = -1;
  TKQHuman worker;
  worker.narod = 1;
  TKQBuilding armoury;
  armoury.druh = 5;
  armoury.narod = 1;
  TKQHuman stranger;
  stranger.narod = 2;
  ActiveUnit = &armoury;
  // The second row asks for a nation 1 depot with a unit of nation 2, and the third for an icon
  // that builds nothing. Both must give an empty hint.
  const std::pair<int, const TKQUnit*> keys[] = {{IT_B_Depot, &worker},  {IT_B_Depot, &stranger},
                                                {IT_Move, &worker},     {IT_UpgradeArmory, &worker},
                                                {IT_B_Bunker, &worker}};
  const std::u16string want[] = {u"\r(Cost: 10, 20, 0)", u"", u"", u"\r(Cost: 7, 8, 9)", u"\r(Cost: 50, 0, 5)"};
  for (std::size_t i = 0; i < std::size(keys); ++i)
    EXPECT_EQ(GetBuildingHint(keys[i].first, keys[i].second), want[i]) << i;
  // The arguments are kind and nation. Kind 32 is defined for nation 1 only, so nation 3 gets no
  // text.
  EXPECT_EQ(GetBuildingCostHint(32, 1), u". Cost: 50, 0, 5");
  EXPECT_EQ(GetBuildingCostHint(32, 3), u"");
}

// ---- Clicks -----------------------------------------------------------------------------

TEST_F(CommPanelTest, ClicksSendIconActionsOpenPagesAndGoBack) {
  TCommButtonMenu m;
  m.Buttons = icon_buttons();
  TCommButton build;
  build.Command = world::ITG_Build;
  // Next is a page position plus one, so 2 opens the page at position 1.
  build.Next = 2;  // the build page
  // The record lands at position 243, right after the icons, which is why the vehicle page below
  // names it as 244.
  m.Buttons.push_back(build);
  m.Buttons[world::IT_Move].CommandStr = "fast";
  m.Pages = {page(world::TT_Vehicle, 0, {{0, world::IT_Move + 1}, {1, 244}}),
             page(world::TT_IG_Build, 0, {{0, world::IT_B_Depot + 1}, {8, 1}})};
  world::TKQVehicle v;
  world::ActiveUnit = &v;
  m.FMainTech = world::TT_Vehicle;
  m.NewTechType(world::TT_Vehicle, false);
  ASSERT_EQ(m.Cells[0].half[0].button, world::IT_Move);

  // The click adds the left button to the shift state it sends, then must restore the global. Ctrl
  // is set so that both effects can be told apart.
  ShiftState = ssCtrl;
  m.CommButtonClick(world::IT_Move);
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].key, 0xBB00u + world::IT_Move);
  EXPECT_EQ(sent()[0].shift & ssLeft, ssLeft);
  EXPECT_EQ(CommPanelButton_CommandStr, "fast");
  EXPECT_EQ(ShiftState, ssCtrl);  // given back

  m.CommButtonClick(243);  // opens the build page
  EXPECT_EQ(m.ActiveTech(), world::TT_IG_Build);
  // The way back is kept as text, page keys each closed by a semicolon. Opening the sub-menu
  // records the page that was left.
  EXPECT_EQ(m.PageOrders(), "9;");
  EXPECT_EQ(m.Cells[0].half[0].button, world::IT_B_Depot);
  // An order given from a sub-menu closes it: the key is sent, the unit's main page returns and
  // the list of pages is emptied.
  m.CommButtonClick(world::IT_B_Depot);  // the order, then the unit's page again
  EXPECT_EQ(sent().back().key, 0xBB00u + world::IT_B_Depot);
  EXPECT_EQ(m.ActiveTech(), world::TT_Vehicle);
  EXPECT_EQ(m.PageOrders(), "");

  // A cancel button goes back one page; with nothing to go back to it does nothing.
  m.FPageOrders = "12;51;";
  m.CommButtonClick(world::IT_IconGroupCancel);
  EXPECT_EQ(m.ActiveTech(), 12);
  // The way back is read from the front: 12 is taken and 51 remains for the next cancel.
  EXPECT_EQ(m.PageOrders(), "51;");
  m.FPageOrders.clear();
  m.CommButtonClick(world::IT_IconGroupCancel2);
  EXPECT_EQ(m.ActiveTech(), 12);
  // Still the two orders from above, so neither opening a page nor cancelling sends a key.
  EXPECT_EQ(sent().size(), 2u);

  // A sub-menu opened with Shift sends nothing once Shift is up.
  m.FWithShift = true;
  m.CommButtonClick(world::IT_Move);
  EXPECT_EQ(sent().size(), 2u);
}

TEST_F(CommPanelTest, ShortcutKeysClickTheirCell) {
  // Language texts mark the key with an asterisk, where GetShortcut is given a bar. The text must
  // be in place before NewTechType, which works out the hints while it fills the cells.
  foundation::Lang.LangData.push_back({1, u"*Move"});
  TCommButtonMenu m;
  m.Buttons = icon_buttons();
  m.Buttons[world::IT_Move].LangID = 1;
  m.Pages = {page(world::TT_Vehicle, 0, {{0, world::IT_Move + 1}, {1, world::IT_Stop + 1}})};
  world::TKQVehicle v;
  world::ActiveUnit = &v;
  m.FMainTech = world::TT_Vehicle;
  m.NewTechType(world::TT_Vehicle, false);
  EXPECT_EQ(m.Cells[0].half[0].hint, u"[M] Move");
  EXPECT_EQ(m.Cells[0].half[0].shortcut, u'M');
  // Key 0 must match nothing, because a cell without a shortcut holds 0 as well.
  EXPECT_FALSE(m.TestShortcuts(0));
  EXPECT_FALSE(m.TestShortcuts(u'S'));  // no text, no key
  EXPECT_TRUE(m.TestShortcuts(u'M'));
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].key, 0xBB00u + world::IT_Move);

  // Forced keys follow the cell, so the second cell answers to W although its text marks M. The
  // page is shown again because shortcuts are stored in the cells and do not follow the switch by
  // themselves.
  CommPanelForceShortcuts = true;
  m.Buttons[world::IT_Stop].LangID = 1;
  m.NewTechType(world::TT_Vehicle, false);
  EXPECT_TRUE(m.TestShortcuts(u'W'));  // the second cell's forced key
  EXPECT_EQ(sent().back().key, 0xBB00u + world::IT_Stop);
}

// The same page is shown twice, in the normal state and while a target is awaited, since button
// states are worked out only when a page is filled.
TEST_F(CommPanelTest, CommandModeHidesAllButStop) {
  TCommButtonMenu m;
  m.Buttons = icon_buttons();
  m.Pages = {page(world::TT_Vehicle, 0, {{0, world::IT_Move + 1}, {1, world::IT_Stop + 1}, {2, world::IT_SelfDestruction + 1}})};
  world::TKQVehicle v;
  world::ActiveUnit = &v;
  m.FMainTech = world::TT_Vehicle;
  m.NewTechType(world::TT_Vehicle, false);
  EXPECT_EQ(m.Cells[0].half[0].state.State, TIconStateState::Normal);
  EXPECT_EQ(m.Cells[2].half[0].state.State, TIconStateState::Hidden);  // self-destruction: by the rules only
  // The cursor state is global, so it is put back right after the page is shown. The cells keep
  // the states worked out meanwhile, and the checks below read those.
  SetCursorState(CursorState_WaitForTarget);
  m.NewTechType(world::TT_Vehicle, false);
  SetCursorState(CursorState_Normal);
  EXPECT_EQ(m.Cells[0].half[0].state.State, TIconStateState::Hidden);
  EXPECT_EQ(m.Cells[1].half[0].state.State, TIconStateState::Normal);
}

// ---- The game's own file ------------------------------------------------------------------

TEST_F(CommPanelTest, TheGamesFileHasAPageForEveryUnitKind) {
  const std::string archive = zarn_testing::scenario_data_archive();
  const std::string saved_dir = platform::game_dir();
  // The directory has to be set before the archives are opened, as they are looked up under it.
  // The old directory and archive are kept for the end of the test.
  platform::set_game_dir(std::filesystem::path(archive).parent_path().string());
  auto saved_pak = std::move(foundation::GamePak);
  foundation::PakInit();
  foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", "", "Data1");
  // This creates the global ButtonMenu, which everything below reads.
  CommPanelInit();
  world::InitGameUIDef();
  ASSERT_NE(ButtonMenu, nullptr);
  const TCommButtonMenu& m = *ButtonMenu;
  EXPECT_GE(m.ButtonCount(), kCommFixedButtons);

  // The command of a unit kind's page at a cell, for the American row.
  auto command_at = [&](int key, int cell, int half = 0) {
    const int p = m.GetPageWithID(key);
    TCommGrid g;
    if (p < 0 || !m.BuildButtons(p, g)) return -2;
    const int v = g[std::size_t(CommGridIndex(1, cell, half))];
    return v < 1 ? -1 : m.GetButton(v - 1)->Command;
  };
  using namespace world;
  struct Case {
    int key, cell, half, command;
  };
  // Half 1 is the second button of a shared cell, as in the last cell of the vehicle page. A
  // command of -1 demands that the page exists but leaves that cell empty.
  const Case cases[] = {
      {TT_Human, 0, 0, IT_Move},           {TT_Soldier, 0, 0, IT_Move},
      {TT_Soldier, 6, 0, IT_PlaceExp},     {TT_Sniper, 4, 0, IT_SpaceShifting},
      {TT_Engineer, 3, 0, ITG_Build},      {TT_ApemanEngineer, 6, 0, -1},
      {TT_Mechanic, 3, 0, IT_RepairVehicle}, {TT_Scientist, 3, 0, IT_Heal},
      {TT_Vehicle, 3, 0, IT_AttackGround}, {TT_Vehicle, 8, 1, IT_Unlink},
      {TT_Depot, 6, 0, IT_ExitBuilding},   {TT_Warehouse, 0, 0, ITG_DepotTransport},
      {TT_Factory, 0, 0, IT_ConstructVehicle}, {TT_Armoury, 1, 0, IT_CP_AmericanSniper},
      {TT_Barracks, 8, 0, -1},             {TT_FinalLab, 0, 0, ITG_UpgradeLab1},
      {TT_Bunker, 2, 0, IT_PlaceWeapon},   {TT_BWorks, 4, 1, IT_RebuildToTurret},
      {TT_RemoteControlTower, 0, 0, IT_CT_Link}, {TT_FE_Laser, 6, 0, IT_ExitBuilding},
      {TT_IG_Build, 8, 0, IT_IconGroupCancel}, {TT_IG_BasicResearch, 6, 0, IT_LR_Tech1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(command_at(c.key, c.cell, c.half), c.command) << int(c.key) << " cell " << c.cell;

  // The fixed records and the sub-menus they open.
  const std::pair<int, int> fixed[] = {{43, IT_EverybodyExit}, {150, IT_CP_AmericanSniper}, {179, ITG_VehBuild},
                                       {186, ITG_OptoResearch1}, {198, ITG_LabBasicResearch}, {200, IT_ActionPause},
                                       {204, IT_Unlink}, {215, IT_CancelPlaceWeapon}, {216, IT_UseArtefact1},
                                       {230, IT_UseArtefact15}, {233, IT_ActionCancel}, {126, IT_LR_Tech2}};
  // The replacement rules pick records by position, for example 43 for an occupied building's
  // exit, 179 for a crane's ground attack and 198 for a plain lab's second slot. The file must
  // keep these records in place or the panel would show other buttons.
  for (auto [pos, command] : fixed) EXPECT_EQ(m.GetButton(pos)->Command, command) << pos;
  for (int b = 0; b < m.ButtonCount(); ++b) {
    const TCommButton& r = *m.GetButton(b);
    // The range check comes first because the command is then used as an index into IconNames.
    // Icons without a group open no page, so their Next is not looked at.
    if (r.Command >= IconTypeCount || IconNames[r.Command].IconGroup == TT_None) continue;
    ASSERT_NE(m.GetPage(r.Next - 1), nullptr) << r.Name;
    // The page is reached by position but must carry the ID its icon's group expects, so a page
    // that was moved without updating Next is caught here.
    EXPECT_EQ(m.GetPage(r.Next - 1)->ID, IconNames[r.Command].IconGroup) << r.Name;
  }
  // Buttons.txt gave every icon its picture.
  EXPECT_EQ(IconNames[IT_Move].BtnimIdx, IT_Move);
  EXPECT_EQ(IconNames[IT_RESEARCH_CUSTOM].BtnimIdx, IT_RESEARCH_CUSTOM);
  EXPECT_EQ(IconNames[IT_Move].X, 0);

  // The panel and the interface definitions go first, while the test's own archive is still open;
  // the saved archive and directory return after that.
  CommPanelFree();
  world::ResetGameUIDef();
  foundation::GamePak = std::move(saved_pak);
  platform::set_game_dir(saved_dir);
}

}  // namespace
