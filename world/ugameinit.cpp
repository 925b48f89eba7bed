/*
 * Drives the reading of the rules: a path is chosen from the mode flags, the file is opened into
 * the shared reader `f` or `flang`, and table lookups hand each section or name file to its
 * reader. The section readers pull words and numbers back through the helpers at the end, so
 * position and line number live in `f` alone and one rules file can be read at a time. Multiplayer
 * and skirmish are consulted at each opening and so must be set before read_gameinit.
 * UGameInitInit gives the records their start values before any reading, and UGameInitDone
 * releases what was read.
 */
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_names.h"
#include "world/ugameinit_sounds.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/namelists.h"

#include <algorithm>
#include <utility>

#include "foundation/pakhelpers.h"
#include "foundation/serrorhelper.h"
#include "foundation/text.h"
#include "foundation/u_exceptions.h"
#include "world/ugameinit_buildings.h"
#include "world/udatstr_globals.h"

namespace world {

using foundation::EReadException;

tdefobjects defobjects;
tdefsides defsides;
std::int32_t nsides = 0;
tdefgrounds defgrounds;
std::int32_t ngrounds = 0;
// The same numbers as kStartNartab, from which reset_nartab restores the table; a change to one
// must be made in the other, or the values before and after UGameInitInit differ.
parray<std::int32_t, 1, 20> nartab = {{1, 1, 0, 0, 2, 0, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
tdefgrass defgrass;
std::int32_t ngrasstypes = 0;
tdefnations defnations;
std::int32_t nnations = 0;
tdefhuman defhumans;
std::int32_t nhumancolors = 0, nclasses = 0, ngenders = 0, nattributes = 0, nskills = 0;
parray<std::string, 1, 99> professions_fnames;
tdefbuildings defbuildings;
std::int32_t nbuildings = 0;

bool skirmish = false;
std::uint8_t GameInit_LastMode = kRulesCampaign;
// Consulted by get_string at each call, so a change affects only texts picked afterwards.
char lang = 'E';
foundation::tsoubor f;
foundation::TUniSoubor flang;

namespace {

const std::string kBaseFolder = "data\\gameinit\\";

void reset_nartab() {
  // nartab counts from 1 and kStartNartab from 0, hence the shift by one.
  for (int i = 1; i <= 20; ++i) nartab[i] = kStartNartab[size_t(i - 1)];
}

// Raises `e` again with the file's name in front, keeping its class and the
// trace of the first raise.
[[noreturn]] void rethrow_naming(const foundation::Exception& e, std::string_view name, bool read) {
  // Set before the throw below, so that the flag is in force when the second exception is raised.
  foundation::IgnoreNextErrorStack = true;
  std::string text = std::string(name) + ": " + e.message();
  if (read) throw EReadException(std::move(text));
  throw foundation::Exception(std::move(text));
}

}  // namespace

// ---- Modes and file names ------------------------------------------------------

std::uint8_t GameInit_CurrentMode() {
  // Multiplayer is tested first and wins when both flags are set; get_gameinit_filename tests in
  // the same order.
  if (Multiplayer) return kRulesMultiplayer;
  if (skirmish) return kRulesSkirmish;
  return kRulesCampaign;
}

std::string get_gameinit_filename(std::string_view fname, bool Localize) {
  std::string result = kBaseFolder + std::string(fname);
  if (GameInit_Separate_Files) {
    if (Multiplayer)
      result = "data\\multiplayer\\gameinit\\" + std::string(fname);
    else if (skirmish)
      result = "data\\skirmish\\gameinit\\" + std::string(fname);
  }
  // A mode folder need not hold every file: one that is not found there falls back to the base
  // folder. For a path already in the base folder this assigns the same text again.
  if (!foundation::DoesGamePakFileExist(result)) result = kBaseFolder + std::string(fname);
  // Comes last, so the language variant is sought for the path finally chosen, not for the mode
  // path that may have been dropped.
  if (Localize) result = foundation::GamePakLocalize(result);
  return result;
}

// ---- The driver --------------------------------------------------------------------

void read_open_gameinit(std::string_view name) {
  try {
    std::string w;
    // Words ahead of GAMEINIT are skipped, and a file without that word reaches its end and reads
    // nothing, without an error.
    do w = foundation::cti_slovo(f);
    while (w != "GAMEINIT" && !foundation::is_eof_word(w));
    if (w == "GAMEINIT") {
      for (;;) {
        w = foundation::cti_slovo(f);
        // The end of the file has no test here: its word matches no section, so it goes on to
        // read_unknown_section, whose own end test raises the error.
        if (w == "END_OF_GAMEINIT") break;
        if (const TGameInitSection* s = find_gameinit_section(w))
          s->read();
        else
          read_unknown_section(w);
      }
    }
    foundation::zavri_soubor(f);
    f.notloaded = false;
  } catch (const EReadException& e) {
    // The read error is caught ahead of the general exception, so its class survives the renaming
    // and callers can still tell the two apart.
    rethrow_naming(e, name, true);
  } catch (const foundation::Exception& e) {
    rethrow_naming(e, name, false);
  }
}

void read_specific_gameinit(std::string_view name) {
  std::string path = get_gameinit_filename(std::string(name) + ".txt", false);
  foundation::otevri_soubor(f, path);
  read_open_gameinit(path);
}

void read_specific_unicodegameinit(std::string_view name) {
  std::string path = get_gameinit_filename(std::string(name) + ".wri", true);
  foundation::otevri_soubor(flang, path, false);
  try {
    // A name without an entry in the table is no error; its file is opened and closed unread.
    if (const TGameInitNameFile* n = find_gameinit_name_file(name)) n->read();
  } catch (const EReadException& e) {
    // The name file is closed before the exception is raised again, because the closing line after
    // the handlers is then never reached.
    foundation::zavri_soubor(flang);
    rethrow_naming(e, path, true);
  } catch (const foundation::Exception& e) {
    foundation::zavri_soubor(flang);
    rethrow_naming(e, path, false);
  }
  foundation::zavri_soubor(flang);
}

void read_gameinit() {
  for (std::string_view name : GameInitFiles) read_specific_gameinit(name);
  for (size_t i = 0; i < kReadUnicodeGameInitFiles; ++i)
    read_specific_unicodegameinit(UnicodeGameInitFiles[i]);
}

void free_gameinit() {
  free_gameinit_building_shapes();
  FreedefBuildings_anim();
  // Set to 0 only after the two building calls above have run.
  nbuildings = 0;
  for (const TGameInitSection& s : gameinit_sections())
    if (s.release) s.release();
  for (const TGameInitNameFile& n : gameinit_name_files())
    if (n.release) n.release();
}

void h(std::int32_t, const std::string&) {}

void UGameInitInit() {
  defobjects = tdefobjects();
  defsides = tdefsides();
  nsides = 0;
  defgrounds = tdefgrounds();
  ngrounds = 0;
  reset_nartab();
  defgrass = tdefgrass();
  ngrasstypes = 0;
  defnations = tdefnations();
  nnations = 0;
  defhumans = tdefhuman();
  nhumancolors = nclasses = ngenders = nattributes = nskills = 0;
  professions_fnames = parray<std::string, 1, 99>();
  defbuildings = tdefbuildings();
  nbuildings = 0;
  init_gameinit_vehicles();
  init_gameinit_game();
  init_gameinit_env();
  init_gameinit_behaviour();
  init_gameinit_tech();
  init_gameinit_names();
  init_gameinit_sounds();
  init_namelists();
  skirmish = false;
  GameInit_LastMode = kRulesCampaign;
  lang = 'E';
  // Closed before the next line overwrites it, as the assignment replaces the state that the
  // closing needs.
  foundation::zavri_soubor(f);
  f = foundation::tsoubor{};
  foundation::zavri_soubor(flang);
}

void UGameInitDone() {
  free_gameinit();
  foundation::zavri_soubor(f);
  foundation::zavri_soubor(flang);
}

// ---- Section lookup --------------------------------------------------------------

const TGameInitSection* find_gameinit_section(std::string_view word) {
  auto table = gameinit_sections();
  // The binary search relies on the table being sorted by plain string order; an entry out of
  // place may not be found, and its section would then be skipped as unknown. lower_bound gives
  // the first word not less than the one sought, hence the equality test after it. The pointer
  // returned leads into the table itself, not into a copy.
  auto it = std::lower_bound(table.begin(), table.end(), word,
                             [](const TGameInitSection& s, std::string_view w) { return s.word < w; });
  return it != table.end() && it->word == word ? &*it : nullptr;
}

const TGameInitNameFile* find_gameinit_name_file(std::string_view name) {
  auto table = gameinit_name_files();
  auto it = std::lower_bound(table.begin(), table.end(), name,
                             [](const TGameInitNameFile& n, std::string_view w) { return n.name < w; });
  return it != table.end() && it->name == name ? &*it : nullptr;
}

// ---- Reading helpers ---------------------------------------------------------------

void read_error(const std::string& message, std::int32_t line) {
  // The line comes in as an argument, so callers read f.line before the file is closed here.
  foundation::zavri_soubor(f);
  throw EReadException(message + " (at line " + std::to_string(line) + ")");
}

std::string message_word(std::string_view word) {
  if (foundation::is_eof_word(word)) return "<end of file>";
  return std::string(word);
}

void read_unexpected(std::string_view word, std::string_view section) {
  read_error("Unexpected identifier " + message_word(word) + " in " + std::string(section), f.line);
}

std::string read_word() { return foundation::cti_slovo(f); }

std::int32_t read_int() {
  std::string w = foundation::cti_slovo(f);
  try {
    // The word is kept outside the try so that the message can quote it; a failed conversion
    // becomes a read error with the line number.
    return foundation::text_to_integer(w);
  } catch (const foundation::Exception&) {
    read_error("'" + message_word(w) + "' is not a valid integer value", f.line);
  }
}

std::int32_t read_hexa() { return foundation::cti_hexa(f); }

double read_real() {
  std::string w = foundation::cti_slovo(f);
  try {
    return foundation::text_to_real(w);
  } catch (const foundation::Exception&) {
    read_error("'" + message_word(w) + "' is not a valid floating point value", f.line);
  }
}

void range_error(std::int64_t value, std::int64_t lo, std::int64_t hi, std::string_view keyword,
                 std::string_view section) {
  read_error("Range check error: " + std::string(keyword) + " " + std::to_string(value) + " in " +
                 std::string(section) + " is outside " + std::to_string(lo) + ".." +
                 std::to_string(hi),
             f.line);
}

std::int32_t read_int_in(std::int32_t lo, std::int32_t hi, std::string_view keyword,
                         std::string_view section) {
  std::int32_t v = read_int();
  // Both bounds are allowed values: with 0..255, 255 passes and 256 raises.
  if (v < lo || v > hi) range_error(v, lo, hi, keyword, section);
  return v;
}

void read_unknown_section(std::string_view name) {
  // Saved before skipping, since f.line moves on with each word and the error should point to
  // where the section began.
  std::int32_t line = f.line;
  std::string end = "END_OF_" + std::string(name);
  for (;;) {
    std::string w = foundation::cti_slovo(f);
    // Only the section's own end word stops the skipping: for FOO that is END_OF_FOO, and the end
    // words of blocks inside it are passed over.
    if (w == end) return;
    if (foundation::is_eof_word(w)) read_error("Unknown identifier " + message_word(name), line);
  }
}

void skip_words_to(std::string_view end_word, std::string_view section) {
  for (;;) {
    std::string w = foundation::cti_slovo(f);
    if (w == end_word) return;
    if (foundation::is_eof_word(w)) read_unexpected(w, section);
  }
}

void read_defattack(tdefattack& a, std::string_view context) {
  a.minrange = 0;
  a.maxrange = 0;
  a.anim_count = 0;
  a.anim_type = 0;
  a.render_type = 0;
  a.attackGround = false;
  // Keywords may come in any order, and a repeated one overwrites its earlier values. The end of
  // the file matches no keyword and ends in read_unexpected.
  for (;;) {
    std::string w = read_word();
    if (w == "DAMAGE") {
      for (int i = 1; i <= 3; ++i) a.damage[i] = read_int();
    } else if (w == "EFF") {
      for (int i = 1; i <= 3; ++i) a.efficiency[i] = read_int();
    } else if (w == "FREQUENCY") {
      a.firing_time = read_int();
      a.aiming_time = read_int();
    } else if (w == "ANIM") {
      std::string where = std::string(context) + " ATTACK";
      a.anim_count = read_byte("ANIM", where);
      a.anim_type = read_byte("ANIM", where);
      a.anim_file = read_byte("ANIM", where);
    } else if (w == "RANGE") {
      // Leaves minrange alone: MINMAX_RANGE 2 8 followed by RANGE 5 gives 2 to 5, while RANGE 5 by
      // itself gives 0 to 5.
      a.maxrange = read_int();
    } else if (w == "MINMAX_RANGE") {
      a.minrange = read_int();
      a.maxrange = read_int();
    } else if (w == "ATTACKGROUND") {
      a.attackGround = true;
    } else if (w == "RENDER_TYPE") {
      a.render_type = read_byte("RENDER_TYPE", std::string(context) + " ATTACK");
    } else if (w == "END_OF_ATTACK") {
      return;
    } else {
      read_unexpected(w, std::string(context) + " ATTACK");
    }
  }
}

std::string get_string(std::string_view s) {
  // With E(Tank)C(Tanky) and lang 'C', the key "C(" is found at 7, the text starts at 9 and the
  // ")" stands at 14, giving Tanky. With a letter that is absent, the first "(" at 1 is used and
  // the result is Tank. The key is a plain substring search, so the letter directly before any "("
  // counts as a language mark.
  std::string key = std::string(1, lang) + "(";
  size_t start = s.find(key);
  if (start != std::string_view::npos) {
    start += key.size();
  } else {
    start = s.find('(');
    if (start == std::string_view::npos) return std::string(s);
    start += 1;
  }
  // The first ")" ends the part, so a text cannot itself contain parentheses; without a ")" the
  // rest of the string is taken.
  size_t end = s.find(')', start);
  return std::string(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

}  // namespace world
