/*
 * Holds the tunable numbers of the game as globals and reads the GAME section into them. One
 * table, kGameKeys, ties each keyword to the address of its global, the number of integers and the
 * check to apply, and serves three users: read_game to find where to store, take_defaults to copy
 * the built-in values at start, and init_gameinit_game to put them back. The copies match the
 * table by position. Keywords missing from a GAME section leave their globals alone, so call
 * init_gameinit_game first when values of an earlier reading must not remain.
 */
#include "world/ugameinit_game.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text.h"

namespace world {

// The initialisers from here to limit_SpecProfessions are the built-in values: take_defaults
// copies them at program start, so a default is changed here and nowhere else.
std::int32_t InvisibleDelay = 50;
std::int32_t TeleportDelay = 60;
std::int32_t HackDelay = 175;
std::int32_t ContaminateDelay = 300;
std::int32_t TimeLapser_Intensity = 700;
std::int32_t TimeLapser_MaxLimit = 1000;
std::int32_t TimeLapser_MinLimit = 150;
std::int32_t TimeShifting_Strength = 900;
std::int32_t TimeShifting_Duration = 200;
std::int32_t TimeShifting_Range = 5;
std::int32_t TimeShifting_MinLimit = 50;
std::int32_t Contamination_Duration = 6000;
std::int32_t Contamination_Range = 10;
std::int32_t Contamination_Period = 10;
tdamage Contamination_Damage = {{10, 10, 0}};
tdamage Contamination_ExplosionDamage = {{1500, 1200, 900}};
std::int32_t VeverovoRocket_Range = 25;
std::int32_t VeverovoRocket_RuinRange = 20;
std::int32_t VeverovoExplosion_TotalDestroyRange = 4;
std::int32_t VeverovoExplosion_Duration = 125;
tdamage VeverovoExplosion_Damage = {{2000, 20000, 17000}};
std::int32_t VeverovoExplosion_Contamination_Duration = 6000;
std::int32_t VeverovoExplosion_Contamination_Range = 20;
std::int32_t VeverovoExplosion_Contamination_Period = 10;
tdamage VeverovoExplosion_Contamination_Damage = {{2000, 2000, 0}};
// Not sorted as a whole: the limits rise up to 20000 at index 15 and drop to 5500 at index 16, so
// a search must not assume rising order.
parray<std::int32_t, 1, 20> mission_exp_limits = {{1250, 1500, 1750, 2000, 2250, 2500, 2750,
                                                   3000, 3500, 4000, 4500, 5500, 7500, 10000,
                                                   20000, 5500, 7500, 10000, 20000, 5500}};
std::int32_t max_distance = 26;
std::int32_t max_distance_bonus = 8;
std::int32_t SleptDelay = 10;
std::int32_t Kamikaze_Range = 4;
std::int32_t Rocket_Range = 3;
std::int32_t Mine_Range = 3;
tdamage Mine_Damage = {{1000, 1000, 1000}};
tdamage OilBarrel_Damage = {{400, 300, 300}};
tdamage Explosion_Damage = {{100, 50, 50}};
std::int32_t SelfDestruction_Range = 5;
tdamage SelfDestruction_Damage = {{1500, 250, 187}};
std::int32_t Animal_IQ = 0;
double RecycleRatio = 0.5;
std::int32_t RecycleDelay = 300;
double DismantleRatio = 0.5;
double RebuildRatio = 0.5;
std::int32_t VeverovoRocketIgnition_Delay = 175;
std::int32_t DoubleLaser_max_range = 35;
std::int32_t Materialization_Delay = 60;
std::int32_t Materialization_Radius = 5;
std::int32_t Materialization_Dispersal = 3;
std::int32_t Prediction_Dispersal = 10;
std::int32_t Prediction_Duration = 525;
std::int32_t Prediction_Radius = 12;
std::int32_t consumption_min = 0;
std::int32_t consumption_max = 1;
std::int32_t oil_mining_rate = 100;
std::int32_t vev_mining_rate = 400;
std::int32_t oil_consume_rate = 100;
std::int32_t MaxUnitIdleTime = 4200;
std::int32_t MaxTaskExpireTime = 140;
std::int32_t noble_mastodont_angle = 9;
std::int32_t nvlimit = 100;
tbonuspair breast_range_bonus = {{2, 4}};
tbonuspair armoury_range_bonus = {{2, 4}};
tbonuspair barracks_range_bonus = {{2, 4}};
tbonuspair breast_sight_bonus = {{1, 1}};
tbonuspair armoury_sight_bonus = {{1, 1}};
tbonuspair barracks_sight_bonus = {{1, 1}};
tbonuspair turret_range_bonus = {{1, 3}};
tbonuspair turret_sight_bonus = {{1, 1}};
std::int32_t SpecResearchEnergy = 50;
std::int32_t MaxAttackRange = 37;
std::int32_t zraneni_ve_vybuchujici_budove = 20;
std::int32_t zraneni_po_vybuchle_budove = 200;
std::int32_t Koeficient_zraneni_ridice_sniperem = 4;
tlimits limit_ComputerVehicles = {{6, 9, 12, 15}};
tlimits limit_RemoteVehicles = {{6, 9, 12, 15}};
tlimits limit_SpecProfessions = {{2, 3, 4, 5}};

// This and the next two have no row in kGameKeys: GAME cannot set them, and init_gameinit_game
// repeats their values by hand. Change a value in both places.
double solarrechargepercent = 1.0;
std::int32_t solarrechargeamount = 0;
// Indexed from 0: index 0 gives 10 and index 5 gives 2.
parray<std::int32_t, 0, 5> SpaceShifitng_Strange = {{10, 9, 8, 6, 4, 2}};

namespace {

// What a value must satisfy before it is stored.
enum class tcheck { none, positive, animal_iq, prediction };

// A keyword of GAME: `count` integers into `ints`, or one real into `real`.
struct tgamekey {
  // Must be written in lower case, since read_game lowers the word from the file before comparing.
  std::string_view word;
  // Exactly one of ints and real is set. A row for a real has ints null and count 0, which makes
  // the integer loops and copies do nothing for it.
  std::int32_t* ints;
  int count;
  double* real;
  tcheck check;
};

// Takes the length from the array's type, so a row cannot disagree with its array:
// mission_exp_limits, declared 1 to 20, gives count 20. The pointer is to the first element
// whatever the lower bound, so ints[0] is mission_exp_limits[1].
template <int Lo, int Hi>
constexpr tgamekey ints(std::string_view word, parray<std::int32_t, Lo, Hi>& a) {
  return {word, a.v, static_cast<int>(a.size()), nullptr, tcheck::none};
}
// A single integer is treated as a list of length 1, so reading, checking and restoring need no
// separate case. Only rows made here can carry a check.
constexpr tgamekey one(std::string_view word, std::int32_t& v, tcheck check = tcheck::none) {
  return {word, &v, 1, nullptr, check};
}
constexpr tgamekey real(std::string_view word, double& v) {
  return {word, nullptr, 0, &v, tcheck::none};
}

// In the order in which the keywords are tested.
const tgamekey kGameKeys[] = {
    one("invisibledelay", InvisibleDelay),
    one("teleportdelay", TeleportDelay),
    one("hackdelay", HackDelay),
    one("contaminatedelay", ContaminateDelay),
    one("timelapser_intensity", TimeLapser_Intensity),
    one("timelapser_maxlimit", TimeLapser_MaxLimit),
    one("timelapser_minlimit", TimeLapser_MinLimit),
    one("timeshifting_strength", TimeShifting_Strength),
    one("timeshifting_duration", TimeShifting_Duration, tcheck::positive),
    one("timeshifting_range", TimeShifting_Range),
    one("timeshifting_minlimit", TimeShifting_MinLimit),
    one("contamination_duration", Contamination_Duration),
    one("contamination_range", Contamination_Range),
    one("contamination_period", Contamination_Period, tcheck::positive),
    ints("contamination_damage", Contamination_Damage),
    ints("contamination_explosiondamage", Contamination_ExplosionDamage),
    one("veverovorocket_range", VeverovoRocket_Range),
    one("veverovorocket_ruinrange", VeverovoRocket_RuinRange),
    one("veverovoexplosion_totaldestroyrange", VeverovoExplosion_TotalDestroyRange),
    one("veverovoexplosion_duration", VeverovoExplosion_Duration, tcheck::positive),
    ints("veverovoexplosion_damage", VeverovoExplosion_Damage),
    one("veverovoexplosion_contamination_duration", VeverovoExplosion_Contamination_Duration),
    one("veverovoexplosion_contamination_range", VeverovoExplosion_Contamination_Range),
    one("veverovoexplosion_contamination_period", VeverovoExplosion_Contamination_Period,
        tcheck::positive),
    ints("veverovoexplosion_contamination_damage", VeverovoExplosion_Contamination_Damage),
    ints("mission_exp_limits", mission_exp_limits),
    one("max_distance", max_distance),
    one("max_distance_bonus", max_distance_bonus),
    one("sleptdelay", SleptDelay),
    one("kamikaze_range", Kamikaze_Range),
    one("rocket_range", Rocket_Range),
    one("mine_range", Mine_Range),
    ints("mine_damage", Mine_Damage),
    ints("oilbarrel_damage", OilBarrel_Damage),
    ints("explosion_damage", Explosion_Damage),
    one("selfdestruction_range", SelfDestruction_Range),
    ints("selfdestruction_damage", SelfDestruction_Damage),
    one("animal_iq", Animal_IQ, tcheck::animal_iq),
    real("recycleratio", RecycleRatio),
    one("recycledelay", RecycleDelay),
    real("dismantleratio", DismantleRatio),
    real("rebuildratio", RebuildRatio),
    one("veverovorocketignition_delay", VeverovoRocketIgnition_Delay),
    one("doublelaser_max_range", DoubleLaser_max_range),
    one("materialization_delay", Materialization_Delay, tcheck::positive),
    one("materialization_radius", Materialization_Radius),
    one("materialization_dispersal", Materialization_Dispersal),
    one("prediction_dispersal", Prediction_Dispersal, tcheck::prediction),
    one("prediction_duration", Prediction_Duration),
    one("prediction_radius", Prediction_Radius),
    one("consumption_min", consumption_min),
    one("consumption_max", consumption_max),
    one("oil_mining_rate", oil_mining_rate),
    one("vev_mining_rate", vev_mining_rate),
    one("oil_consume_rate", oil_consume_rate),
    one("maxunitidletime", MaxUnitIdleTime),
    one("maxtaskexpiretime", MaxTaskExpireTime),
    one("noble_mastodont_angle", noble_mastodont_angle),
    one("nvlimit", nvlimit),
    ints("breast_range_bonus", breast_range_bonus),
    ints("armoury_range_bonus", armoury_range_bonus),
    ints("barracks_range_bonus", barracks_range_bonus),
    ints("breast_sight_bonus", breast_sight_bonus),
    ints("armoury_sight_bonus", armoury_sight_bonus),
    ints("barracks_sight_bonus", barracks_sight_bonus),
    ints("turret_range_bonus", turret_range_bonus),
    ints("turret_sight_bonus", turret_sight_bonus),
    one("specresearchenergy", SpecResearchEnergy),
    one("maxattackrange", MaxAttackRange),
    one("zraneni_ve_vybuchujici_budove", zraneni_ve_vybuchujici_budove),
    one("zraneni_po_vybuchle_budove", zraneni_po_vybuchle_budove),
    one("koeficient_zraneni_ridice_sniperem", Koeficient_zraneni_ridice_sniperem),
    ints("limit_computervehicles", limit_ComputerVehicles),
    ints("limit_remotevehicles", limit_RemoteVehicles),
    ints("limit_specprofessions", limit_SpecProfessions),
};

// The built-in values, taken before anything runs (the globals above are
// constant-initialised, this copy is made afterwards).
struct tgamedefaults {
  // One inner list per row of kGameKeys, in the same order, and empty for a real.
  std::vector<std::vector<std::int32_t>> ints;
  // Also one per row; rows of integers hold an unused 0.0 to keep the positions equal.
  std::vector<double> reals;
};

// Both vectors get an element for every row, whichever type it has, so row i of the table is
// element i of each. Pushing only the matching one would shift every later default.
tgamedefaults take_defaults() {
  tgamedefaults d;
  for (const tgamekey& k : kGameKeys) {
    // For a real this is the range from null to null + 0, which gives an empty list.
    d.ints.emplace_back(k.ints, k.ints + k.count);
    d.reals.push_back(k.real ? *k.real : 0.0);
  }
  return d;
}

// Must stay below kGameKeys: dynamic initialisation within one source file follows the order of
// definition, and take_defaults walks that table.
const tgamedefaults kGameDefaults = take_defaults();

// Returns if v may be stored and otherwise reports an error naming the keyword and the number.
// Example: timeshifting_duration 0 gives "Range check error: timeshifting_duration 0 in GAME is
// not above 0".
void check_value(const tgamekey& k, std::int32_t v) {
  std::string head = "Range check error: " + std::string(k.word) + " " + std::to_string(v) + " in GAME";
  switch (k.check) {
    case tcheck::none:
      return;
    case tcheck::positive:
      if (v <= 0) read_error(head + " is not above 0", f.line);
      return;
    case tcheck::animal_iq:
      // Both ends are allowed: -10 and 50 pass, -11 and 51 do not.
      if (v < -10 || v > 50) range_error(v, -10, 50, k.word, "GAME");
      return;
    case tcheck::prediction:
      // Only an upper limit: 128 passes, 129 fails, and 0 or a negative number is accepted.
      if (v > 128) read_error(head + " is above 128", f.line);
      return;
  }
}

}  // namespace

void read_game() {
  for (;;) {
    // Makes keywords case-insensitive, the end word included; an error for an unknown word shows
    // it in lower case.
    std::string w = foundation::lower(read_word());
    if (w == "end_of_game") return;
    const tgamekey* key = nullptr;
    for (const tgamekey& k : kGameKeys)
      if (k.word == w) {
        key = &k;
        break;
      }
    // key is used right below, so read_unexpected must not return.
    if (!key) read_unexpected(w, "GAME");
    // Reals go straight into their global; check_value takes integers only.
    if (key->real) {
      *key->real = read_real();
      continue;
    }
    // A list keyword must be followed by its full count of integers, so three for mine_damage;
    // with fewer, the next keyword would be read as a number.
    for (int i = 0; i < key->count; ++i) {
      std::int32_t v = read_int();
      // Checked before it is stored, so a refused number leaves the old value in place. In a list,
      // the elements before a failed read have already been replaced.
      check_value(*key, v);
      key->ints[i] = v;
    }
  }
}

// Undoes what read_game stored, row by row, from the copy made at program start. It relies on that
// copy and the table having the same order and length.
void init_gameinit_game() {
  for (std::size_t i = 0; i < std::size(kGameKeys); ++i) {
    const tgamekey& k = kGameKeys[i];
    if (k.real) *k.real = kGameDefaults.reals[i];
    // Runs for reals too, where the empty source means the null destination is never written.
    std::copy(kGameDefaults.ints[i].begin(), kGameDefaults.ints[i].end(), k.ints);
  }
  // These three lie outside the table and its copy, so their values are spelled out again.
  solarrechargepercent = 1.0;
  solarrechargeamount = 0;
  SpaceShifitng_Strange = {{10, 9, 8, 6, 4, 2}};
}

}  // namespace world
