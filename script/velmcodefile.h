// The compiled code file code.bin (module VELMBin): the linked program as
// the game runs it, so that a mission starts without compiling its sources.
//
// All numbers little-endian, int32 signed; no header, no padding:
//
//   1 counts      int32 nglob, int32 nexp, int32 nloc
//   2 blocks      { byte kind, kinds 1 and 2 followed by a trigger record }
//                 ended by kind 0; 1 the starting block, 2 the final block,
//                 any other kind stands alone and is skipped
//   3 triggers    int32 n, n trigger records in trigger-list order
//   4 events      { int32 event 1..69, trigger record } ended by int32 0
//   5 code        int32 w, w int32 code words from position 0
//   6 strings     int32 s, s times { int32 length L, L bytes }; the code's
//                 string k is the k-th
//   7 names       globals, exports, module variables: each int32 c, then
//                 c times { byte length, bytes }
//
// The 25-byte trigger record:
//
//   0 int32 start    4 int32 mark    8 int32 periode    12 int32 offset
//   16 byte enabled  17..19 zero     20 int32 modnum    24 byte linenum & 255
//
// Reading checks every length against the file, and then the whole program
// before any of it replaces the loaded one: counts inside the machine's
// areas, every instruction a known opcode with its operand words, variable
// numbers inside their areas (the name lists' counts decide), string and
// built-in numbers inside their tables, jump, call and trigger targets on
// the start of an instruction, and the expression stack of every path
// inside its bounds with one height wherever paths meet.  A file that fails
// is refused with "<file name>: <fault>" and the loaded program stays as it
// was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/velmdatstr.h"

namespace script {

inline constexpr std::size_t kTriggerRecordSize = 25;
// Longest variable name the file can hold.
inline constexpr std::size_t kCodeFileNameLength = 255;
// The stamp at the start of crc.bin.
inline constexpr std::uint32_t kControlCodeStamp = 0x2A8C8EB6;

// One trigger as the file holds it.
struct CodeFileTrigger {
  std::int32_t start = 0, mark = 0, periode = 0, offset = 0;
  bool enabled = false;
  std::int32_t modnum = 0;
  std::uint8_t line = 0;  // the low byte of the source line
  bool operator==(const CodeFileTrigger&) const = default;
};

// A whole program as the file holds it.
struct CodeImage {
  std::int32_t nglob = 0, nexp = 0, nloc = 0;  // section 1
  bool has_starting = false, has_final = false;
  CodeFileTrigger starting, final_block;
  std::vector<CodeFileTrigger> triggers;
  // (event number, trigger) in file order.
  std::vector<std::pair<std::int32_t, CodeFileTrigger>> events;
  std::vector<std::int32_t> code;
  std::vector<std::string> strings;
  std::vector<std::string> globals, exports, locals;
  bool operator==(const CodeImage&) const = default;
};

// The bytes of code.bin for the image.
std::vector<std::uint8_t> write_code_image(const CodeImage& image);
// Reads and checks the bytes; a fault raises "<file name>: <fault>", a file
// cut short "Unexpected end of file (VELM_load_bin)".
CodeImage read_code_image(const std::uint8_t* data, std::size_t size, std::string_view file_name);
// The checks of the whole program (counts, code, targets, stacks); raises
// "<file name>: <fault>".
void verify_code_image(const CodeImage& image, std::string_view file_name);

// The image of the program in the script machine's state.
CodeImage current_code_image();
// Replaces the program in the script machine's state by the image: the
// blocks, triggers and event triggers, the code, the strings, the three
// scopes with their variable names and the counts; the module records are
// emptied.  Marking it compiled and preparing it to run is the caller's.
void install_code_image(const CodeImage& image);

// Reads the file through the game's archive layers into the script
// machine's state (checked as read_code_image does).
void VELM_load_bin(std::string_view file_name);
// Writes the loaded program as the file (the mission editor).
void VELM_save_bin(std::string_view file_name);
// Writes the stamp file crc.bin (the mission editor): the stamp, the DOS
// date and time of `compile_time` (seconds since 1970, local time) and the
// two dates as text.
void VELM_save_ControlCode(std::string_view file_name, std::int64_t compile_time);

}  // namespace script
