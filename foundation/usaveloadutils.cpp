/*
 * Writes and reads save data through one set of calls that serve both a text and a binary form.
 * Each call looks at SaveLoadUtils.bin and goes either to the binary stream functions or to the
 * text records f for input and fw for output. Keywords travel as numbers in binary and as words
 * from cidents in text, where which_ident turns them back into numbers. Small values can be packed
 * into one string, built in tmps between begs and ends and taken apart after begr. The flag must
 * be set before opening and keep its value until closing.
 */
#include "foundation/usaveloadutils.h"

#include <algorithm>

#include "foundation/exception.h"
#include "foundation/text.h"
#include "foundation/ubinfiles.h"

namespace foundation {

// Numbers are stored in binary streams: append only, never reorder.
const std::array<std::string_view, kIdentCount + 1> cidents = {
    "",
    /*   1 */ "MAIN_DEFINITIONS", "END_OF_MAIN_DEFINITIONS", "SIZE", "TICK", "HEXES",
    /*   6 */ "END_OF_HEXES", "LINE", "NODES", "END_OF_NODES", "ENVIROMENT",
    /*  11 */ "END_OF_ENVIROMENT", "ON_HEX", "SET", "TREE", "UNITS",
    /*  16 */ "END_OF_UNITS", "UNIT", "POS", "SIDE", "HP",
    /*  21 */ "SPEED", "ACTION", "STATE", "PLAN", "ATTACK",
    /*  26 */ "SELECTION", "TASKS", "END_OF_TASKS", "TASK", "DRAW",
    /*  31 */ "FROM_TO_POS", "FROM_TO_XY", "LAST_ACTION", "TYPE", "MOVE",
    /*  36 */ "HUMAN", "NAME", "ATTR", "SKILLS", "INSIDE",
    /*  41 */ "COLORS", "SEQ", "VEHICLE", "NATION", "DRIVER",
    /*  46 */ "WEAPON_DEST_DIR", "ANIM", "LEAN", "SMOKE_INTENSITY", "SMOKE_ELEMENTS",
    /*  51 */ "USER_INTERFACE", "END_OF_USER_INTERFACE", "ACTIVE_UNIT", "NUMBERED_GROUP", "VIEW",
    /*  56 */ "DEFINITION", "END_OF_DEFINITION", "GAME_STATE", "END_OF_GAME_STATE", "BUILDING",
    /*  61 */ "COLOR_CODE", "SEQ_REC", "IS_DRIVER", "IS_LAKE", "MOUSE_TEXTS",
    /*  66 */ "PLAYER_NUMBER", "GRASS_COLOR", "RANDOMS", "END_OF_RANDOMS", "RANDOM_SEED",
    /*  71 */ "WIND_TIME", "WIND_STRENGTH", "WIND_SCATTER", "FACE", "GROUND_BMP",
    /*  76 */ "MAP_GBI", "WATER_BINIMAGE", "WATERFALL", "EAGLES", "WAVES",
    /*  81 */ "NEW_UNITS", "END_OF_NEW_UNITS", "UNITMODE", "WEAPON_LOADING", "ANIM_STATES",
    /*  86 */ "DYING", "CLASS", "SEX", "CHASSIS", "COMBINATION",
    /*  91 */ "ANIM_BODY", "ANIM_LEGS", "BLOOD", "WATER_COLORS", "MUCHY_RECT",
    /*  96 */ "ANIMGROUND", "END_OF_ANIMGROUND", "EXTERNAL_NODES", "LEVEL", "IS_MASON",
    /* 101 */ "IS_INSIDE", "BASES", "END_OF_BASES", "BASE", "CANS",
    /* 106 */ "OIL", "DODIREZA", "POOL", "POOL_NUM", "PARAMS",
    /* 111 */ "TECHS", "END_OF_TECHS", "AREAS", "END_OF_AREAS", "AREA",
    /* 116 */ "COLOR", "SHORTCUT", "DATA", "ACTIVE", "VISIBLE",
    /* 121 */ "ATTITUDES", "END_OF_ATTITUDES", "SPECS", "END_OF_SPECS", "UNPLACED",
    /* 126 */ "IDENT", "LAST", "GALERY", "BUILDRETRIES", "IS_REMOTE_DRIVER",
    /* 131 */ "REMOTECOUNT", "COLDMEAT", "END_OF_COLDMEAT", "MEAT_DEF", "END_OF_MEAT_DEF",
    /* 136 */ "TASKDELAY", "AGGRESSIVITY", "APEMAN_PARAMS", "CRATE", "BSKILLS",
    /* 141 */ "EXPERIENCES", "REQUEST", "SERVE_FOR", "FUEL", "TURRET_WEAPON",
    /* 146 */ "CHARGE", "SPEAKER", "CRAWL", "CARGO", "CONSTRUCT",
    /* 151 */ "RESEARCH", "SUSPEND", "FOG_TYPE", "RESTRICTS", "END_OF_RESTRICTS",
    /* 156 */ "TRANSPORT", "IMPORTANCE", "EXTERNAL_SECTORS", "LINES", "LIMITS",
    /* 161 */ "TELEPORT_EXIT", "ACTION_PARAMS", "PATROL", "REMEMBER", "LAST_MISSION",
    /* 166 */ "FOGSIDES", "SEE_AREA", "END_OF_SEE_AREA", "NEW_FUEL", "CRATE_TYPE",
    /* 171 */ "MISSION_OBJECTIVES", "MISSION_OBJECTIVES_FULL", "COLOR_MINIMAP", "FOGOBJ", "END_OF_FOGOBJ",
    /* 176 */ "FOG_BUILDING", "FOG_CRATE", "END_OF_FOG_CRATE", "END_OF_FOG_BUILDING", "FOG_SHAPE",
    /* 181 */ "MISSILES", "END_OF_MISSILES", "ONE_MISSILE", "END_OF_ONE_MISSILE", "EXPLOSIONS",
    /* 186 */ "END_OF_EXPLOSIONS", "CRATERS", "END_OF_CRATERS", "ACTION_PARAMS2", "LAPSER_EFECTS",
    /* 191 */ "END_OF_LAPSER_EFECTS", "TAMER", "ACTIVE_ATTACK", "LASER_EFECTS", "END_OF_LASER_EFECTS",
    /* 196 */ "ATTACKS", "END_OF_ATTACKS", "SMALL_VERSION", "VOICE", "MC_COMMANDS",
    /* 201 */ "END_OF_MC_COMMANDS", "UNSUITABLE", "MICROLOGIC", "REGID", "AREA_DONT_LEAVE",
    /* 206 */ "AREA_TO_GUARD", "AREA_TO_PROTECT", "AREA_RETREAT_PEOPLE", "AREA_RETREAT_VEHICLES", "REFRESH_TIME",
    /* 211 */ "UNITS_TO_PROTECT", "EXPIRE_STOPS_TO_ATTACK", "EXPIRE_LEAVES_AREA", "IGNORE_FOG", "ONLY_IMPORTANT",
    /* 216 */ "ADVANTAGE", "CHANGE_TO_SOLDIERS", "CHANGE_TO_MECHANICS", "RETREAT_LIVES_PEOPLE", "RETREAT_LIVES_VEHICLES",
    /* 221 */ "OUT_OF_FUEL", "DISTANCE", "ARTIFACT", "CEFF", "REFF",
    /* 226 */ "SUM", "STRENGTH", "ENOUGH", "DEFEND", "FLAG",
    /* 231 */ "PATH", "DEBRIEFING", "END_OF_DEBRIEFING", "COPY", "NOSTOP",
    /* 236 */ "HIT", "OTHER", "DEADUNIT", "SORTNUM", "MASHA_FLAG",
    /* 241 */ "DISMANTLE", "CRATERS_NEW", "END_OF_CRATERS_NEW", "LOADED", "AREA_EXTRA",
    /* 246 */ "CONTACTS", "END_OF_CONTACTS", "SIDE_OPTIONS", "END_OF_SIDE_OPTIONS",
};

TIdentLookup IdentLookup;
TSaveLoadUtils SaveLoadUtils;

namespace {

tsoubor& rf() { return SaveLoadUtils.f; }
tsoubor& wf() { return SaveLoadUtils.fw; }
// Looked up afresh by every call, so a change in mid-file would send the next item to the other
// form's stream.
bool bin() { return SaveLoadUtils.bin; }

[[noreturn]] void range_error(int keyword) {
  throw Exception("Range check error (keyword number " + std::to_string(keyword) + ")");
}

// Takes 0 to 61: digits first, then capitals from 10, then small letters from 36, so 40 gives 'e'.
// Values below 16 come out as ordinary capital hexadecimal digits, which addv relies on.
char value_digit(int v) {
  if (v < 10) return char('0' + v);
  if (v < 36) return char('A' + v - 10);
  return char('a' + v - 36);
}

// The value of a digit character; 0 for any other character.
int digit_value(char c) {
  // The reverse of value_digit: 'e' gives 101 - 97 + 36 = 40. Case matters, as 'E' gives 14.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 36;
  return 0;
}

void reset_text(tsoubor& f) {
  // Closing comes first, while the record still describes its file; the fields below then return
  // to their state before any reading.
  zavri_soubor(f);  // a reading record only: output is abandoned first
  f.znak = '\0';
  f.ods.clear();
  f.first = true;
  f.line = 1;
  f.notloaded = false;
  f.txt.name.clear();
}

}  // namespace

// ---- keyword lookup --------------------------------------------------------

void TIdentLookup::add(std::string_view text, int number) { items_.emplace_back(std::string(text), number); }

// find searches by halves and needs this order, so sort must follow the last add. Both use
// compare_nocase, and they must keep using the same comparison. The stable sort keeps equal words
// in the order they were added.
void TIdentLookup::sort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [](const auto& a, const auto& b) { return compare_nocase(a.first, b.first) < 0; });
}

