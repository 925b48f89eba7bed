// Sprite sets (module U_pic2): TPicSet holds the frames of one GM file,
// TPic one frame.
//
// A set is created once, read once and freed whole.  Creation reads the
// frame table first (so that aliased frames are read without their pixels)
// and then the picture file, through the archive layers; the file is
// checked whole before anything of it is kept (pictures/u_pic2_gm.h), so a
// damaged file leaves the set as it was, not ready, with one LOG_GRERROR
// line naming the file and the fault.  Slot 0 of a set is the empty
// picture; GetPic(n) past the end gives the last frame and follows an
// alias one level.  In RGB555 layers the palettes and A frames are
// converted once at load.
//
// Drawing.  Each TPic mode checks its target, then picks the blitter of
// the frame's letter, the layer's kind and the pixel format; a letter the
// mode does not take draws nothing.  T frames (draw_pic_tr) copy the
// background under the visible part into the set's work buffer and then
// replace each pixel of the frame by some pixel of that copy; codes that
// name a pixel outside the copy leave their pixel as it was.
//
// Palettes are separate blocks owned by whoever loaded them, not by the set.
// Every live set is listed in the object log "TPicSet", dumped by
// u_pic2_done.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/u_layer.h"
#include "pictures/u_pic2_gm.h"

namespace pictures {

class TPicSet;

class TPic {
 public:
  explicit TPic(TPicSet* owner_, char typ_) : owner(owner_), typ(typ_) {}

  bool ready = false;
  std::uint16_t dx = 0, dy = 0;
  std::int16_t ox = 0, oy = 0;
  std::int32_t size = 0;   // bytes in data; 0 for an alias
  std::int16_t frame = 0;  // 0, or the frame this one is an alias of
  TPicSet* owner;
  char typ;

  // Fills the frame from a frame of the file; with skip, no extra data and
  // no pixels are kept.
  void readpic(const TGmFrame& f, bool skip);
  // 565 to 555 in place for an A frame.
  void cnv_alpha();

  const std::uint8_t* data() const { return data_.empty() ? nullptr : data_.data(); }
  const std::uint8_t* get_spec() const { return spec_.empty() ? nullptr : spec_.data(); }
  std::int32_t get_spec_size() const { return std::int32_t(spec_.size()); }
  std::string get_ident() const;
  TRect get_rect(std::int32_t x, std::int32_t y) const;

  // Cursor over the point records of the extra data; p starts at get_spec().
  void read_oxoy(const std::uint8_t*& p, std::int16_t& x, std::int16_t& y) const;
  void read_oxoyoz(const std::uint8_t*& p, std::int16_t& x, std::int16_t& y, std::int16_t& z) const;
  void skip_oxoy(const std::uint8_t*& p) const;

  void draw_pic(player dest, std::int32_t x, std::int32_t y, const tpal* pal) const;
  void draw_pic_tr(player dest, std::int32_t x, std::int32_t y) const;
  void draw_pichalf(player dest, std::int32_t x, std::int32_t y, const tpal* pal) const;
  void draw_picz(player dest, std::int32_t x, std::int32_t y, const tpal* pal, std::int32_t zoff) const;
  void draw_picz_up(player dest, std::int32_t x, std::int32_t y, const tpal* pal, std::int32_t zoff,
                    std::int32_t zadd, std::int32_t mode) const;
  void draw_picz_v(player dest, std::int32_t x, std::int32_t y, const tpal* pal, std::int32_t zoff, std::int32_t& dp,
                   std::int32_t& ndp) const;
  void draw_picz_fastgrass(player dest, std::int32_t x, std::int32_t y, const tpal* pal, std::int32_t zoff) const;

 private:
  std::vector<std::uint8_t> spec_;
  std::vector<std::uint8_t> data_;
};

class TPicSet {
 public:
  // createmode non-zero: an empty set.  Else the frame table fstname (when
  // given), then the picture file name (when given).
  TPicSet(std::string_view name, std::string_view fstname, std::int32_t createmode = 0);
  ~TPicSet();
  TPicSet(const TPicSet&) = delete;
  TPicSet& operator=(const TPicSet&) = delete;

  // True when the file was found, sound and read.
  bool load_picfile(std::string_view name);
  bool load_fstfile(std::string_view name);
  void unload_picfile();
  void unload_fstfile();

  // The picture to draw for frame n; nullptr for a negative n.
  TPic* GetPic(std::int32_t n) const;
  std::int32_t GetPics_count() const { return std::int32_t(pics_list.size()) - 1; }

  void draw_pic(player dest, std::int32_t x, std::int32_t y, std::int32_t n, const tpal* pal) const;
  void draw_picz(player dest, std::int32_t x, std::int32_t y, std::int32_t n, const tpal* pal,
                 std::int32_t zoff) const;
  void draw_picz_up(player dest, std::int32_t x, std::int32_t y, std::int32_t n, const tpal* pal, std::int32_t zoff,
                    std::int32_t zadd, std::int32_t mode) const;
  void draw_picz_v(player dest, std::int32_t x, std::int32_t y, std::int32_t n, const tpal* pal, std::int32_t zoff,
                   std::int32_t& dp, std::int32_t& ndp) const;

  char typ = 0;
  std::string src_filename2;  // the name given at creation (60 characters at most)
  std::string src_filename;   // the picture file read
  std::string src_fstname;    // the frame table read
  std::vector<std::unique_ptr<TPic>> pics_list;
  std::vector<std::int16_t> fst;  // count first; empty for none
  std::int32_t allocated = 0;
  std::vector<std::uint16_t> tr_buffer;  // background under a T frame
  std::int32_t tr_size = 0;              // bytes of tr_buffer
  bool Fzbufferconverted = false;
  bool Fsmallversion = false;
  std::string Fname = "unknow";
  bool ready = false;
  std::string fault;  // what was wrong with the last file refused, empty for none

 private:
  bool fst_damaged_ = false;
  void make_tr_buffer();
};

// Largest T work buffer, in pixels (max width x max height of a set).
inline constexpr std::int64_t kMaxTrPixels = std::int64_t(4096) * 4096;

// When set, Z frames drawn by draw_picz into ordinary layers are blended
// over water.  The sets' own switch, apart from that of the picture groups
// (pictures/u_pic.h).
namespace u_pic2 {
extern bool watermode;
}  // namespace u_pic2

// A palette file as a new palette (nullptr when missing or damaged),
// converted to the layers' pixel format and the software gamma.
tpal* TPICSET__load_palfile(std::string_view name);
// Out of the palette register, freed, nullptr; nothing for nullptr.
void TPICSET__unload_palfile(tpal*& pal);
void TPICSET__setwatermode(bool mode);

// Module end: the log of live sets to LOG_PRMEM.
void u_pic2_done();
// Sets still alive.
std::size_t u_pic2_live_sets();

}  // namespace pictures
