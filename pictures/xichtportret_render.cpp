// Drawing of a portrait: reference points, composition of the draw order
// into the 160 x 200 work layer, the 80 x 100 portrait and the talking
// frames.
#include <algorithm>
#include <cstring>
#include <limits>

#include "foundation/global.h"
#include "foundation/u_exceptions.h"
#include "foundation/ucolutils.h"
#include "pictures/u_copy.h"
#include "pictures/xichtportret.h"

namespace pictures {

using foundation::EPicException;

namespace {

// Start values for finding a smallest and a largest edge: any real edge replaces them. The high
// one is the negated maximum, so both can be negated without overflow.
constexpr std::int32_t kEmptyLow = std::numeric_limits<std::int32_t>::max();  // 2147483647
constexpr std::int32_t kEmptyHigh = -kEmptyLow;

// Positions from the definition files may be anything; sums wrap as 32-bit
// integers instead of overflowing.
std::int32_t wrap_add(std::int32_t a, std::int32_t b, std::int32_t c = 0) {
  // Unsigned sums are defined to wrap where signed ones are not: 2147483647 + 1 becomes
  // -2147483648.
  return std::int32_t(std::uint32_t(a) + std::uint32_t(b) + std::uint32_t(c));
}

std::int32_t clamp32(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, kEmptyHigh, kEmptyLow)); }

// Left and top down to a multiple of m, right and bottom up to one (div
// rounds towards zero).
void RoundUpRect(TRect& r, std::int32_t m) {
  // For m = 2, edges 7 and 9 become 6 and 10. Below zero the division rounds the other way, so -3
  // becomes -2 as a left edge and 0 as a right edge; limit_clip cuts such parts off later. The
  // products are made in 64 bits because the edges of an empty area lie next to the 32-bit limits.
  auto down = [m](std::int32_t v) { return clamp32(std::int64_t(v / m) * m); };
  auto up = [m](std::int32_t v) { return v % m == 0 ? v : clamp32((std::int64_t(v / m) + 1) * m); };
  r.Left = down(r.Left);
  r.Top = down(r.Top);
  r.Right = up(r.Right);
  r.Bottom = up(r.Bottom);
}

// Left lies right of Right, so the first rectangle merged in replaces all four edges. If none is,
// the area still has a negative size after rounding and clipping, and no frame is made.
TRect empty_area() { return {kEmptyLow, kEmptyLow, kEmptyHigh, kEmptyHigh}; }

// Per colour field, the darker of the two.
std::uint16_t shadow_of(std::uint16_t c, std::uint16_t d) {
  // The masks pick out the three fields without moving them, since two values of the same field
  // compare correctly in place. In the 565 format 0xF81F over 0x07FF gives 0x001F, the blue they
  // have in common.
  const std::uint16_t r = foundation::PixForm565 ? 0xF800 : 0x7C00;
  const std::uint16_t g = foundation::PixForm565 ? 0x07E0 : 0x03E0;
  const std::uint16_t b = 0x001F;
  return std::uint16_t(std::min(c & r, d & r) | std::min(c & g, d & g) | std::min(c & b, d & b));
}

// The pixels of a sub-picture that drawing may read.
bool has_pixels(const TXichtSubKomp& s) {
  // Compares the size of the buffer that matches the bit depth with dx * dy, since the drawing
  // loops index it without further tests.
  const std::size_t n = std::size_t(s.dx) * s.dy;
  return s.loaded && (s.bits == 16 ? s.data16.size() >= n : s.data.size() >= n);
}

// Restores the chosen components when a frame drawing ends, also by an
// exception.
class KeepChoice {
 public:
  // The saved choice lies in the portrait's tempkomp, which the frame code also reads as the
  // original face. There is one such place, so two of these objects must not be alive for the same
  // portrait at once.
  explicit KeepChoice(TXichtPortret& p) : p_(p) { p_.tempkomp = p_.AktKomp; }
  ~KeepChoice() { p_.AktKomp = p_.tempkomp; }
  KeepChoice(const KeepChoice&) = delete;
  KeepChoice& operator=(const KeepChoice&) = delete;

 private:
  TXichtPortret& p_;
};

}  // namespace

// A sub-picture already cut to the work layer or the clip area. Row j starts at src + j * stride
// in the picture, which is why the drawing loops need no bounds tests of their own. The values
// hold after PripravParametry has returned true.
struct TXichtPortret::Visible {
  std::int32_t x = 0, y = 0;  // first visible pixel in the work layer
  std::int32_t w = 0, h = 0;
  std::size_t src = 0;  // its index in the sub-picture
  std::size_t stride = 0;
};

