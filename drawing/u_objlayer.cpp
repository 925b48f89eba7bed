/*
 * Collects the frame's object pictures into one record array and redraws the parts of the view
 * that changed. objdraw_prepare empties the array, registers units, puts them in depth order,
 * appends the other kinds and then calls objdraw_repaint. That takes dirty rectangles one at a
 * time, draws the ground and lets obj_draw2 lay the records over it, found through a cell index
 * valid only during the repaint. Records hold plain pointers to pictures owned by the objects, so
 * the array is meaningful only while those pictures live. The record array, the ordering scratch
 * and the index are shared by the whole module.
 */
#include "drawing/u_objlayer.h"

#include <algorithm>
#include <climits>
#include <string>

#include "drawing/u_fleky.h"
#include "drawing/u_ground.h"
#include "drawing/u_objdraw2.h"
#include "drawing/u_objdraw_auto.h"
#include "drawing/u_objdraw_clovek.h"
#include "drawing/u_objdraw_prek.h"
#include "drawing/u_sectors.h"
#include "foundation/exception.h"
#include "pictures/u_animlist.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_drawutils.h"
#include "pictures/u_rectman.h"
#include "platform/window.h"
#include "render/soglrect.h"
#include "world/u_fogobj.h"
#include "world/ucorpses.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"

namespace drawing {

namespace u_objlayer {
// Only the first nregobj2 entries belong to the current frame; the ones behind them are leftovers
// kept to avoid reallocating.
std::vector<TRegObj> reg_obj2;
std::int32_t nregobj2 = 0;
// While this is set, each registration extends the stretch that objdraw_end_sorted will order.
bool reg_obj_sort = false;
}  // namespace u_objlayer

namespace {

using namespace u_objlayer;
using pictures::TRect;

constexpr const char* kModule = "U_objlayer";
constexpr std::int32_t kRegObjStep = 1000;

std::int32_t nsorted = 0;  // records registered while depth sorting was on

void check(bool ok, const std::string& text, int line) {
  if (!ok && foundation::assertions_enabled.load(std::memory_order_relaxed))
    throw foundation::Exception(text + " (" + kModule + ", line " + std::to_string(line) + ")");
}

bool fog_off() { return world::druh_fogu != 0; }

// The drawing's fog class of a hex: 0 visible, 1 seen before, 2 unexplored.
std::uint8_t hex_fog_class(std::int32_t x, std::int32_t y) { return std::uint8_t(sectors_get_zobrfog_old(x, y)); }

bool sees(const world::TKQUnit& unit) { return unit.kdokolikvidi[world::ktery_fog] > 0; }

// A null address is taken as no current context, and make_layers then leaves the mirror unmade.
bool gl_current() { return platform::window_gl_proc_address("glGetString") != nullptr; }

void make_layers(std::int32_t dx, std::int32_t dy) {
  if (dx <= 0 || dy <= 0) return;
  pictures::player& layer = u_objdraw2::layer;
  // Only missing layers are made, so a repeated call can add the mirror once a context exists
  // without losing the layer.
  if (layer == nullptr) {
    layer = pictures::create_zlayer(dx, dy, "obj");
    pictures::clear_layer_zbuffer(layer, 0);
  }
  // The mirror is built on the layer, so the layer has to exist first.
  if (u_objdraw2::ogllayer == nullptr && gl_current()) u_objdraw2::ogllayer = pictures::create_ogllayerZ(*layer);
}

// ---- Depth order ------------------------------------------------------------------------

// Counts over positions 0..n-1: prefix sums and the k-th counted position.
class Fenwick {
 public:
  // n positions, each counted `all_set` ? once : never.
  void reset(std::size_t n, bool all_set) {
    // The tree counts from 1 and leaves t_[0] unused, hence the extra element.
    t_.assign(n + 1, 0);
    // i & (~i + 1) is the lowest set bit of i, the number of positions node i covers. With every
    // position counted once that is also its sum: t_[6] = 2, t_[8] = 8.
    if (all_set)
      for (std::size_t i = 1; i <= n; ++i) t_[i] = std::int32_t(i & (~i + 1));
  }
  void add(std::size_t i, std::int32_t v) {
    // Turns the position into a node number, then climbs through the nodes covering it: with 8
    // positions, position 2 updates nodes 3, 4 and 8.
    for (++i; i < t_.size(); i += i & (~i + 1)) t_[i] += v;
  }
  std::int32_t prefix(std::size_t i) const {  // positions 0..i-1
    // Removes the lowest bit each time: prefix(6) adds node 6 (positions 4 and 5) and node 4
    // (positions 0 to 3).
    std::int32_t s = 0;
    for (; i > 0; i &= i - 1) s += t_[i];
    return s;
  }
  // The counted position with k counted positions before it.
  std::size_t kth(std::int32_t k) const {
    // Skips a block whenever it holds no more than k counted positions, halving the step. With
    // positions 0, 1 and 3 of four counted, k = 2 passes the first two, then the empty position 2,
    // and returns 3. More than k positions must be counted.
    std::size_t pos = 0, step = 1;
    while (step * 2 < t_.size()) step *= 2;
    for (; step > 0; step /= 2)
      if (pos + step < t_.size() && t_[pos + step] <= k) {
        pos += step;
        k -= t_[pos];
      }
    return pos;
  }

