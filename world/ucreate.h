// Unit creation (module UUnits).
//
// People, vehicles (with behemoths and their weapon parts), buildings (with
// their attached parts and wall joints), crates and the fog-of-war copies of
// buildings are made here from creation records that a script built-in, the
// mission loader, a saved game or a unit's own activity fills.  The check of
// the record's kind (world/uchecks.h) runs just before and may fill fields
// the creation uses (`njeuvnitr`, `nbuderidic`, `nbudetvar`); the creation
// itself never looks at `errormesg`.
//
// A creation
//   - takes a unit number (the one asked for, or FindFreeUnitSlot for 0) and
//     enters the unit in `jednotky`; crates (-1) go to the crate list
//     `seznam_beden` instead, fog copies (number 0) nowhere;
//   - fills the fields of its kind, prepares the pictures and palettes and
//     derives the parameters;
//   - places a placed unit on the map (with its sight) and sets
//     `jednotky_zmeneny`.
// While a person or vehicle is made `DisableExclamations` is set, so no
// voice exclamation is played; it is cleared again on every way out.
//
// Random draws, all from game streams except the face and voice of a person
// (portrait and remark streams, which the multiplayer checksum leaves out):
//   create_human   aggressiveness -99: rand_create(100); the name:
//                  BioGetName (rand_create); the voice: rand_hlasky(3); the
//                  face: the portrait stream, seeded from the record
//   create_crates  with Prediction_Dispersal P > 0: rand_create(P + 1) for
//                  CrateDX, then for CrateDY
#pragma once

#include <cstdint>
#include <string>

#include "world/udatstr_types.h"
#include "world/udatstr_units.h"