// ---- Reference points ----------------------------------------------------------------------

void TXichtPortret::PrepoctiRefBody() {
  // Places the kinds in rising order, each passing its own point on to the kinds that hang on it.
  // A kind's point has to be final when its turn comes, so a parent needs a lower number than its
  // child. A kind that no snapping point names stays at (0, 0), and its Posun then has no effect.
  for (auto& r : Ref) r = {};
  for (std::int32_t j = 1; j <= kXichtKinds; ++j) {
    const TXichtKomp* p = AktKomp[std::size_t(j)];
    if (p == nullptr || XichtTyp == nullptr) throw EPicException("AktKomp Empty");
    const TXichtKompKontejner& c = *XichtTyp->Typ[std::size_t(j)];
    // Points beyond kMaxUmistBody have no entry telling which kind they place, so they are
    // ignored.
    const std::int32_t points = std::min(p->UmistBodyCount(), kMaxUmistBody);
    for (std::int32_t k = 1; k <= points; ++k) {
      const std::int32_t t = c.TypUmistBodu[std::size_t(k)];
      if (t < 1 || t > kXichtKinds) continue;
      const TBod& b = p->UmistBody[std::size_t(k - 1)];
      // A parent at (10, 20) with a point at (40, 30) and a Posun of (2, -1) puts the child at
      // (52, 49). If several points name the same kind, the last one counts.
      Ref[std::size_t(t)].x = wrap_add(Ref[std::size_t(j)].x, b.Pozice.x, Posun[std::size_t(t)].x);
      Ref[std::size_t(t)].y = wrap_add(Ref[std::size_t(j)].y, b.Pozice.y, Posun[std::size_t(t)].y);
    }
  }
  PripravSignaturu();
}

// Works in 64 bits, so that large offsets from the definition files cannot overflow before the
// result is clipped.
TXichtPortret::Pos TXichtPortret::PripravAbsPos(std::int32_t kind, std::int32_t n, const TXichtSubKomp& s) const {
  Pos at{std::int64_t(Ref[std::size_t(kind)].x) + s.Ref.x, std::int64_t(Ref[std::size_t(kind)].y) + s.Ref.y};
  const TXichtKompKontejner& c = *XichtTyp->Typ[std::size_t(kind)];
  if (!c.SRozesunem) return at;
  std::int64_t sx = Rozesun[std::size_t(kind)].x, sy = Rozesun[std::size_t(kind)].y;
  // A spread kind without a parent kind moves by its own spread alone.
  const std::int32_t parent = c.OpacnaZavislost;
  if (parent >= 1 && parent <= kXichtKinds) {
    // The position, counted from 1, of the parent's snapping point for this kind; 0 means there is
    // none, and the spread could not be found.
    const std::int32_t g = XichtTyp->Typ[std::size_t(parent)]->TypNaUmBod[std::size_t(kind)];
    if (g == 0) throw EPicException("TXichtPortret.PripravParametry: index=0");
    const TXichtKomp* pk = AktKomp[std::size_t(parent)];
    if (pk != nullptr && g >= 1 && g <= pk->UmistBodyCount()) {
      const TBod& b = pk->UmistBody[std::size_t(g - 1)];
      sx += b.MaxRozesun[0];
      sy += b.MaxRozesun[2];
    }
  }
  // Sub-pictures 1 and 2 move apart by the same amount, 3 and 4 stay. With a reference x of 80, an
  // offset of -10, an own spread of 3 and 5 from the parent's point, the first lands at 62 and the
  // second at 78.
  if (n == 1) {
    at.x -= sx;
    at.y -= sy;
  } else if (n == 2) {
    at.x += sx;
    at.y += sy;
  }
  return at;
}

// ---- Composition ---------------------------------------------------------------------------

void TXichtPortret::limit_clip() {
  // Changes ClipRect itself and not a copy, because the frame code afterwards takes the cut
  // rectangle as the area to halve.
  ClipRect.Left = std::max(ClipRect.Left, 0);
  ClipRect.Top = std::max(ClipRect.Top, 0);
  ClipRect.Right = std::min(ClipRect.Right, kDx);
  ClipRect.Bottom = std::min(ClipRect.Bottom, kDy);
}