int TIdentLookup::find(std::string_view text) const {
  auto it = std::lower_bound(items_.begin(), items_.end(), text,
                             [](const auto& item, std::string_view t) { return compare_nocase(item.first, t) < 0; });
  // lower_bound gives the first item not less than the text, which may be a different word or the
  // end, hence both tests. 0 means not found, which is free because keyword numbers start at 1.
  return it != items_.end() && compare_nocase(it->first, text) == 0 ? it->second : 0;
}

void build_ident_lookup() {
  // Without this a second call would add every word again.
  IdentLookup.clear();
  for (int i = 1; i <= kIdentCount; ++i) IdentLookup.add(cidents[size_t(i)], i);
  IdentLookup.sort();
}

int which_ident(std::string_view word) {
  // Tested before the lookup, because the word that marks the end of input is not a keyword and
  // would otherwise come back as 0, the unknown one.
  if (is_eof_word(word)) return kEndOfStream;
  if (IdentLookup.empty()) build_ident_lookup();
  return IdentLookup.find(word);
}

// ---- opening and closing ---------------------------------------------------

void openwr(std::string_view name) {
  if (bin())
    bin_open_output_file(name);
  else
    otevri_soubor_pro_zapis(wf(), name);
}

void openwr_memory(std::string name) {
  if (bin())
    bin_open_output_memory(std::move(name));
  else
    open_text_output_memory(wf(), std::move(name));
}

