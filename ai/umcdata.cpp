/*
 * Holds the data the commanders share: fixed unit lists, script integer lists, area definitions,
 * strengths and the per-side job lists. Savers and loaders work in pairs on the foundation stream,
 * so a change in the order of one side's values must be made in the other too. Strength flows from
 * a unit's parameters through spocti_silu into a tsila by pricti_silu, and porovnej_sily weighs
 * two such sums against each other. The job lists own their nodes, and init_regjobs empties them
 * all.
 */
#include "ai/umcdata.h"

#include <cmath>

#include "foundation/exception.h"
#include "foundation/usaveloadutils.h"
#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uinfo.h"
#include "world/upredicates.h"

namespace ai {

namespace {

constexpr const char* kModule = "McData";

// Longest integer list a save may hold: one entry per unit number.
constexpr std::int32_t kMaxPlistLoad = world::maxjednotek;

// The count and values of a unit or integer list, laid out as in the header.
template <class Get>
void save_numbers(std::int32_t n, Get get) {
  foundation::wri(n);
  if (n > 4) foundation::ln();
  // The getter must be called once per entry in ascending order: save_plist passes one that
  // ignores the index and walks its chain.
  for (std::int32_t i = 1; i <= n; ++i) {
    if (i % 20 == 0) foundation::ln();
    foundation::wri(get(i));
  }
  foundation::ln();
}

// Checks the count before any entry is read, so a damaged save cannot make load_sezn write past
// its 200 slots or load_plist build an endless chain.
std::int32_t read_count(std::int32_t max, const char* what) {
  const std::int32_t n = foundation::rdi();
  if (n < 0 || n > max)
    foundation::error(std::string("Load error: ") + what + " of " + std::to_string(n) +
                      " entries (0 to " + std::to_string(max) + " allowed)");
  return n;
}

}  // namespace

// ---- Fixed unit lists -----------------------------------------------------------------

void additem(tsezn& list, std::int32_t number) {
  // Entries are 1-based: n is raised first, so the first number lands in items[1].
  if (list.n < kSeznCapacity) list.items[++list.n] = number;
}

bool is_in_sezn(std::int32_t number, const tsezn& list) {
  for (std::int32_t i = 1; i <= list.n; ++i)
    if (list.items[i] == number) return true;
  return false;
}

bool excl_sezn_index(std::int32_t index, tsezn& list) {
  if (index < 1 || index > list.n) return false;
  // Shifting down keeps the order of the rest: removing index 1 from 7, 8, 9 leaves 8, 9. The loop
  // ends at n - 1, so items[i + 1] stays within the filled part.
  for (std::int32_t i = index; i < list.n; ++i) list.items[i] = list.items[i + 1];
  --list.n;
  return true;
}

bool excl_sezn(std::int32_t number, tsezn& list) {
  // Returns straight after the removal, because the shift has changed both n and the entries the
  // loop would go on to.
  for (std::int32_t i = 1; i <= list.n; ++i)
    if (list.items[i] == number) return excl_sezn_index(i, list);
  return false;
}

bool incl_sezn(std::int32_t number, tsezn& list) {
  if (is_in_sezn(number, list)) return true;
  additem(list, number);
  return false;
}

bool incl_sezn_full(std::int32_t number, tsezn& list) { return incl_sezn(number, list); }

void empty_sezn(tsezn& list) { list.n = 0; }

void save_sezn(const tsezn& list) {
  save_numbers(list.n, [&](std::int32_t i) { return list.items[i]; });
}

void load_sezn(tsezn& list) {
  // The list counts as empty until every number is read; a load error halfway leaves n at 0 rather
  // than covering half-filled entries.
  list.n = 0;
  const std::int32_t n = read_count(kSeznCapacity, "unit list");
  for (std::int32_t i = 1; i <= n; ++i) list.items[i] = foundation::rdi();
  list.n = n;
}

// ---- Script values and integer lists ----------------------------------------------------

void save_plist(const tlist* list) {
  // One entry of another kind is enough to report. Writing then goes on through to_int, so the
  // count still matches the values that follow it.
  for (const tlist* p = list; p != nullptr; p = p->next)
    if (p->value.typ != vk_int) {
      world::consistency_failure("Save error.", kModule, __LINE__);
      break;
    }
  std::int32_t n = plist_length(list);
  const tlist* p = list;
  save_numbers(n, [&](std::int32_t) {
    const std::int32_t v = to_int(p->value);
    p = p->next;
    return v;
  });
}

void load_plist(tlist*& list) {
  ZARN_ASSERT(list == nullptr, kModule);
  plist_destroy(list);
  const std::int32_t n = read_count(kMaxPlistLoad, "integer list");
  // Remembers the tail between calls, so that appending keeps the saved order without walking the
  // chain for each number.
  tlist* end = nullptr;
  for (std::int32_t i = 0; i < n; ++i) add_int_at_end(list, end, foundation::rdi());
}

// ---- Area definitions ---------------------------------------------------------------

void get_areadef(tareadef& def, const tvalue& value) {
  // The reset comes first, so a list shorter than three leaves typ 0, which is_in_areadef treats
  // as holding no hex.
  def = tareadef{};
  if (value.typ == vk_list) {
    const tlist* p = value.listval;
    if (plist_length(p) < 3) return;
    def.typ = areadef_circle;
    def.x = to_int(p->value);
    def.y = to_int(p->next->value);
    def.r = to_int(p->next->next->value);
    return;
  }
  def.typ = areadef_area;
  def.ar = to_int(value);
}

bool is_in_areadef(const world::TKQUnit& unit, const tareadef& def) {
  // A person inside something is placed by the coordinates of the unit holding them, not by their
  // own.
  std::int32_t x = unit.xs, y = unit.ys;
  if (const world::TKQHuman* h = world::as_human(&unit); h != nullptr && h->jeuvnitr != nullptr) {
    x = h->jeuvnitr->xs;
    y = h->jeuvnitr->ys;
  }
  switch (def.typ) {
    case areadef_circle: return world::vzdalenost(def.x, def.y, x, y) <= def.r;
    case areadef_area: {
      if (def.ar < 1 || def.ar > world::nareas) return false;
      const world::tarea* a = world::areas[def.ar];
      if (a == nullptr || a->sel == nullptr) return false;
      const world::tselection& s = *a->sel;
      // The selection covers a half-open box: with x0 = 10 and dx = 4, columns 10 to 13 are inside
      // and 14 is not. This test must precede the index below, which would wrap for a negative
      // offset.
      if (x < s.x0 || x >= s.x0 + s.dx || y < s.y0 || y >= s.y0 + s.dy) return false;
      // Cells lie row by row, and bit 0 marks a selected hex. With x0 = 10, y0 = 5 and dx = 4, hex
      // (12, 6) is cell 1 * 4 + 2 = 6.
      const std::size_t at = std::size_t(y - s.y0) * std::size_t(s.dx) + std::size_t(x - s.x0);
      return at < s.data.size() && (s.data[at] & 1) != 0;
    }
    default: return false;
  }
}

void save_areadef0(const tareadef& def) {
  foundation::wri(def.typ);
  if (def.typ == areadef_area) {
    foundation::wri(def.ar);
  } else if (def.typ == areadef_circle) {
    foundation::wri(def.x);
    foundation::wri(def.y);
    foundation::wri(def.r);
  }
}

void save_areadef(std::int32_t keyword, const tareadef& def) {
  foundation::wrc(keyword);
  save_areadef0(def);
  foundation::ln();
}

void save_keyword_int(std::int32_t keyword, std::int32_t value) {
  foundation::wrc(keyword);
  foundation::wri(value);
  foundation::ln();
}

void save_keyword_flag(std::int32_t keyword, bool value) {
  foundation::wrc(keyword);
  foundation::wrl(value);
  foundation::ln();
}

void load_areadef(tareadef& def) {
  def = tareadef{};
  const std::int32_t typ = foundation::rdi();
  switch (typ) {
    case areadef_none: break;
    case areadef_area: def.ar = foundation::rdi(); break;
    case areadef_circle:
      def.x = foundation::rdi();
      def.y = foundation::rdi();
      def.r = foundation::rdi();
      break;
    default: foundation::error("Load error: area definition of type " + std::to_string(typ));
  }
  // Set last, so a definition of unknown type never takes on that type.
  def.typ = std::uint8_t(typ);
}

void save_area_place(std::int32_t place) {
  // Any negative place means none; -5 is saved as 0 and comes back as -1.
  if (place < 0) {
    foundation::wri(0);
  } else {
    foundation::wri(1);
    foundation::wri(place);
  }
}

void load_area_place(std::int32_t& place) {
  const std::int32_t tag = foundation::rdi();
  if (tag == 0)
    place = -1;
  else if (tag == 1)
    place = foundation::rdi();
  else
    foundation::error("Load error.");
}

// ---- Strength -----------------------------------------------------------------------

std::array<std::array<double, 3>, 2> mckoef{};

void resetuj_silu(tsila& s) { s = tsila{}; }

tsila3 spocti_silu_z_vlastnosti(std::int32_t /*kind*/, std::int32_t /*side*/, std::int32_t health,
                                 std::int32_t speed, std::int32_t defence, std::int32_t sight,
                                 std::int32_t range, std::int32_t eff1, std::int32_t eff2,
                                 std::int32_t eff3) {
  // The floor of 5 keeps the factors positive, so a zero speed, range or sight does not wipe out
  // the strength. These are doubles, so the divisions below keep their fractions.
  const double s = std::max(speed, 5), r = std::max(range, 5), v = std::max(sight, 5);
  const double inner = world::det_sqrt(v / 10) * ((s / 20) * r / 10);
  const std::int64_t e = world::round_half_even(world::det_sqrt(inner) * defence);
  std::int64_t k = 0;
  // Scales the worth linearly with health, from 0 at 180 to the full e at 1000; a unit at or below
  // hranice_umirani counts nothing. With speed 20, range 10, sight 10 and defence 40, e is 40, so
  // health 590 gives 40 * 410 / 820 = 20 and an efficiency of 3 yields 60.
  if (health > world::hranice_umirani) k = e * (std::int64_t(health) - 180) / 820;
  auto times = [k](std::int32_t eff) { return static_cast<std::int32_t>(std::uint32_t(std::int64_t(eff) * k)); };
  return {times(eff1), times(eff2), times(eff3)};
}

tsila3 spocti_silu(const world::TKQUnit& unit) {
  const world::TUnitParameters p = world::get_unit_parameters(unit);
  return spocti_silu_z_vlastnosti(unit.FTyp, unit.strana, unit.health, p.speed, p.defend, p.sight,
                                  p.range, p.eff1, p.eff2, p.eff3);
}

void pricti_silu(tsila& s, std::int32_t cls, const tsila3& values) {
  if (cls < 1 || cls > 3) world::range_check_failed(cls, 1, 3);
  for (int j = 1; j <= 3; ++j) {
    // The three totals must move together: porovnej_sily takes c == 0 to mean an empty force.
    // Adding 10, 20, 30 to class 2 raises ceff[2] and c by 60 each.
    s.reff[cls][j] += values[std::size_t(j - 1)];
    s.ceff[cls] += values[std::size_t(j - 1)];
    s.c += values[std::size_t(j - 1)];
  }
}

void pridej_silu_jednotky(tsila& s, const world::TKQUnit& unit) {
  // The damage type picks the row, so it must lie in 1..3 or pricti_silu reports a range error.
  pricti_silu(s, world::get_damage_type(unit), spocti_silu(unit));
}

double porovnej_sily(const tsila& mine, const tsila& theirs) {
  if (mine.c == 0 && theirs.c == 0) return 1.0;
  if (mine.c == 0) return 0.0;
  if (theirs.c == 0) return 99999.0;
  auto& my = mckoef[0];
  auto& their = mckoef[1];
  // My classes start with equal weights, since the first pass needs some mix of mine to rate
  // theirs against.
  my = {1.0 / 3, 1.0 / 3, 1.0 / 3};
  // w_out[i] = sum_j force.reff[i][j] * w_in[j], then normalised.
  auto pass = [](const tsila& force, const std::array<double, 3>& w_in, std::array<double, 3>& w_out) {
    double sum = 0;
    for (int i = 1; i <= 3; ++i) {
      double w = 0;
      for (int j = 1; j <= 3; ++j) w += force.reff[i][j] * w_in[std::size_t(j - 1)];
      w_out[std::size_t(i - 1)] = w;
      sum += w;
    }
    // A force without effect on the weighted classes gets zero weights instead of a division by
    // zero.
    for (double& w : w_out) w = sum == 0 ? 0 : w / sum;
  };
  // Each pass rates one side's classes by their effect on the other's current mix, so the weights
  // sharpen in turn. If mine has only reff[1][1] = 60 and theirs only 30, both weights settle on
  // class 1 and the result is 60 / 30 = 2.
  for (int round = 0; round < 3; ++round) {
    pass(theirs, my, their);
    pass(mine, their, my);
  }
  double my_effect = 0, their_effect = 0;
  // Column j sums what all classes do to targets of class j, weighted by how much the opposing
  // class j matters.
  for (int j = 1; j <= 3; ++j) {
    double my_col = 0, their_col = 0;
    for (int i = 1; i <= 3; ++i) {
      my_col += mine.reff[i][j];
      their_col += theirs.reff[i][j];
    }
    my_effect += my_col * their[std::size_t(j - 1)];
    their_effect += their_col * my[std::size_t(j - 1)];
  }
  return their_effect == 0 ? 0.0 : my_effect / their_effect;
}

void save_sila(const tsila& s) {
  using namespace foundation;
  wrcln(kw_STRENGTH);
  ind();
  wrc(kw_REFF);
  ind();
  ln();
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) wri(s.reff[i][j]);
    ln();
  }
  unind();
  wrc(kw_CEFF);
  for (int i = 1; i <= 3; ++i) wri(s.ceff[i]);
  ln();
  wrc(kw_SUM);
  wri(s.c);
  ln();
  unind();
  wrcln(kw_END_OF_DEFINITION);
}

