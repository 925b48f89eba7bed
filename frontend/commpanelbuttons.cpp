/*
 * Runs the nine-cell command panel: it picks a page for the current unit, works out what the cells
 * show and turns clicks and shortcut keys into game commands. CommPanelIdle drives it by calling
 * NewTechType, which describes the unit, merges the page with its bases, fills Cells and hands
 * them to the PANX elements. Filling a cell and clicking it both pass through
 * HandleButtonOverrides, so the picture and the action follow the same replacement rules. The
 * state lives in the single ButtonMenu object and a few globals, and CommPanelInit must run before
 * the panel does anything.
 */
#include "frontend/commpanelbuttons.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "foundation/exception.h"
#include "foundation/plang.h"
#include "foundation/serrorhelper.h"
#include "foundation/sfilehandler.h"
#include "foundation/text.h"
#include "frontend/game_scroll.h"
#include "frontend/slua.h"
#include "frontend/u_commstates.h"
#include "frontend/u_keys.h"
#include "frontend/u_sel_lists.h"
#include "media/ugamesound.h"
#include "render/panx_buttons.h"
#include "render/panx_desktop.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ubases.h"
#include "world/ugameinit_game.h"
#include "world/ulookups.h"

extern "C" {
#include <lua.h>
}
#include "world/upredicates.h"

namespace frontend {

using world::TIconState;
using world::TIconStateState;

// Owned by this module: CommPanelInit makes it and CommPanelFree deletes it. It is null in
// between, so users test it first.
TCommButtonMenu* ButtonMenu = nullptr;
// 0-based position of the page chosen last, -1 when there is none.
int CurrentComButtonPage = -1;
// Nation of the unit itself, even when it sits in a vehicle or building of another nation.
std::uint8_t CurrentComButtonNation = 0;
// Text of the button clicked last, stored before its key is sent so that the key's handler can
// read it.
std::string CommPanelButton_CommandStr;
bool CommPanelForceShortcuts = false;
bool BuildingHasSniper = false, BuildingHasBazooka = false;
// Registry number of the sprite-map pair for a cell; 0 marks a cell without one.
std::array<std::int32_t, kCommCells> PANX_CommButtons{};
// Receiver of the encoded command. A null pointer here turns the sending off, and the click goes
// on without it.
void (*CommPanelSendKey)(std::uint32_t& key, TShiftState shift) = &GameKeyDown;

namespace {

constexpr const char* kFileName = "interface\\CommButtons.dat";

// Activities and kinds the replacements look at.
constexpr std::int32_t kActConstructing = 23;
constexpr std::int32_t kActResearching = 26;
constexpr std::int32_t kActStandingBy = 30;
constexpr std::int32_t kActWaitingForWeapon = 37;
constexpr std::int32_t kClassSniper = 5, kClassBazooker = 9;

}  // namespace

// ---- Pages and grids ---------------------------------------------------------------

void TCommButtonMenu::Load(std::istream& in, std::string_view name) {
  // Emptied first, so a file that the reader refuses leaves an empty menu and not the previous
  // one.
  Pages.clear();
  Buttons.clear();
  ReadCommButtons(in, name, Pages, Buttons);
}

const TCommButtonPage* TCommButtonMenu::GetPage(int index) const {
  return index >= 0 && index < PageCount() ? &Pages[std::size_t(index)] : nullptr;
}

const TCommButton* TCommButtonMenu::GetButton(int index) const {
  return index >= 0 && index < ButtonCount() ? &Buttons[std::size_t(index)] : nullptr;
}

// With duplicate IDs the first page in file order wins.
int TCommButtonMenu::GetPageWithID(int id) const {
  for (int i = 0; i < PageCount(); ++i)
    if (Pages[std::size_t(i)].ID == id) return i;
  return -1;
}

bool TCommButtonMenu::BuildButtons(int index, TCommGrid& result) const {
  // The chain from the page up to its first ancestor; a page met twice or a
  // base outside the file makes the whole page bad.
  std::vector<int> chain;
  // Guards against a chain of bases that loops, which would otherwise never end.
  std::vector<bool> seen(Pages.size(), false);
  for (int i = index;;) {
    if (!GetPage(i) || seen[std::size_t(i)]) return false;
    seen[std::size_t(i)] = true;
    chain.push_back(i);
    const int base = Pages[std::size_t(i)].Base;
    if (base == 0) break;
    i = base - 1;
  }
  // Written only once the chain has proved good; on a false return the caller's grid is untouched.
  result.fill(0);
  // Goes from the farthest base down to the page itself, so the nearer page wins. Where the base
  // holds 12, an own entry of 0 keeps 12, -1 empties the place and 30 replaces it.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const TCommGrid& own = Pages[std::size_t(*it)].Buttons;
    for (std::size_t k = 0; k < own.size(); ++k) {
      if (own[k] == -1)
        result[k] = 0;
      else if (own[k] > 0)
        result[k] = own[k];
    }
  }
  return true;
}

// ---- Shortcuts, states and costs ---------------------------------------------------------

