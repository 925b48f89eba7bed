// The small companion files of a saved game (module USaveCompanions): the
// script unit identifiers and the dialogue log.  The node file beside the
// map stream is saves/unodesfile.h.
//
// "unit_idents.txt", a word file (foundation/ufiles.h):
//
//   UNIT_IDENTIFIERS
//     <identifier> <unit number>       one line each, in the sorted order
//   END_OF_UNIT_IDENTIFIERS
//
// "dialogs.bin", little-endian through the binary writer
// (foundation/ubinfiles.h; the ".bin" name gives one-byte string lengths):
//
//   header     uint8 15, "Dialogs Log 1.0"
//   count      int32
//   per entry  Text: uint16 byte length, UTF-16LE; LogType int32;
//              LogAction int32; Param1 int32; Param2 int32
//
// A log file with another header leaves the log empty.  A count or a kind
// outside its table, or a file cut short, is refused with an error naming
// the file; the log then stays as it was before the read.
#pragma once

#include <string>

namespace saves {

inline constexpr const char* kDialogsLogHeader = "Dialogs Log 1.0";

// Writes the lexer's unit-identifier list to the file (a game path).
void save_unit_identifiers(const std::string& file);
// Replaces the identifier list with the file's pairs, read up to
// "END_OF_UNIT_IDENTIFIERS" or the end of the file.
void load_unit_identifiers(const std::string& file);

// Writes the dialogue log to the file (a game path).
void save_DialogsLog(const std::string& file);
// Replaces the dialogue log with the file's entries.
void load_DialogsLog(const std::string& file);
// The same over memory: the file's bytes, and a read of bytes named `name`.
std::string DialogsLog_bytes();
void load_DialogsLog_bytes(const std::string& name, const std::string& bytes);

}  // namespace saves
