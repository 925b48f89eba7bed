/*
 * Holds pending attacks in one linked list and, when they fall due, spreads each over the hexes it
 * covers. registruj_utok and Register_SpecAttack add records through AddAttack; zpracuj_utoky
 * walks them, and zpracuj_utok picks a pattern by payload or attack kind. Area patterns first
 * gather units in a HitList and then pass them to vyhodnot_zraneni one by one. A hit may destroy
 * units still waiting in such a list, so a destroyed unit has to be reported through
 * forget_destroyed_unit. The list owns its records, and listed_by_kind has to follow every
 * insertion and removal.
 */
#include "simulation/uwounds_attacks.h"

#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "world/uscript_events.h"
#include "simulation/gameengine.h"
#include "simulation/umikro_taskexec.h"
#include "simulation/ustrely.h"
#include "simulation/umikroactions_charges.h"
#include "simulation/uwounds.h"
#include "simulation/uwounds_special.h"
#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udestroy.h"
#include "world/uenv.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_weapons.h"
#include "world/ulookups.h"
#include "world/umikrodata_grass.h"
#include "world/uview.h"

namespace simulation {

using world::TKQUnit;
using world::unit_at;

tutok* utoky = nullptr;
// Landing directions for flame, 6 being the aimed hex itself. Slot 0 is rewritten by each flame
// attack before the draw, so its content is left over from the last one.
std::array<std::uint8_t, 10> plamenomet = {6, 0, 1, 2, 3, 4, 5, 6, 6, 6};

namespace {

// The records in the list by kind: everything that adds or frees one keeps
// these, so a question by kind needs no walk of the list.
std::array<std::int32_t, 256> listed_by_kind{};

// The live watched lists, innermost last.
std::vector<WatchedUnits*>& watched_lists() {
  // A local static exists from the first call on, so a list can be registered at any time.
  static std::vector<WatchedUnits*> lists;
  return lists;
}

// The hit list: the distinct units met on the covered hexes in the order
// first met, each with its weight.  Sixty entries live in place; a larger
// pattern spills over into the heap.  A unit destroyed while the list
// deals is skipped.
class HitList : public WatchedUnits {
 public:
  // A null unit marks one destroyed since it was listed; the entry stays, so the positions of the
  // others do not move while deal is walking them.
  struct Hit {
    TKQUnit* unit = nullptr;
    std::int32_t weight = 0;
  };

  // Count patterns: 1 per hex, a person never above 1.
  void count(std::int32_t x, std::int32_t y, const TKQUnit* skip = nullptr) { add(x, y, 1, true, skip); }
  // Ring patterns: the ring's weight, added again for each further hex of
  // a unit that is no person.
  void ring(std::int32_t x, std::int32_t y, std::int32_t w, const TKQUnit* skip = nullptr) { add(x, y, w, true, skip); }
  // Each unit once with weight 1.
  void once(std::int32_t x, std::int32_t y, const TKQUnit* skip = nullptr) { add(x, y, 1, false, skip); }

  std::size_t size() const { return n_ + more_.size(); }
  const Hit& operator[](std::size_t i) const { return i < kFixed ? fixed_[i] : more_[i - kFixed]; }

  // Every listed unit to the damage evaluation, with weight / divisor.
  void deal(const tutok& r, double divisor, double experience) const {
    // The entry is read anew at each step, because the previous call may have cleared units
    // further along through forget.
    for (std::size_t i = 0; i < size(); ++i) {
      const Hit& h = (*this)[i];
      if (h.unit == nullptr) continue;
      vyhodnot_zraneni(r.sila, h.unit, r.odkoho_strana, double(h.weight) / divisor, r.odkoho, experience);
    }
  }

  void forget(const TKQUnit* unit) override {
    for (std::size_t i = 0; i < size(); ++i)
      if (at(i).unit == unit) at(i).unit = nullptr;
  }

 private:
  static constexpr std::size_t kFixed = 60;

  Hit& at(std::size_t i) { return i < kFixed ? fixed_[i] : more_[i - kFixed]; }