std::u16string GetShortcut(std::u16string_view v, int cell, std::uint16_t& shortcut) {
  // Returns the hint without its "|" mark and gives the key through `shortcut`, 0 for none.
  // "At|tack" becomes "[T] Attack" with key T.
  shortcut = 0;
  const std::size_t p = v.find(u'|');
  std::u16string hint(v);
  char16_t letter = 0;
  bool follows = false;
  if (p != std::u16string_view::npos) {
    const auto closing = [](char16_t open) -> char16_t {
      return open == u'(' ? u')' : open == u'[' ? u']' : open == u'{' ? u'}' : 0;
    };
    // A marked letter in matching brackets is dropped with them, provided text follows: "(|A)
    // Attack" becomes "[A] Attack". In "Attack (|A)" nothing follows the bracket, so just the mark
    // goes and the result is "[A] Attack (A)".
    const bool bracketed = p > 0 && closing(v[p - 1]) != 0 && p + 2 < v.size() &&
                           v[p + 2] == closing(v[p - 1]) && p + 3 < v.size();
    if (bracketed)
      hint = std::u16string(v.substr(0, p - 1)) + std::u16string(v.substr(p + 3));
    else
      hint.erase(p, 1);
    letter = p + 1 < v.size() ? v[p + 1] : 0;
    // A mark before the very last character yields no shortcut unless shortcuts are forced:
    // "Attac|k" is shown as plain "Attack".
    follows = p + 2 < v.size();
  }
  if ((follows || CommPanelForceShortcuts) && !hint.empty()) {
    char16_t s = foundation::to_upper_wide(letter);
    // The forced letter depends on the cell and not on the text, so it replaces whatever the hint
    // marked.
    if (CommPanelForceShortcuts && cell >= 0 && cell < kCommCells) s = char16_t(ForcedShortcuts[std::size_t(cell)]);
    if (s != 0) {
      // Taking out a leading bracket group leaves its space behind, which would double the one
      // after "] ".
      if (hint.front() == u' ') hint.erase(0, 1);
      hint = u"[" + std::u16string(1, s) + u"] " + hint;
      shortcut = s;
    }
  }
  return hint;
}

void Tech2ISH_PANX(int tech, int side, bool plus, TIconState& result, int reason) {
  // Hidden is the answer for whatever falls through: no unit, a technology outside 1..200, a side
  // outside 0..8, or one neither researched nor enabled. The state passed in is overwritten.
  result.State = TIconStateState::Hidden;
  if (!plus || tech < 1 || tech > 200 || side < 0 || side > 8) return;
  const world::ttech& t = world::techs[tech][side];
  if (t.res) {
    result.State = TIconStateState::Normal;
  } else if (t.enab) {
    result.State = TIconStateState::Disabled;
    // The reason is a language text number; below 1 the button is greyed without an explanation.
    result.DisReason = reason >= 1 ? foundation::LangGetString(reason) : std::u16string();
  }
}

namespace {

std::u16string cost_text(const world::tcost& c) {
  return foundation::LangGetString(TID_ui_comm_bt_cost, c[1], c[2], c[3]);
}

}  // namespace

namespace {

// The component chosen in construction list l (1..5), 0 for none.
std::int32_t chosen(int l) {
  // List positions are 1-based and 0 means no choice. The position is checked against both the
  // filled length and the array's size before it is used as an index.
  const std::int32_t i = SeznamI[std::size_t(l)];
  return i >= 1 && i <= SeznamN[std::size_t(l)] && i <= kConstrListSize ? Seznam[std::size_t(l)][std::size_t(i)].i : 0;
}

// Drops the two leading characters of the cost text, for hints that put the cost on a line of its
// own. Text of two characters or fewer becomes empty.
std::u16string without_two(std::u16string text) { return text.size() > 2 ? text.substr(2) : std::u16string(); }

}  // namespace

std::u16string GetVehicleCostHint() {
  world::tcost c;
  // The component from list 4 goes after the result argument, out of line with the first three.
  world::cena_vozidla(chosen(1), chosen(2), chosen(3), c, chosen(4));
  return without_two(cost_text(c));
}

std::u16string GetPlaceWeaponCostHint() {
  world::tcost c;
  // The weapon comes from list 5 here, and the other three components are passed as zero, so the
  // vehicle lists play no part.
  world::cena_vozidla(0, 0, 0, c, chosen(5));
  return without_two(cost_text(c));
}

std::u16string GetBuildingCostHint(int kind, int nation) {
  // 0 means that this nation has no such building, and the hint is then empty.
  const std::int32_t d = world::try_find_building(kind, nation);
  if (d == 0) return {};
  world::tcost c;
  world::cena_budovy(d, c);
  return cost_text(c);
}

std::u16string GetBuildingHint(int it, const world::TKQUnit* unit) {
  using namespace world;
  std::u16string text;
  const TKQUnit* active = ActiveUnit;
  if ((it == IT_RebuildToBunker || it == IT_RebuildToTurret) && active) {
    const std::int32_t d = try_find_building(it == IT_RebuildToBunker ? 32 : 33, active->narod);
    if (d != 0) {
      tcost c;
      cena_budovy(d, c);
      TMaterial back;
      // A rebuild is shown at its net price: what dismantling the old building returns is taken
      // off for each of the three materials. A cost of 40 with 15 returned reads 25.
      GetMaterialFromDismantlement(*active, back, RebuildRatio);
      for (int m = 1; m <= 3; ++m) c[m] -= back[m];
      text = cost_text(c);
    }
  } else if (const std::int32_t kind = IT2Bud(it, false); kind >= 0) {
    if (unit) text = GetBuildingCostHint(kind, unit->narod);
  } else if ((it == IT_UpgradeBuilding || it == IT_UpgradeArmory) && as_building(active)) {
    // The upgrade price is that of the kind the building turns into; -1 in the table means there
    // is no further kind. The kind number is checked against the table before the lookup.
    const TKQBuilding* b = as_building(active);
    if (b->druh < defbuildings.buildings.size() && defbuildings.buildings[b->druh].upgraded_to != -1)
      text = GetBuildingCostHint(defbuildings.buildings[b->druh].upgraded_to, b->narod);
  }
  // GetBuildingCostHint passes the text on uncut, so a leading ". " is removed here before the
  // brackets go round it.
  if (text.size() > 2 && text.compare(0, 2, u". ") == 0) text.erase(0, 2);
  return text.empty() ? text : u"\r(" + text + u")";
}

