// Task records, task lists, requests to step aside, list editing and the
// composite operations of the task module.
#include "simulation/umikrotasks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ai/umcdata.h"
#include "foundation/urandom.h"
#include "simulation/uboarding.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/destroy_seam.h"
#include "world/hexgeom.h"
#include "world/hexgeom_costs.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_game.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using namespace simulation;

// A task as the tests write and read it: kind, target unit, patrol flag.
struct T {
  char kind;
  // Defaults to null so that a list can be written with bare kinds, as in {'c'}.
  TKQUnit* target = nullptr;
  bool patrol = false;
  // Compares all three fields, so a list comparison also fails on a patrol flag that was lost or
  // added.
  bool operator==(const T&) const = default;
};

// Lets a failed list comparison print its tasks. The target appears as its number in the unit
// table, with 0 standing for no target.
std::ostream& operator<<(std::ostream& os, const T& t) {
  return os << "{'" << t.kind << "' " << (t.target ? t.target->cislo : 0) << (t.patrol ? " patrol" : "") << "}";
}

class Tasks : public ::testing::Test {
 protected:
  void SetUp() override {
    // An uncommon value on purpose: a nervozita of 17 after a call shows that it was reset from
    // here and not left at a default.
    defml.nerv_base = 17;
    defhumans.classes[class_engineer].class_type = classtype_engineer;
  }

  // A unit numbered in the table; on the map at (x, y) when x is not 0.
  template <class U = TKQHuman>
  U* unit(std::int32_t side = 1, std::int32_t x = 0, std::int32_t y = 0) {
    return world_.unit<U>(std::uint8_t(side), x, y, 0, false);
  }
  // Replaces the unit's list by the given one, in the same order. Appending with false has side
  // effects on the unit itself, such as clearing odhrace, so a test sets such fields after this
  // call and not before it.
  static void set(TKQUnit* u, const std::vector<T>& list) {
    destroy_unit_tasks(u);
    for (const T& t : list) {
      tukol* k = pridej_dalsi_ukol(u, false);
      k->druh = t.kind;
      k->cilobj = t.target;
      k->patrol = t.patrol;
    }
  }
  // Walks the links and copies kind, target and patrol flag. Coordinates and parameters are left
  // out, so a test that cares about them checks them on the task itself.
  static std::vector<T> list(const TKQUnit* u) {
    std::vector<T> r;
    for (const tukol* t = u->ukol; t != nullptr; t = t->dalsi) r.push_back({t->druh, t->cilobj, t->patrol});
    return r;
  }

  // The seed is fixed, so draws from the game's generators repeat from run to run.
  zarn_testing::TestWorld world_{{.width = 30, .height = 24, .seed = 5, .movement = false, .running = false}};
};

TEST_F(Tasks, NewTaskIsBlank) {
  tukol* t = new_task();
  EXPECT_EQ(t->druh, ' ');
  // The bitwise or of the four numbers is 0 only if each of them is 0.
  EXPECT_EQ(t->cilxs | t->cilys | t->param1 | t->param2, 0);
  EXPECT_EQ(t->cilobj, nullptr);
  EXPECT_EQ(t->dalsi, nullptr);
  EXPECT_FALSE(t->patrol);
  // The new task hangs on no unit's list, so the caller owns it and frees it.
  delete t;
}

TEST_F(Tasks, FinishingTheFirstTaskDropsOrRotatesPatrols) {
  TKQUnit* a = unit();
  TKQUnit* b = unit();
  // A row gives the list before, the force flag and the list after. Unforced, a patrol task goes
  // to the end: M a, M b becomes M b, M a, and a lone one stays where it is. Forced, it is dropped
  // like a plain task. The kinds '^' and 'x' are dropped even with the patrol flag set.
  struct Case {
    std::vector<T> before;
    bool force;
    std::vector<T> after;
  } cases[] = {
      {{{'M', a, true}, {'M', b, true}}, false, {{'M', b, true}, {'M', a, true}}},
      {{{'M', a, true}}, false, {{'M', a, true}}},
      {{{'M', a, true}, {'M', b, true}}, true, {{'M', b, true}}},
      {{{'M', a, true}}, true, {}},
      {{{'^', a, true}, {'M', b, true}}, false, {{'M', b, true}}},
      {{{'x', a, true}}, false, {}},
      {{{'M', a}, {'A', b}}, false, {{'A', b}}},
      {{}, false, {}},
  };
  auto* v = unit<TKQVehicle>();
  for (const Case& c : cases) {
    set(v, c.before);
    // The values 99, 5 and true are markers. They must be replaced when a first task was handled
    // and must survive when the list was empty.
    v->nervozita = 99;
    v->lastnahrx = v->lastnahry = 5;
    v->Full_search = true;
    remove_first_task(v, c.force);
    EXPECT_EQ(list(v), c.after);
    // An empty list is the one case in which the call may not touch the unit, so nervozita stays
    // 99 there and becomes 17 elsewhere.
    const bool touched = !c.before.empty();
    EXPECT_EQ(v->nervozita, touched ? 17 : 99);
    EXPECT_EQ(v->lastnahrx, touched ? -1 : 5);
    EXPECT_EQ(v->lastnahry, touched ? -1 : 5);
    EXPECT_EQ(v->Full_search, !touched);
  }
}

