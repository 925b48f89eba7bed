// Unit destruction: the order of its steps, the deferral, dead-person
// records, the multiplayer numbering, buildings releasing people, crates
// and the end of a game.
#include "world/udestroy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/text.h"
#include "simulation/ugame.h"
#include "testing/core_links.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/destroy_seam.h"
#include "world/hexgeom_costs.h"
#include "world/u_map.h"
#include "world/ubflags.h"
#include "world/ucorpses.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_game.h"
#include "world/uinfo.h"
#include "world/ulasers.h"
#include "world/umikroactions_place.h"
#include "world/umikrodata.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/ushapes.h"

namespace {

using namespace world;

// A view that records into one trace with the simulation's destruction
// probe, and makes a test portrait for a dead-person record.
class TraceView : public zarn_testing::RecordingView {
 public:
  // The probe is a plain function pointer, so its lambda cannot capture this and reaches the trace
  // through the static current. Two TraceViews alive at once would therefore write into the later
  // one.
  TraceView() {
    current = this;
    simulation::destroy_seam_probe = [](const char* operation, const void*) {
      current->calls.emplace_back(operation);
    };
  }
  // The probe is unhooked before current is cleared, so no probe call can go through a null or
  // dangling trace.
  ~TraceView() override {
    simulation::destroy_seam_probe = nullptr;
    current = nullptr;
  }
  // The base call keeps the request in the trace. The returned pointer is only the address of
  // dead_copy dressed as a portrait: tests may compare it but must not read through it.
  pictures::TXichtPortret* dead_portrait(const TKQHuman& person) override {
    RecordingView::dead_portrait(person);
    return reinterpret_cast<pictures::TXichtPortret*>(&dead_copy);
  }
  std::int32_t dead_copy = 0;  // what the record's portrait stands for
  static inline TraceView* current = nullptr;
};

// TearDown runs while the members still exist. Afterwards they go in reverse order of declaration:
// view_, then world_, then core_links_. Moving view_ above world_ would change what gets recorded
// and which object outlives which.
class Destroy : public ::testing::Test {
 protected:
  zarn_testing::CoreLinks core_links_;

  // The unit table, the corpses, the map and the dialogue log are globals shared between tests, so
  // each test starts by rebuilding them. The map is 30 by 30, and coordinates used by the tests
  // must fit in it.
  void SetUp() override {
    init_world_globals();
    init_unit_table();
    ucorpses_reset();
    map_create(30, 30);
    simulation::ClearDialogsLog();
    ukony_predchazejici_zruseni_jednotky = nullptr;
  }
  void TearDown() override {
    // A building that was not destroyed still owns the shape it was given.
    for (std::int32_t n = 1; n <= njednotek; ++n)
      if (TKQBuilding* b = as_building(jednotky[n]); b != nullptr && b->velikost == 0) destroy_shape(b->tvar);
    // The shapes had to be freed above first, because they are reached through the unit table and
    // this reset takes the units away.
    world_.reset();  // what the test left: units, crates and the map
    ukony_predchazejici_zruseni_jednotky = nullptr;
    simulation::GameRunning = false;
    Multiplayer = false;
    edit_mode = false;
    destroy_game_structures();
    defbuildings = tdefbuildings{};
    zraneni_po_vybuchle_budove = 200;
    simulation::ClearDialogsLog();
    uinfo_reset();
    movement_costs = MovementCosts{};
  }
  // Every hex of the map passable for people (a crate needs that).
  static void passable_map() {
    // Rows of the map differ in extent, so the loop takes its x range from hminx[y] and hmaxx[y]
    // instead of using one fixed width. The terrain must be written before nastav_vsechno() runs.
    mikrodat_init();
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) hexes[y][x].teren = 1;
    nastav_vsechno();
  }
  std::size_t trace_count(const char* name) const { return view_.count(name); }