TShiftState CommMakeShiftState(bool left_mouse, bool double_click) {
  // Mouse button 0 stands for left and 1 for right.
  return render::MakeShiftState(left_mouse ? 0 : 1, double_click);
}

namespace {

// Key 16 is the shift key. Without a desktop the answer is no.
bool shift_down() { return render::PANXDesktop && render::PANXDesktop->GetKey(16); }

// Both tests read the fictive table, not the real `techs`, and answer no for ids outside 1..200.
bool tech_researched(int id) { return id >= 1 && id <= 200 && world::fictive_techs[id].res; }
bool tech_enabled(int id) { return id >= 1 && id <= 200 && world::fictive_techs[id].enab; }

// The building the panel acts for: the shifted preview building while one
// is shown, else the current unit.
world::TKQBuilding* shifted_building(world::TKQUnit* cur) {
  // The preview counts as a building only when both pointers name the same object; a preview of
  // another unit falls through to the current one.
  if (world::fictive_unit && world::fictive_unit == world::fictive_building) return world::fictive_building;
  return world::as_building(cur);
}

// -1 matches no building kind, so callers can compare the result without testing for null.
std::int32_t kind_of(const world::TKQBuilding* b) { return b ? world::building_kind(b->druh) : -1; }

std::int32_t class_of(const world::TKQUnit* u) {
  // 0 for a null unit or one that is not a person.
  const world::TKQHuman* h = world::as_human(u);
  return h ? h->povolani : 0;
}

}  // namespace

// ---- Replacements --------------------------------------------------------------------

int TCommButtonMenu::override_fixed(int index, const TCommButton& b) {
  using namespace world;
  // `cmd` stays that of the button in the file even after `index` changes, so the rules below do
  // not feed each other; where two apply, the later one wins.
  const int cmd = b.Command;
  const bool in_building = FUnitBuilding || FUnitInsideBuilding;
  TKQBuilding* bld = in_building ? as_building(FCurUnit) : nullptr;
  // `bld` is the real building, `shifted` may be the preview that stands for it after the queued
  // orders. Rules about activity and weapon look at the second one.
  TKQBuilding* shifted = in_building ? shifted_building(FCurUnit) : nullptr;
  const std::int32_t kind = kind_of(bld);
  if (FUnitHuman && !FUnitInside && cmd == IT_PlaceExp && FCurHuman && FCurHuman->charge > 0) index = 19;
  // The rules from here on need a building, either selected or around the person.
  if (!bld) return index;
  if (cmd == IT_ActionResume && (!shifted || shifted->activity != kActStandingBy)) index = 200;
  // Waiting for a weapon is tested first, so it wins over a weapon already mounted: 215 before
  // 214.
  if (cmd == IT_PlaceWeapon && shifted) index = shifted->activity == kActWaitingForWeapon ? 215 : shifted->zbran != 0 ? 214 : index;
  if ((kind == 4 || kind == 5) && (cmd == IT_CP_AmericanSniper || cmd == IT_CP_RussianBazooker ||
                                   cmd == IT_CP_ArabianMortarer || cmd == IT_CP_Kamikaze)) {
    // Indexed by nation. Nation 0 keeps its button, nation 2 gets 152; a higher number is kept out
    // by the test below.
    const int by_nation[4] = {index, 150, 152, 151};
    if (bld->narod <= 3) index = by_nation[bld->narod];
  }
  if ((kind == 4 || kind == 5 || kind == 31) && bld->nuvnitr > 0 && (cmd == IT_SpaceShifting || cmd == IT_FireExp)) {
    bool sniper = false, bazooker = false;
    auto look = [&](const TKQUnit* u) {
      sniper = sniper || class_of(u) == kClassSniper;
      bazooker = bazooker || class_of(u) == kClassBazooker;
    };
    // Kind 31 is judged by its first occupant. The other two kinds are judged by the active
    // person, or by the occupants when no person is active; that list is 1-based and read up to
    // 16.
    if (kind == 31)
      look(bld->uvnitr[1]);
    else if (as_human(ActiveUnit))
      look(ActiveUnit);
    else
      for (int i = 1; i <= std::min<int>(bld->nuvnitr, 16); ++i) look(bld->uvnitr[i]);
    // With both classes among the occupants the bazooker wins: the sniper's button needs his
    // absence.
    if (cmd == IT_SpaceShifting && sniper && !bazooker) index = 10;
    if (cmd == IT_FireExp && bazooker) index = 14;
  }
  // With shift held, cancelling concerns the queue, so the button changes to 233 during
  // construction or to 232 when a queued task exists.
  if ((kind == 2 || kind == 3) && cmd == IT_ActionCancel && FLastShift) {
    const bool constructing = ActiveUnit && ActiveUnit->activity == kActConstructing;
    if (constructing)
      index = 233;
    else if (CommPanelShiftedTaskExists())
      index = 232;
  }
  if (cmd == ITG_ReplaceWeapon && shifted && shifted->activity == kActWaitingForWeapon) index = 215;
  if (cmd >= IT_UseArtefact1 && cmd <= IT_UseArtefact3) {
    // DoArtifacts must have filled the list for this building. An empty slot gives -1, which
    // leaves the place without a button.
    const std::uint16_t slot = ArtifactList[std::size_t(cmd - IT_UseArtefact1)];
    index = slot == 0 ? -1 : slot;
  }
  return index;
}

