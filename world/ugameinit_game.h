// Tuning values of the game (module UGameInit): the GAME section.
//
// The globals below hold the delays of special actions, the ranges and
// damages of special weapons and explosions, contamination, crate
// materialisation and prediction, recycling ratios, mining and power rates,
// time-outs, the range and sight bonuses of fortified buildings, the
// experience limits of missions and the multiplayer limits.  Each starts at
// its built-in value and no code of the game resets it: a GAME section sets
// the values it names and leaves the others, so a later reading of the
// rules keeps whatever an earlier one set.
//
// GAME is the one section whose keywords are compared without regard to
// case (max_distance, Max_Distance and MAX_DISTANCE are one keyword); it
// ends with end_of_game.  Values that the game divides by or keeps in a
// byte are checked as they are read: the periods and durations above 0,
// animal_iq within the skill-factor table (-10..50), prediction_dispersal
// at most 128.
//
// Damage triples are indexed 1 people, 2 vehicles, 3 buildings.  Bonus
// pairs are indexed by "multiplayer or skirmish": [0] campaign, [1] the
// others.  The limit quartets give the limit without and with each of three
// technologies.
#pragma once

#include <cstdint>

#include "world/udatstr_types.h"
#include "world/ugameinit.h"

namespace world {

using tbonuspair = parray<std::int32_t, 0, 1>;
using tlimits = parray<std::int32_t, 0, 3>;

extern std::int32_t InvisibleDelay;          // 50
extern std::int32_t TeleportDelay;           // 60
extern std::int32_t HackDelay;               // 175
extern std::int32_t ContaminateDelay;        // 300
extern std::int32_t TimeLapser_Intensity;    // 700
extern std::int32_t TimeLapser_MaxLimit;     // 1000
extern std::int32_t TimeLapser_MinLimit;     // 150
extern std::int32_t TimeShifting_Strength;   // 900
extern std::int32_t TimeShifting_Duration;   // 200, above 0
extern std::int32_t TimeShifting_Range;      // 5
extern std::int32_t TimeShifting_MinLimit;   // 50
extern std::int32_t Contamination_Duration;  // 6000
extern std::int32_t Contamination_Range;     // 10
extern std::int32_t Contamination_Period;    // 10, above 0
extern tdamage Contamination_Damage;         // 10, 10, 0
extern tdamage Contamination_ExplosionDamage;  // 1500, 1200, 900
extern std::int32_t VeverovoRocket_Range;      // 25
extern std::int32_t VeverovoRocket_RuinRange;  // 20
extern std::int32_t VeverovoExplosion_TotalDestroyRange;  // 4
extern std::int32_t VeverovoExplosion_Duration;           // 125, above 0
extern tdamage VeverovoExplosion_Damage;                  // 2000, 20000, 17000
extern std::int32_t VeverovoExplosion_Contamination_Duration;  // 6000
extern std::int32_t VeverovoExplosion_Contamination_Range;     // 20
extern std::int32_t VeverovoExplosion_Contamination_Period;    // 10, above 0
extern tdamage VeverovoExplosion_Contamination_Damage;         // 2000, 2000, 0
// Per-skill experience caps of the missions of a campaign.
extern parray<std::int32_t, 1, 20> mission_exp_limits;
extern std::int32_t max_distance;        // 26: reach of a depot's base
extern std::int32_t max_distance_bonus;  // 8
extern std::int32_t SleptDelay;          // 10; read, used by nothing
extern std::int32_t Kamikaze_Range;      // 4
extern std::int32_t Rocket_Range;        // 3
extern std::int32_t Mine_Range;          // 3
extern tdamage Mine_Damage;              // 1000, 1000, 1000
extern tdamage OilBarrel_Damage;         // 400, 300, 300
extern tdamage Explosion_Damage;         // 100, 50, 50
extern std::int32_t SelfDestruction_Range;  // 5
extern tdamage SelfDestruction_Damage;      // 1500, 250, 187
extern std::int32_t Animal_IQ;           // 0, -10..50: skill of a computer-driven vehicle
extern double RecycleRatio;              // 0.5
extern std::int32_t RecycleDelay;        // 300
extern double DismantleRatio;            // 0.5
extern double RebuildRatio;              // 0.5
extern std::int32_t VeverovoRocketIgnition_Delay;  // 175
extern std::int32_t DoubleLaser_max_range;         // 35
extern std::int32_t Materialization_Delay;         // 60, above 0
extern std::int32_t Materialization_Radius;        // 5
extern std::int32_t Materialization_Dispersal;     // 3
extern std::int32_t Prediction_Dispersal;          // 10, at most 128
extern std::int32_t Prediction_Duration;           // 525
extern std::int32_t Prediction_Radius;             // 12
extern std::int32_t consumption_min;     // 0
extern std::int32_t consumption_max;     // 1
extern std::int32_t oil_mining_rate;     // 100
extern std::int32_t vev_mining_rate;     // 400
extern std::int32_t oil_consume_rate;    // 100
extern std::int32_t MaxUnitIdleTime;     // 4200
extern std::int32_t MaxTaskExpireTime;   // 140
extern std::int32_t noble_mastodont_angle;  // 9, in 36ths of a turn
extern std::int32_t nvlimit;             // 100
extern tbonuspair breast_range_bonus;    // 2, 4
extern tbonuspair armoury_range_bonus;   // 2, 4
extern tbonuspair barracks_range_bonus;  // 2, 4
extern tbonuspair breast_sight_bonus;    // 1, 1
extern tbonuspair armoury_sight_bonus;   // 1, 1
extern tbonuspair barracks_sight_bonus;  // 1, 1
extern tbonuspair turret_range_bonus;    // 1, 3
extern tbonuspair turret_sight_bonus;    // 1, 1
extern std::int32_t SpecResearchEnergy;  // 50
extern std::int32_t MaxAttackRange;      // 37
extern std::int32_t zraneni_ve_vybuchujici_budove;  // 20
extern std::int32_t zraneni_po_vybuchle_budove;     // 200
extern std::int32_t Koeficient_zraneni_ridice_sniperem;  // 4; 0 turns the wound off
extern tlimits limit_ComputerVehicles;   // 6, 9, 12, 15
extern tlimits limit_RemoteVehicles;     // 6, 9, 12, 15
extern tlimits limit_SpecProfessions;    // 2, 3, 4, 5

// Not read from the rules: set back by every game start and close.
extern double solarrechargepercent;      // 1.0
extern std::int32_t solarrechargeamount; // 0
// Strength of the space-shifting attack by distance 0..5 from its centre.
extern parray<std::int32_t, 0, 5> SpaceShifitng_Strange;  // 10, 9, 8, 6, 4, 2

// The GAME section, after its word, up to end_of_game (in any case).
void read_game();

// Program start: every value above at its built-in default.  The reading
// of the rules never calls it.
void init_gameinit_game();

}  // namespace world
