/*
 * Loads the descriptions and pictures of portrait face types and writes the descriptions back.
 * AddXichtPak builds a TXichtTyp on first request, and Nacti then reads its text files in turn:
 * draw order, dependencies, components, colors and animations. Animations come after components
 * because they refer to them by name. Pixels are loaded separately through NactiData and are kept
 * under a use count in each component. The Uloz methods write the same keyword formats that the
 * readers parse, and bad input is reported by throwing EPicException.
 */
#include "pictures/pe_xichtdata.h"

#include <cstring>

#include "foundation/global.h"
#include "foundation/pakhelpers.h"
#include "foundation/u_exceptions.h"
#include "pictures/u_layer.h"

namespace pictures {

using foundation::cti_hexa;
using foundation::cti_integer;
using foundation::cti_slovo;
using foundation::EPicException;
using foundation::tsoubor;

// Keywords of the component kinds in the text files, used for both reading and writing. Kinds
// count from 1, so entry 0 is only padding; the three tables must keep the same order.
const std::array<const char*, 15> C_Slova = {"",     "POZADI", "KRKY",  "OBLICEJE", "TVARE",
                                             "OCI",  "NOSY",   "PUSY",  "USI",      "OBOCI",
                                             "VLASY", "VOUSY", "SATY",  "BRYLE",    "POPREDI"};
const std::array<const char*, 15> C_Zkratky = {"",    "poz", "krk", "obl", "lic", "oci", "nos", "pus",
                                               "uch", "obo", "vla", "vou", "sat", "bry", "pop"};
const std::array<const char*, 15> C_Nazvy = {"",        "Backgrounds", "Necks",    "Faces",    "Cheeks",
                                             "Eyes",    "Noses",       "Mouths",   "Ears",     "Eyebrows",
                                             "Hair",    "Beards",      "Clothing", "Glasses",  "Foreground"};
// Highest animation number accepted for each kind. For example OCI, kind 5, takes 0 to 4, while
// NOSY, kind 6, takes only 0. No entry may exceed 4, the last index of Animace.
const std::array<std::int32_t, 15> C_NAnim = {0, 0, 0, 3, 3, 4, 0, 4, 0, 2, 0, 4, 0, 0, 0};
const std::array<const char*, 4> C_XichtPakFiles = {"", "male", "female", "ape"};
const std::array<const char*, 6> C_Vlast = {"", "American", "Arabian", "Russian", "Strength", "Age"};

// Owns the loaded face types; the index matches C_XichtPakFiles, and slot 0 stays empty.
std::array<std::unique_ptr<TXichtTyp>, 4> XichtPaks;
// Message of the latest AddXichtPak failure. A later success does not clear it.
std::string ErrTXT;

// Throws like raise, with a prefix added. Callers rely on it not returning: many use a kind or a
// count as an index right after the check.
void error(const std::string& m) { throw EPicException("Xicht ERROR: " + m); }

namespace {

[[noreturn]] void raise(const std::string& m) { throw EPicException(m); }

}  // namespace

// Gives the kind number for a file keyword, or -1 when it is unknown. The match is exact,
// including case.
std::int32_t KompBySlovo(std::string_view word) {
  for (std::int32_t k = 1; k <= kXichtKinds; ++k)
    if (word == C_Slova[std::size_t(k)]) return k;
  return -1;
}

// ---- Picture files ------------------------------------------------------------------

void TXichtSubKomp::NactiSe(const std::string& path) {
  foundation::TMemBlock block = foundation::FacePakGetMemAndReadFile_WE(path);
  if (!block) raise("Picture file missing: " + path);
  NactiZPameti(path, block->data(), block->size());
}

// Decodes a five-byte header, the depth and then width and height with the low byte first,
// followed by the pixels. The bytes 16, 2, 0, 3, 0 mean 2 x 3 pixels of two bytes each, so at
// least 5 + 12 = 17 bytes are needed. Extra bytes at the end are ignored.
void TXichtSubKomp::NactiZPameti(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
  // Old pixels go first, so a picture that fails to decode ends up not loaded instead of keeping
  // its former contents.
  ZapomenData();
  if (size < 5) raise("Picture file too short: " + path);
  const std::uint8_t b = bytes[0];
  const std::uint16_t w = std::uint16_t(bytes[1] | (bytes[2] << 8));
  const std::uint16_t h = std::uint16_t(bytes[3] | (bytes[4] << 8));
  // The product is taken in 64 bits because two 16-bit sides can reach 65535 x 65535 = 4294836225,
  // which does not fit a signed 32-bit number.
  const std::int64_t pixels = std::int64_t(w) * h;
  if (pixels > kMaxXichtPixels)
    raise("Picture 4x bigger than size of the window: " + path + " " + std::to_string(pixels));
  // Any depth byte other than 16 is handled as one byte per pixel.
  const bool wide = b == 16;
  const std::size_t need = 5 + std::size_t(pixels) * (wide ? 2 : 1);
  if (size < need)
    raise("Picture file too short: " + path + " (" + std::to_string(size) + " bytes, " +
          std::to_string(need) + " needed)");
  bits = wide ? 16 : 8;
  dx = w;
  dy = h;
  if (wide) {
    data16.resize(std::size_t(pixels));
    for (std::size_t i = 0; i < data16.size(); ++i)
      data16[i] = std::uint16_t(bytes[5 + 2 * i] | (bytes[6 + 2 * i] << 8));
    if (!foundation::PixForm565 && !data16.empty()) cnvmem565_555(data16.data(), std::int32_t(data16.size()));
  } else {
    data.assign(bytes + 5, bytes + 5 + pixels);
  }
  // Set last, after the pixel buffers are filled.
  loaded = true;
}

// Drops the pixels and asks the vectors to give their memory back, since clear alone keeps the
// capacity. Size and depth keep their last values, so loaded is what tells whether pixels are
// present.
void TXichtSubKomp::ZapomenData() {
  data.clear();
  data.shrink_to_fit();
  data16.clear();
  data16.shrink_to_fit();
  loaded = false;
}

// Builds the byte layout that NactiZPameti reads. The pixel vector must match the size exactly: 3
// x 2 at 16 bits takes 12 bytes and gives a 17-byte result. A width of 300 is stored as 0x2C,
// 0x01.
std::string xicht_picture_bytes(std::uint8_t bits, std::uint16_t dx, std::uint16_t dy,
                                const std::vector<std::uint8_t>& pixels) {
  const std::size_t n = std::size_t(dx) * dy * (bits == 16 ? 2 : 1);
  if (pixels.size() != n)
    raise("xicht_picture_bytes: " + std::to_string(pixels.size()) + " pixel bytes for " + std::to_string(dx) +
          " x " + std::to_string(dy));
  std::string out;
  out.reserve(5 + n);
  out.push_back(char(bits));
  out.push_back(char(dx & 0xFF));
  out.push_back(char(dx >> 8));
  out.push_back(char(dy & 0xFF));
  out.push_back(char(dy >> 8));
  out.append(reinterpret_cast<const char*>(pixels.data()), n);
  return out;
}

// ---- Components -----------------------------------------------------------------------

void TXichtKomp::NactiData() {
  // Pictures already in memory are only counted once more, and the count stops at 0xFFFF. Each
  // successful call is to be matched by one ZapomenData.
  if (PicRead > 0) {
    if (PicRead < 0xFFFF) ++PicRead;
    return;
  }
  for (std::int32_t n = 1; n <= 4; ++n) {
    TXichtSubKomp* s = Pic[std::size_t(n)].get();
    if (s == nullptr) continue;
    try {
      s->NactiSe(Parent->PicturePath(*s));
    } catch (...) {
      // If one picture fails, those already read are dropped too. PicRead is still 0 then, so the
      // next call starts again from the first picture.
      for (auto& p : Pic)
        if (p) p->ZapomenData();
      throw;
    }
  }
  PicRead = 1;
}

void TXichtKomp::ZapomenData() {
  // A release without a matching load is ignored. After three loads, the first two releases only
  // lower the count and the third frees the pixels.
  if (PicRead == 0) return;
  if (--PicRead > 0) return;
  for (auto& p : Pic)
    if (p) p->ZapomenData();
}

// Falls back to the component itself when the number is outside 0..4 or that frame is not set, so
// the result is never null.
TXichtKomp* TXichtKomp::VratAnimaci(std::int32_t n) {
  if (n < 0 || n > 4 || Animace[std::size_t(n)] == nullptr) return this;
  return Animace[std::size_t(n)];
}

// Returns a position counted from 1, as komp expects, or -1. If names repeat, the first component
// wins.
std::int32_t TXichtKompKontejner::KompByName(std::string_view name) const {
  for (std::int32_t i = 1; i <= KompCount(); ++i)
    if (komp(i)->Nazev == name) return i;
  return -1;
}

void TXichtKompKontejner::NactiData() {
  for (auto& k : Komp) k->NactiData();
}

// ---- Face type ---------------------------------------------------------------------------

TXichtTyp::TXichtTyp(std::string_view name) : Adresar(name) {
  // File names are appended directly to Adresar, so it must end in a backslash: "male" becomes
  // "male\" and then "male\dro".
  if (Adresar.empty() || Adresar.back() != '\\') Adresar += '\\';
  // All kinds and color kinds exist before any file is read, so the readers can use these entries
  // without a null check.
  for (std::int32_t k = 1; k <= kXichtKinds; ++k) {
    auto c = std::make_unique<TXichtKompKontejner>();
    c->Typ = k;
    c->Adresar = Adresar;
    c->Slovo = C_Slova[std::size_t(k)];
    c->Zkratka = C_Zkratky[std::size_t(k)];
    c->Nazev = C_Nazvy[std::size_t(k)];
    Typ[std::size_t(k)] = std::move(c);
  }
  for (std::int32_t k = 1; k <= kXichtColorKinds; ++k) {
    DruhyBarev[std::size_t(k)] = std::make_unique<TDruhBarvy>();
    DruhyBarev[std::size_t(k)]->Typ = k;
  }
  NeznamaBarva.Barva = 0x808080;
  NeznamaBarva.ProcBile = 85;
  NeznamaBarva.Cetnost = 100;
  NeznamaBarva.Vlastnosti.fill(0);
}

// Every reader goes through the one ConfigFile, so each must close it before the next one opens
// its own file.
void TXichtTyp::open(const char* file) { foundation::otevri_soubor_face(ConfigFile, Adresar + file); }

// Meant to run once on a fresh object, as AddXichtPak does, because the readers append to the
// lists. Nactena becomes true only after all of them succeed.
void TXichtTyp::Nacti() {
  Nactena = false;
  try {
    NactiPoradiKresleni();
    NactiZavislosti();
    NactiKomp();
    NactiBarvy();
    NactiAnimace();
  } catch (...) {
    // A reader that throws leaves its file open, so it is closed here before the exception goes on
    // to the caller.
    foundation::zavri_soubor(ConfigFile);
    throw;
  }
  Nactena = true;
}

void TXichtTyp::NactiData() {
  for (std::int32_t k = 1; k <= kXichtKinds; ++k) Typ[std::size_t(k)]->NactiData();
}

void TXichtTyp::NactiPoradiKresleni() {
  open("dro");
  tsoubor& f = ConfigFile;
  if (cti_slovo(f) != "DRAWORDER") raise("TXichtTyp.NactiPoradiKresleni: not draworder " + Adresar + "dro");
  for (;;) {
    const std::string w = cti_slovo(f);
    if (w == "END_OF_DRAWORDER") break;
    // Only the first letter of the word is checked and kept. The line "O OCI 2" gives Co 'O', Komp
    // 5 and SubKomp 2.
    if (w.empty() || (w[0] != 'C' && w[0] != 'N' && w[0] != 'O' && w[0] != 'M'))
      error("END_OF_DRAWORDER expected instead of " + w);
    if (PoradiKresleniCount() >= kMaxPoradi)
      error("Too many DRAWORDER items in " + Adresar + "dro (at most " + std::to_string(kMaxPoradi) + ")");
    TDrawOrderItem it;
    it.Co = w[0];
    const std::int32_t k = KompBySlovo(cti_slovo(f));
    // An unknown component becomes kind 1 here instead of an error, unlike in the other readers.
    // Writing the draw order back then gives POZADI.
    it.Komp = k < 0 ? 1 : k;
    it.SubKomp = cti_integer(f);
    PoradiKresleni.push_back(it);
  }
  foundation::zavri_soubor(f);
}

void TXichtTyp::NactiZavislosti() {
  open("dep");
  tsoubor& f = ConfigFile;
  if (cti_slovo(f) != "DEPENDENCIES") raise("TXichtTyp.NactiZavislosti: not deps " + Adresar + "dep");
  for (;;) {
    const std::string a = cti_slovo(f);
    if (a == "END_OF_DEPENDENCIES") break;
    const std::string b = cti_slovo(f);
    const std::int32_t ka = KompBySlovo(a), kb = KompBySlovo(b);
    if (ka < 0 || kb < 0) error("Unknown DEPENDENCY " + a + ":" + b);
    TXichtKompKontejner& ca = *Typ[std::size_t(ka)];
    if (std::int32_t(ca.Zavislost.size()) >= kMaxZavislosti)
      error("Too many DEPENDENCIES of " + a + " (at most " + std::to_string(kMaxZavislosti) + ")");
    // The pair "OBLICEJE TVARE" adds 4 to the list of kind 3 and sets OpacnaZavislost of kind 4 to
    // 3. The forward side is a list, but the reverse side holds one value, so the last pair naming
    // a component second decides it.
    ca.Zavislost.push_back(kb);
    Typ[std::size_t(kb)]->OpacnaZavislost = ka;
  }
  foundation::zavri_soubor(f);
}

void TXichtTyp::NactiKomp() {
  open("cmp");
  tsoubor& f = ConfigFile;
  if (cti_slovo(f) != "COMPONENTS")
    raise("TXichtTyp.NactiKomp: no components in " + Adresar + "cmp" + ", giving up");
  for (;;) {
    const std::string w = cti_slovo(f);
    if (w == "END_OF_COMPONENTS") break;
    if (w != "TYP") error("END_OF_COMPONENTS expected instead of " + w);
    const std::string kw = cti_slovo(f);
    const std::int32_t k = KompBySlovo(kw);
    if (k < 0) error("Unknown TYP " + kw);
    // A kind may have several TYP blocks; their components add up in the same container.
    cti_typ_blok(*Typ[std::size_t(k)]);
  }
  foundation::zavri_soubor(f);
  // Runs after the whole file is read, when it is known which kinds got no component.
  dopln_prazdne();
}

// Reads keywords in any order until END_OF_TYP, with one constraint: the BODY of the type must
// come before components that have a BODY of their own, because their point counts are checked
// against it.
void TXichtTyp::cti_typ_blok(TXichtKompKontejner& c) {
  tsoubor& f = ConfigFile;
  for (;;) {
    const std::string w = cti_slovo(f);
    if (w == "END_OF_TYP") return;
    if (w == "COMP") {
      cti_komp_blok(c);
    } else if (w == "PATH") {
      c.KompPath = cti_slovo(f);
    } else if (w == "SOURCE") {
      c.Source = cti_slovo(f);
    } else if (w == "BITS") {
      c.Bits = cti_integer(f);
    } else if (w == "USUAL") {
      c.Usual = cti_integer(f);
    } else if (w == "SMASKOU") {
      c.SMaskou = true;
    } else if (w == "INVMSK") {
      c.InverzniMaska = true;
    } else if (w == "SCOLMASKOU") {
      c.SColMaskou = true;
    } else if (w == "BARVY") {
      for (std::int32_t i = 1; i <= 4; ++i) {
        const std::int32_t b = cti_integer(f);
        // Zero is accepted although color kinds start at 1, so a value from Barvy must be checked
        // before it is used as a color kind.
        if (b < 0 || b > kXichtColorKinds) error("TYP: Unknown COLOR type " + std::to_string(b));
        c.Barvy[std::size_t(i)] = b;
      }
    } else if (w == "SROZESUNEM") {
      c.SRozesunem = true;
    } else if (w == "BODY") {
      const std::int32_t n = cti_integer(f);
      // The limit covers the sum of all BODY entries of the type, since each one continues the
      // numbering.
      if (n < 0 || c.TypUmistBoduCount + n > kMaxUmistBody)
        error("Wrong number of snapping points in TYP " + c.Slovo + ": " + std::to_string(n) + " (at most " +
              std::to_string(kMaxUmistBody) + ")");
      for (std::int32_t i = 0; i < n; ++i) {
        const std::string kw = cti_slovo(f);
        const std::int32_t k = KompBySlovo(kw);
        if (k < 0) error("Unknown component " + kw);
        // Points count from 1, and TypNaUmBod is the reverse lookup. "BODY 2 OCI NOSY" sets
        // TypUmistBodu[1] = 5 and [2] = 6, then TypNaUmBod[5] = 1 and [6] = 2. If a kind is listed
        // twice, its last point wins.
        c.TypUmistBodu[std::size_t(++c.TypUmistBoduCount)] = k;
        c.TypNaUmBod[std::size_t(k)] = c.TypUmistBoduCount;
      }
    } else if (w == "STIN") {
      c.StinSubKomp = cti_integer(f);
    } else {
      error("END_OF_TYP expected instead of " + w);
    }
  }
}

void TXichtTyp::cti_komp_blok(TXichtKompKontejner& c) {
  tsoubor& f = ConfigFile;
  if (c.KompCount() >= kMaxKomp)
    error("Too many components in TYP " + c.Slovo + " (at most " + std::to_string(kMaxKomp) + ")");
  auto owned = std::make_unique<TXichtKomp>();
  TXichtKomp& p = *owned;
  p.Typ = c.Typ;
  p.Parent = &c;
  // Frame 0 is the component itself until the animation file says otherwise. UlozAnimace relies on
  // this to leave such entries out.
  p.Animace[0] = &p;
  p.Nazev = cti_slovo(f);
  // The component is stored before its fields are read. The reference p stays valid, because
  // moving the unique_ptr or growing the vector does not move the object it owns.
  c.Komp.push_back(std::move(owned));
  // Gives null for a number outside 1..4 or a slot with no PICFILE yet. OREZAT and REF are then
  // ignored, so they must follow the PICFILE they belong to.
  auto sub = [&p](std::int32_t n) -> TXichtSubKomp* {
    return n >= 1 && n <= 4 ? p.Pic[std::size_t(n)].get() : nullptr;
  };
  for (;;) {
    const std::string w = cti_slovo(f);
    if (w == "END_OF_COMP") return;
    if (w == "SOURCE") {
      p.Source = cti_slovo(f);
    } else if (w == "ANIMACE") {
      p.JeAnimace = true;
    } else if (w == "PICFILE") {
      const std::int32_t n = cti_integer(f);
      // The name is read even when the slot number is out of range, so that the next word read is
      // a keyword again. REF and VL take all their numbers first for the same reason.
      const std::string name = cti_slovo(f);
      if (n >= 1 && n <= 4) {
        // A second PICFILE for the same slot starts a new picture, so Ref and Orezat set earlier
        // for that slot are lost.
        p.Pic[std::size_t(n)] = std::make_unique<TXichtSubKomp>();
        p.Pic[std::size_t(n)]->FileName = name;
      }
    } else if (w == "CETNOST") {
      p.Cetnost = cti_integer(f);
    } else if (w == "DRUH") {
      p.Druh = cti_integer(f);
    } else if (w == "SIG") {
      p.Signatura = cti_slovo(f);
    } else if (w == "OREZAT") {
      if (TXichtSubKomp* s = sub(cti_integer(f))) s->Orezat = true;
    } else if (w == "REF") {
      const std::int32_t n = cti_integer(f);
      const std::int32_t x = cti_integer(f);
      const std::int32_t y = cti_integer(f);
      if (TXichtSubKomp* s = sub(n)) s->Ref = {x, y};
    } else if (w == "VL") {
      const std::int32_t pr = cti_integer(f);
      const std::int32_t v = cti_integer(f);
      if (pr >= 1 && pr <= kXichtProps) p.Vlastnosti[std::size_t(pr)] = v;
    } else if (w == "BODY") {
      const std::int32_t n = cti_integer(f);
      // A component must give exactly as many points as its type declared; the second test keeps
      // repeated BODY entries from going over the limit.
      if (n != c.TypUmistBoduCount || p.UmistBodyCount() + n > kMaxUmistBody)
        error("Wrong number of snapping points in " + p.Nazev);
      for (std::int32_t i = 0; i < n; ++i) {
        TBod b;
        b.Pozice.x = cti_integer(f);
        b.Pozice.y = cti_integer(f);
        for (auto& v : b.MaxPosun) v = cti_integer(f);
        for (auto& v : b.MaxRozesun) v = cti_integer(f);
        p.UmistBody.push_back(b);
      }
    } else {
      error("END_OF_COMP expected instead of " + w);
    }
  }
}

// Gives each kind without components a placeholder with no pictures, so after NactiKomp every kind
// has at least one. Loading it reads no file. Bits and KompPath of such a kind are overwritten,
// even if its TYP block had set them.
void TXichtTyp::dopln_prazdne() {
  for (std::int32_t k = 1; k <= kXichtKinds; ++k) {
    TXichtKompKontejner& c = *Typ[std::size_t(k)];
    if (c.KompCount() > 0) continue;
    auto p = std::make_unique<TXichtKomp>();
    p->Typ = k;
    p->Parent = &c;
    p->Animace[0] = p.get();
    p->Nazev = "NONE! check color depth";
    p->Cetnost = 100;
    c.Komp.push_back(std::move(p));
    c.Bits = 16;
    c.KompPath = c.Zkratka;
  }
}

void TXichtTyp::NactiBarvy() {
  open("col");
  tsoubor& f = ConfigFile;
  if (cti_slovo(f) != "COLORS") raise("TXichtTyp.NactiBarvy: not colors " + Adresar + "col");
  for (;;) {
    const std::string w = cti_slovo(f);
    if (w == "END_OF_COLORS") break;
    if (w != "COLOR_TYPE") error("END_OF_COLORS expected instead of " + w);
    const std::int32_t k = cti_integer(f);
    if (k < 1 || k > kXichtColorKinds) error("COLORS: Unknown COLOR type" + std::to_string(k));
    TDruhBarvy& d = *DruhyBarev[std::size_t(k)];
    d.Nazev = cti_slovo(f);
    for (;;) {
      const std::string x = cti_slovo(f);
      if (x == "END_OF_COLOR_TYPE") break;
      if (x != "COUNT") error("END_OF_COLOR_TYPE expected instead of" + x);
      // The count must equal the number of COLOR blocks that follow. A further COUNT in the same
      // color type adds more colors and replaces Aktivni and Defaultni.
      const std::int32_t n = cti_integer(f);
      d.Aktivni = cti_integer(f);
      d.Defaultni = cti_integer(f);
      for (std::int32_t i = 0; i < n; ++i) {
        if (d.BarvaCount() >= kMaxBarev)
          error("Too many colors in COLOR_TYPE " + d.Nazev + " (at most " + std::to_string(kMaxBarev) + ")");
        cti_barvu(d);
      }
    }
  }
  foundation::zavri_soubor(f);
  for (std::int32_t k = 1; k <= kXichtColorKinds; ++k) {
    const TDruhBarvy& d = *DruhyBarev[std::size_t(k)];
    // Aktivni counts from 1 and is checked only once all colors are known. With 5 colors, 1 to 5
    // pass, while 0 and 6 raise; a kind without colors is not checked.
    if (d.BarvaCount() > 0 && (d.Aktivni < 1 || d.Aktivni > d.BarvaCount()))
      error("COLORS: active color " + std::to_string(d.Aktivni) + " of COLOR_TYPE " + std::to_string(k) +
            " outside 1.." + std::to_string(d.BarvaCount()));
  }
}

// Reads one color: its hexadecimal value, then optional keywords until END_OF_COLOR. Fields whose
// keyword is absent keep the defaults of TDefBarva, and a VL with an unknown property number is
// read but dropped.
void TXichtTyp::cti_barvu(TDruhBarvy& d) {
  tsoubor& f = ConfigFile;
  const std::string w = cti_slovo(f);
  if (w != "COLOR") raise("COLOR expected instead of " + w);
  TDefBarva b;
  b.Barva = cti_hexa(f);
  for (;;) {
    const std::string x = cti_slovo(f);
    if (x == "END_OF_COLOR") break;
    if (x == "KONT") {
      b.ProcBile = cti_integer(f);
    } else if (x == "CETN") {
      b.Cetnost = cti_integer(f);
    } else if (x == "VL") {
      const std::int32_t p = cti_integer(f);
      const std::int32_t v = cti_integer(f);
      if (p >= 1 && p <= kXichtProps) b.Vlastnosti[std::size_t(p)] = v;
    } else {
      raise("END_OF_COLOR expected instead of " + x);
    }
  }
  d.Barva.push_back(b);
}

void TXichtTyp::NactiAnimace() {
  // The animation file is optional; without it each component keeps only itself as frame 0.
  if (!foundation::DoesFacePakFileExist(Adresar + "ani")) return;
  open("ani");
  tsoubor& f = ConfigFile;
  if (cti_slovo(f) != "ANIMACE") raise("TXichtTyp.NactiAnimace: not animations " + Adresar + "ani");
  for (;;) {
    const std::string w = cti_slovo(f);
    if (w == "END_OF_ANIMACE") break;
    if (w != "TYP") error("END_OF_ANIMACE expected instead of " + w);
    const std::string kw = cti_slovo(f);
    const std::int32_t k = KompBySlovo(kw);
    if (k < 0) error("NactiAnimace: Unknown TYP " + kw);
    cti_anim_blok(*Typ[std::size_t(k)]);
  }
  foundation::zavri_soubor(f);
}

void TXichtTyp::cti_anim_blok(TXichtKompKontejner& c) {
  tsoubor& f = ConfigFile;
  for (;;) {
    const std::string w = cti_slovo(f);
    if (w == "END_OF_TYP") return;
    if (w != "COMP") error("END_OF_TYP expected instead of " + w);
    const std::string name = cti_slovo(f);
    // Components are looked up only within the kind of this block. All of them are already loaded,
    // so a frame may name a component that stands later in the component file.
    const std::int32_t i = c.KompByName(name);
    if (i < 0) raise("TXichtKompKontejner: NactiAnimace: no kompbyname " + name);
    TXichtKomp& p = *c.komp(i);
    for (;;) {
      const std::string x = cti_slovo(f);
      if (x == "END_OF_COMP") break;
      if (x != "ANIM") error("END_OF_COMP expected instead of " + x);
      const std::int32_t a = cti_integer(f);
      const std::string frame = cti_slovo(f);
      // The limit depends on the kind. Together with the test for negative numbers it keeps the
      // index within Animace.
      if (a > C_NAnim[std::size_t(c.Typ)]) raise("TXichtKompKontejner: NactiAnimace: too many anims");
      if (a < 0) raise("TXichtKompKontejner: NactiAnimace: negative anim " + std::to_string(a));
      const std::int32_t j = c.KompByName(frame);
      if (j < 0) raise("TXichtKompKontejner: NactiAnimace: no kompbyname " + frame);
      // The pointer does not own the frame: the component belongs to the same container and must
      // live as long as this one refers to it.
      p.Animace[std::size_t(a)] = c.komp(j);
    }
  }
}

// ---- Writers ---------------------------------------------------------------------------

using foundation::odsad;
using foundation::prisad;
using foundation::ukonci_radek;
using foundation::zapis_hexa_format;
using foundation::zapis_integer;
using foundation::zapis_radek;
using foundation::zapis_slovo;

// Writes the words in the order NactiPoradiKresleni expects. As in the other writers, each odsad
// is matched by a prisad of the same width before the closing keyword.
void TXichtTyp::UlozPoradiKresleni(tsoubor& f) const {
  zapis_radek(f, "DRAWORDER");
  odsad(f, 2);
  for (const TDrawOrderItem& it : PoradiKresleni) {
    zapis_slovo(f, std::string(1, it.Co));
    zapis_slovo(f, C_Slova[std::size_t(it.Komp)]);
    zapis_integer(f, it.SubKomp);
    ukonci_radek(f);
  }
  prisad(f, 2);
  zapis_radek(f, "END_OF_DRAWORDER");
}

void TXichtTyp::UlozZavislosti(tsoubor& f) const {
  zapis_radek(f, "DEPENDENCIES");
  odsad(f, 2);
  for (std::int32_t k = 1; k <= kXichtKinds; ++k)
    for (std::int32_t d : Typ[std::size_t(k)]->Zavislost) {
      zapis_slovo(f, C_Slova[std::size_t(k)]);
      zapis_slovo(f, C_Slova[std::size_t(d)]);
      ukonci_radek(f);
    }
  prisad(f, 2);
  zapis_radek(f, "END_OF_DEPENDENCIES");
}

void TXichtTyp::UlozKomp(tsoubor& f) const {
  zapis_radek(f, "COMPONENTS");
  odsad(f, 2);
  for (std::int32_t k = 1; k <= kXichtKinds; ++k) {
    const TXichtKompKontejner& c = *Typ[std::size_t(k)];
    zapis_slovo(f, "TYP");
    zapis_radek(f, c.Slovo);
    odsad(f, 2);
    // PATH, like SOURCE and SIG, is left out when there is no text, because the reader always
    // takes the word after the keyword as its value.
    if (!c.KompPath.empty()) {
      zapis_slovo(f, "PATH");
      zapis_radek(f, c.KompPath);
    }
    if (!c.Source.empty()) {
      zapis_slovo(f, "SOURCE");
      zapis_radek(f, c.Source);
    }
    zapis_slovo(f, "BITS");
    zapis_integer(f, c.Bits);
    ukonci_radek(f);
    zapis_slovo(f, "USUAL");
    zapis_integer(f, c.Usual);
    ukonci_radek(f);
    // Flags are written only when set: the reader can turn them on but has no word to turn them
    // off.
    if (c.SMaskou) zapis_radek(f, "SMASKOU");
    if (c.InverzniMaska) zapis_radek(f, "INVMSK");
    if (c.SColMaskou) zapis_radek(f, "SCOLMASKOU");
    if (c.SRozesunem) zapis_radek(f, "SROZESUNEM");
    zapis_slovo(f, "BARVY");
    for (std::int32_t i = 1; i <= 4; ++i) zapis_integer(f, c.Barvy[std::size_t(i)]);
    ukonci_radek(f);
    zapis_slovo(f, "STIN");
    zapis_integer(f, c.StinSubKomp);
    ukonci_radek(f);
    // Must stay ahead of the components, since the reader compares their point counts with this
    // one.
    if (c.TypUmistBoduCount > 0) {
      zapis_slovo(f, "BODY");
      zapis_integer(f, c.TypUmistBoduCount);
      for (std::int32_t i = 1; i <= c.TypUmistBoduCount; ++i)
        zapis_slovo(f, C_Slova[std::size_t(c.TypUmistBodu[std::size_t(i)])]);
      ukonci_radek(f);
    }
    for (const auto& pk : c.Komp) {
      const TXichtKomp& p = *pk;
      zapis_slovo(f, "COMP");
      zapis_radek(f, p.Nazev);
      odsad(f, 2);
      if (!p.Source.empty()) {
        zapis_slovo(f, "SOURCE");
        zapis_radek(f, p.Source);
      }
      if (p.JeAnimace) zapis_radek(f, "ANIMACE");
      for (std::int32_t n = 1; n <= 4; ++n) {
        const TXichtSubKomp* s = p.Pic[std::size_t(n)].get();
        if (s == nullptr) continue;
        // PICFILE goes first because the reader ignores REF and OREZAT for a slot that does not
        // exist yet.
        zapis_slovo(f, "PICFILE");
        zapis_integer(f, n);
        zapis_radek(f, s->FileName);
        zapis_slovo(f, "REF");
        zapis_integer(f, n);
        zapis_integer(f, s->Ref.x);
        zapis_integer(f, s->Ref.y);
        ukonci_radek(f);
        if (s->Orezat) {
          zapis_slovo(f, "OREZAT");
          zapis_integer(f, n);
          ukonci_radek(f);
        }
      }
      zapis_slovo(f, "CETNOST");
      zapis_integer(f, p.Cetnost);
      ukonci_radek(f);
      zapis_slovo(f, "DRUH");
      zapis_integer(f, p.Druh);
      ukonci_radek(f);
      if (!p.Signatura.empty()) {
        zapis_slovo(f, "SIG");
        zapis_radek(f, p.Signatura);
      }
      for (std::int32_t v = 1; v <= kXichtProps; ++v) {
        zapis_slovo(f, "VL");
        zapis_integer(f, v);
        zapis_integer(f, p.Vlastnosti[std::size_t(v)]);
        ukonci_radek(f);
      }
      if (p.UmistBodyCount() > 0) {
        zapis_slovo(f, "BODY");
        zapis_integer(f, p.UmistBodyCount());
        ukonci_radek(f);
        odsad(f, 2);
        for (const TBod& b : p.UmistBody) {
          zapis_integer(f, b.Pozice.x);
          zapis_integer(f, b.Pozice.y);
          for (std::int32_t v : b.MaxPosun) zapis_integer(f, v);
          for (std::int32_t v : b.MaxRozesun) zapis_integer(f, v);
          ukonci_radek(f);
        }
        prisad(f, 2);
      }
      prisad(f, 2);
      zapis_radek(f, "END_OF_COMP");
    }
    prisad(f, 2);
    zapis_radek(f, "END_OF_TYP");
  }
  prisad(f, 2);
  zapis_radek(f, "END_OF_COMPONENTS");
}

void TXichtTyp::UlozBarvy(tsoubor& f) const {
  zapis_radek(f, "COLORS");
  odsad(f, 2);
  for (std::int32_t k = 1; k <= kXichtColorKinds; ++k) {
    const TDruhBarvy& d = *DruhyBarev[std::size_t(k)];
    // A color kind is left out only if it has neither colors nor a name; one with just a name is
    // written with a count of 0.
    if (d.BarvaCount() == 0 && d.Nazev.empty()) continue;
    zapis_slovo(f, "COLOR_TYPE");
    zapis_integer(f, k);
    zapis_slovo(f, d.Nazev);
    ukonci_radek(f);
    odsad(f, 2);
    zapis_slovo(f, "COUNT");
    zapis_integer(f, d.BarvaCount());
    zapis_integer(f, d.Aktivni);
    zapis_integer(f, d.Defaultni);
    ukonci_radek(f);
    for (const TDefBarva& b : d.Barva) {
      zapis_slovo(f, "COLOR");
      zapis_hexa_format(f, b.Barva, 6);
      ukonci_radek(f);
      odsad(f, 2);
      zapis_slovo(f, "KONT");
      zapis_integer(f, b.ProcBile);
      ukonci_radek(f);
      zapis_slovo(f, "CETN");
      zapis_integer(f, b.Cetnost);
      ukonci_radek(f);
      for (std::int32_t v = 1; v <= kXichtProps; ++v) {
        zapis_slovo(f, "VL");
        zapis_integer(f, v);
        zapis_integer(f, b.Vlastnosti[std::size_t(v)]);
        ukonci_radek(f);
      }
      prisad(f, 2);
      zapis_radek(f, "END_OF_COLOR");
    }
    prisad(f, 2);
    zapis_radek(f, "END_OF_COLOR_TYPE");
  }
  prisad(f, 2);
  zapis_radek(f, "END_OF_COLORS");
}

void TXichtTyp::UlozAnimace(tsoubor& f) const {
  zapis_radek(f, "ANIMACE");
  odsad(f, 2);
  for (std::int32_t k = 1; k <= kXichtKinds; ++k) {
    const TXichtKompKontejner& c = *Typ[std::size_t(k)];
    // Finds out first whether any component has a frame other than itself, so that kinds without
    // animations get no empty TYP block. The same test is repeated below for each component.
    bool any = false;
    for (const auto& p : c.Komp)
      for (std::int32_t a = 0; a <= 4; ++a)
        if (p->Animace[std::size_t(a)] != nullptr && p->Animace[std::size_t(a)] != p.get()) any = true;
    if (!any) continue;
    zapis_slovo(f, "TYP");
    zapis_radek(f, c.Slovo);
    odsad(f, 2);
    for (const auto& p : c.Komp) {
      bool has = false;
      for (std::int32_t a = 0; a <= 4; ++a)
        if (p->Animace[std::size_t(a)] != nullptr && p->Animace[std::size_t(a)] != p.get()) has = true;
      if (!has) continue;
      zapis_slovo(f, "COMP");
      zapis_radek(f, p->Nazev);
      odsad(f, 2);
      for (std::int32_t a = 0; a <= 4; ++a) {
        const TXichtKomp* fr = p->Animace[std::size_t(a)];
        // With frame 0 pointing to the component itself, frame 1 to another and the rest unset,
        // only "ANIM 1" and the other's name are written.
        if (fr == nullptr || fr == p.get()) continue;
        zapis_slovo(f, "ANIM");
        zapis_integer(f, a);
        zapis_radek(f, fr->Nazev);
      }
      prisad(f, 2);
      zapis_radek(f, "END_OF_COMP");
    }
    prisad(f, 2);
    zapis_radek(f, "END_OF_TYP");
  }
  prisad(f, 2);
  zapis_radek(f, "END_OF_ANIMACE");
}

// Writes one file per section under the names Nacti reads. The folder is joined to the name as it
// is, so it must already end with a separator.
void TXichtTyp::UlozDefinice(std::string_view folder) const {
  const std::string dir(folder);
  const std::pair<const char*, void (TXichtTyp::*)(tsoubor&) const> files[] = {
      {"dro", &TXichtTyp::UlozPoradiKresleni}, {"dep", &TXichtTyp::UlozZavislosti}, {"cmp", &TXichtTyp::UlozKomp},
      {"col", &TXichtTyp::UlozBarvy},          {"ani", &TXichtTyp::UlozAnimace}};
  for (const auto& [name, write] : files) {
    tsoubor f;
    foundation::otevri_soubor_pro_zapis(f, dir + name);
    (this->*write)(f);
    foundation::zavri_soubor(f);
  }
}

// ---- Registry ---------------------------------------------------------------------------

TXichtTyp* AddXichtPak(std::string_view name) {
  for (std::size_t j = 1; j <= 3; ++j) {
    if (name != C_XichtPakFiles[j]) continue;
    if (!XichtPaks[j]) {
      auto t = std::make_unique<TXichtTyp>(C_XichtPakFiles[j]);
      // The new object is registered only after loading succeeds. On failure it is destroyed,
      // ErrTXT keeps the message, the exception goes on, and a later call tries again.
      try {
        t->Nacti();
      } catch (const std::exception& e) {
        ErrTXT = e.what();
        throw;
      }
      XichtPaks[j] = std::move(t);
    }
    return XichtPaks[j].get();
  }
  // An unknown name is reported by null and ErrTXT, without an exception, so callers have two
  // kinds of failure to handle.
  ErrTXT = "XichtPortret: Unavailable facetype " + std::string(name);
  return nullptr;
}

// Pointers handed out by AddXichtPak are invalid after this. The next request for a name loads
// that face type anew.
void FreeXichtPaks() {
  for (auto& p : XichtPaks) p.reset();
}

}  // namespace pictures