TEST_F(Tasks, DroppingOneTaskKeepsTheOthers) {
  TKQUnit* a = unit();
  TKQUnit* b = unit();
  auto* v = unit<TKQVehicle>();
  set(v, {{'M', a}, {'A', b}, {'A', a}, {'l', a}});
  // Set after the list is built, since editing the list may clear it. Changing the first task
  // clears Full_search, while removing a later one must leave it alone.
  v->Full_search = true;
  // Target and kind must both match. The third task goes, while M on the same target and A on the
  // other unit stay.
  Remove_unit_task(v, a, 'A');
  EXPECT_EQ(list(v), (std::vector<T>{{'M', a}, {'A', b}, {'l', a}}));
  EXPECT_TRUE(v->Full_search);  // not the first task
  Remove_unit_task(v, b, 'M');  // no such task
  EXPECT_EQ(list(v).size(), 3u);
  // Here the first task goes, so the search flag falls with it.
  destroy_task(v, v->ukol);
  EXPECT_FALSE(v->Full_search);
  EXPECT_EQ(list(v), (std::vector<T>{{'A', b}, {'l', a}}));
  destroy_unit_tasks(v);
  EXPECT_EQ(v->ukol, nullptr);
  // A null unit is accepted and does nothing.
  destroy_unit_tasks(nullptr);
}

TEST_F(Tasks, WorldModelReadsTheListThroughItsLinks) {
  TKQUnit* a = unit();
  TKQBuilding* b = unit<TKQBuilding>();
  set(b, {{'M', a}, {'j'}, {'e'}, {'i'}});
  b->ukol->param1 = 4;
  b->ukol->dalsi->param2 = 6;
  EXPECT_EQ(current_task_kind(*b), 'M');
  EXPECT_EQ(current_task_param1(*b), 4);
  EXPECT_EQ(current_task_target(*b), a);
  EXPECT_EQ(task_param2(task_next(b->ukol)), 6);
  // The two kinds sit at the head and in the middle of the list, so both the head pointer and an
  // inner link have to be repaired.
  remove_tasks_of_kinds(*b, 'M', 'e');
  EXPECT_EQ(list(b), (std::vector<T>{{'j'}, {'i'}}));
}

TEST_F(Tasks, ReassignRedirectsOrDropsTasks) {
  TKQUnit* x = unit();
  TKQUnit* y = unit();
  TKQUnit* z = unit();
  // With a replacement, tasks aimed at x move to it, except the kinds l, E, O, U, X and r, which
  // keep x. Without one they are removed, but the first task of a kept kind ends the pass over
  // that list. So with "l" kept, A l M loses its A, and the M behind the l survives although it
  // aims at x too.
  struct Case {
    std::vector<T> before;
    TKQUnit* to;
    std::string kept;
    std::vector<T> after;
  } cases[] = {
      {{{'l', x}, {'M', x}}, y, "", {{'l', x}, {'M', y}}},
      {{{'E', x}, {'O', x}, {'U', x}, {'X', x}, {'r', x}, {'A', x}},
       y, "", {{'E', x}, {'O', x}, {'U', x}, {'X', x}, {'r', x}, {'A', y}}},
      {{{'M', x}, {'A', z}, {'l', x}}, nullptr, "", {{'A', z}}},
      {{{'l', x}, {'A', x}}, nullptr, "l", {{'l', x}, {'A', x}}},
      {{{'A', x}, {'l', x}, {'M', x}}, nullptr, "l", {{'l', x}, {'M', x}}},
      {{{'A', x, true}}, x, "", {{'A', x, true}}},  // onto itself: nothing
  };
  for (const Case& c : cases) {
    set(z, c.before);
    reassign_tasks(x, c.to, c.kept);
    EXPECT_EQ(list(z), c.after);
  }
}

TEST_F(Tasks, ReassignRedirectsTargetsHomesAndTamers) {
  auto* x = unit<TKQVehicle>();
  TKQUnit* y = unit();
  // Every side's AI registers x as an enemy.
  for (std::int32_t side = 0; side <= 8; ++side) ai::regenemies[side] = new ai::tregjob{x, 0, 0, nullptr};
  auto* h = unit<TKQHuman>(1, 7, 8);
  h->cilcinnosti = h->AttackTarget = h->transport = h->je_cilem = x;
  // A domovx of -1 means that domovy holds the number of a home unit and not a map row.
  h->domovx = -1;
  h->domovy = x->cislo;
  auto* tiger = unit<TKQHuman>();
  tiger->povolani = class_tiger;
  tiger->Tamer = x;
  auto* ape = unit<TKQHuman>();
  ape->povolani = class_apeman;
  ape->Tamer = x;
  auto* behemoth = unit<TKQVehicle>();
  behemoth->typ_vozidla = typvozidla_behemoth;
  auto* gun = unit<TKQVehicle>();
  gun->AttackTarget = x;
  // The gun sits in a weapon slot of the behemoth as well, and its attack target must follow the
  // replacement.
  behemoth->BehemothWeapons[3] = gun;
  auto* mount = unit<TKQVehicle>();  // a mastodon a healer of x treats
  mount->je_cilem = x;

  reassign_tasks(x, y, "");
  EXPECT_EQ(h->cilcinnosti, y);
  EXPECT_EQ(h->AttackTarget, y);
  EXPECT_EQ(h->transport, y);
  // This reference is cleared and not redirected, even though a replacement was given. The
  // mastodon below follows the same rule.
  EXPECT_EQ(h->je_cilem, nullptr);
  EXPECT_EQ(h->domovy, y->cislo);
  EXPECT_EQ(tiger->Tamer, y);
  EXPECT_EQ(ape->Tamer, x);  // only a tiger follows a replacement
  EXPECT_EQ(gun->AttackTarget, y);
  EXPECT_EQ(mount->je_cilem, nullptr);
  for (std::int32_t side = 1; side <= 8; ++side) EXPECT_EQ(ai::regenemies[side]->obj, y) << side;
  EXPECT_EQ(ai::regenemies[0]->obj, x) << "the enemies of sides 1 to 8 follow";
  ai::init_regjobs();

  // A ridden mastodon hands its tamed animals to the rider.
  auto* rider = unit<TKQHuman>();
  x->podvozek = 31;
  x->driver = rider;
  // There is no replacement and x is still alive, so the ape goes to the driver. The tiger already
  // follows y and is not concerned.
  reassign_tasks(x, nullptr, "");
  EXPECT_EQ(ape->Tamer, rider);

  // A dead tamer leaves its animal untamed and recoloured; a home in the
  // vehicle becomes the person's own hex.
  ape->Tamer = x;
  // domovx is still -1 from the start of the test, so writing the number is enough to make x the
  // home again.
  h->domovy = x->cislo;
  x->health = 0;
  ape->changed = false;
  reassign_tasks(x, nullptr, "");
  EXPECT_EQ(ape->Tamer, nullptr);
  EXPECT_TRUE(ape->changed);
  // The person was placed at (7, 8), and these coordinates replace the pair of -1 and unit number.
  EXPECT_EQ(h->domovx, 7);
  EXPECT_EQ(h->domovy, 8);
}