namespace world {

// ---- Creation records -------------------------------------------------------------

// The part common to every record.
struct tunitcreate {
  std::int16_t ncislo = 0;   // 0 a new number, > 0 that number, -1 outside the table
  bool nplaced = false;      // put the unit on the map
  tunitident nident;         // script identifier; empty for none
  std::int32_t x = 0, y = 0;
  std::uint8_t sm = 0;       // facing 0..5
  std::int32_t side = 0;     // outside 0..8: side 0
  std::uint8_t nnat = 0;
  std::int32_t nhp = 0;
};

struct thumancreate {
  tunitcreate unitcr;
  std::string njmeno;        // empty: a generated name
  std::uint8_t npoh = 0;     // sex
  std::uint8_t npov = 0;     // class
  std::uint8_t nimp = 0;     // importance
  std::uint8_t ntypxichtu = 0;  // face kind 0 random, 1 gallery, 2 (as 0)
  std::string ngalery;
  std::int32_t ncxichtu = 0;    // face number in the gallery
  pictures::TXichtPortret* nxichtdata = nullptr;  // not used by the creation
  std::int32_t nrandomseed = 0;  // face seed; 0 for a new one
  parray<std::int32_t, 1, 2> nattr;
  parray<std::int32_t, 1, 4> nbsk;  // base skills
  parray<std::int32_t, 1, 4> nzad;  // levels above the base, or with setexp the experience
  bool setexp = false;
  std::int32_t nlastmission = 0;
  std::int32_t nagres = 0;          // -99: random
  TKQUnit* njeuvnitr = nullptr;     // the vehicle it is created in; set by the check
  bool nplizi = false;              // crawling
  char herec = 0;                   // actor letter
  std::uint8_t Voice = 0;           // not used by the creation
  bool noskilllimit = false;        // skills may exceed 10
};

struct tvehiclecreate {
  tunitcreate unitcr;
  std::int32_t chas = 0, eng = 0, con = 0, weap = 0;
  std::int32_t nfuel = 0;            // percent of the tank; negative: the amount itself
  TKQUnit* nbuderidic = nullptr;     // the person who becomes the driver; set by the check
};

struct tbuildingcreate {
  tunitcreate unitcr;
  std::int32_t ntyp = 0;             // building type
  std::uint8_t nlevel = 0;
  std::int16_t nbase = 0;            // negative: find one
  TKQUnit* nzednik = nullptr;        // builder
  std::uint8_t ntyp1 = 0, ntyp2 = 0; // parts of a laboratory; 0 the basic one
  thexshape* nbudetvar = nullptr;    // footprint prepared by the check; owned by the record
  bool LzeUhnout = false;            // set by the check
};

struct tcratecreate {
  tunitcreate unitcr;
  std::int32_t nkolik = 0;           // amount
  std::int32_t nstav2 = 0;
  bool nmater = false;               // the crate materialises
  std::uint8_t nCrateType = 0;       // material 0..4
  bool nPrediction = false;          // the crate is first announced
};

// ---- Creation ---------------------------------------------------------------------

// The steps common to all kinds (1 person, 2 vehicle, 3 building, 4 crate):
// the number, identity, position and the start values of a new unit, entered
// in the table (positive number) or the crate list (negative).  A null pointer when the
// number is taken, above 20000 or the table is full (the last two also fail
// the consistency check), or for another kind (a consistency failure).
TKQUnit* create_unit(const tunitcreate& cr, std::uint8_t kind, std::int16_t number);

// A person; placed without a carrier on the map, in `njeuvnitr` as its
// driver.  A null pointer when the number is taken.
TKQHuman* create_human(thumancreate& cr, bool dead);
// A vehicle; nullptr for chassis 0 or a taken number.  A behemoth made outside
// a game load gets its nine weapon parts.
TKQVehicle* create_vehicle(const tvehiclecreate& cr);
// A building; it takes over the record's `nbudetvar` (nullptr afterwards).  A
// type of 0 or beyond the definitions raises "Building definition error:
// druh=<n>" before anything changes.  A null pointer when the number is taken.
TKQBuilding* create_building(tbuildingcreate& cr);
// A crate, in the crate list for number -1; raises the script event
// CrateSpawn.
TKQUnit* create_crates(const tcratecreate& cr);
// A fog-of-war copy of a building for the saved-game loader: number 0, in
// no table, not on the map, without shapes and parameters; the caller owns
// it.  The type is checked as in create_building.
TKQBuilding* create_fogbuilding(const tbuildingcreate& cr);

// A placed behemoth at (x, y); nullptr when can_create_vehicle refuses.
TKQVehicle* CreateBehemoth(std::int32_t x, std::int32_t y, std::uint8_t facing, std::int32_t side);
// One weapon part of a behemoth, at its hex plus (dx, dy) turned to its
// facing, not placed.
TKQVehicle* CreateBehemothWeapon(TKQVehicle* behemoth, std::int32_t weapon, std::int32_t dx,
                                 std::int32_t direction, std::int32_t dy);

// Joins a wall to the walls beside it: the bits of `wallframe` on both sides.
void getWallDirs(TKQBuilding* wall);

// ---- Changes of buildings and vehicles ------------------------------------------------

// The nation's building for the definition's `upgraded_to`; a laboratory
// part of the new kind gets the nation's building of `lab_kind`.  Nothing
// when the nation has no such building.
void upgrade_building(TKQBuilding* building, std::int32_t lab_kind);
// Turns a building into another type, under construction.
void Rebuild_building(TKQBuilding* building, std::int32_t new_type);
// Rearms a building or vehicle; unless `already_removed` it is taken off
// the map and put back around the change.
void ChangeWeapon(TKQUnit* unit, std::int32_t weapon, bool already_removed);

// The material lying in crates (material 0..3) on the building's site: 10
// times each crate's amount, by material; the array is zeroed first.
void GetMaterialFromBuildingCreate(const tbuildingcreate& cr, TMaterial& result);

// ---- Remote control ---------------------------------------------------------------

// Links a remote-controlled vehicle to its operator; false for nullptr, another
// control, or an operator who may drive no more.
bool LinkVehicleToHuman(TKQVehicle* vehicle, TKQHuman* human);
// Breaks a vehicle's remote link; false when it has none.
bool UnlinkVehicle(TKQVehicle* vehicle);
// Breaks the links of every placed vehicle the person operates.
void UnlinkVehiclesFromHuman(TKQHuman* human);

// ---- Faces and voices -------------------------------------------------------------

// A voice for a person without one: a draw below 3 from the remark stream,
// 2r + 1 for men and 2r + 2 for others, plus 10 for nation 3; 255 (none)
// for an apeman (class type 6).
void Assign_human_voice(TKQHuman* human);
// Makes the portrait: a random face (kind 0, then kind 2), a gallery face
// (kind 1) or the given one (kind 2).  A random face for a sex outside 1..3
// fails the check "UUnits.initialize_human_face: bad sex".
void initialize_human_face(TKQHuman* human, pictures::TXichtPortret* portrait);
// The portrait recoloured for the person's side.
void change_human_side(TKQHuman* human);
// The portrait dressed anew for the person's class.
void change_human_face(TKQHuman* human);
// The portrait's background renewed.
void change_human_face_background(TKQHuman* human);
// Portrait animations are made for everyone in single player, in
// multiplayer only for the local player's side.
bool is_animed(const TKQHuman* human);

// The colour code from a portrait's signature: its first 8 characters
// without the second.
std::string colorkod_from_signature(const std::string& signature);

}  // namespace world