// Intersects the sub-picture with the work layer or the clip area. A picture 20 wide at x = -5 and
// y = -2 starts at column 0 with a width of at most 15, and its first visible pixel has the index
// 2 * 20 + 5 = 45. Without overlap v is left untouched and the result is false.
bool TXichtPortret::PripravParametry(Pos at, const TXichtSubKomp& s, Visible& v) {
  std::int64_t l = 0, t = 0, r = kDx, b = kDy;
  if (clip) {
    limit_clip();
    l = ClipRect.Left;
    t = ClipRect.Top;
    r = ClipRect.Right;
    b = ClipRect.Bottom;
  }
  const std::int64_t x0 = std::max(at.x, l), x1 = std::min(at.x + s.dx, r);
  const std::int64_t y0 = std::max(at.y, t), y1 = std::min(at.y + s.dy, b);
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return false;
  v.x = std::int32_t(x0);
  v.y = std::int32_t(y0);
  v.w = std::int32_t(x1 - x0);
  v.h = std::int32_t(y1 - y0);
  v.stride = s.dx;
  v.src = std::size_t(y0 - at.y) * s.dx + std::size_t(x0 - at.x);
  return true;
}

void TXichtPortret::VytvorPaletu(std::int32_t kind) {
  auto& pal = pal_cache_[std::size_t(kind)];
  // The 256 entries are four slots of 64 shades, so pixel value 70 means slot 2, shade 6. They are
  // worked out once for a kind in a composition, as its several sub-pictures use the same colours,
  // and then copied into HPal, where draw8 looks them up.
  if (!pal_ready_[std::size_t(kind)]) {
    for (std::size_t i = 1; i <= 4; ++i) {
      const TDefBarva& b = AktivBarvy[std::size_t(kind)][i];
      for (std::int32_t n = 0; n < 64; ++n) {
        std::int32_t r, g, bl;
        foundation::color_to_rgb(xicht_shade(b.Barva, b.ProcBile, n), r, g, bl);
        pal[64 * (i - 1) + std::size_t(n)] = foundation::rgb_to_hicolor(r, g, bl);
      }
    }
    pal_ready_[std::size_t(kind)] = true;
  }
  HPal = pal;
}

// mask_sense: 0 draws everywhere, 1 where the mask is set, 2 where it is 0.
void TXichtPortret::draw8(const TXichtSubKomp& s, const Visible& v, bool shadow, int mask_sense) {
  for (std::int32_t j = 0; j < v.h; ++j) {
    const std::uint8_t* src = s.data.data() + v.src + std::size_t(j) * v.stride;
    std::uint16_t* d = layer->line(v.y + j) + v.x;
    // The mask has the size of the work layer and the same coordinates, so one column index serves
    // both the target and the mask.
    const std::uint8_t* m = Maska.data() + std::size_t(v.y + j) * kDx + std::size_t(v.x);
    for (std::int32_t i = 0; i < v.w; ++i) {
      const std::uint8_t c = src[i];
      // Value 0 is transparent, so the darkest shade of slot 1 is never drawn.
      if (c == 0) continue;
      if (mask_sense == 1 && m[i] == 0) continue;
      if (mask_sense == 2 && m[i] != 0) continue;
      // A shadow pixel can darken what is already there but never lighten it, so it depends on
      // what was drawn before.
      d[i] = shadow ? shadow_of(HPal[c], d[i]) : HPal[c];
    }
  }
}

void TXichtPortret::PripravKomp16(const TXichtSubKomp& s, const Visible& v) {
  // Pure green in the current pixel format marks transparent pixels. The rest is copied unchanged:
  // these pictures use neither the palette nor the portrait's colours.
  const std::uint16_t key = foundation::PixForm565 ? 0x07E0 : 0x03E0;
  for (std::int32_t j = 0; j < v.h; ++j) {
    const std::uint16_t* src = s.data16.data() + v.src + std::size_t(j) * v.stride;
    std::uint16_t* d = layer->line(v.y + j) + v.x;
    for (std::int32_t i = 0; i < v.w; ++i)
      if (src[i] != key) d[i] = src[i];
  }
}

void TXichtPortret::PripravMasku(const TXichtSubKomp& s, const Visible& v) {
  // Cleared as a whole first, so that places outside the picture count as unset and nothing of the
  // previous mask remains.
  std::fill(Maska.begin(), Maska.end(), std::uint8_t(0));
  for (std::int32_t j = 0; j < v.h; ++j)
    std::memcpy(Maska.data() + std::size_t(v.y + j) * kDx + std::size_t(v.x),
                s.data.data() + v.src + std::size_t(j) * v.stride, std::size_t(v.w));
}

