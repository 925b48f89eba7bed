/*
 * Fills the table of function pointers through which unit creation reaches the rest of the world
 * model, with working rules for some entries and do-nothing functions for others. Several local
 * wrappers add the null test that functions taking a reference cannot make. A reset assigns the
 * whole table, so it drops every function installed or replaced since the start.
 */
#include "world/ucreate_services.h"

#include <string>

#include "simulation/gameengine.h"
#include "world/hexgeom.h"
#include "world/ubases.h"
#include "world/ulookups.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/urefresh.h"
#include "world/ugameinit_game.h"

namespace world {

namespace {

std::uint8_t std_get_class_type(const TKQUnit* unit) {
  const auto* h = as_human(unit);
  if (h == nullptr || !decltype(defhumans.classes)::in_range(h->povolani)) return 0;
  return static_cast<std::uint8_t>(defhumans.classes[h->povolani].class_type);
}

bool std_important_character(const TKQHuman* human) { return human != nullptr && human->dulezitost > 99; }

bool std_unit_ready(const TKQUnit*) { return true; }

bool std_vehicle_can_be_entered(const TKQVehicle* v) {
  if (v == nullptr || v->driver != nullptr) return false;
  const bool control = v->controler == controler_human ||
                       (v->controler == controler_desertrider && v->strana != 0);
  // Added in 64 bits so that a large tick cannot overflow a 32-bit sum. Entry opens nvlimit ticks
  // early: with nvlimit 30 and nastup_vystup 1000 it is allowed from tick 970.
  return control && std::int64_t(simulation::tick) + nvlimit >= v->nastup_vystup;
}

void no_human(TKQHuman*) {}
void no_skip_mission(TKQHuman*, std::int32_t) {}

void std_find_base(TKQBuilding* b) {
  if (b != nullptr) find_base(*b);
}

bool std_UpdateRemoteCount(TKQHuman* human) { return human != nullptr && UpdateRemoteCount(*human); }

bool std_free_hex(std::int32_t x, std::int32_t y) {
  // Must come before the lookup, which indexes the map by row y, then column x.
  if (!valid_hex(x, y)) return false;
  const thex& h = hexes[y][x];
  return h.prek == nullptr && h.jedn == nullptr;
}

void no_trample(TKQUnit*, std::int32_t, std::int32_t, std::int32_t) {}

}  // namespace

TUnitServices default_unit_services() {
  // The pointers have no default values, so an entry left out here would be indeterminate;
  // find_building calls through one without a null test.
  TUnitServices s;
  s.get_class_type = std_get_class_type;
  s.important_character = std_important_character;
  s.unit_ready = std_unit_ready;
  s.vehicle_can_be_entered = std_vehicle_can_be_entered;
  s.update_skills = no_human;
  s.random_experiences = no_human;
  s.skip_mission = no_skip_mission;
  s.try_find_building = try_find_building;
  s.find_base = std_find_base;
  s.find_ext_pos = world::find_ext_pos;
  s.find_oil_pos = find_oil_pos;
  s.find_sib_pos = find_sib_pos;
  s.UpdateRemoteCount = std_UpdateRemoteCount;
  s.free_hex = std_free_hex;
  s.slapni_na_travu = no_trample;
  return s;
}

TUnitServices unit_services = default_unit_services();

void reset_unit_services() { unit_services = default_unit_services(); }

std::int32_t find_building(std::int32_t kind, std::int32_t nation) {
  const std::int32_t n = unit_services.try_find_building(kind, nation);
  // For kind 9 and nation 2 without a definition the text ends in "[9,2]"; if the failure call
  // returns, the caller gets the 0.
  if (n == 0) {
    const std::string text =
        "Building not found! [" + std::to_string(kind) + "," + std::to_string(nation) + "]";
    consistency_failure(text.c_str(), "UMikroUtils", __LINE__);
  }
  return n;
}

}  // namespace world
