// Unit creation checks (module UUnits).
//
// Every creation of a unit is preceded by the check of its kind on the
// creation record: whether its script identifier is free and whether a
// person, vehicle, building or crate may be made at that place.  A check
// never raises on a refusal: it answers false and leaves the reason in
// `errormesg`, which the mission scripts show to the mission author.  An
// allowed check leaves `errormesg` empty and may fill the record with what
// the creation will use: the vehicle a person is created in (`njeuvnitr`),
// the person who becomes a vehicle's driver (`nbuderidic`), the footprint
// of a building (`nbudetvar`), and whether units that can step aside stand
// on a building's site (`LzeUhnout`).  Apart from `errormesg` and those
// record fields a check changes nothing.
//
// The footprint of a building belongs to its record: a check that prepares
// one frees any footprint the record still held, and create_building takes
// it over (world/ucreate.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/ucreate.h"

namespace world {

// The refusal text of the last creation check; empty after an allowed one.
extern std::string errormesg;

// The error code of a building check that found the extension already
// attached to its factory.
inline constexpr std::int32_t kExtensionExistsCode = 444;

// The identifier is empty or no unit 1..njednotek carries it (compared in
// upper case); else "Identifier '<id>' already used".
bool can_create_unit(const tunitcreate& cr);

// A placed person needs an inner hex that is free or holds a vehicle it
// may drive; an empty vehicle there becomes `njeuvnitr`.
bool can_create_human(thumancreate& cr);

// A placed vehicle needs the hex and its six neighbours inside the map and
// a footprint (by the chassis's unit size) that holds only environment
// objects and people who may drive it; the first person met becomes
// `nbuderidic`.  Chassis 0 is refused without a text.
bool can_create_vehicle(tvehiclecreate& cr);

// A building needs its footprint, turned to `sm`, inside the map, free of
// units, objects, water and steep or unknown ground, and an entrance that
// is not blocked.  Extensions snap to a factory's slot and mines to a
// resource source (the record's hex and facing change).  With
// `allocateshape` the footprint stays in `nbudetvar` for the creation;
// without it the check is a preview: the active unit and units that could
// step aside are accepted and the footprint is freed again.  `fulltest`
// adds the fog test.  `error_code` is 0, or kExtensionExistsCode.
// With separate bases a placed store building that would found a base
// (`nbase` negative) is refused while the base list is full.
// Units that could step aside make the answer false with `LzeUhnout` true
// and the footprint kept.
bool can_create_building(tbuildingcreate& cr, bool allocateshape, std::int32_t& error_code,
                         bool fulltest);

// The hexes a new vehicle of chassis unit size `size` covers at (x, y)
// facing `sm`, in the order its creation check walks them.
std::vector<TPoint> vehicle_site_hexes(std::int32_t x, std::int32_t y, std::uint8_t sm, std::uint8_t size);

// "Coordinates out of map!" on an invalid or border hex, "Cannot create
// here!" when the hex is not free.
bool can_create_crates(const tcratecreate& cr);

}  // namespace world
