// A person's portrait: one component of each of the 14 kinds of a face type
// (pictures/pe_xichtdata.h), four colours per kind, offsets, a name and a
// voice, with the 80 x 100 picture and the talking frames drawn from them.
//
// Choices are reproducible: every random choice draws from the face stream
// (rand_xichty) or, for profession clothing, the clothing stream
// (rand_xichty_saty), nothing else.  A random person's face draws once per
// kind 1..14 (VyberNahodneKomponentyVl), once for the clothing
// (NahodneSatyVl) and once per colour kind 1..11 (VyberNahodneBarvyPovVl).
// Weights are frequency times the product of the property weights
// h ^ w (w the wished property, h the entry's), computed with the
// project's deterministic exp and ln.
//
// Description text (UlozSe / NactiSe), words of the text tokenizer:
//
//   PORTRET
//     PAK male
//     VOICE 3                       (only when not 0)
//     PORT_COMPONENTS
//       NAZEV name                  (only when not empty)
//       TYP POZADI                  (one block per kind)
//         COMP name
//         BARVY 80A0C0 85 ... x4    (colour as >= 6 hex digits, white rise)
//         POSUN x y
//         ROZESUN x y
//       END_OF_TYP
//     END_OF_PORT_COMPONENTS
//   END_OF_PORTRET
//
// Gallery (.xgl): GALLERY { PORTRET <description without its keyword> }
// END_OF_GALLERY ... END, at most 200 portraits.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ufiles.h"
#include "pictures/pe_xichtdata.h"
#include "pictures/u_layer.h"

namespace pictures {

// A drawn part of a portrait and the point at which it is pasted.
struct TXichtRefLayer {
  player layer = nullptr;
  POGLLayer ogllayer = nullptr;
  TPoint32 ref;
};

// The property weight of a wish w for a value h (both fractions of 1).
double vaha_vlastnosti(double w, double h);
// Shade n (0..63) of a colour with its white rise, as a 24-bit colour.
std::int32_t xicht_shade(std::int32_t barva, std::int32_t proc_bile, std::int32_t n);

class TXichtPortret {
 public:
  static constexpr std::int32_t kClothes = XK_SATY;
  static constexpr std::int32_t kDx = 160, kDy = 200;

  // init
  explicit TXichtPortret(TXichtTyp* typ = nullptr);
  TXichtPortret(const TXichtPortret&) = delete;
  TXichtPortret& operator=(const TXichtPortret&) = delete;
  virtual ~TXichtPortret();

  TXichtTyp* XichtTyp = nullptr;
  std::array<TXichtKomp*, 15> AktKomp{};  // [1..14]
  std::array<TPoint32, 15> Ref{};
  std::array<std::array<TDefBarva, 5>, 15> AktivBarvy{};  // [1..14][1..4]
  TDefBarva BarvaStrany;
  std::string Nazev;
  std::uint8_t Voice = 0;  // 0: none
  std::array<TPoint32, 15> Rozesun{};
  std::array<TPoint32, 15> Posun{};
  TRect ClipRect{};
  bool clip = false;
  TXichtRefLayer Portret;
  std::array<std::array<TXichtRefLayer, 5>, 3> Vrsek{};
  std::array<std::int32_t, 3> VrsekActive{};  // [1..2]
  std::array<TXichtRefLayer, 5> Spodek{};
  std::int32_t SpodekActive = 0;
  TRect VrsekMinMax{}, SpodekMinMax{};
  std::array<TXichtKomp*, 15> tempkomp{};
  bool dead = false;
  player layer = nullptr;
  std::array<std::uint16_t, 256> HPal{};
  std::vector<std::uint8_t> Maska;  // 160 x 200
  bool InverzniMaska = false;
  std::string Signatura;
  std::array<bool, 12> LockBarvy{};  // [1..11]
  std::array<std::int32_t, 6> Vlastnosti{0, 50, 50, 50, 50, 50};

  // A copy of the choices (no layers); the caller owns it.
  TXichtPortret* VytvorKopii() const;
  void SetDefVlast();
  void SetVlast(std::int32_t narod);
  void NastavBarvuStrany(std::int32_t color);
  void NastavBarvuVlasu(std::int32_t color, std::int32_t proc_bile, std::int32_t slot);
  static std::int32_t VratBarvu(std::int32_t barva, std::int32_t proc_bile, std::int32_t shade);
  std::int32_t VratBarvuKuze(std::int32_t shade) const;
  std::int32_t VratBarvuVlasu(std::int32_t shade) const;
  // Without a face type the signature stays as it is.
  void PripravSignaturu();

  // Random choices; results are positions 1..KompCount.
  std::int32_t NahodnaKomponenta(std::int32_t kind);
  std::int32_t NahodnaKomponentaVl(std::int32_t kind);
  std::int32_t NahodnaKomponentaPovVl(std::int32_t kind, std::string_view profession);
  void VyberNahodneKomponenty();
  void VyberNahodneKomponentyVl();
  void NahodneSatyVl(std::string_view profession);
  void VyberKomponentu(std::int32_t kind, std::string_view name);
  void NahodnaAktivniBarva(std::int32_t color_kind);
  void NahodnaAktivniBarvaVl(std::int32_t color_kind);
  void VyberNahodneBarvy();
  void VyberNahodneBarvyPovVl();
  void VyberAktivniBarvy();
  void VyberAktivniBarvyPov();