// Random tables against a plain model of the redirect: every reference of
// every unit, in number order, tasks of every kind, gaps in the table.
TEST_F(Tasks, ReassignMatchesModelOnRandomTables) {
  // A fixed seed makes a failing round repeatable. The round and unit number in the trace then
  // lead back to it.
  std::mt19937 rng(13);
  // Returns a number from 0 to n - 1, so pick(11) and pick(5) below must agree with the lengths of
  // the two arrays that follow.
  auto pick = [&](std::int32_t n) { return std::int32_t(std::uniform_int_distribution<std::int32_t>(0, n - 1)(rng)); };
  static constexpr char kinds[] = {'A', 'M', 'l', 'E', 'O', 'U', 'X', 'r', 'k', 'Y', 'u'};
  static constexpr const char* kept_sets[] = {"", "l", "k", "Y", "lk"};
  // The expected references, home and tasks of one unit after the call, worked out without using
  // the function under test.
  struct Model {
    TKQUnit* cil = nullptr;
    TKQUnit* attack = nullptr;
    TKQUnit* transport = nullptr;
    TKQUnit* je_cilem = nullptr;
    TKQUnit* tamer = nullptr;
    std::int32_t domovx = 0, domovy = 0;
    std::vector<T> tasks;
  };
  for (int round = 0; round < 60; ++round) {
    std::vector<TKQUnit*> units;
    for (int i = 0; i < 40; ++i) {
      TKQUnit* u = pick(2) == 0 ? static_cast<TKQUnit*>(unit<TKQHuman>()) : unit<TKQVehicle>();
      // The coordinates are written without placing the unit on the map. They are needed because a
      // lost home falls back to them.
      u->xs = 1 + pick(20);
      u->ys = 1 + pick(20);
      units.push_back(u);
    }
    // Gaps: a few numbers of the table hold nothing.
    for (int i = 0; i < 4; ++i) {
      TKQUnit* gone = units[std::size_t(pick(40))];
      // The same unit may be drawn twice, so the slot is cleared only while it still holds that
      // unit. The unit itself lives on and stays in the vector.
      if (jednotky[gone->cislo] == gone) jednotky[gone->cislo] = nullptr;
    }
    TKQUnit* from = units[std::size_t(pick(40))];
    TKQUnit* to = pick(3) == 0 ? nullptr : units[std::size_t(pick(40))];
    // Redirecting a unit onto itself does nothing, which the model does not describe, so this draw
    // becomes a call without a replacement.
    if (to == from) to = nullptr;
    // Alive or dead decides what happens to an animal whose tamer has no replacement.
    from->health = pick(2) == 0 ? 0 : 500;
    const std::string kept = kept_sets[pick(5)];
    // One draw in four gives null and one gives the unit being replaced; the rest give some unit
    // of the round. Without this weighting few of the 40 units would refer to it.
    auto some = [&]() -> TKQUnit* {
      const std::int32_t r = pick(4);
      return r == 0 ? nullptr : r == 1 ? from : units[std::size_t(pick(40))];
    };
    std::vector<Model> want(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
      TKQUnit* u = units[i];
      u->cilcinnosti = some();
      u->AttackTarget = some();
      u->transport = some();
      u->je_cilem = some();
      u->domovx = pick(3) == 0 ? -1 : 5;
      u->domovy = pick(2) == 0 ? from->cislo : 3;
      std::vector<T> list;
      for (std::int32_t k = pick(5); k > 0; --k) list.push_back({kinds[pick(11)], some(), pick(4) == 0});
      set(u, list);
      auto* h = as_human(u);
      if (h != nullptr) {
        h->Tamer = some();
        h->povolani = pick(2) == 0 ? class_tiger : 1;
      }
      // For such a unit want[i] stays blank here and is filled from a snapshot further down.
      if (jednotky[u->cislo] != u) continue;  // not in the table: left alone
      Model& m = want[i];
      auto moved = [&](TKQUnit* p) { return p == from ? to : p; };
      m.cil = moved(u->cilcinnosti);
      m.attack = moved(u->AttackTarget);
      m.transport = moved(u->transport);
      // Cleared without regard to the replacement, unlike the three references above.
      m.je_cilem = u->je_cilem == from ? nullptr : u->je_cilem.get();
      m.domovx = u->domovx;
      m.domovy = u->domovy;
      if (h != nullptr) {
        m.tamer = h->Tamer;
        // A tiger goes to the replacement. Otherwise a dead tamer leaves null and a living one is
        // kept. The test sets no driver or podvozek, so the model has no rule for a rider.
        if (h->Tamer == from) {
          if (to != nullptr && h->povolani == class_tiger)
            m.tamer = to;
          else if (from->health <= 0)
            m.tamer = nullptr;
        }
        // The home moves for people only, as this stands inside the check of h. With a replacement
        // numbered 12 the pair becomes (-1, 12); without one it becomes the person's own xs and
        // ys.
        if (u->domovx == -1 && u->domovy == from->cislo) {
          m.domovx = to != nullptr ? -1 : u->xs;
          m.domovy = to != nullptr ? to->cislo : u->ys;
        }
      }
      // Once a kept kind has been met, the rest of the list is taken over unchanged, including
      // tasks aimed at the replaced unit.
      bool stopped = false;
      for (const T& t : list) {
        if (t.target != from || stopped) {
          m.tasks.push_back(t);
        } else if (to != nullptr) {
          // These six kinds stay in the list with their old target. Other kinds get the new one,
          // and the patrol flag survives in both cases.
          const bool passed = std::string_view("EOUXlr").find(t.kind) != std::string_view::npos;
          m.tasks.push_back({t.kind, passed ? from : to, t.patrol});
        } else if (kept.find(t.kind) != std::string::npos) {
          stopped = true;
          m.tasks.push_back(t);
        }
      }
    }
    // Units outside the table must come out as they went in. The snapshot has to be taken before
    // the call, and their Tamer is left null in it because it is not compared.
    std::vector<Model> before(units.size());
    for (std::size_t i = 0; i < units.size(); ++i)
      if (jednotky[units[i]->cislo] != units[i]) {
        before[i] = {units[i]->cilcinnosti, units[i]->AttackTarget, units[i]->transport, units[i]->je_cilem, nullptr,
                     units[i]->domovx, units[i]->domovy, list(units[i])};
        want[i] = before[i];
      }
    reassign_tasks(from, to, kept);
    for (std::size_t i = 0; i < units.size(); ++i) {
      TKQUnit* u = units[i];
      const Model& m = want[i];
      SCOPED_TRACE(testing::Message() << "round " << round << " unit " << u->cislo);
      EXPECT_EQ(u->cilcinnosti, m.cil);
      EXPECT_EQ(u->AttackTarget, m.attack);
      EXPECT_EQ(u->transport, m.transport);
      EXPECT_EQ(u->domovx, m.domovx);
      EXPECT_EQ(u->domovy, m.domovy);
      EXPECT_EQ(list(u), m.tasks);
      EXPECT_EQ(u->je_cilem, m.je_cilem);
      if (auto* h = as_human(u); h != nullptr && jednotky[u->cislo] == u) {
        EXPECT_EQ(h->Tamer, m.tamer);
      }
    }
    // The units stay in the world for later rounds, which add 40 more. Their references and lists
    // are emptied and the gaps closed, so that an old unit cannot play a part in the next round.
    for (TKQUnit* u : units) {
      destroy_unit_tasks(u);
      if (auto* h = as_human(u)) h->Tamer = nullptr;
      u->cilcinnosti = u->AttackTarget = u->transport = u->je_cilem = nullptr;
      jednotky[u->cislo] = u;
    }
  }
}

