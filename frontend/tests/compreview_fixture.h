// A small world for the command preview and the button rules: the player
// on side 1, building types 0..40 of the American nation whose type number
// is their kind, every technology defined and enabled, nothing researched.
#pragma once

#include <cstdint>

#include "frontend/selection_seam.h"
#include "frontend/u_compreview.h"
#include "frontend/wndmsg.h"
#include "simulation/umikrotasks.h"
#include "testing/test_world.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_tech.h"
#include "world/upredicates.h"

namespace cp_testing {

class PreviewWorld {
 public:
  PreviewWorld() : w({.width = 40, .height = 30, .seed = 3, .movement = false, .running = true}) {
    world::defbuildings.buildings.clear();
    world::defbuildings.buildings.resize(41);
    for (std::int32_t k = 0; k <= 40; ++k) {
      world::tdefbuilding& d = world::defbuildings.buildings[k];
      d.kind = k;
      d.nation = 1;
      d.humans = 2;
      d.upgraded_to = d.upgraded_from = -1;
    }
    saved_nbuildings_ = world::nbuildings;
    world::nbuildings = 40;
    saved_humans_ = world::defhumans;
    for (std::int32_t c = 1; c <= 4; ++c) world::defhumans.classes[c].class_type = c;
    world::init_techs();
    world::init_attitudes();
    world::init_mikro_params();
    world::ktery_hrac = 1;
    world::ktery_fog = static_cast<std::uint8_t>(world::side_fog[1]);
    if (world::fictive_human == nullptr) {  // the scratch units of the unit module's start
      owns_scratch_ = true;
      world::fictive_human = new world::TKQHuman;
      world::fictive_vehicle = new world::TKQVehicle;
      world::fictive_building = new world::TKQBuilding;
    }
    reset();
  }
  ~PreviewWorld() {
    reset();
    world::ktery_hrac = 0;
    world::defbuildings.buildings.clear();
    world::nbuildings = saved_nbuildings_;
    world::defhumans = saved_humans_;
    if (owns_scratch_) {
      delete world::fictive_human;
      delete world::fictive_vehicle;
      delete world::fictive_building;
      world::fictive_human = nullptr;
      world::fictive_vehicle = nullptr;
      world::fictive_building = nullptr;
    }
  }
  static void reset() {
    world::ActiveUnit = world::SelectedUnit = world::fictive_unit = nullptr;
    world::nvlajecek = world::mvlajecek = 0;
    world::vlajecky = {};
    frontend::SetKeyboardShiftState(0);
    frontend::SetCursorState(frontend::CursorState_Normal);
  }

  // A task of kind `kind` appended to the unit's list, aimed at a hex or a unit.
  static simulation::tukol* task(world::TKQUnit* u, char kind, std::int32_t x = 0, std::int32_t y = 0,
                                 world::TKQUnit* target = nullptr, std::int32_t param1 = 0) {
    simulation::tukol* t = simulation::pridej_dalsi_ukol(u, true);
    t->druh = kind;
    t->cilxs = x;
    t->cilys = y;
    t->cilobj = target;
    t->param1 = param1;
    return t;
  }
  // A building of type (and kind) `kind`, placed as the panel needs it.
  world::TKQBuilding* building(std::int32_t kind, std::uint8_t side = 1) {
    world::TKQBuilding* b = w.building(kind, side);
    b->placed = true;
    b->narod = 1;
    return b;
  }
  // Runs the pass for the active unit, Shift held or not.
  static void pass(world::TKQUnit* active, bool shift) {
    world::ActiveUnit = active;
    frontend::SetKeyboardShiftState(shift ? frontend::ssShift : 0);
    frontend::zjisti_tlacitka();
  }
  static void research(std::int32_t t, std::uint8_t side = 1) { world::techs[t][side].res = true; }

  zarn_testing::TestWorld w;

 private:
  std::int32_t saved_nbuildings_ = 0;
  bool owns_scratch_ = false;
  world::tdefhuman saved_humans_;
};

}  // namespace cp_testing
