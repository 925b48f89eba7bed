// Orders that name no units (module UMikroTasks): global commands, pings,
// diplomacy, per-side gameplay options, script commands and the
// synchronisation checksum reports of a match.
//
// They must happen at the same tick on every peer and in every replay, so
// they travel as order messages like unit commands; the interpreter
// (simulation/umikrotasks_orders.h) hands each one to a routine here with the message
// and the position after its selector.
//
//   message (after the tick)          routine                 position given
//   '&' 'R'|'S'|'D'|'F' argument      globalni_prikaz         at the letter
//   'P' id|ping;id|ping;...           handlePings             after 'P'
//   typ ':' TTTTTT,PPPP,CCCCCCCCCC    process_multiplayer_crc after ':'
//   typ '+' S1__ S2__ ST__            diplomacy_change        after '+'
//   typ 157 S1__ S2__ ST__            diplomacy_request       after the code
//   typ 149 sub SIDE VAL_             player_option           after the code
//   typ 155|158|159 0000 s:SIDE c:... process_command_*       after "0000"
//
// Global commands: "&R" + 22 times (seed ";") sets the random streams,
// "&S" speed ";", "&D" difficulty ";", "&F" moves units to a side (4-digit
// fields, each followed by one separator: count, the units, the side).
//
// Checksum reports.  Every 20 ticks each peer reports the checksum of its
// state (simulation/ucrc.h).  The reports of one summed tick collect in a
// record of `mcrc`; once every counting player slot has reported, the
// values are compared.  Up to four consecutive checks with different values
// are tolerated; the fifth, or a slot that has not reported 2100 ticks after
// the summed tick, declares the loss of synchronisation: the state logs are
// dumped and the record is kept in `chybnymultiplayercrc`.  At the end of
// every tick DoresChybnyMultiplayerCrc waits 100 ticks past the record, then
// lets the majority decide: a local value that agrees with it means the game
// goes on, any other ends the mission with result 10.
//
// Fields are read only inside the message: a message cut short before a
// field it needs changes nothing.  The whole message is checked before it
// acts: an invalid seed or script-command number leaves every stream and
// script untouched (a message from the network must never stop the tick);
// diplomacy with a side outside 0..8 or a state outside 0..3 fails the
// consistency check and changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/udatstr_types.h"

namespace world {
class TKQUnit;
}

namespace simulation {

inline constexpr std::int32_t kSyncSlots = 12;             // player slots of a match
inline constexpr std::int32_t kSyncLostChances = 4;        // consecutive differences tolerated
inline constexpr std::int32_t kSyncReportExpiry = 2100;    // ticks a missing report is awaited
inline constexpr std::int32_t kSyncResolveDelay = 100;     // ticks before the majority decides
inline constexpr std::int32_t kSyncLostResult = 10;        // mission result of a lost game
inline constexpr std::int32_t kMaxSpeed = 7;               // highest game speed
inline constexpr std::int32_t kMaxSpeedEditor = 10;        // in the mission editor

// Player-option sub-codes (code 149).
inline constexpr unsigned char kOptHoldFree = 150;
inline constexpr unsigned char kOptRunAwayWounded = 152;
inline constexpr unsigned char kOptRunAwayNonCombat = 153;
inline constexpr unsigned char kOptRunAwayVehicles = 154;

// One synchronisation check: the reports of all player slots for one
// summed tick.
struct tcrc {
  std::int32_t tick = 0;
  world::parray<bool, 0, kSyncSlots - 1> received;
  world::parray<std::int32_t, 0, kSyncSlots - 1> values;
  tcrc* next = nullptr;
};

// Checks not yet decided, newest first; the list owns its records.
extern tcrc* mcrc;
// The record that proved a loss of synchronisation (still in mcrc); nullptr
// while in sync.  While set, further reports are ignored.
extern tcrc* chybnymultiplayercrc;
extern bool CanSyncLoss;                 // a loss may be declared at all
extern std::uint8_t SyncLostCount;       // checks that found different values
extern std::uint8_t SyncLostChance;      // consecutive such checks
extern bool IsSyncLostNow;               // the last decided check differed
extern std::int32_t SyncLostTick;        // tick of the last decided check; -1 at start

// ---- Order routines --------------------------------------------------------------------
void globalni_prikaz(std::string_view message, std::size_t index);
void handlePings(std::string_view message, std::size_t index);
void process_multiplayer_crc(std::string_view message, std::size_t index);
void diplomacy_change(std::string_view message, std::size_t index);
void diplomacy_request(std::string_view message, std::size_t index);
void player_option(std::string_view message, std::size_t index);
// The script commands; false, with nothing done, when the head "s:SIDE c:"
// is cut short or a number of 155 is invalid.
bool process_command_custom(std::string_view message, std::size_t index);
bool process_command_luatext(std::string_view message, std::size_t index);
bool process_command_luacustom(std::string_view message, std::size_t index);

// ---- Global commands, one by one (argument: the text after the letter) -------------------
// The fields of "&R": up to 22 numbers each ended by ';', read until a ';'
// is missing; an empty field keeps its stream's state (a recorded seed line
// too long for one message continues on a second one).  std::nullopt when
// a field is no valid number.
std::optional<std::vector<std::optional<std::int32_t>>> parse_random_command(std::string_view arg);
// The seeds set when every field is valid; false, and no stream changed,
// when one is not.
bool Process_Random_Command(std::string_view arg);
void Process_Speed_Command(std::string_view arg);
void Process_Difficulty_Command(std::string_view arg);
void Process_SetSide(std::string_view arg);

// Moves the listed units (numbers) to a side 0..8: each existing unit of
// another side is taken off the map, changes side, parameters, colours and
// faces, loses its selection, and is put back; bases, extensions, power and
// the active unit follow.  Colours, faces and the selection are the
// presentation's (world::GameView); the `selected` mark is cleared here too.
void DoSetSide(const std::vector<std::int32_t>& units, std::int32_t side);

// ---- Synchronisation -----------------------------------------------------------------
// End of every tick: settles a pending loss of synchronisation; a lost
// game gets the script's mission result (10, "").
void DoresChybnyMultiplayerCrc();
// Every record freed, the loss cleared, the counters reset, SyncLostTick -1,
// DebugLogsDumped false.
void clear_sync_state();

}  // namespace simulation
