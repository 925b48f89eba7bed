/*
 * Fills the name tables by pulling words from the shared reader flang until its end-of-file word.
 * The caller must have opened the right file in flang before calling a reader. Index words are
 * checked before they address a table, and a bad one throws an exception carrying the current
 * line. Entries read before such an error stay stored.
 */
#include "world/namelists.h"

#include <algorithm>
#include <string_view>

#include "foundation/exception.h"
#include "foundation/plang.h"
#include "foundation/text.h"
#include "foundation/u_exceptions.h"
#include "foundation/ufiles.h"

namespace world {

parray<std::u16string, 0, 200> defTechNames;
parray<std::u16string, 0, 200> defBuildNames;
parray<std::u16string, 0, 200> defPeopleNames;
parray<std::u16string, 0, 10> defBonusNames;
parray<parray<std::u16string, 0, 200>, 0, 4> defVehicleNames;

namespace {

// Never returns, which index_of and read_VehicleNames_wri rely on: neither goes on with a bad
// index or group.
[[noreturn]] void name_file_error(const std::string& message) {
  throw foundation::EReadException(message + " (at line " + std::to_string(name_file_line()) + ")");
}

// An index word within 0..hi.
std::int32_t index_of(const std::u16string& w, std::string_view list, std::int32_t hi) {
  // The end-of-file word is replaced by readable text so that the error message can show a missing
  // index.
  std::string text = foundation::is_eof_word(w) ? std::string("<end of file>")
                                                : foundation::utf16_to_cp1252(w);
  std::int32_t n = 0;
  try {
    n = foundation::text_to_integer(text);
  } catch (const foundation::Exception&) {
    name_file_error("'" + text + "' is not a valid integer value");
  }
  if (n < 0 || n > hi)
    name_file_error("Index " + std::to_string(n) + " of " + std::string(list) + " is outside 0.." +
                    std::to_string(hi));
  return n;
}

// A file of index-and-name pairs.
template <int Hi>
void read_pairs(std::string_view list, parray<std::u16string, 0, Hi>& names) {
  for (;;) {
    std::u16string w = foundation::cti_slovo(flang);
    if (foundation::is_eof_word(w)) return;
    std::int32_t n = index_of(w, list, Hi);
    names[n] = foundation::cti_slovo(flang);
  }
}

}  // namespace

std::int32_t name_file_line() {
  // Clamped so that the count below stays inside the buffer whatever the reader's position is.
  std::int32_t end = std::clamp<std::int32_t>(flang.Pos, 0, std::int32_t(flang.Chars.size()));
  // Only carriage returns are counted, so a CR LF pair is one line break.
  return 1 + std::int32_t(std::count(flang.Chars.begin(), flang.Chars.begin() + end, u'\r'));
}

void read_TechNames_wri() { read_pairs("TechNames", defTechNames); }
void read_BuildNames_wri() { read_pairs("BuildNames", defBuildNames); }
void read_PeopleNames_wri() { read_pairs("PeopleNames", defPeopleNames); }
void read_BonusNames_wri() { read_pairs("BonusNames", defBonusNames); }

void read_VehicleNames_wri() {
  // The first value is never used as a row: each entry names its group or ends in an error.
  int group = 0;
  for (;;) {
    std::u16string w = foundation::cti_slovo(flang);
    if (foundation::is_eof_word(w)) break;
    if (w == u"Chassis") group = 0;
    else if (w == u"Engine") group = 1;
    else if (w == u"Control") group = 2;
    else if (w == u"Weapon") group = 3;
    else
      name_file_error("Assertion failure: " + foundation::utf16_to_cp1252(w) +
                      " is not Chassis, Engine, Control or Weapon in VehicleNames");
    // Index and name are read in separate statements because their order in the file matters.
    std::int32_t n = index_of(foundation::cti_slovo(flang), "VehicleNames", 200);
    defVehicleNames[group][n] = foundation::cti_slovo(flang);
  }
  // Done after the loop so that it replaces an Engine 0 entry from the file; an empty file gets it
  // too.
  defVehicleNames[1][0] = foundation::LangGetString(kEngineNoneText);
}

void init_namelists() {
  defTechNames = {};
  defBuildNames = {};
  defPeopleNames = {};
  defBonusNames = {};
  defVehicleNames = {};
}

}  // namespace world
