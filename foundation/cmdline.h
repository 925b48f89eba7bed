// The client's command line.
//
// The words are the program's parameters 1 to n (never the program's path),
// compared without regard to case.  ZarnInit reads them in two passes, each
// independently from the first word to the last: the first pass (lower
// case) takes the processor switches, the second (upper case) all others.
// A switch with arguments reads them by position, the next word or the one
// after it, and the pass then skips the words it consumed; arguments are not
// tested for being switches, a word that matches nothing is ignored, and an
// argument missing at the end of the line reads as an empty word.
//
//   first pass       singlecore  multicore  core <n>
//   second pass      LOG TICKLOG SKIP WINDOW WINDOWFULL WINDOWEX BORDER
//                    TIMEDEMO DEVMODE /H /J <any> <address> NOLISTING
//                    KQLINK <digits> MPJOIN <n>-<n> CBTEST TXTBINTOTXT
//                    CLANBASEURL <url> CODEPAGE <n> CUSTOMRES <w> <h>
//                    MULTISAMPLE <n> CENTERWINDOW LIMITMOUSE2 LIMITMOUSE3
//                    MASKEXCEPTIONS CUSTOMBPP <n> FORCEINSTLANG <code>
//                    FORCEDUBBINGLANG <code> ENABLEFPSCOUNTER
//                    DISABLEFPSCOUNTER ENABLEVSYNC DISABLEVSYNC
//                    GLOBALBCAST <any> COMMPANELFORCESHORTCUTS
//
// TIMEDEMO and CODEPAGE skip no word.  The numbers of CUSTOMRES, MULTISAMPLE
// and CUSTOMBPP and the digits of KQLINK must read, else the conversion
// error "<SWITCH>: '<word>' is not a valid integer value" is raised; core, CODEPAGE,
// the parts of a /J address and the MPJOIN numbers fall back to defaults.
// An address after /J must be in canonical form ("10.0.0.5", "10.0.0.5:28000"),
// else the program ends with "<address> is not valid IP address".
//
// The switches set the foundation's own globals directly; what belongs to
// the game and its presentation (the processor count, the join requests
// and address, the master-server game numbers, the command panel's
// shortcuts, the window size) goes into a TCommandLine record, which the
// client's start-up hands on.
#pragma once

#include "foundation/winsockaddr.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// The program's parameters as 8-bit words; the process's own unless set.
const std::vector<std::string>& ParamWords();
void SetParamWords(std::vector<std::string> words);

// Integer conversions of the run time: optional blanks before, an optional
// sign, decimal digits or '$'/"0x" and hexadecimal digits, nothing after; a
// 32-bit value.
std::optional<std::int32_t> TryStrToInt(std::string_view text);
std::int32_t StrToIntDef(std::string_view text, std::int32_t def);
// Raises "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

// What the command line asks of the layers above the foundation.  A field
// keeps its value when no switch names it; the last switch that names it
// wins.
struct TCommandLine {
  bool multi_core = true;                  // singlecore, multicore
  std::optional<std::int32_t> width;       // CUSTOMRES <w> <h>
  std::optional<std::int32_t> height;
  bool do_host = false;                    // /H
  bool do_join = false;                    // /J
  std::optional<TWinsockAddr> join_address;  // /J: the address read, all zero for none
  std::optional<std::uint32_t> kqn_game_id;  // MPJOIN <n>-<n>: the first master server's game
  std::optional<std::uint32_t> kqs_game_id;  // and the second's
  bool comm_panel_force_shortcuts = false;   // COMMPANELFORCESHORTCUTS
};

// The processor switches: multi_core and SingleCore_Core.
void CommandLinePass1(std::span<const std::string> words, TCommandLine& line);

// All other switches.
void CommandLinePass2(std::span<const std::string> words, TCommandLine& line);

// Result of reading an address text.
enum class TZoneIP { Empty, Invalid, Valid };

// Fills addr from four dotted decimal bytes, optionally followed by ':' and
// a port (27963 when it is not a number), and tells whether the text is the
// canonical form of what it filled.  addr is cleared first.
TZoneIP ReadZoneIP(std::string_view text, TWinsockAddr& addr);

// Fills addr as ReadZoneIP does; false only for an empty text.  A text that
// is not in canonical form ends the program with "<text> is not valid IP
// address".
bool ParseZoneIP(std::string_view text, TWinsockAddr& addr);

// Two numbers joined by '-' into the record's kqn_game_id and kqs_game_id
// (each 0 when not a number); MSMPJOIN when either is above 0.  Without a
// '-' (or with one in front) MSMPJOIN becomes false and nothing else
// changes.
void ProcessMPJoin(std::string_view text, TCommandLine& line);

// Width and height from KQResolution: 1024 by 768 by default; the text
// before the first blank and the text after it when it holds one.
void ExtractKQResolution(std::int32_t& width, std::int32_t& height);

// The digits of the text in their order.
std::string CleanNumStr(std::string_view text);

}  // namespace foundation
