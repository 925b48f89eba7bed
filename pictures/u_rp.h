// Registered pictures and layer backups (module U_rp).
//
// A registered picture (TRegPic) is the drawing of one map object for one
// frame: an ordered list of frames of sprite sets, each with its map
// position, depth and palette.  Every object keeps two, this frame's and
// the last frame's.  The world drawing clears and refills the new one,
// compares the two, and when they differ marks the object changed and
// widens the new rectangle by the old (expand_by_old), so that the redraw
// covers where the object was and where it is.  Drawing goes in list order
// into the z-buffered map layer; the z-buffer resolves overlaps.  The fog
// state picks the palette: 0 the item's own, 1 its fog half, 2 black.
//
// A layer backup (TRegBack) holds overlay items (pictures, pixels, lines,
// waves, texts) painted over a finished layer each frame.  Before painting
// it copies the pixels under them into its backup layer, so that the next
// frame puts the layer back as it was (Undo) without redrawing the map:
//
//   Undo (last frame) -> Clear -> SetLayer -> Add ... -> Backup -> Paint
//
// The rectangles it records merge when the bounding box wastes no area.
// Each backup holds at most 2000 items and 2000 rectangles; what is beyond
// is dropped, never written.
//
// Items of both are recycled through free stores (PicItemStorage for all
// registered pictures, 2000 per backup), so a warm frame allocates nothing.
// Live registered pictures are listed in rplog ("TRegPic"), live backup
// items in brplog ("TBackReg"); u_rp_done dumps both.  Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/u_prmem.h"
#include "pictures/u_def.h"
#include "pictures/u_layer.h"
#include "pictures/u_pic2.h"

namespace pictures {

// ---- Registered pictures ------------------------------------------------------------

struct TRegPicItem {
  std::int32_t x = 0, y = 0;  // map pixels
  std::int32_t z = 0;         // depth; -1 draws without depth
  const tpicgrp* pic = nullptr;  // never set: items come from sprite sets
  std::int32_t pid = 0;
  const TPicSet* picset = nullptr;
  const tpal* pal = nullptr;
  TRect rect = world::nilrect;  // the frame's rectangle at (x, y)
  bool in_sel = false;
  char pic_type = 0;  // the set's letter

  // Create_blank: every field cleared.
  TRegPicItem() = default;
  void ReCreate_(std::int32_t x_, std::int32_t y_, std::int32_t z_, const TPicSet* picset_, std::int32_t pid_,
                 const tpal* pal_);
  // Same group, set, frame, palette and position.
  bool compare(const TRegPicItem* other) const;

  // Frame pid of the set at (x, y) less the view origin (world::mvr).
  void draw_pic(player layer, const tpal* p) const;
  void draw_picz(player layer, const tpal* p) const;
  void draw_picz_up(player layer, const tpal* p, std::int32_t mode, std::int32_t zadd) const;
  void draw_picz_v(player layer, const tpal* p, std::int32_t& dp, std::int32_t& ndp) const;
};

// The free items of all registered pictures; no upper limit.
class TRegPicItemStorage {
 public:
  TRegPicItemStorage() { Flist.reserve(1000); }
  // The last item stored, or a blank one.
  std::unique_ptr<TRegPicItem> GetFreeItem();
  void StoreToFreeItem(std::unique_ptr<TRegPicItem> item);
  std::size_t Count() const { return Flist.size(); }
  void Clear() { Flist.clear(); }

 private:
  std::vector<std::unique_ptr<TRegPicItem>> Flist;
};
extern TRegPicItemStorage PicItemStorage;

class TRegPic {
 public:
  // The owner is not kept; the name (100 characters at most) labels the
  // picture in rplog.
  TRegPic(const void* owner, std::string_view name);
  explicit TRegPic(std::string_view name) : TRegPic(nullptr, name) {}
  ~TRegPic();
  TRegPic(const TRegPic&) = delete;
  TRegPic& operator=(const TRegPic&) = delete;

