/*
 * Keeps each map object's sprite list for a frame and draws it into the map layer, and separately
 * paints overlays on a finished layer and takes them off again. A picture is emptied, filled
 * through add_, measured and drawn; draw leaves pixel totals that draw_spec reads, so it has to
 * run first. A backup collects rectangles while items are added, and Backup must copy them before
 * Paint touches the layer, or Undo would bring back overlay pixels. Both recycle their items,
 * which carry old contents until a ReCreate call overwrites them.
 */
#include "pictures/u_rp.h"

#include <algorithm>
#include <utility>

#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "pictures/textout.h"
#include "pictures/u_bresen.h"
#include "pictures/u_chlist.h"
#include "pictures/u_copy.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_drawutils.h"
#include "pictures/ugr.h"
#include "simulation/gameengine.h"
#include "world/u_map.h"

namespace pictures {

namespace {

constexpr const char* kModule = "U_rp";

// A failed consistency check naming the module; passed over when checks
// are off.
void check(bool ok, const std::string& text, int line) {
  // With checks off a failed check simply returns, so callers follow it with their own fallback,
  // such as returning false or skipping the rectangle.
  if (!ok && foundation::assertions_enabled.load(std::memory_order_relaxed))
    throw foundation::Exception(text + " (" + kModule + ", line " + std::to_string(line) + ")");
}

TRect frame_rect(const TPicSet* set, std::int32_t pid, std::int32_t x, std::int32_t y) {
  if (set == nullptr) return world::nilrect;
  const TPic* p = set->GetPic(pid);
  return p != nullptr ? p->get_rect(x, y) : world::nilrect;
}

// The fog half of a palette as a palette of its own (its first 256
// entries are what the blitters read).
const tpal* fog_half(const tpal& pal) {
  // One shared buffer serves every call: the result holds only until the next call, so it must be
  // used before another item's palette is chosen. Both halves get the fog colours.
  static tpal half;
  std::copy(pal.begin() + 256, pal.end(), half.begin());
  std::copy(pal.begin() + 256, pal.end(), half.begin() + 256);
  return &half;
}

// Held in a function so that it is built on first use, whichever source file's start-up code asks
// for it first.
TWaveDrawProc& wave_proc() {
  static TWaveDrawProc proc;
  return proc;
}

}  // namespace

TRegPicItemStorage PicItemStorage;
TRegBack* rb_addrect = nullptr;

// ---- Logs ---------------------------------------------------------------------------

void TRplog::dump_item(const void* obj) {
  // The cast relies on the TRegPic constructor being what registers entries here; any other type
  // entered in this log would be misread.
  foundation::DebugLog(foundation::LOG_PRMEM, Fname + ": " + static_cast<const TRegPic*>(obj)->Label());
}

void TBRplog::dump_item(const void* /*obj*/) { foundation::DebugLog(foundation::LOG_PRMEM, Fname + ": unknow item"); }

// The TRegPic constructor calls this, so the log is complete before any picture is, and a static
// picture is destroyed before the log it must leave.
TRplog& rplog() {
  static TRplog log;
  return log;
}

TBRplog& brplog() {
  static TBRplog log;
  return log;
}

// Backup items stay entered in brplog from construction to destruction, so those resting in the
// free store of a living TRegBack are dumped as well.
void u_rp_done() {
  PicItemStorage.Clear();
  rplog().dump();
  brplog().dump();
}

// ---- TRegPicItem --------------------------------------------------------------------

void TRegPicItem::ReCreate_(std::int32_t x_, std::int32_t y_, std::int32_t z_, const TPicSet* picset_,
                            std::int32_t pid_, const tpal* pal_) {
  x = x_;
  y = y_;
  z = z_;
  pic = nullptr;
  pid = pid_;
  picset = picset_;
  pal = pal_;
  rect = frame_rect(picset_, pid_, x_, y_);
  in_sel = false;
  pic_type = picset_ != nullptr ? picset_->typ : 0;
}

// The rectangle and type letter are left out because ReCreate_ derives them from fields that are
// compared.
bool TRegPicItem::compare(const TRegPicItem* other) const {
  check(other != nullptr, "TRegPicItem.compare: other = nil", __LINE__);
  if (other == nullptr) return false;
  return pic == other->pic && picset == other->picset && pid == other->pid && pal == other->pal && x == other->x &&
         y == other->y && z == other->z;
}

// Map position 1500 with the view origin at 1200 draws at layer position 300; the three methods
// below convert the same way.
void TRegPicItem::draw_pic(player layer, const tpal* p) const {
  if (picset) picset->draw_pic(layer, x - world::mvr.x, y - world::mvr.y, pid, p);
}

void TRegPicItem::draw_picz(player layer, const tpal* p) const {
  if (picset) picset->draw_picz(layer, x - world::mvr.x, y - world::mvr.y, pid, p, z);
}

void TRegPicItem::draw_picz_up(player layer, const tpal* p, std::int32_t mode, std::int32_t zadd) const {
  if (picset) picset->draw_picz_up(layer, x - world::mvr.x, y - world::mvr.y, pid, p, z, zadd, mode);
}

void TRegPicItem::draw_picz_v(player layer, const tpal* p, std::int32_t& dp, std::int32_t& ndp) const {
  if (picset) picset->draw_picz_v(layer, x - world::mvr.x, y - world::mvr.y, pid, p, z, dp, ndp);
}

// ---- TRegPicItemStorage -------------------------------------------------------------

std::unique_ptr<TRegPicItem> TRegPicItemStorage::GetFreeItem() {
  if (Flist.empty()) return std::make_unique<TRegPicItem>();
  std::unique_ptr<TRegPicItem> item = std::move(Flist.back());
  Flist.pop_back();
  return item;
}

void TRegPicItemStorage::StoreToFreeItem(std::unique_ptr<TRegPicItem> item) {
  if (item) Flist.push_back(std::move(item));
}

// ---- TRegPic ------------------------------------------------------------------------

TRegPic::TRegPic(const void* /*owner*/, std::string_view name) : Fname(name.substr(0, 100)) {
  rplog().reg(this);
}

TRegPic::~TRegPic() {
  clear_list();
  rplog().unreg(this);
}

// Starts a refill. The vector keeps its capacity, so adding as many items again does not allocate.
// ignore_alpha is reset and must be set again afterwards if wanted; fog, vis, invis and the old
// rectangle stay.
void TRegPic::clear_list() {
  for (auto& it : pic_list) PicItemStorage.StoreToFreeItem(std::move(it));
  pic_list.clear();
  flag = true;
  Fchanged = true;
  ignore_alpha = false;
}

// Does not mark the picture changed itself: the rectangle is recomputed because clear_list did so.
// Fill the list after clear_list and before the first get_rect.
void TRegPic::add_(std::int32_t x, std::int32_t y, std::int32_t z, const TPicSet* picset, std::int32_t pid,
                   const tpal* pal) {
  if (picset == nullptr || !picset->ready) return;
  if (picset->typ == 'S' && !EngineOptions.Shadows) return;
  std::unique_ptr<TRegPicItem> it = PicItemStorage.GetFreeItem();
  it->ReCreate_(x, y, z, picset, pid, pal);
  pic_list.push_back(std::move(it));
}

// An empty list leaves both rectangles at blankrect. Items hidden by ignore_alpha do not widen
// them, so that flag has to be settled before this runs.
void TRegPic::calc_list() {
  Flist_rect = world::blankrect;
  Fsel_rect = world::blankrect;
  for (const auto& it : pic_list) {
    if (ignore_alpha && it->pic_type == 'A') continue;
    Flist_rect = joinrects(Flist_rect, it->rect);
    if (it->in_sel) Fsel_rect = joinrects(Fsel_rect, it->rect);
  }
  Fchanged = false;
  Fupdatetick = simulation::tick;
}

TRect TRegPic::get_rect() {
  if (Fchanged) calc_list();
  return joinrects(Flist_rect, Fold_rect);
}

// Copies the cached rectangle, so rp must have been measured by get_rect or calc_list after its
// last refill. Taking the item rectangle alone keeps still older positions from piling up. With rp
// at {100,100,140,140} and this picture's items at {110,100,150,140}, get_rect gives
// {100,100,150,140}.
void TRegPic::expand_by_old(const TRegPic& rp) { Fold_rect = rp.Flist_rect; }

bool TRegPic::compare(const TRegPic* other) const {
  check(other != nullptr, "TRegPic.compare: other = nil", __LINE__);
  if (other == nullptr) return false;
  // Equal sizes are established first, which keeps the index below valid for both lists. Items are
  // matched by position, so the same items in another order count as different, as the drawing
  // order would be.
  if (pic_list.size() != other->pic_list.size() || fog != other->fog || vis != other->vis || invis != other->invis)
    return false;
  for (std::size_t i = 0; i < pic_list.size(); ++i) {
    const TRegPicItem& a = *pic_list[i];
    const TRegPicItem& b = *other->pic_list[i];
    if (ignore_alpha && a.pic_type == 'A' && b.pic_type == 'A') continue;
    if (!a.compare(&b)) return false;
  }
  return true;
}

bool TRegPic::item_palette(const TRegPicItem& it, const tpal*& p) {
  p = nullptr;
  if (fog > 2) {
    check(false, "TRegPic: unknown fog " + std::to_string(fog), __LINE__);
    return false;
  }
  // An item with its own palette is drawn in every fog state. One without is dropped under black
  // fog, and under fog 1 when it is an A or S item; otherwise true comes back with p left null.
  if (it.pal != nullptr) {
    p = fog == 0 ? it.pal : fog == 1 ? fog_half(*it.pal) : blackpal;
    return true;
  }
  if (fog == 2) return false;
  if (fog == 1 && (it.pic_type == 'A' || it.pic_type == 'S')) return false;
  return true;
}

void TRegPic::draw(player layer_) {
  // Written on every draw so that the setting left by the previously drawn picture does not carry
  // over.
  u_pic2::watermode = watermode;
  Fdp = Fndp = 0;
  for (const auto& it : pic_list) {
    if (ignore_alpha && it->pic_type == 'A') continue;
    const tpal* p = nullptr;
    if (!item_palette(*it, p)) continue;
    // Tested before vis, so a Z item without depth adds nothing to the totals draw_spec uses.
    if (it->z == -1) {
      it->draw_pic(layer_, p);
    } else if (vis && it->pic_type == 'Z') {
      std::int32_t dp = 0, ndp = 0;
      it->draw_picz_v(layer_, p, dp, ndp);
      Fdp += dp;
      Fndp += ndp;
    } else {
      it->draw_picz(layer_, p);
    }
  }
}

void TRegPic::draw_spec(player layer_, std::int32_t zadd) {
  for (const auto& it : pic_list) {
    const tpal* p = nullptr;
    if (!item_palette(*it, p)) continue;
    const bool z_item = it->pic_type == 'Z' && it->z > 0;
    // The totals cover the whole picture, so all its Z items get the silhouette or none does. With
    // Fdp = 30 and Fndp = 70, 60 < 70 draws it; with Fdp = 40, 80 < 70 fails. The product is
    // 64-bit so that doubling cannot overflow.
    if (vis && z_item && 2 * std::int64_t(Fdp) < Fndp) it->draw_picz_up(layer_, p, 2, zadd);
    if (invis > 0 && z_item) it->draw_picz_up(layer_, p, invis, zadd);
  }
}

// ---- TRegBackItem -------------------------------------------------------------------

TRegBackItem::TRegBackItem() { brplog().reg(this); }

TRegBackItem::~TRegBackItem() { brplog().unreg(this); }

// Clears what the previous use left, so each ReCreate method sets only the fields its type needs.
// The item stays in the log throughout.
void TRegBackItem::reset(TPaintType type) {
  x = y = z = x1 = y1 = z1 = pid = 0;
  pic = nullptr;
  pal = nullptr;
  rect = world::nilrect;
  color = 0;
  draw_data = nullptr;
  draw_text.clear();
  Paint_type = type;
}

void TRegBackItem::picture(TPaintType type, std::int32_t x_, std::int32_t y_, std::int32_t z_, const TPicSet* pic_,
                           std::int32_t pid_, const tpal* pal_) {
  reset(type);
  x = x_;
  y = y_;
  z = z_;
  pic = pic_;
  pid = pid_;
  pal = pal_;
  rect = frame_rect(pic_, pid_, x_, y_);
}

void TRegBackItem::ReCreate_pic(std::int32_t x_, std::int32_t y_, const TPicSet* pic_, std::int32_t pid_,
                                const tpal* pal_) {
  picture(TPaintType::m_pic, x_, y_, 0, pic_, pid_, pal_);
}

void TRegBackItem::ReCreate_pic_tr(std::int32_t x_, std::int32_t y_, const TPicSet* pic_, std::int32_t pid_) {
  picture(TPaintType::m_pic_tr, x_, y_, 0, pic_, pid_, nullptr);
}

void TRegBackItem::ReCreate_pich(std::int32_t x_, std::int32_t y_, const TPicSet* pic_, std::int32_t pid_,
                                 const tpal* pal_) {
  picture(TPaintType::m_pich, x_, y_, 0, pic_, pid_, pal_);
}

void TRegBackItem::ReCreate_picz(std::int32_t x_, std::int32_t y_, std::int32_t z_, const TPicSet* pic_,
                                 std::int32_t pid_, const tpal* pal_) {
  picture(TPaintType::m_picz, x_, y_, z_, pic_, pid_, pal_);
}

void TRegBackItem::ReCreate_Pixel(std::int32_t x_, std::int32_t y_, std::uint16_t color_) {
  reset(TPaintType::m_pixel);
  x = x_;
  y = y_;
  color = color_;
  // Right and bottom edges are exclusive, so a single pixel needs the + 1.
  rect = {x_, y_, x_ + 1, y_ + 1};
}

void TRegBackItem::ReCreate_Line(std::int32_t x0, std::int32_t y0, std::int32_t x1_, std::int32_t y1_,
                                 std::uint16_t color_) {
  reset(TPaintType::m_line);
  x = x0;
  y = y0;
  x1 = x1_;
  y1 = y1_;
  color = color_;
  // Endpoints may come in any order: (10,5) to (4,9) gives {4,5,11,10}. Add uses this box only to
  // reject lines off the layer; the recorded rectangles come from the line tracer.
  rect = {std::min(x0, x1_), std::min(y0, y1_), std::max(x0, x1_) + 1, std::max(y0, y1_) + 1};
}

// The caller's rectangle must cover all that the installed wave routine draws, because Undo
// restores only recorded rectangles.
void TRegBackItem::ReCreate_Wave(std::int32_t i, const TRect& rect_) {
  reset(TPaintType::m_wave);
  x = i;
  rect = rect_;
}

void TRegBackItem::ReCreate_Text(std::int32_t x_, std::int32_t y_, std::uint16_t color_, std::u16string_view text,
                                 std::int32_t /*align*/) {
  reset(TPaintType::m_text);
  color = color_;
  draw_text.assign(text);
  rect = get_text_rect(x_, y_, text);
  expand_rect(rect, 2);
  // Position and rectangle move by the same truncated halves and so stay together: w = 45 and h =
  // 15 shift both by 22 and 7.
  const std::int32_t w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
  x = x_ - w / 2;
  y = y_ - h / 2;
  translate_topoint2(rect, -(w / 2), -(h / 2));
}

// ---- TRegBack -----------------------------------------------------------------------

TRegBack::TRegBack() {
  Fitem_list.reserve(kRegBackItems);
  Ffreeitem_list.reserve(kRegBackItems);
  // Sized once and never shrunk; Fnrect tells how many entries are in use, and those beyond it are
  // stale.
  Frect_list.resize(kRegBackRects);
  Clear();
}

TRegBack::~TRegBack() {
  // Moves the items in use to the free store first, so that the count added next includes them.
  Clear();
  FBackItemDestroyed += std::int32_t(Ffreeitem_list.size());
  Ffreeitem_list.clear();
  kill_layer(Fbackup_layer);
  // Keeps the module's add_rect from reaching a destroyed backup.
  if (rb_addrect == this) rb_addrect = nullptr;
}

void TRegBack::SetLayer(player layer_) {
  Fanim_layer = layer_;
  Fclip_rect = layer_ != nullptr ? TRect{0, 0, layer_->dx, layer_->dy} : world::nilrect;
  if (layer_ == nullptr) return;
  if (Fbackup_layer != nullptr && (Fbackup_layer->dx != layer_->dx || Fbackup_layer->dy != layer_->dy)) {
    kill_layer(Fbackup_layer);
    // The recorded rectangles belong to the old size and their saved pixels are gone, so nothing
    // may be left for Undo to copy. Undo therefore has to come before a change of layer size.
    Clear();
  }
  if (Fbackup_layer == nullptr) Fbackup_layer = create_layer(layer_->dx, layer_->dy, "RegBack: backup layer");
}

void TRegBack::Clear() {
  Frect = world::blankrect;
  Fnrect = 0;
  for (auto& it : Fitem_list) StoreToFreeItem(std::move(it));
  Fitem_list.clear();
}

std::unique_ptr<TRegBackItem> TRegBack::GetFreeItem() {
  if (Ffreeitem_list.empty()) {
    ++FBackItemCreated;
    return std::make_unique<TRegBackItem>();
  }
  std::unique_ptr<TRegBackItem> item = std::move(Ffreeitem_list.back());
  Ffreeitem_list.pop_back();
  return item;
}

void TRegBack::StoreToFreeItem(std::unique_ptr<TRegBackItem> item) {
  if (!item) return;
  if (std::int32_t(Ffreeitem_list.size()) >= kRegBackItems) {
    ++FBackItemDestroyed;
    return;  // freed here
  }
  Ffreeitem_list.push_back(std::move(item));
}

bool TRegBack::add_rect(TRect rect) {
  if (!rect_over_rect(rect, Fclip_rect)) return false;
  // Cutting before merging keeps every recorded rectangle inside the layer, since a union of two
  // cut rectangles stays inside too. Backup and Undo check for this.
  croptorect(rect, Fclip_rect);
  for (std::int32_t i = 0; i < Fnrect; ++i) {
    TRect joined;
    // {0,0,10,10} and {10,0,20,10} become {0,0,20,10}. The grown rectangle is not tried against
    // the others, so recorded rectangles may overlap.
    if (joinrects2(Frect_list[std::size_t(i)], rect, joined)) {
      Frect_list[std::size_t(i)] = joined;
      Frect = joinrects(Frect, joined);
      return true;
    }
  }
  // Reached only when nothing merged, so a full list still accepts rectangles that join a recorded
  // one.
  if (Fnrect >= kRegBackRects) return false;
  Frect_list[std::size_t(Fnrect++)] = rect;
  Frect = joinrects(Frect, rect);
  return true;
}

void TRegBack::Add(std::unique_ptr<TRegBackItem> item) {
  if (!item) return;
  if (std::int32_t(Fitem_list.size()) >= kRegBackItems || !rect_over_rect(item->rect, Fclip_rect)) {
    StoreToFreeItem(std::move(item));
    return;
  }
  bool ok = false;
  switch (item->Paint_type) {
    case TPaintType::m_pic:
    case TPaintType::m_pic_tr:
    case TPaintType::m_pich:
    case TPaintType::m_picz:
    case TPaintType::m_pixel:
    case TPaintType::m_wave:
    case TPaintType::m_text:
      ok = add_rect(item->rect);
      break;
    case TPaintType::m_line: {
      // The callback captures nothing and goes through the module's add_rect, so the target must
      // be set before tracing. A diagonal from (0,0) to (99,99) has a box of 10,000 pixels for
      // some 100 on the line, hence rectangles from the tracer instead of the box.
      rb_addrect = this;
      ok = bresen_line2(Fanim_layer, item->x, item->y, item->x1, item->y1, item->color, 1, Fclip_rect, false,
                        [](const TRect& r) { return pictures::add_rect(r); });
      break;
    }
    case TPaintType::m_rect:
    case TPaintType::m_empty:
      check(false, "TRegBack.Add: unexpected item", __LINE__);
      break;
  }
  if (ok)
    Fitem_list.push_back(std::move(item));
  else
    StoreToFreeItem(std::move(item));
}

// Copies all rectangles before anything is painted, so overlapping ones hold the same pixels and
// Undo may restore them in any order.
void TRegBack::Backup() {
  for (std::int32_t i = 0; i < Fnrect; ++i) {
    const TRect& r = Frect_list[std::size_t(i)];
    const bool inside = rect_in_rect(r, Fclip_rect);
    check(inside, "TRegBack.Backup: rectangle outside the layer", __LINE__);
    if (!inside || Fanim_layer == nullptr || Fbackup_layer == nullptr) continue;
    paste_layer2layer_rect(r, Fanim_layer, r, Fbackup_layer);
    chlist_add(r);
  }
}

void TRegBack::paint_item(const TRegBackItem& it) {
  player l = Fanim_layer;
  // The frame is looked up again at paint time; an item whose set or frame is missing paints
  // nothing.
  auto frame = [&]() -> const TPic* { return it.pic != nullptr ? it.pic->GetPic(it.pid) : nullptr; };
  switch (it.Paint_type) {
    case TPaintType::m_pic:
      if (const TPic* p = frame()) p->draw_pic(l, it.x, it.y, it.pal);
      return;
    case TPaintType::m_pic_tr:
      if (const TPic* p = frame()) p->draw_pic_tr(l, it.x, it.y);
      return;
    case TPaintType::m_pich:
      if (const TPic* p = frame()) p->draw_pichalf(l, it.x, it.y, it.pal);
      return;
    case TPaintType::m_picz:
      if (const TPic* p = frame()) p->draw_picz(l, it.x, it.y, it.pal, it.z);
      return;
    case TPaintType::m_pixel:
      layer_setpixel(l, it.x, it.y, it.color);
      return;
    case TPaintType::m_line:
      bresen_line2(l, it.x, it.y, it.x1, it.y1, it.color, 1, TRect{0, 0, l->dx, l->dy}, true, {});
      return;
    case TPaintType::m_wave:
      rp_water_draw_vlnka(l, it.x);
      return;
    case TPaintType::m_text:
      layer_faderect(l, it.rect);
      layer_textout(l, it.x, it.y, false, it.color, it.draw_text);
      return;
    case TPaintType::m_rect:
    case TPaintType::m_empty:
      check(false, "TRegBack.Paint: unexpected item", __LINE__);
      return;
  }
}

void TRegBack::Paint() {
  if (Fanim_layer == nullptr) return;
  // Items are painted in the order added, so later ones cover earlier ones.
  for (const auto& it : Fitem_list) paint_item(*it);
}

void TRegBack::Undo() {
  for (std::int32_t i = 0; i < Fnrect; ++i) {
    const TRect& r = Frect_list[std::size_t(i)];
    const bool inside = rect_in_rect(r, Fclip_rect);
    check(inside, "TRegBack.Undo: rectangle outside the layer", __LINE__);
    if (!inside || Fanim_layer == nullptr || Fbackup_layer == nullptr) continue;
    paste_layer2layer_rect(r, Fbackup_layer, r, Fanim_layer);
    // The pixels go back where they were saved; only the rectangle reported as changed follows the
    // scroll. A shift of (5,-3) reports {10,10,20,20} as {15,7,25,17}.
    TRect changed = r;
    if (draw_scroll) translate_topoint2(changed, draw_scroll_x, draw_scroll_y);
    chlist_add(changed);
  }
}

bool add_rect(const TRect& rect) { return rb_addrect != nullptr && rb_addrect->add_rect(rect); }

void rp_set_water_draw_vlnka(TWaveDrawProc proc) { wave_proc() = std::move(proc); }

void rp_water_draw_vlnka(player layer, std::int32_t i) {
  // Calling an empty std::function would throw, hence the test.
  if (wave_proc()) wave_proc()(layer, i);
}

}  // namespace pictures
