// The events the core raises for the mission script.
//
// The world model, the simulation and the commanders raise script events
// by number (1 to 69, the values of each in the comment beside it); the
// script machine hears them through the one `ScriptEvents` it registers at
// its start (script/velm_events.h says what a raise runs).  Without one the
// events go nowhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace world::events {

inline constexpr std::int32_t velm_event_count = 69;  // events are numbered 1 to 69

inline constexpr std::int32_t SE_UnitGoesToRed = 1;               // unit
inline constexpr std::int32_t SE_UnitDestroyed = 2;               // unit
inline constexpr std::int32_t SE_UnitKamikazed = 3;               // unit
inline constexpr std::int32_t SE_UnitGoesToSleep = 4;             // unit
inline constexpr std::int32_t SE_VehicleConstructed = 5;          // vehicle, building
inline constexpr std::int32_t SE_VehicleConstructionStarted = 6;  // building, chasis, engine, control, weapon
inline constexpr std::int32_t SE_WeaponPlaced = 7;                // building, factory
inline constexpr std::int32_t SE_BuildingComplete = 8;            // building
inline constexpr std::int32_t SE_UpgradeComplete = 9;             // building
inline constexpr std::int32_t SE_ResearchComplete = 10;           // research, building
inline constexpr std::int32_t SE_VevDepositContaminated = 11;     // unit, x, y
inline constexpr std::int32_t SE_VeverovoRocketExploded = 12;     // unit, x, y
// new_vehicle, old_vehicle, original_side, human
inline constexpr std::int32_t SE_VehicleCaptured = 13;
inline constexpr std::int32_t SE_BuildingCaptured = 14;           // building, side, human
inline constexpr std::int32_t SE_UnitTeleported = 15;             // building, unit
inline constexpr std::int32_t SE_DestinationUnreachable = 16;     // unit
inline constexpr std::int32_t SE_ApemanTamed = 17;                // apeman, human
inline constexpr std::int32_t SE_MastodonTamed = 18;              // mastodon, human
inline constexpr std::int32_t SE_TigerTamed = 19;                 // tiger, human
inline constexpr std::int32_t SE_VeverovoDepositDestroyed = 20;   // x, y
inline constexpr std::int32_t SE_EndTheMissionRaised = 21;        // no values
inline constexpr std::int32_t SE_DialogueSkipped = 22;            // dummy
inline constexpr std::int32_t SE_VelmEvent = 23;                  // id
inline constexpr std::int32_t SE_McDone = 24;                     // id, state
inline constexpr std::int32_t SE_Deinvisibled = 25;               // unit
// human, side, nation, x, y, direction, sex, class
inline constexpr std::int32_t SE_HumanDestroyed = 26;
// vehicle, side, nation, x, y, direction, chassis, control, motor, weapon
inline constexpr std::int32_t SE_VehicleDestroyed = 27;
inline constexpr std::int32_t SE_EnterBuilding = 28;              // building, human
inline constexpr std::int32_t SE_LeaveBuilding = 29;              // building, human
inline constexpr std::int32_t SE_Contact = 30;                    // side1, side2
inline constexpr std::int32_t SE_ActiveUnitChanged = 31;          // unit
inline constexpr std::int32_t SE_McRegistryResultChanges = 32;    // id, nregunits, strength_coef
inline constexpr std::int32_t SE_McDefendTakesUnit = 33;          // id, unit
inline constexpr std::int32_t SE_McDefendReturnsUnit = 34;        // id, unit
inline constexpr std::int32_t SE_McAttackOutOfFuel = 35;          // id, unit
inline constexpr std::int32_t SE_McAttackDone = 36;               // id, number
inline constexpr std::int32_t SE_McPatrolOutOfFuel = 37;          // id, unit
inline constexpr std::int32_t SE_McPatrolSeesEnemy = 38;          // id, unit
inline constexpr std::int32_t SE_BuildingStarted = 39;            // building, unit
inline constexpr std::int32_t SE_ArtifactResearchComplete = 40;   // building
inline constexpr std::int32_t SE_ArtifactUsed = 41;               // side, param1, x, y
inline constexpr std::int32_t SE_ArtifactLoaded = 42;             // unit, size
inline constexpr std::int32_t SE_ArtifactUnloaded = 43;           // unit, size (in crate units)
inline constexpr std::int32_t SE_BehemothConstructed = 44;        // vehicle
inline constexpr std::int32_t SE_SpontaneousTeleported = 45;      // unit
inline constexpr std::int32_t SE_SpecResearchComplete = 46;       // building
inline constexpr std::int32_t SE_SpecResearchCancel = 47;         // building, progress
inline constexpr std::int32_t SE_Command = 48;                    // comandid (every unit command)
inline constexpr std::int32_t SE_McSVehicleAdded = 49;            // vehicle, id, vehiclegroup, number
inline constexpr std::int32_t SE_McSNeedCrates = 50;              // id, recommended
inline constexpr std::int32_t SE_McRepairTakesUnit = 51;          // id, unit
inline constexpr std::int32_t SE_McRepairReturnsUnit = 52;        // id, unit
inline constexpr std::int32_t SE_McRepairCapturedVehicle = 53;    // macro, target
inline constexpr std::int32_t SE_McRepairSavedVehicle = 54;       // macro, target
inline constexpr std::int32_t SE_McWithdrawTakesUnit = 55;        // id, unit
inline constexpr std::int32_t SE_McWithdrawReturnsUnit = 56;      // id, unit
inline constexpr std::int32_t SE_ResearchStarted = 57;            // research, building
inline constexpr std::int32_t SE_ResearchCancel = 58;             // research, building
inline constexpr std::int32_t SE_UnitGoesFromRed = 59;            // unit
inline constexpr std::int32_t SE_StartHeal = 60;                  // target, healer
inline constexpr std::int32_t SE_EvacuateVehicle = 61;            // driver, vehicle
inline constexpr std::int32_t SE_DiplomacyChanged = 62;           // side1, side2, attitude
inline constexpr std::int32_t SE_UnitBury = 63;                   // unit (the dead-person record's number)
// side, value1, value2, value3, value4, value5
inline constexpr std::int32_t SE_CustomCommand = 64;
inline constexpr std::int32_t SE_EnterVehicle = 65;               // vehicle, human
inline constexpr std::int32_t SE_LeaveVehicle = 66;               // vehicle, human
inline constexpr std::int32_t SE_EnterVehicleFromBuilding = 67;   // vehicle, human, building
inline constexpr std::int32_t SE_CrateSpawn = 68;                 // unit, x, y, amount, mode (1 a material crate)
// factory, vehicle, side, nation, x, y, direction, chassis, control, motor, weapon
inline constexpr std::int32_t SE_VehicleRecycled = 69;