TEST_F(Tasks, DestructionCallsReportFirst) {
  // The probe captures nothing, so the list it writes to has to be static. It is cleared first
  // because a static outlives one run of the test.
  static std::vector<std::string> seen;
  seen.clear();
  destroy_seam_probe = [](const char* op, const void*) { seen.emplace_back(op); };
  // Each call is made with null, so the report must come before any early return on a missing
  // unit.
  reassign_tasks(nullptr, nullptr, "");
  zrus_podane_i_plnene_zadosti(nullptr);
  destroy_unit_tasks(nullptr);
  // The probe is global and would go on recording in later tests.
  destroy_seam_probe = nullptr;
  EXPECT_EQ(seen, (std::vector<std::string>{"reassign_tasks", "zrus_podane_i_plnene_zadosti", "destroy_unit_tasks"}));
}

TEST_F(Tasks, RequestsAreFreedByTheirLastServer) {
  TKQUnit* filer = unit();
  TKQUnit* s1 = unit();
  TKQUnit* s2 = unit();
  ai::tzadost* r1 = nova_zadost(filer);
  ai::tzadost* r2 = nova_zadost(filer);
  EXPECT_EQ(filer->zadosti, r2);  // newest first
  EXPECT_EQ(r2->next, r1);
  EXPECT_EQ(r1->ci, filer);
  EXPECT_EQ(r1->akceptovana, 0);

  // Two servers on r2: the first leaves it alive, the second frees it.
  s1->plnena_zadost = s2->plnena_zadost = r2;
  // akceptovana counts the servers. The test sets it by hand to match the two units that now point
  // at the request; the count reaching 0 is what frees it.
  r2->akceptovana = 2;
  vyhoveno_zadosti(s1);
  EXPECT_EQ(s1->plnena_zadost, nullptr);
  EXPECT_EQ(r2->akceptovana, 1);
  EXPECT_EQ(filer->zadosti, r2);
  vyhoveno_zadosti(s2);
  EXPECT_EQ(filer->zadosti, r1);  // unlinked and freed
  vyhoveno_zadosti(s2);           // serves nothing: nothing

  // Cancelling without freeing keeps it for its server.
  s1->plnena_zadost = r1;
  r1->akceptovana = 1;
  // With false the request leaves the filer's list and loses its filer but is not freed, as s1
  // still points at it.
  zrus_zadost(r1, false);
  EXPECT_EQ(filer->zadosti, nullptr);
  EXPECT_EQ(r1->ci, nullptr);
  vyhoveno_zadosti(s1);  // frees it

  // The filer leaves: served requests are orphaned, the others go at once.
  ai::tzadost* served = nova_zadost(filer);
  // Nobody serves this one, so its count is 0 and it goes together with the filer. That is why no
  // pointer to it is kept.
  nova_zadost(filer);
  served->akceptovana = 1;
  s2->plnena_zadost = served;
  ai::tzadost* own = nova_zadost(s1);
  filer->plnena_zadost = own;
  own->akceptovana = 1;
  // Works in both directions: the filer's own requests are given up, and its service of the
  // request from s1 ends, which was the last one there.
  zrus_podane_i_plnene_zadosti(filer);
  EXPECT_EQ(filer->zadosti, nullptr);
  EXPECT_EQ(filer->plnena_zadost, nullptr);
  EXPECT_EQ(served->ci, nullptr);
  EXPECT_EQ(s1->zadosti, nullptr);  // its last server was the filer
  // The orphan has no filer any more, so its remaining server is the one to free it.
  vyhoveno_zadosti(s2);
}