// Carries out one step of the draw order. Action M loads the sub-picture as the mask; C, N and O
// draw it, with the mask if it is marked Orezat, without the mask, or with it in any case. Other
// actions draw nothing.
void TXichtPortret::PripravSubKomp(std::int32_t kind, std::int32_t n, char action) {
  if (kind < 1 || kind > kXichtKinds) return;
  const TXichtKomp* p = AktKomp[std::size_t(kind)];
  const TXichtSubKomp* s = p != nullptr && n >= 1 && n <= 4 ? p->Pic[std::size_t(n)].get() : nullptr;
  if (s == nullptr || p->PicRead == 0 || !has_pixels(*s)) {
    // With no mask picture to read, the mask is set everywhere, so pictures drawn where it is set
    // appear uncut instead of vanishing.
    if (action == 'M') std::fill(Maska.begin(), Maska.end(), std::uint8_t(255));
    return;
  }
  const TXichtKompKontejner& c = *XichtTyp->Typ[std::size_t(kind)];
  Visible v;
  const bool visible = PripravParametry(PripravAbsPos(kind, n, *s), *s, v);
  // Handled before the action is looked at, so a 16-bit picture is drawn without a mask and never
  // becomes one.
  if (s->bits == 16) {
    if (visible) PripravKomp16(*s, v);
    return;
  }
  if (action == 'M') {
    // Kept in the portrait because it governs the later steps that draw through this mask, and
    // those may belong to other kinds.
    InverzniMaska = c.InverzniMaska;
    if (visible)
      PripravMasku(*s, v);
    else
      std::fill(Maska.begin(), Maska.end(), std::uint8_t(0));
    return;
  }
  const bool shadow = n == c.StinSubKomp;
  const int masked = InverzniMaska ? 2 : 1;
  int sense;
  switch (action) {
    case 'C': sense = s->Orezat ? masked : 0; break;
    case 'N': sense = 0; break;
    case 'O': sense = masked; break;
    default: return;
  }
  VytvorPaletu(kind);
  if (!visible) return;
  draw8(*s, v, shadow, sense);
}

// Runs the draw order over whatever the work layer holds. Reference points must be current, so
// PrepoctiRefBody comes first. Ref, ClipRect and the colours are read from the portrait and not
// passed in.
void TXichtPortret::PripravPortret(bool clipped) {
  if (XichtTyp == nullptr) throw EPicException("AktKomp Empty");
  if (layer == nullptr) layer = create_layer(kDx, kDy, "TXichtPortret.PripravPortret");
  clip = clipped;
  if (clip) limit_clip();
  // Colours may have changed since the last composition, so no palette is carried over.
  pal_ready_.fill(false);
  // The order matters twice: later pictures cover earlier ones, and a mask applies to the steps
  // after it until another replaces it.
  for (const TDrawOrderItem& it : XichtTyp->PoradiKresleni) PripravSubKomp(it.Komp, it.SubKomp, it.Co);
}

// ---- Portrait and frames ---------------------------------------------------------------------

void TXichtPortret::VratMinMaxXY(std::int32_t kind, TRect& r) const {
  // Widens r by the rectangles of the kind's sub-pictures. It reads their offsets and sizes but no
  // pixels, and an absent kind leaves r as it is.
  const TXichtKomp* p = AktKomp[std::size_t(kind)];
  if (p == nullptr) return;
  for (std::size_t n = 1; n <= 4; ++n) {
    const TXichtSubKomp* s = p->Pic[n].get();
    if (s == nullptr) continue;
    const std::int64_t x = std::int64_t(Ref[std::size_t(kind)].x) + s->Ref.x;
    const std::int64_t y = std::int64_t(Ref[std::size_t(kind)].y) + s->Ref.y;
    r.Left = std::min(r.Left, clamp32(x));
    r.Top = std::min(r.Top, clamp32(y));
    r.Right = std::max(r.Right, clamp32(x + s->dx));
    r.Bottom = std::max(r.Bottom, clamp32(y + s->dy));
  }
}

namespace {

TXichtKomp* frame_of(TXichtKomp* k, std::int32_t n) { return k != nullptr ? k->VratAnimaci(n) : nullptr; }

}  // namespace