  // Owns the units; made before the view so that its reset goes unrecorded.
  std::optional<zarn_testing::TestWorld> world_{std::in_place, zarn_testing::TestWorld::units_only()};
  TraceView view_;

  // Puts a unit under a chosen number n, which must be free. With on_map false it still gets its
  // coordinates but the hex is not touched; tests use that for units inside a building or vehicle,
  // whose hex belongs to the container.
  template <class T>
  T* unit(std::int32_t n, std::int32_t side, std::int32_t x, std::int32_t y, bool on_map = true) {
    T* u = world_->blank<T>(n);
    u->strana = std::uint8_t(side);
    u->xs = x;
    u->ys = y;
    u->velikost = 1;
    u->health = 1000;
    u->placed = on_map;
    if (on_map) simulation::place_unit(u, 0);
    return u;
  }
  // The name, skills, experiences, colour code and sort number are distinct values, so a field
  // that fails to reach the dead-person record, or lands in the wrong place, shows up in a
  // comparison.
  TKQHuman* person(std::int32_t n, std::int32_t side, std::int32_t x, std::int32_t y, bool on_map = true) {
    TKQHuman* h = unit<TKQHuman>(n, side, x, y, on_map);
    h->jmeno = "Jan Novak";
    h->povolani = 1;
    h->skills = {{3, 4, 5, 6}};
    h->experiences = {{10, 20, 30, 40}};
    h->colorkod = "2xyz";
    h->SortNumber = 77;
    return h;
  }
  // The unit is created off the map first, because a building covers the hexes of its tvar and
  // needs that shape before place_unit runs. Here the shape is the single hex {0, 0}. The building
  // owns it, and velikost 0 is the mark by which TearDown finds shapes still to be freed.
  TKQBuilding* building(std::int32_t n, std::int32_t side, std::int32_t x, std::int32_t y) {
    TKQBuilding* b = unit<TKQBuilding>(n, side, x, y, false);
    b->velikost = 0;
    b->tvar = new thexshape{1, {{0, 0}}};
    b->placed = true;
    simulation::place_unit(b, 0);
    return b;
  }
  // destroy_unit clears the pointer it is handed, but that is the local copy. The caller's own
  // pointer dangles afterwards and may not be followed. Not usable for a deferred destruction,
  // where the pointer stays set and the check would fail.
  static void kill(TKQUnit* u, bool dead_record = true) {
    TKQUnit* slot = u;
    destroy_unit(slot, dead_record);
    EXPECT_EQ(slot, nullptr);
  }
  // The dead-person record made for number `was`, or nullptr.
  static TKQHuman* record_of(std::int32_t was) {
    // A record is an ordinary entry of the unit table, told apart by DeadUnit; its trvaninapadu
    // holds the number the person had in life. The dynamic_cast also skips empty slots, since
    // casting a null pointer gives null.
    for (std::int32_t n = 1; n <= njednotek; ++n)
      if (auto* h = dynamic_cast<TKQHuman*>(jednotky[n]); h != nullptr && h->DeadUnit && h->trvaninapadu == was)
        return h;
    return nullptr;
  }
};

