/*
 * Chooses what a face is made of, stores the choice as text and reads it back, and keeps lists of
 * such faces. Colours are chosen in two steps: a draw records the active position in the face
 * type, which a portrait shares with its copies, and vyber_aktivni then copies the colours into
 * the portrait's own slots. Components take one step, from a drawn position to a pointer in
 * AktKomp. The weighted draws follow one pattern: sum the weights, draw a number, subtract weights
 * until it is used up. Pixels are loaded separately through NactiData, after the choice and before
 * drawing.
 */
#include "pictures/xichtportret.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/u_exceptions.h"
#include "foundation/ucolutils.h"
#include "foundation/urandom.h"
#include "world/detmath.h"

namespace pictures {

using foundation::cti_hexa;
using foundation::cti_integer;
using foundation::cti_slovo;
using foundation::EPicException;
using foundation::tsoubor;

namespace {

// a ^ x: 1 for x = 0, 0 for a = 0 and x > 0, a repeated product for a whole
// x, else exp(x ln a).  A negative base with a fractional power weighs 0.
double power(double a, double x) {
  // Tested before the zero base, so power(0, 0) is 1 and not 0.
  if (x == 0.0) return 1.0;
  if (a == 0.0 && x > 0.0) return 0.0;
  // Whole exponents are multiplied out, which needs no logarithm and so also works for a negative
  // base: power(-2, 3) is -8. The limit of 1024 bounds the loop and keeps the conversion to int32
  // in range.
  if (x == std::floor(x) && std::fabs(x) <= 1024.0) {
    double r = 1.0;
    const std::int32_t n = std::int32_t(std::fabs(x));
    for (std::int32_t i = 0; i < n; ++i) r = r * a;
    return x < 0.0 ? 1.0 / r : r;
  }
  if (a < 0.0) return 0.0;
  return world::det_exp(x * world::det_ln(a));
}

// Round(v), halves to even, kept inside what the walks can subtract.
std::int64_t share(double v) {
  // NaN alone differs from itself. It counts as 0, since turning it into an integer has no defined
  // result.
  if (!(v == v)) return 0;
  v = std::clamp(v, -1e15, 1e15);
  return world::round_half_even(v);
}

// The sum arrives in 64 bits so that adding many frequencies cannot wrap; it is refused here,
// before the cast, when the 32-bit draw could not cover it.
std::int32_t draw_range(std::int64_t s, const std::string& what) {
  if (s > std::numeric_limits<std::int32_t>::max())
    throw EPicException("XichtPortret: frequencies of " + what + " add up beyond 2147483647");
  return std::int32_t(s);
}

// Changes A to Z and leaves other bytes alone, so the result does not depend on the locale.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

}  // namespace

// A positive wish favours high values, a negative one favours low values by weighing the
// complement, and a zero wish is neutral. With h = 0.3, w = 1 gives 0.3, w = -1 gives 0.7 and w =
// 0 gives 1. A wish above 0 on a value of 0 gives 0, which rules the entry out.
double vaha_vlastnosti(double w, double h) {
  if (w == 0.0) return 1.0;
  if (w > 0.0) return power(h, w);
  return power(1.0 - h, -w);
}

// Shades 0..32 run from black to the colour itself, shades above 32 go on towards white. For grey
// 128 with a white rise of 85, s is 128, t is 213 and q is about 46.3; shade 16 then gives 64,
// shade 32 gives 128 and shade 63 gives 127 / q * 31 + 128 = 213, which is the brightness plus the
// rise.
std::int32_t xicht_shade(std::int32_t barva, std::int32_t proc_bile, std::int32_t n) {
  std::int32_t r, g, b;
  foundation::color_to_rgb(barva, r, g, b);
  // The weights add up to 1024, so the shift by 10 divides them out. With the added 1, channels of
  // 0..255 give s in 1..255.
  std::int32_t s = ((r * 306) >> 10) + ((g * 601) >> 10) + ((b * 117) >> 10) + 1;
  std::int64_t t = std::int64_t(s) + proc_bile;
  // A rise of 0 would make t - s zero and the division below impossible, so the smallest rise is
  // 1.
  if (t == s) t = s + 1;
  if (t > 255) t = 255;
  // White has s = 255, which would make 255 - s and with it q zero. Lowering s can make it meet t
  // again, for example with a rise of -1 where both are 254, hence the second test after it.
  if (s == 255) s = 254;
  if (t == s) t = s + 1;
  const double q = 31.0 / double(t - s) * double(255 - s);
  auto channel = [&](std::int32_t c) {
    double v;
    if (n <= 32)
      v = double(c) / 32.0 * double(n);
    else
      v = double(255 - c) / q * double(n - 32) + double(c);
    // Rounding comes before the limit, so a negative rise or a strong one ends at 0 or 255 instead
    // of spilling into the neighbouring channel.
    return std::int32_t(std::clamp<std::int64_t>(share(v), 0, 255));
  };
  return std::int32_t(foundation::rgb_to_color(channel(r), channel(g), channel(b)));
}

// ---- Portrait ------------------------------------------------------------------------

TXichtPortret::TXichtPortret(TXichtTyp* typ) : XichtTyp(typ), Maska(std::size_t(kDx) * kDy, 0) {
  BarvaStrany.Barva = 0x808080;
  BarvaStrany.ProcBile = 85;
  BarvaStrany.Vlastnosti.fill(0);
}

// Frees the pictures the portrait made. The components in AktKomp are merely pointed to and are
// not freed here.
TXichtPortret::~TXichtPortret() {
  ZapomenOrezXichtData();
  ZapomenLayer();
}

void TXichtPortret::ZapomenLayer() { kill_layer(layer); }

void TXichtPortret::ZapomenOrezXichtData() {
  auto free_part = [](TXichtRefLayer& p) {
    kill_layer(p.layer);
    kill_ogllayer(p.ogllayer);
  };
  free_part(Portret);
  for (auto& row : Vrsek)
    for (auto& p : row) free_part(p);
  for (auto& p : Spodek) free_part(p);
}

// The copy points to the same face type and the same components. Property wishes, colour locks and
// the clip state are not carried over and start at their defaults.
TXichtPortret* TXichtPortret::VytvorKopii() const {
  auto* p = new TXichtPortret(XichtTyp);
  p->AktKomp = AktKomp;
  p->Ref = Ref;
  p->Posun = Posun;
  p->Rozesun = Rozesun;
  p->AktivBarvy = AktivBarvy;
  p->dead = dead;
  p->Nazev = Nazev;
  p->Voice = Voice;
  p->BarvaStrany = BarvaStrany;
  // Copied before PripravSignaturu runs, because that call does nothing without a face type and
  // the copied text then has to stand.
  p->Signatura = Signatura;
  p->PripravSignaturu();
  return p;
}

// Index 0 is unused. A wish of 50 weighs an entry by the square root of its value: a value of 100
// gives 1, a value of 25 gives about 0.5.
void TXichtPortret::SetDefVlast() {
  for (std::size_t p = 1; p <= kXichtProps; ++p) Vlastnosti[p] = 50;
}

// For 1..3 the chosen property is wished fully and the other two of the first three become
// neutral, while the later ones keep 50. An entry with 0 in the chosen property then weighs
// nothing. Any other number leaves all wishes at 50.
void TXichtPortret::SetVlast(std::int32_t narod) {
  SetDefVlast();
  if (narod >= 1 && narod <= 3) {
    Vlastnosti[1] = Vlastnosti[2] = Vlastnosti[3] = 0;
    Vlastnosti[std::size_t(narod)] = 100;
  }
}

// Sets the stored side colour, which a later VyberAktivniBarvyPov copies into the clothes, and
// also clothes slot 4 directly, so that the change shows without choosing colours again. The white
// rise of that slot stays as it was.
void TXichtPortret::NastavBarvuStrany(std::int32_t color) {
  BarvaStrany.Barva = color;
  AktivBarvy[XK_SATY][4].Barva = color;
}

void TXichtPortret::NastavBarvuVlasu(std::int32_t color, std::int32_t proc_bile, std::int32_t slot) {
  if (slot < 1 || slot > 4) return;
  AktivBarvy[XK_VLASY][std::size_t(slot)].Barva = color;
  AktivBarvy[XK_VLASY][std::size_t(slot)].ProcBile = proc_bile;
}

std::int32_t TXichtPortret::VratBarvu(std::int32_t barva, std::int32_t proc_bile, std::int32_t shade) {
  return xicht_shade(barva, proc_bile, shade);
}

std::int32_t TXichtPortret::VratBarvuKuze(std::int32_t shade) const {
  const TDefBarva& b = AktivBarvy[XK_OBLICEJE][1];
  return VratBarvu(b.Barva, b.ProcBile, shade);
}

std::int32_t TXichtPortret::VratBarvuVlasu(std::int32_t shade) const {
  const TDefBarva& b = AktivBarvy[XK_VLASY][1];
  return VratBarvu(b.Barva, b.ProcBile, shade);
}

// Joins the hair's Druh, a space and the two signatures with nothing between them: Druh 2 with
// signatures A and B gives "2 AB". A missing hair counts as 0 with an empty text. The result
// follows AktKomp at the time of the call, so it has to be made again after the choice changes.
void TXichtPortret::PripravSignaturu() {
  if (XichtTyp == nullptr) return;
  const TXichtKomp* hair = AktKomp[XK_VLASY];
  const TXichtKomp* beard = AktKomp[XK_VOUSY];
  Signatura = std::to_string(hair ? hair->Druh : 0) + " " + (hair ? hair->Signatura : std::string()) +
              (beard ? beard->Signatura : std::string());
}

// ---- Random choices ------------------------------------------------------------------------

double TXichtPortret::vaha(const std::array<std::int32_t, 6>& vl, std::int32_t cetnost) const {
  // Wishes and values are percentages, brought to fractions here. With one wish of 100, the others
  // 0, a value of 40 for that property and a frequency of 10, the weight is 10 * 0.4 = 4. A single
  // factor of 0 makes the whole weight 0.
  double v = 1.0;
  for (std::size_t p = 1; p <= kXichtProps; ++p)
    v = vaha_vlastnosti(double(Vlastnosti[p]) / 100.0, double(vl[p]) / 100.0) * v;
  return double(cetnost) * v;
}

void TXichtPortret::set_vaha(TDefBarva& b) const { b.Vaha = vaha(b.Vlastnosti, b.Cetnost); }

// Draws by frequency alone. With frequencies 5, 3 and 2 the sum is 10; a drawn 7 leaves 2 after
// the first and -1 after the second, so position 2 is returned. Animation frames are left out of
// the sum and of the walk, which must skip the same entries to agree. The result is -1 without a
// face type, for a kind out of range or for an empty kind.
std::int32_t TXichtPortret::NahodnaKomponenta(std::int32_t kind) {
  if (XichtTyp == nullptr || kind < 1 || kind > kXichtKinds) return -1;
  const TXichtKompKontejner& c = *XichtTyp->Typ[std::size_t(kind)];
  if (c.KompCount() == 0) return -1;
  std::int64_t s = 0;
  std::int32_t m = 0, last = 1;
  for (std::int32_t i = 1; i <= c.KompCount(); ++i)
    if (!c.komp(i)->JeAnimace) {
      s += c.komp(i)->Cetnost;
      ++m;
      last = i;
    }
  if (s > 0) {
    std::int64_t d = std::int64_t(foundation::rand_xichty(draw_range(s, c.Slovo))) + 1;
    for (std::int32_t i = 1; i <= c.KompCount(); ++i) {
      if (c.komp(i)->JeAnimace) continue;
      d -= c.komp(i)->Cetnost;
      if (d <= 0) return i;
    }
    // A fallback for the compiler and for odd draws: the full sum has been subtracted by now,
    // which uses up a draw of at most s.
    return last;
  }
  return std::min(foundation::rand_xichty(m) + 1, c.KompCount());
}

// Like NahodnaKomponenta, but weighted by the portrait's wishes. The first pass leaves each weight
// in the component's Vaha, which belongs to the shared face type, and the second pass reads it
// back, so nothing may recompute weights in between.
std::int32_t TXichtPortret::NahodnaKomponentaVl(std::int32_t kind) {
  if (XichtTyp == nullptr || kind < 1 || kind > kXichtKinds) return -1;
  TXichtKompKontejner& c = *XichtTyp->Typ[std::size_t(kind)];
  double w = 0.0;
  std::int32_t last = -1;
  for (std::int32_t i = 1; i <= c.KompCount(); ++i) {
    TXichtKomp& p = *c.komp(i);
    if (p.JeAnimace) continue;
    p.Vaha = vaha(p.Vlastnosti, p.Cetnost);
    w += p.Vaha;
    last = i;
  }
  // Decided before drawing, so the fallback's draw replaces the one below and does not come on top
  // of it. This keeps the random stream in step.
  if (w == 0.0 || last < 0) return NahodnaKomponenta(kind);
  // Scales the weights to a sum of about one million, the range of the draw. Weights 4 and 1
  // become 800000 and 200000; a drawn 850000 leaves 50000 after the first and falls to the second.
  const double f = 1000000.0 / w;
  std::int64_t d = std::int64_t(foundation::rand_xichty(1000000)) + 1;
  for (std::int32_t i = 1; i <= c.KompCount(); ++i) {
    const TXichtKomp& p = *c.komp(i);
    if (p.JeAnimace) continue;
    d -= share(p.Vaha * f);
    if (d <= 0) return i;
  }
  // Rounded shares can add up to slightly less than a million. Three equal weights give 333333
  // each, so a drawn 1000000 still leaves 1 and goes to the last candidate.
  return last;
}

// Limits the weighted draw to components whose name contains the profession code. The names are
// lowered but the code is not, so it has to arrive in lower case; an empty code matches every
// name.
std::int32_t TXichtPortret::NahodnaKomponentaPovVl(std::int32_t kind, std::string_view profession) {
  if (XichtTyp == nullptr || kind < 1 || kind > kXichtKinds) return -1;
  TXichtKompKontejner& c = *XichtTyp->Typ[std::size_t(kind)];
  const std::string code(profession);
  auto takes_part = [&](const TXichtKomp& p) {
    return !p.JeAnimace && lower(p.Nazev).find(code) != std::string::npos;
  };
  double w = 0.0;
  std::int32_t last = -1;
  for (std::int32_t i = 1; i <= c.KompCount(); ++i) {
    TXichtKomp& p = *c.komp(i);
    if (!takes_part(p)) continue;
    p.Vaha = vaha(p.Vlastnosti, p.Cetnost);
    w += p.Vaha;
    last = i;
  }
  // When no name matches or all weights are 0, the choice is made among all components of the kind
  // by frequency, and from the face stream.
  if (last < 0 || w == 0.0) return NahodnaKomponenta(kind);
  const double f = 1000000.0 / w;
  // Uses the clothing stream, so dressing a person here does not shift the later draws for faces.
  std::int64_t d = std::int64_t(foundation::rand_xichty_saty(1000000)) + 1;
  for (std::int32_t i = 1; i <= c.KompCount(); ++i) {
    const TXichtKomp& p = *c.komp(i);
    if (!takes_part(p)) continue;
    d -= share(p.Vaha * f);
    if (d <= 0) return i;
  }
  return last;
}

void TXichtPortret::VyberNahodneKomponenty() {
  for (std::int32_t k = 1; k <= kXichtKinds; ++k) {
    const std::int32_t i = NahodnaKomponenta(k);
    // The test also covers a portrait without a face type, for which the draw returns -1, so the
    // pointer is not followed. A kind without a result keeps its earlier component.
    if (i > 0) AktKomp[std::size_t(k)] = XichtTyp->Typ[std::size_t(k)]->komp(i);
  }
}

void TXichtPortret::VyberNahodneKomponentyVl() {
  for (std::int32_t k = 1; k <= kXichtKinds; ++k) {
    const std::int32_t i = NahodnaKomponentaVl(k);
    if (i > 0) AktKomp[std::size_t(k)] = XichtTyp->Typ[std::size_t(k)]->komp(i);
  }
}

void TXichtPortret::NahodneSatyVl(std::string_view profession) {
  const std::int32_t i = NahodnaKomponentaPovVl(XK_SATY, profession);
  if (i > 0) AktKomp[XK_SATY] = XichtTyp->Typ[XK_SATY]->komp(i);
}

void TXichtPortret::VyberKomponentu(std::int32_t kind, std::string_view name) {
  if (XichtTyp == nullptr || kind < 1 || kind > kXichtKinds) return;
  const TXichtKompKontejner& c = *XichtTyp->Typ[std::size_t(kind)];
  // A name that gives no positive position leaves the current component in place.
  const std::int32_t i = c.KompByName(name);
  if (i > 0) AktKomp[std::size_t(kind)] = c.komp(i);
}

// Records the result in the face type, not in the portrait. Portraits of the same type share it,
// so the colours have to be copied by vyber_aktivni before another portrait draws its own.
void TXichtPortret::NahodnaAktivniBarva(std::int32_t color_kind) {
  if (XichtTyp == nullptr || color_kind < 1 || color_kind > kXichtColorKinds) return;
  TDruhBarvy& d = *XichtTyp->DruhyBarev[std::size_t(color_kind)];
  std::int64_t s = 0;
  for (const TDefBarva& b : d.Barva) s += b.Cetnost;
  // With no positive frequency nothing is drawn, and the active colour stays.
  if (s <= 0) return;
  std::int64_t r = std::int64_t(foundation::rand_xichty(draw_range(s, d.Nazev))) + 1;
  for (std::int32_t i = 1; i <= d.BarvaCount(); ++i) {
    r -= d.Barva[std::size_t(i - 1)].Cetnost;
    if (r <= 0) {
      d.Aktivni = i;
      return;
    }
  }
  d.Aktivni = d.BarvaCount();
}

void TXichtPortret::NahodnaAktivniBarvaVl(std::int32_t color_kind) {
  if (XichtTyp == nullptr || color_kind < 1 || color_kind > kXichtColorKinds) return;
  TDruhBarvy& d = *XichtTyp->DruhyBarev[std::size_t(color_kind)];
  double w = 0.0;
  for (TDefBarva& b : d.Barva) {
    set_vaha(b);
    w += b.Vaha;
  }
  // Nothing suits the wishes, so frequencies are ignored as well and the colours are drawn evenly.
  // This takes one draw, as the weighted way does.
  if (w == 0.0) {
    d.Aktivni = foundation::rand_xichty(d.BarvaCount()) + 1;
    return;
  }
  const double f = 1000000.0 / w;
  std::int64_t r = std::int64_t(foundation::rand_xichty(1000000)) + 1;
  for (std::int32_t i = 1; i <= d.BarvaCount(); ++i) {
    r -= share(d.Barva[std::size_t(i - 1)].Vaha * f);
    if (r <= 0) {
      d.Aktivni = i;
      return;
    }
  }
  d.Aktivni = d.BarvaCount();
}

void TXichtPortret::VyberNahodneBarvy() {
  // A locked colour kind keeps its active colour and uses no draw, so setting a lock shifts the
  // random numbers of the kinds after it.
  for (std::int32_t c = 1; c <= kXichtColorKinds; ++c)
    if (!LockBarvy[std::size_t(c)]) NahodnaAktivniBarva(c);
  VyberAktivniBarvy();
}

void TXichtPortret::VyberNahodneBarvyPovVl() {
  // The locks are not consulted here, so the number of draws does not depend on them.
  for (std::int32_t c = 1; c <= kXichtColorKinds; ++c) NahodnaAktivniBarvaVl(c);
  VyberAktivniBarvyPov();
}

// Copies colours from the face type into the portrait, turning each slot's colour kind into that
// kind's active colour. The copies stay as they are when the active colours change later.
void TXichtPortret::vyber_aktivni(bool side) {
  if (XichtTyp == nullptr) return;
  for (std::size_t k = 1; k <= kXichtKinds; ++k)
    for (std::size_t i = 1; i <= 4; ++i) {
      const std::int32_t c = XichtTyp->Typ[k]->Barvy[i];
      if (c < 1 || c > kXichtColorKinds) {
        AktivBarvy[k][i] = XichtTyp->NeznamaBarva;
        continue;
      }
      // Colour kind 10 stands for the side's colour when side is set. Clothes slots take
      // BarvaStrany; slots of other kinds using it keep what they had.
      if (side && c == 10) {
        if (k == XK_SATY) AktivBarvy[k][i] = BarvaStrany;
        continue;
      }
      const TDruhBarvy& d = *XichtTyp->DruhyBarev[std::size_t(c)];
      // A colour kind without colours, or whose active colour is out of
      // range, gives the unknown colour.
      AktivBarvy[k][i] = d.Aktivni >= 1 && d.Aktivni <= d.BarvaCount() ? d.Barva[std::size_t(d.Aktivni - 1)]
                                                                          : XichtTyp->NeznamaBarva;
    }
}

void TXichtPortret::VyberAktivniBarvy() { vyber_aktivni(false); }
void TXichtPortret::VyberAktivniBarvyPov() { vyber_aktivni(true); }

// ---- Pictures ------------------------------------------------------------------------------

void TXichtPortret::NactiData() {
  for (std::int32_t k = 1; k <= kXichtKinds; ++k) NactiDataKomp(k);
}

void TXichtPortret::NactiDataKomp(std::int32_t kind) {
  if (kind >= 1 && kind <= kXichtKinds && AktKomp[std::size_t(kind)]) AktKomp[std::size_t(kind)]->NactiData();
}

// Releases what NactiDataKomp loaded. The call goes to the component chosen now, so release the
// old one before changing the choice or its count stays raised.
void TXichtPortret::ZapomenDataKomp(std::int32_t kind) {
  if (kind >= 1 && kind <= kXichtKinds && AktKomp[std::size_t(kind)]) AktKomp[std::size_t(kind)]->ZapomenData();
}

void TXichtPortret::NactiDataAnimaci() {
  for (std::int32_t k = 1; k <= kXichtKinds; ++k) NactiDataAnimaciKomp(k);
}

void TXichtPortret::NactiDataAnimaciKomp(std::int32_t kind) {
  if (kind < 1 || kind > kXichtKinds || !AktKomp[std::size_t(kind)]) return;
  // C_NAnim gives the number of frame slots for the kind; empty slots are passed over.
  for (std::int32_t a = 1; a <= C_NAnim[std::size_t(kind)]; ++a)
    if (TXichtKomp* f = AktKomp[std::size_t(kind)]->Animace[std::size_t(a)]) f->NactiData();
}

void TXichtPortret::ZapomenDataAnimaciKomp(std::int32_t kind) {
  if (kind < 1 || kind > kXichtKinds || !AktKomp[std::size_t(kind)]) return;
  for (std::int32_t a = 1; a <= C_NAnim[std::size_t(kind)]; ++a)
    if (TXichtKomp* f = AktKomp[std::size_t(kind)]->Animace[std::size_t(a)]) f->ZapomenData();
}

// ---- Description text ---------------------------------------------------------------------

void TXichtPortret::UlozSe(tsoubor& f) const {
  using namespace foundation;
  // Checked before the first word is written, so a portrait without a face type leaves no
  // half-written description.
  if (XichtTyp == nullptr) throw EPicException("XichtPortret.UlozSe: the portrait has no face type");
  std::string pak = XichtTyp->Adresar;
  // NactiSe keeps what follows the last backslash, so a closing one has to go: "faces\male\" is
  // written as "faces\male" and read as "male", where the unstripped text would give an empty
  // name.
  if (!pak.empty() && pak.back() == '\\') pak.pop_back();
  zapis_radek(f, "PORTRET");
  // Indents with odsad have to be matched by prisad with the same amount, or the text that follows
  // in the file is shifted.
  odsad(f, 2);
  zapis_slovo(f, "PAK");
  zapis_radek(f, pak);
  if (Voice != 0) {
    zapis_slovo(f, "VOICE");
    zapis_integer(f, Voice);
    ukonci_radek(f);
  }
  zapis_radek(f, "PORT_COMPONENTS");
  odsad(f, 2);
  if (!Nazev.empty()) {
    zapis_slovo(f, "NAZEV");
    zapis_radek(f, Nazev);
  }
  for (std::size_t k = 1; k <= kXichtKinds; ++k) {
    zapis_slovo(f, "TYP");
    zapis_radek(f, C_Slova[k]);
    odsad(f, 2);
    // A kind without a component writes no COMP line; on reading, a portrait that still lacks one
    // gets the first component of the kind.
    if (AktKomp[k]) {
      zapis_slovo(f, "COMP");
      zapis_radek(f, AktKomp[k]->Nazev);
    }
    zapis_slovo(f, "BARVY");
    // The reader takes exactly four pairs of colour and white rise, so the count here and there
    // must stay equal.
    for (std::size_t i = 1; i <= 4; ++i) {
      zapis_hexa_format(f, AktivBarvy[k][i].Barva, 6);
      zapis_integer(f, AktivBarvy[k][i].ProcBile);
    }
    ukonci_radek(f);
    zapis_slovo(f, "POSUN");
    zapis_integer(f, Posun[k].x);
    zapis_integer(f, Posun[k].y);
    ukonci_radek(f);
    zapis_slovo(f, "ROZESUN");
    zapis_integer(f, Rozesun[k].x);
    zapis_integer(f, Rozesun[k].y);
    ukonci_radek(f);
    prisad(f, 2);
    zapis_radek(f, "END_OF_TYP");
  }
  prisad(f, 2);
  zapis_radek(f, "END_OF_PORT_COMPONENTS");
  prisad(f, 2);
  zapis_radek(f, "END_OF_PORTRET");
}

void TXichtPortret::NactiSe(tsoubor& f, bool single) {
  // In a gallery the caller has already read PORTRET to tell it from END_OF_GALLERY. With single
  // false the first word is therefore not consumed here.
  if (single && cti_slovo(f) != "PORTRET") error("XichtPortret: PORTRET expected, expect a crash !");
  if (cti_slovo(f) != "PAK") error("XichtPortret: PAK expected, expect a crash ;) ");
  std::string pak = cti_slovo(f);
  const std::size_t slash = pak.rfind('\\');
  if (slash != std::string::npos) pak = pak.substr(slash + 1);
  XichtTyp = AddXichtPak(pak);
  // An unknown face type ends the reading with the rest of the description still in the file, so
  // the caller has to test XichtTyp before reading on.
  if (XichtTyp == nullptr) return;
  std::string w = cti_slovo(f);
  if (w == "VOICE") {
    const std::int32_t v = cti_integer(f);
    if (v < 0 || v > 255) error("XichtPortret: VOICE " + std::to_string(v) + " outside 0..255");
    Voice = std::uint8_t(v);
    w = cti_slovo(f);
  }
  if (w != "PORT_COMPONENTS") error("XichtPortret: PORT_COMPONENTS expected instead of " + w);
  for (;;) {
    w = cti_slovo(f);
    if (w == "END_OF_PORT_COMPONENTS") break;
    if (w == "NAZEV") {
      Nazev = cti_slovo(f);
      continue;
    }
    if (w != "TYP") error("XichtPortret: END_OF_PORT_COMPONENTS expected instead of " + w);
    const std::int32_t k = KompBySlovo(cti_slovo(f));
    if (k < 0) {
      // An unknown kind is skipped whole; the end of the file ends the skip.
      do {
        w = cti_slovo(f);
        if (foundation::is_eof_word(w)) error("XichtPortret: END_OF_TYP expected instead of " + w);
      } while (w != "END_OF_TYP");
      continue;
    }
    const TXichtKompKontejner& c = *XichtTyp->Typ[std::size_t(k)];
    // The entries of a block may come in any order, and a repeated one overwrites the earlier.
    for (;;) {
      w = cti_slovo(f);
      if (w == "END_OF_TYP") break;
      if (w == "COMP") {
        std::int32_t i = c.KompByName(cti_slovo(f));
        // A name the face type no longer has is replaced by a random component, which uses up a
        // draw of the face stream.
        if (i < 0) i = NahodnaKomponenta(k);
        if (i > 0) AktKomp[std::size_t(k)] = c.komp(i);
      } else if (w == "BARVY") {
        for (std::size_t i = 1; i <= 4; ++i) {
          // Starts from a new colour, so the fields that are not in the text get their defaults
          // and not values of the old colour.
          TDefBarva b;
          b.Barva = cti_hexa(f);
          b.ProcBile = cti_integer(f);
          AktivBarvy[std::size_t(k)][i] = b;
        }
      } else if (w == "POSUN") {
        Posun[std::size_t(k)].x = cti_integer(f);
        Posun[std::size_t(k)].y = cti_integer(f);
      } else if (w == "ROZESUN") {
        Rozesun[std::size_t(k)].x = cti_integer(f);
        Rozesun[std::size_t(k)].y = cti_integer(f);
      } else {
        error("XichtPortret: END_OF_TYP expected instead of " + w);
      }
    }
  }
  // Drawing throws for a kind without a component, so gaps are filled here with the first one.
  for (std::size_t k = 1; k <= kXichtKinds; ++k) {
    if (AktKomp[k]) continue;
    const TXichtKompKontejner& c = *XichtTyp->Typ[k];
    if (c.KompCount() == 0) throw EPicException("No components in component type");
    AktKomp[k] = c.komp(1);
  }
  if (cti_slovo(f) != "END_OF_PORTRET") error("XichtPortret: END_OF_PORTRET expected, expect a crash !");
}

// ---- Gallery --------------------------------------------------------------------------------

TXichtGallery::TXichtGallery(std::string config_name, std::string name)
    : ConfigName(std::move(config_name)), Name(std::move(name)) {}

TXichtGallery::~TXichtGallery() {
  if (isopen) foundation::zavri_soubor(ConfigFile);
}

void TXichtGallery::NactiSe() {
  if (isopen) foundation::zavri_soubor(ConfigFile);
  foundation::otevri_soubor(ConfigFile, ConfigName);
  NactiOtevrene();
}

// Needs ConfigFile open and closes it on every way out. Portraits are added behind those already
// held, and the limit counts both.
void TXichtGallery::NactiOtevrene() {
  isopen = true;
  Err = false;
  ErrTXT.clear();
  tsoubor& f = ConfigFile;
  try {
    bool stop = false;
    while (!stop) {
      const std::string w = cti_slovo(f);
      if (w == "END") break;
      if (w != "GALLERY") error("END expected instead of " + w);
      for (;;) {
        const std::string x = cti_slovo(f);
        if (x == "END_OF_GALLERY") break;
        if (x != "PORTRET") error("END_OF_GALLERY expected instead of " + x);
        if (PortretCount() >= kMaxPortrets)
          error("Too many portraits in " + ConfigName + " (at most " + std::to_string(kMaxPortrets) + ")");
        // The gallery owns the portrait before it is read, so it is not lost when reading throws.
        Portret.push_back(std::make_unique<TXichtPortret>());
        TXichtPortret& p = *Portret.back();
        p.NactiSe(f, false);
        // The file position is now inside an unread description, so neither loop can go on. The
        // portrait stays in the list without a face type.
        if (p.XichtTyp == nullptr) {
          Err = true;
          ErrTXT = pictures::ErrTXT;
          stop = true;
          break;
        }
      }
    }
  } catch (...) {
    // Closing and clearing isopen here keeps the destructor from closing the file a second time.
    foundation::zavri_soubor(f);
    isopen = false;
    Err = true;
    throw;
  }
  foundation::zavri_soubor(f);
  isopen = false;
  saved = !Err;
}

bool TXichtGallery::PridejPortret(TXichtPortret* p) {
  // Ownership passes before the limit is tested, so p is freed on refusal and must not be used
  // after a false result.
  std::unique_ptr<TXichtPortret> owned(p);
  if (PortretCount() >= kMaxPortrets) return false;
  Portret.push_back(std::move(owned));
  return true;
}

TXichtPortret* TXichtGallery::DejPortret(std::int32_t n) const {
  if (n < 1 || n > PortretCount()) return nullptr;
  return Portret[std::size_t(n - 1)]->VytvorKopii();
}

void TXichtGallery::UlozSe(tsoubor& f) const {
  foundation::zapis_radek(f, "GALLERY");
  foundation::odsad(f, 2);
  // Portraits need a face type here, since their UlozSe throws without one.
  for (const auto& p : Portret) p->UlozSe(f);
  foundation::prisad(f, 2);
  foundation::zapis_radek(f, "END_OF_GALLERY");
  foundation::zapis_radek(f, "END");
}

}  // namespace pictures
