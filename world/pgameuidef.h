// Interface definitions (module PGameUIDef): the vocabulary that the command
// panel, the availability rules, the info panel and the face builder share.
//
// An icon (`IconType`, 0..242) is one command the player can give: a plain
// order (IT_), a building to raise (IT_B_), a research (IT_LR_, its
// technology in `LabTech`), a change of profession (IT_CP_), a laboratory
// upgrade (IT_Lab), a factory extension (IT_FE_) or a sub-menu (ITG_, the
// group it opens in `IconGroup`).  A technology type (`TechType`) is a unit
// kind or an icon group; the kinds form a tree through `Link` (a warehouse
// is a depot is a building), which IsSubTypeOf walks.
//
// `IconNames` holds one record per icon, found by icon type and never by
// position; its `State` is the icon's availability for the selected unit,
// rewritten every frame, and the cell rectangle and picture index come from
// Interface\Buttons.txt (InitGameUIDef):
//
//   <cell 1..9> <half 0 whole | 1 left | 2 right> <picture index> <icon name>
//
// one line per icon, the name running to the end of the line and matched
// without regard to case.  `TechNames` is constant; for an icon-group row
// its `Icons` are the icons of the group's sub-menu.
//
// The same module serves the client, the mission editor and the dedicated
// server; only the last two fail a consistency check when a type without a
// row is looked up.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "world/udatstr_units.h"