// All conditions for a record hold here: a running game, no edit mode, a person of the local side
// and the default flag. The person has the highest number, 5, so the record gets 6 and the old
// slot ends up empty.
TEST_F(Destroy, LocalPersonLeavesDeadPersonRecord) {
  simulation::GameRunning = true;
  ktery_hrac = 1;
  // The dialogue log names the fallen by their display name.
  CharNames.Add(u"names");
  CharNames.Add(u"Jan Novak");
  CharNames.Add(u"Honza");
  std::int32_t face = 0;
  TKQHuman* h = person(5, 1, 10, 10);
  // A stand-alone address serves as the living person's portrait. It differs from dead_copy, so
  // the later check proves that the record took the new portrait and did not keep the one that was
  // freed.
  h->portret = reinterpret_cast<pictures::TXichtPortret*>(&face);
  kill(h);

  EXPECT_EQ(jednotky[5], nullptr);
  EXPECT_EQ(hexes[10][10].jedn, nullptr);
  TKQHuman* r = record_of(5);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->cislo, 6);  // a new number
  EXPECT_EQ(jednotky[6], r);
  EXPECT_EQ(r->jmeno, "Jan Novak");
  EXPECT_EQ(r->skills, (parray<std::uint8_t, 1, 4>{{3, 4, 5, 6}}));
  EXPECT_EQ(r->experiences[4], 40);
  EXPECT_EQ(r->colorkod, "2xyz");
  EXPECT_EQ(r->SortNumber, 77);
  EXPECT_EQ(r->strana, 1);
  EXPECT_EQ(r->health, full_health);
  EXPECT_EQ(r->xs, 10);
  EXPECT_FALSE(r->placed);
  EXPECT_TRUE(view_.has("dead_portrait 5"));
  EXPECT_EQ(r->portret, reinterpret_cast<pictures::TXichtPortret*>(&view_.dead_copy));
  EXPECT_TRUE(view_.has("free_portrait 5"));
  EXPECT_EQ(trace_count("DialogLog"), 1u);
  // The size is asserted, not just expected, because the next lines index element 0.
  ASSERT_EQ(simulation::DialogsLog.size(), 1u);
  EXPECT_TRUE(simulation::DialogsLog[0].Text.ends_with(u": Honza"));
  EXPECT_EQ(simulation::DialogsLog[0].LogType, simulation::lt_Dead);

  // The record itself is freed by a destruction.
  TKQUnit* slot = r;
  destroy_unit(slot);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(jednotky[6], nullptr);
  EXPECT_TRUE(view_.has("free_portrait 6"));
}

TEST_F(Destroy, NoRecordWithoutARunningGameOrForOthers) {
  // Each row breaks exactly one condition for a record while the other three hold: a foreign side,
  // no running game, edit mode, and a caller that asks for no record.
  struct Case {
    bool running, edit, flag;
    int side;
  } cases[] = {{true, false, true, 2}, {false, false, true, 1}, {true, true, true, 1}, {true, false, false, 1}};
  ktery_hrac = 1;
  for (const Case& c : cases) {
    simulation::GameRunning = c.running;
    edit_mode = c.edit;
    view_.clear();
    TKQHuman* h = person(3, c.side, 4, 4);
    // Read after the person exists, so an equal value later means that no number was used up for a
    // record. Number 3 can be reused in each pass because the previous person has been freed.
    const std::int32_t top = njednotek;
    kill(h, c.flag);
    EXPECT_EQ(record_of(3), nullptr);
    EXPECT_EQ(njednotek, top);
    EXPECT_EQ(trace_count("DialogLog"), 0u);
  }
}

// While NoDestroyUnit holds a unit's number, destroying that unit only notes the number in
// WillBeDestroyed. The pointer, the table entry and the hex stay as they were, and the empty trace
// shows that the check comes before the first recorded step.
TEST_F(Destroy, DeferredWhileTheUnitIsProcessed) {
  TKQHuman* h = person(4, 1, 6, 6);
  TKQHuman* other = person(9, 1, 8, 8);
  NoDestroyUnit = 4;
  WillBeDestroyed = 0;
  TKQUnit* slot = h;
  destroy_unit(slot);
  EXPECT_EQ(slot, h);
  EXPECT_EQ(jednotky[4], h);
  EXPECT_EQ(hexes[6][6].jedn, h);
  EXPECT_EQ(WillBeDestroyed, 4);
  EXPECT_TRUE(view_.calls.empty());
  kill(other);  // another unit goes at once
  EXPECT_EQ(jednotky[9], nullptr);
  EXPECT_EQ(WillBeDestroyed, 4);
  // If this stayed at 4, a later destruction of unit 4 would be put off again.
  NoDestroyUnit = 0;
}

