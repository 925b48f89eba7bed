/*
 * Loads picture sets and palettes from game files and draws single pictures of a set into a layer.
 * A TPicSet reads an optional fst table first, since load_picfile hands its entries to the picture
 * reader, and then keeps one TPic per frame behind a placeholder in slot 0. The set's draw calls
 * find the picture through GetPic, which resolves a frame reference, and that TPic picks the
 * blitter by its typ. Damaged files are logged and noted in fault, while wrong calls go to
 * check_failed. Live sets are listed in one log, and u_pic2::watermode is shared by all sets.
 */
#include "pictures/u_pic2.h"

#include <algorithm>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pakhelpers.h"
#include "foundation/pdebug.h"
#include "foundation/u_prmem.h"
#include "foundation/ucolutils.h"
#include "pictures/u_copy.h"
#include "pictures/u_picdraw.h"
#include "pictures/upalreg.h"

namespace pictures {

namespace u_pic2 {
// Kept in its own namespace because pictures::watermode already exists; the two flags are
// independent, and TPic reads only this one.
bool watermode = false;
}  // namespace u_pic2

namespace {

constexpr const char* kModule = "U_pic2";

// A consistency check that failed: raised while assertions are on, else
// the caller goes on without drawing.
void check_failed(const std::string& text, int line) {
  if (foundation::assertions_enabled.load(std::memory_order_relaxed))
    throw foundation::Exception(text + " (" + kModule + ", line " + std::to_string(line) + ")");
}

std::string cut60(std::string_view s) { return std::string(s.substr(0, 60)); }

// Holds the sets between their constructor and destructor. A set that has not loaded a picture
// file yet is dumped under whatever Fname it has so far.
class TPSlog : public foundation::TObjLog {
 public:
  TPSlog() : TObjLog("TPicSet", 0) {}