// Every frame is drawn from the saved choice with only its own kinds
// replaced, so that the parts around the eyes and the mouth match the
// portrait they are pasted over.
void TXichtPortret::GenerujMinMax() {
  // Tries out the frames without drawing to find areas large enough for the changing parts, so
  // that all frames of one group share one position and size.
  KeepChoice keep(*this);
  VrsekMinMax = empty_area();
  SpodekMinMax = empty_area();
  for (std::int32_t e = 0; e <= 2; ++e)
    for (std::int32_t o = 0; o <= 4; ++o) {
      // Starts again from the saved choice, so nothing replaced for the previous frame stays
      // behind.
      AktKomp = tempkomp;
      AktKomp[XK_OBOCI] = frame_of(tempkomp[XK_OBOCI], e);
      AktKomp[XK_OCI] = frame_of(tempkomp[XK_OCI], o);
      PrepoctiRefBody();
      VratMinMaxXY(XK_OCI, VrsekMinMax);
      VratMinMaxXY(XK_OBOCI, VrsekMinMax);
    }
  // Even edges let the area be halved without cutting a pixel pair in two.
  RoundUpRect(VrsekMinMax, 2);
  for (std::int32_t m = 0; m <= 4; ++m) {
    AktKomp = tempkomp;
    AktKomp[XK_PUSY] = frame_of(tempkomp[XK_PUSY], m);
    // Mouth 4 also brings other pictures for XK_OBLICEJE and XK_TVARE. GenerujSpodek makes the
    // same exchange, and both must change together or the drawn parts may leave the measured area.
    if (m == 4) {
      AktKomp[XK_OBLICEJE] = frame_of(tempkomp[XK_OBLICEJE], 3);
      AktKomp[XK_TVARE] = frame_of(tempkomp[XK_TVARE], 3);
    }
    PrepoctiRefBody();
    VratMinMaxXY(XK_VOUSY, SpodekMinMax);
    VratMinMaxXY(XK_TVARE, SpodekMinMax);
    VratMinMaxXY(XK_OBLICEJE, SpodekMinMax);
    VratMinMaxXY(XK_PUSY, SpodekMinMax);
  }
  RoundUpRect(SpodekMinMax, 2);
  // Keeps the lower frames within the lower half of the 200 rows, which is from row 50 on in the
  // halved portrait.
  SpodekMinMax.Top = std::max(SpodekMinMax.Top, 100);
  // The guard restores the choice only on leaving the function. The signature is made before that
  // and would otherwise describe the last frame.
  AktKomp = tempkomp;
  PripravSignaturu();
}

void TXichtPortret::InitOrezXicht() {
  // Measured before anything is freed, so an exception for a missing component leaves the earlier
  // pictures in place.
  GenerujMinMax();
  ZapomenOrezXichtData();
  VrsekActive = {0, 0, 0};
  SpodekActive = 0;
}

// A portrait without a face type (a description naming an unknown one) has
// nothing to draw: its earlier pictures are freed and no new ones made.
void TXichtPortret::GenerujPortret() {
  if (XichtTyp == nullptr) {
    ZapomenOrezXichtData();
    VrsekActive = {0, 0, 0};
    SpodekActive = 0;
    return;
  }
  InitOrezXicht();
  // Needed although InitOrezXicht has computed these points: measuring leaves Ref as the last
  // mouth frame set it.
  PrepoctiRefBody();
  PripravPortret(false);
  Portret.layer = create_layer(kDx / 2, kDy / 2, "TXichtPortret.GenerujPortret");
  ScaleDownLayer(2, layer, Portret.layer);
  // Done before the upload copy is made, so that both pictures turn grey.
  if (dead) layer_color2gray(Portret.layer);
  Portret.ogllayer = create_ogllayer(*Portret.layer);
  Portret.ref = {};
  // The work layer is never cleared by a composition, so freeing it makes the next drawing begin
  // with a new one.
  ZapomenLayer();
}

// The area of the work layer that the last clipped composition drew into,
// halved; an empty area leaves the frame without a layer.
void TXichtPortret::frame_from_area(TXichtRefLayer& part, const TRect& area, std::string_view name) {
  kill_layer(part.layer);
  kill_ogllayer(part.ogllayer);
  part.ref = {};
  // In 64 bits, because the edges of an empty area lie almost 2^32 apart and their difference
  // would overflow.
  const std::int64_t w = (std::int64_t(area.Right) - area.Left) / 2;
  const std::int64_t h = (std::int64_t(area.Bottom) - area.Top) / 2;
  if (w <= 0 || h <= 0) return;
  part.layer = create_layer(std::int32_t(w), std::int32_t(h), name);
  ScaleDownLayerClip(2, area, layer, part.layer);
  // An area from (60, 100) to (100, 140) becomes a frame of 20 x 20 pasted at (30, 50) of the
  // portrait.
  part.ref = {area.Left / 2, area.Top / 2};
  part.ogllayer = create_ogllayer(*part.layer);
}