// Plays one death on a peer whose local side is `local`; gives the peer's
// njednotek afterwards.
std::int32_t peer_death(int local, std::int32_t top) {
  // Builds the unit table by hand, without the fixture, and puts the victim at 5 and another
  // person at top. A caller must pass a top above 5, or the second person would overwrite the
  // first. What remains is owned by the table until destroy_game_structures() frees it.
  init_unit_table();
  Multiplayer = true;
  simulation::GameRunning = true;
  ktery_hrac = std::uint8_t(local);
  auto* h = new TKQHuman;
  h->cislo = 5;
  h->strana = 1;
  jednotky[5] = h;
  auto* last = new TKQHuman;
  last->cislo = std::int16_t(top);
  jednotky[top] = last;
  njednotek = top;
  TKQUnit* slot = h;
  destroy_unit(slot);
  EXPECT_EQ(jednotky[5], nullptr);
  EXPECT_EQ(jednotky[top], last);
  return njednotek;
}

TEST_F(Destroy, MultiplayerPeersNumberAlike) {
  // The side's own peer makes a record above njednotek; the others take
  // that number and leave its slot empty.
  EXPECT_EQ(peer_death(1, 10), 11);
  // On the owner's peer, with top 10, the record takes 10 + 1 = 11. On the other peer njednotek
  // also becomes 11 but jednotky[11] is null, so both peers count on from the same number.
  TKQHuman* r = record_of(5);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->cislo, 11);
  // The first run's units must be freed before peer_death() resets the table for the second peer,
  // as their pointers would be lost. The map goes with them and is made anew.
  destroy_game_structures();
  map_create(30, 30);
  EXPECT_EQ(peer_death(2, 10), 11);
  EXPECT_EQ(jednotky[11], nullptr);
  destroy_game_structures();
  map_create(30, 30);
}

// With top at maxjednotek there is no number above it. Neither peer may raise njednotek or write a
// slot, so even the owner's peer goes without a record, and the person in the last slot survives.
TEST_F(Destroy, MultiplayerDeathAtTheLastNumberWritesNothing) {
  for (int local : {1, 2}) {
    EXPECT_EQ(peer_death(local, maxjednotek), maxjednotek) << "peer " << local;
    EXPECT_EQ(record_of(5), nullptr);
    destroy_game_structures();
    map_create(30, 30);
  }
}