namespace {

// The first and second laboratory-upgrade slots.
int lab_slot(int index, int slot, const world::TKQBuilding* lab) {
  if (!lab) return index;
  // A laboratory at work shows its research controls in place of the upgrades: slot 1 gets 201
  // while standing by and 200 while researching, slot 2 gets 202 in both cases.
  if (lab->activity == kActResearching || lab->activity == kActStandingBy)
    return slot == 1 ? (lab->activity == kActStandingBy ? 201 : 200) : 202;
  // Kind 6 keeps its first slot and shows 198 in the second; kind 7 has its first extension and
  // keeps the second slot.
  const std::int32_t kind = kind_of(lab);
  if (slot == 1 && kind == 6) return index;
  if (slot == 2 && kind == 6) return 198;
  if (slot == 2 && kind == 7) return index;
  const world::TKQBuilding* ext = lab->exts[slot];
  // Extensions 10..15: weapon, dodireza, computer, biological, space-time, opto.
  static constexpr int kFirst[6] = {190, 196, 194, 188, 192, 186};
  static constexpr int kSecond[6] = {191, 197, 195, 189, 193, 187};
  const std::int32_t ek = kind_of(ext);
  // A missing extension has kind -1 and ends here too, with the button unchanged. Kind 12 passes
  // and gives 194 in slot 1 or 195 in slot 2.
  if (ek < 10 || ek > 15) return index;
  return slot == 1 ? kFirst[ek - 10] : kSecond[ek - 10];
}

}  // namespace

int TCommButtonMenu::override_result(int index) {
  using namespace world;
  // Looks at the button that override_fixed chose, not the one in the file. Here the first rule
  // that applies returns, so the order of the tests sets their priority.
  const TCommButton* b = GetButton(index);
  if (!b) return -1;
  const int cmd = b->Command;
  const bool in_building = FUnitBuilding || FUnitInsideBuilding;
  TKQBuilding* bld = in_building ? as_building(FCurUnit) : nullptr;
  if (cmd == IT_PlaceExp && FUnitHuman && FCurHuman && FCurHuman->charge > 0) return 18;
  // The person's way out and the building's own are different buttons: 44 for someone inside, 43
  // for a selected building with occupants.
  if (cmd == IT_EverybodyExit && !FUnitBuilding && FUnitInsideBuilding) return 44;
  if (cmd == IT_ExitBuilding && FUnitBuilding && bld && bld->nuvnitr > 0) return 43;
  // Needs both answers: class 17 is open to the unit while class 8 is not.
  if (cmd == IT_CP_ArabianMortarer && CommPanelCanChangeProfTo(*this, 17) && !CommPanelCanChangeProfTo(*this, 8))
    return 153;
  if (cmd == ITG_UpgradeLab1) return lab_slot(index, 1, bld);
  if (cmd == ITG_UpgradeLab2) return lab_slot(index, 2, bld);
  static constexpr int kLevelOne[7] = {IT_LR_Tech1, IT_LR_Weap1, IT_LR_Vev1, IT_LR_Comp1,
                                       IT_LR_Opto1, IT_LR_ST1,   IT_LR_Bio1};
  for (int i = 0; i < 7; ++i) {
    for (int level = 0; level < 2; ++level) {
      const int t = 48 + 3 * i + level;
      if (cmd == kLevelOne[i] + level && tech_researched(t) && tech_enabled(t + 1)) return cmd;
    }
  }
  TKQVehicle* veh = FUnitVehicle ? as_vehicle(FCurUnit) : nullptr;
  if (veh) {
    const std::int32_t base = unit_base_weapon(*veh);
    // Radar control is tested before the weapon groups, and it depends on whether a remote driver
    // is connected.
    if (veh->controler == controler_radar) {
      const bool driver = GetRemoteDriver(*veh) != nullptr;
      if (cmd == IT_Unlink && !driver) return 203;
      if (cmd == IT_ExitVehicle) return driver ? 204 : 203;
    }
    if (base == 31) {
      if (cmd == IT_Attack) return 205;
      if (cmd == IT_AttackGround) return 206;
    } else if (base == 13 || base == 52) {
      if (cmd == IT_Attack) return 38;
      if (cmd == IT_AttackGround) return 179;
    } else if (cmd == IT_AttackGround && is_cargo_weapon(veh->zbran)) {
      return 175;
    }
  }
  // Reached by vehicles and people for whom no earlier rule returned.
  if ((FUnitVehicle || FUnitHuman) && FLastShift && cmd == IT_Stop && CommPanelShiftedTaskExists())
    return 232;
  return index;
}

int TCommButtonMenu::HandleButtonOverrides(int index) {
  const TCommButton* b = GetButton(index);
  if (!b) return -1;
  // Commands beyond the icon types, and a panel without a unit, take no replacement.
  if (b->Command >= world::IconTypeCount || !FCurUnit) return index;
  // Two passes: the first works from the file's button, the second from its outcome. A position
  // outside the file after either one becomes -1, which callers treat as no button.
  index = override_fixed(index, *b);
  if (!GetButton(index)) return -1;
  const int shown = override_result(index);
  return GetButton(shown) ? shown : -1;
}

// ---- Showing a page --------------------------------------------------------------------

