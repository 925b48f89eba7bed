/*
 * Releases the palettes held by soldiers, vehicles, buildings, battle flags and corpses. Each
 * release function passes the record's palette pointers to free_pal, which deletes the palette and
 * clears the pointer in the record itself.
 */
#include "pictures/objpics_seam.h"

#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/ucorpses.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_types.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"

namespace pictures {

namespace {
// The pointer comes in by reference so that the record's own field becomes null. Releasing the
// same record twice is therefore harmless, since deleting null does nothing.
void free_pal(tpal*& pal) {
  delete pal;
  pal = nullptr;
}
}  // namespace

void priprav_obrazky_prekazky(world::tprekazka&) {}
void priprav_obrazky_mrtvoly(world::tmrtvola&) {}
void priprav_paletu_pro_mrtvolu(world::tmrtvola&) {}
void priprav_paletu_pro_bflag(std::int32_t) {}

void zrus_paletu_cloveka(world::TKQHuman& human) {
  free_pal(human.telopal);
  free_pal(human.hlavapal);
  free_pal(human.padpal);
  free_pal(human.dummypal);
}

void zrus_paletu_vozidla(world::TKQVehicle& vehicle) {
  free_pal(vehicle.podvpal);
  free_pal(vehicle.zbranpal);
  free_pal(vehicle.motorpal);
  free_pal(vehicle.rizenipal);
}

void zrus_paletu_budovy(world::TKQBuilding& building) {
  free_pal(building.budpal);
  for (tpal*& pal : building.budpalanim) free_pal(pal);
  free_pal(building.budpal1);
  free_pal(building.budpal2);
}

// The weapon palette is separate from the building's others: zrus_paletu_budovy leaves it alone.
void zrus_paletu_zbrane_pro_budovu(world::TKQBuilding& building) {
  free_pal(building.budzbranpal);
}

// The index must lie within world::bflags.
void zrus_paletu_bflag(std::int32_t index) { free_pal(world::bflags[index].pal); }

void zrus_paletu_mrtvoly(world::tmrtvola& corpse) {
  free_pal(corpse.pal);
}

void prebarvi_vozidlo(world::TKQVehicle&) {}
void prebarvi_tigra(world::TKQHuman&) {}

}  // namespace pictures
