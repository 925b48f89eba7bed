// Replay recorder and replay files (module SReplaySystem).
//
// The game tick is deterministic, so a game is reproduced by its start
// state and the order messages it executed.  The recorder keeps, for one
// mission, the seeds of the 22 random streams, the start speed and
// difficulty and every executed order message; at the close of the mission
// it saves them under Replays\<mission>\ in the game folder.  Playing a file
// back runs its start lines at once and queues the other lines at their
// ticks.
//
// File (no extension): one zlib stream, maximum compression, that inflates
// to records of
//   length  2 bytes, unsigned little-endian   n
//   text    n bytes, 8-bit                    one line, no terminator
// Lines in recording order:
//   "E&R" + 22 x (seed ";")     the random streams at the start
//   "E&S" speed ";"             the start speed
//   "E&D" difficulty ";"        the difficulty
//   order message               as executed, with its own tick digits
//   tick(6) "&R" 22 x (seed ";")  streams re-seeded during play
// Lines beginning with 'E' are start lines, all others begin with the tick
// at which they run.  A seed line longer than an order message (255
// characters) goes on in a second line that gives the streams of the first
// as empty fields ("&R;;;...;;" + the remaining seeds).  In a match the
// network hands the interpreter every order with the tick "000000"; the
// recording writes the tick at which it ran instead.  File name: the start time "yy mm dd hh nn ss" + " - "
// + the first free number.  Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace simulation {

// A growable array of text lines; the capacity grows in steps of 100.
class TReplayStringList {
 public:
  // Appends a line.
  void Add(std::string line);
  // Discards every line; the capacity becomes max(0, n).
  void Clear(std::int32_t n);

  const std::vector<std::string>& Data() const { return FData; }
  std::int32_t Count() const { return FCount; }
  std::int32_t Capacity() const { return FLen; }
  const std::string& operator[](std::int32_t i) const { return FData[std::size_t(i)]; }

 private:
  std::vector<std::string> FData;  // FLen entries, the first FCount used
  std::int32_t FLen = 0;
  std::int32_t FCount = 0;
};

// Local date and time of a game start.
struct TReplayDateTime {
  std::int32_t year = 2000, month = 1, day = 1;
  std::int32_t hour = 0, minute = 0, second = 0;
};

// The local time now.
TReplayDateTime ReplayNow();

// "yy mm dd hh nn ss" of the time.
std::string FormatReplayTime(const TReplayDateTime& t);

class TReplaySystem {
 public:
  // Starts a mission: recording on or off, the mission name, no lines
  // (capacity 1000), the start time now.
  void NewGame(bool recording, std::string name);

  // When recording: the line, with the current tick (at least 6 digits,
  // zero-padded) in front when with_tick.
  void AddMessage(std::string_view text, bool with_tick);

  // When recording and no replay plays: "&R" + the 22 seeds each with ";",
  // with "E" in front at the start, else the tick.
  void AddRandoms(bool at_start);

  // When recording and no replay plays: the start line "E&S" speed ";".
  void AddSpeed(std::int32_t speed);

  // Writes the file when recording; nothing (no folder either) otherwise.
  // Returns the game path written, empty when nothing was.  Raises
  // foundation::Exception naming the file when it cannot be written.
  std::string Save();

  // Reads "Replays\<name>", runs its start lines and queues the others at
  // their ticks.  A file that is missing, cannot be inflated, holds a broken
  // record or a start line with a seed that is no number raises
  // foundation::Exception naming the file, before any line runs.
  void Load(std::string_view name);

  bool FEnabled = false;
  TReplayStringList FData;
  std::string FName;
  TReplayDateTime FDT;
};

// One record: 2-byte little-endian length + text (texts over 65535 bytes
// are cut to 65535).
void SaveString(std::string& stream, std::string_view text);

// Reads the record at `pos` of the stream and moves past it; false when
// fewer than two bytes remain.  A length running past the end raises
// foundation::Exception naming `file`.
bool LoadString(std::string_view stream, std::size_t& pos, std::string& text, const std::string& file);

// The whole zlib stream of a file inflated; raises foundation::Exception
// naming `file` when it is no complete zlib stream or bytes follow it.
std::string InflateReplay(std::string_view bytes, const std::string& file);

// The lines of an inflated replay, empty records skipped.
std::vector<std::string> ParseReplayRecords(std::string_view stream, const std::string& file);

// The lines deflated at the maximum level into a file image.
std::string BuildReplayFile(const TReplayStringList& lines);

// The seed lines of the 22 streams with the prefix ("E" or the tick), each
// at most 255 characters.
std::vector<std::string> SeedLines(const std::string& prefix);

// The one replay system, and what the front-end sets.
extern TReplaySystem ReplaySystem;
extern bool ReplayEnabled;         // record new games
extern std::string ReplayFilename;  // replay to play at the next start; cleared when used
// ReplayPlaying is in world/u_msg.h.

// The front-end's step after a mission is loaded: play ReplayFilename when
// set, else start recording (when ReplayEnabled) with the start lines.  A
// replay that cannot be played raises as Load does, and nothing is recorded.
void ReplayStartMission(const std::string& mission_name);

// The order interpreter's record of every executed message.
void ReplayAddMessage(std::string_view text, bool with_tick);
// The order interpreter's record of the message it runs now: in a match
// with the current tick in place of its leading digits, else as it is.
void ReplayAddExecuted(std::string_view text);
// The mission close's save of the recording; an error is written to the
// engine log, so the mission still closes.
void ReplaySave();
// Script built-ins Randomize/RandomizeAll: the re-seeded streams recorded.
void ReplayAddRandoms(bool at_start);
// The same built-ins while a replay plays: the seed lines recorded for this
// re-seed, due now at the head of the order queue, are taken and run here,
// so the draws after the re-seed see the recorded streams.
void ReplayTakeRandoms();

}  // namespace simulation