void closewr() {
  if (bin()) {
    // The end mark has to go out while the binary file is still open. Text output gets no mark
    // here.
    bwrb(kEndOfStream);
    bin_close_output_file();
  } else {
    zavri_soubor(wf());
  }
}

// Picks the buffer by the present value of bin, so ask before bin is changed for another stream.
const std::string& stream_output() { return bin() ? BinFiles.Stream.bytes() : wf().txt.out.bytes(); }

void openrd(std::string_view name) {
  if (bin())
    bin_open_input_file(name);
  else
    otevri_soubor(rf(), name);
}

void openrd_memory(std::string name, std::string bytes) {
  if (bin())
    bin_open_input_memory(std::move(name), std::move(bytes));
  else
    open_text_buffer(rf(), std::move(name), std::move(bytes));
}

void closerd() {
  if (bin())
    bin_close_input_file();
  else
    zavri_soubor(rf());
}

// ---- writing ---------------------------------------------------------------

void wrc(int keyword) {
  if (bin()) {
    // Binary accepts any number that fits one byte, even one without a word in cidents. Text needs
    // a word to write, so its range is 1 to kIdentCount; entry 0 is an empty string.
    if (keyword < 0 || keyword > 255) range_error(keyword);
    bwrb(uint8_t(keyword));
  } else {
    if (keyword < 1 || keyword > kIdentCount) range_error(keyword);
    zapis_slovo(wf(), cidents[size_t(keyword)]);
  }
}

