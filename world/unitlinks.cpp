/*
 * Keeps a reverse index of the pointers and homes by which units refer to one another, so that the
 * units naming a given unit are found without scanning the unit table. Changes arrive through
 * register_link, link_moved, link_gone and home_changed, each identified by the address of the
 * field or record. Queries step from a field back to its record, from the record to its unit
 * through record_unit, drop units that are not in jednotky and return the rest in number order.
 * rebuild_unit_links refills the index from the table but relies on record_unit, which it leaves
 * as it is.
 */
#include "world/unitlinks.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <unordered_map>

#include "world/udatstr_units.h"

namespace world {

namespace {

// slot is the address of the pointer field itself and serves as the link's identity; kind tells
// which record surrounds it.
struct Link {
  const void* slot;
  LinkKind kind;
};

struct Index {
  // The links naming each unit.  Only looked up, never walked for the
  // game: the owners found are put in number order.
  std::unordered_map<const TKQUnit*, std::vector<Link>> by_target;
  // The unit of each record (TKQUnitData and TKQHumanData) that is part of one.
  std::unordered_map<const void*, TKQUnit*> record_unit;
  // Homes inside units: the unit number each record names, and the records
  // naming each number.
  std::unordered_map<const TKQUnitData*, std::int32_t> home_of;
  // The mirror of home_of: a record stands in the one list that home_of names for it, so both maps
  // have to change together.
  std::unordered_map<std::int32_t, std::vector<const TKQUnitData*>> homed_in;
  // People inside units or with a rampart flag to renew, by record.
  std::set<const TKQHumanData*> inside;
};

// Units exist before main (static ones) and after it: the index is made on
// first use and never freed.
Index& ix() {
  static Index* const index = new Index;
  return *index;
}

// Steps back from a field to the start of its record by the field's offset: a field 40 bytes in,
// at address 1040, gives 1000. Task and attacker slots yield null, as no record is derived for
// them.
const char* record_of(const void* slot, LinkKind kind) {
  const char* at = static_cast<const char*>(slot);
  switch (kind) {
    case LinkKind::activity: return at - offsetof(TKQUnitData, cilcinnosti);
    case LinkKind::attack: return at - offsetof(TKQUnitData, AttackTarget);
    case LinkKind::transport: return at - offsetof(TKQUnitData, transport);
    case LinkKind::patient: return at - offsetof(TKQUnitData, je_cilem);
    case LinkKind::tamer: return at - offsetof(TKQHumanData, Tamer);
    case LinkKind::inside: return at - offsetof(TKQHumanData, jeuvnitr);
    case LinkKind::task:
    case LinkKind::attacker: return nullptr;
  }
  return nullptr;
}

TKQUnit* unit_of_record(const void* record) {
  const auto it = ix().record_unit.find(record);
  return it == ix().record_unit.end() ? nullptr : it->second;
}

// The range test must precede the table lookup. Comparing the entry with u itself then rejects a
// unit that carries a number without holding that place.
bool in_table(const TKQUnit* u) {
  return u != nullptr && u->cislo >= 1 && u->cislo <= njednotek && jednotky[u->cislo] == u;
}

// Fills the gap with the last link, so the order of a list means nothing. from is used purely as a
// key and never dereferenced.
void forget(const void* slot, const TKQUnit* from) {
  const auto it = ix().by_target.find(from);
  if (it == ix().by_target.end()) return;  // a record copied byte by byte, or dropped by a rebuild
  std::vector<Link>& links = it->second;
  for (std::size_t i = 0; i < links.size(); ++i)
    if (links[i].slot == slot) {
      links[i] = links.back();
      links.pop_back();
      break;
    }
  if (links.empty()) ix().by_target.erase(it);
}

// Looks up the number stored in home_of, because the record itself may already hold the new one.
void forget_home(const TKQUnitData* record) {
  const auto it = ix().home_of.find(record);
  if (it == ix().home_of.end()) return;
  const auto list = ix().homed_in.find(it->second);
  if (list != ix().homed_in.end()) {
    std::erase(list->second, record);
    if (list->second.empty()) ix().homed_in.erase(list);
  }
  ix().home_of.erase(it);
}

// Sorting brings repeats of a unit together, which std::unique needs. Callers pass units that are
// in the table, so equal numbers mean the same unit.
void by_number(std::vector<TKQUnit*>& units) {
  std::sort(units.begin(), units.end(), [](const TKQUnit* a, const TKQUnit* b) { return a->cislo < b->cislo; });
  units.erase(std::unique(units.begin(), units.end()), units.end());
}

}  // namespace

// Does not look for an existing entry: registering a slot twice would list it twice.
void register_link(const void* slot, LinkKind kind, const TKQUnit* to) {
  if (to != nullptr) ix().by_target[to].push_back({slot, kind});
  if (kind == LinkKind::inside && to != nullptr)
    ix().inside.insert(reinterpret_cast<const TKQHumanData*>(record_of(slot, kind)));
}

// Moving an inside link to null leaves its record in the inside set until prune_people_inside or
// link_gone removes it.
void link_moved(const void* slot, LinkKind kind, const TKQUnit* from, const TKQUnit* to) {
  if (from != nullptr) forget(slot, from);
  register_link(slot, kind, to);
}

void link_gone(const void* slot, LinkKind kind, const TKQUnit* from) {
  if (from != nullptr) forget(slot, from);
  // Erased even when from is null, since the record can still be in the set after its link was
  // cleared. Only the address is used.
  if (kind == LinkKind::inside) ix().inside.erase(reinterpret_cast<const TKQHumanData*>(record_of(slot, kind)));
}

// coord must be the address of domovx or domovy inside a TKQUnitData, and is_y must say which, or
// the offset leads to a wrong address.
const TKQUnitData& home_owner(const void* coord, bool is_y) {
  const char* at = static_cast<const char*>(coord);
  return *reinterpret_cast<const TKQUnitData*>(at - (is_y ? offsetof(TKQUnitData, domovy)
                                                          : offsetof(TKQUnitData, domovx)));
}

// A domovx of -1 means the home is a unit, whose number is in domovy: (-1, 57) is filed under 57,
// and a change to (12, 57) removes it. Records unknown to record_unit are ignored, so
// unit_records_made has to come first.
void home_changed(const TKQUnitData& owner) {
  if (!ix().record_unit.contains(&owner)) return;
  const bool home_in_unit = owner.domovx == -1;
  const std::int32_t n = owner.domovy;
  const auto it = ix().home_of.find(&owner);
  if (it != ix().home_of.end() && home_in_unit && it->second == n) return;
  forget_home(&owner);
  if (!home_in_unit) return;
  ix().home_of[&owner] = n;
  ix().homed_in[n].push_back(&owner);
}

void home_gone(const TKQUnitData& owner) { forget_home(&owner); }

void unit_records_made(TKQUnit& unit, const TKQUnitData& data, const TKQHumanData* human) {
  ix().record_unit[&data] = &unit;
  if (human != nullptr) ix().record_unit[human] = &unit;
}

// Leaves home entries alone; home_gone removes those. A link still listed afterwards finds no unit
// and is skipped by the queries.
void unit_records_gone(const TKQUnitData& data, const TKQHumanData* human) {
  ix().record_unit.erase(&data);
  if (human != nullptr) ix().record_unit.erase(human);
}

// On false the owner of a task link could not be found, and out holds a partial, unsorted list
// that must not be used as the answer. A unit linked in several ways appears once.
bool units_linked_to(const TKQUnit& target, TaskLinkOwner task_owner, std::vector<TKQUnit*>& out) {
  out.clear();
  if (const auto it = ix().by_target.find(&target); it != ix().by_target.end())
    for (const Link& l : it->second) {
      if (l.kind == LinkKind::attacker) continue;
      TKQUnit* owner = nullptr;
      if (l.kind == LinkKind::task) {
        owner = task_owner(l.slot);
        if (owner == nullptr) return false;
      } else {
        owner = unit_of_record(record_of(l.slot, l.kind));
      }
      if (in_table(owner)) out.push_back(owner);
      // A behemoth clears the attack targets of its weapons, which name it
      // first in their own lists.
      if (l.kind == LinkKind::attack && owner != nullptr && owner->FTyp == typ_vehicle)
        if (TKQVehicle* b = static_cast<TKQVehicle*>(owner)->BehemothWeapons[1];
            in_table(b) && b->typ_vozidla == typvozidla_behemoth && b != owner)
          out.push_back(b);
    }
  if (const auto it = ix().homed_in.find(target.cislo); it != ix().homed_in.end())
    for (const TKQUnitData* record : it->second)
      if (TKQUnit* owner = unit_of_record(record); in_table(owner)) out.push_back(owner);
  by_number(out);
  return true;
}

void forget_attacker_links(const TKQUnit& unit) {
  const auto it = ix().by_target.find(&unit);
  if (it == ix().by_target.end()) return;
  // The slots are copied first because clearing the last link erases the very list that it points
  // to.
  std::vector<const void*> slots;
  for (const Link& l : it->second)
    if (l.kind == LinkKind::attacker) slots.push_back(l.slot);
  // Each clear takes its link off the list.
  for (const void* slot : slots)
    *static_cast<UnitLink<LinkKind::attacker>*>(const_cast<void*>(slot)) = nullptr;
}

// The map's walk order is unspecified, hence the sort. Emptied lists are erased in forget_home, so
// each number returned has at least one record.
std::vector<std::int32_t> home_targets() {
  std::vector<std::int32_t> numbers;
  for (const auto& [n, records] : ix().homed_in) numbers.push_back(n);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::vector<TKQUnit*> units_homed_in(std::int32_t n) {
  std::vector<TKQUnit*> units;
  if (const auto it = ix().homed_in.find(n); it != ix().homed_in.end())
    for (const TKQUnitData* record : it->second)
      if (TKQUnit* owner = unit_of_record(record); in_table(owner)) units.push_back(owner);
  by_number(units);
  return units;
}

// The set is ordered by address, which can differ between runs, so the result is put in number
// order. It may include people already outside whose records have not been pruned yet.
std::vector<TKQUnit*> people_inside() {
  std::vector<TKQUnit*> people;
  for (const TKQHumanData* record : ix().inside)
    if (TKQUnit* owner = unit_of_record(record); in_table(owner)) people.push_back(owner);
  by_number(people);
  return people;
}

// Reads every record in the set, so a destroyed one must have left through link_gone before this
// runs. A record with the flag still set stays even without a link.
void prune_people_inside() {
  std::erase_if(ix().inside, [](const TKQHumanData* h) { return h->jeuvnitr == nullptr && h->jeuvnitrvidet == 0; });
}

// Clearing first prevents double entries. record_unit must already be complete, because
// home_changed skips records it does not find there.
void rebuild_unit_links(void (*tasks)(TKQUnit& unit)) {
  ix().by_target.clear();
  ix().home_of.clear();
  ix().homed_in.clear();
  ix().inside.clear();
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    TKQUnit* u = jednotky[n];
    if (u == nullptr) continue;
    register_link(&u->cilcinnosti, LinkKind::activity, u->cilcinnosti);
    register_link(&u->AttackTarget, LinkKind::attack, u->AttackTarget);
    register_link(&u->transport, LinkKind::transport, u->transport);
    register_link(&u->je_cilem, LinkKind::patient, u->je_cilem);
    home_changed(u->data());
    if (TKQHuman* h = as_human(u)) {
      register_link(&h->Tamer, LinkKind::tamer, h->Tamer);
      register_link(&h->jeuvnitr, LinkKind::inside, h->jeuvnitr);
      // register_link adds people who are inside; this adds those who have just the flag left.
      // Inserting a record twice has no effect.
      if (h->jeuvnitrvidet != 0) ix().inside.insert(&h->human_data());
    }
    // The weapons of a behemoth stand outside the table.
    if (TKQVehicle* v = as_vehicle(u); v != nullptr && v->typ_vozidla == typvozidla_behemoth)
      for (TKQVehicle* w : v->BehemothWeapons)
        if (w != nullptr && !in_table(w)) register_link(&w->AttackTarget, LinkKind::attack, w->AttackTarget);
    // Links not registered above, such as those of tasks, are left to this callback.
    if (tasks != nullptr) tasks(*u);
  }
}

}  // namespace world