TEST_F(Destroy, StepsRunInOrder) {
  simulation::GameRunning = true;
  ktery_hrac = 1;
  passable_map();
  view_.clear();  // the map's set-up redraws the minimap
  // Static because the hook is a captureless lambda, which can use a static local but not an
  // automatic one. It has to be set before each kill, as the hook compares its argument with it.
  static TKQUnit* dying = nullptr;
  // The hook sits between two groups of steps: the active and selected unit have already been let
  // go, but the dying unit still occupies its hex, so a handler can still read its position.
  ukony_predchazejici_zruseni_jednotky = [](TKQUnit* u) {
    TraceView::current->calls.emplace_back("hook");
    EXPECT_EQ(u, dying);
    EXPECT_EQ(ActiveUnit, nullptr);
    EXPECT_EQ(SelectedUnit, nullptr);
    EXPECT_EQ(hexes[u->ys][u->xs].jedn, u);  // still on the map
  };

  auto* v = unit<TKQVehicle>(3, 1, 10, 10);
  v->zbran = us_cargo_bay;
  v->Kolik_ceho_veze[0] = 25;
  v->Kolik_ceho_veze[4] = 25;  // 2 artefact units fall out
  ActiveUnit = v;
  SelectedUnit = v;
  // Any value above 0 would do; it lets the reset to 0 be seen.
  nvlajecek = 3;
  dying = v;
  kill(v);
  EXPECT_EQ(nvlajecek, 0);
  EXPECT_TRUE(ikony_zmeneny);
  EXPECT_TRUE(jednotky_zmeneny);
  // The whole trace is compared, so a missing, extra or swapped step fails. The cursor call comes
  // first here because the vehicle was the active unit.
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"cursor_back_to_normal", "zrus_podane_i_plnene_zadosti", "hook",
                                                   "reassign_tasks", "zrus_zvuky_jednotky 3", "destroy_unit_tasks",
                                                   "zrus_paletu_vozidla 3", "obj_draw_jednotka_opustila_mapu 3",
                                                   "DestroyFaceList"}));
  // The artefact crate stands where the unit was, made after it was gone.
  TKQUnit* crate = hexes[10][10].jedn;
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->FTyp, typ_unit);
  EXPECT_EQ(crate->CrateType, mat_artefact);
  EXPECT_EQ(crate->stav1, 2);

  // A building: afterwards the extension links and the power markers of
  // every side are renewed.
  view_.clear();
  TKQBuilding* b = building(4, 1, 15, 15);
  // This extension belongs to side 2 and is not linked to the dying building of side 1. Its link
  // to itself can only disappear if the links are rebuilt for all sides.
  TKQBuilding* ext = building(5, 2, 25, 25);
  defbuildings.buildings.resize(3);
  defbuildings.buildings[2].kind = 16;
  ext->druh = 2;
  ext->exts[1] = ext;  // a stale link
  nspecs = 1;
  specs[1] = tspec{};
  specs[1].hx = 25;
  specs[1].hy = 25;
  specs[1].typ = spec_PowerLow;
  dying = b;
  kill(b);
  // No cursor_back_to_normal this time, as nothing was active. The palette steps differ too: a
  // vehicle frees one palette, a building one for its weapon and one for itself.
  EXPECT_EQ(view_.calls,
            (std::vector<std::string>{"zrus_podane_i_plnene_zadosti", "hook", "reassign_tasks",
                                      "Update_selection 0 1 0", "zrus_zvuky_jednotky 4", "destroy_unit_tasks",
                                      "zrus_paletu_zbrane_pro_budovu 4", "zrus_paletu_budovy 4",
                                      "obj_draw_jednotka_opustila_mapu 4", "DestroyFaceList"}));
  EXPECT_EQ(ext->exts[1], nullptr);
  EXPECT_EQ(nspecs, 0);
}

// The partners stand at x 10 and x 13 of row 10, so the beam crosses the hexes at 11 and 12. Both
// counts must be back at 0 after one partner dies, or a beam would remain without a source.
TEST_F(Destroy, DoubleLaserLeavesItsBeamsFirst) {
  auto* v = unit<TKQVehicle>(3, 1, 10, 10);
  auto* partner = unit<TKQVehicle>(8, 1, 13, 10);
  v->zbran = partner->zbran = us_double_laser;
  Link_DoubleLaser(*v, *partner);
  ASSERT_EQ(hexes[10][11].LasersCount, 1);
  // Making the unit active puts cursor_back_to_normal at the head of the usual steps. Finding it
  // second in the trace proves that the beam is removed before any of them.
  ActiveUnit = v;
  view_.clear();
  kill(v);
  ASSERT_GE(view_.calls.size(), 2u);
  EXPECT_EQ(view_.calls[0], "DrawDoubleLaser_Delete 3 8");
  EXPECT_EQ(view_.calls[1], "cursor_back_to_normal");
  EXPECT_EQ(hexes[10][11].LasersCount, 0);
  EXPECT_EQ(hexes[10][12].LasersCount, 0);
}

// The hook serves as a way to fail in the middle of a destruction. The error that comes out
// carries the declaration of destroy_unit, a semicolon and then the original message.
TEST_F(Destroy, ErrorsNameTheProcedure) {
  ukony_predchazejici_zruseni_jednotky = [](TKQUnit*) { throw foundation::Exception("boom"); };
  TKQHuman* h = person(2, 1, 5, 5);
  TKQUnit* slot = h;
  try {
    destroy_unit(slot);
    ADD_FAILURE() << "no error";
  } catch (const foundation::Exception& e) {
    EXPECT_STREQ(e.what(),
                 "procedure destroy_unit(obj:PKQUnit; CreateDeadUnit: Boolean = True; Force: Boolean = False); boom");
  }
}