void wrcln(int keyword) {
  wrc(keyword);
  ln();
}

void wri(int32_t v) {
  if (bin())
    bwri(v);
  else
    zapis_integer(wf(), v);
}

void wrr(double v) {
  if (bin())
    bwrr(v);
  else
    zapis_real(wf(), v);
}

void wrh(int32_t v, int digits) {
  // The digit count matters to text only; binary stores the same integer as wri, and rdh reads it
  // back with brdi.
  if (bin())
    bwri(v);
  else
    zapis_hexa(wf(), v, digits);
}

void wrl(bool v) {
  if (bin())
    bwrl(v);
  else
    zapis_slovo(wf(), v ? "T" : "F");
}

void wrs(std::string_view s) {
  if (bin())
    bwrs(s);
  else
    zapis_slovo(wf(), s);
}

void ln() {
  // Line ends and indentation exist in text only, so callers can ask for them in either form
  // without changing binary output.
  if (!bin()) ukonci_radek(wf());
}

void ind() {
  if (!bin()) odsad(wf(), 2);
}

void unind() {
  if (!bin()) prisad(wf(), 2);
}

// Starts a packed record. begr uses the same tmps, so a record being built and one being read
// cannot be open at once.
void begs() { SaveLoadUtils.tmps.clear(); }

void addch(char c) {
  // Characters past kPackedRecordMax are dropped without an error, so the caller must keep a
  // record within that length.
  if (SaveLoadUtils.tmps.size() < kPackedRecordMax) SaveLoadUtils.tmps += c;
}

// Packs a value of 0 to 255 into one character below 62 and into three from there on. 61 gives
// "z", 62 gives "#3E" and 200 gives "#C8". The '#' is no digit character, so getv can tell the two
// forms apart.
void addv(int value) {
  ZARN_ASSERT(value >= 0 && value <= 255, "USaveLoadUtils");
  // Keeps the two digits below within range if the assertion returns: 256 becomes 0.
  value &= 0xFF;
  if (value < 62) {
    addch(value_digit(value));
  } else {
    addch('#');
    addch(value_digit(value >> 4));
    addch(value_digit(value & 15));
  }
}

void addp(char tag, int value) {
  addch(tag);
  addv(value);
}

// Writes the record as one string and leaves tmps filled; the next record needs begs again.
void ends() { wrs(SaveLoadUtils.tmps); }

// ---- reading ---------------------------------------------------------------

int rdc() {
  // The end of binary input is tested first, so a stream without an end mark also gives
  // kEndOfStream instead of reading past its last byte.
  if (bin()) return bin_input_at_end() ? kEndOfStream : brdb();
  return which_ident(cti_slovo(rf()));
}

