// Face types: the definitions from which portraits are composed (module
// PE_XichtData).
//
// A face type ("male", "female", "ape") is a folder of the face archive
// holding five word-tokenized text files and one picture file per component
// picture:
//
//   dro  draw order     DRAWORDER { C|N|O|M<word> KIND subpicture } END_OF_DRAWORDER
//   dep  dependencies   DEPENDENCIES { KIND_A KIND_B } END_OF_DEPENDENCIES
//   cmp  components     COMPONENTS { TYP KIND <container block> } END_OF_COMPONENTS
//   col  colours        COLORS { COLOR_TYPE k <colour-kind block> } END_OF_COLORS
//   ani  animations     ANIMACE { TYP KIND { COMP name { ANIM a name } END_OF_COMP }
//                       END_OF_TYP } END_OF_ANIMACE            (optional file)
//
// A face is built from 14 component kinds (backgrounds, necks, faces ...
// foreground).  Each kind's container lists its components in file order;
// a component has up to four sub-pictures and the snapping points at which
// the kinds that depend on it are placed.  Colour kinds 1..11 hold the
// colours from which a portrait's four colour slots per kind are chosen.
//
// Component picture file (little-endian):
//
//   offset  size             field
//   0       1                bits: 16, any other value reads as 8
//   1       2                dx, width
//   3       2                dy, height
//   5       dx*dy (8-bit)    pixels, line by line from the top
//           or 2*dx*dy (16)
//
// 8-bit pixels are 0 for transparent, else slot (v div 64) + 1 and shade
// v mod 64.  16-bit pixels are 565 with pure green transparent; under a 555
// display they are converted right after loading.  A picture may hold at
// most 128000 pixels.
//
// Every reading error raises an EPicException: format errors of the
// definition texts carry "Xicht ERROR: " + the fault.  Fixed capacities
// (200 components a kind, 10 snapping kinds and points, 50 dependants, 200
// draw-order items, 200 colours a colour kind) are checked with errors too,
// and so is each colour kind's active colour.  A face type whose reading
// failed is never handed out by the registry.
//
// The writers (UlozDefinice, xicht_picture_bytes) give the same files back
// and are what the content generator draws its faces with.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ufiles.h"

namespace pictures {

inline constexpr std::int32_t kXichtKinds = 14;       // component kinds 1..14
inline constexpr std::int32_t kXichtColorKinds = 11;  // colour kinds 1..11
inline constexpr std::int32_t kXichtProps = 5;        // properties 1..5
inline constexpr std::int32_t kMaxKomp = 200;         // components a kind
inline constexpr std::int32_t kMaxUmistBody = 10;     // snapping kinds a kind and points a component
inline constexpr std::int32_t kMaxZavislosti = 50;
inline constexpr std::int32_t kMaxPoradi = 200;
inline constexpr std::int32_t kMaxBarev = 200;
inline constexpr std::int32_t kMaxXichtPixels = 128000;  // four times 160 x 200

// Component kinds that other modules name.
inline constexpr std::int32_t XK_POZADI = 1, XK_OBLICEJE = 3, XK_TVARE = 4, XK_OCI = 5, XK_PUSY = 7,
                              XK_OBOCI = 9, XK_VLASY = 10, XK_VOUSY = 11, XK_SATY = 12;

// Indexed by kind 1..14 ([0] unused).
extern const std::array<const char*, 15> C_Slova;
extern const std::array<const char*, 15> C_Zkratky;
extern const std::array<const char*, 15> C_Nazvy;
extern const std::array<std::int32_t, 15> C_NAnim;
// Face types 1..3 and properties 1..5.
extern const std::array<const char*, 4> C_XichtPakFiles;
extern const std::array<const char*, 6> C_Vlast;

// Raises "Xicht ERROR: " + m.
[[noreturn]] void error(const std::string& m);
// Position 1..14 of the word in C_Slova, -1 when absent.
std::int32_t KompBySlovo(std::string_view word);

struct TPoint32 {
  std::int32_t x = 0, y = 0;
};

struct TBod {
  TPoint32 Pozice;
  std::int32_t MaxPosun[4] = {0, 0, 0, 0};    // xmin, xmax, ymin, ymax
  std::int32_t MaxRozesun[4] = {0, 0, 0, 0};  // xmin, xmax, ymin, ymax
  TPoint32 Nahod;
};

struct TDefBarva {
  std::int32_t Barva = 0;  // 24-bit, red in the low byte
  std::int32_t ProcBile = 0;
  std::int32_t Cetnost = 0;
  double Vaha = 0.0;
  std::array<std::int32_t, 6> Vlastnosti{0, 50, 50, 50, 50, 50};  // [1..5]
};

struct TDrawOrderItem {
  std::int32_t Komp = 1;
  std::int32_t SubKomp = 0;
  char Co = 'C';
};

class TXichtSubKomp {
 public:
  virtual ~TXichtSubKomp() = default;
  std::string FileName;
  TPoint32 Ref;
  bool Orezat = false;
  std::vector<std::uint8_t> data;     // 8-bit pixels while loaded
  std::vector<std::uint16_t> data16;  // 16-bit pixels (current format) while loaded
  bool loaded = false;
  std::uint16_t dx = 0, dy = 0;
  std::uint8_t bits = 8;

