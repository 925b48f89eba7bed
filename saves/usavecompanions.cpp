/*
 * Saves and restores two lists kept beside a game: unit identifiers as a text file, and the
 * dialogue log as a binary one. The log functions share the global BinFiles state, so each opens
 * it, runs write_log or read_log, and closes it before another can start. Both loaders parse into
 * a local list and replace the live one only at the end.
 */
#include "saves/usavecompanions.h"

#include <cstdint>
#include <vector>

#include "foundation/exception.h"
#include "foundation/ubinfiles.h"
#include "foundation/ufiles.h"
#include "script/velmlex.h"
#include "world/udebrief.h"

namespace saves {

using namespace foundation;

namespace {

// Highest values read_log accepts, both inclusive; an enumerator added after either one is refused
// on loading until its bound moves.
constexpr std::int32_t kLastLogType = simulation::lt_Tamed;
constexpr std::int32_t kLastLogAction = simulation::la_Separator;
// Each entry takes at least 18 bytes: a count above what the rest of the
// file can hold is a lie.
constexpr std::size_t kLeastEntryBytes = 2 + 4 * 4;

void write_log() {
  bwrs(kDialogsLogHeader);
  bwri(std::int32_t(simulation::DialogsLog.size()));
  for (const simulation::TDialogLog& e : simulation::DialogsLog) {
    bwrws(e.Text);
    bwri(e.LogType);
    bwri(e.LogAction);
    bwri(e.Param1);
    bwri(e.Param2);
  }
}

// Reads the open input into a new list; the log is replaced only when the
// whole file was good.
void read_log() {
  const std::string& name = BinFiles.inname;
  std::vector<simulation::TDialogLog> log;
  // An input that isn't loaded or has another header empties the log without an error, whereas
  // damage after a good header raises and keeps the old log.
  if (!BinFiles.loaded || brds() != kDialogsLogHeader) {
    simulation::DialogsLog.clear();
    return;
  }
  const std::int32_t count = brdi();
  const std::size_t left = BinFiles.buffer.size() - BinFiles.index;
  // Dividing the remaining bytes avoids the overflow that multiplying the count could cause. With
  // 40 bytes left, 40 / 18 = 2, so a count of 3 is refused before reserve asks for memory.
  if (count < 0 || std::size_t(count) > left / kLeastEntryBytes)
    throw Exception(name + ": dialogue log count " + std::to_string(count) + " does not fit the file");
  log.reserve(std::size_t(count));
  for (std::int32_t i = 0; i < count; ++i) {
    simulation::TDialogLog e;
    e.Text = brdws();
    const std::int32_t type = brdi(), action = brdi();
    // The raw integers are checked before the casts below, so no value outside the range enters
    // the log. The message counts entries from 1.
    if (type < 0 || type > kLastLogType)
      throw Exception(name + ": dialogue log entry " + std::to_string(i + 1) + " of kind " + std::to_string(type));
    if (action < 0 || action > kLastLogAction)
      throw Exception(name + ": dialogue log entry " + std::to_string(i + 1) + " of action " +
                      std::to_string(action));
    e.LogType = simulation::TLogType(type);
    e.LogAction = simulation::TLogAction(action);
    e.Param1 = brdi();
    e.Param2 = brdi();
    log.push_back(std::move(e));
  }
  simulation::DialogsLog = std::move(log);
}

}  // namespace

void save_unit_identifiers(const std::string& file) {
  tsoubor f;
  otevri_soubor_pro_zapis(f, file);
  zapis_radek(f, "UNIT_IDENTIFIERS");
  odsad(f, 2);
  for (const script::tunit_identifier& id : script::unit_identifiers) {
    zapis_slovo(f, id.name);
    zapis_integer(f, id.unit);
    ukonci_radek(f);
  }
  prisad(f, 2);
  zapis_radek(f, "END_OF_UNIT_IDENTIFIERS");
  zavri_soubor(f);
}

void load_unit_identifiers(const std::string& file) {
  tsoubor f;
  otevri_soubor(f, file);
  std::vector<script::tunit_identifier> list;
  cti_slovo(f);  // the header word
  for (;;) {
    std::string word = cti_slovo(f);
    // End of input closes the list just as the marker does. The marker is compared with every
    // name, so a unit identifier can't bear that word.
    if (is_eof_word(word) || word == "END_OF_UNIT_IDENTIFIERS") break;
    const std::int32_t unit = cti_integer(f);
    list.push_back({std::move(word), unit});
  }
  zavri_soubor(f);
  // The old identifiers go only after the file is read and closed, so an exception during parsing
  // leaves them in place.
  script::destroy_unit_identifiers();
  script::set_unit_identifiers(list);
}

std::string DialogsLog_bytes() {
  bin_open_output_memory("dialogs.bin");
  write_log();
  bin_close_output_file();
  return BinFiles.Stream.bytes();
}

void save_DialogsLog(const std::string& file) {
  bin_open_output_file(file);
  try {
    write_log();
  } catch (...) {
    // On failure the stream is abandoned in place of the normal close, and the caller still gets
    // the original exception.
    BinFiles.Stream.abandon();
    throw;
  }
  bin_close_output_file();
}

void load_DialogsLog_bytes(const std::string& name, const std::string& bytes) {
  bin_open_input_memory(name, bytes);
  try {
    read_log();
  } catch (...) {
    // BinFiles is shared, so the input is closed on the failing path too, before the exception
    // travels on.
    bin_close_input_file();
    throw;
  }
  bin_close_input_file();
}

void load_DialogsLog(const std::string& file) {
  bin_open_input_file(file);
  try {
    read_log();
  } catch (...) {
    bin_close_input_file();
    throw;
  }
  bin_close_input_file();
}

}  // namespace saves