void load_sila(tsila& s) {
  // Keywords may come in any order, and a field whose keyword is absent keeps the value it had.
  // Sums are read as stored, not recomputed.
  for (;;) {
    const int k = foundation::rdc();
    switch (k) {
      case kw_CEFF:
        for (int i = 1; i <= 3; ++i) s.ceff[i] = foundation::rdi();
        break;
      case kw_REFF:
        for (int i = 1; i <= 3; ++i)
          for (int j = 1; j <= 3; ++j) s.reff[i][j] = foundation::rdi();
        break;
      case kw_SUM: s.c = foundation::rdi(); break;
      case kw_END_OF_DEFINITION: return;
      case foundation::kEndOfStream: foundation::expected("END_OF_DEFINITION");
      default: break;  // other keywords are passed over
    }
  }
}

// ---- Registered jobs -----------------------------------------------------------------

world::parray<tregjob*, 0, 8> regenemies;
world::parray<tregjob*, 0, 8> regwounded;
world::parray<tregjob*, 0, 8> regdamaged;
world::parray<tregjob*, 0, 8> regdestroyed;

void init_neutral_attacks() {
  for (int side = 1; side <= 8; ++side) world::attitudes[0][side] = world::attitude_neutral;
}

void delete_joblist(tregjob*& list) {
  while (list != nullptr) {
    // The link is read before its node is freed.
    tregjob* next = list->next;
    delete list;
    list = next;
  }
}