// Occupant i leaves in direction i and loses zraneni_po_vybuchle_budove, so survivors go from 1000
// to 1000 - 200 = 800. Direction 2 is blocked, which kills occupant 2, unit number 3. The vehicle
// in place 5 is not released at all.
TEST_F(Destroy, BuildingReleasesPeopleAroundIt) {
  simulation::GameRunning = true;
  ktery_hrac = 1;
  zraneni_po_vybuchle_budove = 200;
  TKQBuilding* b = building(1, 1, 10, 10);
  TKQHuman* blocker = person(6, 1, 11, 11);  // direction 2 from the building
  std::vector<TKQHuman*> inside;
  for (int i = 1; i <= 4; ++i) {
    TKQHuman* p = person(1 + i, 1, 10, 10, false);
    // Occupants can count as placed although the hex points at the building, not at them.
    p->placed = true;
    p->jeuvnitr = b;
    p->activity = 30;
    b->uvnitr[i] = p;
    inside.push_back(p);
  }
  auto* cargo = unit<TKQVehicle>(7, 1, 10, 10, false);
  b->uvnitr[5] = cargo;
  // uvnitr is filled from index 1, and nuvnitr must equal the number of filled places.
  b->nuvnitr = 5;

  kill(b);
  EXPECT_EQ(hexes[10][10].jedn, nullptr);
  EXPECT_EQ(jednotky[7], nullptr);  // not a person: destroyed
  for (int i : {1, 3, 4}) {
    TKQHuman* p = inside[std::size_t(i - 1)];
    EXPECT_EQ(jednotky[1 + i], p);
    EXPECT_EQ(p->xs, 10 + dxh[std::size_t(i)]) << i;
    EXPECT_EQ(p->ys, 10 + dyh[std::size_t(i)]) << i;
    EXPECT_EQ(hexes[p->ys][p->xs].jedn, p);
    EXPECT_EQ(p->health, 800);
    EXPECT_EQ(p->jeuvnitr, nullptr);
    EXPECT_EQ(p->activity, 0);
    EXPECT_TRUE(p->placed);
  }
  // The one whose hex was taken died, and was local: a record.
  EXPECT_EQ(jednotky[3], nullptr);
  EXPECT_NE(record_of(3), nullptr);
  EXPECT_EQ(hexes[11][11].jedn, blocker);
  // Sight is recomputed once for the whole release, not once for each person.
  EXPECT_EQ(trace_count("reset_LOS"), 1u);
}

TEST_F(Destroy, BuilderStepsOntoTheFirstFreeEntrance) {
  TKQBuilding* b = building(1, 1, 10, 10);
  // Entrances are offsets from the building at (10, 10): {0, -2} is hex (10, 8), taken by the next
  // person, and {1, 1} is (11, 11), which is free. The builder must end up there, with its home
  // coordinates moved along.
  b->vchody = new thexshape{2, {{0, -2}, {1, 1}}};
  person(2, 1, 10, 8);  // the first entrance is taken
  TKQHuman* z = person(3, 1, 0, 0, false);
  z->jeuvnitr = b;
  z->odhrace = true;
  b->zednik = z;
  kill(b);
  EXPECT_EQ(jednotky[3], z);
  EXPECT_EQ(z->xs, 11);
  EXPECT_EQ(z->ys, 11);
  EXPECT_EQ(z->domovx, 11);
  EXPECT_EQ(z->domovy, 11);
  EXPECT_TRUE(z->placed);
  EXPECT_TRUE(z->novacinnost);
  EXPECT_EQ(z->jeuvnitr, nullptr);
  EXPECT_EQ(hexes[11][11].jedn, z);

  // The builder dies with the building when there is nowhere to go. The game is not running, so no
  // record is made either.
  TKQBuilding* c = building(4, 1, 20, 20);
  TKQHuman* y = person(5, 1, 0, 0, false);
  y->jeuvnitr = c;
  c->zednik = y;  // no entrance, no neighbours listed: nowhere to stand
  kill(c);
  EXPECT_EQ(jednotky[5], nullptr);
}