int32_t rdi() { return bin() ? brdi() : cti_integer(rf()); }

double rdr() { return bin() ? brdr() : cti_real(rf()); }

int32_t rdh() { return bin() ? brdi() : cti_hexa(rf()); }

bool rdl() {
  if (bin()) return brdl();
  std::string w = cti_slovo(rf());
  // Only the first letter counts, in either case; any other word, or none, reads as false.
  return !w.empty() && (w[0] == 'T' || w[0] == 't');
}

std::string rds() { return bin() ? brds() : cti_slovo(rf()); }

char rdch() {
  std::string s = rds();
  // An empty string has no first character to return. Further characters of a longer one are
  // ignored.
  if (s.empty()) error("Char expected ");
  return s[0];
}

void begr() {
  // Loads the whole record at once; getch and getv then take it apart without touching the input
  // again. It is cut to the same length limit that addch keeps.
  SaveLoadUtils.tmps = rds();
  if (SaveLoadUtils.tmps.size() > kPackedRecordMax) SaveLoadUtils.tmps.resize(kPackedRecordMax);
  // Positions count from 1, so getch subtracts 1 for the index and endr compares with the size
  // directly.
  SaveLoadUtils.tmpi = 1;
}

char getch() {
  const std::string& s = SaveLoadUtils.tmps;
  // Past the end this gives '\0' and does not advance, and digit_value turns that into 0. A record
  // that is too short therefore reads as zeros; call endr to tell the end from a real zero.
  if (SaveLoadUtils.tmpi < 1 || size_t(SaveLoadUtils.tmpi) > s.size()) return '\0';
  return s[size_t(SaveLoadUtils.tmpi++ - 1)];
}

// Undoes addv: "#C8" gives 12 * 16 + 8 = 200, and a lone "z" gives 61.
int getv() {
  char c = getch();
  if (c != '#') return digit_value(c);
  int hi = digit_value(getch());
  int lo = digit_value(getch());
  // The digit alphabet runs to 61, so a letter after F would pass as a digit and overflow its half
  // of the byte. Small letters fail as well, since 'c' counts as 38.
  if (hi > 15 || lo > 15) error("Damaged packed record '" + SaveLoadUtils.tmps + "'");
  return hi * 16 + lo;
}

// True at once for an empty record, because tmpi starts at 1 and the size is 0.
bool endr() { return size_t(SaveLoadUtils.tmpi) > SaveLoadUtils.tmps.size(); }

// ---- errors ----------------------------------------------------------------

void error(const std::string& text) { throw Exception(text + " at line " + std::to_string(rf().line)); }

void UnknownKeyword() { error("Unknown keyword found"); }

void UnexpectedKeyword(int keyword) {
  // A number with no word in cidents is shown as the number itself, which also keeps the index
  // within the array.
  std::string name = keyword >= 1 && keyword <= kIdentCount ? std::string(cidents[size_t(keyword)])
                                                             : std::to_string(keyword);
  error("Unexpected keyword '" + name + "'");
}

void expected(const std::string& text) { error("Keyword '" + text + "' expected"); }

void usaveloadutils_reset() {
  SaveLoadUtils.bin = false;
  // The unfinished output is thrown away and the mode set to closed before reset_text closes the
  // record.
  SaveLoadUtils.fw.txt.out.abandon();
  SaveLoadUtils.fw.txt.mode = TextFile::Mode::closed;
  reset_text(SaveLoadUtils.fw);
  reset_text(SaveLoadUtils.f);
  SaveLoadUtils.tmps.clear();
  SaveLoadUtils.tmpi = 1;
  SaveLoadUtils.small_save_version = 0;
  // The binary streams keep their state elsewhere and are reset separately, whichever form was in
  // use.
  ubinfiles_reset();
}

}  // namespace foundation
