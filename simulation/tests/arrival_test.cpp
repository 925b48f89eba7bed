// Arrival and adjacency actions: which work starts, which activity is set
// and which routine of another part is called, by task kind.
#include "simulation/uarrival.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "simulation/gameengine.h"
#include "simulation/utasks.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using namespace simulation;

std::vector<std::string> calls;
bool adjacent = true;
std::int32_t nation_of_type = -1;
BuildOutcome build_result;

// Building types of the test: a depot and a teleport.
constexpr std::uint8_t kDepotType = 10;
constexpr std::uint8_t kTeleportType = 11;

std::string kinds(const TKQUnit& u) {
  std::string k;
  for (const tukol* t = u.ukol; t != nullptr; t = t->dalsi) k += t->druh;
  return k;
}

tukol* give(TKQUnit& u, char kind, TKQUnit* target = nullptr) {
  tukol* t = pridej_dalsi_ukol(&u, u.odhrace);
  t->druh = kind;
  t->cilobj = target;
  if (target != nullptr) {
    t->cilxs = target->xs;
    t->cilys = target->ys;
  }
  return t;
}

class Arrival : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    adjacent = true;
    nation_of_type = -1;
    build_result = {};
    tick = 1000;
    defml.waiting_cannot = 11;
    defml.waiting_attack = 12;
    defml.waiting_follow = 13;
    defbuildings.buildings.clear();
    defbuildings.buildings.resize(20);
    defbuildings.buildings[kDepotType].kind = b_depot;
    defbuildings.buildings[kDepotType].humans = 6;
    defbuildings.buildings[kTeleportType].kind = b_teleport;
    ArrivalLinks& l = arrival_links;
    l = ArrivalLinks{};
    l.je_vedle = [](const TKQUnit&, const TKQUnit*) { return adjacent; };
    l.vozidlo_je_vedle = [](const TKQUnit&, const TKQUnit*) { return adjacent; };
    l.je_ve_vchodu = [](const TKQUnit&, const TKQBuilding&) { return adjacent; };
    l.je_ve_vchodu_budovy = [](const TKQUnit&) -> TKQBuilding* { return nullptr; };
    l.unit_can_gain_first_aid = [](const TKQUnit&) { return true; };
    l.unit_can_crawl = [](const TKQUnit&) { return true; };
    l.unitCanBeHackedBy = [](const TKQUnit&, const TKQUnit&) { return true; };
    l.unit_can_carry = [](const TKQUnit&) { return true; };
    l.Unit_can_carry_next = [](const TKQUnit& u, std::int32_t n) {
      const TKQHuman* h = as_human(&u);
      return h == nullptr || h->koliknese + n <= 10;
    };
    l.Je_vedle_bedna = [](const TKQUnit&, std::uint8_t) -> TKQUnit* { return nullptr; };
    l.zacni_lecit = [](TKQUnit&, TKQUnit&) { calls.push_back("heal"); };
    l.zacni_pomahat_stavet = [](TKQUnit&, TKQUnit&) { calls.push_back("help build"); };
    l.odevzdej_bednicku = [](TKQHuman& h, TKQBuilding&) {
      calls.push_back("deliver");
      h.conese = 0;
      h.koliknese = 0;
    };
    l.vyhoveno_zadosti = [](TKQUnit*) { calls.push_back("request done"); };
    l.building_type_nation = [](std::int32_t) { return nation_of_type; };
    l.build_building = [](TKQUnit&, const tukol&) { return build_result; };
    l.Vyklidit_Prostor_Pro_Budovu = [](TKQUnit&, const tukol&) { calls.push_back("clear site"); };
    l.SetInterfaceHint = [](std::int32_t, std::int32_t n, std::int32_t ms, bool) {
      calls.push_back("hint " + std::to_string(n) + " " + std::to_string(ms));
    };
    l.VELM_event2 = [](std::int32_t e, std::int32_t, std::int32_t) { calls.push_back("event " + std::to_string(e)); };
    l.rozhledni_se = nullptr;
    l.update_params = nullptr;
    l.refresh_info = nullptr;
    l.place_unit = nullptr;
    l.remove_unit = nullptr;
    l.exclamation = nullptr;
    l.Mc_expire = nullptr;
    human_ = std::make_unique<TKQHuman>();
    human_->cislo = 1;
    human_->strana = 1;
    other_ = std::make_unique<TKQHuman>();
    other_->cislo = 2;
    other_->xs = 5;
    building_ = std::make_unique<TKQBuilding>();
    building_->cislo = 3;
    building_->strana = 1;
    building_->health = 1000;
  }
  void TearDown() override {
    destroy_unit_tasks(human_.get());
    arrival_links = ArrivalLinks{};
    defbuildings.buildings.clear();
    tick = 0;
  }
  std::unique_ptr<TKQHuman> human_, other_;
  std::unique_ptr<TKQBuilding> building_;
};

