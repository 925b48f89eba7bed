// The index of the references between units.
//
// The fields through which one unit names another (an activity's target,
// the attack target, the transport, the patient, a tiger's tamer, the unit
// a person is inside, a task's target, a home inside a unit) are UnitLink
// and HomeCoord fields: every write of one keeps the index current, so a
// unit that is destroyed or replaced finds the units that refer to it
// without a walk over the unit table.  The index keys the address of each
// link by the unit it names; a link's owner is the record holding it (or,
// for a task, the unit whose list holds the task).  It also keeps the people
// inside other units, the only ones whose rampart flag can change.
//
// Everything here belongs to the main thread.
#pragma once

#include <cstdint>
#include <vector>

namespace world {

class TKQUnit;
struct TKQUnitData;
struct TKQHumanData;

enum class LinkKind : std::uint8_t {
  activity,   // TKQUnitData::cilcinnosti
  attack,     // TKQUnitData::AttackTarget
  transport,  // TKQUnitData::transport
  patient,    // TKQUnitData::je_cilem
  tamer,      // TKQHumanData::Tamer
  inside,     // TKQHumanData::jeuvnitr
  task,       // simulation::tukol::cilobj
  attacker,   // simulation::tutok::odkoho, no unit's own reference
};

// A link at `slot` changed from `from` to `to` (nullptr for none); a link
// going away (`gone`) is forgotten with the owner it had.
void link_moved(const void* slot, LinkKind kind, const TKQUnit* from, const TKQUnit* to);
void link_gone(const void* slot, LinkKind kind, const TKQUnit* from);

// A unit reference that keeps the index current.  Reads convert to the
// pointer; writes go through the index.
template <LinkKind K>
class UnitLink {
 public:
  UnitLink() = default;
  // Units are never copy-constructed, so a copy is a value outside every
  // unit's records: the index need not know it.
  UnitLink(const UnitLink& o) : p_(o.p_) {}
  UnitLink& operator=(const UnitLink& o) { return *this = o.p_; }
  UnitLink& operator=(TKQUnit* p) {
    if (p != p_) {
      link_moved(this, K, p_, p);
      p_ = p;
    }
    return *this;
  }
  ~UnitLink() {
    if (p_ != nullptr || K == LinkKind::inside) link_gone(this, K, p_);
  }

  operator TKQUnit*() const { return p_; }
  TKQUnit* operator->() const { return p_; }
  TKQUnit* get() const { return p_; }
  bool operator==(const UnitLink& o) const { return p_ == o.p_; }

 private:
  TKQUnit* p_ = nullptr;
};

// domovx and domovy: (-1, n) is a home inside unit number n.  Only the
// records of units count.
void home_changed(const TKQUnitData& owner);
void home_gone(const TKQUnitData& owner);
// The record holding the coordinate at `coord`.
const TKQUnitData& home_owner(const void* coord, bool is_y);

template <bool IsY>
class HomeCoord {
 public:
  HomeCoord() = default;
  // A copy is outside every unit's records (see UnitLink).
  HomeCoord(const HomeCoord& o) : v_(o.v_) {}
  HomeCoord& operator=(const HomeCoord& o) { return *this = o.v_; }
  HomeCoord& operator=(std::int32_t v) {
    if (v != v_) {
      v_ = v;
      home_changed(owner());
    }
    return *this;
  }
  ~HomeCoord() {
    if constexpr (IsY) home_gone(owner());
  }

  operator std::int32_t() const { return v_; }
  bool operator==(const HomeCoord& o) const { return v_ == o.v_; }

 private:
  const TKQUnitData& owner() const { return home_owner(this, IsY); }
  std::int32_t v_ = 0;
};

// The records of a unit, so that a link's owner is known; the unit's
// constructor and destructor call these.
void unit_records_made(TKQUnit& unit, const TKQUnitData& data, const TKQHumanData* human);
void unit_records_gone(const TKQUnitData& data, const TKQHumanData* human);

// The owner of a task's link at `slot`; nullptr when the task is in no
// unit's list (the simulation owns the task records).
using TaskLinkOwner = TKQUnit* (*)(const void* slot);

// The units of the table that refer to `target` (a behemoth through the
// attack target of one of its weapons, a person through a home inside it),
// each once, by increasing number.  False when a task naming it lies in no
// list: then only a walk over the table finds every reference.
bool units_linked_to(const TKQUnit& target, TaskLinkOwner task_owner, std::vector<TKQUnit*>& out);
// Clears the attacker of every pending attack record of `unit`.
void forget_attacker_links(const TKQUnit& unit);
// Unit numbers some home names (for checks).
std::vector<std::int32_t> home_targets();
// The units of the table homed inside unit number `n`, by number.
std::vector<TKQUnit*> units_homed_in(std::int32_t n);

// People of the table that are inside another unit, or were since their
// rampart flag was last renewed, by number.
std::vector<TKQUnit*> people_inside();
// After the rampart flags are renewed: people outside every unit with a
// clear flag leave the list.
void prune_people_inside();

// Forgets every link and registers those of the units of the table again;
// `tasks` registers the task links of one unit (the simulation's part, which
// registers the attack records' links after it).
void rebuild_unit_links(void (*tasks)(TKQUnit& unit));
// Registers a link already set (rebuilds).
void register_link(const void* slot, LinkKind kind, const TKQUnit* to);

}  // namespace world