 private:
  std::vector<std::int32_t> t_;
};

// Work arrays of the depth order, kept between frames.
struct TOrderScratch {
  std::vector<std::uint64_t> sortkey;  // key and record number
  std::vector<std::int32_t> above_before, index;
  std::vector<std::uint32_t> rank, by_rank, slot;
  std::vector<TRegObj> out;
  // seen counts the records met so far by rank; free marks the slots of a run not yet filled.
  Fenwick seen, free;
};
// One set of arrays serves objlayer_depth_order and order_run together, so two orderings must not
// overlap.
TOrderScratch scratch;

// One run of records of one bottom edge.  Seen as a ring with a head, the
// run takes each new record of its edge just before the head, and every
// record that a later insertion places above the run turns the ring on by
// one.  The records go into a linear array at the head's index of their
// time; their final places follow from those indices backwards (the last
// record takes the free slot of its index, and so on), and the run is read
// from the final head round the ring.
void order_run(std::span<const std::uint32_t> run, std::int32_t above_all, std::span<const TRegObj> in) {
  TOrderScratch& w = scratch;
  const std::size_t m = run.size();
  // A single record has nothing to turn, which spares the work arrays for the common lone edge.
  if (m == 1) {
    w.out.push_back(in[run[0]]);
    return;
  }
  w.index.resize(m);
  std::int64_t head = 0;
  for (std::size_t k = 0; k < m; ++k) {
    // The difference is the number of higher-lying records registered between these two members of
    // the run. Each turned the ring by one, and the ring held k records at the time.
    if (k > 0) head = (head + w.above_before[run[k]] - w.above_before[run[k - 1]]) % std::int64_t(k);
    w.index[k] = std::int32_t(head);
    // Stepping past the new record leaves it just before the head, that is, last in reading order.
    head = (head + 1) % std::int64_t(k + 1);
  }
  // Adds the turns caused by higher records registered after the last member of the run.
  head = (head + above_all - w.above_before[run[m - 1]]) % std::int64_t(m);
  w.free.reset(m, true);
  w.slot.resize(m);
  // Later insertions shift earlier records, so only the last index is final and the filling goes
  // backwards. Take A, B, C with one higher record between B and C: the indices are 0, 0, 0, the
  // slots become C, B, A and the head is 1, so the run reads B, A, C.
  for (std::size_t k = m; k-- > 0;) {
    const std::size_t s = w.free.kth(w.index[k]);
    w.slot[s] = run[k];
    w.free.add(s, -1);
  }
  for (std::size_t i = 0; i < m; ++i) w.out.push_back(in[w.slot[(std::size_t(head) + i) % m]]);
}

}  // namespace

void objlayer_depth_order(std::span<TRegObj> records) {
  const std::size_t n = records.size();
  if (n < 2) return;
  TOrderScratch& w = scratch;
  // The records by rank, each rank in registration order; rank 0 is the
  // highest y, the lowest bottom edge, drawn first.
  w.sortkey.resize(n);
  // The subtraction is done in 64 bits and its result fits the upper half of the key for every y;
  // y = -100 sorts before y = -300. The record number in the lower half keeps equal edges in
  // registration order, although std::sort is not stable.
  for (std::size_t i = 0; i < n; ++i)
    w.sortkey[i] = (std::uint64_t(std::int64_t(INT32_MAX) - records[i].y) << 32) | i;
  std::sort(w.sortkey.begin(), w.sortkey.end());
  w.by_rank.resize(n);
  w.rank.resize(n);
  std::uint32_t nkeys = 0;
  for (std::size_t j = 0; j < n; ++j) {
    // The narrowing cast drops the edge and keeps the record number.
    const std::uint32_t i = std::uint32_t(w.sortkey[j]);
    if (j > 0 && (w.sortkey[j] >> 32) != (w.sortkey[j - 1] >> 32)) ++nkeys;
    w.by_rank[j] = i;
    w.rank[i] = nkeys;
  }
  // Turns the last rank into the number of ranks, the size that seen needs.
  ++nkeys;
  // above_before[i]: records before i that lie above it (a lower rank).
  w.above_before.resize(n);
  w.seen.reset(nkeys, false);
  for (std::size_t i = 0; i < n; ++i) {
    // Counts strictly lower ranks only. For y = -100, -300, -100 the ranks are 0, 1, 0 and the
    // counts 0, 1, 0.
    w.above_before[i] = w.seen.prefix(w.rank[i]);
    w.seen.add(w.rank[i], 1);
  }
  w.out.clear();
  // Runs are handled from rank 0 up, so the records already written are exactly those above the
  // current run.
  std::int32_t above_all = 0;
  for (std::size_t b = 0; b < n;) {
    const std::uint32_t r = w.rank[w.by_rank[b]];
    std::size_t e = b + 1;
    while (e < n && w.rank[w.by_rank[e]] == r) ++e;
    order_run(std::span<const std::uint32_t>(w.by_rank).subspan(b, e - b), above_all, records);
    above_all += std::int32_t(e - b);
    b = e;
  }
  // Copied back only at the end, because order_run still reads the records in registration order.
  std::copy(w.out.begin(), w.out.end(), records.begin());
}

// ---- Life cycle ------------------------------------------------------------------------

void objdraw_init() {
  // Needs the view size in world::mvr; with a size of zero or less no layer is made.
  make_layers(world::mvr.idx, world::mvr.idy);
  fleky_init();
}

void objdraw_close() {
  fleky_close();
  pictures::kill_layer(u_objdraw2::layer);
  pictures::kill_ogllayer(u_objdraw2::ogllayer);
  // Drops the picture pointers along with the memory, so nothing registered survives the close.
  reg_obj2.clear();
  reg_obj2.shrink_to_fit();
  nregobj2 = 0;
  nsorted = 0;
}

void objdraw_resize(std::int32_t dx, std::int32_t dy) {
  // Both go before make_layers runs, which would otherwise keep a layer of the old size.
  pictures::kill_layer(u_objdraw2::layer);
  pictures::kill_ogllayer(u_objdraw2::ogllayer);
  pictures::animlist_init(dx, dy);
  make_layers(dx, dy);
}

pictures::player get_it_obj() { return u_objdraw2::layer; }
pictures::POGLLayer get_it_obj_OGL() { return u_objdraw2::ogllayer; }

std::uint8_t jakej_je_fog_pro_budovu(const world::TKQUnit& building) {
  return sees(building) || fog_off() ? fog_visible : fog_hidden;
}

// ---- Registration ------------------------------------------------------------------------

void obj_draw2_reg_rp(pictures::TRegPic* rp, std::int32_t typ) {
  if (rp == nullptr) return;
  const TRect rect = rp->get_rect();
  // A blank or off-view picture leaves neither a record nor a dirty rectangle.
  if (pictures::is_blankrect(rect) || !pictures::rect_over_mvr(rect)) return;
  // One step is enough, as a call adds one record. Growing may move the array, so no reference to
  // a record may be held across registrations.
  if (nregobj2 >= std::int32_t(reg_obj2.size())) reg_obj2.resize(reg_obj2.size() + kRegObjStep);
  TRegObj& r = reg_obj2[std::size_t(nregobj2++)];
  r.static_ = !rp->flag;
  r.visible = rp->vis;
  r.typ = typ;
  // The sign is turned so that a greater y means a higher edge, the order objlayer_depth_order
  // expects.
  r.y = -rect.Bottom;
  r.rp = rp;
  r.rect = rect;
  // An unchanged picture is still recorded, since it must be redrawn when a neighbour's dirty
  // rectangle touches it.
  if (rp->flag) pictures::rectman_addobj(rect);
  if (reg_obj_sort) nsorted = nregobj2;
}

void objdraw_end_sorted() {
  reg_obj_sort = false;
  // Covers only what was registered while sorting was on; with no units the span is empty and the
  // order call returns at once.
  const std::span<TRegObj> sorted(reg_obj2.data(), std::size_t(nsorted));
  objlayer_depth_order(sorted);
  for (std::size_t i = 1; i < sorted.size(); ++i)
    check(sorted[i - 1].y >= sorted[i].y, "chyba trizeni pole v objdraw2_reg_rp.", __LINE__);
}

namespace {

std::uint8_t human_fog(const world::TKQHuman& h) {
  // Someone inside a building whose mark is 1 shares the building's fog state.
  if (h.jeuvnitrvidet == 1 && h.jeuvnitr.get() != nullptr) return jakej_je_fog_pro_budovu(*h.jeuvnitr.get());
  // Anyone else inside stays hidden even with the fog off; that exemption reaches only people
  // outside.
  if (h.jeuvnitr.get() != nullptr || (!sees(h) && !fog_off())) return fog_hidden;
  return fog_visible;
}

void register_units() {
  for (std::int32_t i = 1; i <= world::njednotek; ++i) {
    world::TKQUnit* u = world::jednotky[i];
    if (u == nullptr || !u->placed) continue;
    // Comes before the preparation, so that the picture is composed from this frame's drawing
    // position.
    update_draw_xyz(*u);
    if (world::TKQHuman* h = world::as_human(u)) {
      prep_clovek_(*h, human_fog(*h));
    } else if (world::TKQVehicle* v = world::as_vehicle(u)) {
      prep_auto_(*v, sees(*v) || fog_off() ? fog_visible : fog_hidden);
    } else if (world::TKQBuilding* b = world::as_building(u)) {
      prep_budova_(*b, jakej_je_fog_pro_budovu(*b));
    } else {
      check(false, "Assertion failure", __LINE__);
      continue;
    }
    // Registered after the preparation, because the rectangle and the change flag are read from
    // the picture here.
    obj_draw2_reg_rp(u->draw_rp, regobj_unit);
  }
}

void register_patches() {
  // With the fog off every patch shows, as every other object does.
  for (tflek* f = fleky_getfirst(); f != nullptr; f = fleky_getnext()) {
    prep_flek_(*f, fog_off() ? std::uint8_t(fog_visible) : f->fog);
    obj_draw2_reg_rp(f->draw_rp, regobj_patch);
  }
}

void register_environment() {
  for (std::int32_t i = 1; i <= world::nprekazek; ++i) {
    world::tprekazka* o = world::prekazky[i];
    if (o == nullptr) {
      check(false, "prekazky[" + std::to_string(i) + "] = nil!", __LINE__);
      continue;
    }
    // Tested before the fog lookup, which takes these coordinates as a hex.
    if (world::invalid_hex(o->xs, o->ys)) {
      check(false, "neplatny hex prekazky " + std::to_string(i), __LINE__);
      continue;
    }
    prep_prekazka_(*o, fog_off() ? fog_visible : hex_fog_class(o->xs, o->ys));
    obj_draw2_reg_rp(o->draw_rp, regobj_environment);
  }
}

void register_crates_and_corpses() {
  for (world::tjednabedna* c = world::seznam_beden; c != nullptr; c = c->next) {
    world::TKQUnit* crate = c->obj;
    if (crate == nullptr) continue;
    if (world::invalid_hex(crate->xs, crate->ys)) {
      check(false, "neplatny hex bedny!", __LINE__);
      continue;
    }
    if (!fog_off() && hex_fog_class(crate->xs, crate->ys) != 0) continue;  // the fog copy shows it
    prep_bedny_(*crate, fog_visible);
    obj_draw2_reg_rp(crate->draw_rp, regobj_unit);
  }
  for (world::tmrtvoly* m = world::seznam_mrtvol; m != nullptr; m = m->next) {
    world::tmrtvola* corpse = m->meat;
    if (corpse == nullptr) continue;
    if (world::invalid_hex(corpse->hex_x, corpse->hex_y)) {
      check(false, "neplatny hex mrtvoly", __LINE__);
      continue;
    }
    const bool plain = fog_off() || hex_fog_class(corpse->hex_x, corpse->hex_y) == 0;
    prep_mrtvola_(*corpse, plain ? fog_visible : fog_hidden);
    obj_draw2_reg_rp(corpse->draw_rp, regobj_corpse);
  }
}

std::uint8_t flag_fog(const world::tBflag& f) {
  // The watched player's own flags show even on a hex that is under fog.
  if (fog_off() || hex_fog_class(f.x, f.y) == 0 || f.side == world::ktery_hrac) return fog_visible;
  const world::TKQUnit* on_hex = world::hexes[f.y][f.x].jedn;
  // On a building's hex the flag follows the sight of the building, which can be seen while the
  // hex's fog class is not 0.
  if (on_hex != nullptr && on_hex->FTyp == world::typ_building) return sees(*on_hex) ? fog_visible : fog_hidden;
  return fog_hidden;
}

void register_flags_and_fog_copies() {
  for (std::int32_t i = 1; i <= world::nbflags; ++i) {
    world::tBflag& f = world::bflags[i];
    if (world::invalid_hex(f.x, f.y)) {
      check(false, "neplatny hex bflag[" + std::to_string(i) + "]!", __LINE__);
      continue;
    }
    prep_flag_(f, flag_fog(f));
    obj_draw2_reg_rp(f.draw_rp, regobj_flag);
  }
  for (std::int32_t i = 0; i < simulation::nfogobj; ++i) {
    simulation::tfogobj* o = simulation::fogobjs[i];
    if (o != nullptr && o->typ == simulation::fogobj_building && o->fogobj != nullptr) {
      prep_budova_(*o->fogobj, fog_remembered);
      obj_draw2_reg_rp(o->fogobj->draw_rp, regobj_unit);
    } else if (o != nullptr && o->typ == simulation::fogobj_crate) {
      // The crate is fetched by slot number, prepared and registered, and only then handed back
      // through fogobj_set_bedna; a null crate skips all three.
      world::TKQUnit* crate = simulation::fogobj_get_bedna(i);
      if (crate == nullptr) continue;
      prep_bedny_(*crate, fog_remembered);
      obj_draw2_reg_rp(crate->draw_rp, regobj_unit);
      simulation::fogobj_set_bedna(i);
    } else {
      // Reached by an empty slot, an unknown kind and a building copy without its object.
      check(false, "Assertion failure", __LINE__);
    }
  }
}

}  // namespace

void objdraw_prepare() {
  nregobj2 = 0;
  nsorted = 0;
  reg_obj_sort = true;
  register_units();
  // Closes the ordered part before anything else is registered; the later kinds stay behind the
  // units in the array and so are drawn after them within a pass.
  objdraw_end_sorted();
  register_patches();
  register_environment();
  register_crates_and_corpses();
  register_flags_and_fog_copies();
  pictures::obj_delchange();
  objdraw_repaint();
}

// ---- Repainting -------------------------------------------------------------------------

namespace {

// The records of this frame by the 64 x 64 cells of the view they touch,
// each cell's list in array order, so that a rectangle's drawing visits
// only the records near it.  Built for one repaint.
struct TOverlapIndex {
  static constexpr std::int32_t kCell = 64;
  // While false, obj_draw2 goes through the whole record array instead.
  bool valid = false;
  TRect area;
  std::int32_t cols = 0, rows = 0;
  std::vector<std::vector<std::uint32_t>> cells;
  std::vector<std::uint32_t> found;

