/*
 * Keeps named script values and named character sets in two slots and moves a slot to and from a
 * text file, if wanted inside an archive. The add, get, test and delete functions pick a slot by
 * the start flag and work on its two maps; values are deep-copied on the way in and out. Saving
 * walks the maps through the slot, value and character writers, and loading runs the matching
 * readers on a slot emptied beforehand. The readers report damage by throwing, and
 * load_global_data then empties the slot again, so no half-read store remains.
 */
#include "script/velmglobaldata.h"

#include <array>
#include <filesystem>
#include <map>
#include <string_view>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/kqp_writer.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/text.h"
#include "foundation/urandom.h"
#include "world/udatstr_units.h"
#include "world/uview.h"

namespace script {

namespace {

// Orders both maps without regard to letter case, so Hero and HERO are one key. The spelling
// inserted first stays as the key and is the one written to a file.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return foundation::compare_nocase(a, b) < 0; }
};

// A stored value owns what its cell holds.
struct StoredValue {
  tvalue v;
  StoredValue() = default;
  // The cell is new and holds nothing to release, hence the copying variant that skips finalizing.
  explicit StoredValue(const tvalue& source) { copy_value_without_finalizing(v, source); }
  // Two cells sharing one string or list would both release it in the destructor, so copying is
  // barred.
  StoredValue(const StoredValue&) = delete;
  StoredValue& operator=(const StoredValue&) = delete;
  ~StoredValue() { finalize_var(v); }
};

// Values and character sets live in separate maps, so one identifier may name a value and a set at
// the same time.
struct Slot {
  std::map<std::string, StoredValue, NoCaseLess> values;
  std::map<std::string, std::vector<tcharacterlist>, NoCaseLess> characters;
};

std::array<Slot, 2> slots;

Slot& slot(bool start) { return slots[start ? 1 : 0]; }

// Goes by the alive flag, so the result can be smaller than the length of the vector.
std::int32_t living(const std::vector<tcharacterlist>& set) {
  std::int32_t n = 0;
  for (const tcharacterlist& e : set) n += e.alive ? 1 : 0;
  return n;
}

// The entry filled from a living human of the table.
tcharacterlist capture(world::TKQHuman& h) {
  tcharacterlist e;
  e.alive = true;
  world::thumancreate& hc = e.hc;
  // The unit number and the placement belong to the human on the map, not to the character, so
  // neither is carried over.
  hc.unitcr.ncislo = 0;
  hc.unitcr.nplaced = false;
  hc.unitcr.nnat = h.narod;
  hc.unitcr.side = h.strana;
  hc.unitcr.sm = h.smer;
  // Present wounds are dropped: the stored description has full health whatever h.health says.
  hc.unitcr.nhp = world::full_health;
  hc.njmeno = std::string(h.jmeno.view());
  hc.npoh = h.pohlavi;
  hc.npov = h.povolani;
  hc.nimp = std::uint8_t(h.dulezitost);
  hc.nrandomseed = h.randomseed;
  // Attributes are used from index 1, as are the four skills below.
  hc.nattr[1] = h.attr[1];
  hc.nattr[2] = h.attr[2];
  for (int i = 1; i <= 4; ++i) {
    hc.nbsk[i] = h.bskills[i];
    hc.nzad[i] = h.experiences[i];
  }
  hc.setexp = true;
  hc.nlastmission = h.last_mission;
  hc.nagres = h.agresivita;
  hc.herec = h.Herec;
  hc.Voice = h.Voice;
  if (h.typxichtu == 1) {
    hc.ntypxichtu = 1;
    hc.ngalery = h.galery;
    hc.ncxichtu = h.cxichtu;
  } else {
    // A random face stays with the character as the portrait it shows now.
    hc.ntypxichtu = 2;
    world::GameView::PortraitTraits traits;
    // When no traits can be had, the portrait stays empty and the entry is later written without a
    // face word.
    if (world::view().portrait_traits(h, traits)) e.portrait = traits.signature;
  }
  return e;
}

// ---- Text form ------------------------------------------------------------------------

[[noreturn]] void bad_file(const foundation::tsoubor& f, const std::string& what) {
  throw foundation::Exception(f.txt.name + " line " + std::to_string(f.line) + ": " + what);
}

std::string next_word(foundation::tsoubor& f, const char* inside) {
  std::string w = foundation::cti_slovo(f);
  if (foundation::is_eof_word(w)) bad_file(f, std::string("end of file inside ") + inside);
  // Such a word could not be written back: the next save would fail.
  if (!foundation::is_writable_word(w)) bad_file(f, "a word holding a tab, line break or NUL character");
  return w;
}

// A negative count would make the reading loops run zero times and leave the entries to be taken
// for keywords, so it stops the load. Zero is valid.
std::int32_t read_count(foundation::tsoubor& f, const char* what) {
  const std::int32_t n = foundation::cti_integer(f);
  if (n < 0) bad_file(f, std::string("negative count of ") + what);
  return n;
}

// The range is checked before narrowing: 256 cast to a byte would become 0 and pass for a real
// class or nation.
std::uint8_t read_byte(foundation::tsoubor& f, const char* what) {
  const std::int32_t n = foundation::cti_integer(f);
  if (n < 0 || n > 255) bad_file(f, std::string(what) + " " + std::to_string(n) + " outside 0..255");
  return std::uint8_t(n);
}

// The counts written ahead of the entries tell read_slot how many to take, so each must match the
// loop after it. Every odsad is paired with a prisad of the same width; otherwise the indentation
// would drift.
void write_slot(foundation::tsoubor& f, const Slot& s) {
  foundation::zapis_slovo(f, "VARIABLES");
  foundation::zapis_integer(f, std::int32_t(s.values.size()));
  foundation::ukonci_radek(f);
  foundation::odsad(f, 2);
  for (const auto& [ident, value] : s.values) {
    foundation::zapis_slovo(f, ident);
    // The value writer ends the line itself, so no line end follows here.
    save_global_value(f, value.v);
  }
  foundation::prisad(f, 2);
  foundation::zapis_slovo(f, "CHARACTERS");
  foundation::zapis_integer(f, std::int32_t(s.characters.size()));
  foundation::ukonci_radek(f);
  foundation::odsad(f, 2);
  for (const auto& [ident, set] : s.characters) {
    foundation::zapis_slovo(f, ident);
    foundation::zapis_integer(f, std::int32_t(set.size()));
    foundation::ukonci_radek(f);
    foundation::odsad(f, 2);
    for (const tcharacterlist& e : set) save_global_character(f, e);
    foundation::prisad(f, 2);
  }
  foundation::prisad(f, 2);
  foundation::zapis_radek(f, "END");
}

// Reads blocks until END. Keywords are matched in exact case, the two blocks may come in either
// order or repeat, and a word that is neither is passed over. Entries go straight into the slot,
// so an exception leaves it partly filled and the caller has to clear it.
void read_slot(foundation::tsoubor& f, Slot& s) {
  for (;;) {
    const std::string w = foundation::cti_slovo(f);
    if (w == "END") return;
    if (foundation::is_eof_word(w)) bad_file(f, "END missing");
    if (w == "VARIABLES") {
      const std::int32_t n = read_count(f, "variables");
      for (std::int32_t i = 0; i < n; ++i) {
        const std::string ident = next_word(f, "VARIABLES");
        // This cell has to be released by hand on both paths: after a failed load, and after the
        // store has made its own copy.
        tvalue v;
        try {
          // The value of a repeated identifier is read in full as well, because its words must be
          // consumed before the next identifier.
          load_global_value(f, v);
        } catch (...) {
          finalize_var(v);
          throw;
        }
        // The first of two equal identifiers stays.
        if (!s.values.contains(ident)) s.values.try_emplace(ident, v);
        finalize_var(v);
      }
    } else if (w == "CHARACTERS") {
      const std::int32_t m = read_count(f, "character sets");
      for (std::int32_t i = 0; i < m; ++i) {
        std::string ident = next_word(f, "CHARACTERS");
        // This one identifier is replaced before insertion, so lookups and later saves see the new
        // one. The test is exact in letter case.
        if (ident == "Yara") ident = "Halvorsen";
        const std::int32_t count = read_count(f, "characters");
        std::vector<tcharacterlist> set;
        // The entry is created first and loaded in place. A DEAD one takes up its position too,
        // which keeps the numbers of later entries right.
        for (std::int32_t k = 0; k < count; ++k) load_global_character(f, set.emplace_back());
        // As with variables, an identifier already present keeps its first set and the one just
        // read is discarded.
        s.characters.try_emplace(ident, std::move(set));
      }
    }
  }
}

// "<folder>\<name>" split at its last '\'.
void split_path(const std::string& path, std::string& folder, std::string& name) {
  const std::size_t cut = path.find_last_of('\\');
  folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  name = cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string without_extension(const std::string& name) {
  // The last dot decides: a.b.txt gives a.b, and a name without a dot comes back unchanged.
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool host_exists(const std::string& game_path) {
  // With the error_code overload a file system error counts as "not there" instead of raising an
  // exception.
  std::error_code ec;
  return std::filesystem::exists(foundation::PakHostPath(game_path), ec);
}

void remove_host_file(const std::string& game_path) {
  // The error is dropped, so a file that is absent or cannot be deleted does not make a save fail.
  std::error_code ec;
  std::filesystem::remove(foundation::PakHostPath(game_path), ec);
}

}  // namespace

// ---- The store ----------------------------------------------------------------------------

void init_global_data() {
  clear_global_data(false);
  clear_global_data(true);
}

// Clearing the maps runs the StoredValue destructors, which release the strings and lists, so the
// end of the module needs the same two clears as its start.
void destroy_global_data() { init_global_data(); }

void clear_global_data(bool start) {
  slot(start).values.clear();
  slot(start).characters.clear();
}

bool add_variable_to_global_data(const std::string& ident, const tvalue& value, bool start) {
  auto& values = slot(start).values;
  auto it = values.find(ident);
  if (it != values.end()) {
    // The cell is overwritten in place and the key keeps its old spelling: storing FOO over Foo
    // leaves Foo in the name list.
    copy_value(it->second.v, value);
    return true;
  }
  // The value is built inside the map node, since a StoredValue can be neither copied nor moved.
  values.try_emplace(ident, value);
  return false;
}

// Collects the new set aside and puts it in place at the end. Numbers that lead to no living human
// are left out, not stored as dead: units 4, 7 and 9 with 7 dead give two entries, and 9 becomes
// entry 2. A null list still stores a set, which tests as present and has size 0.
bool add_character_set_to_global_data(const std::string& ident, const tlist* units, bool start) {
  std::vector<tcharacterlist> set;
  for (const tlist* n = units; n != nullptr; n = n->next) {
    world::TKQHuman* h = world::as_human(world::unit_by_number(to_int(n->value)));
    if (h != nullptr && h->health > 0) set.push_back(capture(*h));
  }
  auto& sets = slot(start).characters;
  auto it = sets.find(ident);
  if (it != sets.end()) {
    it->second = std::move(set);
    return true;
  }
  sets.try_emplace(ident, std::move(set));
  return false;
}

bool delete_global_variable(const std::string& ident, bool start) { return slot(start).values.erase(ident) != 0; }

bool delete_global_character(const std::string& ident, bool start) {
  return slot(start).characters.erase(ident) != 0;
}

bool test_global_variable(const std::string& ident, bool start) { return slot(start).values.contains(ident); }

bool test_global_character(const std::string& ident, bool start) {
  return slot(start).characters.contains(ident);
}

// The old content of value is released before the copy, so the caller must pass an initialised
// cell.
bool get_global_variable(const std::string& ident, tvalue& value, bool start) {
  const auto& values = slot(start).values;
  auto it = values.find(ident);
  if (it == values.end()) return false;
  copy_value(value, it->second.v);
  return true;
}

// This is no upper limit for entry numbers: with entries alive, dead, alive the size is 2, yet
// entry 3 can be fetched.
std::int32_t get_global_character_set_size(const std::string& ident, bool start) {
  const std::vector<tcharacterlist>* set = global_character_set(ident, start);
  return set != nullptr ? living(*set) : 0;
}

// The pointer leads into the map. Deleting the set or clearing the slot makes it invalid, and
// storing the identifier again replaces the contents behind it.
const std::vector<tcharacterlist>* global_character_set(const std::string& ident, bool start) {
  const auto& sets = slot(start).characters;
  auto it = sets.find(ident);
  return it != sets.end() ? &it->second : nullptr;
}

std::vector<std::string> global_variable_names(bool start) {
  std::vector<std::string> names;
  for (const auto& [ident, value] : slot(start).values) names.push_back(ident);
  return names;
}

std::vector<std::string> global_character_set_names(bool start) {
  std::vector<std::string> names;
  for (const auto& [ident, set] : slot(start).characters) names.push_back(ident);
  return names;
}

bool copy_global_character_parametres(const std::string& ident, world::thumancreate& hc, std::int32_t n,
                                      bool start) {
  const std::vector<tcharacterlist>* set = global_character_set(ident, start);
  // n is compared with 1 before the cast, because a negative number would turn into a huge
  // std::size_t. For a set of three, 1 to 3 pass and become indices 0 to 2.
  if (set == nullptr || n < 1 || std::size_t(n) > set->size()) return false;
  const tcharacterlist& e = (*set)[std::size_t(n - 1)];
  // A dead entry holds no description to create.
  if (!e.alive) return false;
  const world::thumancreate& s = e.hc;
  hc.unitcr.ncislo = 0;
  hc.unitcr.nplaced = false;
  hc.unitcr.nident = world::tunitident();
  // The draw comes after the refusals, so a failed call does not advance the random stream.
  hc.unitcr.sm = std::uint8_t(foundation::rand_velm(6));
  hc.unitcr.nnat = s.unitcr.nnat;
  hc.unitcr.nhp = world::full_health;
  hc.njmeno = s.njmeno;
  hc.npoh = s.npoh;
  hc.npov = s.npov;
  hc.nimp = s.nimp;
  hc.nrandomseed = s.nrandomseed;
  hc.ntypxichtu = s.ntypxichtu;
  // The creation makes the face from the seed; the store keeps no portrait object.
  hc.nxichtdata = nullptr;
  if (s.ntypxichtu == 1) {
    hc.ngalery = s.ngalery;
    hc.ncxichtu = s.ncxichtu;
  } else {
    // The record may still hold the gallery face of an earlier character, so those fields are
    // reset and not just skipped.
    hc.ngalery.clear();
    hc.ncxichtu = 0;
  }
  hc.setexp = s.setexp;
  hc.nlastmission = s.nlastmission;
  hc.nattr = s.nattr;
  hc.nbsk = s.nbsk;
  hc.nzad = s.nzad;
  hc.nagres = s.nagres;
  hc.herec = s.herec;
  hc.Voice = s.Voice;
  hc.njeuvnitr = nullptr;
  hc.nplizi = false;
  return true;
}

// ---- Values and characters in the text form -----------------------------------------------

namespace {

// Deeper lists would exhaust the stack of the recursive reader and writer.
constexpr std::int32_t kMaxListDepth = 1000;

// Writes one value and calls itself for the elements of a list. The list of 3 and 4 becomes the
// line L 2 followed by the indented lines I 3 and I 4; an empty list is L 0 alone. depth is 0 for
// the outermost value.
void save_value(foundation::tsoubor& f, const tvalue& value, std::int32_t depth) {
  switch (value.typ) {
    case vk_int:
      foundation::zapis_slovo(f, "I");
      foundation::zapis_integer(f, value.intval);
      break;
    case vk_real:
      foundation::zapis_slovo(f, "R");
      foundation::zapis_real(f, value.realval);
      break;
    case vk_addr:
      foundation::zapis_slovo(f, "A");
      foundation::zapis_integer(f, value.addrtype);
      foundation::zapis_integer(f, value.addrval);
      break;
    case vk_string:
      foundation::zapis_slovo(f, "S");
      foundation::zapis_slovo(f, mystrtostr(value.stringval));
      break;
    case vk_list: {
      // Checked before any part of this list is written. Depths 0 to 999 pass, and load_value has
      // the same limit, so nesting that can be written can also be read.
      if (depth >= kMaxListDepth)
        throw foundation::Exception("Cannot write lists nested deeper than " + std::to_string(kMaxListDepth) + " to " +
                                    f.txt.name);
      foundation::zapis_slovo(f, "L");
      foundation::zapis_integer(f, plist_length(value.listval));
      foundation::ukonci_radek(f);
      foundation::odsad(f, 2);
      for (const tlist* n = value.listval; n != nullptr; n = n->next) save_value(f, n->value, depth + 1);
      foundation::prisad(f, 2);
      return;  // every element ended its own line
    }
    default:
      // A type without a case above is written like void and reads back as void.
      foundation::zapis_slovo(f, "-");
      break;
  }
  foundation::ukonci_radek(f);
}

// Rebuilds a value from its type word, of which the first character decides. If it throws, value
// may hold a partly filled list; releasing that is left to the caller, as read_slot and the list
// branch below do.
void load_value(foundation::tsoubor& f, tvalue& value, std::int32_t depth) {
  finalize_var(value);
  const std::string w = next_word(f, "a value");
  switch (w.empty() ? '\0' : w[0]) {
    case 'I': set_int(value, foundation::cti_integer(f)); break;
    case 'R': set_real(value, foundation::cti_real(f)); break;
    case 'A': {
      // Read in a statement of its own: C++ does not fix the order in which two reads among the
      // arguments of one call would run.
      const std::int32_t kind = foundation::cti_integer(f);
      // Without the check the cast to a signed byte would change the kind: 200 would become -56.
      if (kind < -128 || kind > 127) bad_file(f, "reference kind " + std::to_string(kind) + " outside a byte");
      set_address(value, std::int8_t(kind), foundation::cti_integer(f));
      break;
    }
    case 'S': set_string(value, strtomystr(next_word(f, "a value"))); break;
    case 'L': {
      if (depth >= kMaxListDepth) bad_file(f, "lists nested deeper than " + std::to_string(kMaxListDepth));
      const std::int32_t n = read_count(f, "list elements");
      empty_list(value);
      // Passed to each append of this list, so it lives outside the loop and starts as null for
      // the empty list.
      tlist* cursor = nullptr;
      for (std::int32_t i = 0; i < n; ++i) {
        tvalue item;
        try {
          load_value(f, item, depth + 1);
        } catch (...) {
          finalize_var(item);
          throw;
        }
        add_item_at_end(value, cursor, item);
        finalize_var(item);
      }
      break;
    }
    default: break;  // void
  }
}

}  // namespace

void save_global_value(foundation::tsoubor& f, const tvalue& value) { save_value(f, value, 0); }

void load_global_value(foundation::tsoubor& f, tvalue& value) { load_value(f, value, 0); }

// The reader recognises these lines by keyword, so their order is free, but the order of the
// numbers within a line is fixed. Side, facing and health are not written; the reader fills in
// fixed values.
void save_global_character(foundation::tsoubor& f, const tcharacterlist& entry) {
  if (!entry.alive) {
    foundation::zapis_radek(f, "DEAD");
    return;
  }
  const world::thumancreate& hc = entry.hc;
  foundation::zapis_radek(f, "DEFINE");
  foundation::odsad(f, 2);
  foundation::zapis_slovo(f, "NAME");
  foundation::zapis_slovo(f, hc.njmeno);
  foundation::ukonci_radek(f);
  foundation::zapis_slovo(f, "HUMAN");
  foundation::zapis_integer(f, hc.npoh);
  foundation::zapis_integer(f, hc.npov);
  foundation::zapis_integer(f, hc.unitcr.nnat);
  foundation::ukonci_radek(f);
  foundation::zapis_slovo(f, "ATTR");
  foundation::zapis_integer(f, hc.nattr[1]);
  foundation::zapis_integer(f, hc.nattr[2]);
  foundation::ukonci_radek(f);
  foundation::zapis_slovo(f, "SKILLS");
  for (int i = 1; i <= 4; ++i) {
    foundation::zapis_integer(f, hc.nbsk[i]);
    foundation::zapis_integer(f, hc.nzad[i]);
  }
  foundation::ukonci_radek(f);
  foundation::zapis_slovo(f, "LAST_MISSION");
  foundation::zapis_integer(f, hc.nlastmission);
  foundation::ukonci_radek(f);
  foundation::zapis_slovo(f, "CHAR");
  // A missing actor is written as an empty word, which keeps the two numbers after it in their
  // places; the reader turns it back into NUL.
  foundation::zapis_slovo(f, hc.herec == '\0' ? std::string() : std::string(1, hc.herec));
  foundation::zapis_integer(f, hc.nimp);
  foundation::zapis_integer(f, hc.nagres);
  foundation::ukonci_radek(f);
  foundation::zapis_slovo(f, "RANDSEED");
  foundation::zapis_integer(f, hc.nrandomseed);
  foundation::ukonci_radek(f);
  foundation::zapis_slovo(f, "VOICE");
  foundation::zapis_integer(f, hc.Voice);
  // The face words share the line with VOICE, so the line is ended after this choice.
  if (hc.ntypxichtu == 0) {
    foundation::zapis_slovo(f, "RANDFACE");
  } else if (hc.ntypxichtu == 1) {
    foundation::zapis_slovo(f, "GALLERY");
    foundation::zapis_slovo(f, hc.ngalery);
    foundation::zapis_integer(f, hc.ncxichtu);
  } else if (!entry.portrait.empty()) {
    // Without a portrait (the server keeps none) the entry reads back with a random face.
    foundation::zapis_slovo(f, "PORTRET");
    foundation::zapis_slovo(f, entry.portrait);
  }
  foundation::ukonci_radek(f);
  foundation::prisad(f, 2);
  foundation::zapis_radek(f, "END_OF_DEFINE");
}

// Starts from a fresh entry and sets alive as the last step, so a DEAD entry or an error midway
// leaves it false.
void load_global_character(foundation::tsoubor& f, tcharacterlist& entry) {
  entry = tcharacterlist();
  const std::string first = next_word(f, "CHARACTERS");
  if (first == "DEAD") return;
  if (first != "DEFINE") bad_file(f, "a character begins with '" + first + "', not DEFINE or DEAD");
  world::thumancreate& hc = entry.hc;
  // These defaults cover what the file may omit or does not carry; a character without a face word
  // ends up with a random face.
  hc.ntypxichtu = 0;
  hc.setexp = true;
  hc.unitcr.ncislo = 0;
  hc.unitcr.nplaced = false;
  hc.unitcr.side = 1;
  hc.unitcr.sm = 0;
  hc.unitcr.nhp = world::full_health;
  for (;;) {
    // The keywords may come in any order, and a repeated one overwrites the earlier values. A word
    // that matches no branch is skipped.
    const std::string w = next_word(f, "DEFINE");
    if (w == "END_OF_DEFINE") break;
    if (w == "NAME") {
      hc.njmeno = next_word(f, "DEFINE");
    } else if (w == "HUMAN") {
      hc.npoh = read_byte(f, "sex");
      hc.npov = read_byte(f, "class");
      hc.unitcr.nnat = read_byte(f, "nation");
    } else if (w == "ATTR") {
      hc.nattr[1] = foundation::cti_integer(f);
      hc.nattr[2] = foundation::cti_integer(f);
    } else if (w == "SKILLS") {
      for (int i = 1; i <= 4; ++i) {
        hc.nbsk[i] = foundation::cti_integer(f);
        hc.nzad[i] = foundation::cti_integer(f);
      }
    } else if (w == "LAST_MISSION") {
      hc.nlastmission = foundation::cti_integer(f);
    } else if (w == "CHAR") {
      const std::string actor = next_word(f, "DEFINE");
      hc.herec = actor.empty() ? '\0' : actor[0];
      hc.nimp = read_byte(f, "importance");
      hc.nagres = foundation::cti_integer(f);
    } else if (w == "PORTRET") {
      hc.ntypxichtu = 2;
      entry.portrait = next_word(f, "DEFINE");
    } else if (w == "GALLERY") {
      hc.ntypxichtu = 1;
      hc.ngalery = next_word(f, "DEFINE");
      hc.ncxichtu = foundation::cti_integer(f);
    } else if (w == "RANDFACE") {
      hc.ntypxichtu = 0;
    } else if (w == "RANDSEED") {
      hc.nrandomseed = foundation::cti_integer(f);
    } else if (w == "VOICE") {
      hc.Voice = read_byte(f, "voice");
    }
  }
  entry.alive = true;
}

// ---- Files ---------------------------------------------------------------------------------

void save_global_data(const std::string& file, bool start, bool pack) {
  std::string folder, name;
  split_path(file, folder, name);
  // Packing needs both the flag and the profiles folder somewhere in the path, compared without
  // letter case. Otherwise the flag has no effect and plain text is written.
  const bool packed =
      pack && foundation::upper(file).find(foundation::upper(foundation::ProfilesPath)) != std::string::npos;
  // For P\a.txt the text goes to P\temp\a.txt and is then packed as P\a.
  const std::string work = folder + "temp\\";
  try {
    foundation::tsoubor f;
    if (packed) {
      // Whatever an earlier failed write left there must not enter the archive.
      foundation::Promaz_Pod_Adresare(work);
      foundation::otevri_soubor_pro_zapis(f, work + name);
    } else {
      foundation::otevri_soubor_pro_zapis(f, folder + name);
    }
    write_slot(f, slot(start));
    // Closing comes before packing, so that the archive takes in the finished file.
    foundation::zavri_soubor(f);
    if (packed) {
      const std::string bare = without_extension(name);
      foundation::PackFolder(work, folder + bare, true);
      // The archive is whole: an older unpacked store of the name would
      // otherwise stand beside it as a second save.
      remove_host_file(folder + bare + ".txt");
      foundation::Promaz_Pod_Adresare(work);
    }
  } catch (const std::exception& e) {
    // The work folder is emptied after a failure too, and the error goes on with the file name
    // added.
    if (packed) foundation::Promaz_Pod_Adresare(work);
    throw foundation::Exception("save_global_data() - <" + file + "> - <" + file + "> : " + e.what());
  }
}

// Empties the slot before anything is opened, so values of an earlier load cannot mix with the new
// ones.
void load_global_data(const std::string& file, bool start) {
  std::string folder, name;
  split_path(file, folder, name);
  const std::string archive = folder + without_extension(name);
  clear_global_data(start);
  bool mounted = false;
  // The archive is looked for with its .kqp extension but mounted under the name without it.
  if (host_exists(archive + ".kqp") && foundation::GamePak != nullptr)
    mounted = foundation::GamePak->AddPakFile(archive, false, -1);
  // Takes the archive out of GamePak on the early return, on an exception and at the normal end.
  // The file object is declared later and so destroyed first, before the archive it was read from
  // goes.
  struct Unmount {
    bool on;
    const std::string& archive;
    ~Unmount() {
      if (on) foundation::GamePak->RemovePakFile(archive);
    }
  } unmount{mounted, archive};
  foundation::tsoubor f;
  // Inside the archive the text lies under its bare name, as save_global_data packed it; a plain
  // file is opened by its full path.
  foundation::otevri_soubor(f, mounted ? name : file);
  if (f.notloaded) return;
  try {
    read_slot(f, slot(start));
  } catch (const std::exception& e) {
    // Drops the entries that were stored before the damage was met.
    clear_global_data(start);
    foundation::zavri_soubor(f);
    throw foundation::Exception("load_global_data() - <" + file + "> : " + e.what());
  }
  foundation::zavri_soubor(f);
}

}  // namespace script