 protected:
  void dump_item(const void* obj) override {
    foundation::DebugLog(foundation::LOG_PRMEM, Fname + ": " + static_cast<const TPicSet*>(obj)->Fname);
  }
};

// Built on first use, so a set constructed during static initialisation already finds a working
// log.
TPSlog& pslog() {
  static TPSlog log;
  return log;
}

void log_damaged(std::string_view what, std::string_view name, const std::string& fault) {
  foundation::DebugLog(foundation::LOG_GRERROR,
                       std::string(what) + ": file \"" + std::string(name) + "\" is damaged: " + fault);
}

// Arguments every blitter shares.
struct TTarget {
  std::uint16_t* surface;
  std::int32_t pitch, zpitch;
  TBlitWindow w;
};
// Dereferences the layer, so callers test dest first. The clip is read afresh for every picture,
// which lets callers change it between two draws.
TTarget target_of(const tlayer& l) { return {l.surface, l.pitch, l.zpitch, blit_window(l)}; }

}  // namespace

// ---- TPic ----

void TPic::readpic(const TGmFrame& f, bool skip) {
  // With skip the geometry is kept but the stream stays empty and size becomes 0, which suits a
  // frame that only refers to another. frame is reset here, so a reference has to be set after
  // this call.
  frame = 0;
  ox = f.ox;
  oy = f.oy;
  dx = f.dx;
  dy = f.dy;
  spec_.clear();
  data_.clear();
  if (!skip) {
    spec_ = f.spec;
    data_ = f.data;
  }
  size = std::int32_t(data_.size());
  ready = true;
}

// Walks the stream: a byte with the top bit set is followed by a 16-bit colour, low byte first,
// and any other byte stands alone. Each colour goes from 565 to 555 by dropping the lowest green
// bit: 0x07E0 becomes 0x03E0 and 0xFFFF becomes 0x7FFF. A second run would shift the colours
// again, so it may happen only once per stream.
void TPic::cnv_alpha() {
  for (std::size_t i = 0; i < data_.size(); ++i) {
    if (!(data_[i] & 0x80)) continue;
    // A colour cut off by the end of the stream is left unchanged.
    if (i + 2 >= data_.size()) break;
    const std::uint16_t c = std::uint16_t(data_[i + 1] | data_[i + 2] << 8);
    const std::uint16_t n = std::uint16_t((c & 31) | ((c & 0xFFC0) >> 1));
    data_[i + 1] = std::uint8_t(n);
    data_[i + 2] = std::uint8_t(n >> 8);
    i += 2;
  }
}

std::string TPic::get_ident() const { return (owner ? owner->Fname : std::string()) + "[unknow]"; }

TRect TPic::get_rect(std::int32_t x, std::int32_t y) const {
  return {x + ox, y + oy, x + ox + dx, y + oy + dy};
}

// Reads two signed 16-bit values, low byte first, and moves p past them: FE FF 03 00 gives x = -2,
// y = 3. p must be null or point into this picture's spec data; null gives zeros and stays null.
void TPic::read_oxoy(const std::uint8_t*& p, std::int16_t& x, std::int16_t& y) const {
  x = y = 0;
  if (!p) return;
  const std::uint8_t* end = get_spec() + get_spec_size();
  if (end - p < 4) {
    check_failed(get_ident() + " maly pocet kulicek", __LINE__);
    // Parking p at the end makes every further read fail the same length test instead of running
    // past the data.
    p = end;
    return;
  }
  x = std::int16_t(p[0] | p[1] << 8);
  y = std::int16_t(p[2] | p[3] << 8);
  p += 4;
}

// Works as read_oxoy does, with a third value, so each record takes 6 bytes.
void TPic::read_oxoyoz(const std::uint8_t*& p, std::int16_t& x, std::int16_t& y, std::int16_t& z) const {
  x = y = z = 0;
  if (!p) return;
  const std::uint8_t* end = get_spec() + get_spec_size();
  if (end - p < 6) {
    check_failed(get_ident() + " maly pocet kulicek", __LINE__);
    p = end;
    return;
  }
  x = std::int16_t(p[0] | p[1] << 8);
  y = std::int16_t(p[2] | p[3] << 8);
  z = std::int16_t(p[4] | p[5] << 8);
  p += 6;
}

// Steps over one record of read_oxoy's size under the same length test, so both can be mixed on
// one cursor; a 6-byte record needs read_oxoyoz.
void TPic::skip_oxoy(const std::uint8_t*& p) const {
  if (!p) return;
  const std::uint8_t* end = get_spec() + get_spec_size();
  if (end - p < 4) {
    check_failed(get_ident() + " maly pocet kulicek", __LINE__);
    p = end;
    return;
  }
  p += 4;
}

// An indexed picture without a palette is silently not drawn, whereas an unknown typ is a failed
// check. Pictures of typ T are not handled here; their stream belongs to draw_pic_tr.
void TPic::draw_pic(player dest, std::int32_t x, std::int32_t y, const tpal* pal) const {
  if (!ready) return;
  if (!dest) return check_failed("TPic.draw_pic: dest_layer=nil!", __LINE__);
  if (dest->float_begin) return check_failed("TPic.draw_pic: dest_layer is float!", __LINE__);
  const TTarget t = target_of(*dest);
  const bool f565 = foundation::PixForm565;
  const std::uint8_t* d = data();
  switch (typ) {
    case 'A':
      (f565 ? draw_a2_565 : draw_a2_555)(d, size, t.surface, t.pitch, x, y, dx, dy, ox, oy, t.w.wx1, t.w.wy1,
                                         t.w.wdx, t.w.wdy);
      return;
    case 'E':
      if (!pal) return;
      (f565 ? draw_e_565 : draw_e_555)(d, size, t.surface, t.pitch, *pal, x, y, dx, dy, ox, oy, t.w.wx1, t.w.wy1,
                                       t.w.wdx, t.w.wdy);
      return;
    case 'S':
      (f565 ? draw_s2_565 : draw_s2_555)(d, size, t.surface, t.pitch, x, y, dx, dy, ox, oy, t.w.wx1, t.w.wy1,
                                         t.w.wdx, t.w.wdy);
      return;
    case 'X':
      if (!pal) return;
      draw_x2(d, size, t.surface, t.pitch, *pal, x, y, dx, dy, ox, oy, t.w.wx1, t.w.wy1, t.w.wdx, t.w.wdy);
      return;
    default:
      return check_failed(std::string("TPic.draw_pic: unknow typ=") + typ, __LINE__);
  }
}

void TPic::draw_pichalf(player dest, std::int32_t x, std::int32_t y, const tpal* pal) const {
  if (!ready) return;
  if (!dest) return check_failed("TPic.draw_pichalf: dest_layer=nil!", __LINE__);
  if (dest->float_begin) return check_failed("TPic.draw_pichalf: dest_layer is float!", __LINE__);
  // Unlike draw_pic, a missing palette counts as a failed check here.
  if (!pal) return check_failed("TPic.draw_pichalf: pal=nil!", __LINE__);
  if (typ != 'X') return check_failed(std::string("TPic.draw_pichalf: unknow typ=") + typ, __LINE__);
  const TTarget t = target_of(*dest);
  (foundation::PixForm565 ? draw_x2half565 : draw_x2half555)(data(), size, t.surface, t.pitch, *pal, x, y, dx, dy,
                                                             ox, oy, t.w.wx1, t.w.wy1, t.w.wdx, t.w.wdy);
}

void TPic::draw_picz(player dest, std::int32_t x, std::int32_t y, const tpal* pal, std::int32_t zoff) const {
  if (!ready) return;
  if (!dest) return check_failed("TPic.draw_picz: dest_layer=nil!", __LINE__);
  if (dest->zpitch == 0) return check_failed("TPic.draw_picz: dest_layer no zbuffer", __LINE__);
  const bool nowrite = zoff < 0;
  // The sign selects the blitter and the magnitude is the depth: -300 gives nowrite with z = 300.
  // The 64-bit step keeps the negation of the lowest 32-bit value from overflowing.
  const std::uint16_t z = std::uint16_t(nowrite ? -std::int64_t(zoff) : zoff);
  const TTarget t = target_of(*dest);
  const bool f565 = foundation::PixForm565;
  const std::uint8_t* d = data();
  // A floating layer needs blitters that take its origin and size for wrapping. They get the
  // magnitude of zoff only, so neither nowrite nor the water flag changes anything here.
  if (dest->float_begin) {
    switch (typ) {
      case 'S':
        draw_zs_float(d, size, t.surface, t.pitch, t.zpitch, x, y, dx, dy, ox, oy, t.w.wx1, t.w.wy1, t.w.wdx,
                      t.w.wdy, z, dest->x, dest->y, dest->dx, dest->dy);
        return;
      case 'Z':
        if (!pal) return;
        draw_z_float(d, size, t.surface, t.pitch, t.zpitch, *pal, x, y, dx, dy, ox, oy, t.w.wx1, t.w.wy1, t.w.wdx,
                     t.w.wdy, z, dest->x, dest->y, dest->dx, dest->dy);
        return;
      default:
        return check_failed(std::string("TPic.draw_picz:  float mode, unknow typ=") + typ, __LINE__);
    }
  }
  switch (typ) {
    case 'A':
      if (nowrite)
        (f565 ? draw_a2_565_zed2 : draw_a2_555_zed2)(d, size, t.surface, t.pitch, t.zpitch, x, y, dx, dy, ox, oy,
                                                     t.w.wx1, t.w.wy1, t.w.wdx, t.w.wdy, z);
      else
        (f565 ? draw_a2_565_zed : draw_a2_555_zed)(d, size, t.surface, t.pitch, t.zpitch, x, y, dx, dy, ox, oy,
                                                   t.w.wx1, t.w.wy1, t.w.wdx, t.w.wdy, z);
      return;
    case 'S':
      (f565 ? draw_zs_565 : draw_zs_555)(d, size, t.surface, t.pitch, t.zpitch, x, y, dx, dy, ox, oy, t.w.wx1,
                                         t.w.wy1, t.w.wdx, t.w.wdy, z);
      return;
    case 'X':
      // draw_x2 receives neither zpitch nor z, so depth plays no part for this typ.
      if (!pal) return;
      draw_x2(d, size, t.surface, t.pitch, *pal, x, y, dx, dy, ox, oy, t.w.wx1, t.w.wy1, t.w.wdx, t.w.wdy);
      return;
    case 'Z':
      // A negative zoff wins over the water flag: draw_z_alpha is chosen only when zoff is 0 or
      // more.
      if (!pal) return;
      (nowrite ? draw_z_nowrite_z : u_pic2::watermode ? draw_z_alpha : draw_z)(d, size, t.surface, t.pitch, t.zpitch, *pal,
                                                                      x, y, dx, dy, ox, oy, t.w.wx1, t.w.wy1,
                                                                      t.w.wdx, t.w.wdy, z);
      return;
    default:
      return check_failed(std::string("TPic.draw_picz: no float, unknow typ=") + typ, __LINE__);
  }
}

void TPic::draw_picz_up(player dest, std::int32_t x, std::int32_t y, const tpal* pal, std::int32_t zoff,
                        std::int32_t zadd, std::int32_t mode) const {
  if (!ready) return;
  if (!dest) return check_failed("TPic.draw_piczup: dest_layer=nil!", __LINE__);
  if (dest->zpitch == 0) return check_failed("TPic.draw_piczup: dest_layer no zbuffer", __LINE__);
  if (dest->float_begin) return check_failed("TPic.draw_piczup: dest_layer is float!", __LINE__);
  if (typ != 'Z') return check_failed(std::string("TPic.draw_picup: unknow typ=") + typ, __LINE__);
  // One pointer type serves the three blitters because their parameter lists are identical; a new
  // mode needs a blitter of the same signature.
  decltype(&draw_z_up_50) blit = nullptr;
  switch (mode) {
    case 1: blit = draw_z_up_75; break;
    case 2: blit = draw_z_up_50; break;
    case 3: blit = draw_z_up_25; break;
    // Leaves before the palette test, so this mode draws nothing with or without a palette.
    case 4: return;
    default: return check_failed("TPic.draw_picup: unknow mode=" + std::to_string(mode), __LINE__);
  }
  if (!pal) return;
  const TTarget t = target_of(*dest);
  blit(data(), size, t.surface, t.pitch, t.zpitch, *pal, x, y, dx, dy, ox, oy, t.w.wx1, t.w.wy1, t.w.wdx, t.w.wdy,
       std::uint16_t(zoff), std::uint16_t(zadd));
}

void TPic::draw_picz_v(player dest, std::int32_t x, std::int32_t y, const tpal* pal, std::int32_t zoff,
                       std::int32_t& dp, std::int32_t& ndp) const {
  if (!ready) return;
  if (!dest) return check_failed("TPic.draw_picz_v: dest_layer=nil!", __LINE__);
  if (dest->zpitch == 0) return check_failed("TPic.draw_picz_v: dest_layer no zbuffer", __LINE__);
  if (dest->float_begin) return check_failed("TPic.draw_picz_v: dest_layer is float!", __LINE__);
  if (!pal) return check_failed("TPic.draw_picz_v: pal=nil!", __LINE__);
  // Zeroed before the typ test, so a picture of another typ reports 0 and 0 when assertions are
  // off. The earlier returns leave the caller's counters untouched.
  dp = 0;
  ndp = 0;
  if (typ != 'Z') return check_failed(std::string("TPic.draw_picz_v: unknow typ=") + typ, __LINE__);
  const TTarget t = target_of(*dest);
  draw_z_alpha_dp(data(), size, t.surface, t.pitch, t.zpitch, *pal, x, y, dx, dy, ox, oy, t.w.wx1, t.w.wy1, t.w.wdx,
                  t.w.wdy, std::uint16_t(zoff), &dp, &ndp);
}

void TPic::draw_picz_fastgrass(player dest, std::int32_t x, std::int32_t y, const tpal* pal,
                               std::int32_t zoff) const {
  if (!ready) return;
  // This lasts beyond the call: later draw_picz calls on any set draw without water until
  // TPICSET__setwatermode turns it on again. It happens even when the next test ends the call.
  u_pic2::watermode = false;
  if (!dest || dest->zpitch == 0 || !pal) return;
  const TTarget t = target_of(*dest);
  // The stream goes straight to the Z blitter without a look at typ, so callers must use this on Z
  // pictures only.
  draw_z_float(data(), size, t.surface, t.pitch, t.zpitch, *pal, x, y, dx, dy, ox, oy, t.w.wx1, t.w.wy1, t.w.wdx,
               t.w.wdy, std::uint16_t(zoff), dest->x, dest->y, dest->dx, dest->dy);
}

// Draws a picture whose words are not colours but positions in a copy of the background under it,
// so each drawn pixel shows another background pixel. The visible part of the layer is first
// copied into the owner's buffer, then the stream is decoded row by row.
void TPic::draw_pic_tr(player dest, std::int32_t x, std::int32_t y) const {
  if (!ready) return;
  if (!dest) return check_failed("TPic.draw_pic: dest_layer=nil!", __LINE__);
  if (dest->float_begin) return check_failed("TPic.draw_pic: dest_layer is float!", __LINE__);
  const TRect r = get_rect(x, y);
  const TBlitWindow w = blit_window(*dest);
  const TRect cut{std::max(r.Left, std::int32_t(w.wx1)), std::max(r.Top, std::int32_t(w.wy1)),
                  std::min(r.Right, std::int32_t(w.wx1) + w.wdx), std::min(r.Bottom, std::int32_t(w.wy1) + w.wdy)};
  if (cut.Left >= cut.Right || cut.Top >= cut.Bottom) return;
  const std::int64_t cw = cut.Right - cut.Left, ch = cut.Bottom - cut.Top;
  // tr_size counts bytes and tr_buffer counts words: a visible part of 40 by 30 pixels needs 2400
  // of the one and 1200 of the other.
  if (!owner || 2 * cw * ch > owner->tr_size || std::int64_t(owner->tr_buffer.size()) < cw * ch)
    return check_failed("draw_tr: small buffer!", __LINE__);
  const std::uint8_t* d = data();
  // The stream opens with one 4-byte offset per row; this makes sure the whole table is there
  // before a row's entry is read.
  if (!d || std::int64_t(size) < 4 * std::int64_t(dy)) return;
  // The cast is needed because the method sees its owner as const. The buffer is scratch space
  // shared by all pictures of the set, and its contents matter only until this call returns.
  std::uint16_t* back = const_cast<TPicSet*>(owner)->tr_buffer.data();
  // The copy must be complete before the first pixel is written, otherwise later pixels would pick
  // up ones already changed.
  paste_layer2linear_mancliprect(dest, cut, back);
  const std::int64_t area = cw * ch;
  const std::int32_t left = cut.Left - r.Left, right = cut.Right - r.Left;
  for (std::int32_t row = cut.Top - r.Top; row < cut.Bottom - r.Top; ++row) {
    const std::uint8_t* e = d + 4 * row;
    // Read as a signed value from the start of the stream, low byte first; a negative offset marks
    // a row with nothing to draw.
    const std::int64_t off = std::int32_t(std::uint32_t(e[0]) | std::uint32_t(e[1]) << 8 |
                                          std::uint32_t(e[2]) << 16 | std::uint32_t(e[3]) << 24);
    if (off < 0) continue;
    // Points at the picture's own left edge, which may lie outside the clip, so it may be written
    // through only for columns from left up to right.
    std::uint16_t* line = dest->line(r.Top + row) + r.Left;
    std::int32_t col = 0;
    // A row carries no end mark here: decoding stops at the right edge of the visible part or
    // where the stream has no whole word left.
    for (std::int64_t at = off; col < right && at + 2 <= size; at += 2) {
      const std::uint16_t c = std::uint16_t(d[at] | d[at + 1] << 8);
      // Words from 0xFF00 up skip columns by their low byte, so 0xFF05 moves 5 to the right and
      // leaves the background as it is.
      if (c >= 0xFF00) {
        col += c & 0xFF;
        continue;
      }
      // Columns left of the clip are still decoded to keep col in step, but not written. The test
      // against area keeps the index within the pixels just copied.
      if (col >= left && c < area) line[col] = back[c];
      ++col;
    }
  }
}

// ---- TPicSet ----

TPicSet::TPicSet(std::string_view name, std::string_view fstname, std::int32_t createmode)
    : src_filename2(cut60(name)) {
  // Slot 0 is a placeholder, so pictures count from 1 and a frame of 0 can mean "no reference".
  pics_list.push_back(std::make_unique<TPic>(this, char(0)));
  pslog().reg(this);
  // Any other createmode leaves the set empty, and the caller loads the files itself, the fst file
  // before the picture file.
  if (createmode != 0) return;
  if (!fstname.empty()) load_fstfile(fstname);
  // A damaged fst file stops the picture file too, since that would be read without the table it
  // was meant to have. An fst file that is merely absent does not.
  if (!name.empty() && !fst_damaged_) load_picfile(name);
}

TPicSet::~TPicSet() { pslog().unreg(this); }

bool TPicSet::load_fstfile(std::string_view name) {
  // src_fstname is set only on success, so a failed load may be tried again. unload_fstfile does
  // not clear it, so a second load stays refused after unloading.
  if (!src_fstname.empty()) {
    check_failed("TPicSet.load_fstfile double loading - " + std::string(name), __LINE__);
    return false;
  }
  std::int32_t size = 0;
  const foundation::TMemBlock mem = foundation::GamePakGetMemAndReadFile_RS(name, size);
  std::vector<std::int16_t> entries;
  std::string why;
  if (!mem) {
    // Only size -1 is reported as damage; any other empty result just returns false without a log
    // entry.
    if (size != -1) return false;
    why = "the file could not be read";
  } else {
    why = fst_read(mem->data(), mem->size(), entries);
  }
  if (!why.empty()) {
    log_damaged("TPicSet.load_fstfile", name, why);
    fault = why;
    fst_damaged_ = true;
    return false;
  }
  // Element 0 holds the number of entries and the entries follow, so three entries make a vector
  // of four.
  fst.assign(1, std::int16_t(entries.size()));
  fst.insert(fst.end(), entries.begin(), entries.end());
  src_fstname = cut60(name);
  return true;
}

void TPicSet::unload_fstfile() { fst.clear(); }

bool TPicSet::load_picfile(std::string_view name) {
  if (!src_filename.empty()) {
    check_failed("TPicSet.load_picfile double loading - " + std::string(name), __LINE__);
    return false;
  }
  std::int32_t size = 0;
  const foundation::TMemBlock mem = foundation::GamePakGetMemAndReadFile_RS(name, size);
  TGmFile file;
  std::string why;
  if (!mem) {
    if (size != -1) return false;
    why = "the file could not be read";
  } else {
    // Leaves out the count in element 0. An empty table is handled apart, because begin() + 1
    // would not be valid for it.
    const std::vector<std::int16_t> entries(fst.empty() ? fst.begin() : fst.begin() + 1, fst.end());
    why = gm_read(mem->data(), mem->size(), fst.empty() ? nullptr : &entries, file);
  }
  std::int64_t wide = 0, high = 0;
  // Takes the widest and the highest over all frames separately: 100 by 20 and 30 by 80 give 100
  // by 80, as one buffer has to serve every frame.
  for (const TGmFrame& f : file.frames) {
    wide = std::max<std::int64_t>(wide, f.dx);
    high = std::max<std::int64_t>(high, f.dy);
  }
  if (why.empty() && file.typ == 'T' && wide * high > kMaxTrPixels)
    why = "the frames are too large for the background buffer";
  if (!why.empty()) {
    log_damaged("TPicSet.load_picfile", name, why);
    // Up to this point only fault has changed, so a rejected file leaves the pictures and names of
    // the set as they were.
    fault = why;
    return false;
  }
  src_filename = cut60(name);
  Fzbufferconverted = file.zconverted;
  Fsmallversion = file.small_version;
  typ = file.typ;
  if (typ == 'Z' && !Fzbufferconverted)
    foundation::DebugLog(foundation::LOG_GRERROR,
                         "*** WARNING *** File \"" + std::string(name) + "\" contains OLD ZBUFFER");
  // Keeps the placeholder, so the first frame of the file lands in slot 1 and the frames' alias
  // numbers match the slots.
  pics_list.resize(1);
  pics_list.reserve(file.frames.size() + 1);
  for (const TGmFrame& f : file.frames) {
    auto pic = std::make_unique<TPic>(this, typ);
    pic->readpic(f, f.alias != 0);
    // Has to follow readpic, which resets frame to 0.
    pic->frame = f.alias;
    pics_list.push_back(std::move(pic));
  }
  // On a 555 screen the colours are converted once, at loading, so drawing needs no conversion.
  // Pictures that refer to another are left out, having no stream of their own.
  if (!foundation::PixForm565 && typ == 'A')
    for (std::size_t i = 1; i < pics_list.size(); ++i)
      if (pics_list[i]->ready && pics_list[i]->frame == 0) pics_list[i]->cnv_alpha();
  ready = true;
  Fname = std::string(name);
  fault.clear();
  if (typ == 'T') make_tr_buffer();
  return true;
}

void TPicSet::make_tr_buffer() {
  std::int64_t wide = 0, high = 0;
  // GetPic follows references, so the sizes measured are those of the pictures that will really be
  // drawn. For 100 by 80 the buffer gets 8000 words and tr_size becomes 16000 bytes.
  for (std::int32_t n = 1; n <= GetPics_count(); ++n)
    if (const TPic* p = GetPic(n)) {
      wide = std::max<std::int64_t>(wide, p->dx);
      high = std::max<std::int64_t>(high, p->dy);
    }
  tr_buffer.clear();
  tr_size = 0;
  if (wide * high > 0) {
    tr_buffer.assign(std::size_t(wide * high), 0);
    tr_size = std::int32_t(2 * wide * high);
  }
}

// Destroys all pictures but the placeholder, so pointers obtained from GetPic before are no longer
// valid. src_filename stays set, which keeps load_picfile refusing another file.
void TPicSet::unload_picfile() { pics_list.resize(1); }

TPic* TPicSet::GetPic(std::int32_t n) const {
  if (n < 0 || pics_list.empty()) return nullptr;
  // A number past the end gives the last picture: with 5 pictures loaded, 9 becomes 5. With only
  // the placeholder left, every number from 0 up gives slot 0.
  if (n >= std::int32_t(pics_list.size())) n = std::int32_t(pics_list.size()) - 1;
  TPic* p = pics_list[std::size_t(n)].get();
  // Follows one reference and no further; a reference outside the list gives nullptr, which the
  // draw calls take as nothing to draw.
  if (p->frame != 0) {
    if (p->frame < 0 || p->frame >= std::int32_t(pics_list.size())) return nullptr;
    p = pics_list[std::size_t(p->frame)].get();
  }
  return p;
}

void TPicSet::draw_pic(player dest, std::int32_t x, std::int32_t y, std::int32_t n, const tpal* pal) const {
  // The number is cut to 16 signed bits first: 65536 becomes 0, and 40000 becomes negative, for
  // which GetPic returns nullptr.
  if (const TPic* p = GetPic(std::int16_t(n))) p->draw_pic(dest, x, y, pal);
}
void TPicSet::draw_picz(player dest, std::int32_t x, std::int32_t y, std::int32_t n, const tpal* pal,
                        std::int32_t zoff) const {
  if (const TPic* p = GetPic(std::int16_t(n))) p->draw_picz(dest, x, y, pal, zoff);
}
void TPicSet::draw_picz_up(player dest, std::int32_t x, std::int32_t y, std::int32_t n, const tpal* pal,
                           std::int32_t zoff, std::int32_t zadd, std::int32_t mode) const {
  if (const TPic* p = GetPic(std::int16_t(n))) p->draw_picz_up(dest, x, y, pal, zoff, zadd, mode);
}
void TPicSet::draw_picz_v(player dest, std::int32_t x, std::int32_t y, std::int32_t n, const tpal* pal,
                          std::int32_t zoff, std::int32_t& dp, std::int32_t& ndp) const {
  // When no picture is found, dp and ndp keep the values the caller put in.
  if (const TPic* p = GetPic(std::int16_t(n))) p->draw_picz_v(dest, x, y, pal, zoff, dp, ndp);
}

// ---- Palettes and module state ----

tpal* TPICSET__load_palfile(std::string_view name) {
  std::int32_t size = 0;
  const foundation::TMemBlock mem = foundation::GamePakGetMemAndReadFile_RS(name, size);
  if (!mem) {
    if (size == -1) log_damaged("TPICSET__load_palfile", name, "the file could not be read");
    return nullptr;
  }
  auto pal = std::make_unique<tpal>();
  if (std::string why = p16_read(mem->data(), mem->size(), *pal); !why.empty()) {
    log_damaged("TPICSET__load_palfile", name, why);
    return nullptr;
  }
  for (std::size_t i = 0; i < 256; ++i) {
    std::uint16_t& s = (*pal)[i];
    // The same reduction to 555 as in cnv_alpha: 0xF800 becomes 0x7C00. The gamma step comes after
    // it, so it works on the word in the screen's format.
    if (!foundation::PixForm565) s = std::uint16_t((((s >> 6) << 5) | (s & 31)) & 0x7FFF);
    foundation::modify_hicolor_gamma(s);
  }
  // The caller now owns the palette and gives it back through TPICSET__unload_palfile.
  return pal.release();
}

void TPICSET__unload_palfile(tpal*& pal) {
  if (!pal) return;
  // Called while the palette still exists, before its memory is released; afterwards the caller's
  // variable is null, so a second unload does nothing.
  FreePalette(pal, false);
  delete pal;
  pal = nullptr;
}

// Affects draw_picz of every set from the next call on, but not the separate flag that the group
// dispatchers read.
void TPICSET__setwatermode(bool mode) { u_pic2::watermode = mode; }

// Lists the sets still registered at this moment, so sets should be destroyed before it if they
// are not to appear.
void u_pic2_done() { pslog().dump(); }

std::size_t u_pic2_live_sets() { return pslog().Items().size(); }

}  // namespace pictures
