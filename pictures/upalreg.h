// The palette register and the colour profiles (module UPalReg).
//
// A mission changes the colours of the world without new pictures: a
// colour profile (colors.txt) says, for palettes chosen by type, subtype,
// index or identifier, how to change them.  Every palette that may be
// changed this way is registered here with a copy of its base colours; a
// palette is recoloured when it is registered and again, from its base
// colours, whenever the profiles change (colors_was_changed of the side
// palettes walks the register and calls reapply_changes).
//
// Two profiles apply, in this order: the global one,
// "data\GlobalColorProfile\colors.txt", and the local one of the mission
// (or the one a script chose).  Profiles read are cached by file name; the
// local profile is always one of the cached ones.
//
// Profile file: words of the text tokenizer (foundation/ufiles.h).
//
//   ... words skipped ...  begin               one entry is open
//   new                                         opens the next entry
//   ? [not ...] type <name> | subtype <n> | index <n> | inident <w> | ident <w>
//   ! rgb <r%> <g%> <b%> | all <k%> | hue <deg> | sat <k%> | add <k%> <hex> | contr <k%>
//   end                                         (or the end of the file)
//
// Any other word is skipped; an unknown condition or command keyword gives
// kind 0 (a condition that always holds, a command that does nothing) and
// the words after it are read as statements again.  The colour of "add" is
// hexadecimal with red in the low byte (0000FF is pure red).  A word that
// is not a number where one is expected fails the read with
// EReadException "<file>(<line>): ...".
//
// An entry applies to a palette when all its conditions hold; its commands
// then run in order on the working colours, which keep the unrounded reals
// of "rgb", "all" and "add" (so "all 50" then "all 200" gives the base
// colours back); "hue", "sat" and "contr" work on bytes and HSV.  Last the
// fog half (entries 256..511) is made again from the colours.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "world/udatstr_pictures.h"

namespace foundation {
struct tsoubor;
}