void TCommButtonMenu::describe_unit() {
  using namespace world;
  // Order of choice: the preview while shift is held, then the active unit, then a selected unit
  // of the player's own side. A foreign selection leaves the panel without a current unit.
  TKQUnit* u = nullptr;
  if (FLastShift && fictive_unit)
    u = fictive_unit;
  else if (ActiveUnit)
    u = ActiveUnit;
  else if (SelectedUnit && SelectedUnit->strana == ktery_hrac)
    u = SelectedUnit;
  FCurUnit = u;
  FCurHuman = as_human(u);
  TKQUnit* container = FCurHuman ? FCurHuman->jeuvnitr.get() : nullptr;
  // A person inside something is as ready as the thing around him.
  FCurUnitReady = u && unit_ready(container ? *container : *u);
  FUnitNation = u ? u->narod : 0;
  FUnitSide = u ? u->strana : 0;
  FUnitHuman = FCurHuman != nullptr;
  FUnitVehicle = as_vehicle(u) != nullptr;
  FUnitBuilding = as_building(u) != nullptr;
  FUnitInside = container != nullptr;
  FUnitInsideBuilding = as_building(container) != nullptr;
  FUnitInsideVehicle = as_vehicle(container) != nullptr;
  // These four flags are taken before the container is put in place, so they describe the person's
  // nation.
  FUnitNature = FUnitNation == 0;
  FUnitAmer = FUnitNation == 1;
  FUnitArab = FUnitNation == 2;
  FUnitRus = FUnitNation == 3;
  CurrentComButtonNation = FUnitNation;
  // From here FCurUnit, FUnitNation and FUnitSide mean the container, while FCurHuman and the kind
  // flags still mean the person. A soldier in a bunker thus has FUnitHuman and FUnitInsideBuilding
  // set, with the bunker as FCurUnit.
  if (container) {
    FCurUnit = container;
    FUnitNation = container->narod;
    FUnitSide = container->strana;
  }
}

void TCommButtonMenu::GetButtonState_Engineer(int id, TIconState& s) {
  CommPanelRule_Engineer(*this, id, s);
}
void TCommButtonMenu::GetButtonState_Human(int id, TIconState& s) {
  CommPanelRule_Human(*this, id, s);
}
void TCommButtonMenu::GetButtonState_Vehicle(int id, TIconState& s) {
  CommPanelRule_Vehicle(*this, id, s);
}
void TCommButtonMenu::GetButtonState_Building(int id, TIconState& s) {
  CommPanelRule_Building(*this, id, s);
}

TIconState TCommButtonMenu::button_state(const TCommButton& b) {
  using namespace world;
  // Starts from Normal and lets the later steps override the earlier ones, so their order matters.
  TIconState s;
  s.State = TIconStateState::Normal;
  // While the cursor waits for a target, the panel is reduced to the two stop buttons.
  if (GetCursorState() != CursorState_Normal) {
    if (b.Command != IT_Stop && b.Command != IT_FortStop) s.State = TIconStateState::Hidden;
    return s;
  }
  // Hidden at first; the rules for the unit's kind further down get the state and may change it.
  if (b.Command == IT_SelfDestruction || b.Command == IT_Unlink) s.State = TIconStateState::Hidden;
  if (b.Command == IT_AttackPrior || b.Command == IT_AttackNo) {
    const TKQUnit* sel = SelectedUnit;
    // Attitudes are read from the player's side towards the selected unit's side. Anything but a
    // friend can be given a target priority.
    const bool hostile = sel && attitudes[ktery_hrac][sel->strana] != attitude_friend;
    s.State = hostile ? TIconStateState::Normal : TIconStateState::Hidden;
    if (hostile) {
      // The stored value presses at most one of the pair: 0 or more the first, -2 or less the
      // second, and -1 neither.
      const std::int16_t n = sel->Nevhodnost_cile[ktery_hrac];
      s.Pressed = b.Command == IT_AttackPrior ? n >= 0 : n < -1;
    }
  }
  if (b.Command == IT_Bury)
    s.State = SelectedUnit && SelectedUnit->DeadUnit ? TIconStateState::Normal : TIconStateState::Hidden;
  // Replaces the state found so far, since Tech2ISH_PANX begins with Hidden.
  if (b.TechReq != 0) Tech2ISH_PANX(b.TechReq, ktery_hrac, FCurUnit != nullptr, s, b.LangReqID);
  if (FCurUnit && b.Command < IconTypeCount) {
    // Buildings are tested first because a person inside one has FUnitHuman set as well; in
    // another order he would get the rules for open ground.
    if (FUnitBuilding || FUnitInsideBuilding)
      GetButtonState_Building(b.Command, s);
    else if (FUnitVehicle)
      GetButtonState_Vehicle(b.Command, s);
    else if (FUnitHuman)
      GetButtonState_Human(b.Command, s);
  }
  // Comes after the unit's rules, so the laboratory check works on the state they left.
  if (b.LabTech != 0 && (FUnitBuilding || FUnitInsideBuilding))
    CommPanelValidTech(b.LabTech, ktery_hrac, FUnitNation, s, FCurUnit);
  return s;
}