TEST_F(Arrival, TaskKindsStartTheirWork) {
  struct Case {
    char kind;
    bool target_building;
    bool next_to;
    std::int32_t building_activity;
    std::string tasks_after;
    std::int32_t activity;
    std::string calls;
  };
  const Case cases[] = {
      {'l', false, true, 0, "l", 0, "event 60,heal"},
      {'l', false, false, 0, "", 0, ""},  // arrived but not next to it
      {'h', true, true, act_build, "h", 0, "help build"},
      {'h', true, true, 0, "", 0, ""},
      {'k', false, true, 0, "k", act_hack, ""},
      {'+', false, true, 0, "", 0, ""},
      {'>', false, true, 0, "", 0, "request done"},
      {'A', false, false, 0, "A", act_wait, ""},
      {'~', false, true, 0, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind));
    calls.clear();
    destroy_unit_tasks(human_.get());
    human_->activity = 0;
    human_->cilcinnosti = nullptr;
    adjacent = c.next_to;
    building_->activity = c.building_activity;
    give(*human_, c.kind, c.target_building ? static_cast<TKQUnit*>(building_.get()) : other_.get());
    arrival_actions(*human_, 0);
    EXPECT_EQ(kinds(*human_), c.tasks_after);
    EXPECT_EQ(human_->activity, c.activity);
    std::string got;
    for (const std::string& s : calls) got += (got.empty() ? "" : ",") + s;
    EXPECT_EQ(got, c.calls);
  }
}

TEST_F(Arrival, StandUpAndLieDownActInPlace) {
  human_->plizi = true;
  human_->smer = 1;
  give(*human_, 'w');
  act_in_place(*human_);
  EXPECT_EQ(human_->activity, act_stand_up);
  EXPECT_EQ(human_->smerpoh, 4);
  EXPECT_EQ(kinds(*human_), "");

  human_->plizi = false;
  human_->activity = 0;
  human_->smer = 0;
  arrival_links.zkus_lehnout = [](TKQHuman&) { return 3; };  // behind: turns its back
  give(*human_, 'c');
  act_in_place(*human_);
  EXPECT_EQ(human_->activity, act_lie_down);
  EXPECT_EQ(human_->smer, 0);
  EXPECT_EQ(human_->smerpoh, 6);
  EXPECT_EQ(human_->velikost, 2);
  EXPECT_TRUE(human_->plizi);
  EXPECT_EQ(kinds(*human_), "");
}