  // Counted loading of the chosen components' pixels.
  void NactiData();
  void NactiDataKomp(std::int32_t kind);
  void ZapomenDataKomp(std::int32_t kind);
  void NactiDataAnimaci();
  void NactiDataAnimaciKomp(std::int32_t kind);
  void ZapomenDataAnimaciKomp(std::int32_t kind);

  // Description text.
  void UlozSe(foundation::tsoubor& f) const;
  void NactiSe(foundation::tsoubor& f, bool single);

  // ---- Drawing (xichtportret_render.cpp) ----
  //
  // Every kind's reference point follows the snapping points of the
  // lower-numbered kinds; the draw order of the face type is composed into
  // the 160 x 200 work layer, each 8-bit sub-picture through the palette of
  // its kind's four colour slots, and halved into the 80 x 100 portrait
  // (grey when dead).  The talking frames are halved areas of the work
  // layer: five lower frames (mouth 0..4) and fifteen upper frames
  // (eyebrows 0..2 x eyes 0..4), pasted over the portrait while a person
  // speaks.  Drawing needs the pixels of the chosen components (NactiData)
  // and, for the frames, of their animation frames (NactiDataAnimaci).
  // A portrait without a face type draws nothing.  Errors are
  // EPicException: "AktKomp Empty" for a kind without a
  // component, "TXichtPortret.PripravParametry: index=0" for a spread kind
  // whose parent kind has no snapping point for it.

  // The portrait: frame areas, composition, halving, grey of the dead and
  // the upload copy; the frames of an earlier drawing are freed.
  void GenerujPortret();
  // The twenty talking frames; GenerujPortret must have run before.
  void GenerujAnimace();
  // Reference points Ref[1..14] from the snapping points, and the signature.
  void PrepoctiRefBody();
  // Composes the draw order into the work layer (made when there is none,
  // never cleared); clipped draws only inside ClipRect, which is first cut
  // to the work layer and stored so.
  void PripravPortret(bool clipped);
  // The portrait into dest (from its logical (0, 0)), when it exists.
  void Kresli(player dest);
  // Lower frame n, upper frame (VrsekActive[1], n) and upper frame
  // (n, VrsekActive[2]) into dest at their points; each records n first.
  void Pusa(std::int32_t n, player dest);
  void Oci(std::int32_t n, player dest);
  void Oboci(std::int32_t n, player dest);
  // Frees the work layer, the portrait and the frames.
  void ZapomenLayer();
  void ZapomenOrezXichtData();

 private:
  struct Pos {
    std::int64_t x = 0, y = 0;
  };
  struct Visible;  // the visible part of a sub-picture
  void vyber_aktivni(bool side);
  void set_vaha(TDefBarva& b) const;
  double vaha(const std::array<std::int32_t, 6>& vl, std::int32_t cetnost) const;

  Pos PripravAbsPos(std::int32_t kind, std::int32_t n, const TXichtSubKomp& s) const;
  void limit_clip();
  bool PripravParametry(Pos at, const TXichtSubKomp& s, Visible& v);
  void VytvorPaletu(std::int32_t kind);
  void PripravSubKomp(std::int32_t kind, std::int32_t n, char action);
  void draw8(const TXichtSubKomp& s, const Visible& v, bool shadow, int mask_sense);
  void PripravKomp16(const TXichtSubKomp& s, const Visible& v);
  void PripravMasku(const TXichtSubKomp& s, const Visible& v);
  void VratMinMaxXY(std::int32_t kind, TRect& r) const;
  void GenerujMinMax();
  void InitOrezXicht();
  void GenerujSpodek(std::int32_t n);
  void GenerujVrsek(std::int32_t e, std::int32_t o);
  void frame_from_area(TXichtRefLayer& part, const TRect& area, std::string_view name);
  void show(const TXichtRefLayer& part, player dest) const;

  // The 8-bit palettes of the current composition, built once a kind.
  std::array<std::array<std::uint16_t, 256>, 15> pal_cache_{};
  std::array<bool, 15> pal_ready_{};
};

class TXichtGallery {
 public:
  static constexpr std::int32_t kMaxPortrets = 200;

  TXichtGallery(std::string config_name, std::string name);  // init
  virtual ~TXichtGallery();

  bool Err = false;
  std::string ErrTXT;
  std::vector<std::unique_ptr<TXichtPortret>> Portret;  // at most 200
  bool isopen = false;
  bool saved = false;
  std::string ConfigName;
  std::string Name;
  foundation::tsoubor ConfigFile;

  std::int32_t PortretCount() const { return std::int32_t(Portret.size()); }
  // Reads ConfigName from the game layers.
  void NactiSe();
  // Reads a gallery already opened in ConfigFile.
  void NactiOtevrene();
  // Takes the portrait over; false (and the portrait freed) when full.
  bool PridejPortret(TXichtPortret* p);
  // A copy of portrait n (1..PortretCount) owned by the caller, else nil.
  TXichtPortret* DejPortret(std::int32_t n) const;
  // Writes the gallery as NactiSe reads it.
  void UlozSe(foundation::tsoubor& f) const;
};

}  // namespace pictures
