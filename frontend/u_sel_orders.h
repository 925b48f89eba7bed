// Order messages of the selection (module U_Sel): every command the player
// gives through the map view, the command panel, the keys or the interface
// scripts becomes an order message text, queued with simulation::msg_add
// for the order interpreter of the tick.
//
//   001234>M0002:0017,0205 to:0100,0037
//   tick  |||    |          arguments, each opened by a blank and a keyword
//         |||    units: count ":" numbers (w2s)
//         ||the command code, one byte
//         |'+' appends to the units' task lists (Shift), '>' replaces them
//
// The units of a message are the controllable ones of the selection, or
// with Ctrl only the active unit.  At most 40 units go into one message;
// a paged builder sends further messages, all with the same tick, until
// every controllable unit is covered; a one-message builder sends only the
// first.  A unit list also stops growing once it reaches 220 characters or
// once the next unit would make the whole message longer than 255
// characters, so that no peer receives an order cut short.  The builders
// change no game state (single-player shortcuts are named where they are).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "world/ucommands.h"

namespace world {
class TKQUnit;
}

namespace frontend {

// The unit exists, is on the map, is plainly selected (selection state 1)
// and belongs to the player's side, or the player's side is 0.
bool unit_can_be_controlled(const world::TKQUnit* unit);

// The unit part of the next message: count ":" numbers, or empty when no
// unit is left.  `from` (starting at 1) counts controllable units; after
// the call it names the first one not yet taken, or is -1 when none is
// left.  The list takes at most `max_count` units and stops at 220
// characters, or before the unit that would pass `budget` characters.
std::string object_of_command(bool ctrl, std::int32_t& from, std::int32_t max_count, std::size_t budget = 220);

// Paged builders over the selection.
void gen_msg_single(std::uint8_t code, bool ctrl, bool shift);
void gen_msg_single_unit(std::uint8_t code, std::int32_t target, bool ctrl, bool shift);
void gen_msg_single_unit_xy(std::uint8_t code, std::int32_t target, std::int32_t x, std::int32_t y, bool ctrl,
                            bool shift);
void gen_msg_single_unit_param(std::uint8_t code, std::int32_t target, std::int32_t par, bool ctrl, bool shift);
void gen_msg_single_xy(std::uint8_t code, std::int32_t x, std::int32_t y, bool ctrl, bool shift);
void gen_msg_single_xy_param(std::uint8_t code, std::int32_t x, std::int32_t y, std::int32_t par, bool ctrl,
                             bool shift);
void gen_msg_move(std::int32_t x, std::int32_t y, bool ctrl, bool shift);

// One message for the given unit (not the selection).
void gen_msg_single_1unit_param(std::uint8_t code, std::int32_t unit, std::int32_t par, bool shift);

// One-message builders: only the first 40 controllable units receive them.
// gen_msg_build places the preview's building (`bc`) at (x, y).
void gen_msg_build(std::int32_t x, std::int32_t y, bool ctrl, bool shift);
void gen_msg_upgrade(std::int32_t type, bool ctrl, bool shift);
// The laboratory extension, for the fictive building.
void gen_msg_upgrade2(std::int32_t type, bool shift);
void gen_msg_chprof(std::int32_t profession, bool ctrl, bool shift);
void gen_msg_construct(std::int32_t chassis, std::int32_t engine, std::int32_t control, std::int32_t weapon,
                       bool ctrl, bool shift);
void gen_msg_research(std::int32_t technology, bool ctrl, bool shift);
void gen_msg_placeweapon(std::int32_t weapon, bool ctrl, bool shift);
// A delayed charge or, with `explosive`, an explosive at (x, y) on the
// target unit (0 for none).
void gen_msg_place(bool explosive, std::int32_t target, std::int32_t x, std::int32_t y, bool ctrl, bool shift);

// Messages of the interface scripts and the diplomacy screen.
void gen_msg_custom(std::int32_t c1, std::int32_t c2, std::int32_t c3, bool flag, bool shift, std::int32_t side,
                    std::int32_t c5, std::int32_t c4);
void gen_msg_LuaText(std::string_view text, std::int32_t side, bool shift);
void gen_msg_lua_custom(std::string_view text, std::int32_t side, bool ctrl, bool shift);
void gen_msg_Diplomacy(std::int32_t side1, std::int32_t side2, std::int32_t state);

// A member of a formation: the unit and its offset from the clicked hex.
struct TFormationEntry {
  std::int32_t unit = 0;
  std::int32_t dx = 0, dy = 0;
};
// The move in formation to (x, y): entries in groups of 14, each group one
// message of its controllable units; Shift from the keyboard state.
void gen_msg_move_formation(std::int32_t x, std::int32_t y, const std::vector<TFormationEntry>& formation);

// The command of the pointer given to unit `target` (0 or less: none) or
// hex (x, y): the message of the command and the order marker; Ctrl and
// Shift from the pointer's ShiftState.  Nothing while an in-game video
// plays.
void GenMessage(world::TCommands command, std::int32_t target, std::int32_t x, std::int32_t y);

}  // namespace frontend