TEST_F(Arrival, FuelTruckWithTwoOilRefuelsOneOilPerStepUntilDry) {
  auto tank = std::make_unique<TKQVehicle>();
  auto truck = std::make_unique<TKQVehicle>();
  tank->maxfuel = 10000;
  tank->fuel = 3000;
  tank->out_of_fuel = true;
  truck->Kolik_ceho_veze[2] = 2;
  truck->Kolik_ceho_veze[0] = 2;
  give(*tank, 'X', truck.get());
  const std::int32_t fuel_after[] = {6334, 9668, 9668};
  for (std::int32_t f : fuel_after) {
    ASSERT_EQ(kinds(*tank), "X");
    arrival_actions(*tank, 0);
    EXPECT_EQ(tank->fuel, f);
  }
  EXPECT_FALSE(tank->out_of_fuel);
  EXPECT_EQ(truck->Kolik_ceho_veze[2], 0);
  EXPECT_EQ(truck->Kolik_ceho_veze[0], 0);
  EXPECT_EQ(kinds(*tank), "");
  destroy_unit_tasks(tank.get());
}

TEST_F(Arrival, DeliveryAtFullStoreStillRemovesTask) {
  building_->druh = kDepotType;
  human_->conese = 1;
  human_->koliknese = 10;
  // The store takes nothing more: the load stays with the human.
  arrival_links.odevzdej_bednicku = [](TKQHuman&, TKQBuilding&) { calls.push_back("deliver"); };
  give(*human_, 'v', building_.get());
  arrival_actions(*human_, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"deliver"});
  EXPECT_EQ(human_->activity, act_wait);
  EXPECT_EQ(human_->nfazi, 20);
  EXPECT_EQ(kinds(*human_), "");
}

TEST_F(Arrival, TeleportJumpsOrRefusesWithoutExit) {
  building_->druh = kTeleportType;
  give(*human_, 'q', building_.get());
  arrival_actions(*human_, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"hint 449 3000"});
  EXPECT_EQ(kinds(*human_), "");

  calls.clear();
  building_->TeleportExit = {20, 21};
  arrival_links.Teleport_unit = [](TKQUnit* u, std::int32_t x, std::int32_t y, std::int32_t range) {
    calls.push_back("jump " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(range));
    u->xs = x;
    u->ys = y;
    return true;
  };
  arrival_links.get_upgrade_value = [](std::int32_t upgrade, std::int32_t) {
    return upgrade == upgr_teleport_recharge ? 2 : 0;
  };
  give(*human_, 'q', building_.get());
  human_->nfazi = 5;
  arrival_actions(*human_, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"jump 20 21 5", "event 15"}));
  EXPECT_EQ(human_->activity, act_teleport_jump);
  EXPECT_EQ(building_->activity, act_teleport_recharge);
  EXPECT_EQ(building_->nfazi, 75);
  EXPECT_EQ(kinds(*human_), "");

  // A recharging teleport does nothing and keeps the task.
  calls.clear();
  give(*human_, 'q', building_.get());
  arrival_actions(*human_, 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(kinds(*human_), "q");
}

TEST_F(Arrival, BuilderOfWrongNationWaitsAtSite) {
  nation_of_type = 2;
  human_->narod = 1;
  give(*human_, 'B')->param1 = 5;
  arrival_actions(*human_, 0);
  EXPECT_EQ(human_->activity, act_wrong_nation_wait);
  EXPECT_EQ(human_->nfazi, 20);
  EXPECT_EQ(kinds(*human_), "B");
}

TEST_F(Arrival, ThirtyFiveFailedSiteClearingsEndInRefusalHint) {
  build_result.can_step_aside = true;
  give(*human_, 'B')->param1 = 5;
  for (int i = 0; i < max_site_attempts; ++i) {
    arrival_actions(*human_, 0);
    ASSERT_EQ(kinds(*human_), "B");
    EXPECT_EQ(human_->activity, act_wait);
  }
  EXPECT_EQ(human_->trvaninapadu, max_site_attempts);
  calls.clear();
  arrival_actions(*human_, 0);
  EXPECT_EQ(kinds(*human_), "");
  EXPECT_EQ(human_->trvaninapadu, 0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], "hint 443 3000");
}

