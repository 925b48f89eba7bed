// Unit information helpers (module UExtras): one-time hints, display names
// of buildings, persons and multiplayer maps, and the attitude order.
//
// Hints: fifteen common hints and one per weapon, each shown at most once
// per profile.  The shown ones are bit masks (common_hints, and weapon_hints
// per group of 14 weapons) kept in the profile's options as
// "GO_CommonHints" and "GO_WeaponHints1" .. "GO_WeaponHints15".  A hint's
// text comes from the mission's hint text list: a key line "COMMON HINT X
// <NAME>", the hint's lines, and a closing "---"; a line "//...." sends the
// search on to the key after its first six characters.
//
// Name lists are alternating key and value lines; a key on the first line
// of a list is never found.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/unicodestringlist.h"
#include "world/udatstr_types.h"
#include "world/udatstr_units.h"

namespace world {

// Bit of each common hint, and of each weapon within its group.
extern const parray<std::uint16_t, 1, 15> c_h_b;
// Names of the common hints: "+" passes on to the next, "-" never shown.
extern const parray<std::string, 1, 15> c_h_i;

// Shown hints of the profile.
extern std::uint16_t common_hints;
extern parray<std::uint16_t, 1, 15> weapon_hints;

// The mission's hint texts; none until a mission is loaded.
extern std::unique_ptr<foundation::TUnicodeStringList> HintTexts;

// Name lists: loaded at engine start, the first two again for each mission.
extern foundation::TUnicodeStringList BNames;
extern foundation::TUnicodeStringList CharNames;
extern foundation::TUnicodeStringList CharMaleNames;
extern foundation::TUnicodeStringList CharFemaleNames;
extern foundation::TUnicodeStringList CharSurNames;
// Loaded from the language variant of "Texts\MultiDesc.wri" on first use.
extern std::unique_ptr<foundation::TUnicodeStringList> MultiDescWri;

// Hint redirections ("//") followed before a hint is given up.
inline constexpr int kMaxHintRedirects = 32;

// The hint collected for a key ("" when the key is not found or the
// redirections do not end).
std::u16string collect_hint(const foundation::TUnicodeStringList& list, std::u16string key);

// Shows common hint n (1..15) once.
void Common_Hint(std::int32_t n);
// Shows the hint of weapon w (1..200) once.
void Weapon_Hint(std::int32_t w);
// The masks from the profile's options.
void load_hint_masks();

// Queues the order that sets side a's attitude to side b.
void msg_attitude(std::int32_t a, std::int32_t b, std::int32_t attitude);
// The order text of msg_attitude at tick t.
std::string attitude_message(std::int32_t t, std::int32_t a, std::int32_t b, std::int32_t attitude);

std::u16string Get_Bname(const std::string& id);
std::u16string Get_jmeno(const std::string& name);
std::u16string Get_MultiDesc(const std::string& map);

// ---- Parameters of real and imagined units, side strength -----------------

// The fictitious units on which imagined combinations are computed: made on
// first use with health 1000 (the person with attack 1 active), never in the
// unit table, kept to the end of the program.
extern std::unique_ptr<TKQHuman> fict_h;
extern std::unique_ptr<TKQVehicle> fict_v;
extern std::unique_ptr<TKQBuilding> fict_b;
// The fictitious unit whose parameters the last computation produced.
extern TKQUnit* fict_oper;

// Side strength by nation: a person counts above limit_hum; odecet_hum and
// odecet_veh come off the health.  Entries 2 and 3 follow the technologies
// of the side last evaluated.
extern parray<std::int16_t, 0, 3> limit_hum;
extern parray<std::int16_t, 0, 3> odecet_hum;
extern parray<std::int16_t, 0, 3> odecet_veh;

// Speed, defence, sight, maximal range and the efficiencies against people,
// vehicles and buildings.
struct TUnitParameters {
  std::int32_t speed = 0, defend = 0, sight = 0, range = 0, eff1 = 0, eff2 = 0, eff3 = 0;
  bool operator==(const TUnitParameters&) const = default;
};

struct TSideStrength {
  std::uint16_t h_str = 0, v_str = 0, b_str = 0;
  bool operator==(const TSideStrength&) const = default;
};

// Creates the fictitious units not made yet.
void OpenFicts();
// Copy the fields that the parameters depend on into fict_h, fict_v, fict_b.
void CopyHuman(const TKQHuman& h);
void CopyVehicle(const TKQVehicle& v);
void CopyBuilding(const TKQBuilding& b);
// Make fict_oper the person outside any unit, the vehicle without driver,
// the building empty, the vehicle with the person as its driver (controls 1
// and 4) or remote driver (2), or the building with the person inside.
void HumanAlone();
void VehicleAlone();
void BuildingAlone();
void VehicleHuman();
void BuildingHuman();

// The stored parameters of a unit; efficiencies 0 when its range is 0, all
// zeros for a unit with a range that is no person, vehicle or building.
TUnitParameters get_unit_parameters(const TKQUnit& unit);
// The parameters of the vehicle or building un with the person hum inside
// (as class pov unless 0), of un alone, or of hum alone.  Real units are
// left unchanged.  A rampart's efficiencies and range are its occupant's.
TUnitParameters imagine(const TKQUnit* un, const TKQHuman* hum, std::int32_t pov);

// The military strength of the side's people, vehicles and buildings.
TSideStrength side_strength(std::int32_t side);

// Hint masks and name lists emptied.
void uinfo_reset();

}  // namespace world