  // Every item back to PicItemStorage; marks the picture changed.
  void clear_list();
  // Appends frame pid of the set; nothing for a set missing or not ready,
  // or a shadow set while EngineOptions.Shadows is off.
  void add_(std::int32_t x, std::int32_t y, std::int32_t z, const TPicSet* picset, std::int32_t pid,
            const tpal* pal);
  std::int32_t pic_count() const { return std::int32_t(pic_list.size()); }
  const TRegPicItem& item(std::int32_t i) const { return *pic_list[std::size_t(i)]; }

  void calc_list();
  // The union of the items' rectangles (computed again after a change)
  // and of the old rectangle.
  TRect get_rect();
  // The old rectangle := rp's item rectangle.
  void expand_by_old(const TRegPic& rp);
  // Same items, fog, vis and invis (see the module comment).
  bool compare(const TRegPic* other) const;

  void draw(player layer);
  // Over what covers the object: the 50 % silhouette of a mostly hidden
  // vis object, and the see-through modes of invis 1..3.
  void draw_spec(player layer, std::int32_t zadd);

  const std::string& Label() const { return Fname; }
  const TRect& list_rect() const { return Flist_rect; }
  const TRect& old_rect() const { return Fold_rect; }
  const TRect& sel_rect() const { return Fsel_rect; }
  std::int32_t updatetick() const { return Fupdatetick; }
  bool changed() const { return Fchanged; }
  std::int32_t dp() const { return Fdp; }
  std::int32_t ndp() const { return Fndp; }

  std::uint8_t fog = 0;  // 0 normal, 1 fogged, 2 black
  bool vis = false;      // count hidden pixels, show through what covers it
  std::int32_t invis = 0;  // 1..3 see-through silhouette; 4 not drawn
  bool flag = false;       // set by clear_list
  bool watermode = false;  // Z items through the water blitter
  bool ignore_alpha = false;  // leave out A items
  TRect dummy_rect = world::blankrect;
  player layer = nullptr;

 private:
  // The palette an item draws with under the fog state, or false when the
  // item is not drawn.
  bool item_palette(const TRegPicItem& it, const tpal*& p);

  std::int32_t Fupdatetick = -1;
  bool Fchanged = false;
  TRect Flist_rect = world::blankrect;
  TRect Fold_rect = world::blankrect;
  TRect Fsel_rect = world::blankrect;
  std::int32_t Fdp = 0, Fndp = 0;
  std::string Fname;
  std::vector<std::unique_ptr<TRegPicItem>> pic_list;
};

// ---- Layer backups ------------------------------------------------------------------

enum class TPaintType : std::uint8_t {
  m_pic = 0,
  m_pic_tr = 1,
  m_pich = 2,
  m_picz = 3,
  m_pixel = 4,
  m_rect = 5,
  m_line = 6,
  m_wave = 7,
  m_text = 8,
  m_empty = 9,
};

struct TRegBackItem {
  std::int32_t x = 0, y = 0, z = 0;     // position and depth; first point; wave number in x
  std::int32_t x1 = 0, y1 = 0, z1 = 0;  // second point of a line
  std::int32_t pid = 0;
  const TPicSet* pic = nullptr;
  const tpal* pal = nullptr;
  TRect rect = world::nilrect;  // the pixels the item touches
  std::uint16_t color = 0;
  void* draw_data = nullptr;
  std::u16string draw_text;
  TPaintType Paint_type = TPaintType::m_empty;

  // Create_BackItem: everything cleared, entered in brplog.
  TRegBackItem();
  ~TRegBackItem();
  TRegBackItem(const TRegBackItem&) = delete;
  TRegBackItem& operator=(const TRegBackItem&) = delete;

  void ReCreate_pic(std::int32_t x_, std::int32_t y_, const TPicSet* pic_, std::int32_t pid_, const tpal* pal_);
  void ReCreate_pic_tr(std::int32_t x_, std::int32_t y_, const TPicSet* pic_, std::int32_t pid_);
  void ReCreate_pich(std::int32_t x_, std::int32_t y_, const TPicSet* pic_, std::int32_t pid_, const tpal* pal_);
  void ReCreate_picz(std::int32_t x_, std::int32_t y_, std::int32_t z_, const TPicSet* pic_, std::int32_t pid_,
                     const tpal* pal_);
  void ReCreate_Pixel(std::int32_t x_, std::int32_t y_, std::uint16_t color_);
  void ReCreate_Line(std::int32_t x0, std::int32_t y0, std::int32_t x1_, std::int32_t y1_, std::uint16_t color_);
  void ReCreate_Wave(std::int32_t i, const TRect& rect_);
  // Centred on (x, y) whatever the alignment.
  void ReCreate_Text(std::int32_t x_, std::int32_t y_, std::uint16_t color_, std::u16string_view text,
                     std::int32_t align);