// Needs the saved choice in tempkomp, which GenerujAnimace provides, and the area measured by
// GenerujMinMax.
void TXichtPortret::GenerujSpodek(std::int32_t n) {
  AktKomp = tempkomp;
  AktKomp[XK_PUSY] = frame_of(tempkomp[XK_PUSY], n);
  AktKomp[XK_VOUSY] = frame_of(tempkomp[XK_VOUSY], n);
  if (n == 4) {
    AktKomp[XK_OBLICEJE] = frame_of(tempkomp[XK_OBLICEJE], 3);
    AktKomp[XK_TVARE] = frame_of(tempkomp[XK_TVARE], 3);
  }
  PrepoctiRefBody();
  ClipRect = SpodekMinMax;
  PripravPortret(true);
  // Passes ClipRect and not SpodekMinMax, as composing has cut it to the work layer. The layer's
  // edges are even, so the cut area can still be halved exactly.
  frame_from_area(Spodek[std::size_t(n)], ClipRect, "TXichtPortret.GenerujSpodek");
}

void TXichtPortret::GenerujVrsek(std::int32_t e, std::int32_t o) {
  AktKomp = tempkomp;
  AktKomp[XK_OBOCI] = frame_of(tempkomp[XK_OBOCI], e);
  AktKomp[XK_OCI] = frame_of(tempkomp[XK_OCI], o);
  PrepoctiRefBody();
  // Works on a copy, so cutting ClipRect leaves the measured area whole for the other upper
  // frames.
  ClipRect = VrsekMinMax;
  PripravPortret(true);
  frame_from_area(Vrsek[std::size_t(e)][std::size_t(o)], ClipRect, "TXichtPortret.GenerujVrsek");
}

// The inner block ends the guard before the signature is made, so the text describes the restored
// choice and not the last frame. The reference points, however, stay those of the last upper
// frame.
void TXichtPortret::GenerujAnimace() {
  if (XichtTyp == nullptr) return;
  {
    KeepChoice keep(*this);
    for (std::int32_t n = 0; n <= 4; ++n) GenerujSpodek(n);
    for (std::int32_t e = 0; e <= 2; ++e)
      for (std::int32_t o = 0; o <= 4; ++o) GenerujVrsek(e, o);
  }
  PripravSignaturu();
}

// ---- Showing ---------------------------------------------------------------------------------

void TXichtPortret::Kresli(player dest) {
  if (Portret.layer != nullptr && dest != nullptr) paste_layer2layer(Portret.layer, dest);
}

void TXichtPortret::show(const TXichtRefLayer& part, player dest) const {
  // A frame whose area was empty has no layer, and showing it does nothing.
  if (part.layer == nullptr || dest == nullptr) return;
  const TRect src{0, 0, part.layer->dx, part.layer->dy};
  // Source and target have the same size, so the frame is pasted unscaled at its place within the
  // portrait.
  const TRect to{part.ref.x, part.ref.y, part.ref.x + part.layer->dx, part.ref.y + part.layer->dy};
  paste_layer2layer_rect(src, part.layer, to, dest);
}

void TXichtPortret::Pusa(std::int32_t n, player dest) {
  // The number is recorded even when it is out of range; the test after it only prevents the
  // drawing.
  SpodekActive = n;
  if (n >= 0 && n <= 4) show(Spodek[std::size_t(n)], dest);
}

// An upper frame holds eyes and eyebrows together, so the eyebrows recorded last decide which one
// is shown: after Oboci(1), Oci(3) pastes Vrsek[1][3].
void TXichtPortret::Oci(std::int32_t n, player dest) {
  VrsekActive[2] = n;
  const std::int32_t e = VrsekActive[1];
  if (e >= 0 && e <= 2 && n >= 0 && n <= 4) show(Vrsek[std::size_t(e)][std::size_t(n)], dest);
}

// The counterpart of Oci, combining the new eyebrows with the eyes recorded last. Changing both
// takes two calls, and the first shows the new part beside the old one.
void TXichtPortret::Oboci(std::int32_t n, player dest) {
  VrsekActive[1] = n;
  const std::int32_t o = VrsekActive[2];
  if (n >= 0 && n <= 2 && o >= 0 && o <= 4) show(Vrsek[std::size_t(n)][std::size_t(o)], dest);
}

}  // namespace pictures