TEST_F(Tasks, CancellingAForeignRequestChangesNothing) {
  TKQUnit* a = unit();
  TKQUnit* b = unit();
  ai::tzadost* r = nova_zadost(a);
  // The request hangs on the list of a, but the cancel looks for it with b. It must neither unlink
  // nor free what it cannot find there.
  r->ci = b;  // claims a filer that does not hold it
  zrus_zadost(r, true);
  EXPECT_EQ(a->zadosti, r);
  // With the true filer restored the same call succeeds, which also frees the request.
  r->ci = a;
  zrus_zadost(r, true);
  EXPECT_EQ(a->zadosti, nullptr);
}

TEST_F(Tasks, AppendingAndPuttingFirst) {
  TKQUnit* u = unit();
  auto* b = unit<TKQBuilding>();
  u->trvaninapadu = 9;
  // The flag is stored in odhrace. With true the 9 in trvaninapadu survives, while the call with
  // false below sets it to 0. The first task in an empty list also sets zavazeni to 1.
  pridej_dalsi_ukol(u, true)->druh = 'M';
  EXPECT_EQ(u->zavazeni, 1);
  EXPECT_TRUE(u->odhrace);
  EXPECT_EQ(u->trvaninapadu, 9);
  u->zavazeni = 3;
  pridej_dalsi_ukol(u, false)->druh = 'A';
  EXPECT_EQ(u->zavazeni, 3);  // the list was not empty
  EXPECT_FALSE(u->odhrace);
  EXPECT_EQ(u->trvaninapadu, 0);
  pridej_okamzity_ukol(u, true)->druh = 'P';
  EXPECT_EQ(list(u), (std::vector<T>{{'P'}, {'M'}, {'A'}}));
  pridej_dalsi_ukol(b, false);
  // Buildings keep 0 even though this was the first task in an empty list.
  EXPECT_EQ(b->zavazeni, 0);
  auto* v = unit<TKQVehicle>();
  v->Full_search = true;
  pridej_okamzity_ukol(v, false);
  EXPECT_FALSE(v->Full_search);
}

TEST_F(Tasks, ReplacingKeepsCrawlingAndWaitingInFront) {
  // A first task of kind c or w is kept in front of the new one, and the B behind it is dropped. A
  // first of 0 stands for an empty list.
  struct Case {
    char first;
    std::vector<T> after;
  } cases[] = {{'c', {{'c'}, {'M'}}}, {'w', {{'w'}, {'M'}}}, {'A', {{'M'}}}, {0, {{'M'}}}};
  TKQUnit* u = unit();
  for (const Case& c : cases) {
    set(u, c.first ? std::vector<T>{{c.first}, {'B'}} : std::vector<T>{});
    u->plan = 77;
    tukol* t = nahrad_ukoly_novym(u, false);
    // The call returns the new blank task already linked in, and the caller fills in its kind.
    t->druh = 'M';
    EXPECT_EQ(list(u), c.after) << c.first;
    EXPECT_EQ(u->plan, 0);
    EXPECT_EQ(u->zavazeni, 1);
  }
}

TEST_F(Tasks, ReplacingInterruptsWaitingActivities) {
  TKQUnit* u = unit();
  TKQUnit* e = unit(2);
  // The activities 32 to 34 are interrupted. 31 and 35 are the neighbours just outside the range
  // and must leave all the markers as they were.
  for (std::int32_t act : {31, 32, 33, 34, 35}) {
    u->activity = act;
    u->nfazi = u->faze = 9;
    u->novacinnost = false;
    u->AttackTarget = e;
    nahrad_ukoly_novym(u, true);
    const bool stops = act >= 32 && act <= 34;
    EXPECT_EQ(u->activity, stops ? 0 : act);
    EXPECT_EQ(u->nfazi, stops ? 2 : 9);
    EXPECT_EQ(u->faze, stops ? 1 : 9);
    EXPECT_EQ(u->novacinnost, stops);
    EXPECT_EQ(u->AttackTarget, stops ? nullptr : e);
  }
}

TEST_F(Tasks, MovingAndCopyingLists) {
  TKQUnit* a = unit();
  TKQUnit* from = unit();
  TKQUnit* to = unit();
  set(from, {{'M', a, true}, {'A', a, true}});
  from->ukol->param1 = 3;
  from->ukol->cilxs = 4;
  // Written after the list is built, because appending with false clears it. The copy must carry
  // it over to the receiver.
  from->odhrace = true;
  set(to, {{'w'}});
  to->odhrace = false;

  Copy_tasks(from, to, false);  // appended after its own
  EXPECT_EQ(list(to), (std::vector<T>{{'w'}, {'M', a}, {'A', a}}));
  EXPECT_EQ(to->ukol->dalsi->param1, 3);
  EXPECT_EQ(to->ukol->dalsi->cilxs, 4);
  EXPECT_TRUE(to->odhrace);
  EXPECT_EQ(list(from).size(), 2u);
  // With true the receiver's old tasks are dropped first, so four become two.
  Copy_tasks(from, to, true);
  EXPECT_EQ(list(to), (std::vector<T>{{'M', a}, {'A', a}}));

  Prenes_ukoly(from, to);  // patrol tasks move too, without the flag
  EXPECT_EQ(from->ukol, nullptr);
  EXPECT_EQ(list(to), (std::vector<T>{{'M', a}, {'A', a}, {'M', a}, {'A', a}}));
  Prenes_ukoly(from, to);  // nothing to move
  EXPECT_EQ(list(to).size(), 4u);

  // The copy has to stop at the old end of the list. Following the links while appending to the
  // same list would never reach an end.
  Copy_tasks(to, to, false);  // a self-copy doubles the list once
  EXPECT_EQ(list(to).size(), 8u);
  // Moving a list onto itself must neither lose nor double it.
  Prenes_ukoly(to, to);
  EXPECT_EQ(list(to).size(), 8u);
  EXPECT_TRUE(Unit_have_task(to, a, 'A'));
  EXPECT_FALSE(Unit_have_task(to, a, 'B'));
  EXPECT_FALSE(Unit_have_task(to, nullptr, 'A'));
}