void init_regjobs() {
  init_neutral_attacks();
  for (int side = 0; side <= 8; ++side) {
    delete_joblist(regenemies[side]);
    delete_joblist(regwounded[side]);
    delete_joblist(regdamaged[side]);
    delete_joblist(regdestroyed[side]);
  }
}

void unregistry_enemy(std::int32_t side, const world::TKQUnit* unit) {
  ZARN_ASSERT(side >= 0 && side <= 8, kModule);
  if (side < 0 || side > 8) return;
  // Walks the links rather than the nodes, so the head and a middle job are unlinked alike. At
  // most one job goes per call.
  for (tregjob** p = &regenemies[side]; *p != nullptr; p = &(*p)->next)
    if ((*p)->obj == unit) {
      tregjob* job = *p;
      *p = job->next;
      delete job;
      return;
    }
}

void reassign_enemy(std::int32_t side, world::TKQUnit* old_unit, world::TKQUnit* new_unit) {
  if (new_unit == nullptr) {
    unregistry_enemy(side, old_unit);
    return;
  }
  ZARN_ASSERT(side >= 0 && side <= 8, kModule);
  if (side < 0 || side > 8) return;
  // Goes through the whole list, as several jobs may name the same unit.
  for (tregjob* j = regenemies[side]; j != nullptr; j = j->next)
    if (j->obj == old_unit) j->obj = new_unit;
}

}  // namespace ai
