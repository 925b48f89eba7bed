/*
 * Builds the tables of interface icons and technology types at program start, and answers lookups
 * between icons, technologies, building kinds and unit types. The icon table is shared and
 * changeable: the button file gives icons their place, picture and first state, and the Bool2IS
 * family computes later states. The type table is constant and does two jobs, holding a parent
 * link for subtype tests and the set of icons in a group's sub-menu. Group tests join both tables,
 * going from an icon to its group, to the member icons and to their current states.
 */
#include "world/pgameuidef.h"

#include <initializer_list>
#include <utility>

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/pakhelpers.h"
#include "foundation/text.h"
#include "foundation/ufiles.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/upredicates.h"

namespace world {

namespace {

constexpr const char* kModule = "PGameUIDef";

// Turns an entry of the icon list into its identifier as text. The strings are indexed by icon
// number, so they must stay in the order of the enumeration.
#define ZARN_ICON_IDENT(id) #id,
constexpr const char* kIconIdents[IconTypeCount] = {ZARN_ICON_TYPES(ZARN_ICON_IDENT)};
#undef ZARN_ICON_IDENT

// Research icons by technology number 1..72 (index 0 unused).
constexpr IconType kTechIcons[73] = {
    IT_LR_First,       IT_LR_ApeLang,     IT_LR_ApePsych,   IT_LR_ApeNeural, IT_LR_ApeBrain,
    IT_LR_StimDrugs,   IT_LR_Radar,       IT_LR_MatDet,     IT_LR_BioDet,    IT_LR_MatPred,
    IT_LR_Laser,       IT_LR_ApeAgres,    IT_LR_LasSight,   IT_LR_Soporific, IT_LR_LasDouble,
    IT_LR_RemCont,     IT_LR_PartInvis,   IT_LR_HidCam,     IT_LR_RemCharge, IT_LR_VevLoc,
    IT_LR_VevDet,      IT_LR_VevPow,      IT_LR_VevEng,     IT_LR_Behemoth,  IT_LR_Artifact,
    IT_LR_VevFiss,     IT_LR_VevContam,   IT_LR_AdvAI,      IT_LR_TauRad,    IT_LR_SpacAnom,
    IT_LR_TauField,    IT_LR_Lapser,      IT_LR_AI,         IT_LR_Virus,     IT_LR_AdvMet,
    IT_LR_SolPow,      IT_LR_AdvChassis,  IT_LR_LimTeleport, IT_LR_TargTeleport, IT_LR_Gun,
    IT_LR_Rocket,      IT_LR_Mortar,      IT_LR_Explos,     IT_LR_SelfDest,  IT_LR_Bazooka,
    IT_LR_SolEng,      IT_LR_OilPow,      IT_LR_OilEng,     IT_LR_Tech1,     IT_LR_Tech2,
    IT_LR_Tech3,       IT_LR_Weap1,       IT_LR_Weap2,      IT_LR_Weap3,     IT_LR_Vev1,
    IT_LR_Vev2,        IT_LR_Vev3,        IT_LR_Comp1,      IT_LR_Comp2,     IT_LR_Comp3,
    IT_LR_Opto1,       IT_LR_Opto2,       IT_LR_Opto3,      IT_LR_ST1,       IT_LR_ST2,
    IT_LR_ST3,         IT_LR_Bio1,        IT_LR_Bio2,       IT_LR_Bio3,      IT_LR_Gatling,
    IT_LR_Flame,       IT_LR_AdvRocket,   IT_LR_VevImpl};

// Language texts of the tooltips: the plain orders first, the buildings from
// 24, the research requirements at 106..177 in icon order, the rest after.
constexpr std::int32_t kHintReqFirst = 106;
// Inclusive end: 106 + 72 - 1 = 177, so own_hints goes on at 178 after the gap.
constexpr std::int32_t kHintReqLast = kHintReqFirst + 72 - 1;

// These icons take no number in own_hints, so adding or removing one here shifts the numbers of
// the icons that come after it.
bool has_no_hint(int it) {
  switch (it) {
    case IT_NormalGrenades: case IT_Pacifist: case IT_Dumb: case IT_Harakir: case IT_Berserk:
    case IT_PlaceSecurityLaser: case IT_Destruct: case ITG_BuildMine: case IT_LR_First:
    case IT_LR_Last:
      return true;
    default:
      return false;
  }
}

// The icon whose hint text an icon borrows; the icon itself when none.
int hint_owner(int it) {
  // Only one step is followed, so an icon named on the right must own a hint itself; a borrower of
  // a borrower would end up with 0.
  switch (it) {
    case IT_Hack: case ITG_Infect: return IT_Infect;
    case IT_CP_SoldierF: return IT_CP_Soldier;
    case IT_CP_MechanicF: return IT_CP_Mechanic;
    case IT_CP_ScientistF: return IT_CP_Scientist;
    case IT_CP_EngineerF: return IT_CP_Engineer;
    case ITG_VehBuild: return ITG_Build;
    case IT_B_CUSTOM: case IT_PROF_CUSTOM: case IT_LUA_CUSTOM: case IT_RESEARCH_CUSTOM:
      return IT_B_Depot;
    default: return it;
  }
}

// Both ends are markers and not research icons, hence the strict comparisons.
bool is_research(int it) { return it > IT_LR_First && it < IT_LR_Last; }

std::string icon_name(int it) {
  // The names in these cases differ from what the identifier would give. ReadButtonsText finds
  // icons by these names, so changing one cuts the icon off from its line in the button file.
  switch (it) {
    case IT_SpaceShifting: return "SpaceOn";
    case IT_TimeShifting: return "TimeOn";
    case ITG_Build_Fortification: return "BuildFortification";
    case IT_Link: return "LinkToCT";
    case IT_Unlink: return "UnLink";
    case IT_CT_Unlink: return "CT_UnLink";
    case IT_B_CUSTOM: return "Build Custom Building";
    case IT_PROF_CUSTOM: return "Change Profession";
    case IT_LUA_CUSTOM: return "Custom LUA Command";
    case IT_RESEARCH_CUSTOM: return "Custom Research Command";
    case IT_LR_First: case IT_LR_Last: return "";
    default: {
      const std::string_view id = kIconIdents[it];
      // Cuts through the first underscore only: IT_LR_Laser becomes "LR_Laser" and ITG_Build
      // becomes "Build". Without an underscore, npos + 1 wraps to 0 and the whole identifier is
      // kept.
      return std::string(id.substr(id.find('_') + 1));
    }
  }
}

TechType icon_group(int it) {
  switch (it) {
    case ITG_Transport: return TT_IG_Transport;
    case ITG_VehTransport: return TT_IG_VehTransport;
    case ITG_DepotTransport: return TT_IG_DepotTransport;
    case ITG_Build: case ITG_VehBuild: return TT_IG_Build;
    case ITG_BuildResources: return TT_IG_BuildResources;
    case ITG_Build_Fortification: return TT_IG_BuildFort;
    case ITG_FactoryAddExtension: return TT_IG_FactoryAddExt;
    case ITG_ReplaceWeapon: return TT_IG_ReplaceWeapon;
    case ITG_LabBasicResearch: return TT_IG_BasicResearch;
    case ITG_OptoResearch1: case ITG_OptoResearch2: return TT_IG_OptoResearch;
    case ITG_BioResearch1: case ITG_BioResearch2: return TT_IG_BioResearch;
    case ITG_WeaponResearch1: case ITG_WeaponResearch2: return TT_IG_WeaponResearch;
    case ITG_TimeResearch1: case ITG_TimeResearch2: return TT_IG_TimeResearch;
    case ITG_CompResearch1: case ITG_CompResearch2: return TT_IG_CompResearch;
    case ITG_VevResearch1: case ITG_VevResearch2: return TT_IG_VevResearch;
    case ITG_UpgradeLab1: case ITG_UpgradeLab2: return TT_IG_UpgradeLab;
    // An ordinary icon opens no group. The row of TT_None has an empty icon set, so the group
    // tests answer false for it.
    default: return TT_None;
  }
}

// The tooltip text numbers of every icon that owns one.
std::array<std::int32_t, IconTypeCount> own_hints() {
  // Zero means that no number has been given yet, which is what lets the passes below overlap.
  std::array<std::int32_t, IconTypeCount> hint{};
  std::int32_t next = 1;
  auto give = [&](int it) {
    // An icon that borrows its text gets no number here and uses up none; make_icon_names looks up
    // its owner.
    if (hint[it] != 0 || has_no_hint(it) || hint_owner(it) != it) return;
    // Steps over the block kept for the research requirements: the 105th icon served gets 105 and
    // the 106th gets 178.
    if (next == kHintReqFirst) next = kHintReqLast + 1;
    hint[it] = next++;
  };
  // The order of these three passes fixes the text numbers, so it must agree with the order of the
  // language texts. The last pass covers all icons and reaches those that the first two left out.
  for (int it = IT_Move; it <= IT_DismantleBuilding; ++it) give(it);
  for (int it = IT_B_Depot; it <= IT_RebuildToTurret; ++it) give(it);
  for (int it = 0; it < IconTypeCount; ++it) give(it);
  return hint;
}

std::array<TIconName, IconTypeCount> make_icon_names() {
  // Worked out in full before the loop, since a borrowing icon may have a lower number than its
  // owner.
  const std::array<std::int32_t, IconTypeCount> hints = own_hints();
  std::array<TIconName, IconTypeCount> names;
  for (int it = 0; it < IconTypeCount; ++it) {
    TIconName& n = names[it];
    // The entry's position equals its icon number, which make_icon_names itself relies on below
    // when it indexes by icon.
    n.Icon = IconType(it);
    n.Name = icon_name(it);
    n.IconGroup = icon_group(it);
    n.Hint = it == IT_Speed ? TID_Other_SpeedBar : hints[hint_owner(it)];
    // Follows icon order and not technology number: IT_LR_SolPow gets 106 and the icon after it
    // 107.
    if (is_research(it)) n.HintReq = kHintReqFirst + (it - IT_LR_SolPow);
  }
  // Inverts kTechIcons so that IT2Tech can read the number from the icon. Index 0 is left out
  // because its entry is a marker and not a technology.
  for (std::int32_t tech = 1; tech <= 72; ++tech) names[kTechIcons[tech]].LabTech = tech;
  return names;
}

TIconSet icons(std::initializer_list<IconType> list) {
  TIconSet s;
  for (IconType it : list) s.set(it);
  return s;
}

// The icons of each group's sub-menu.
TIconSet group_icons(TechType tt) {
  // A type that is no icon group gets an empty set, so make_tech_names can call this for every
  // row.
  switch (tt) {
    case TT_IG_Build:
      // Holds three icons that open groups of their own, so menus nest. The group tests look at
      // the state of such an icon itself and do not descend into its menu.
      return icons({IT_IconGroupCancel, IT_B_Depot, IT_B_WorkShop, IT_B_Armoury, IT_B_BasicLab,
                    IT_B_RemoteCT, IT_B_Teleport, ITG_BuildResources, ITG_Build_Fortification,
                    ITG_FactoryAddExtension});
    case TT_IG_Transport:
      return icons({IT_IconGroupCancel, IT_PutDown, IT_TransportCans, IT_TransportOil,
                    IT_TransportVev, IT_Transport1});
    case TT_IG_VehTransport:
      // The same set as for TT_IG_Transport, with IT_CargoUnload in place of IT_PutDown.
      return icons({IT_IconGroupCancel, IT_CargoUnload, IT_TransportCans, IT_TransportOil,
                    IT_TransportVev, IT_Transport1});
    case TT_IG_DepotTransport:
      return icons({IT_IconGroupCancel, IT_TransportCans, IT_TransportOil, IT_TransportVev,
                    IT_Transport2});
    case TT_IG_ReplaceWeapon: return icons({IT_IconGroupCancel2, IT_PlaceWeapon2});
    case TT_IG_BasicResearch:
      return icons({IT_IconGroupCancel, IT_LR_SolPow, IT_LR_SolEng, IT_LR_OilPow, IT_LR_OilEng,
                    IT_LR_ApeLang, IT_LR_ApePsych, IT_LR_ApeAgres, IT_LR_VevDet, IT_LR_Tech1,
                    IT_LR_Tech2, IT_LR_Tech3});
    case TT_IG_OptoResearch:
      return icons({IT_IconGroupCancel, IT_LR_Radar, IT_LR_MatDet, IT_LR_LasSight, IT_LR_Laser,
                    IT_LR_LasDouble, IT_LR_RemCont, IT_LR_RemCharge, IT_LR_PartInvis, IT_LR_HidCam,
                    IT_LR_Opto1, IT_LR_Opto2, IT_LR_Opto3});
    case TT_IG_BioResearch:
      return icons({IT_IconGroupCancel, IT_LR_ApeNeural, IT_LR_ApeBrain, IT_LR_StimDrugs,
                    IT_LR_BioDet, IT_LR_Bio1, IT_LR_Bio2, IT_LR_Bio3});
    case TT_IG_WeaponResearch:
      return icons({IT_IconGroupCancel, IT_LR_Soporific, IT_LR_Behemoth, IT_LR_Flame,
                    IT_LR_Gatling, IT_LR_Gun, IT_LR_AdvMet, IT_LR_Rocket, IT_LR_AdvRocket,
                    IT_LR_Mortar, IT_LR_Explos, IT_LR_SelfDest, IT_LR_Bazooka, IT_LR_Weap1,
                    IT_LR_Weap2, IT_LR_Weap3});
    case TT_IG_TimeResearch:
      return icons({IT_IconGroupCancel, IT_LR_TauRad, IT_LR_SpacAnom, IT_LR_TauField,
                    IT_LR_Lapser, IT_LR_LimTeleport, IT_LR_ST1, IT_LR_ST2, IT_LR_ST3});
    case TT_IG_CompResearch:
      return icons({IT_IconGroupCancel, IT_LR_MatPred, IT_LR_TargTeleport, IT_LR_AI,
                    IT_LR_AdvAI, IT_LR_Virus, IT_LR_AdvChassis, IT_LR_Comp1, IT_LR_Comp2,
                    IT_LR_Comp3});
    case TT_IG_VevResearch:
      return icons({IT_IconGroupCancel, IT_LR_VevLoc, IT_LR_VevPow, IT_LR_VevEng,
                    IT_LR_Artifact, IT_LR_VevFiss, IT_LR_VevImpl, IT_LR_VevContam, IT_LR_Vev1,
                    IT_LR_Vev2, IT_LR_Vev3});
    case TT_IG_BuildFort:
      return icons({IT_IconGroupCancel, IT_B_BWorks, IT_B_Bunker, IT_B_Turret});
    case TT_IG_BuildResources:
      return icons({IT_IconGroupCancel, IT_B_PowerPlantSolar, IT_B_PowerPlantOil,
                    IT_B_PowerPlantDodireza, IT_B_OilDrillingTower, IT_B_DodirezaMine});
    case TT_IG_UpgradeLab:
      return icons({IT_IconGroupCancel, IT_LabWeapon, IT_LabDodireza, IT_LabComputer, IT_LabBio,
                    IT_LabSpace, IT_LabOpto});
    case TT_IG_FactoryAddExt:
      return icons({IT_IconGroupCancel, IT_FE_Track, IT_FE_Gun, IT_FE_Rocket, IT_FE_NonCombat,
                    IT_FE_Radar, IT_FE_Dodireza, IT_FE_Radio, IT_FE_Stitching, IT_FE_Computer,
                    IT_FE_Laser});
    default: return {};
  }
}

std::array<TTechName, TechTypeCount> make_tech_names() {
  // The constant part of a table row; the icon set is added when the rows are copied below.
  struct Row {
    TechType tech;
    const char* name;
    TechType link;
  };
  // The third column is the parent type that IsSubTypeOf climbs: TT_Warehouse leads to TT_Depot,
  // then TT_Building, then TT_ROOT. TT_ROOT is its own parent, so a climb has to stop there
  // explicitly. Lookups search by type, so they do not depend on the order of the rows.
  static constexpr Row kRows[TechTypeCount] = {
      {TT_ROOT, "Root", TT_ROOT},
      {TT_None, "None", TT_ROOT},
      {TT_Human, "Human", TT_ROOT},
      {TT_Soldier, "Soldier", TT_Human},
      {TT_Sniper, "Sniper", TT_Human},
      {TT_Bazooker, "zzz", TT_Human},
      {TT_Mechanic, "Mechanic", TT_Human},
      {TT_Scientist, "Scientist", TT_Human},
      {TT_Engineer, "Engineer", TT_Human},
      {TT_ApemanEngineer, "Apeman Engineer", TT_Human},
      {TT_Vehicle, "Vehicle", TT_ROOT},
      {TT_Building, "Building", TT_ROOT},
      {TT_Noble, "Noble", TT_Human},
      {TT_Depot, "Depot", TT_Building},
      {TT_Warehouse, "Warehouse", TT_Depot},
      {TT_Workshop, "Workshop", TT_Building},
      {TT_Factory, "Factory", TT_Workshop},
      {TT_Armoury, "Armoury", TT_Building},
      {TT_Barracks, "Barracks", TT_Armoury},
      {TT_BasicLab, "BasicLab", TT_Building},
      {TT_UpgrLab, "BasicLab", TT_BasicLab},
      {TT_FinalLab, "BasicLab", TT_BasicLab},
      {TT_PowerPlant, "PowerPlant", TT_Building},
      {TT_PowerPlantSolar, "PowerPlantSolar", TT_PowerPlant},
      {TT_PowerPlantOil, "PowerPlantOil", TT_PowerPlant},
      {TT_PowerPlantDodireza, "PowerPlantDodireza", TT_PowerPlant},
      {TT_Mine, "Mine", TT_Building},
      {TT_OilDrillingTower, "OilDrillingTower", TT_Mine},
      {TT_DodirezaMine, "DodirezaMine", TT_Mine},
      {TT_Fortification, "Fortification", TT_Building},
      {TT_BWorks, "BWorks", TT_Fortification},
      {TT_Bunker, "Bunker", TT_Fortification},
      {TT_Turret, "Turret", TT_Fortification},
      {TT_RemoteControlTower, "RemoteControlTower", TT_Building},
      {TT_Radar, "Radar", TT_Building},
      {TT_Teleport, "Teleport", TT_Building},
      {TT_SecurityLaser, "SecurityLaser", TT_ROOT},
      {TT_Fort, "Fort", TT_Building},
      {TT_FactoryExt, "None", TT_Building},
      {TT_Alien, "AlienBuilding", TT_Building},
      {TT_Eon, "Eon", TT_Building},
      {TT_Behemoth, "Behemoth", TT_ROOT},
      {TT_FE_Track, "FE_Track", TT_FactoryExt},
      {TT_FE_Gun, "FE_Gun", TT_FactoryExt},
      {TT_FE_Rocket, "FE_Rocket", TT_FactoryExt},
      {TT_FE_NonCombat, "FE_NonCombat", TT_FactoryExt},
      {TT_FE_Radar, "FE_Radar", TT_FactoryExt},
      {TT_FE_Dodireza, "FE_Dodireza", TT_FactoryExt},
      {TT_FE_Radio, "FE_Radio", TT_FactoryExt},
      {TT_FE_Solar, "FE_Solar", TT_FactoryExt},
      {TT_FE_Computer, "FE_Computer", TT_FactoryExt},
      {TT_FE_Laser, "FE_Laser", TT_FactoryExt},
      {TT_IG_Build, "IG_Build", TT_ROOT},
      {TT_IG_Transport, "IG_Transport", TT_ROOT},
      {TT_IG_VehTransport, "IG_VehTransport", TT_ROOT},
      {TT_IG_DepotTransport, "IG_DepotTransport", TT_ROOT},
      {TT_IG_UpgradeLab, "IG_UpgradeLab", TT_ROOT},
      {TT_IG_BasicResearch, "IG_BasicResearch", TT_ROOT},
      {TT_IG_OptoResearch, "IG_OptoResearch", TT_ROOT},
      {TT_IG_BioResearch, "IG_BioResearch", TT_ROOT},
      {TT_IG_WeaponResearch, "IG_WeaponResearch", TT_ROOT},
      {TT_IG_TimeResearch, "IG_TimeResearch", TT_ROOT},
      {TT_IG_CompResearch, "IG_CompResearch", TT_ROOT},
      {TT_IG_VevResearch, "IG_VevResearch", TT_ROOT},
      {TT_IG_BuildResources, "IG_BuildPowerPlant", TT_ROOT},
      {TT_IG_BuildFort, "IG_BuildFort", TT_ROOT},
      {TT_IG_FactoryAddExt, "IG_FactoryAddExt", TT_ROOT},
      {TT_IG_ReplaceWeapon, "IG_ReplaceWeapon", TT_ROOT},
  };
  std::array<TTechName, TechTypeCount> rows;
  for (int i = 0; i < TechTypeCount; ++i) {
    rows[i].Tech = kRows[i].tech;
    rows[i].Name = kRows[i].name;
    rows[i].Link = kRows[i].link;
    rows[i].Icons = group_icons(kRows[i].tech);
  }
  return rows;
}

// Decides whether a failed lookup raises an assertion or just answers -1.
bool strict_lookups() { return foundation::UseEditor || UIDefStrictLookups; }

}  // namespace

bool UIDefStrictLookups = false;
// Built during static initialization, like TechNames below. Initializers in other source files
// must not read either table, because the order between files is not fixed.
std::array<TIconName, IconTypeCount> IconNames = make_icon_names();
const std::array<TTechName, TechTypeCount> TechNames = make_tech_names();

void Bool2IS(TIconState& s, bool b) {
  s.State = b ? TIconStateState::Normal : TIconStateState::Hidden;
  // Clears an earlier press; Bool2ISP sets it from its argument and Bool2ISR leaves it as it was.
  s.Pressed = false;
}

void Bool2ISP(TIconState& s, bool b, bool p) {
  s.State = b ? TIconStateState::Normal : TIconStateState::Hidden;
  s.Pressed = p;
}

void Bool2ISR(TIconState& s, bool b, bool r) {
  // Shown only when both conditions hold; Pressed is not touched, so the button keeps its earlier
  // value.
  s.State = b && r ? TIconStateState::Normal : TIconStateState::Hidden;
}

// Searches by the stored icon and returns a position in IconNames. The answer may be -1, so
// callers test it before indexing.
int GetIconTypeIndex(int it) {
  for (int i = 0; i < IconTypeCount; ++i)
    if (IconNames[i].Icon == it) return i;
  if (strict_lookups()) ZARN_ASSERT(false, kModule);
  return -1;
}

int GetTechTypeIndex(int tt) {
  for (int i = 0; i < TechTypeCount; ++i)
    if (TechNames[i].Tech == tt) return i;
  // As in GetIconTypeIndex, the assertion applies to strict lookups only; the -1 after it serves
  // the other case.
  if (strict_lookups()) ZARN_ASSERT(false, kModule);
  return -1;
}

// Ignores case and gives the first match. Unlike the lookups by number it never asserts, because a
// name from a text file may be unknown.
int GetIconIndexFromName(std::string_view name) {
  for (int i = 0; i < IconTypeCount; ++i)
    if (foundation::equals_nocase(IconNames[i].Name, name)) return i;
  return -1;
}

std::int32_t IT2Tech(int icon) {
  const int i = GetIconTypeIndex(icon);
  // An unknown icon gives 0, which cannot be mistaken for a technology since those are numbered
  // from 1.
  return i < 0 ? 0 : IconNames[i].LabTech;
}

IconType Tech2IT(std::int32_t tech) {
  ZARN_ASSERT(tech >= 1 && tech <= 72, kModule);
  // The range is tested again so that the table is never indexed outside 1..72, even if execution
  // continues after the assertion.
  return tech >= 1 && tech <= 72 ? kTechIcons[tech] : IT_LR_First;
}

std::int32_t IT2Bud(int it, bool exception_when_not_found) {
  // The results use the same building numbering as the table in GetUnitTechType2: IT_B_Teleport
  // gives 34, and entry 34 there is TT_Teleport. A change to one must be made in the other.
  switch (it) {
    case IT_B_Depot: return 0;
    case IT_B_WorkShop: return 2;
    case IT_B_Armoury: return 4;
    case IT_B_BasicLab: return 6;
    case IT_B_RemoteCT: return 36;
    case IT_B_Teleport: return 34;
    case IT_B_PowerPlantSolar: return 27;
    case IT_B_PowerPlantOil: return 26;
    case IT_B_PowerPlantDodireza: return 28;
    case IT_B_OilDrillingTower: return 29;
    case IT_B_DodirezaMine: return 30;
    case IT_B_BWorks: return 31;
    case IT_B_Bunker: return 32;
    case IT_B_Turret: return 33;
    case IT_BuildBehemoth: return 37;
    default: break;
  }
  // Relies on the laboratory icons being consecutive in the enumeration: IT_LabWeapon gives 10 and
  // the next icon 11.
  if (it >= IT_LabWeapon && it <= IT_LabOpto) return 10 + (it - IT_LabWeapon);
  // Also relies on consecutive icons: IT_FE_Track gives 16, the entry of TT_FE_Track in
  // GetUnitTechType2.
  if (it >= IT_FE_Track && it <= IT_FE_Laser) return 16 + (it - IT_FE_Track);
  // The caller chooses how a non-building icon is reported: by this exception or by -1.
  if (exception_when_not_found) throw foundation::Exception("Icon IT_xxx is not building");
  return -1;
}

bool IsSubTypeOf(int tt, int base) {
  // The tree is at most a few levels deep; the bound keeps a bad type from
  // looping.
  for (int depth = 0; depth <= TechTypeCount; ++depth) {
    // Tested before the comparison, so nothing counts as a subtype of TT_ROOT, not even TT_ROOT
    // itself.
    if (tt == TT_ROOT) return false;
    // A type is a subtype of itself. For TT_Warehouse and base TT_Building the loop passes
    // TT_Depot and answers true on the third round.
    if (tt == base) return true;
    const int i = GetTechTypeIndex(tt);
    // A type without a row has no parent to follow, so the climb ends with false.
    if (i < 0) return false;
    tt = TechNames[i].Link;
  }
  return false;
}

TechType GetUnitTechType2(bool is_vehicle, bool is_person, bool is_building,
                          std::int32_t building_kind, std::int32_t person_class) {
  // The flags are tested in the order vehicle, person, building, and the first one set decides.
  if (is_vehicle) return TT_Vehicle;
  if (is_person) {
    switch (person_class) {
      case 1: return TT_Soldier;
      case 2: return TT_Engineer;
      case 3: return TT_Mechanic;
      case 4: return TT_Scientist;
      case 5: return TT_Sniper;
      case 9: return TT_Bazooker;
      case 11: return TT_Noble;
      case 16: return TT_ApemanEngineer;
      // A class without a type of its own still counts as a person, so a subtype test against
      // TT_Human holds for it.
      default: return TT_Human;
    }
  }
  if (is_building) {
    // Indexed by building kind. Kinds 9 to 15 have no type and give TT_None, among them the
    // laboratory numbers from 10 on that IT2Bud returns.
    static constexpr TechType kByKind[40] = {
        TT_Depot, TT_Warehouse, TT_Workshop, TT_Factory, TT_Armoury, TT_Barracks, TT_BasicLab,
        TT_UpgrLab, TT_FinalLab, TT_None, TT_None, TT_None, TT_None, TT_None, TT_None, TT_None,
        TT_FE_Track, TT_FE_Gun, TT_FE_Rocket, TT_FE_NonCombat, TT_FE_Radar, TT_FE_Dodireza,
        TT_FE_Radio, TT_FE_Solar, TT_FE_Computer, TT_FE_Laser, TT_PowerPlantOil,
        TT_PowerPlantSolar, TT_PowerPlantDodireza, TT_OilDrillingTower, TT_DodirezaMine,
        TT_BWorks, TT_Bunker, TT_Turret, TT_Teleport, TT_Fort, TT_RemoteControlTower,
        TT_Behemoth, TT_Eon, TT_Alien};
    // Kinds outside 0..39 give TT_None instead of reading past the table.
    return building_kind >= 0 && building_kind < 40 ? kByKind[building_kind] : TT_None;
  }
  return TT_None;
}

TechType GetUnitTechType(const TKQUnit* unit) {
  if (unit == nullptr) return TT_None;
  // The zero building kind is a filler, since the person branch never reads it.
  if (as_human(unit)) return GetUnitTechType2(false, true, false, 0, get_class_type(*unit));
  if (as_vehicle(unit)) return TT_Vehicle;
  // The unit's druh is first turned into a building kind, because the type table is indexed by
  // kind.
  if (const TKQBuilding* b = as_building(unit))
    return GetUnitTechType2(false, false, true, building_kind(b->druh), 0);
  return TT_None;
}

std::int32_t GetUnitTechType2_PANX(bool is_vehicle, bool is_person, bool is_building,
                                   std::int32_t building_kind, std::int32_t person_class) {
  // The type is handed back as its plain enumeration number.
  return GetUnitTechType2(is_vehicle, is_person, is_building, building_kind, person_class);
}

std::int32_t GetUnitTechType_PANX(const TKQUnit* unit) { return GetUnitTechType(unit); }

namespace {

// Whether a group icon's sub-menu holds an icon 2..242 in one of the states.
template <class Pred>
bool group_has(int it, Pred pred) {
  // Goes from the icon to its group, then to that group's row and icon set. A failed lookup on the
  // way gives false.
  const int i = GetIconTypeIndex(it);
  if (i < 0) return false;
  const int row = GetTechTypeIndex(IconNames[i].IconGroup);
  if (row < 0) return false;
  const TIconSet& set = TechNames[row].Icons;
  // Members numbered below IT_Move are not looked at, so their state cannot make a group pass the
  // test.
  for (int member = IT_Move; member < IconTypeCount; ++member) {
    if (!set.test(member)) continue;
    const int m = GetIconTypeIndex(member);
    // One matching member is enough; a member missing from the icon table is passed over.
    if (m >= 0 && pred(IconNames[m].State.State)) return true;
  }
  return false;
}

}  // namespace

bool IconGroupEnabled(int it) {
  return group_has(it, [](TIconStateState s) {
    return s == TIconStateState::Normal || s == TIconStateState::Disabled;
  });
}

bool IconGroupVisible(int it) {
  // Holds whenever IconGroupEnabled does, since the states accepted there are not Hidden.
  return group_has(it, [](TIconStateState s) { return s != TIconStateState::Hidden; });
}

// ---- Buttons.txt ----------------------------------------------------------------

TCellRect ButtonCellRect(std::int32_t cell, std::int32_t half) {
  TCellRect r;
  // Cells count from 1, three to a row, 36 pixels apart. Half 0 is the whole cell, 2 the right
  // half, and other values the left half. Cell 5 with half 2 gives X = 1 * 36 + 18 = 54, Y = 36
  // and W = 18.
  r.X = ((cell - 1) % 3) * 36 + (half == 2 ? 18 : 0);
  r.Y = ((cell - 1) / 3) * 36;
  r.W = half == 0 ? 36 : 18;
  r.H = 36;
  return r;
}

namespace {

// The carriage return counts as blank, so lines ending in CR LF read the same as lines ending in
// LF. The line feed is absent because ReadButtonsText has already split the text there.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Reads a signed decimal number at `pos` after blanks; false when none.
bool read_number(std::string_view line, std::size_t& pos, std::int32_t& out) {
  while (pos < line.size() && is_blank(line[pos])) ++pos;
  // Remembers where the sign would stand; the digits are gathered without it and the sign is
  // applied at the end.
  const std::size_t start = pos;
  if (pos < line.size() && (line[pos] == '-' || line[pos] == '+')) ++pos;
  const std::size_t digits = pos;
  std::int64_t v = 0;
  while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') {
    v = v * 10 + (line[pos] - '0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the number is. The
    // limit applies to the magnitude, so -2147483648 is refused as well.
    if (v > 0x7fffffff) return false;
    ++pos;
  }
  // Refuses a sign without digits and a number that runs into other text, such as "12a". On
  // failure out keeps its value.
  if (pos == digits || (pos < line.size() && !is_blank(line[pos]))) return false;
  out = std::int32_t(line[start] == '-' ? -v : v);
  return true;
}

// Returns a view into the same characters, so it is valid only as long as the text passed in.
std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

void ReadButtonsText(std::string_view name, std::string_view text) {
  std::size_t start = 0;
  for (int line_no = 1; start < text.size(); ++line_no) {
    std::size_t end = text.find('\n', start);
    // The last line may lack a line feed.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // May end up one past the end of the text, which the loop condition handles.
    start = end + 1;
    // Blank lines are skipped but still counted, so the line number in an error message matches
    // the file.
    if (trim(line).empty()) continue;
    std::size_t pos = 0;
    std::int32_t cell = 0, half = 0, picture = 0;
    // The three reads share pos and must run in this order: cell, half, picture. The || evaluates
    // left to right and stops at the first failure.
    if (!read_number(line, pos, cell) || !read_number(line, pos, half) ||
        !read_number(line, pos, picture))
      throw foundation::Exception("Invalid numeric input in " + std::string(name) + ", line " +
                                  std::to_string(line_no));
    // Everything after the numbers is the name, so it may hold blanks, as "Custom LUA Command"
    // does.
    const int i = GetIconIndexFromName(trim(line.substr(pos)));
    // A name that matches no icon is ignored, but its numbers have already been checked, so a
    // malformed line throws even then.
    if (i < 0) continue;
    // Changes take effect line by line: a later line for the same icon replaces the earlier one,
    // and lines before an error stay applied.
    TIconName& icon = IconNames[i];
    const TCellRect r = ButtonCellRect(cell, half);
    icon.X = r.X;
    icon.Y = r.Y;
    icon.W = r.W;
    icon.H = r.H;
    icon.BtnimIdx = picture;
    // Being listed makes a button visible; icons that the text does not name keep their state.
    icon.State.State = TIconStateState::Normal;
  }
}

void InitGameUIDef() {
  static constexpr std::string_view kName = "Interface\\Buttons.txt";
  foundation::TextFile f;
  foundation::GamePakAssignTextFile(f, kName);
  // An empty name after the assignment is taken to mean that the file could not be opened.
  if (f.name.empty()) throw foundation::Exception("Cannot open " + std::string(kName));
  ReadButtonsText(kName, f.data);
}

// Undoes what ReadButtonsText and the state setters write. Names, hints, groups and technology
// numbers stay as built at program start, so InitGameUIDef can simply be run again afterwards.
void ResetGameUIDef() {
  for (TIconName& icon : IconNames) {
    icon.State = TIconState{};
    icon.X = icon.Y = icon.W = icon.H = 0;
    icon.BtnimIdx = 0;
  }
}

}  // namespace world