TEST_F(Tasks, PatrolLoopsSkipPeopleInsideBuildings) {
  auto* h = unit<TKQHuman>();
  set(h, {{'M'}, {'A'}});
  PatrolLoop(h);
  EXPECT_EQ(list(h), (std::vector<T>{{'M', nullptr, true}, {'A', nullptr, true}}));
  UnpatrolLoop(h);
  EXPECT_EQ(list(h), (std::vector<T>{{'M'}, {'A'}}));
  // The flags were just cleared, and with the person inside a building the call has to leave them
  // so.
  h->jeuvnitr = unit<TKQBuilding>();
  PatrolLoop(h);
  EXPECT_EQ(list(h), (std::vector<T>{{'M'}, {'A'}}));
}

TEST_F(Tasks, WaypointsBackToAStartCloseAPatrolLoop) {
  TKQUnit* u = unit();
  // The task is appended before Process_patrol runs, so the last task in the list is the new
  // waypoint itself and the match is sought among the earlier ones.
  const auto waypoint = [&](char k, std::int32_t x, std::int32_t y) {
    tukol* t = pridej_dalsi_ukol(u, true);
    t->druh = k;
    t->cilxs = x;
    t->cilys = y;
    return Process_patrol(u, 0, x, y, k);
  };
  EXPECT_FALSE(waypoint('M', 5, 5));
  EXPECT_FALSE(waypoint('M', 9, 9));
  // The third waypoint returns to (5, 5), the first one. The loop closes, and its M tasks turn
  // into patrolling tasks of kind a.
  EXPECT_TRUE(waypoint('M', 5, 5));
  EXPECT_EQ(list(u), (std::vector<T>{{'a', nullptr, true}, {'a', nullptr, true}, {'a', nullptr, true}}));
  // A further waypoint dissolves the loop.
  EXPECT_FALSE(waypoint('M', 12, 12));
  // Only the flags are taken back: the old tasks stay a and do not return to M.
  EXPECT_EQ(list(u), (std::vector<T>{{'a'}, {'a'}, {'a'}, {'M'}}));
  // So does any other kind.
  PatrolLoop(u);
  EXPECT_FALSE(waypoint('A', 1, 1));
  EXPECT_FALSE(u->ukol->patrol);

  // The loop starts at the match, or at the first task when the match is
  // the last but one; a target unit matches by its number.
  TKQUnit* goal = unit();
  set(u, {{'A'}, {'M', goal}, {'M'}, {'a', goal}});
  // The match is the second of four tasks, so the loop runs from there and the A in front stays
  // plain. The last task is an a while the call names M, so the two kinds count as equal here.
  EXPECT_TRUE(Process_patrol(u, goal->cislo, 0, 0, 'M'));
  EXPECT_EQ(list(u), (std::vector<T>{{'A'}, {'a', goal, true}, {'a', nullptr, true}, {'a', goal, true}}));
  set(u, {{'A'}, {'M', goal}, {'a', goal}});
  // The match is the second of three, the last but one, so the loop starts at the first task. The
  // A gets the flag but keeps its kind.
  EXPECT_TRUE(Process_patrol(u, goal->cislo, 0, 0, 'a'));
  EXPECT_EQ(list(u), (std::vector<T>{{'A', nullptr, true}, {'a', goal, true}, {'a', goal, true}}));
  set(u, {{'a', goal}});
  EXPECT_FALSE(Process_patrol(u, goal->cislo, 0, 0, 'a'));  // a single task
}

TEST_F(Tasks, OnlyPeopleAnswerOrders) {
  zarn_testing::RecordingView view;
  auto* h = unit<TKQHuman>();
  set(h, {{'B'}});
  // A vehicle is refused even with the last argument true, and leaves nothing in the recorded
  // calls.
  EXPECT_FALSE(reaguj_na_ukol_common(unit<TKQVehicle>(), h->ukol, true));
  EXPECT_TRUE(reaguj_na_ukol_common(h, h->ukol, true));
  EXPECT_TRUE(reaguj_na_ukol_move_in_group(h, true));
  const std::string n = std::to_string(h->cislo);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"ProcessExclamation 1 " + n + " 1 0 " + std::to_string(int('B')),
                                                  "ProcessExclamation 3 " + n + " 0 0 0"}));
  // By chance: 80 in 100 for the active unit, 10 for another one active.
  int active = 0, other = 0;
  ActiveUnit = h;
  // Adds up the true results. About 800 and 100 are expected in 1000 tries, so the bounds of 700
  // and 200 leave a wide margin for chance.
  for (int i = 0; i < 1000; ++i) active += reaguj_na_ukol_common(h, nullptr, false);
  ActiveUnit = unit<TKQHuman>();
  for (int i = 0; i < 1000; ++i) other += reaguj_na_ukol_common(h, nullptr, false);
  ActiveUnit = nullptr;
  EXPECT_GT(active, 700);
  EXPECT_LT(other, 200);
  EXPECT_EQ(view.calls.size(), 2u);  // no task, no exclamation
}