// A person inside something has to be unhooked from it before being freed. The container keeps its
// hex throughout, even when the dead person counted as placed on the same coordinates.
TEST_F(Destroy, PersonLeavesItsVehicleOrBuilding) {
  auto* v = unit<TKQVehicle>(1, 1, 10, 10);
  v->health = 600;
  v->umira = 9;
  TKQHuman* driver = person(2, 1, 10, 10, false);
  driver->placed = true;
  driver->jeuvnitr = v;
  v->driver = driver;
  kill(driver);
  EXPECT_EQ(v->driver, nullptr);
  EXPECT_EQ(v->umira, 0);
  EXPECT_EQ(hexes[10][10].jedn, v);

  TKQBuilding* b = building(3, 1, 20, 20);
  // Removing the middle one of three must close the gap and keep the order: places 1, 2, 3 go from
  // p0, p1, p2 to p0, p2, null. After that p2 is found at place 2.
  TKQHuman* p[3];
  for (int i = 0; i < 3; ++i) {
    p[i] = person(4 + i, 1, 20, 20, false);
    p[i]->jeuvnitr = b;
    b->uvnitr[i + 1] = p[i];
  }
  b->nuvnitr = 3;
  kill(p[1]);  // not placed: taken out with its informations
  EXPECT_EQ(b->nuvnitr, 2);
  EXPECT_EQ(b->uvnitr[1], p[0]);
  EXPECT_EQ(b->uvnitr[2], p[2]);
  EXPECT_EQ(b->uvnitr[3], nullptr);
  p[2]->placed = true;
  kill(p[2]);  // placed: through the building's occupant list
  EXPECT_EQ(b->nuvnitr, 1);
  EXPECT_EQ(b->uvnitr[2], nullptr);
  EXPECT_EQ(hexes[20][20].jedn, b);  // its hex is the building's

  // A builder that dies inside is no longer the builder.
  TKQHuman* z = person(8, 1, 0, 0, false);
  z->jeuvnitr = b;
  b->zednik = z;
  kill(z);
  EXPECT_EQ(b->zednik, nullptr);
  // The builder is held in zednik, outside the occupant list, so its death leaves the count alone.
  EXPECT_EQ(b->nuvnitr, 1);
}

// A tamer destroyed while it lives lets its animals go: they keep no
// pointer to the freed record.
TEST_F(Destroy, TamedAnimalsForgetADestroyedLivingTamer) {
  TKQHuman* tamer = person(1, 1, 5, 5);
  TKQHuman* ape = person(2, 0, 8, 8);
  ape->povolani = class_apeman;
  ape->Tamer = tamer;
  TKQHuman* tiger = person(3, 0, 12, 12);
  tiger->povolani = class_tiger;
  tiger->Tamer = tamer;
  // Cleared first, so that a true value afterwards can only come from the tamer's destruction.
  ape->changed = tiger->changed = false;
  ASSERT_GT(tamer->health, 0);
  kill(tamer, false);
  EXPECT_EQ(ape->Tamer, nullptr);
  EXPECT_EQ(tiger->Tamer, nullptr);
  EXPECT_TRUE(ape->changed);
  EXPECT_TRUE(tiger->changed);
}