std::u16string TCommButtonMenu::cell_hint(const TCommButton& b, const TIconState& s, int cell, std::uint16_t& key) {
  using namespace world;
  // The shortcut is put in front before the extra lines are added, so costs and reasons cannot
  // disturb the search for the mark.
  std::u16string hint = GetShortcut(b.LangID ? foundation::LangGetString(b.LangID) : std::u16string(), cell, key);
  auto add_line = [&](const std::u16string& line) {
    if (!line.empty()) hint += u"\r(" + line + u")";
  };
  if (b.Command == IT_ConstructVehicle) add_line(GetVehicleCostHint());
  if (b.Command == IT_PlaceWeapon || b.Command == IT_PlaceWeapon2) add_line(GetPlaceWeaponCostHint());
  if (s.State == TIconStateState::Disabled) add_line(s.DisReason);
  if (FCurUnit) hint += GetBuildingHint(b.Command, FCurUnit);
  return hint;
}

namespace {

// The grid row of a nation; a nation the file has no row for uses nature's.
int grid_row(int nation) { return nation >= 0 && nation < kCommNations ? nation : 0; }

}  // namespace

void TCommButtonMenu::fill_half(const TCommGrid& grid, int cell, int half, bool visible) {
  // Grid entries are 1-based; a value of 3 is the button at position 2.
  const int value = grid[std::size_t(CommGridIndex(grid_row(FUnitNation), cell, half))];
  TCommCell& c = Cells[std::size_t(cell)];
  if (value < 1) {
    // An empty second half makes the first one fill the whole cell.
    if (half == 1) c.halved = false;
    return;
  }
  if (half == 1) c.halved = true;
  TCommCellButton& out = c.half[std::size_t(half)];
  out = {};
  // Keeps the position from the file and not the replacement, because CommButtonClick applies the
  // replacements itself. Storing the replaced one would run them twice.
  out.tag = value - 1;
  const int index = FCurUnit ? HandleButtonOverrides(value - 1) : value - 1;
  const TCommButton* b = GetButton(index);
  // Without a usable button the cell keeps its tag, but the rest stays at its defaults.
  if (!b || !visible) return;
  out.button = index;
  out.state = button_state(*b);
  out.row = b->BtnIndex;
  out.hint = cell_hint(*b, out.state, cell, out.shortcut);
}

void TCommButtonMenu::fill_cell(const TCommGrid& grid, int cell) {
  TCommCell& c = Cells[std::size_t(cell)];
  const int nation = grid_row(FUnitNation);
  // The first half decides for the whole cell. A selected unit is enough to show it, even when the
  // player does not command that unit.
  c.visible = grid[std::size_t(CommGridIndex(nation, cell, 0))] > 0 && (FCurUnit || world::SelectedUnit);
  c.halved = false;
  c.half = {};
  if (!c.visible) return;
  fill_half(grid, cell, 0, true);
  fill_half(grid, cell, 1, true);
}

void TCommButtonMenu::NewTechType(int new_tech, bool prev_page) {
  // Cleared before the cells are built, since the outcome is reported to Lua at the end.
  FPlaceWeaponVisible = false;
  FConstructVehicleVisible = false;
  FLastShift = shift_down();
  // Remembers the way back, newest first. Going from main page 5 to 72 and then 74 leaves "72;5;";
  // a repaint of the same page or a step back adds nothing.
  if (new_tech != FMainTech && new_tech != FActiveTech && !prev_page)
    FPageOrders = std::to_string(FActiveTech) + ";" + FPageOrders;
  if (new_tech == FMainTech) FPageOrders.clear();
  FActiveTech = new_tech;
  describe_unit();

  int page = -1;
  // On the main page the unit itself may name its page by position; an answer out of range falls
  // back to the key.
  if (FCurUnit && FActiveTech == FMainTech) page = FCurUnit->GetPage();
  // Keys below 70 are looked up by ID, higher ones carry the position: 72 is page 3.
  if (page < 0 || page >= PageCount()) page = FActiveTech < 70 ? GetPageWithID(FActiveTech) : FActiveTech - 69;
  if (!GetPage(page)) page = -1;
  CurrentComButtonPage = page;
  // Has to precede the filling of the cells, which reads the artefact slots.
  if (FUnitBuilding || FUnitInsideBuilding) DoArtifacts();

  TCommGrid grid;
  // Cells are refilled and shown only when the page exists and its chain of bases is sound.
  if (page >= 0 && BuildButtons(page, grid)) {
    for (int cell = 0; cell < kCommCells; ++cell) fill_cell(grid, cell);
    ShowCells();
  }
  if (LUAScript)
    LUAScript->ToLua(std::string("FROMKQ_INFO_COMMCOMBO_VISIBLITY(") + (FPlaceWeaponVisible ? "true" : "false") +
                     "," + (FConstructVehicleVisible ? "true" : "false") + ");");
}

void TCommButtonMenu::PrevMenu() {
  if (FPageOrders.empty()) return;
  const std::size_t semi = FPageOrders.find(';');
  // From "72;5;" this takes 72 and leaves "5;" for the next step back.
  const std::string key = FPageOrders.substr(0, semi);
  FPageOrders.erase(0, semi == std::string::npos ? std::string::npos : semi + 1);
  // The second argument keeps the page being left out of the history; otherwise two pages would
  // lead back to each other forever.
  NewTechType(std::atoi(key.c_str()), true);
}