TEST_F(Tasks, UnloadingHeadsForTheNearestStore) {
  auto* e = unit<TKQHuman>(1, 5, 5);
  e->povolani = class_engineer;
  set(e, {{'M'}});
  // With nothing to unload and no force the answer is still true: there is nothing left to do, and
  // the list stays as it is.
  EXPECT_TRUE(TryUnloadCargo(e, false));  // carries nothing: no change
  EXPECT_EQ(list(e).size(), 1u);
  EXPECT_FALSE(TryUnloadCargo(e, true));  // no store anywhere
  EXPECT_EQ(list(e), (std::vector<T>{{'M'}}));
  auto* store = unit<TKQBuilding>(1);
  // The store is not placed on the map. Its coordinates are written by hand, and the V task must
  // carry exactly these.
  store->xs = 20;
  store->ys = 21;
  EXPECT_TRUE(TryUnloadCargo(e, true));
  EXPECT_EQ(list(e), (std::vector<T>{{'V'}, {'M'}}));
  EXPECT_EQ(e->ukol->cilxs, 20);
  EXPECT_EQ(e->ukol->cilys, 21);
  EXPECT_EQ(e->ukol->cilobj, nullptr);
  e->koliknese = 10;
  // An artefact does not count as cargo to unload, so the list keeps its two tasks. Oil below adds
  // a V even without force.
  e->conese = mat_artefact;
  EXPECT_TRUE(TryUnloadCargo(e, false));
  EXPECT_EQ(list(e).size(), 2u);
  e->conese = mat_oil;
  EXPECT_TRUE(TryUnloadCargo(e, false));
  EXPECT_EQ(list(e).size(), 3u);
  auto* soldier = unit<TKQHuman>();
  soldier->povolani = class_soldier;
  // The force flag does not help a person who is not an engineer.
  EXPECT_FALSE(TryUnloadCargo(soldier, true));
}

TEST_F(Tasks, ClosingInOnlyWhenFar) {
  TKQUnit* u = unit(1, 5, 5);
  EXPECT_FALSE(Popojed_k_cili(u));
  set(u, {{'A'}});
  // The goal lies two hexes away in the same row, which is near enough, so no P is added.
  u->ukol->cilxs = 7;
  u->ukol->cilys = 5;
  EXPECT_FALSE(Popojed_k_cili(u));
  TKQUnit* far = unit(2, 15, 9);
  // The target unit takes precedence over the coordinates still in the task: P leads to (15, 9)
  // and not to (7, 5).
  u->ukol->cilobj = far;
  EXPECT_TRUE(Popojed_k_cili(u));
  EXPECT_EQ(list(u), (std::vector<T>{{'P'}, {'A', far}}));
  EXPECT_EQ(u->ukol->cilxs, 15);
  EXPECT_EQ(u->ukol->cilys, 9);
}

TEST_F(Tasks, FleeingTakesFreeFriendsAlong) {
  TKQUnit* me = unit(1, 10, 10);
  // The flag must pass to the friends who flee along, which is checked on friend_free.
  me->odhrace = true;
  TKQUnit* friend_free = unit(1, 11, 10);
  friend_free->freemode = true;
  TKQUnit* friend_held = unit(1, 9, 10);
  TKQUnit* friend_moving = unit(1, 12, 12);
  friend_moving->freemode = true;
  set(friend_moving, {{'M'}});
  TKQUnit* enemy = unit(2, 10, 11);
  enemy->freemode = true;
  TKQUnit* beyond = unit(1, 14, 10);
  beyond->freemode = true;
  // The last number is the radius, and it is stored in param1 of the task. The unit at (14, 10) is
  // four hexes away and stays out. The others fail on a missing freemode, a task of their own or a
  // different side.
  Utec_kdo_muze(me, 10, 10, 2);
  EXPECT_EQ(list(me), (std::vector<T>{{'+'}}));
  EXPECT_EQ(me->ukol->param1, 2);
  EXPECT_EQ(list(friend_free), (std::vector<T>{{'+'}}));
  EXPECT_TRUE(friend_free->odhrace);
  EXPECT_EQ(friend_free->ukol->cilxs, 10);
  EXPECT_EQ(friend_held->ukol, nullptr);
  EXPECT_EQ(list(friend_moving), (std::vector<T>{{'M'}}));
  EXPECT_EQ(enemy->ukol, nullptr);
  EXPECT_EQ(beyond->ukol, nullptr);
  set(me, {{'p'}});
  Utec_kdo_muze(me, 10, 10, 0);
  EXPECT_EQ(list(me), (std::vector<T>{{'p'}}));
}

