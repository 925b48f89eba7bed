// The order interpreter (module UMikroTasks): one order message executed
// at its tick.
//
// Every order reaches the game as a short 8-bit text, at most 255
// characters, taken from the queue (world/u_msg.h) or from the
// multiplayer layer by the order step of the tick.  Its layout:
//
//   000123  >  M  0002  :0012,0034   to:0100,0080
//   |       |  |  |     |            |
//   tick    |  |  unit  unit list:   tail: the command's own fields
//   (digits,|  |  count separator +
//   ignored)|  |  (4)   4 digits each
//           |  command code ('M', ..., 128..159 as 8-bit characters)
//           type: '+' append, '>' replace; 'P' pings, '&' global command
//
// Fixed number fields are read by taking every character's code minus 48
// and accumulating decimally, without checking that it is a digit; a
// field that is not made of digits gives a wrong number that the checks
// on slots, areas and sides absorb.  Unit numbers name slots of the unit
// table; a number with no unit (0, empty, or beyond 1..20000) is passed
// over.
//
// A unit command turns into one new task per listed unit, appended to its
// list ('+') or replacing it ('>'), marked as given by a player; then the
// script event Command (48) is raised with the code.  A message that is
// cut short before a field the command reads, or that names more than
// 1000 units, is ignored as a whole.
//
// Messages that are not unit commands (global commands, pings, checksum
// reports, diplomacy, player options, script commands) go to the routines
// of simulation/umikrotasks_global.h.  Every executed message is recorded by the
// replay recorder unless a replay is playing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "simulation/umikrotasks_global.h"
#include "simulation/ureplay.h"

namespace simulation {

inline constexpr std::int32_t max_order_units = 1000;  // units one message may name

// Reads the fields of one order message.  Positions are 0-based; a read
// that would pass the end of the text fails, and the message is malformed.
struct TOrderReader {
  std::string_view text;
  std::size_t index = 0;

  explicit TOrderReader(std::string_view message, std::size_t at = 0) : text(message), index(at) {}

  // `digits` characters, each its code minus 48, accumulated decimally
  // (wrapping in 32 bits).
  bool vezmi_z_prikazu_integer(std::size_t digits, std::int32_t& value);
  // The 4-character field of unit numbers, coordinates and parameters.
  bool vezmi_z_prikazu_cislo(std::int32_t& value) { return vezmi_z_prikazu_integer(4, value); }
  // Decimal digits as long as they come ('0'..'9'); none gives 0.
  std::int32_t vezmi_z_prikazu_integerV();
  // The tick at the head: variable width, or 6 fixed characters.
  bool vezmi_z_prikazu_cas(bool variable, std::int32_t& value);
  bool vezmi_z_prikazu_znak(unsigned char& c);
  // Passes over characters that are not examined; past the end is allowed,
  // the next read then fails.
  void skip(std::size_t k) { index += k; }
};

// Executes one order message.  Raises nothing for malformed text; an
// unknown command code fails the consistency check "unknown command"
// where checks are compiled in.
void zpracuj_novy_prikaz(std::string_view message);

}  // namespace simulation