void TCommButtonMenu::DoArtifacts() {
  using namespace world;
  // Emptied up front, so a building without artefacts does not inherit the slots of the previous
  // one.
  ArtifactList = {};
  const TKQBuilding* b = shifted_building(FCurUnit);
  if (!b) return;
  const std::int32_t kind = kind_of(b);
  const bool lab = kind >= 6 && kind <= 8;
  std::size_t used = 0;
  for (int k = 1; k <= 15 && used < ArtifactList.size(); ++k) {
    const tartuse& a = artifact_use[ktery_hrac][k];
    // A positive `lab` names one building by number, 0 means any laboratory (kinds 6 to 8), and a
    // negative one asks for an extension. -12 wants an extension of kind 12: in the first place
    // for kinds 7 and 8, or in the second for kind 8.
    bool applies = a.lab == b->cislo;
    if (!applies && lab && a.lab == 0) applies = true;
    if (!applies && lab && a.lab < 0) {
      const std::int32_t want = -a.lab;
      applies = (kind >= 7 && kind_of(b->exts[1]) == want) || (kind == 8 && kind_of(b->exts[2]) == want);
    }
    // Stores a button position: artefact 3 becomes 218. Further artefacts are left out once the
    // slots are full.
    if (applies && a.state != 0) ArtifactList[used++] = std::uint16_t(215 + k);
  }
}

// ---- Clicks and keys ---------------------------------------------------------------------

void TCommButtonMenu::CommButtonClick(int bid) {
  // The global shift state is swapped for the length of the click, because the code it calls may
  // read it. Both ways out put it back.
  const TShiftState remembered = ShiftState;
  ShiftState = CommMakeShiftState(true, false);
  const bool shift = (ShiftState & ssShift) != 0;
  // Replacements are worked out anew, so the click follows the unit's state now and not at the
  // last repaint.
  const TCommButton* b = GetButton(HandleButtonOverrides(bid));
  if (!b) {
    ShiftState = remembered;
    return;
  }
  // Commands 0, 1 and 3 get the cancelling sound.
  media::PlayEffect(b->Command < 2 || b->Command == 3 ? "Effects\\Interface\\cancel.wav"
                                                             : "Effects\\Interface\\funkce.wav");
  if (b->Next != 0) {
    if (const TCommButtonPage* next = GetPage(b->Next - 1)) {
      // NewTechType expects the page's key, while `Next` holds its 1-based position.
      const std::uint16_t id = next->ID;
      NewTechType(id, false);
      // Marks a sub-menu opened under shift. Once shift is released its commands are no longer
      // sent, and CommPanelIdle goes back to the main page.
      if (shift) FWithShift = true;
    }
  } else if (b->Command <= 1) {
    PrevMenu();
  } else if (b->Command < world::IconTypeCount && !(FWithShift && !shift)) {
    CommPanelButton_CommandStr = b->CommandStr;
    // Kept in a variable because the receiver takes the key by reference and may change it.
    std::uint32_t key = EncodeIconAction(std::uint8_t(b->Command));
    if (CommPanelSendKey) CommPanelSendKey(key, ShiftState);
    // A command given from a sub-menu returns the panel to the main page, which also clears the
    // history.
    NewTechType(FMainTech, false);
  }
  ShiftState = remembered;
}

render::TPANX_SpriteMapButtons* CommPanelPair(int cell) {
  if (cell < 0 || cell >= kCommCells || PANX_CommButtons[std::size_t(cell)] == 0) return nullptr;
  // The cast gives null when the registry has no such element or holds one of another type, so a
  // stale number does no harm.
  return dynamic_cast<render::TPANX_SpriteMapButtons*>(
      render::PANX_Registry.GetElement(PANX_CommButtons[std::size_t(cell)]));
}

bool TCommButtonMenu::TestShortcuts(std::uint16_t key) {
  // Buttons without a shortcut store 0 and would otherwise match.
  if (key == 0) return false;
  for (int cell = 0; cell < kCommCells; ++cell) {
    const TCommCell& c = Cells[std::size_t(cell)];
    if (!c.visible) continue;
    for (int half = 0; half < (c.halved ? 2 : 1); ++half) {
      const TCommCellButton& hb = c.half[std::size_t(half)];
      if (hb.button < 0 || hb.shortcut != key || hb.state.State == TIconStateState::Hidden) continue;
      render::TPANX_SpriteMapButtons* pair = CommPanelPair(cell);
      render::TPANX_SpriteMapButton* button = pair ? pair->getButton(half) : nullptr;
      // The element is pressed just when the cell has one; the command below goes out either way.
      if (button) {
        button->DoMouseDown(0, 0, 0);
        button->DoMouseUp(0, 0, 0);
      }
      // The click can rebuild Cells under `hb`, so nothing may be read from it afterwards;
      // returning at once also lets the first match win.
      CommButtonClick(hb.tag);
      return true;
    }
  }
  return false;
}

// ---- The PANX cells ----------------------------------------------------------------------

namespace {

void show_button(render::TPANX_SpriteMapButton* e, const TCommCellButton& hb) {
  if (!e) return;
  if (hb.button < 0) {
    e->SetVisible(false);
    return;
  }
  // Pictures of a row: P per column of the sprite map, five columns a group.
  const render::TPANX_Texture& t = e->FTextures[0];
  // 0 for a texture without animation or with no height, and the row is then used as it stands,
  // which also avoids dividing by zero.
  const int per_column = t.Anim.Animated && t.Anim.H > 0 && t.Height > 0 ? t.Height / t.Anim.H : 0;
  int row = hb.row, groups = 0;
  if (per_column > 0) {
    // Rows past the end of a column continue in the next group. With 20 pictures a column, row 45
    // becomes group 2, row 5, and its columns start at 10.
    groups = row / per_column;
    row %= per_column;
  }
  const int j = 5 * groups;
  const bool invented = hb.state.State == TIconStateState::Invented;
  // In the group starting at 10 these are 11, 12, 14 and 10. A pressed button has 14 in the first
  // place, an invented one 13 in the last.
  e->FIndexs = {std::uint16_t(hb.state.Pressed ? j + 4 : j + 1), std::uint16_t(j + 2), std::uint16_t(j + 4),
                std::uint16_t(invented ? j + 3 : j)};
  e->FRow = std::uint16_t(row);
  // An invented technology does not take clicks either; it differs from a disabled one in its
  // picture.
  e->SetDisabled(hb.state.State == TIconStateState::Disabled || invented);
  e->SetVisible(hb.state.State != TIconStateState::Hidden);
  e->SetHint(hb.hint);
  e->FShortcut = hb.shortcut;
  e->FTag = hb.tag;
  // Looks the menu up at click time and captures nothing, so an element that outlives the menu
  // does nothing when clicked.
  e->FCustomMouseClick = [](std::int32_t tag) {
    if (ButtonMenu) ButtonMenu->CommButtonClick(tag);
  };
}

}  // namespace

