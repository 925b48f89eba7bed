#include "simulation/umikrotasks.h"

#include <cstddef>

#include "simulation/uai_calls.h"
#include "simulation/uwounds_attacks.h"
#include "world/destroy_seam.h"
#include "world/ugameinit_behaviour.h"
#include "world/upredicates.h"
#include "world/uview.h"

namespace simulation {

using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

namespace {

void probe(const char* operation, const void* subject) {
  if (destroy_seam_probe) destroy_seam_probe(operation, subject);
}

bool kept(std::string_view kinds, char kind) { return kinds.find(kind) != std::string_view::npos; }

// Kinds a redirect to a replacement unit passes over.
bool not_redirected(char kind) {
  switch (kind) {
    case 'E': case 'O': case 'U': case 'X': case 'l': case 'r': return true;
    default: return false;
  }
}

// `leaving`: fromunit is about to be freed, so nothing may keep pointing at it.
[[gnu::noinline]] void reassign_human(TKQHuman& h, TKQUnit* fromunit, TKQUnit* tounit, bool leaving) {
  if (h.Tamer == fromunit) {
    const TKQVehicle* mastodon = world::Unit_is_mastodont(fromunit) ? world::as_vehicle(fromunit) : nullptr;
    if (tounit != nullptr && world::get_class(h) == world::class_tiger) {
      h.Tamer = tounit;
    } else if (mastodon != nullptr && mastodon->driver != nullptr && fromunit->health > 0 &&
               mastodon->driver->health > 0) {
      h.Tamer = mastodon->driver;
    } else if (fromunit->health <= 0 || leaving) {
      h.Tamer = nullptr;
      h.changed = true;
      world::view().prebarvi_jednotku(&h);
    }
  }
  if (h.domovx == -1 && h.domovy == fromunit->cislo) {
    if (tounit != nullptr) {
      h.domovy = tounit->cislo;
    } else {
      h.domovx = h.xs;
      h.domovy = h.ys;
    }
  }
}

[[gnu::noinline]] void reassign_list(TKQUnit& u, TKQUnit* fromunit, TKQUnit* tounit, std::string_view kept_kinds) {
  if (tounit != nullptr) {
    for (tukol* t = u.ukol; t != nullptr; t = t->dalsi)
      if (t->cilobj == fromunit && !not_redirected(t->druh)) t->cilobj = tounit;
    return;
  }
  for (;;) {
    tukol* t = u.ukol;
    while (t != nullptr && t->cilobj != fromunit) t = t->dalsi;
    if (t == nullptr || kept(kept_kinds, t->druh)) return;
    destroy_task(&u, t);
  }
}

void ai_reassign_enemies(TKQUnit* fromunit, TKQUnit* tounit) {
  for (std::int32_t side = 1; side <= 8; ++side) ai_calls().reassign_enemy(side, fromunit, tounit);
}

// Every reference the unit holds to `fromunit`, in the order the table scan
// visits them.
inline void reassign_unit(TKQUnit& u, TKQUnit* fromunit, TKQUnit* tounit, std::string_view kept_kinds,
                          bool leaving) {
  if (u.cilcinnosti == fromunit) u.cilcinnosti = tounit;
  if (u.AttackTarget == fromunit) u.AttackTarget = tounit;
  if (u.transport == fromunit) u.transport = tounit;
  // Any live unit can be a healer's patient, a mastodon too.
  if (u.je_cilem == fromunit) u.je_cilem = nullptr;
  // The class from the record: FTyp holds GetType from construction on,
  // and the scan saves the virtual call on every unit.
  const std::uint8_t type = u.FTyp;
  if (type == world::typ_human) {
    auto& h = static_cast<TKQHuman&>(u);
    if (h.Tamer == fromunit || h.domovx == -1) reassign_human(h, fromunit, tounit, leaving);
  }
  // Most lists name no such unit: they are only read here.
  const tukol* t = u.ukol;
  while (t != nullptr && t->cilobj != fromunit) t = t->dalsi;
  if (t != nullptr) reassign_list(u, fromunit, tounit, kept_kinds);
  if (type == world::typ_vehicle)
    if (auto& b = static_cast<TKQVehicle&>(u); b.typ_vozidla == world::typvozidla_behemoth)
      for (TKQVehicle* w : b.BehemothWeapons)
        if (w != nullptr && w->AttackTarget == fromunit) w->AttackTarget = tounit;
}

}  // namespace

namespace {

// The unit whose list holds the task with its target link at `slot`.
TKQUnit* owner_of_task_link(const void* slot) {
  const auto* task = reinterpret_cast<const tukol*>(static_cast<const char*>(slot) - offsetof(tukol, cilobj));
  TKQUnit* owner = task->owner;
  if (owner == nullptr) return nullptr;
  for (const tukol* t = owner->ukol; t != nullptr; t = t->dalsi)
    if (t == task) return owner;
  return nullptr;  // linked elsewhere without telling: the walk over the table finds it
}

void reassign_all(TKQUnit* fromunit, TKQUnit* tounit, std::string_view kept_kinds, bool leaving) {
  probe("reassign_tasks", fromunit);
  if (fromunit == nullptr || fromunit == tounit) return;
  // Nothing the reassignment does adds or removes a unit.
  const std::int32_t last = world::njednotek;
  if (last < 1) return ai_reassign_enemies(fromunit, tounit);
  // The units that refer to fromunit, in the order of the table.
  std::vector<TKQUnit*> referring;
  if (world::units_linked_to(*fromunit, owner_of_task_link, referring)) {
    for (TKQUnit* u : referring) reassign_unit(*u, fromunit, tounit, kept_kinds, leaving);
    return ai_reassign_enemies(fromunit, tounit);
  }
  for (std::int32_t n = 1; n <= last; ++n)
    if (TKQUnit* u = world::jednotky[n]) reassign_unit(*u, fromunit, tounit, kept_kinds, leaving);
  ai_reassign_enemies(fromunit, tounit);
}

void register_tasks(TKQUnit& unit) {
  for (tukol* t = unit.ukol; t != nullptr; t = t->dalsi) {
    t->owner = &unit;
    world::register_link(&t->cilobj, world::LinkKind::task, t->cilobj);
  }
}

}  // namespace

void reassign_tasks(TKQUnit* fromunit, TKQUnit* tounit, std::string_view kept_kinds) {
  reassign_all(fromunit, tounit, kept_kinds, false);
}

void reassign_tasks_of_destroyed(TKQUnit* unit) { reassign_all(unit, nullptr, {}, true); }

void rebuild_unit_links() {
  world::rebuild_unit_links(register_tasks);
  for (const tutok* r = utoky; r != nullptr; r = r->next)
    world::register_link(&r->odkoho, world::LinkKind::attacker, r->odkoho);
}

bool units_referring_to(const TKQUnit& target, std::vector<TKQUnit*>& out) {
  return world::units_linked_to(target, owner_of_task_link, out);
}



}  // namespace simulation
