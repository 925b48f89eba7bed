// The icon actions of game_key_down: a command button pressed becomes an
// order message or a targeting command.
#include <cstdlib>
#include <string>

#include "frontend/artefacticon.h"
#include "frontend/commpanelbuttons.h"
#include "frontend/u_keys.h"
#include "frontend/u_mouse.h"
#include "frontend/u_sel.h"
#include "frontend/u_sel_lists.h"
#include "frontend/u_sel_orders.h"
#include "world/pgameuidef.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/udestroy.h"
#include "world/ugameinit.h"
#include "world/ugameinit_weapons.h"
#include "world/ulookups.h"
#include "world/upredicates.h"

namespace frontend {

namespace {

using namespace world;

// Building kinds in this closed range count as extensions in upgrade_unit, which then acts on the
// building they are attached to.
constexpr std::int32_t kFirstExtension = 9, kLastExtension = 25;
constexpr std::int32_t kBehemothKind = 37;

// The waiting command of a targeting click.
void target(TCommands command) {
  // The next click on the map or on a unit's face hands this command to ProcessCommand, which
  // checks the target and sends the order.
  akt_command = command;
  SetCursorState(CursorState_WaitForTarget);
}

// The command text of the button pressed last read as an integer; `none`
// when it holds none.
std::int32_t command_number(std::int32_t none) {
  const std::string& s = CommPanelButton_CommandStr;
  if (s.empty()) return none;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  // Trailing text is ignored: "12abc" gives 12. Text without leading digits leaves `end` at the
  // start and gives `none`.
  return end == s.c_str() ? none : std::int32_t(v);
}

bool has_upgrade(std::int32_t type) {
  const tdefbuilding* def = building_def(type);
  return def != nullptr && def->upgraded_to != -1;
}

// The unit whose upgrades and constructions the icons mean: the active
// unit; a person's building or vehicle; an extension's main building;
// without an active unit the panel's fictive building.
TKQUnit* upgrade_unit() {
  // The result can be null when there is neither an active unit nor a fictive building; the
  // callers pass it through as_building and test that.
  TKQUnit* u = ActiveUnit;
  if (u == nullptr) return fictive_building;
  if (TKQHuman* h = as_human(u); h != nullptr && h->jeuvnitr.get() != nullptr) return h->jeuvnitr.get();
  if (TKQBuilding* b = as_building(u)) {
    const std::int32_t k = building_kind(*b);
    // exts is counted from 1 here; for an extension its first entry is the building it belongs to.
    if (k >= kFirstExtension && k <= kLastExtension && b->exts[1] != nullptr) return b->exts[1];
  }
  return u;
}

void stop_like(std::uint8_t code, std::uint32_t key, TShiftState shift, bool ctrl, bool sh) {
  gen_msg_single(code, ctrl, sh);
  // The button has no release of its own here, so one is reported at once; with recording on, the
  // "U" line directly follows the "D" line of the press.
  game_key_up(key, shift);
}

// Icons that act with or without an active unit; false for the others.
bool without_unit(std::uint8_t icon, std::uint32_t key, TShiftState shift, bool ctrl, bool sh) {
  switch (icon) {
    case IT_AttackPrior:
    case IT_AttackNo:
      // These two act only on a unit that is selected without being active. True is returned in
      // either case, so do_icon_action stops here even when nothing was sent.
      if (ActiveUnit == nullptr && SelectedUnit != nullptr)
        gen_msg_single_1unit_param(icon == IT_AttackPrior ? '8' : '9', SelectedUnit->cislo, ktery_hrac, sh);
      return true;
    case IT_ExitVehicle: gen_msg_single('U', ctrl, sh); return true;
    case IT_SelfDestruction: stop_like('K', key, shift, ctrl, sh); return true;
    case IT_CargoUnload:
    case IT_CargoUnload2: gen_msg_single('J', ctrl, sh); return true;
    case IT_SelectionUndo: UndoSelection(); return true;
    case IT_SelectionRedo: RedoSelection(); return true;
    case IT_Link: target(com_link); return true;
    case IT_CT_Link: target(com_ct_link); return true;
    case IT_CT_Unlink: target(com_ct_unlink); return true;
    case IT_Unlink:
      gen_msg_single('n', ctrl, sh);
      ActiveUnit = nullptr;
      SetCursorState(CursorState_Normal);
      return true;
    case IT_Bury:
      if (SelectedUnit != nullptr && SelectedUnit->DeadUnit) {
        TKQUnit* dead = SelectedUnit;
        // The global is cleared before the unit is destroyed, so that SelectedUnit does not go on
        // pointing at it while destroy_unit runs or afterwards.
        SelectedUnit = nullptr;
        destroy_unit(dead);
        jednotky_zmeneny = true;
      }
      return true;
    default: return false;
  }
}

TCommands targeting_command(std::uint8_t icon) {
  // com_none means "not a targeting icon" and lets do_icon_action go on to its next test. Several
  // icons may share one command, as the two building repairs do.
  switch (icon) {
    case IT_Move: return com_move;
    case IT_Attack: return com_attack;
    case IT_AttackGround: return com_AttackGround;
    case IT_Heal: return com_heal;
    case IT_RepairVehicle: return com_repair;
    case IT_RecycleVehicle: return com_Recycle;
    case IT_DismantleBuilding: return com_Dismantle;
    case IT_SleepOn: return com_Soporific;
    case IT_SpaceShifting: return com_SpaceShifting;
    case IT_TimeShifting: return com_TimeShifting;
    case IT_PlaceDelayedCharge: return com_place_charge;
    case IT_Infect: return com_Hack;
    case IT_Contaminate: return com_Contaminate;
    case IT_PlaceHiddenCamera: return com_PlaceHiddenCamera;
    case IT_LinkToBase: return com_LinkToBase;
    case IT_RepairBuilding:
    case IT_CraneRepairBuilding: return com_repair_building;
    case IT_TransportCans: return com_transport_cans;
    case IT_TransportOil: return com_transport_oil;
    case IT_TransportVev: return com_transport_vev;
    case IT_Transport1:
    case IT_Transport2: return com_transport_multi;
    default: return com_none;
  }
}

// The single-letter orders of the icons that have one; 0 for the others.
std::uint8_t order_code(std::uint8_t icon) {
  // Codes are message bytes and not all of them are letters. Zero is reserved for "no order", so
  // no icon here may be given the code 0.
  switch (icon) {
    case IT_Free: return 'F';
    case IT_Hold: return 'H';
    case IT_Walk: return 'W';
    case IT_Crawl: return 'C';
    case IT_FireExp: return '*';
    case IT_ExitBuilding: return 'u';
    case IT_SabreOn: return 'z';
    case IT_CarabineOn: return 'Z';
    case IT_PutDown: return 'J';
    case IT_RebuildToBunker: return '2';
    case IT_RebuildToTurret: return '3';
    case IT_TransportStop: return 'y';
    case IT_MakeInvisible: return 'I';
    case IT_Patrol:
    case IT_Patrol2: return '~';
    case IT_EverybodyExit: return 0x90;
    case IT_Maintenance: return 0x8D;
    case IT_ActionCancel:
    case IT_CancelPlaceWeapon: return 'x';
    default: return 0;
  }
}

std::int32_t profession_of(std::uint8_t icon) {
  // Both variants of a profession icon give the same number. Zero means that the icon chooses no
  // profession.
  switch (icon) {
    case IT_CP_Soldier: case IT_CP_SoldierF: return 1;
    case IT_CP_Mechanic: case IT_CP_MechanicF: return 3;
    case IT_CP_Scientist: case IT_CP_ScientistF: return 4;
    case IT_CP_Engineer: case IT_CP_EngineerF: return 2;
    case IT_CP_AmericanSniper: return 5;
    case IT_CP_RussianBazooker: return 9;
    case IT_CP_ArabianMortarer: return 8;
    case IT_CP_Kamikaze: return 17;
    default: return 0;
  }
}

void upgrade(bool sh) {
  // A person looking at a fictive building upgrades that one by its own message. The return comes
  // even if it has no upgrade, so the building the person stands in is not tried instead.
  if (as_human(ActiveUnit) != nullptr && fictive_building != nullptr) {
    if (has_upgrade(fictive_building->druh)) gen_msg_upgrade2(255, sh);
    return;
  }
  if (const TKQBuilding* b = as_building(upgrade_unit()); b != nullptr && has_upgrade(b->druh))
    gen_msg_upgrade(255, false, sh);
}

void construct(bool sh) {
  TKQBuilding* b = Seznamf;
  // The chosen parts are read from Seznamf, so it must be the very building the icons mean;
  // otherwise one building would get the parts picked in another.
  if (b == nullptr || b != as_building(upgrade_unit())) return;
  const std::int32_t k = building_kind(*b);
  // Only kinds 2 and 3 construct, and an impossible combination of chassis, engine, control and
  // weapon sends nothing.
  if ((k == 2 || k == 3) && buildable_vehicle(b->conchassis, b->conengine, b->concontrol, b->conweapon))
    gen_msg_construct(b->conchassis, b->conengine, b->concontrol, b->conweapon, false, sh);
}

void place_weapon(bool ctrl, bool sh) {
  TKQBuilding* b = Seznamf;
  if (b == nullptr || b != as_building(upgrade_unit())) return;
  const std::int32_t k = building_kind(*b);
  if (k == 32 || k == 33) gen_msg_placeweapon(b->conweapon, ctrl, sh);
}

void use_artefact(std::uint8_t icon, bool ctrl, bool sh) {
  // Set first, because both the immediate message and a later targeting click refer to this index.
  // The first artefact icon must map into the second dimension of artifact_use.
  ArtefactIcon = icon - 218;
  const std::int32_t side = ktery_hrac;
  if (side < 0 || side > 8) return;
  // State 2 fires at once with the place 0, 0; a higher state waits for a target; a lower one does
  // nothing beyond setting ArtefactIcon.
  const std::int32_t state = artifact_use[side][ArtefactIcon].state;
  if (state == 2)
    gen_msg_single_xy_param('7', 0, 0, ArtefactIcon, ctrl, sh);
  else if (state > 2)
    target(com_UseArtefact);
}

}  // namespace

// The tests run in a fixed order and the first match ends the call: icons that need no active
// unit, then targeting commands, simple orders, professions, the icon ranges and last the special
// cases. Everything after without_unit may dereference ActiveUnit, because a null one has returned
// by then.
void do_icon_action(std::uint8_t icon, std::uint32_t key, TShiftState shift) {
  ShiftState = shift;
  // Cleared for each icon so that it is true only after the three commands below that set it;
  // those set it after target().
  click_under = false;
  const bool ctrl = (shift & ssCtrl) != 0, sh = (shift & ssShift) != 0;
  if (without_unit(icon, key, shift, ctrl, sh) || ActiveUnit == nullptr) return;

  if (const TCommands c = targeting_command(icon); c != com_none) {
    target(c);
    return;
  }
  if (const std::uint8_t code = order_code(icon); code != 0) {
    gen_msg_single(code, ctrl, sh);
    return;
  }
  if (const std::int32_t p = profession_of(icon); p != 0) {
    gen_msg_chprof(p, ctrl, sh);
    return;
  }
  // The ranges rely on the icon constants being consecutive. IT2Bud turns the icon into a building
  // kind, and false tells game_key_down_Stavba that it is a kind and not a type number.
  if (icon >= IT_B_Depot && icon <= IT_B_Turret) {
    game_key_down_Stavba(IT2Bud(icon, false), false, shift);
    return;
  }
  if (icon >= IT_FE_Track && icon <= IT_FE_Laser) {
    game_key_down_Stavba(IT2Bud(icon, false), false, shift);
    return;
  }
  if (icon >= IT_LabWeapon && icon <= IT_LabOpto) {
    gen_msg_upgrade(IT2Bud(icon, false), false, sh);
    return;
  }
  if (icon >= IT_LR_First && icon <= IT_LR_Last) {
    gen_msg_research(IT2Tech(icon), false, sh);
    return;
  }
  if (icon >= IT_UseArtefact1 && icon <= IT_UseArtefact14) {
    use_artefact(icon, ctrl, sh);
    return;
  }
  switch (icon) {
    case IT_PlaceExp:
      target(com_place_exp);
      click_under = true;
      break;
    case IT_Tame:
      target(com_tame);
      click_under = true;
      break;
    case IT_TameAr:
      target(com_TameAnimal);
      click_under = true;
      break;
    case IT_PlaceTeleportExit:
      // A side with exactly one usable teleport goes straight to placing the exit, with that
      // teleport in cilcislo. On 0 the player first clicks a teleport; ProcessCommand stores it in
      // cilcislo and switches to the placing command.
      cilcislo = IsOnlyOneTeleport(ActiveUnit->strana);
      target(cilcislo != 0 ? com_PlaceTeleportExit : com_SelectTeleport);
      break;
    case IT_PlaceTeleportExit2:
      cilcislo = OnlyOneCanPlaceTeleportExit(ActiveUnit->strana);
      target(cilcislo != 0 ? com_PlaceTeleportExit2 : com_SelectTeleport2);
      break;
    case IT_Stop:
    case IT_FortStop: stop_like('S', key, shift, ctrl, sh); break;
    case IT_StandGround: {
      const std::int32_t side = ActiveUnit->strana;
      const bool hold_free = side >= 0 && side <= 8 && HoldFreeMode[side];
      // With HoldFreeMode on for the side the button toggles: a free unit gets 'H', any other 'F'.
      // With it off the order is 'H' in both cases. The side is range-checked before it indexes
      // the array.
      gen_msg_single(!hold_free || ActiveUnit->freemode ? 'H' : 'F', ctrl, sh);
      break;
    }
    case IT_ActionPause:
    // Pause and resume send the same order, and the modifiers are deliberately not passed on.
    case IT_ActionResume: gen_msg_single('_', false, false); break;
    case IT_UpgradeBuilding:
    case IT_UpgradeArmory: upgrade(sh); break;
    case IT_BuildBehemoth:
      game_key_down_Stavba(kBehemothKind, false, shift);
      // Must follow the call, which sets akt_command to com_build while it prepares the preview.
      akt_command = com_BuildBehemoth;
      break;
    case IT_ConstructVehicle: construct(sh); break;
    case IT_PlaceWeapon:
    case IT_PlaceWeapon2: place_weapon(ctrl, sh); break;
    // Here the button's text is a building type number, not a kind, hence true. Missing numbers
    // become type 0, profession 1 and research 0 in the custom cases.
    case IT_B_CUSTOM: game_key_down_Stavba(command_number(0), true, shift); break;
    case IT_PROF_CUSTOM: gen_msg_chprof(command_number(1), ctrl, sh); break;
    case IT_LUA_CUSTOM: gen_msg_lua_custom(CommPanelButton_CommandStr, ktery_hrac, ctrl, sh); break;
    case IT_RESEARCH_CUSTOM: gen_msg_research(command_number(0), false, sh); break;
    default: break;
  }
}

}  // namespace frontend