  // The cells under r, cut to the area; false when r misses it.
  bool span(TRect r, std::int32_t& c0, std::int32_t& c1, std::int32_t& r0, std::int32_t& r1) const {
    // r is a copy, so the caller's rectangle stays whole. After the cut no offset is negative, and
    // the divisions round down to the right cell.
    pictures::croptorect(r, area);
    if (r.Right <= r.Left || r.Bottom <= r.Top) return false;
    c0 = (r.Left - area.Left) / kCell;
    // Right is exclusive: with the area starting at 0, Right = 128 ends in column 1, not 2.
    c1 = (r.Right - 1 - area.Left) / kCell;
    r0 = (r.Top - area.Top) / kCell;
    r1 = (r.Bottom - 1 - area.Top) / kCell;
    return true;
  }
  void build() {
    area = world::mvr2rect();
    // Rounds up so that a partial cell at the edge counts: a width of 800 gives 13 columns.
    cols = (area.Right - area.Left + kCell - 1) / kCell;
    rows = (area.Bottom - area.Top + kCell - 1) / kCell;
    valid = cols > 0 && rows > 0;
    if (!valid) return;
    cells.resize(std::size_t(cols) * std::size_t(rows));
    // Empties the lists but keeps their memory for the next repaint.
    for (auto& c : cells) c.clear();
    std::int32_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    // Going up through the record numbers leaves each cell's list in array order.
    for (std::int32_t i = 0; i < nregobj2; ++i) {
      if (!span(reg_obj2[std::size_t(i)].rect, c0, c1, r0, r1)) continue;
      for (std::int32_t row = r0; row <= r1; ++row)
        for (std::int32_t col = c0; col <= c1; ++col) cells[std::size_t(row * cols + col)].push_back(std::uint32_t(i));
    }
  }
  // The records whose cells r touches, in array order.
  const std::vector<std::uint32_t>& near(const TRect& r) {
    // The same vector is reused and returned by reference, so a result holds only until the next
    // call.
    found.clear();
    std::int32_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    if (!span(r, c0, c1, r0, r1)) return found;
    for (std::int32_t row = r0; row <= r1; ++row)
      for (std::int32_t col = c0; col <= c1; ++col) {
        const auto& c = cells[std::size_t(row * cols + col)];
        found.insert(found.end(), c.begin(), c.end());
      }
    // A record lying across several cells is found once in each, and joining lists breaks the
    // order: 0, 4 and 0, 2 become 0, 2, 4. A single cell needs neither step.
    if (r0 != r1 || c0 != c1) {
      std::sort(found.begin(), found.end());
      found.erase(std::unique(found.begin(), found.end()), found.end());
    }
    return found;
  }
};
TOverlapIndex overlap_index;

}  // namespace

void obj_draw2(const TRect& rect) {
  pictures::player layer = u_objdraw2::layer;
  TRect view;
  pictures::translate_tomvr(rect, view);
  pictures::animlist_add_rect(view);
  // Indexed by record kind: flags disappear together with units, and kind 0 is never hidden.
  bool hidden[6] = {false, pictures::vypnout_jednotky, pictures::vypnout_prekazky, !pictures::EngineOptions.ColdMeats,
                    pictures::vypnout_jednotky, pictures::vypnout_fleky};
  auto shown = [&](const TRegObj& r, bool visible) {
    // The exact overlap test is still needed, since the index only says that a record shares a
    // cell with the rectangle.
    return r.visible == visible && !(r.typ >= 0 && r.typ <= 5 && hidden[r.typ]) && pictures::rect_over_rect(r.rect, rect);
  };
  // Pass 1 the plain records, pass 2 the vis ones, pass 3 the vis ones seen through.
  auto passes = [&](auto&& each) {
    each([&](TRegObj& r) {
      if (shown(r, false)) draw_obj_(layer, *r.rp);
    });
    each([&](TRegObj& r) {
      if (shown(r, true)) draw_obj_(layer, *r.rp);
    });
    each([&](TRegObj& r) {
      if (shown(r, true)) draw_obj_v_(layer, *r.rp);
    });
  };
  if (overlap_index.valid) {
    // Looked up once and walked by all three passes; nothing in them may call near again.
    const std::vector<std::uint32_t>& near = overlap_index.near(rect);
    passes([&](auto&& f) {
      for (std::uint32_t i : near) f(reg_obj2[i]);
    });
  } else {
    passes([&](auto&& f) {
      for (std::int32_t i = 0; i < nregobj2; ++i) f(reg_obj2[std::size_t(i)]);
    });
  }
}

namespace {

// The ground of a rectangle (map coordinates; the layer is clipped to it)
// with its fog; colour 0 at depth 0 while there is no ground layer.
void draw_ground(pictures::player layer, const TRect& map_rect) {
  if (ground_layer != nullptr) {
    ground_draw_rect(map_rect, layer);
    return;
  }
  // Both planes are reset, or colours and depths of the previous frame would remain under the
  // objects.
  pictures::clear_layer(layer, 0);
  pictures::clear_layer_zbuffer(layer, 0);
}

}  // namespace

void objdraw_repaint() {
  pictures::player layer = u_objdraw2::layer;
  // Leaves before any queue is read, so pending sectors and rectangles are not taken.
  if (layer == nullptr) return;
  const TRect whole_view = world::mvr2rect();
  TRect sector;
  std::uint8_t fog_bits = 0;
  bool full = false;
  // Runs until no changed sector is left; those outside the view are taken from the queue and
  // dropped.
  while (sectors_get_ground_to_draw(sector, fog_bits, full))
    if (pictures::rect_over_rect(sector, whole_view)) pictures::rectman_addobj(sector);
  std::int32_t sx = 0, sy = 0;
  // The old picture is moved before any rectangle is repainted; afterwards it would displace fresh
  // content.
  if (pictures::rectman_getscroll(sx, sy)) pictures::layer_scroll(layer, sx, sy);
  pictures::optsteps = pictures::rects = pictures::redrawsize = 0;
  pictures::rectman_optobj(whole_view);
  // Built after registration is finished, as the cells store record numbers.
  overlap_index.build();
  TRect r;
  while (pictures::rectman_getobj(r)) {
    if (pictures::crazyrect(r) || r.Right < r.Left || r.Bottom < r.Top) {
      check(false, "crazy rect in objrects!", __LINE__);
      continue;
    }
    TRect view;
    pictures::translate_tomvr(r, view);
    // This call gets inclusive right and bottom edges, hence the subtraction: a view from 0 to 64
    // is passed as 0 to 63.
    render::AddOGLRect({view.Left, view.Top, view.Right - 1, view.Bottom - 1});
    ++pictures::rects;
    pictures::set_new_cliper_r(layer, view);
    if (pictures::layer_cliper_is_valid(layer)) {
      // The mirror takes over the clip of the layer, so both are limited to the same rectangle.
      if (u_objdraw2::ogllayer != nullptr) u_objdraw2::ogllayer->clip = layer->clip_;
      pictures::redrawsize += std::int32_t(pictures::sizeofrect(layer->clip_));
      // The ground covers the whole rectangle and has to come before the objects.
      draw_ground(layer, r);
      obj_draw2(r);
    }
    // Undoes the clip set above on every round, also when it proved invalid and nothing was drawn.
    pictures::layer_kill_old_cliper(layer);
  }
  // The stored numbers fit this frame's records only; a later obj_draw2 call outside a repaint
  // must not use them.
  overlap_index.valid = false;
}

}  // namespace drawing