  void add(std::int32_t x, std::int32_t y, std::int32_t w, bool accumulate, const TKQUnit* skip) {
    if (world::invalid_hex(x, y)) return;
    TKQUnit* u = world::hexes[y][x].jedn;
    if (u == nullptr || u == skip) return;
    // A linear search keeps the order of first meeting, which is the order of the damage and thus
    // of any draws made by it.
    for (std::size_t i = 0; i < size(); ++i) {
      Hit& h = at(i);
      if (h.unit != u) continue;
      // A vehicle on two hexes weighted 67 and 33 ends with 100. A person keeps the weight of the
      // first hex met, so patterns start with the strongest hex where weights differ.
      if (accumulate && u->FTyp != world::typ_human) h.weight += w;
      return;
    }
    if (n_ < kFixed)
      fixed_[n_++] = Hit{u, w};
    else
      more_.push_back(Hit{u, w});
  }

  std::array<Hit, kFixed> fixed_{};
  std::size_t n_ = 0;
  std::vector<Hit> more_;
};

// The neighbour of (x, y) in direction d (6: the hex itself); false for a
// direction beyond 6.
bool step(std::int32_t x, std::int32_t y, std::uint32_t d, std::int32_t& nx, std::int32_t& ny) {
  if (d > 6) return false;
  nx = x + world::dxh[d];
  ny = y + world::dyh[d];
  return true;
}


// A percentage that deal divides out again with 100: 2 of 3 gives 67. The callers' loops do not
// run for a range of 0, so the divisor is not 0.
std::int32_t ring_weight(std::int32_t numerator, std::int32_t range) {
  return static_cast<std::int32_t>(world::round_half_even(double(numerator) * 100.0 / double(range)));
}

void picture(TKQUnit* unit, std::int32_t flight, std::int32_t x, std::int32_t y, std::uint8_t sm, std::int32_t kind) {
  // The order of arguments changes here: kind and sm go ahead of y.
  strely_jednotka_vystrelila(unit, flight, x, kind, sm, y);
}

void explosion(std::int32_t x, std::int32_t y, std::uint8_t node, std::int32_t type) {
  world::view().vybuch_generuj(x, y, node, 0, type);
}

bool has_area_payload(std::int32_t p) {
  return p == payload_space_shifting || p == payload_time_shifting || p == payload_crystal_explosion ||
         p == payload_crystal_contamination || p == payload_oil_barrel;
}

void strengthen_by_upgrade(tutok& r) {
  // A percentage: 120 turns strength 500 into 600. The record itself is changed, so this may run
  // only once for each attack.
  const std::int32_t u = world::get_upgrade_value(world::upgr_ExplosivesStrength, r.odkoho_strana);
  for (int i = 1; i <= 3; ++i) r.sila[i] = static_cast<std::int32_t>(std::int64_t(r.sila[i]) * u / 100);
}

// Three hexes meet at a vertex: the hit one and its neighbours in directions sm and sm - 1, so sm
// 0 takes 0 and 5. A unit covering two of them takes 2/3 of the strength. With sm 6 the first step
// is the hit hex again, which counts twice for anything but a person.
void vertex_pattern(tutok& r) {
  HitList hits;
  std::int32_t nx = 0, ny = 0;
  hits.count(r.xh, r.yh);
  if (step(r.xh, r.yh, r.sm, nx, ny)) hits.count(nx, ny);
  if (step(r.xh, r.yh, (std::uint32_t(r.sm) + 5) % 6, nx, ny)) hits.count(nx, ny);
  hits.deal(r, 3, 1);
}

void seven_hexes(tutok& r) {
  HitList hits;
  for (std::uint32_t d = 0; d <= 5; ++d) {
    std::int32_t nx = 0, ny = 0;
    step(r.xh, r.yh, d, nx, ny);
    hits.count(nx, ny);
  }
  hits.count(r.xh, r.yh);
  // Divided by 6 although seven hexes are counted, so a unit covering them all takes 7/6 and a
  // person 1/6.
  hits.deal(r, 6, 1);
}

void rocket(tutok& r) {
  HitList hits;
  hits.ring(r.xh, r.yh, 100);
  for (std::int32_t P = 1; P <= world::Rocket_Range - 1; ++P) {
    // Falls by distance: a range of 4 gives 75, 50 and 25 after the full 100 in the centre, and
    // the ring at the range itself would be 0 and is not visited.
    const std::int32_t w = ring_weight(world::Rocket_Range - P, world::Rocket_Range);
    world::for_each_ring_hex(r.xh, r.yh, P, [&](std::int32_t x, std::int32_t y) { hits.ring(x, y, w); });
  }
  hits.deal(r, 100, 1);
}

void single_target(tutok& r) {
  if (world::invalid_hex(r.xh, r.yh)) return;
  TKQUnit* u = world::hexes[r.yh][r.xh].jedn;
  if (u == nullptr) return;
  // Vehicles and buildings take the full strength, anything else a third.
  const bool hard = u->FTyp == world::typ_vehicle || u->FTyp == world::typ_building;
  vyhodnot_zraneni(r.sila, u, r.odkoho_strana, hard ? 1.0 : 1.0 / 3.0, r.odkoho, 1);
}

void multiarrow(tutok& r) {
  // The attacker is cleared before the pattern is chosen if it has left the unit table, so arrows
  // of a shooter who is gone do nothing.
  if (r.odkoho == nullptr) return;
  if (r.payloadoverride != 0 && has_area_payload(r.payloadoverride)) {
    // Node 6 runs the three pattern steps, each applying the effect at the
    // target hex.
    const int steps = r.sm == 6 ? 3 : 1;
    for (int i = 0; i < steps; ++i) DoAreaAttack(r.xh, r.yh, r.payloadoverride, r);
    return;
  }
  if (r.sm == 6) {
    if (unit_at(r.xh, r.yh) == r.odkoho) return;
    HitList hits;
    // Counted twice on purpose of weight: a vehicle here takes 2/3 of the strength, and all of it
    // if it also covers the neighbour in direction 5. A person takes 1/3.
    hits.count(r.xh, r.yh);
    hits.count(r.xh, r.yh);
    hits.count(r.xh + world::dxh[5], r.yh + world::dyh[5]);
    hits.deal(r, 3, 1);
    return;
  }
  TKQUnit* u = unit_at(r.xh, r.yh);
  if (u != nullptr && u != r.odkoho) vyhodnot_zraneni(r.sila, u, r.odkoho_strana, 1, r.odkoho, 1);
}

void flame(tutok& r) {
  if (world::invalid_hex(r.xh, r.yh)) return;
  TKQUnit* u = world::hexes[r.yh][r.xh].jedn;
  // The shooter is not hurt by flame landing on its own hex, but the ground there still burns.
  if (u != nullptr && u != r.odkoho) vyhodnot_zraneni(r.sila, u, r.odkoho_strana, 1, r.odkoho, 1);
  if (CanBeBurned(r.xh, r.yh)) {
    BurnEnvironment2(r.xh, r.yh);
  } else {
    world::DestroyEnvironment(r.xh, r.yh);
  }
  world::sniz_travu_hexu(r.xh, r.yh, 5);
  world::zmen_odstin_travy_hexu(r.xh, r.yh, -200);
}

// Covers the hit hex and its neighbours at sm + 2 and sm + 4, so sm 1 takes 3 and 5. A unit lying
// on several of them is hit once at full strength.
void sweep(tutok& r) {
  HitList hits;
  hits.once(r.xh, r.yh);
  std::int32_t nx = 0, ny = 0;
  step(r.xh, r.yh, (std::uint32_t(r.sm) + 2) % 6, nx, ny);
  hits.once(nx, ny);
  step(r.xh, r.yh, (std::uint32_t(r.sm) + 4) % 6, nx, ny);
  hits.once(nx, ny);
  hits.deal(r, 1, 1);
}

void mine(tutok& r) {
  // Comes before deal, which reads the strength from the record.
  strengthen_by_upgrade(r);
  HitList hits;
  hits.ring(r.xh, r.yh, 100);
  for (std::int32_t P = 1; P <= world::Mine_Range; ++P) {
    // The first ring still has full weight: a range of 3 gives 100, 67 and 33.
    const std::int32_t w = ring_weight(world::Mine_Range - P + 1, world::Mine_Range);
    world::for_each_ring_hex(r.xh, r.yh, P, [&](std::int32_t x, std::int32_t y) {
      // Only the six hexes next to the mine lose their environment; the wider rings just hurt
      // units.
      if (P == 1) world::DestroyEnvironment(x, y);
      hits.ring(x, y, w);
    });
  }
  hits.deal(r, 100, 1.0 / 3.0);
  explosion(r.xh, r.yh, 6, 5);
  ExplosionEffect_on_hexes(nullptr, r.xh, r.yh);
}

// Kamikaze (19) and self-destruction (22): rings round the attacker's
// target, the attacker left out; a vehicle's first ring is at distance 2.
void blow_up_rings(tutok& r, std::int32_t range, bool kamikaze) {
  // The attacker must not be null here; both callers check it. N moves all rings outward by one
  // for a vehicle, so a range of 3 covers distances 2 to 4, again with weights 100, 67 and 33.
  const std::int32_t N = r.odkoho->FTyp == world::typ_vehicle ? 1 : 0;
  HitList hits;
  for (std::int32_t P = N + 1; P <= range + N; ++P) {
    const std::int32_t w = ring_weight(range - P + N + 1, range);
    world::for_each_ring_hex(r.xh, r.yh, P, [&](std::int32_t x, std::int32_t y) {
      if (kamikaze) {
        if (N == 1) {
          // For a vehicle this clears the rings at 2 and 3 and sets the farther ones alight. A
          // kamikaze that is no vehicle leaves the surroundings as they are.
          if (P <= 3)
            world::DestroyEnvironment(x, y);
          else if (world::valid_hex(x, y))
            BurnEnvironment(x, y);
        }
      } else if (P <= 3) {
        world::DestroyEnvironment(x, y);
      }
      hits.ring(x, y, w, r.odkoho);
    });
  }
  hits.deal(r, 100, 0.5);
}

// odkoho = nullptr when the attacker has left the unit table meanwhile (a
// script handler may remove it).
bool attacker_still_there(tutok& r) {
  // Compares the pointer with the table slot of the stored number and does not follow it, so the
  // test works even when the unit no longer exists.
  if (r.odkoho != nullptr &&
      (r.odkoho_cislo < 1 || r.odkoho_cislo > world::maxjednotek || world::jednotky[r.odkoho_cislo] != r.odkoho))
    r.odkoho = nullptr;
  return r.odkoho != nullptr;
}

void kamikaze(tutok& r) {
  if (r.odkoho == nullptr) return;
  // Read now, because the attacker may be gone by the time the event is sent.
  const std::int32_t number = r.odkoho->cislo;
  const bool payload = has_area_payload(r.payloadoverride);
  if (payload) {
    // With a payload the event goes out before the effect, without one after the rings have dealt
    // their damage.
    world::events::VELM_event1(world::events::SE_UnitKamikazed, number);
    DoAreaAttack(r.xh, r.yh, r.payloadoverride, r);
  } else {
    blow_up_rings(r, world::Kamikaze_Range, true);
    world::events::VELM_event1(world::events::SE_UnitKamikazed, number);
  }
  // The crystal explosion and oil barrel payloads get no ordinary blast on top.
  const bool blast = !payload || r.payloadoverride == payload_space_shifting ||
                     r.payloadoverride == payload_time_shifting ||
                     r.payloadoverride == payload_crystal_contamination;
  // Asked again, since both the event and the damage may have removed the attacker.
  const bool there = attacker_still_there(r);
  if (blast) {
    if (there) ExplosionEffect_on_hexes(r.odkoho, 0, 0);
    explosion(r.xh, r.yh, 6, 5);
  }
  if (there) {
    TKQUnit* attacker = r.odkoho;
    world::destroy_unit(attacker, true, false);
    r.odkoho = attacker;  // nullptr unless the destruction was put off
  }
}

void self_destruction(tutok& r) {
  if (r.odkoho == nullptr) return;
  if (has_area_payload(r.payloadoverride)) {
    DoAreaAttack(r.xh, r.yh, r.payloadoverride, r);
  } else {
    strengthen_by_upgrade(r);
    blow_up_rings(r, world::SelfDestruction_Range, false);
  }
  // Only the health is set to 0 here; unlike kamikaze, this does not destroy the unit itself.
  if (attacker_still_there(r)) r.odkoho->health = 0;
}

// Kinds whose payload replaces the normal pattern completely. Arrows, kamikaze and
// self-destruction are missing because they test for a payload in their own functions.
bool payload_alone(std::uint8_t typ) {
  switch (typ) {
    case world::typutoku_delo:
    case world::typutoku_bazuka:
    case world::typutoku_minomet:
    case world::typutoku_raketomet:
    case world::typutoku_laser:
    case world::typutoku_DoubleLaser:
    case world::typutoku_VeverovoRocket:
    case world::typutoku_DoubleLaser2:
    case world::typutoku_puskalaser:
      return true;
    default:
      return false;
  }
}

std::int32_t attacker_number(const TKQUnit* u) { return u ? u->cislo : -1; }
std::int32_t attacker_side(const TKQUnit* u) { return u ? u->strana : -1; }

}  // namespace

// ---- Registration -------------------------------------------------------------------

tutok* AddAttack(std::int32_t time, std::uint8_t typ, TKQUnit* attacker, const world::tdamage& sila,
                 std::int32_t x, std::int32_t y, std::uint8_t sm, std::int32_t attacker_number,
                 std::int32_t attacker_side) {
  auto* r = new tutok;
  r->cas = time;
  r->typ = typ;
  r->xh = x;
  r->yh = y;
  r->sm = sm;
  r->sila = sila;
  r->odkoho = attacker;
  // Number and side are stored beside the pointer so that the attack can still be checked and
  // credited to its side when the attacker is gone.
  r->odkoho_cislo = attacker_number;
  r->odkoho_strana = attacker_side;
  r->deleted = false;
  // Fixed at the moment of firing; a change of payload while the shot is under way has no effect
  // on it.
  r->payloadoverride = attacker ? world::GetPayloadOverride(*attacker) : 0;
  // New records go to the front. One added while zpracuj_utoky is walking therefore lies behind
  // the walk and is not reached in that pass.
  r->next = utoky;
  utoky = r;
  ++listed_by_kind[typ];
  return r;
}

void registruj_utok(std::int32_t delay, std::uint8_t typ, TKQUnit* attacker, const world::tdamage& sila,
                    std::int32_t x, std::int32_t y, std::uint8_t sm) {
  const std::int32_t due = tick + delay;
  if (typ == world::typutoku_flame) {
    std::uint8_t dir = sm;
    // Values above 6 mean "aimed at the hex itself" and still carry a direction: 9 is stored as
    // direction 2.
    if (sm > 6) {
      plamenomet[0] = 6;
      dir = static_cast<std::uint8_t>(sm - 7);
    } else {
      plamenomet[0] = sm;
    }
    const std::int32_t k = foundation::rand_boj(10);
    const std::uint8_t land = plamenomet[std::size_t(k) < plamenomet.size() ? std::size_t(k) : 0];
    // The damage lands on the drawn hex, while the picture below goes to the aimed one and flies a
    // quarter longer: 8 ticks become 10.
    AddAttack(due, typ, attacker, sila, x + world::dxh[land], y + world::dyh[land], dir, attacker_number(attacker),
              attacker_side(attacker));
    picture(attacker, delay * 5 / 4, x, y, dir, -1);
    return;
  }
  AddAttack(due, typ, attacker, sila, x, y, sm, attacker_number(attacker), attacker_side(attacker));
  switch (typ) {
    case world::typutoku_bazuka:
    case world::typutoku_minomet:
    case world::typutoku_raketomet:
    case world::typutoku_laser:
    case world::typutoku_multiarrow:
    case world::typutoku_SpaceShifting:
    case world::typutoku_TimeShifting:
    case world::typutoku_DoubleLaser:
    case world::typutoku_VeverovoRocket:
      picture(attacker, delay, x, y, sm, -1);
      break;
    case world::typutoku_DoubleLaser2:
      // The last argument names the picture to use where it should not follow from the unit; -1 is
      // passed in the other cases.
      picture(attacker, delay, x, y, sm, world::typutoku_DoubleLaser2);
      break;
    case world::typutoku_puskalaser:
      picture(attacker, delay, x, y, sm, world::typutoku_laser);
      break;
    default:
      break;
  }
}

tutok* Register_SpecAttack(std::int32_t time, std::uint8_t typ, TKQUnit* attacker, const world::tdamage& sila,
                           std::int32_t x, std::int32_t y, std::uint8_t sm) {
  // `time` is stored as given, without adding the tick, so callers pass either an absolute tick
  // or, for a lasting kind, a duration.
  return AddAttack(time, typ, attacker, sila, x, y, sm, attacker_number(attacker), attacker_side(attacker));
}

tutok* Register_SpecAttack(std::int32_t time, std::uint8_t typ, TKQUnit* attacker, std::int32_t x, std::int32_t y,
                           std::uint8_t sm) {
  return Register_SpecAttack(time, typ, attacker, world::tdamage{}, x, y, sm);
}

// ---- The pass ---------------------------------------------------------------------------

bool attack_is_lasting(std::uint8_t typ) {
  // For these kinds `cas` is judged against 0, not against the tick, and they are worked on in
  // every pass.
  return typ == world::typutoku_Contamination || typ == world::typutoku_TimeSlowDown ||
         typ == world::typutoku_VeverovoExplosion || typ == world::typutoku_VeverovoExplosion_Contamination;
}

void zpracuj_utoky() {
  for (tutok* r = utoky; r != nullptr; r = r->next) {
    const bool last = attack_is_lasting(r->typ);
    // A single attack needs its exact tick: a record whose tick has passed without a pass would
    // stay in the list unprocessed.
    if (last || r->cas == tick) zpracuj_utok(*r);
    // Records are marked, not unlinked, because the handlers just called may have added to the
    // list.
    if ((!last && r->cas == tick) || (last && r->cas <= 0 && !r->deleted)) r->deleted = true;
  }
  // Walks the links instead of the records, so removing the head needs no special case. `link`
  // stays put after a removal, as it already points at the next record.
  for (tutok** link = &utoky; *link != nullptr;) {
    tutok* r = *link;
    if (r->deleted) {
      *link = r->next;
      --listed_by_kind[r->typ];
      delete r;
    } else {
      link = &r->next;
    }
  }
}

// Records are marked deleted only inside zpracuj_utoky, which frees them
// before it returns.
bool attack_pending(std::uint8_t typ) { return listed_by_kind[typ] > 0; }

void zpracuj_utok(tutok& r) {
  // Runs ahead of the choice of pattern, so no handler starts with a stale attacker pointer. The
  // stored side remains usable.
  attacker_still_there(r);

  if (payload_alone(r.typ) && has_area_payload(r.payloadoverride)) {
    DoAreaAttack(r.xh, r.yh, r.payloadoverride, r);
    return;
  }
  switch (r.typ) {
    case world::typutoku_delo:
      vertex_pattern(r);
      explosion(r.xh, r.yh, r.sm, 2);
      break;
    case world::typutoku_bazuka:
      vertex_pattern(r);
      break;
    case world::typutoku_minomet:
      seven_hexes(r);
      break;
    case world::typutoku_raketomet:
      rocket(r);
      break;
    case world::typutoku_laser:
    case world::typutoku_DoubleLaser:
    case world::typutoku_DoubleLaser2:
    case world::typutoku_puskalaser:
      single_target(r);
      break;
    case world::typutoku_multiarrow:
      multiarrow(r);
      break;
    case world::typutoku_flame:
      flame(r);
      break;
    case world::typutoku_bulldozer:
      sweep(r);
      break;
    case world::typutoku_mina:
      mine(r);
      break;
    case world::typutoku_SpaceShifting:
      DoSpaceShifting(r.xh, r.yh, r);
      break;
    case world::typutoku_TimeShifting:
      DoTimeShifting(r.xh, r.yh, r);
      break;
    case world::typutoku_Kamikaze:
      kamikaze(r);
      break;
    case world::typutoku_Contamination:
      DoContamination(r);
      break;
    case world::typutoku_TimeSlowDown:
      DoTimeShiftingEnd(r);
      break;
    case world::typutoku_SelfDestruction:
      self_destruction(r);
      break;
    case world::typutoku_VeverovoRocket:
      DoVeverovoRocket(r);
      break;
    case world::typutoku_VeverovoExplosion:
      DoVeverovoExplosion(r);
      break;
    case world::typutoku_VeverovoExplosion_Contamination:
      DoVeverovoContamination(r);
      break;
    case world::typutoku_OilBarrel:
      DoOilBarrelExplosion(r);
      break;
    default:  // 0, 1, 3, 5, 11, 14, 18, 26 act when fired
      break;
  }
}

void DoAreaAttack(std::int32_t x, std::int32_t y, std::int32_t payload, tutok& record) {
  switch (payload) {
    case payload_space_shifting:
      DoSpaceShifting(x, y, record);
      break;
    case payload_time_shifting:
      DoTimeShifting(x, y, record);
      break;
    case payload_crystal_explosion:
      // Entered without an attacker, so the lasting damage counts for no unit or side; the first
      // argument is a duration.
      Register_SpecAttack(world::VeverovoExplosion_Duration, world::typutoku_VeverovoExplosion, nullptr,
                          world::VeverovoExplosion_Damage, x, y, 0);
      break;
    case payload_crystal_contamination:
      Register_SpecAttack(world::VeverovoExplosion_Contamination_Duration,
                          world::typutoku_VeverovoExplosion_Contamination, nullptr,
                          world::VeverovoExplosion_Contamination_Damage, x, y, 0);
      break;
    case payload_oil_barrel:
      DoOilBarrelAttack(x, y, record);
      break;
    default:
      break;
  }
}

// ---- Destroyed units -----------------------------------------------------------------------

WatchedUnits::WatchedUnits() { watched_lists().push_back(this); }

WatchedUnits::~WatchedUnits() {
  std::vector<WatchedUnits*>& lists = watched_lists();
  // Searched from the back, where the innermost list normally sits, so the first comparison
  // usually succeeds.
  for (std::size_t i = lists.size(); i-- > 0;)
    if (lists[i] == this) {
      lists.erase(lists.begin() + std::ptrdiff_t(i));
      break;
    }
}

void forget_destroyed_unit(const TKQUnit* unit) {
  if (unit == nullptr) return;
  // Links held by attack records and similar holders are dropped before the open hit lists are
  // told.
  world::forget_attacker_links(*unit);
  for (WatchedUnits* list : watched_lists()) list->forget(unit);
}

// ---- Life cycle and saved games -----------------------------------------------------------

void clear_attacks() {
  while (utoky != nullptr) {
    tutok* r = utoky;
    utoky = r->next;
    delete r;
  }
  // Reset along with the list, otherwise attack_pending would go on reporting records that no
  // longer exist.
  listed_by_kind.fill(0);
}

tutok_saved attack_saved_values(const tutok& r) {
  // The attacker appears twice: first as the number of the unit still attached, or 0 for none, and
  // near the end as the number noted when the attack was fired. The order must match the indices
  // in restore_attack.
  return {r.cas,      r.typ,      r.odkoho ? std::int32_t(r.odkoho->cislo) : 0,
          r.xh,       r.yh,       r.sm,
          r.sila[1],  r.sila[2],  r.sila[3],
          r.odkoho_cislo, r.odkoho_strana};
}

tutok* restore_attack(const tutok_saved& v) {
  // Checked before the narrowing casts below, and because the kind indexes the counters in
  // listed_by_kind.
  if (v[1] < 0 || v[1] > world::typutoku_puskalaser)
    throw foundation::Exception("Invalid attack kind " + std::to_string(v[1]));
  if (v[5] < 0 || v[5] > 255) throw foundation::Exception("Invalid attack direction " + std::to_string(v[5]));
  world::tdamage sila;
  sila[1] = v[6];
  sila[2] = v[7];
  sila[3] = v[8];
  // The attacker stays null until bind_attack_attacker sets it. AddAttack puts each record in
  // front, so restoring from the end of the list to its head keeps the original order.
  return AddAttack(v[0], static_cast<std::uint8_t>(v[1]), nullptr, sila, v[3], v[4], static_cast<std::uint8_t>(v[5]),
                   v[9], v[10]);
}

void bind_attack_attacker(tutok& record, std::int32_t number) {
  // Any number outside the table, including the 0 saved for "none", leaves the record without an
  // attacker.
  record.odkoho = number >= 1 && number <= world::maxjednotek ? world::jednotky[number] : nullptr;
}

void visit_attacks(world::SlowdownVisitor visitor, void* context) {
  // Newest record first; the visitor gets a copy of a few values and cannot change the list
  // through it.
  for (const tutok* r = utoky; r != nullptr; r = r->next)
    visitor(world::TSlowdownAttack{r->typ, r->cas, r->xh, r->yh, r->odkoho_strana}, context);
}


}  // namespace simulation