  // Reads the picture file `path` of the face layers.
  void NactiSe(const std::string& path);
  // Decodes a picture file held in memory; `path` names it in errors.
  void NactiZPameti(const std::string& path, const std::uint8_t* bytes, std::size_t size);
  void ZapomenData();
};

// The bytes of a picture file; `pixels` holds dx*dy bytes or 2*dx*dy bytes
// (16-bit pixels in 565, little-endian).
std::string xicht_picture_bytes(std::uint8_t bits, std::uint16_t dx, std::uint16_t dy,
                                const std::vector<std::uint8_t>& pixels);

class TXichtKompKontejner;

class TXichtKomp {
 public:
  virtual ~TXichtKomp() = default;
  std::int32_t Typ = 0;
  std::string Nazev;
  std::string Source;
  std::int32_t Cetnost = 0;
  std::int32_t Druh = 0;
  std::string Signatura;
  bool JeAnimace = false;
  std::array<TXichtKomp*, 5> Animace{};  // [0] the component itself
  std::array<std::int32_t, 6> Vlastnosti{0, 50, 50, 50, 50, 50};
  double Vaha = 0.0;
  TXichtKompKontejner* Parent = nullptr;
  std::uint16_t PicRead = 0;
  std::array<std::unique_ptr<TXichtSubKomp>, 5> Pic;  // [1..4]
  std::vector<TBod> UmistBody;                        // at most 10

  std::int32_t UmistBodyCount() const { return std::int32_t(UmistBody.size()); }
  void NactiData();
  void ZapomenData();
  TXichtKomp* VratAnimaci(std::int32_t n);
};

class TXichtKompKontejner {
 public:
  virtual ~TXichtKompKontejner() = default;
  std::int32_t Typ = 0;
  std::string Adresar;
  std::string Source;
  std::string Nazev, Zkratka, Slovo;
  std::string KompPath;
  bool SRozesunem = false;
  std::int32_t Bits = 8;
  std::int32_t Usual = 1;
  bool SMaskou = false;
  bool InverzniMaska = false;
  bool SColMaskou = false;
  std::vector<std::unique_ptr<TXichtKomp>> Komp;  // file order, at most 200
  std::array<std::int32_t, 11> TypUmistBodu{};    // [1..10]
  std::int32_t TypUmistBoduCount = 0;
  std::array<std::int32_t, 15> TypNaUmBod{};      // [1..14]
  std::vector<std::int32_t> Zavislost;            // at most 50
  std::int32_t OpacnaZavislost = 0;
  std::int32_t StinSubKomp = -1;
  std::array<std::int32_t, 5> Barvy{};            // [1..4], colour kinds 0..11

  std::int32_t KompCount() const { return std::int32_t(Komp.size()); }
  // Component at position 1..KompCount.
  TXichtKomp* komp(std::int32_t i) const { return Komp[std::size_t(i - 1)].get(); }
  std::int32_t KompByName(std::string_view name) const;
  // The folder path of the kind's picture files, ending in '\'.
  std::string PicturePath(const TXichtSubKomp& s) const { return Adresar + KompPath + "\\" + s.FileName; }
  void NactiData();
};

class TDruhBarvy {
 public:
  virtual ~TDruhBarvy() = default;
  std::int32_t Typ = 0;
  std::string Nazev;
  std::vector<TDefBarva> Barva;  // at most 200
  std::int32_t Aktivni = 0;      // 1..BarvaCount when there are colours
  std::int32_t Defaultni = 0;

  std::int32_t BarvaCount() const { return std::int32_t(Barva.size()); }
};

class TXichtTyp {
 public:
  // Init: `name` is the face type's folder; a backslash is appended.
  explicit TXichtTyp(std::string_view name);
  virtual ~TXichtTyp() = default;

  std::string Adresar;
  foundation::tsoubor ConfigFile;
  std::array<std::unique_ptr<TXichtKompKontejner>, 15> Typ;  // [1..14]
  std::array<std::unique_ptr<TDruhBarvy>, 12> DruhyBarev;    // [1..11]
  std::vector<TDrawOrderItem> PoradiKresleni;                // at most 200
  TDefBarva NeznamaBarva;
  bool Nactena = false;  // all definition files read without error

  std::int32_t PoradiKresleniCount() const { return std::int32_t(PoradiKresleni.size()); }

  // Reads "dro", "dep", "cmp", "col" and, when present, "ani" of the face layers.
  void Nacti();
  void NactiPoradiKresleni();
  void NactiZavislosti();
  void NactiKomp();
  void NactiBarvy();
  void NactiAnimace();
  void NactiData();

  // Writes the five definition files under the game path `folder` (ending
  // in '\'): the files Nacti reads back to the same definitions.
  void UlozDefinice(std::string_view folder) const;
  void UlozPoradiKresleni(foundation::tsoubor& f) const;
  void UlozZavislosti(foundation::tsoubor& f) const;
  void UlozKomp(foundation::tsoubor& f) const;
  void UlozBarvy(foundation::tsoubor& f) const;
  void UlozAnimace(foundation::tsoubor& f) const;

 private:
  void open(const char* file);
  void cti_typ_blok(TXichtKompKontejner& c);
  void cti_komp_blok(TXichtKompKontejner& c);
  void cti_barvu(TDruhBarvy& d);
  void cti_anim_blok(TXichtKompKontejner& c);
  void dopln_prazdne();
};

// The registry of the shared face types.
extern std::array<std::unique_ptr<TXichtTyp>, 4> XichtPaks;  // [1..3]
extern std::string ErrTXT;

// The shared face type of that name, read on first request; nil for an
// unknown name (ErrTXT says why).  A reading error reaches the caller and
// leaves nothing in the registry, so a later request reads again.
TXichtTyp* AddXichtPak(std::string_view name);
void FreeXichtPaks();

}  // namespace pictures
