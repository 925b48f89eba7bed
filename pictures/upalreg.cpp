/*
 * Recolours registered palettes from text profiles and keeps the state this needs: the register,
 * the global definition and a cache of definitions. Profile text is parsed into entries of
 * conditions and commands; applying them tests the data given at registration, changes real-valued
 * working colours and refills the live palette from these. Newly read profiles reach palettes
 * already registered only through reapply_changes, so read_coldefs comes first and the reapply
 * after it. Writing mirrors parsing and shares its keyword table.
 */
#include "pictures/upalreg.h"

#include <algorithm>
#include <cmath>

#include "foundation/u_exceptions.h"
#include "foundation/ucolutils.h"
#include "foundation/ufiles.h"
#include "saves/uloadmission.h"

namespace pictures {

using foundation::tsoubor;

const std::array<const char*, maxpaltype + 1> paltypename = {
    "(none)", "terrain", "grass", "tree", "single_tree", "boulder",
    "human",  "vehicle", "building", "weather", "crate"};

std::int32_t paltype_of_name(std::string_view name) {
  // Starts at 1, so the word "(none)" ends at 0 like an unknown name; write_condition relies on
  // this when it writes "(none)" for a number outside the table.
  for (std::int32_t i = 1; i <= maxpaltype; ++i)
    if (name == paltypename[std::size_t(i)]) return i;
  return 0;
}

namespace {

struct ccomdef {
  std::uint8_t typ;
  const char* name;
  const char* descr;
};

// One table serves reading, writing and display. A new kind also needs its case in the parser, the
// writer and test_one or apply_commands.
constexpr std::array<ccomdef, 11> ccoms = {{
    {cc_type, "type", "type"},
    {cc_subtype, "subtype", "subtype"},
    {cc_index, "index", "index"},
    {cc_inident, "inident", "inident"},
    {cc_ident, "ident", "ident"},
    {cc_rgb, "rgb", "RGB"},
    {cc_all, "all", "Brightness"},
    {cc_hue, "hue", "Hue"},
    {cc_sat, "sat", "Saturation"},
    {cc_add, "add", "Add color"},
    {cc_contr, "contr", "Contrast"},
}};

const ccomdef* find_ccom(std::uint8_t typ) {
  for (const ccomdef& c : ccoms)
    if (c.typ == typ) return &c;
  return nullptr;
}

// The kind of a keyword within [lo, hi]; 0 for any other word.
std::uint8_t ccom_of_name(std::string_view word, std::uint8_t lo, std::uint8_t hi) {
  for (const ccomdef& c : ccoms)
    if (c.typ >= lo && c.typ <= hi && word == c.name) return c.typ;
  return cc_none;
}

}  // namespace

std::string_view ccomname(std::uint8_t typ) {
  const ccomdef* c = find_ccom(typ);
  return c ? c->name : "";
}

std::string_view ccomdescr(std::uint8_t typ) {
  const ccomdef* c = find_ccom(typ);
  return c ? c->descr : "";
}

PColorDef colorproc_global;
const tcoldef* colorproc_local = nullptr;
std::vector<std::pair<std::string, PColorDef>> coldef_list;
std::unique_ptr<tpalregs> palregs = std::make_unique<tpalregs>();

void upalreg_init() {
  upalreg_done();
  palregs = std::make_unique<tpalregs>();
}

void upalreg_done() {
  Clear_coldef_list();
  destroy_coldefs();
  palregs.reset();
}

// ---- Colour commands -------------------------------------------------------------

namespace {

// A working value as a channel byte: clamped, halves to even.
std::int32_t ByteRound(double x) {
  // Written as a negated >= because every comparison with NaN is false, so NaN stops here and
  // never reaches the integer conversion.
  if (!(x >= 0)) return 0;  // below 0, or not a number
  if (x > 255) return 255;
  return std::int32_t(std::nearbyint(x));
}

void copy_orig_to_palrgb(tpalreg& r) {
  for (std::size_t j = 0; j < 256; ++j) {
    std::int32_t rr, gg, bb;
    foundation::hicolor_to_rgb(r.orig[j], rr, gg, bb);
    r.palrgb[j] = {double(rr), double(gg), double(bb)};
    (*r.pal)[j] = r.orig[j];
  }
}

// Scales the working values and rounds only the copy put in the palette. The working values are
// not clamped: 200 under "all 200" becomes 400, and a following "all 50" brings back 200.
void do_multiply_rgb(tpalreg& r, std::int32_t kr, std::int32_t kg, std::int32_t kb) {
  for (std::size_t j = 0; j < 256; ++j) {
    auto& c = r.palrgb[j];
    c[0] = c[0] / 100 * kr;
    c[1] = c[1] / 100 * kg;
    c[2] = c[2] / 100 * kb;
    (*r.pal)[j] = foundation::rgb_to_hicolor_round(c[0], c[1], c[2]);
  }
}

// Mixes k percent of the colour with 100 - k percent of the present value: k 25, an added 255 and
// a channel of 100 give 63.75 + 75 = 138.75.
void do_add_color(tpalreg& r, std::int32_t k, std::int32_t color) {
  std::int32_t rc, gc, bc;
  foundation::color_to_rgb(color, rc, gc, bc);
  const double add[3] = {double(rc), double(gc), double(bc)};
  for (std::size_t j = 0; j < 256; ++j) {
    auto& c = r.palrgb[j];
    for (int i = 0; i < 3; ++i) c[std::size_t(i)] = add[i] / 100 * k + c[std::size_t(i)] / 100 * (100.0 - k);
    (*r.pal)[j] = foundation::rgb_to_hicolor_round(c[0], c[1], c[2]);
  }
}

// Runs `change` on the channel bytes of every entry; the result becomes the
// entry and the working values.
template <typename F>
void change_bytes(tpalreg& r, F change) {
  // Storing bytes back drops fractions and any excess over 255, so command order matters: 200
  // under "all 200", "contr 100", "all 50" ends at 127.5, but at 200 without the "contr".
  for (std::size_t j = 0; j < 256; ++j) {
    auto& c = r.palrgb[j];
    std::int32_t rr = ByteRound(c[0]), gg = ByteRound(c[1]), bb = ByteRound(c[2]);
    change(rr, gg, bb);
    (*r.pal)[j] = foundation::rgb_to_hicolor(rr, gg, bb);
    c = {double(rr), double(gg), double(bb)};
  }
}

// The C++ remainder keeps the sign of k, hence the added 360: -30 gives 330 and 750 gives 30.
void do_shift_hue(tpalreg& r, std::int32_t k) {
  // Any turn, negative or beyond a full circle, lands in 0..359.
  const std::int32_t turn = ((k % 360) + 360) % 360;
  change_bytes(r, [turn](std::int32_t& rr, std::int32_t& gg, std::int32_t& bb) {
    std::int32_t h, s, v;
    foundation::rgb_to_hsv(rr, gg, bb, h, s, v);
    h = (h + turn) % 360;
    foundation::hsv_to_rgb(h, s, v, rr, gg, bb);
  });
}

// Saturation is a percentage here, capped at 100: 60 with k 150 gives 90, with k 200 it stops at
// 100. A negative k gives grey.
void do_multiply_sat(tpalreg& r, std::int32_t k) {
  change_bytes(r, [k](std::int32_t& rr, std::int32_t& gg, std::int32_t& bb) {
    std::int32_t h, s, v;
    foundation::rgb_to_hsv(rr, gg, bb, h, s, v);
    if (k < 0)
      s = 0;
    else
      s = std::int32_t(std::min(100.0, std::nearbyint(double(s) * k / 100)));
    foundation::hsv_to_rgb(h, s, v, rr, gg, bb);
  });
}

// Stretches each channel around 128, which itself never moves: with k 50, 200 becomes 164; with k
// 200, 28 would become -72 and is clamped to 0.
void do_change_contrast(tpalreg& r, std::int32_t k) {
  auto one = [k](std::int32_t x) {
    double y = std::nearbyint(double(x - 128) / 100 * k + 128);
    return std::int32_t(std::clamp(y, 0.0, 255.0));
  };
  change_bytes(r, [&one](std::int32_t& rr, std::int32_t& gg, std::int32_t& bb) {
    rr = one(rr);
    gg = one(gg);
    bb = one(bb);
  });
}

void apply_commands(tpalreg& r, const std::vector<tcolorcom>& commands) {
  for (const tcolorcom& c : commands) {
    switch (c.typ) {
      case cc_rgb: do_multiply_rgb(r, c.param1, c.param2, c.param3); break;
      case cc_all: do_multiply_rgb(r, c.param1, c.param1, c.param1); break;
      case cc_hue: do_shift_hue(r, c.param1); break;
      case cc_sat: do_multiply_sat(r, c.param1); break;
      case cc_add: do_add_color(r, c.param1, c.param2); break;
      case cc_contr: do_change_contrast(r, c.param1); break;
      default: break;
    }
  }
}

bool test_one(const tpalreg& r, const tcolorcom& c) {
  switch (c.typ) {
    case cc_type: return r.typ == c.param1;
    case cc_subtype: return r.subtyp == c.param1;
    case cc_index: return r.index == c.param1;
    case cc_inident: return r.ident.find(c.params1) != std::string::npos;
    case cc_ident: return r.ident == c.params1;
    default: return true;
  }
}

// A condition fails when its result equals neg, so a match passes plainly and fails under "not".
// An empty list holds for every palette. An unknown keyword tests true, so with "not" in front it
// never holds.
bool test_cond(const tpalreg& r, const std::vector<tcolorcom>& conditions) {
  for (const tcolorcom& c : conditions)
    if (test_one(r, c) == c.neg) return false;
  return true;
}

// Every matching entry takes effect, not just the first, and later ones work on the colours left
// by earlier ones. The conditions look only at registration data, so recolouring cannot change
// which entries match.
void apply_definition(tpalreg& r, const tcoldef* def) {
  if (def == nullptr) return;
  for (const tcolorproc& e : def->entries) {
    if (e.commands.empty()) continue;
    if (test_cond(r, e.conditions)) apply_commands(r, e.commands);
  }
}

// Positions shift when FreePalette removes an entry, so a position is good only until the next
// removal.
tpalreg* entry_at(std::size_t n) {
  if (!palregs || n >= palregs->size()) return nullptr;
  tpalreg* r = (*palregs)[n].get();
  return r->pal ? r : nullptr;
}

}  // namespace

// ---- The register ----------------------------------------------------------------

void registry_palette(ppal pal, std::int32_t typ, std::int32_t subtyp, std::string_view ident,
                      std::int32_t index) {
  if (pal == nullptr || !palregs) return;
  auto it = std::find_if(palregs->begin(), palregs->end(),
                         [pal](const std::unique_ptr<tpalreg>& r) { return r->pal == pal; });
  if (it == palregs->end()) {
    palregs->push_back(std::make_unique<tpalreg>());
    it = palregs->end() - 1;
  }
  tpalreg& r = **it;
  r.pal = pal;
  // The base copy must be taken before the profiles overwrite the live colours. Registering a
  // palette that is already recoloured makes those colours its new base; reset_changes beforehand
  // puts the old base back.
  r.orig = *pal;
  copy_orig_to_palrgb(r);
  r.typ = typ;
  r.subtyp = subtyp;
  r.index = index;
  r.ident = std::string(ident.substr(0, maxpalident));
  apply_changes_to_palette(std::size_t(it - palregs->begin()));
}

void FreePalette(tpal*& pal, bool DoFree) {
  if (!palregs || pal == nullptr) return;
  // Entries go before the palette itself is deleted, so the register keeps no pointer to freed
  // memory.
  std::erase_if(*palregs, [pal](const std::unique_ptr<tpalreg>& r) { return r->pal == pal; });
  if (DoFree) {
    delete pal;
    pal = nullptr;
  }
}

void reset_changes(ppal pal) {
  if (!palregs || pal == nullptr) return;
  for (const std::unique_ptr<tpalreg>& r : *palregs) {
    if (r->pal != pal) continue;
    *pal = r->orig;
    copy_orig_to_palrgb(*r);
  }
}

void reapply_changes(std::size_t n) {
  tpalreg* r = entry_at(n);
  if (r == nullptr) return;
  // Without this return to the base, commands would act on colours already changed: "all 50"
  // applied twice would leave 25 percent.
  copy_orig_to_palrgb(*r);
  apply_changes_to_palette(n);
}

// Continues from the present working colours without resetting them, so a repeat goes through
// reapply_changes. Local commands act on what the global ones produced, and the fog half comes
// last because it is computed from the finished colours.
void apply_changes_to_palette(std::size_t n) {
  tpalreg* r = entry_at(n);
  if (r == nullptr) return;
  apply_definition(*r, colorproc_global.get());
  apply_definition(*r, colorproc_local);
  prepare_fogpal(r->pal);
}

// Each fog channel is a third of the weighted brightness plus a quarter of the channel, in integer
// division. Red 255,0,0 gives m = 34 and the entry 97,34,34; white gives 148, the highest value
// for byte input.
void prepare_fogpal(ppal pal) {
  if (pal == nullptr) return;
  for (std::size_t j = 0; j < 256; ++j) {
    std::int32_t rr, gg, bb;
    foundation::hicolor_to_rgb((*pal)[j], rr, gg, bb);
    const std::int32_t m = (4 * rr + 5 * gg + bb) / 10 / 3;
    (*pal)[256 + j] = foundation::rgb_to_hicolor(m + rr / 4, m + gg / 4, m + bb / 4);
  }
}

void prepare_placepal(ppal pal) {
  if (pal == nullptr) return;
  for (std::size_t j = 0; j < 256; ++j) {
    std::int32_t rr, gg, bb;
    foundation::hicolor_to_rgb((*pal)[j], rr, gg, bb);
    const std::int32_t s = (rr + gg + bb) / 3;
    (*pal)[256 + j] = foundation::rgb_to_hicolor(0, s, 0);
    (*pal)[j] = foundation::rgb_to_hicolor(s, 0, 0);
  }
}

// ---- Reading profiles ------------------------------------------------------------

namespace {

// The line of the word just read: the look-ahead character lies past it.
std::int32_t word_line(const tsoubor& f) {
  // Leaves out the look-ahead character because it may itself be the line end after the word. A CR
  // LF pair counts once, at the LF; a lone CR counts too.
  const std::string& d = f.txt.data;
  std::size_t end = std::min(f.txt.pos, d.size());
  if (f.znak != '\0' && end > 0) --end;
  std::int32_t line = 1;
  for (std::size_t i = 0; i < end; ++i)
    if (d[i] == '\n' || (d[i] == '\r' && (i + 1 >= d.size() || d[i + 1] != '\n'))) ++line;
  return line;
}

std::int32_t read_int(tsoubor& f) {
  const std::string w = foundation::cti_slovo(f);
  try {
    return foundation::text_to_integer(w);
  } catch (const foundation::Exception&) {
    const std::string shown = foundation::is_eof_word(w) ? "<end of file>" : "'" + w + "'";
    throw foundation::EReadException(f.txt.name + "(" + std::to_string(word_line(f)) +
                                     "): " + shown + " is not a valid integer value");
  }
}

// Closes the file however the parse ends.
struct FileCloser {
  tsoubor& f;
  ~FileCloser() { foundation::zavri_soubor(f); }
};

}  // namespace

PColorDef read_coldef_from(tsoubor& f) {
  auto def = std::make_unique<tcoldef>();
  def->entries.emplace_back();
  std::string w;
  // A file without "begin" gives a definition with one empty entry, which changes nothing, and not
  // nullptr.
  do w = foundation::cti_slovo(f);
  while (w != "begin" && !foundation::is_eof_word(w));
  if (foundation::is_eof_word(w)) return def;

  for (;;) {
    w = foundation::cti_slovo(f);
    if (w == "end" || foundation::is_eof_word(w)) break;
    // Fetched anew for every statement, since the emplace_back under "new" can move the entries.
    tcolorproc& entry = def->entries.back();
    if (w == "new") {
      def->entries.emplace_back();
    } else if (w == "?") {
      tcolorcom c;
      w = foundation::cti_slovo(f);
      // Repeated "not" words do not cancel out: "not not type" still negates.
      while (w == "not") {
        c.neg = true;
        w = foundation::cti_slovo(f);
      }
      c.typ = ccom_of_name(w, cc_type, cc_ident);
      switch (c.typ) {
        case cc_type: c.param1 = paltype_of_name(foundation::cti_slovo(f)); break;
        case cc_subtype:
        case cc_index: c.param1 = read_int(f); break;
        case cc_inident:
        case cc_ident: c.params1 = foundation::cti_slovo(f); break;
        default: break;
      }
      entry.conditions.push_back(std::move(c));
    } else if (w == "!") {
      tcolorcom c;
      c.typ = ccom_of_name(foundation::cti_slovo(f), cc_rgb, cc_contr);
      switch (c.typ) {
        case cc_rgb:
          c.param1 = read_int(f);
          c.param2 = read_int(f);
          c.param3 = read_int(f);
          break;
        case cc_add:
          c.param1 = read_int(f);
          c.param2 = foundation::cti_hexa(f);
          break;
        case cc_all:
        case cc_hue:
        case cc_sat:
        case cc_contr: c.param1 = read_int(f); break;
        default: break;
      }
      entry.commands.push_back(std::move(c));
    }
  }
  return def;
}

PColorDef read_coldef(std::string_view name) {
  tsoubor f;
  foundation::otevri_soubor(f, name);
  // Set up before the notloaded test and the parse, so the file is closed both on the early return
  // and when read_int throws.
  FileCloser closer{f};
  if (f.notloaded) return nullptr;
  f.txt.name = std::string(name);  // errors name the file as the caller does
  return read_coldef_from(f);
}

const tcoldef* findcoldef(std::string_view name) {
  for (const auto& [n, def] : coldef_list)
    if (n == name && def) return def.get();
  return nullptr;
}

void read_coldefs(std::string_view name, bool clear, bool cacheonly) {
  if (clear) {
    colorproc_global = read_coldef(GlobalColorProfileName);
    saves::Lastcoldef.clear();
    Clear_coldef_list();
  }
  const tcoldef* def = findcoldef(name);
  if (def == nullptr) {
    // The file is read before the item is added, so a read that throws adds none. Growth of the
    // list moves the unique_ptrs but not the definitions, and colorproc_local stays valid.
    coldef_list.emplace_back(std::string(name), read_coldef(name));
    def = coldef_list.back().second.get();
  }
  // The name of the profile in force, which a saved game brings back: a
  // profile only cached does not change it.
  if (!cacheonly) {
    // def is nullptr when the file was not loaded; the profile is then in force by name but
    // changes nothing.
    colorproc_local = def;
    saves::Lastcoldef = std::string(name);
  }
}

void cache_coldef(std::string_view name) { read_coldefs(name, false, true); }

void destroy_coldef(PColorDef& def) {
  // Compared before the reset, so colorproc_local is not left pointing at the freed definition.
  if (colorproc_local == def.get()) colorproc_local = nullptr;
  def.reset();
}

void destroy_coldefs() { destroy_coldef(colorproc_global); }

void Clear_coldef_list() {
  colorproc_local = nullptr;
  coldef_list.clear();
}

// ---- Writing profiles ------------------------------------------------------------

namespace {

// Kind 0 is written under a word that reads back as kind 0.
constexpr std::string_view unknown_keyword = "unknown";

std::string_view keyword_of(std::uint8_t typ) {
  std::string_view k = ccomname(typ);
  return k.empty() ? unknown_keyword : k;
}

void write_condition(tsoubor& f, const tcolorcom& c) {
  foundation::zapis_slovo(f, "?");
  if (c.neg) foundation::zapis_slovo(f, "not");
  foundation::zapis_slovo(f, keyword_of(c.typ));
  switch (c.typ) {
    case cc_type:
      foundation::zapis_slovo(
          f, paltypename[std::size_t(c.param1 >= 0 && c.param1 <= maxpaltype ? c.param1 : 0)]);
      break;
    case cc_subtype:
    case cc_index: foundation::zapis_integer(f, c.param1); break;
    case cc_inident:
    case cc_ident: foundation::zapis_slovo(f, c.params1); break;
    default: break;
  }
  foundation::ukonci_radek(f);
}

void write_command(tsoubor& f, const tcolorcom& c) {
  foundation::zapis_slovo(f, "!");
  foundation::zapis_slovo(f, keyword_of(c.typ));
  switch (c.typ) {
    case cc_rgb:
      foundation::zapis_integer(f, c.param1);
      foundation::zapis_integer(f, c.param2);
      foundation::zapis_integer(f, c.param3);
      break;
    case cc_add:
      foundation::zapis_integer(f, c.param1);
      foundation::zapis_hexa_format(f, c.param2, 6);
      break;
    case cc_all:
    case cc_hue:
    case cc_sat:
    case cc_contr: foundation::zapis_integer(f, c.param1); break;
    default: break;
  }
  foundation::ukonci_radek(f);
}

}  // namespace

// For the reader "begin" already opens the first entry, so "new" goes only between entries. Empty
// entries are left out, so a definition read back can have fewer entries than the one written.
void write_coldef(tsoubor& f, const tcoldef& def) {
  foundation::zapis_radek(f, "begin");
  bool first = true;
  for (const tcolorproc& e : def.entries) {
    if (e.conditions.empty() && e.commands.empty()) continue;
    if (!first) foundation::zapis_radek(f, "new");
    first = false;
    if (!e.conditions.empty() && !e.commands.empty())
      for (const tcolorcom& c : e.conditions) write_condition(f, c);
    foundation::odsad(f, 1);
    for (const tcolorcom& c : e.commands) write_command(f, c);
    foundation::prisad(f, 1);
  }
  foundation::zapis_radek(f, "end");
}

void save_coldef(std::string_view name, const tcoldef& def) {
  tsoubor f;
  foundation::otevri_soubor_pro_zapis(f, name);
  write_coldef(f, def);
  foundation::zavri_soubor(f);
}

// Copying the struct copies its vectors and strings, so the copy can be changed without touching a
// cached definition.
PColorDef copy_coldef(const tcoldef* def) {
  return def ? std::make_unique<tcoldef>(*def) : nullptr;
}

}  // namespace pictures