namespace world {

// X(identifier) for each icon type, in value order.
#define ZARN_ICON_TYPES(X)                                                                          \
  X(IT_IconGroupCancel) X(IT_IconGroupCancel2) X(IT_Move) X(IT_Stop) X(IT_FortStop) X(IT_Attack)    \
  X(IT_AttackGround) X(IT_AttackPrior) X(IT_AttackNo) X(IT_ExitVehicle) X(IT_Free) X(IT_Hold)       \
  X(IT_StandGround) X(IT_SleepOn) X(IT_SleepOff) X(IT_NormalGrenades) X(IT_SpaceShifting)           \
  X(IT_TimeShifting) X(IT_Walk) X(IT_Crawl) X(IT_PlaceDelayedCharge) X(IT_PlaceExp) X(IT_FireExp)  \
  X(IT_RepairVehicle) X(IT_RecycleVehicle) X(IT_DismantleBuilding) X(IT_Heal) X(IT_Tame)            \
  X(IT_TameAr) X(IT_Pacifist) X(IT_Dumb) X(IT_Harakir) X(IT_Berserk) X(IT_Hack) X(IT_Infect)        \
  X(IT_Contaminate) X(IT_PlaceTeleportExit) X(IT_PlaceTeleportExit2) X(IT_RepairBuilding)           \
  X(IT_CraneRepairBuilding) X(IT_PlaceSecurityLaser) X(IT_PlaceHiddenCamera) X(IT_Destruct)         \
  X(IT_UpgradeBuilding) X(IT_UpgradeArmory) X(IT_EverybodyExit) X(IT_ExitBuilding)                  \
  X(IT_ConstructVehicle) X(IT_SabreOn) X(IT_CarabineOn) X(IT_SelfDestruction) X(IT_CargoUnload)     \
  X(IT_CargoUnload2) X(IT_PutDown) X(IT_Speed) X(IT_SelectionUndo) X(IT_SelectionRedo)              \
  X(IT_B_Depot) X(IT_B_WorkShop) X(IT_B_Armoury) X(IT_B_BasicLab) X(IT_B_RemoteCT)                  \
  X(IT_B_Teleport) X(IT_B_PowerPlantSolar) X(IT_B_PowerPlantOil) X(IT_B_PowerPlantDodireza)         \
  X(IT_B_OilDrillingTower) X(IT_B_DodirezaMine) X(IT_B_BWorks) X(IT_B_Bunker) X(IT_B_Turret)        \
  X(IT_BuildBehemoth) X(IT_RebuildToBunker) X(IT_RebuildToTurret) X(IT_LR_First) X(IT_LR_SolPow)    \
  X(IT_LR_SolEng) X(IT_LR_OilPow) X(IT_LR_OilEng) X(IT_LR_ApeLang) X(IT_LR_ApePsych)               \
  X(IT_LR_ApeAgres) X(IT_LR_ApeNeural) X(IT_LR_ApeBrain) X(IT_LR_StimDrugs) X(IT_LR_Radar)         \
  X(IT_LR_MatDet) X(IT_LR_BioDet) X(IT_LR_MatPred) X(IT_LR_LasSight) X(IT_LR_Soporific)            \
  X(IT_LR_Laser) X(IT_LR_LasDouble) X(IT_LR_RemCont) X(IT_LR_RemCharge) X(IT_LR_PartInvis)         \
  X(IT_LR_HidCam) X(IT_LR_VevDet) X(IT_LR_VevLoc) X(IT_LR_VevPow) X(IT_LR_VevEng) X(IT_LR_Behemoth) \
  X(IT_LR_Artifact) X(IT_LR_VevFiss) X(IT_LR_VevImpl) X(IT_LR_VevContam) X(IT_LR_TauRad)           \
  X(IT_LR_SpacAnom) X(IT_LR_TauField) X(IT_LR_Lapser) X(IT_LR_LimTeleport) X(IT_LR_TargTeleport)   \
  X(IT_LR_AI) X(IT_LR_AdvAI) X(IT_LR_Virus) X(IT_LR_AdvChassis) X(IT_LR_Flame) X(IT_LR_Gatling)    \
  X(IT_LR_Gun) X(IT_LR_AdvMet) X(IT_LR_Rocket) X(IT_LR_AdvRocket) X(IT_LR_Mortar) X(IT_LR_Explos)  \
  X(IT_LR_SelfDest) X(IT_LR_Bazooka) X(IT_LR_Tech1) X(IT_LR_Tech2) X(IT_LR_Tech3) X(IT_LR_Weap1)   \
  X(IT_LR_Weap2) X(IT_LR_Weap3) X(IT_LR_Vev1) X(IT_LR_Vev2) X(IT_LR_Vev3) X(IT_LR_Comp1)           \
  X(IT_LR_Comp2) X(IT_LR_Comp3) X(IT_LR_Opto1) X(IT_LR_Opto2) X(IT_LR_Opto3) X(IT_LR_ST1)          \
  X(IT_LR_ST2) X(IT_LR_ST3) X(IT_LR_Bio1) X(IT_LR_Bio2) X(IT_LR_Bio3) X(IT_LR_Last)                \
  X(IT_CP_Soldier) X(IT_CP_Mechanic) X(IT_CP_Scientist) X(IT_CP_Engineer) X(IT_CP_AmericanSniper)  \
  X(IT_CP_RussianBazooker) X(IT_CP_ArabianMortarer) X(IT_CP_Kamikaze) X(IT_CP_SoldierF)           \
  X(IT_CP_MechanicF) X(IT_CP_ScientistF) X(IT_CP_EngineerF) X(IT_LabWeapon) X(IT_LabDodireza)     \
  X(IT_LabComputer) X(IT_LabBio) X(IT_LabSpace) X(IT_LabOpto) X(IT_FE_Track) X(IT_FE_Gun)          \
  X(IT_FE_Rocket) X(IT_FE_NonCombat) X(IT_FE_Radar) X(IT_FE_Dodireza) X(IT_FE_Radio)               \
  X(IT_FE_Stitching) X(IT_FE_Computer) X(IT_FE_Laser) X(IT_TransportCans) X(IT_TransportOil)       \
  X(IT_TransportVev) X(IT_Transport1) X(IT_Transport2) X(IT_TransportStop) X(ITG_UpgradeLab1)      \
  X(ITG_UpgradeLab2) X(ITG_OptoResearch1) X(ITG_OptoResearch2) X(ITG_BioResearch1)                 \
  X(ITG_BioResearch2) X(ITG_WeaponResearch1) X(ITG_WeaponResearch2) X(ITG_TimeResearch1)           \
  X(ITG_TimeResearch2) X(ITG_CompResearch1) X(ITG_CompResearch2) X(ITG_VevResearch1)               \
  X(ITG_VevResearch2) X(ITG_Transport) X(ITG_VehTransport) X(ITG_DepotTransport) X(ITG_Infect)     \
  X(ITG_Build) X(ITG_VehBuild) X(ITG_BuildResources) X(ITG_BuildMine) X(ITG_Build_Fortification)   \
  X(ITG_FactoryAddExtension) X(ITG_LabBasicResearch) X(ITG_ReplaceWeapon) X(IT_ActionPause)        \
  X(IT_ActionResume) X(IT_ActionCancel) X(IT_Link) X(IT_Unlink) X(IT_CT_Link) X(IT_CT_Unlink)      \
  X(IT_MakeInvisible) X(IT_PlaceWeapon) X(IT_PlaceWeapon2) X(IT_CancelPlaceWeapon)                 \
  X(IT_UseArtefact1) X(IT_UseArtefact2) X(IT_UseArtefact3) X(IT_UseArtefact4) X(IT_UseArtefact5)   \
  X(IT_UseArtefact6) X(IT_UseArtefact7) X(IT_UseArtefact8) X(IT_UseArtefact9) X(IT_UseArtefact10)  \
  X(IT_UseArtefact11) X(IT_UseArtefact12) X(IT_UseArtefact13) X(IT_UseArtefact14)                  \
  X(IT_UseArtefact15) X(IT_Patrol) X(IT_Patrol2) X(IT_LinkToBase) X(IT_Bury) X(IT_Maintenance)     \
  X(IT_B_CUSTOM) X(IT_PROF_CUSTOM) X(IT_LUA_CUSTOM) X(IT_RESEARCH_CUSTOM)

#define ZARN_ICON_ENUM(id) id,
enum IconType : std::uint8_t { ZARN_ICON_TYPES(ZARN_ICON_ENUM) IT_ICONTYPE_END };
#undef ZARN_ICON_ENUM
inline constexpr int IconTypeCount = IT_ICONTYPE_END;  // 243
static_assert(IT_Patrol == 234 && IT_RESEARCH_CUSTOM == 242);

enum TechType : std::uint8_t {
  TT_None, TT_Human, TT_Soldier, TT_Sniper, TT_Bazooker, TT_Mechanic, TT_Scientist, TT_Engineer,
  TT_ApemanEngineer, TT_Vehicle, TT_Building, TT_Noble, TT_Depot, TT_Warehouse, TT_Workshop,
  TT_Factory, TT_Armoury, TT_Barracks, TT_BasicLab, TT_UpgrLab, TT_FinalLab, TT_PowerPlant,
  TT_PowerPlantSolar, TT_PowerPlantOil, TT_PowerPlantDodireza, TT_Mine, TT_OilDrillingTower,
  TT_DodirezaMine, TT_Fortification, TT_BWorks, TT_Bunker, TT_Turret, TT_RemoteControlTower,
  TT_Radar, TT_Teleport, TT_SecurityLaser, TT_Fort, TT_FactoryExt, TT_Alien, TT_Eon, TT_Behemoth,
  TT_FE_Track, TT_FE_Gun, TT_FE_Rocket, TT_FE_NonCombat, TT_FE_Radar, TT_FE_Dodireza, TT_FE_Radio,
  TT_FE_Solar, TT_FE_Computer, TT_FE_Laser, TT_IG_Build, TT_IG_Transport, TT_IG_VehTransport,
  TT_IG_DepotTransport, TT_IG_UpgradeLab, TT_IG_BasicResearch, TT_IG_OptoResearch,
  TT_IG_BioResearch, TT_IG_WeaponResearch, TT_IG_TimeResearch, TT_IG_CompResearch,
  TT_IG_VevResearch, TT_IG_BuildResources, TT_IG_BuildFort, TT_IG_FactoryAddExt,
  TT_IG_ReplaceWeapon, TT_All, TT_TECHTYPES_END, TT_ROOT, TT_INVALID
};
inline constexpr int TechTypeCount = TT_TECHTYPES_END;  // 68: the rows of TechNames
static_assert(TT_TECHTYPES_END == 68 && TT_INVALID == 70);

inline constexpr int OptionTypeCount = OT_OPTIONTYPE_END;  // 13 (OptionType: world/udatstr_units.h)

using TIconSet = std::bitset<IconTypeCount>;
using TOptionSet = std::bitset<OptionTypeCount>;

// Hidden: not offered; Normal: usable; Disabled: greyed with a reason;
// Invented: a research whose technology is researched already.
enum class TIconStateState : std::uint8_t { Hidden, Normal, Disabled, Invented };

struct TIconState {
  TIconStateState State = TIconStateState::Hidden;
  std::u16string DisReason;  // why a Disabled button is greyed; empty otherwise
  bool Pressed = false;      // shown pushed in (toggles such as hold/free, sleep)
};

// The state builders of the availability rules; each sets only the fields
// it names.
void Bool2IS(TIconState& s, bool b);             // Normal or Hidden; not pressed
void Bool2ISP(TIconState& s, bool b, bool p);    // Normal or Hidden; pressed = p
void Bool2ISR(TIconState& s, bool b, bool r);    // Normal when both hold, else Hidden

struct TIconName {
  IconType Icon = IT_IconGroupCancel;
  std::int32_t LabTech = 0;  // the technology this button researches, 0 for none
  std::string Name;          // the key of Buttons.txt
  TIconState State;          // availability for the selected unit, this frame
  std::int32_t X = 0, Y = 0, W = 0, H = 0;  // cell rectangle in pixels (Buttons.txt)
  TechType IconGroup = TT_None;  // the group an ITG_ icon opens
  std::int32_t Hint = 0;         // language text of the tooltip, 0 for none
  std::int32_t HintReq = 0;      // language text naming a research's missing requirement
  std::int32_t BtnimIdx = 0;     // picture in the interface's button image (Buttons.txt)
};

struct TTechName {
  TechType Tech = TT_None;
  std::string Name;  // also the file-name stem of the kind's face pictures
  TechType Link = TT_ROOT;  // parent in the tree
  TIconSet Icons;           // icon groups: the icons of the sub-menu
  TIconSet PrivateIcons;
  TOptionSet Options;
};

extern std::array<TIconName, IconTypeCount> IconNames;
extern const std::array<TTechName, TechTypeCount> TechNames;

// Language texts named by the tables.
inline constexpr std::int32_t TID_Other_SpeedBar = 756;

// ---- Lookups ---------------------------------------------------------------------

// Positions in the tables; -1 when the type has no row.  In the mission
// editor (UseEditor) or with UIDefStrictLookups (the dedicated server sets
// it) a type without a row fails the module's consistency check instead.
extern bool UIDefStrictLookups;
int GetIconTypeIndex(int it);
int GetTechTypeIndex(int tt);
// The first icon whose Name equals `name` regardless of case; -1 for none.
int GetIconIndexFromName(std::string_view name);

// The technology an icon researches (0 for none), and the research icon of
// technology 1..72.
std::int32_t IT2Tech(int icon);
IconType Tech2IT(std::int32_t tech);
// The building kind of a construction, laboratory-upgrade or factory-
// extension icon; -1 for another icon, or the error "Icon IT_xxx is not
// building" when `exception_when_not_found`.
std::int32_t IT2Bud(int it, bool exception_when_not_found);

// Whether `tt` is `base` or lies below it in the tree; nothing is below TT_ROOT.
bool IsSubTypeOf(int tt, int base);

// The technology type of a unit kind; TT_None when none applies.
TechType GetUnitTechType2(bool is_vehicle, bool is_person, bool is_building,
                          std::int32_t building_kind, std::int32_t person_class);
TechType GetUnitTechType(const TKQUnit* unit);
std::int32_t GetUnitTechType2_PANX(bool is_vehicle, bool is_person, bool is_building,
                                   std::int32_t building_kind, std::int32_t person_class);
std::int32_t GetUnitTechType_PANX(const TKQUnit* unit);

// Whether the group that group icon `it` opens holds an icon (2..242) that is
// Normal or Disabled ("enabled"), or Normal, Disabled or Invented ("visible").
bool IconGroupEnabled(int it);
bool IconGroupVisible(int it);

// ---- Buttons.txt ----------------------------------------------------------------

// Reads Interface\Buttons.txt through the game layers into IconNames.  A
// missing file or a line without its three numbers raises an error naming
// the file (and the line).
void InitGameUIDef();
// The same over the text of a file called `name` (tests, tools).
void ReadButtonsText(std::string_view name, std::string_view text);

// The cell rectangle of Buttons.txt for cell 1..9 and half mode 0..2.
struct TCellRect {
  std::int32_t X, Y, W, H;
};
TCellRect ButtonCellRect(std::int32_t cell, std::int32_t half);

// Puts every runtime field of IconNames (State, rectangle, picture) back to
// its start value.
void ResetGameUIDef();

}  // namespace world
