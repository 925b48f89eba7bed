// Research rules (module UGameInit): the TECHNOLOGIES and UPGRADES sections.
//
//   TECHNOLOGIES   up to 200 technologies: laboratory kind, the nations that
//                  may research each, up to two prerequisites, research time
//   UPGRADES       up to 50 game values that step up in four levels as a
//                  side researches up to three technologies
//
// A technology's `sort` is its position in the section (1 for the first
// TECHNOLOGY keyword).  Fields that a reading does not name keep their
// values; an upgrade record is cleared only when its number is the highest
// so far in the section.
//
// An upgrade's value at level 0 (no technology) to 3 is usually a
// percentage of the base value it scales, 100 meaning unchanged; the flags
// name the unit parameters to recompute when a side's level changes.
#pragma once

#include <cstdint>
#include <string>

#include "world/ugameinit.h"

namespace world {

inline constexpr int maxtechs = 200;
inline constexpr int maxupgrades = 50;

// Technology numbers (`deftechs`, the sides' `techs`).
inline constexpr std::int32_t tech_ApeLang = 1;
inline constexpr std::int32_t tech_ApePsych = 2;
inline constexpr std::int32_t tech_ApeNeural = 3;
inline constexpr std::int32_t tech_ApeBrain = 4;
inline constexpr std::int32_t tech_StimDrugs = 5;
inline constexpr std::int32_t tech_Radar = 6;
inline constexpr std::int32_t tech_MatDet = 7;         // crates seen before they land
inline constexpr std::int32_t tech_BioDet = 8;
inline constexpr std::int32_t tech_MatPred = 9;        // crates predicted
inline constexpr std::int32_t tech_Laser = 10;
inline constexpr std::int32_t tech_ApeAgres = 11;
inline constexpr std::int32_t tech_LasSight = 12;
inline constexpr std::int32_t tech_Soporific = 13;
inline constexpr std::int32_t tech_LasDouble = 14;
inline constexpr std::int32_t tech_RemCont = 15;
inline constexpr std::int32_t tech_PartInvis = 16;
inline constexpr std::int32_t tech_HidCam = 17;
inline constexpr std::int32_t tech_RemCharge = 18;
inline constexpr std::int32_t tech_VevLoc = 19;
inline constexpr std::int32_t tech_VevDet = 20;
inline constexpr std::int32_t tech_VevPow = 21;
inline constexpr std::int32_t tech_VevEng = 22;
inline constexpr std::int32_t tech_Behemoth = 23;
inline constexpr std::int32_t tech_Artifact = 24;
inline constexpr std::int32_t tech_VevFiss = 25;
inline constexpr std::int32_t tech_VevContam = 26;
inline constexpr std::int32_t tech_AdvAI = 27;
inline constexpr std::int32_t tech_TauRad = 28;
inline constexpr std::int32_t tech_SpacAnom = 29;
inline constexpr std::int32_t tech_TauField = 30;
inline constexpr std::int32_t tech_Lapser = 31;
inline constexpr std::int32_t tech_AI = 32;
inline constexpr std::int32_t tech_Virus = 33;
inline constexpr std::int32_t tech_AdvMet = 34;
inline constexpr std::int32_t tech_SolPow = 35;
inline constexpr std::int32_t tech_AdvChassis = 36;
inline constexpr std::int32_t tech_LimTeleport = 37;
inline constexpr std::int32_t tech_TargTeleport = 38;
inline constexpr std::int32_t tech_Gun = 39;
inline constexpr std::int32_t tech_Rocket = 40;
inline constexpr std::int32_t tech_Mortar = 41;
inline constexpr std::int32_t tech_Explos = 42;
inline constexpr std::int32_t tech_SelfDest = 43;
inline constexpr std::int32_t tech_Bazooka = 44;
inline constexpr std::int32_t tech_SolEng = 45;
inline constexpr std::int32_t tech_OilPow = 46;
inline constexpr std::int32_t tech_OilEng = 47;
inline constexpr std::int32_t tech_Tech1 = 48;
inline constexpr std::int32_t tech_Tech2 = 49;
inline constexpr std::int32_t tech_Tech3 = 50;
inline constexpr std::int32_t tech_Weap1 = 51;
inline constexpr std::int32_t tech_Weap2 = 52;
inline constexpr std::int32_t tech_Weap3 = 53;
inline constexpr std::int32_t tech_Vev1 = 54;
inline constexpr std::int32_t tech_Vev2 = 55;
inline constexpr std::int32_t tech_Vev3 = 56;
inline constexpr std::int32_t tech_Comp1 = 57;
inline constexpr std::int32_t tech_Comp2 = 58;
inline constexpr std::int32_t tech_Comp3 = 59;
inline constexpr std::int32_t tech_Opto1 = 60;
inline constexpr std::int32_t tech_Opto2 = 61;
inline constexpr std::int32_t tech_Opto3 = 62;
inline constexpr std::int32_t tech_ST1 = 63;
inline constexpr std::int32_t tech_ST2 = 64;
inline constexpr std::int32_t tech_ST3 = 65;
inline constexpr std::int32_t tech_Bio1 = 66;
inline constexpr std::int32_t tech_Bio2 = 67;
inline constexpr std::int32_t tech_Bio3 = 68;
inline constexpr std::int32_t tech_Gatling = 69;
inline constexpr std::int32_t tech_Flame = 70;
inline constexpr std::int32_t tech_AdvRocket = 71;

// The research kind every laboratory offers: general studies.
inline constexpr std::int32_t lab_basic = 9;

// Upgrade numbers (`defupgrades`, get_upgrade_value).
inline constexpr std::int32_t upgr_OilMiningSpeed = 1;
inline constexpr std::int32_t upgr_solar_fuel_use = 2;              // fuel a solar engine uses per tick
inline constexpr std::int32_t upgr_OilEngineConsumption = 3;        // fuel a combustion engine uses per tick
inline constexpr std::int32_t upgr_SolarEngineSpeed = 4;
inline constexpr std::int32_t upgr_OilEngineSpeed = 5;
inline constexpr std::int32_t upgr_build_speed = 6;                 // building speed of a site
inline constexpr std::int32_t upgr_BuildingsQuality = 7;
inline constexpr std::int32_t upgr_construct_speed = 8;             // construction speed of a factory
inline constexpr std::int32_t upgr_HandWeaponRangeBonus = 9;
inline constexpr std::int32_t upgr_HandWeaponStrengthVsArmor = 10;
inline constexpr std::int32_t upgr_MachineGunFireRate = 11;
inline constexpr std::int32_t upgr_GunStrength = 12;
inline constexpr std::int32_t upgr_RocketLauncherRangeBonus = 13;
inline constexpr std::int32_t upgr_HeavyGunAimingTime = 14;
inline constexpr std::int32_t upgr_BehemothFirepower = 15;
inline constexpr std::int32_t upgr_ExplosivesStrength = 16;         // also the damage of mines
inline constexpr std::int32_t upgr_AdvancedChassisArmor = 17;
inline constexpr std::int32_t upgr_BazookerRangeSight = 18;
inline constexpr std::int32_t upgr_SniperRangeSight = 20;
inline constexpr std::int32_t upgr_VeverovoEngineSpeed = 21;
inline constexpr std::int32_t upgr_VeverovoMiningSpeed = 22;
inline constexpr std::int32_t upgr_VeverovoPlantPower = 23;
inline constexpr std::int32_t upgr_weapon_time = 24;                 // construction time of weapons
inline constexpr std::int32_t upgr_Contamination = 25;                // contamination damage, per cent
inline constexpr std::int32_t upgr_ComputerVehicleSight = 26;
inline constexpr std::int32_t upgr_AIskill = 27;
inline constexpr std::int32_t upgr_MorphlingSpeed = 28;
inline constexpr std::int32_t upgr_hacking = 29;                     // hacking time, per cent of HackDelay
inline constexpr std::int32_t upgr_HumanSight = 30;
inline constexpr std::int32_t upgr_RadarRange = 31;
inline constexpr std::int32_t upgr_RemoteControlSkill = 32;
inline constexpr std::int32_t upgr_RemoteControlSight = 33;
inline constexpr std::int32_t upgr_LaserDamage = 34;
inline constexpr std::int32_t upgr_CameraRange = 35;                // sight range of hidden cameras
inline constexpr std::int32_t upgr_TauField = 36;
inline constexpr std::int32_t upgr_TauRad = 37;                     // time slowdown and time shifting
inline constexpr std::int32_t upgr_Lapser = 38;                     // reach of the time lapsers
inline constexpr std::int32_t upgr_SpaceShifting = 39;
inline constexpr std::int32_t upgr_teleport_recharge = 41;          // recharge time of a teleport
inline constexpr std::int32_t upgr_TamingTime = 42;                 // divisor of an ape-man's taming steps
inline constexpr std::int32_t upgr_ApemanDriverSkill = 43;
inline constexpr std::int32_t upgr_StimDrugs = 44;
inline constexpr std::int32_t upgr_HealTime = 46;                   // phases of one healing step
inline constexpr std::int32_t upgr_Sleep = 47;
inline constexpr std::int32_t upgr_VeverovoRocketRange = 48;
inline constexpr std::int32_t upgr_LaserRange = 49;
inline constexpr std::int32_t upgr_SolarPlantPower = 50;

struct tdeftech {
  std::string NAME;                // the shown name comes from TechNames
  std::string ident;               // not set by the rules
  parray<bool, 1, 3> nations;      // nations that may research it
  std::uint8_t lab = 0;            // building kind of the laboratory
  std::uint8_t req1 = 0, req2 = 0; // prerequisites, 0 for none
  std::int16_t time = 0;           // research time
  std::uint8_t sort = 0;           // position in the section, from 1
  bool operator==(const tdeftech&) const = default;
};
extern parray<tdeftech, 1, maxtechs> deftechs;
extern std::uint8_t ntechs;  // highest technology number of the last reading

struct tdefupgrade {
  parray<std::int32_t, 0, 3> values;  // by level
  parray<std::int32_t, 0, 3> tech;    // 1..3: technologies of levels 1..3; 0 unused
  bool uhp = false;  // recompute people
  bool uvp = false;  // recompute vehicles
  bool ubp = false;  // recompute buildings
  bool los = false;  // with the above: their sight too
  bool operator==(const tdefupgrade&) const = default;
};
extern parray<tdefupgrade, 1, maxupgrades> defupgrades;
extern std::int32_t nupgrades;  // highest upgrade number of the last reading

// The sections, each after its word, up to END_OF_ + the word.
void read_deftech();
void read_defupgrades();

// Program start: both tables cleared, the counters 0.
void init_gameinit_tech();

}  // namespace world