TEST_F(Arrival, BuildingOutsideAnyBaseIsRefusedWithHint) {
  arrival_links.build_building = ArrivalLinks{}.build_building;  // the world's checks
  defbuildings.buildings[12].kind = b_workshop;
  defbuildings.buildings[13].kind = 20;  // an extension
  const std::pair<std::int32_t, std::string> cases[] = {{12, "hint 459 2500"}, {13, "hint 470 2500"}};
  for (const auto& [type, hint] : cases) {
    calls.clear();
    give(*human_, 'B')->param1 = type;
    arrival_actions(*human_, 0);
    EXPECT_EQ(calls, std::vector<std::string>{hint});
    EXPECT_EQ(kinds(*human_), "");
  }
}

TEST_F(Arrival, StartedBuildingReplacesTaskWithHelping) {
  build_result.building = building_.get();
  arrival_links.building_type_time = [](std::int32_t) { return 3; };
  arrival_links.get_upgrade_value = [](std::int32_t upgrade, std::int32_t) { return upgrade == upgr_build_speed ? 100 : 0; };
  give(*human_, 'B')->param1 = 5;
  arrival_actions(*human_, 0);
  EXPECT_EQ(building_->activity, act_build);
  EXPECT_EQ(building_->nfazi, 60);
  EXPECT_EQ(building_->health, 1);
  ASSERT_EQ(kinds(*human_), "h");
  EXPECT_EQ(human_->ukol->cilobj, building_.get());
  EXPECT_EQ(calls.back(), "event 39");
}

TEST_F(Arrival, FollowingToBuildingEndsNextToIt) {
  adjacent = false;
  give(*human_, 'M', building_.get());
  arrival_actions(*human_, 0);
  EXPECT_EQ(kinds(*human_), "M");
  EXPECT_EQ(human_->nfazi, defml.waiting_follow);
  adjacent = true;
  arrival_actions(*human_, 0);
  EXPECT_EQ(kinds(*human_), "");
}

TEST_F(Arrival, HumanEntersOwnBuildingAsLastOccupant) {
  human_->placed = true;
  building_->placed = false;
  building_->odhrace = true;
  building_->smer = 1;
  building_->xs = 7;
  building_->ys = 8;
  give(*human_, 'e', building_.get());
  arrival_actions(*human_, 0);
  EXPECT_EQ(building_->nuvnitr, 1);
  EXPECT_EQ(building_->uvnitr[1], human_.get());
  EXPECT_EQ(human_->jeuvnitr, building_.get());
  EXPECT_EQ(human_->xs, 7);
  EXPECT_EQ(human_->smer, 4);
  EXPECT_EQ(human_->domovx, -1);
  EXPECT_EQ(human_->domovy, building_->cislo);
  EXPECT_EQ(kinds(*human_), "");
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "event 28");
}

TEST_F(Arrival, VehicleDrivesIntoFreeRecyclerOnlyWhenFacingIt) {
  auto car = std::make_unique<TKQVehicle>();
  car->strana = 1;
  car->smer = 2;
  car->selected = 1;
  building_->smer = 0;
  arrival_links.debrief_vehicle_recycled = [](std::int32_t) { calls.push_back("debrief"); };
  give(*car, 'Q', building_.get());
  arrival_actions(*car, 0);
  EXPECT_EQ(car->activity, act_wait);
  EXPECT_EQ(car->nfazi, 35);
  EXPECT_EQ(kinds(*car), "Q");
  car->activity = 0;
  car->smer = 3;  // the opposite of the building's direction
  arrival_actions(*car, 0);
  EXPECT_EQ(car->activity, act_drive_in_recycler);
  EXPECT_EQ(car->cilcinnosti, building_.get());
  EXPECT_EQ(building_->activity, act_wait);
  EXPECT_EQ(building_->nfazi, 150);
  EXPECT_EQ(car->selected, 0);
  EXPECT_EQ(kinds(*car), "");
  EXPECT_EQ(calls.back(), "debrief");
}

}  // namespace