namespace pictures {

using world::tpal;
using ppal = tpal*;

// ---- Palette types and keywords ---------------------------------------------------

inline constexpr std::int32_t maxpaltype = 10;
// "(none)", "terrain", "grass", "tree", "single_tree", "boulder", "human",
// "vehicle", "building", "weather", "crate".
extern const std::array<const char*, maxpaltype + 1> paltypename;
// The number of a palette type name; 0 for a name not in the table.
std::int32_t paltype_of_name(std::string_view name);

// Condition kinds 1..5 and command kinds 21..26; 0 is an unknown keyword.
enum : std::uint8_t {
  cc_none = 0,
  cc_type = 1, cc_subtype = 2, cc_index = 3, cc_inident = 4, cc_ident = 5,
  cc_rgb = 21, cc_all = 22, cc_hue = 23, cc_sat = 24, cc_add = 25, cc_contr = 26,
};
// The file keyword ("type" ... "contr") and the display name ("type" ...
// "Contrast") of a kind; empty for kind 0 and other numbers.
std::string_view ccomname(std::uint8_t typ);
std::string_view ccomdescr(std::uint8_t typ);

// ---- Colour definitions -----------------------------------------------------------

// One condition or command.
struct tcolorcom {
  bool neg = false;         // condition negated
  std::uint8_t typ = 0;     // cc_...
  std::int32_t param1 = 0, param2 = 0, param3 = 0;
  double paramr1 = 0;       // not used
  std::string params1;      // the word of "inident" and "ident"
  bool operator==(const tcolorcom&) const = default;
};

// One entry of a definition: conditions and commands in file order.
struct tcolorproc {
  std::vector<tcolorcom> conditions;
  std::vector<tcolorcom> commands;
  bool operator==(const tcolorproc&) const = default;
};

// A colour definition: its entries in file order (at least one when read).
struct tcoldef {
  std::vector<tcolorproc> entries;
  bool operator==(const tcoldef&) const = default;
};
using PColorDef = std::unique_ptr<tcoldef>;

inline constexpr std::string_view GlobalColorProfileName = "data\\GlobalColorProfile\\colors.txt";

extern PColorDef colorproc_global;
extern const tcoldef* colorproc_local;  // one of coldef_list's, or nullptr
// Cached definitions by file name, in the order read; an item may hold
// nullptr (the file did not exist).
extern std::vector<std::pair<std::string, PColorDef>> coldef_list;
// The name of the profile in force is saves::Lastcoldef
// (saves/uloadmission.h), which read_coldefs keeps.

// ---- The register -----------------------------------------------------------------

inline constexpr std::size_t maxpalident = 40;

// Working colours of entries 0..255: red, green, blue as reals.
using trealpal = std::array<std::array<double, 3>, 256>;

struct tpalreg {
  bool reg = false;  // not used
  std::int32_t typ = 0, subtyp = 0, index = 0;
  ppal pal = nullptr;  // the live palette (not owned)
  tpal orig{};         // base colours, all 512 entries
  trealpal palrgb{};   // working colours
  std::string ident;   // at most maxpalident characters
};
using PPalReg = tpalreg*;
using tpalregs = std::vector<std::unique_ptr<tpalreg>>;

// The register in registration order; exists from module start
// (program start, or upalreg_init) to upalreg_done.
extern std::unique_ptr<tpalregs> palregs;

// Module start and end: the register made empty / freed together with the
// cached and global definitions.
void upalreg_init();
void upalreg_done();

// Enters the palette (or finds its first entry), takes its present colours
// as the base colours and applies the profiles.  nullptr does nothing.
void registry_palette(ppal pal, std::int32_t typ, std::int32_t subtyp, std::string_view ident,
                      std::int32_t index);
// Removes every register entry of the palette; with DoFree also frees it
// (it must come from new) and sets the variable to nullptr.  Does nothing
// at all when the register does not exist.
void FreePalette(tpal*& pal, bool DoFree);
// Every entry of the palette puts its base colours back (all 512 entries).
void reset_changes(ppal pal);
// Register position n (from 0): base colours 0..255 back, then the profiles
// applied again.  A position outside the register does nothing.
void reapply_changes(std::size_t n);
void apply_changes_to_palette(std::size_t n);

// Fog half 256..511 from the colours 0..255; nullptr does nothing.
void prepare_fogpal(ppal pal);
// Red placement colours in 0..255, green ones in 256..511 (the palette's
// own colours are lost); nullptr does nothing.
void prepare_placepal(ppal pal);

// ---- Profiles ---------------------------------------------------------------------

// Chooses the local definition, reading and caching it when needed; with
// clear the global definition is read again and the cache emptied first.
// The caller then re-applies the register (colors_was_changed).
void read_coldefs(std::string_view name, bool clear, bool cacheonly);
// read_coldefs(name, no clear, cache only).
void cache_coldef(std::string_view name);
// One profile file of the data layers; nullptr when no layer holds it.
PColorDef read_coldef(std::string_view name);
// Parses an open file (what read_coldef does after opening it).
PColorDef read_coldef_from(foundation::tsoubor& f);
// The cached definition of exactly that name, or nullptr.
const tcoldef* findcoldef(std::string_view name);
void destroy_coldef(PColorDef& def);
void destroy_coldefs();     // the global definition (a game closes)
void Clear_coldef_list();   // every cached definition; no local one after

// ---- The mission editor's side ----------------------------------------------------

// Writes the definition as a profile file into an open file / to the game
// path `name` ("Missions\<mission>\colors.txt", "...\colors<n>.txt").
void write_coldef(foundation::tsoubor& f, const tcoldef& def);
void save_coldef(std::string_view name, const tcoldef& def);
// A deep copy; nullptr for nullptr.
PColorDef copy_coldef(const tcoldef* def);

}  // namespace pictures