// The hearer of the raised events: the script machine.
class ScriptEvents {
 public:
  virtual ~ScriptEvents() = default;
  virtual void raise(std::int32_t event, const std::int32_t* values, std::size_t count) = 0;
};
// Installs the hearer (nullptr: events go nowhere); it must outlive its use.
void set_script_events(ScriptEvents* events);

// Raise the event with the values given, first value first.
void VELM_event(std::int32_t event);
void VELM_event1(std::int32_t event, std::int32_t p1);
void VELM_event2(std::int32_t event, std::int32_t p1, std::int32_t p2);
void VELM_event3(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3);
void VELM_event5(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3,
                 std::int32_t p4, std::int32_t p5);
void VELM_event4(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3,
                 std::int32_t p4);
void VELM_event8(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3,
                 std::int32_t p4, std::int32_t p5, std::int32_t p6, std::int32_t p7,
                 std::int32_t p8);
void VELM_event10(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3,
                  std::int32_t p4, std::int32_t p5, std::int32_t p6, std::int32_t p7,
                  std::int32_t p8, std::int32_t p9, std::int32_t p10);
void VELM_event11(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3,
                  std::int32_t p4, std::int32_t p5, std::int32_t p6, std::int32_t p7,
                  std::int32_t p8, std::int32_t p9, std::int32_t p10, std::int32_t p11);
// Raises the event with the values of the array, first element first.
void VELM_eventArray(std::int32_t event, const std::vector<std::int32_t>& values);

}  // namespace world::events