 private:
  void reset(TPaintType type);
  void picture(TPaintType type, std::int32_t x_, std::int32_t y_, std::int32_t z_, const TPicSet* pic_,
               std::int32_t pid_, const tpal* pal_);
};

inline constexpr std::int32_t kRegBackItems = 2000;
inline constexpr std::int32_t kRegBackRects = 2000;

class TRegBack {
 public:
  TRegBack();
  ~TRegBack();
  TRegBack(const TRegBack&) = delete;
  TRegBack& operator=(const TRegBack&) = delete;

  // The layer to paint on; (re)creates the backup layer at its size.
  void SetLayer(player layer);
  void Clear();
  std::unique_ptr<TRegBackItem> GetFreeItem();
  void StoreToFreeItem(std::unique_ptr<TRegBackItem> item);

  // Records a rectangle cut to the layer, merged with the first recorded
  // one it joins without waste; false when it is off the layer or no room
  // is left.
  bool add_rect(TRect rect);
  // Takes the item when there is room and it lies on the layer, else
  // returns it to the free store.
  void Add(std::unique_ptr<TRegBackItem> item);
  // Saves the pixels under the recorded rectangles, paints the items, puts
  // the saved pixels back; each hands its rectangles to the change list.
  void Backup();
  void Paint();
  void Undo();

  const TRect& FullRect() const { return Frect; }
  const TRect& ClipRect() const { return Fclip_rect; }
  player AnimLayer() const { return Fanim_layer; }
  player BackupLayer() const { return Fbackup_layer; }
  std::int32_t ItemCount() const { return std::int32_t(Fitem_list.size()); }
  // Item i (0 .. ItemCount() - 1) in the order it was added.
  const TRegBackItem& Item(std::int32_t i) const { return *Fitem_list[std::size_t(i)]; }
  std::int32_t FreeCount() const { return std::int32_t(Ffreeitem_list.size()); }
  std::int32_t RectCount() const { return Fnrect; }
  const TRect& Rect(std::int32_t i) const { return Frect_list[std::size_t(i)]; }
  std::int32_t Created() const { return FBackItemCreated; }
  std::int32_t Destroyed() const { return FBackItemDestroyed; }

 private:
  void paint_item(const TRegBackItem& it);

  player Fanim_layer = nullptr;
  player Fbackup_layer = nullptr;
  TRect Frect = world::blankrect;
  TRect Fclip_rect = world::nilrect;
  std::vector<std::unique_ptr<TRegBackItem>> Fitem_list;
  std::vector<std::unique_ptr<TRegBackItem>> Ffreeitem_list;
  std::vector<TRect> Frect_list;
  std::int32_t Fnrect = 0;
  std::int32_t FBackItemCreated = 0, FBackItemDestroyed = 0;
};

// The backup that add_rect hands rectangles to (the line tracer's target).
extern TRegBack* rb_addrect;
bool add_rect(const TRect& rect);

// Flowing-water wave i drawn into the layer: the world drawing installs the
// routine; without one a wave item paints nothing.
using TWaveDrawProc = std::function<void(player layer, std::int32_t i)>;
void rp_set_water_draw_vlnka(TWaveDrawProc proc);
void rp_water_draw_vlnka(player layer, std::int32_t i);

// ---- Module ------------------------------------------------------------------------

class TRplog : public foundation::TObjLog {
 public:
  TRplog() : TObjLog("TRegPic", 0) {}

 protected:
  void dump_item(const void* obj) override;
};
class TBRplog : public foundation::TObjLog {
 public:
  TBRplog() : TObjLog("TBackReg", 0) {}

 protected:
  void dump_item(const void* obj) override;
};
TRplog& rplog();
TBRplog& brplog();

// Module end: both logs dumped to LOG_PRMEM, the free items freed.
void u_rp_done();

}  // namespace pictures
