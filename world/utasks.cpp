/*
 * Edits two singly linked lists that hang off a unit: its tasks, which the list owns, and its
 * filed requests, which the filer shares with the units serving them. Nodes are unlinked before
 * they are freed, and losing the head task also clears a vehicle's full search. A request whose
 * filer leaves stays alive until the count of its servers runs out.
 */
#include "world/utasks.h"

#include "foundation/exception.h"
#include "world/destroy_seam.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_behaviour.h"
#include "world/upredicates.h"

namespace simulation {

using world::TKQUnit;
using world::TKQVehicle;

namespace {

// Called ahead of the null tests, so the hook also sees null subjects; with no hook set this does
// nothing.
void probe(const char* operation, const void* subject) {
  if (destroy_seam_probe) destroy_seam_probe(operation, subject);
}

void clear_full_search(TKQUnit* unit) {
  if (TKQVehicle* v = world::as_vehicle(unit)) v->Full_search = false;
}

}  // namespace

// ---- Task records and lists --------------------------------------------------------

tukol* new_task() { return new tukol; }

void destroy_unit_tasks(TKQUnit* unit) {
  probe("destroy_unit_tasks", unit);
  if (unit == nullptr) return;
  tukol* t = unit->ukol;
  // The head is cleared before the nodes are freed, so the unit never points at a freed task.
  unit->ukol = nullptr;
  while (t != nullptr) {
    tukol* next = t->dalsi;
    delete t;
    t = next;
  }
  clear_full_search(unit);
}

void remove_first_task(TKQUnit* unit, bool Force) {
  if (unit == nullptr || unit->ukol == nullptr) return;
  tukol* first = unit->ukol;
  const char k = first->druh;
  if (Force || !first->patrol || k == '^' || k == '_' || k == 'x' || k == '~') {
    unit->ukol = first->dalsi;
    delete first;
  } else if (first->dalsi != nullptr) {
    // A, B, C becomes B, C, A. A patrol task alone in its list takes neither branch and stays
    // current.
    unit->ukol = first->dalsi;
    tukol* last = unit->ukol;
    while (last->dalsi != nullptr) last = last->dalsi;
    last->dalsi = first;
    // The old head still points at the new one; left so, the list would be a ring and walks over
    // it would not end.
    first->dalsi = nullptr;
  }
  unit->nervozita = world::defml.nerv_base;
  unit->lastnahrx = -1;
  unit->lastnahry = -1;
  clear_full_search(unit);
}

void destroy_task(TKQUnit* unit, tukol* task) {
  if (unit == nullptr || task == nullptr) return;
  // `link` addresses the pointer that leads to the task, so the head and a later node are unlinked
  // by the same assignment.
  tukol** link = &unit->ukol;
  while (*link != nullptr && *link != task) link = &(*link)->dalsi;
  ZARN_ASSERT(*link == task, "UMikroTasks");
  if (*link != task) return;  // not in this list: leave it to its owner
  const bool first = link == &unit->ukol;
  *link = task->dalsi;
  delete task;
  if (first) clear_full_search(unit);
}

void Remove_unit_task(TKQUnit* unit, TKQUnit* target, char kind) {
  if (unit == nullptr) return;
  for (tukol* t = unit->ukol; t != nullptr; t = t->dalsi)
    if (t->cilobj == target && t->druh == kind) {
      // Must return at once: `t` is freed here and the loop step would read it.
      destroy_task(unit, t);
      return;
    }
}

void remove_tasks_of_kinds(TKQUnit& unit, char a, char b) {
  tukol* t = unit.ukol;
  while (t != nullptr) {
    // Read before the call below, which may free `t`.
    tukol* next = t->dalsi;
    if (t->druh == a || t->druh == b) destroy_task(&unit, t);
    t = next;
  }
}

void own_tasks(TKQUnit& unit) {
  for (tukol* t = unit.ukol; t != nullptr; t = t->dalsi) t->owner = &unit;
}

// ---- Requests ------------------------------------------------------------------------

ai::tzadost* nova_zadost(TKQUnit* unit) {
  auto* r = new ai::tzadost;
  r->ci = unit;
  // Without a unit the request enters no list, and the caller holds the only pointer to it.
  if (unit != nullptr) {
    r->next = unit->zadosti;
    unit->zadosti = r;
  }
  return r;
}

void zrus_zadost(ai::tzadost* request, bool uvolnit) {
  if (request == nullptr) return;
  if (TKQUnit* filer = request->ci) {
    ai::tzadost** link = &filer->zadosti;
    while (*link != nullptr && *link != request) link = &(*link)->next;
    // A request missing from its filer's list is left untouched, even with `uvolnit`.
    if (*link == nullptr) return;
    *link = request->next;
    request->next = nullptr;
    if (uvolnit)
      delete request;
    else
      request->ci = nullptr;
  } else if (uvolnit) {
    delete request;
  }
}

void vyhoveno_zadosti(TKQUnit* unit) {
  if (unit == nullptr || unit->plnena_zadost == nullptr) return;
  ai::tzadost* r = unit->plnena_zadost;
  unit->plnena_zadost = nullptr;
  // A count of 2 drops to 1 and the request lives on; 1 drops to 0 and it is freed, after being
  // unlinked if its filer still lists it.
  if (--r->akceptovana <= 0) zrus_zadost(r, true);
}

void zrus_podane_i_plnene_zadosti(TKQUnit* unit) {
  probe("zrus_podane_i_plnene_zadosti", unit);
  if (unit == nullptr) return;
  ai::tzadost* r = unit->zadosti;
  unit->zadosti = nullptr;
  while (r != nullptr) {
    ai::tzadost* next = r->next;
    r->next = nullptr;
    // With the filer forgotten, the last server later frees the request without touching the
    // departed unit.
    r->ci = nullptr;
    // Nobody serves it, so nobody could ever free it.
    if (r->akceptovana <= 0) delete r;
    r = next;
  }
  vyhoveno_zadosti(unit);
}

}  // namespace simulation
