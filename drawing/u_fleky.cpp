/*
 * Manages the patches lying on the ground in a fixed table of slots. Creating a patch takes a free
 * slot or evicts an old patch, copies the shape of its kind to map coordinates and counts the
 * patch on each valid hex it covers; destroying it takes those counts back. The hex counts tell
 * the fog updates and the per-hex limit how many patches to look for. Walks over the table share
 * file-level cursors, so they cannot be nested. fleky_init has to run before patches are created,
 * as it sets up the shapes.
 */
#include "drawing/u_fleky.h"

#include <algorithm>

#include "drawing/objdraw_seam.h"
#include "drawing/u_objdraw2.h"
#include "drawing/u_sectors.h"
#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "pictures/u_drawutils.h"
#include "pictures/regpic.h"
#include "pictures/u_pic2.h"
#include "pictures/ugr.h"
#include "world/hexgeom.h"
#include "world/u_map.h"

namespace drawing {

std::array<tflek, kMaxFleky> fleky;
std::int32_t marker = 0;
std::array<tflekshape, 5> flek_type_shape;

namespace {

constexpr const char* kModule = "U_fleky";

// Cursor of both the drawing walk and the saving walk. It rests on the entry last returned, and
// the next call goes on at iter + 1, so one walk has to end before another begins.
std::int32_t iter = 0;
// Cursor of find_flek_on; set it to 0 before the first search for a hex.
std::int32_t find_iter = 0;

// The building type whose shape a kind takes; 0 for the single hex.
std::int32_t shape_building(std::int32_t kind) { return kind == 4 ? 4 : kind == 2 || kind == 3 ? 26 : 0; }

// Copies the building's hexes, cut to kMaxFlekShape. A kind without a building, or whose building
// has no definition or no points, gets the single hex.
tflekshape shape_of_kind(std::int32_t kind) {
  tflekshape s;
  const world::tdefbuilding* def = shape_building(kind) != 0 ? world::building_def(shape_building(kind)) : nullptr;
  const std::int32_t n = def != nullptr ? std::clamp(def->shape.count, 0, std::int32_t(def->shape.points.size())) : 0;
  if (n == 0) {
    s.count = 1;  // the single hex (0, 0)
    return s;
  }
  s.count = std::min(n, kMaxFlekShape);
  std::copy_n(def->shape.points.begin(), s.count, s.points.begin());
  return s;
}

const pictures::TPicSet* kind_set(std::int32_t kind) {
  return kind >= 1 && kind <= 4 ? pictures::pg_ground_craters[kind] : nullptr;
}

std::uint8_t get_fog_for_flek(const tflek& f) { return std::uint8_t(sectors_get_zobrfog_old(f.hx, f.hy)); }

void reg_flek(const tflek& f) {
  for (std::int32_t i = 0; i < f.shape.count; ++i) {
    const world::tshortpoint& p = f.shape.points[std::size_t(i)];
    // Shapes may reach over the map's edge. unreg_flek skips the same hexes, which keeps the
    // counts in balance.
    if (!world::valid_hex(p.x, p.y)) continue;
    std::uint8_t& count = world::hexes[p.y][p.x].fleky;
    ZARN_ASSERT(count < 255, kModule);
    if (count < 255) ++count;
  }
}

void unreg_flek(const tflek& f) {
  for (std::int32_t i = 0; i < f.shape.count; ++i) {
    const world::tshortpoint& p = f.shape.points[std::size_t(i)];
    if (!world::valid_hex(p.x, p.y)) continue;
    std::uint8_t& count = world::hexes[p.y][p.x].fleky;
    if (count > 0) --count;
  }
}

std::uint8_t hex_count(std::int32_t hx, std::int32_t hy) {
  return world::valid_hex(hx, hy) ? world::hexes[hy][hx].fleky : 0;
}

// Creation; `saved` gives the creation number, picture and fog of a loaded patch.
void create(std::int32_t hx, std::int32_t hy, std::int32_t sm, std::int32_t kind, const world::tsaveloadflek* saved) {
  if (kind < 1 || kind > 4 || sm < 0 || sm > 6) {
    ZARN_ASSERT(false, kModule);
    return;
  }
  if (!world::valid_hex(hx, hy)) return;  // nothing to lie on
  std::int32_t slot = get_free_flek();
  if (slot < 0) {
    slot = get_tokill_flek();
    if (slot < 0) {
      ZARN_ASSERT(false, kModule);
      return;
    }
    fleky_destroy(slot);
  }
  tflek& f = fleky[std::size_t(slot)];
  ZARN_ASSERT(!f.valid, kModule);
  f = tflek{};
  f.valid = true;
  if (saved != nullptr) {
    // A loaded patch keeps its number and so its age among the others; fleky_load_storenew moves
    // marker past it afterwards.
    f.mark = saved->v[0];
  } else {
    f.mark = ++marker;
  }
  f.hx = hx;
  f.hy = hy;
  f.sm = std::uint8_t(sm);
  f.typ = std::uint8_t(kind);
  std::int32_t nx = 0, ny = 0;
  world::hex_to_node_with_dir(hx, hy, sm, nx, ny);
  f.draw_x = pictures::node_to_draw_x(nx, ny);
  f.draw_y = pictures::node_to_draw_y(nx, ny);
  const tflekshape& ks = flek_type_shape[std::size_t(kind)];
  f.shape.count = ks.count;
  for (std::int32_t i = 0; i < ks.count; ++i)
    f.shape.points[std::size_t(i)] = {std::int16_t(ks.points[std::size_t(i)].x + hx),
                                      std::int16_t(ks.points[std::size_t(i)].y + hy)};
  const pictures::TPicSet* set = kind_set(kind);
  if (saved != nullptr) {
    f.snimek = saved->v[5];
  } else {
    // Pictures are numbered from 1, hence the offset on the random choice.
    f.snimek = 1 + foundation::rand_dranim(set != nullptr && set->ready ? set->GetPics_count() : 0);
  }
  const pictures::TPic* pic = set != nullptr && set->ready ? set->GetPic(f.snimek) : nullptr;
  f.rect = pic != nullptr ? pic->get_rect(f.draw_x, f.draw_y) : world::nilrect;
  f.fog = saved != nullptr ? std::uint8_t(saved->v[6]) : get_fog_for_flek(f);
  // Registered before the test below, so the count already includes the new patch. The limit is
  // applied to the hex (hx, hy) alone, not to the other hexes of the shape, and the new patch may
  // itself be the one removed if its fog value is the highest there.
  reg_flek(f);
  if (hex_count(hx, hy) > kFlekyPerHex) {
    const std::int32_t old = find_old_flek_on(hx, hy);
    if (old >= 0) fleky_destroy(old);
  }
}

// Patches on the hex take its new fog state when it is lower.
void hex_fog_changed(std::int32_t hx, std::int32_t hy) {
  const std::uint8_t count = hex_count(hx, hy);
  if (count == 0) return;
  const std::uint8_t now = std::uint8_t(sectors_get_zobrfog_old(hx, hy));
  find_iter = 0;
  // The count bounds the search, which stops after the last patch on the hex instead of scanning
  // the rest of the table. A patch at fog 200 drops to 120 when the hex reads 120, and stays at
  // 200 when it reads 255.
  for (std::uint8_t i = 0; i < count; ++i) {
    const std::int32_t k = find_flek_on(hx, hy);
    if (k < 0) break;
    tflek& f = fleky[std::size_t(k)];
    if (now < f.fog) f.fog = now;
  }
}

void save_record(const tflek& f, world::tsaveloadflek& item) {
  // create and fleky_load_storenew read the values back by these positions, for example v[4] as
  // the kind and v[6] as the fog, so the order must stay the same in all three.
  item.v = {f.mark, f.hx, f.hy, f.sm, f.typ, f.snimek, f.fog};
}

bool save_from(std::int32_t from, world::tsaveloadflek& item) {
  for (iter = from; iter < kMaxFleky; ++iter)
    if (fleky[std::size_t(iter)].valid) {
      save_record(fleky[std::size_t(iter)], item);
      return true;
    }
  return false;
}

tflek* valid_from(std::int32_t from) {
  for (iter = from; iter < kMaxFleky; ++iter)
    if (fleky[std::size_t(iter)].valid) return &fleky[std::size_t(iter)];
  return nullptr;
}

}  // namespace

// ---- Life cycle ----

void fleky_init() {
  fleky_clear();
  marker = 0;
  for (std::int32_t k = 1; k <= 4; ++k) flek_type_shape[std::size_t(k)] = shape_of_kind(k);
}

void fleky_close() {
  fleky_clear();
  flek_type_shape.fill(tflekshape{});
}

void fleky_clear() {
  // Going through fleky_destroy also takes the patches out of the hex counts.
  for (std::int32_t i = 0; i < kMaxFleky; ++i)
    if (fleky[std::size_t(i)].valid) fleky_destroy(i);
}

void fleky_create_new(std::int32_t hx, std::int32_t hy, std::int32_t sm, std::int32_t kind) {
  create(hx, hy, sm, kind, nullptr);
}

// ---- Drawing ----

tflek* fleky_getfirst() { return valid_from(0); }
tflek* fleky_getnext() { return valid_from(iter + 1); }

void prep_flek_(tflek& patch, std::uint8_t fog) {
  // The two pictures are used as a pair, made on first use and replaced together if either is
  // absent.
  if (patch.draw_rp == nullptr || patch.draw_old_rp == nullptr) {
    pictures::FreeRegPic(patch.draw_rp);
    pictures::FreeRegPic(patch.draw_old_rp);
    patch.draw_rp = new pictures::TRegPic("flek ");
    patch.draw_old_rp = new pictures::TRegPic("flek ");
  }
  pictures::TRegPic& rp = *switch_and_clear(patch.draw_rp, patch.draw_old_rp);
  rp.fog = fog;
  rp.vis = false;
  rp.watermode = false;
  rp.ignore_alpha = false;
  // With fog, or outside the view, the picture stays empty, but the change flag is still set from
  // the comparison with the old one.
  if (fog == 0 && pictures::rect_over_mvr(patch.rect))
    rp.add_(patch.draw_x, patch.draw_y, -34, kind_set(patch.typ), patch.snimek, nullptr);
  set_change_flag(rp, *patch.draw_old_rp);
}

// ---- Fog ----

void fleky_hex_je_nove_videt(std::int32_t hx, std::int32_t hy) { hex_fog_changed(hx, hy); }
void fleky_hex_upadl_do_fogu(std::int32_t hx, std::int32_t hy) { hex_fog_changed(hx, hy); }

// Unlike hex_fog_changed, this can also raise a patch's value, and it reads only the patch's own
// hex.
void fleky_reset_fog() {
  for (tflek& f : fleky)
    if (f.valid) f.fog = get_fog_for_flek(f);
}

// ---- Saved games ----

bool fleky_save_getfirst(world::tsaveloadflek& item) { return save_from(0, item); }
bool fleky_save_getnext(world::tsaveloadflek& item) { return save_from(iter + 1, item); }

std::vector<world::tsaveloadflek> fleky_save() {
  std::vector<world::tsaveloadflek> out;
  world::tsaveloadflek item;
  for (bool more = fleky_save_getfirst(item); more; more = fleky_save_getnext(item)) out.push_back(item);
  return out;
}

void fleky_load_storenew(const world::tsaveloadflek& item) {
  const std::int32_t sm = item.v[3], kind = item.v[4], fog = item.v[6];
  // Checked before create narrows the values to 8 bits, where a fog of 256 would turn into 0.
  if (sm < 0 || sm > 6 || kind < 1 || kind > 4 || fog < 0 || fog > 255) return;
  create(item.v[1], item.v[2], sm, kind, &item);
  // With marker at 12, a loaded number 40 moves it to 41 and the next new patch gets 42, so new
  // patches count as younger than loaded ones.
  if (marker <= item.v[0]) marker = item.v[0] + 1;
}

// ---- Choices ----

std::int32_t get_free_flek() {
  for (std::int32_t i = 0; i < kMaxFleky; ++i)
    if (!fleky[std::size_t(i)].valid) return i;
  return -1;
}

// One pass in which a later slot replaces the choice only if it is both older and at least as high
// in fog. After mark 5 with fog 0, mark 3 with fog 200 takes over, but mark 8 with fog 255 does
// not. The 64-bit start value leaves room for marker + 1.
std::int32_t get_tokill_flek() {
  std::int32_t choice = -1;
  std::int64_t best_mark = std::int64_t(marker) + 1;
  std::int32_t best_fog = 0;
  for (std::int32_t i = 0; i < kMaxFleky; ++i) {
    const tflek& f = fleky[std::size_t(i)];
    if (f.valid && f.mark < best_mark && f.fog >= best_fog) {
      choice = i;
      best_mark = f.mark;
      best_fog = f.fog;
    }
  }
  return choice;
}

bool hex_in_shape(std::int32_t hx, std::int32_t hy, const tflekshape& shape) {
  for (std::int32_t i = 0; i < shape.count; ++i)
    if (shape.points[std::size_t(i)].x == hx && shape.points[std::size_t(i)].y == hy) return true;
  return false;
}

std::int32_t find_flek_on(std::int32_t hx, std::int32_t hy) {
  for (; find_iter < kMaxFleky; ++find_iter) {
    const tflek& f = fleky[std::size_t(find_iter)];
    // The cursor moves past the hit, so a find in slot 7 makes the next call start at 8. After -1
    // it stays at the end until reset.
    if (f.valid && hex_in_shape(hx, hy, f.shape)) return find_iter++;
  }
  return -1;
}

std::int32_t find_old_flek_on(std::int32_t hx, std::int32_t hy) {
  const std::uint8_t count = hex_count(hx, hy);
  std::int32_t best = -1;
  find_iter = 0;
  for (std::uint8_t i = 0; i < count; ++i) {
    const std::int32_t k = find_flek_on(hx, hy);
    if (k < 0) {
      ZARN_ASSERT(false, kModule);
      break;
    }
    const tflek& f = fleky[std::size_t(k)];
    const tflek* b = best >= 0 ? &fleky[std::size_t(best)] : nullptr;
    // Here fog decides first and age only breaks ties: fog 200 with mark 9 is chosen over fog 0
    // with mark 3.
    if (b == nullptr || f.fog > b->fog || (f.fog == b->fog && f.mark < b->mark)) best = k;
  }
  return best;
}

void fleky_destroy(std::int32_t id) {
  if (id < 0 || id >= kMaxFleky || !fleky[std::size_t(id)].valid) {
    ZARN_ASSERT(false, kModule);
    return;
  }
  tflek& f = fleky[std::size_t(id)];
  // Needs the shape's points, so it must come before the count is set to 0.
  unreg_flek(f);
  f.valid = false;
  obj_draw_necojineho_opustilo_mapu(f.draw_rp, f.draw_old_rp);
  f.shape.count = 0;
}

}  // namespace drawing