// The second crate was announced for (8, 8) but does not occupy it; a person does. Destroying it
// may clear the hex only if the hex points at the crate itself. New crates go to the head of the
// list, so the two kills remove the tail first and then the head.
TEST_F(Destroy, CratesLeaveTheListAndOnlyTheirOwnMarks) {
  TKQUnit* crate = zarn_testing::TestWorld::crate(0, 0);
  crate->velikost = 1;
  zarn_testing::TestWorld::place(crate, 5, 5, 0, false);
  TKQUnit* announced = zarn_testing::TestWorld::crate(0, 0);  // first in the list, on no hex
  announced->velikost = 1;
  announced->xs = 8;
  announced->ys = 8;
  TKQHuman* standing = person(1, 1, 8, 8);

  kill(crate);
  EXPECT_EQ(hexes[5][5].jedn, nullptr);
  ASSERT_NE(seznam_beden, nullptr);
  EXPECT_EQ(seznam_beden->obj, announced);
  EXPECT_EQ(seznam_beden->next, nullptr);
  kill(announced);
  EXPECT_EQ(seznam_beden, nullptr);
  EXPECT_EQ(hexes[8][8].jedn, standing);
}

// Each wall keeps one bit for each direction it joins. The neighbour's joint is the opposite
// direction, three further on: b lies in direction 1 and loses bit 4, c in direction 0 and loses
// bit 3. Their other bits, 1 and 5, must stay.
TEST_F(Destroy, WallsNextToADestroyedWallLoseTheirJoint) {
  defbuildings.buildings.resize(3);
  defbuildings.buildings[2].kind = 40;
  TKQBuilding* a = building(1, 1, 10, 10);
  TKQBuilding* b = building(2, 1, 11, 10);  // direction 1 from a
  TKQBuilding* c = building(3, 1, 10, 9);   // direction 0 from a
  a->druh = b->druh = c->druh = 2;
  a->wallframe = bits[1] | bits[0];
  b->wallframe = bits[4] | bits[1];
  c->wallframe = bits[3] | bits[5];
  kill(a);
  EXPECT_EQ(b->wallframe, bits[1]);
  EXPECT_EQ(c->wallframe, bits[5]);
}

TEST_F(Destroy, GameStructuresAreAllDestroyed) {
  // The definitions are global, so a copy is kept and put back at the end. Set 1 is defined with
  // one member, which makes nsada 1 with ncislo 1 a valid choice below.
  tdefenviroments saved = defenviroments;
  defenviroments.enviroments[1].defined = true;
  defenviroments.enviroments[1].count = 1;
  TKQBuilding* b = building(2, 1, 10, 10);
  // An occupant is reachable both through the building and through the unit table, yet must be
  // freed just once.
  TKQHuman* in = person(3, 1, 10, 10, false);
  in->placed = true;
  in->jeuvnitr = b;
  b->uvnitr[1] = in;
  b->nuvnitr = 1;
  person(1, 2, 5, 5);
  zarn_testing::TestWorld::crate(0, 0);
  tmeatcreate meat;
  meat.hex_x = 4;
  meat.hex_y = 4;
  create_coldmeat(meat);
  tenviromentcreate env;
  env.x = 20;
  env.y = 20;
  env.nsada = 1;
  env.ncislo = 1;
  ASSERT_TRUE(can_create_enviroment(env));
  create_enviroment(env);
  create_bflag(1, 3, 3);
  create_bflag(2, 4, 4);
  // Number 2 is the building. The end of a game must destroy it despite the deferral and set the
  // marker back to 0.
  NoDestroyUnit = 2;

  destroy_game_structures();
  EXPECT_TRUE(view_.has("fleky_clear"));
  EXPECT_EQ(njednotek, 0);
  for (std::int32_t n = 1; n <= 10; ++n) EXPECT_EQ(jednotky[n], nullptr) << n;
  EXPECT_EQ(seznam_beden, nullptr);
  EXPECT_EQ(seznam_mrtvol, nullptr);
  EXPECT_EQ(nprekazek, 0);
  EXPECT_EQ(nbflags, 0);
  EXPECT_EQ(NoDestroyUnit, 0);
  EXPECT_EQ(map, nullptr);
  EXPECT_EQ(hexes, nullptr);
  defenviroments = saved;
}

}  // namespace