TEST_F(Tasks, TeleportReservesTheTargetAndStaysPut) {
  zarn_testing::RecordingView view;
  TeleportDelay = 33;
  TKQUnit* u = unit(1, 5, 5);
  TKQUnit* blocker = unit(1, 15, 15);
  // The last argument is how far from the wanted hex the unit may land. With 0 it must be that
  // very hex, which the blocker holds.
  EXPECT_FALSE(Teleport_unit(u, 15, 15, 0));  // occupied
  EXPECT_EQ(hexes[5][5].jedn, u);
  EXPECT_EQ(u->activity, 0);
  // Column 0 is no valid goal, and the allowed distance of 5 does not make up for it.
  EXPECT_FALSE(Teleport_unit(u, 0, 15, 5));
  EXPECT_TRUE(Teleport_unit(u, 15, 15, 50));  // near it
  EXPECT_EQ(u->xs, 5);
  EXPECT_EQ(u->ys, 5);
  EXPECT_EQ(hexes[5][5].jedn, u);
  // Until the jump is done the unit stands in the table of hexes twice, on its old hex and on the
  // reserved one in cincilx and cincily. The table is indexed by row first.
  EXPECT_EQ(hexes[u->cincily][u->cincilx].jedn, u);
  EXPECT_EQ(hexes[15][15].jedn, blocker);
  EXPECT_EQ(u->activity, act_teleport);
  EXPECT_TRUE(u->novacinnost);
  EXPECT_EQ(u->faze, 1);
  EXPECT_EQ(u->nfazi, 33);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"vybuch_warp 5 5 1", "vybuch_warp " + std::to_string(u->cincilx) +
                                                                            " " + std::to_string(u->cincily) + " 2"}));
  // Both hexes have to be released, so the unit is taken off its own hex, given the coordinates of
  // the reserved one and taken off again.
  remove_unit(u, 0);
  u->xs = u->cincilx;
  u->ys = u->cincily;
  remove_unit(u, 0);
  u->placed = false;
  auto* b = unit<TKQBuilding>(1, 20, 20);
  EXPECT_FALSE(Teleport_unit(b, 8, 8, 0));  // buildings never teleport
}

TEST_F(Tasks, ShiftingPushesAUnitAside) {
  TKQUnit* u = unit(1, 12, 12);
  ShiftUnit(u, 4, 2);
  EXPECT_EQ(u->activity, act_teleport);
  EXPECT_LE(vzdalenost(u->xs, u->ys, u->cincilx, u->cincily), 8);
  TKQUnit* again = unit(1, 20, 6);
  again->activity = act_teleport;
  // An unchanged seed proves that neither of the two calls below drew from this generator.
  const std::int32_t seed = foundation::randomseeds[6];
  ShiftUnit(again, 4, 2);  // already teleporting: no draws
  ShiftUnit(unit<TKQBuilding>(1, 3, 20), 4, 2);
  EXPECT_EQ(foundation::randomseeds[6], seed);
  remove_unit(u, 0);
  u->xs = u->cincilx;
  u->ys = u->cincily;
  remove_unit(u, 0);
  u->placed = false;
}

TEST_F(Tasks, DriverGetsOutAndFindsHisHome) {
  // Walking costs 25 everywhere, -1 on a unit.
  const MovementCosts saved = movement_costs;
  movement_costs.zkus_jet1 = [](TKQUnit*, std::int32_t x, std::int32_t y, int) -> std::int32_t {
    if (invalid_hex(x, y)) return 0;
    return hexes[y][x].jedn != nullptr ? -1 : 25;
  };
  ktery_hrac = 1;
  auto* v = unit<TKQVehicle>(1, 10, 10);
  auto* d = unit<TKQHuman>(1);
  v->dohled = d->dohled = -1;  // no sight to register
  // Ties both ends of the link, person to vehicle and vehicle to driver. Each exit undoes both, so
  // every part of the test calls it anew.
  auto board = [&] {
    d->jeuvnitr = v;
    v->driver = d;
  };
  board();
  // A crawling driver is put upright on leaving and gets a c task instead, which the checks below
  // read back.
  d->plizi = true;
  d->velikost = 2;
  std::int32_t ex = 0, ey = 0;
  // Asks for the exit hex beforehand, since the call under test does not report which hex it used.
  ASSERT_TRUE(zkus_vystoupit(*v, ex, ey));
  Vystup_z_vozidla(v);  // the local side's own vehicle, not by the player
  EXPECT_EQ(d->jeuvnitr, nullptr);
  EXPECT_EQ(v->driver, nullptr);
  EXPECT_EQ(std::make_pair(d->xs, d->ys), std::make_pair(ex, ey)) << "out onto the exit hex";
  EXPECT_EQ(hexes[ey][ex].jedn, d);
  EXPECT_EQ(std::make_pair(std::int32_t(d->domovx), std::int32_t(d->domovy)), std::make_pair(-1, std::int32_t(v->cislo))) << "his home is the vehicle";
  EXPECT_FALSE(d->plizi);
  EXPECT_EQ(d->velikost, 1);
  EXPECT_EQ(list(d), (std::vector<T>{{'c'}}));

  // A player's lying mastodon: the rider's home is the exit, the mastodon rises.
  remove_unit(d, 0);
  board();
  v->odhrace = true;
  v->podvozek = 31;
  v->activity = act_animate;
  v->typanim = anim_mastodont_lying;
  Vystup_z_vozidla(v);
  EXPECT_EQ(std::make_pair(std::int32_t(d->domovx), std::int32_t(d->domovy)), std::make_pair(ex, ey));
  EXPECT_EQ(list(d).size(), 1u);  // he was not crawling
  EXPECT_EQ(v->typanim, anim_mastodont_up);

  // No exit hex: he stays inside.
  remove_unit(d, 0);
  board();
  // Removes the c left over from the first exit, so that an empty list at the end proves the
  // failed exit added nothing.
  destroy_unit_tasks(d);
  // Places a unit on each of the six hexes reached by one step in direction k and one in the
  // direction before it; k = 0 pairs with 5, k = 1 with 0. With these taken there is no way out.
  for (int k = 0; k < 6; ++k) {
    const int k2 = (k + 5) % 6;
    unit(1, 10 + dxh[std::size_t(k)] + dxh[std::size_t(k2)], 10 + dyh[std::size_t(k)] + dyh[std::size_t(k2)]);
  }
  Vystup_z_vozidla(v);
  EXPECT_EQ(d->jeuvnitr, v);
  EXPECT_EQ(v->driver, d);
  EXPECT_EQ(d->ukol, nullptr);
  ktery_hrac = 0;
  movement_costs = saved;
}

}  // namespace
