// Built-ins of unit orders (ComMoveXY, AddComAttackUnit and the rest of the
// Com / AddCom family) and the order-text routines other families share.
//
// A script commands units through the order queue exactly as a player
// does: every order built-in writes the order message text and queues it
// with msg_add at the current tick, so the order step of the tick carries
// it out, replays record it and the lockstep sends it.  A message reads
//
//   <tick, 6+ digits><mode><letter><count:4>:<unit:4>,<unit:4>...<tail>
//
// with mode '>' (replace the task list) or '+' (append: while com_queue is
// set, and always for an AddCom built-in, which restores com_queue after
// its call).  Number fields are four characters (w2s): below 10000 four
// decimal digits; from 10000 the character 48 + n div 1000 and the last
// three digits, which the interpreter's fixed-width reader decodes.  One
// message carries at most 31 units; a longer list is split into messages
// with the same head and tail, and unit entries outside 0..20000 are left
// out.  A target hex off the map is refused with the run-time report
// "Command to invalid hex!" and nothing is sent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/velmvalue.h"
#include "world/u_msg.h"

namespace script {

// Enters every Com and AddCom routine into the dispatch table.
void register_orders_builtins();

using simulation::w2s;
// '+' while com_queue is set, else '>'.
char VELMcomqueueChar();

// Sends head + count + units + tail for the units of the list, at most 31
// per message; nothing for a list without a valid entry.
void msg_withlist_of_units(std::string_view head, const tlist* units, std::string_view tail);
// The head (tick, mode, letter) and the batches of msg_withlist_of_units.
void msg_wlou(const tlist* units, char letter, std::string_view tail);

void impl_simple_command(const tlist* units, char letter);
void impl_command_xy(const tlist* units, char letter, std::int32_t x, std::int32_t y);
void impl_command_unit(const tlist* units, char letter, std::int32_t n);
void impl_command_unit_xy(const tlist* units, char letter, std::int32_t n, std::int32_t x, std::int32_t y);
void impl_command_unit_1(const tlist* units, char letter, std::int32_t n, std::int32_t p);
void impl_command_1(const tlist* units, char letter, std::string_view label, std::int32_t v);
void impl_command_4(const tlist* units, char letter, std::string_view label, std::int32_t a, std::int32_t b,
                    std::int32_t c, std::int32_t d);

// The attack order 'A' on `target`: an armoury, barracks, breastwork or
// fort of the list is replaced by its occupants that the list does not
// name already.
void ComSpecUnit(const tlist* units, char letter, std::int32_t target);

// Build orders: the value of njednotek after the number of the future
// building is reserved; 0 when nothing was sent.  ComBuild and
// ComBuildBehemoth want a human first in the list, ComCraneBuild a crane.
// The mission editor (UseEditor) refuses a ComBuild or ComCraneBuild
// direction outside 0..5 with a run-time report.
enum class tbuild_order { build, crane, behemoth };
std::int32_t impl_build_order(tbuild_order kind, const tlist* units, std::int32_t building_kind, std::int32_t x,
                              std::int32_t y, std::int32_t direction);

// The global side change of a multiplayer SetSide: "&F" and ";" + side.
void msg_setside(const tlist* units, std::int32_t side);

// Appends one task to the (occupied) unit's list for each entry of
// `entries`: [kind (one character), x, y, target unit, param1, param2,
// patrol], a single value counting as a list of one item.  False at the
// first entry that is void, empty, has a kind of another length or lacks an
// item; the tasks before it stay, and so does the task begun for it with
// the fields read so far.  True after the last entry.
bool add_tasks(std::int32_t unit, const tvalue& entries);

// Writes the options [option, value] of battle flag `flag` (0..32):
// options 1..3 the damage coefficient 10000 / (value + 100) of people,
// vehicles and buildings, 10 the range, 20 the height (clamped to 0..100
// after the list).  An unknown option, an entry without a second item and
// the value -100 of a coefficient are reported and skipped; a flag
// outside 0..32 changes nothing.
void BFoptions(std::int32_t flag, const tvalue& options);

// Runs Com built-in `number` (111..170, 566) with the given mode: the
// AddCom twins call it with append set.
void run_order_builtin(std::int32_t number, bool append, tvalue& result, const tlist* units,
                       const std::int32_t* args);

}  // namespace script
