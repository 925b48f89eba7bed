// Synchronisation checksum and state log (module UCRC).
//
// In a multiplayer match every peer must hold the same game state after
// every tick.  At the end of each tick (DoMultiplayerLog, called last by the
// game tick) this module
//
//   - at ticks where tick % 20 == 5, sums the state that matters into one
//     weighted checksum (DebugCRC) and queues it as an order message for
//     every peer (MultiplayerCRC); the order interpreter compares the
//     peers' reports;
//   - while logging is enabled, appends text lines describing the state of
//     this tick to a ring of the last 10,000 lines (DebugLogAll), which is
//     written out when the peers' checksums disagree (DebugLogsDump).
//
// Checksum.  Every value v is added with a weight that cycles 1, 2, ..., 20,
// 1, ...: kontrola += v * pomucka, wrapping in 32 bits.  The inputs, in
// order: the eleven game random streams (those of foundation's
// kChecksumStreams; drawing, sound, voice and editing streams are left
// out), first_unit, nspecs, nbases; from tick 100 on the per-side
// behaviour options of the logged sides, one pass per option; then every
// placed unit by increasing number (kind, number, the kind's own fields,
// position or container, activity, plan, task kinds).  The path credit is
// logged but not summed.
//
// Report message (order command ':'):
//
//   TTTTTT>:TTTTTT,PPPP,CCCCCCCCCC
//   tick (at least 6 digits, zero-padded), ">", ":", the tick again, ",",
//   PlayersMyPos (at least 4 digits), ",", the checksum as an unsigned
//   32-bit number (at least 10 digits); cut to 255 characters.
//
// Dump.  The ring goes, with a header naming the match and the local time,
// to a fresh file of the script log channel (the channel's sync-lost name,
// see foundation::GetSyncLostLogName), written through a temporary file and
// a rename.  Before the logs have started there is no such file.
//
// Nothing here changes game state.  Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/localtime.h"
#include "world/udatstr_types.h"

namespace simulation {

inline constexpr std::int32_t kDebugLogsCount = 10000;  // lines in the ring
inline constexpr std::int32_t kCrcPeriod = 20;          // ticks between checksum reports
inline constexpr std::int32_t kCrcPhase = 5;            // tick % kCrcPeriod of a report
inline constexpr std::int32_t kCrcMaxWeight = 20;       // weights cycle 1..20
inline constexpr std::int32_t kCrcSideOptionsTick = 100;  // side options summed from this tick

// The ring of state lines; DebugLogsPos is the next slot to write, the
// oldest line once the ring is full.  An empty slot holds no line.
extern world::parray<std::string, 0, kDebugLogsCount - 1> DebugLogs;
extern std::int32_t DebugLogsPos;
// The ring was written out since the last mismatch was settled (cleared by
// the mission start and by the mismatch resolution).
extern bool DebugLogsDumped;

// One checksum computation: add(v) for every value, in order.
struct TCrcSum {
  std::int32_t kontrola = 0;  // wrapping sum
  std::int32_t pomucka = 0;   // weight of the last value, 1..20
  void add(std::int32_t v);
};

// End of every tick: in a match, the checksum report at ticks where tick %
// 20 == 5, then this tick's state lines.
void DoMultiplayerLog();

// Checksum of the current game state.
std::int32_t DebugCRC();

// The report text for a tick, player position and checksum.
std::string MultiplayerCRCText(std::int32_t tick, std::int32_t my_pos, std::int32_t crc);
// Queues this peer's report of the current tick (only in a match).
void MultiplayerCRC();

// This tick's state lines appended to the ring (only while logging is on).
void DebugLogAll();
// Stores a line in the ring, over the oldest one when it is full.
void AddDebugLog(std::string s);
// Writes the header and every stored line (oldest first) to a fresh file of
// the script log channel and empties the ring; DebugLogsPos = 0,
// DebugLogsDumped = true.  Only while logging is on.  When the file cannot
// be written the ring is kept as it was.  Answers whether a file was written.
bool DebugLogsDump();
// Empties the ring (before a game is loaded); DebugLogsPos = 0.
void ClearVELMLog();

// ---- Text helpers ------------------------------------------------------------
// The names of the live player slots of MultiDef, joined with ", ".
std::string GetPlayerNames();
// The 60 map parameters, each followed by " ".
std::string GetMapParams();
// "Nature", "American", "Arabian", "Russian" for 0..3, else the number.
std::string GetNation(std::int32_t nation);
// "Combat: a Engineer: b Mechanic: c Science: d".
std::string GetSkillz(std::int32_t combat, std::int32_t engineer, std::int32_t mechanic, std::int32_t science);

// The time stamp of a dump's header: "hh:mm:ss dd.mm.yyyy".
std::string DumpTimeText(const foundation::LocalTime& t);

}  // namespace simulation