void TCommButtonMenu::ShowCells() {
  for (int cell = 0; cell < kCommCells; ++cell) {
    render::TPANX_SpriteMapButtons* pair = CommPanelPair(cell);
    if (!pair) continue;
    const TCommCell& c = Cells[std::size_t(cell)];
    // A cell switched off needs no more than this; its halves are left as they were.
    pair->SetVisible(c.visible);
    if (!c.visible) continue;
    pair->setIsHalf(c.halved);
    show_button(pair->getButton(0), c.half[0]);
    if (c.halved) show_button(pair->getButton(1), c.half[1]);
  }
}

// ---- Module --------------------------------------------------------------------------

void CommPanelInit() {
  // Allows a second call: the old menu goes first, and deleting null is harmless.
  delete ButtonMenu;
  ButtonMenu = new TCommButtonMenu();
  CurrentComButtonPage = -1;
  foundation::TKQStream data = foundation::GetFileData(kFileName);
  // A missing or empty file leaves a menu without pages. The test is needed because the reader
  // raises an error on an empty stream.
  if (!data || data->peek() == std::char_traits<char>::eof()) return;
  ButtonMenu->Load(*data, kFileName);
}

void CommPanelFree() {
  delete ButtonMenu;
  ButtonMenu = nullptr;
  CurrentComButtonPage = -1;
}

// Tells that the menu object exists, even if no page was read into it.
bool CommPanelLoaded() { return ButtonMenu != nullptr; }

namespace {

int current_tech_type() { return CommPanelCurrentTechType(); }

}  // namespace

void CommPanelIdle() {
  if (!ButtonMenu) return;
  TCommButtonMenu& m = *ButtonMenu;
  // A request from the game to repaint the icons; it redraws the page now open and does not change
  // it.
  if (world::ikony_zmeneny) {
    m.NewTechType(m.ActiveTech(), false);
    world::ikony_zmeneny = false;
  }
  const bool shift = shift_down();
  const int tech = current_tech_type();
  // Without shift the panel goes to the unit's main page in four cases: none is set yet, the
  // unit's type changed, the main page is open already, or the sub-menu was opened under shift.
  // Another sub-menu stays open.
  if (!shift && (m.MainTech() == -1 || m.MainTech() != tech || m.MainTech() == m.ActiveTech() || m.WithShift())) {
    m.SetWithShift(false);
    // Set before the call, because NewTechType compares with the main key to clear the history and
    // choose the page.
    m.SetMainTech(tech);
    m.NewTechType(tech, false);
  } else if (!m.WithShift() && shift == m.LastShift()) {
    // Refreshes the open page while shift is as it was at the last build; a sub-menu opened under
    // shift is left alone until release.
    m.NewTechType(m.ActiveTech(), false);
  }
}

// ---- Lua ------------------------------------------------------------------------------

namespace {

// KQ_COMMBUTTON_SETUP(slot, id): the sprite-map pair of cell `slot` (0..8);
// an element number the registry does not hold clears the slot.
int kq_commbutton_setup(lua_State* L) {
  // Exceptions are stopped here and logged, as they must not travel through Lua's C frames.
  try {
    const std::int32_t slot = LUA_ToInt(L, 1);
    const std::int32_t id = LUA_ToInt(L, 2);
    if (slot < 0 || slot >= kCommCells) {
      foundation::SError("KQ_COMMBUTTON_SETUP", "Slot needs to be within 0..8");
      return 0;
    }
    render::TPANX_Element* e = render::PANX_Registry.GetElement(id);
    // An element of another type clears the slot as well, so CommPanelPair finds sprite-map pairs
    // there.
    PANX_CommButtons[std::size_t(slot)] = dynamic_cast<render::TPANX_SpriteMapButtons*>(e) ? id : 0;
  } catch (const std::exception& ex) {
    foundation::SError("KQ_COMMBUTTON_SETUP", ex.what());
  }
  return 0;
}

// KQ_GETICONTYPEINDEX(icon type): the picture index that Buttons.txt gave
// the icon; 0 for an icon type without a record.
int kq_geticontypeindex(lua_State* L) {
  const int i = world::GetIconTypeIndex(LUA_ToInt(L, 1));
  lua_pushinteger(L, i < 0 ? 0 : world::IconNames[std::size_t(i)].BtnimIdx);
  return 1;
}

}  // namespace

void CommPanelRegister() {
  // Does nothing without a script engine, so the engine has to exist before this is called.
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_COMMBUTTON_SETUP", kq_commbutton_setup);
  LUAScript->RegFunc("KQ_GETICONTYPEINDEX", kq_geticontypeindex);
}

}  // namespace frontend
