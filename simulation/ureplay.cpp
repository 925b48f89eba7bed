/*
 * Records a mission's executed order lines in memory, saves them as one compressed file and feeds
 * such a file back into the game. Lines gather in FData through the Add methods; Save frames and
 * deflates them with BuildReplayFile, and Load takes the reverse path through InflateReplay and
 * ParseReplayRecords before it hands them to the order interpreter or the message queue. The free
 * functions at the end work on the one ReplaySystem. ReplayStartMission has to come first in a
 * mission, since NewGame drops the old lines and settles whether recording is on.
 */
#include "simulation/ureplay.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "foundation/exception.h"
#include "foundation/localtime.h"
#include "foundation/pdebug.h"
#include "foundation/urandom.h"
#include "platform/config.h"
#include "platform/fs.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks_global.h"
#include "world/u_msg.h"
#include "world/udatstr_globals.h"

namespace simulation {

TReplaySystem ReplaySystem;
bool ReplayEnabled = false;
std::string ReplayFilename;

namespace {

constexpr std::int32_t kGrowBy = 100;
constexpr std::int32_t kStartCapacity = 1000;
constexpr std::size_t kMaxRecord = 0xFFFF;

std::string slashes_to_backslashes(std::string_view s) {
  std::string out(s);
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

std::string padded_tick() { return t2s(tick); }

}  // namespace

// Puts as many seeds on a line as kMaxOrderMessage allows. With the prefix "000123" a line starts
// with 8 characters; if every field took 12, twenty would fit (248 of 255) and the 21st would open
// a second line behind 20 semicolons.
std::vector<std::string> SeedLines(const std::string& prefix) {
  std::vector<std::string> lines;
  std::string line = prefix + "&R";
  bool has_seed = false;
  for (int k = 1; k <= foundation::kRandomStreams; ++k) {
    const std::string field = std::to_string(foundation::randomseeds[std::size_t(k)]) + ";";
    if (has_seed && line.size() + field.size() > kMaxOrderMessage) {
      lines.push_back(line);
      // The next line keeps the streams already given with empty fields.
      line = prefix + "&R" + std::string(std::size_t(k - 1), ';');
    }
    line += field;
    has_seed = true;
  }
  lines.push_back(line);
  return lines;
}

namespace {

// Any entry of the name: a file, a folder, a link (even a broken one).
bool entry_exists(const std::string& game_path) {
  std::error_code ec;
  // symlink_status looks at the link itself, which is how a broken one still counts as taken. With
  // the error code a failed query does not throw, and the platform checks decide.
  const auto st = std::filesystem::symlink_status(platform::host_path(game_path), ec);
  return std::filesystem::exists(st) || platform::file_exists(game_path) || platform::dir_exists(game_path);
}

[[noreturn]] void damaged(const std::string& file, const std::string& what) {
  throw foundation::Exception("Replay file \"" + file + "\" is damaged: " + what);
}

}  // namespace

// ---- TReplayStringList ----------------------------------------------------------------

void TReplayStringList::Add(std::string line) {
  if (FCount >= FLen) {  // a list cleared to capacity 0 still takes the line
    FLen += kGrowBy;
    FData.resize(std::size_t(FLen));
  }
  FData[std::size_t(FCount)] = std::move(line);
  ++FCount;
  // Grows as soon as the last slot is filled, so a spare entry remains after every Add: the 1000th
  // line of a list cleared to 1000 raises the capacity to 1100. Readers of Data() must stop at
  // Count().
  if (FCount == FLen) {
    FLen += kGrowBy;
    FData.resize(std::size_t(FLen));
  }
}

void TReplayStringList::Clear(std::int32_t n) {
  FLen = std::max<std::int32_t>(0, n);
  FCount = 0;
  FData.clear();
  FData.resize(std::size_t(FLen));
}

// ---- Times ----------------------------------------------------------------------------

TReplayDateTime ReplayNow() {
  const foundation::LocalTime now = foundation::local_time_now();
  return {now.year, now.month, now.day, now.hour, now.minute, now.second};
}

std::string FormatReplayTime(const TReplayDateTime& t) {
  char buf[64];
  // The double remainder keeps the year at two digits even below zero: 2007 gives "07", and -1
  // gives "99".
  std::snprintf(buf, sizeof buf, "%02d %02d %02d %02d %02d %02d", static_cast<int>(((t.year % 100) + 100) % 100),
                static_cast<int>(t.month), static_cast<int>(t.day), static_cast<int>(t.hour),
                static_cast<int>(t.minute), static_cast<int>(t.second));
  return buf;
}

// ---- Records and files ----------------------------------------------------------------

void SaveString(std::string& stream, std::string_view text) {
  // The length field has 16 bits: a longer text is cut rather than framed wrongly.
  text = text.substr(0, std::min(text.size(), kMaxRecord));
  stream.push_back(static_cast<char>(text.size() & 0xFF));
  stream.push_back(static_cast<char>((text.size() >> 8) & 0xFF));
  stream.append(text);
}

bool LoadString(std::string_view stream, std::size_t& pos, std::string& text, const std::string& file) {
  // The first test keeps the unsigned subtraction from wrapping when pos lies past the end. A
  // single leftover byte counts as the end of the stream, not as damage.
  if (pos > stream.size() || stream.size() - pos < 2) return false;
  const std::size_t n = std::size_t(static_cast<unsigned char>(stream[pos])) |
                        (std::size_t(static_cast<unsigned char>(stream[pos + 1])) << 8);
  const std::size_t left = stream.size() - pos - 2;
  if (n > left)
    damaged(file, "the record at byte " + std::to_string(pos) + " claims " + std::to_string(n) +
                      " bytes, only " + std::to_string(left) + " follow");
  text.assign(stream.substr(pos + 2, n));
  pos += 2 + n;
  return true;
}

std::string InflateReplay(std::string_view bytes, const std::string& file) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw foundation::Exception("Replay file \"" + file + "\": cannot start zlib");
  std::string out;
  char buf[1 << 16];
  // Set only once: inflate moves next_in forward itself, and the chunks lie back to back in
  // `bytes`, so a refill only has to raise avail_in. zlib does not write through this pointer.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  int rc = Z_OK;
  std::size_t left = bytes.size();
  while (rc != Z_STREAM_END) {
    if (z.avail_in == 0) {
      const uInt chunk = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
      z.avail_in = chunk;
      left -= chunk;
    }
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, sizeof buf - z.avail_out);
    if (rc == Z_STREAM_END) break;
    // Z_BUF_ERROR only means that this call made no progress, so it is fatal just when no input is
    // left. An empty file ends here in the first round, a truncated one in the round after its
    // last byte was used up.
    if (rc == Z_BUF_ERROR && z.avail_in == 0 && left == 0) {
      inflateEnd(&z);
      damaged(file, "the compressed data ends too early");
    }
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      const std::string why = z.msg != nullptr ? z.msg : "zlib error " + std::to_string(rc);
      inflateEnd(&z);
      damaged(file, "cannot decompress (" + why + ")");
    }
  }
  const bool trailing = z.avail_in != 0 || left != 0;
  inflateEnd(&z);
  if (trailing) damaged(file, "bytes follow the compressed data");
  return out;
}

std::vector<std::string> ParseReplayRecords(std::string_view stream, const std::string& file) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  std::string text;
  // Dropping empty records here is what lets Load read line[0] without a check. A broken record
  // throws, so no partial list is returned.
  while (LoadString(stream, pos, text, file))
    if (!text.empty()) lines.push_back(text);
  return lines;
}

std::string BuildReplayFile(const TReplayStringList& lines) {
  std::string raw;
  for (std::int32_t i = 0; i < lines.Count(); ++i) SaveString(raw, lines[i]);
  // compressBound gives the worst case, so the buffer cannot be too small. An empty list still
  // yields a valid zlib stream, of zero bytes.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                           static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
  if (rc != Z_OK) throw foundation::Exception("Cannot compress the replay (zlib error " + std::to_string(rc) + ")");
  // compress2 has put the real length into `size`. Without the cut, InflateReplay would reject the
  // unused zeros as bytes that follow the data.
  out.resize(size);
  return out;
}

// ---- TReplaySystem --------------------------------------------------------------------

void TReplaySystem::NewGame(bool recording, std::string name) {
  FEnabled = recording;
  FName = std::move(name);
  FData.Clear(kStartCapacity);
  FDT = ReplayNow();
}

void TReplaySystem::AddMessage(std::string_view text, bool with_tick) {
  if (!FEnabled) return;
  if (with_tick)
    FData.Add(padded_tick() + std::string(text));
  else
    FData.Add(std::string(text));
}

void TReplaySystem::AddRandoms(bool at_start) {
  if (!FEnabled || ReplayPlaying) return;
  for (std::string& line : SeedLines(at_start ? std::string("E") : padded_tick())) FData.Add(std::move(line));
}

void TReplaySystem::AddSpeed(std::int32_t speed) {
  if (!FEnabled || ReplayPlaying) return;
  FData.Add("E&S" + std::to_string(speed) + ";");
}

std::string TReplaySystem::Save() {
  if (!FEnabled) return {};
  // Built before the folder is made, so a failed compression leaves no empty folder behind.
  const std::string image = BuildReplayFile(FData);
  const std::string dir = "Replays\\" + slashes_to_backslashes(FName);
  if (!platform::make_dirs(dir))
    throw foundation::Exception("Cannot create the replay folder \"" + platform::host_path(dir) + "\"");
  const std::string base = dir + "\\" + FormatReplayTime(FDT) + " - ";
  std::string path;
  // Two games of one mission started in the same second differ only here: when "... - 0" is taken,
  // the second becomes "... - 1".
  for (std::uint32_t n = 0;; ++n) {
    path = base + std::to_string(n);
    if (!entry_exists(path)) break;
  }
  const std::string host = platform::host_path(path);
  if (!platform::write_host_file_atomic(host, image))
    throw foundation::Exception("Cannot write the replay file \"" + host + "\"");
  return path;
}

void TReplaySystem::Load(std::string_view name) {
  const std::string path = "Replays\\" + slashes_to_backslashes(name);
  const std::string host = platform::host_path(path);
  std::string why;
  const std::optional<std::string> bytes = platform::read_host_file(host, &why);
  if (!bytes)
    throw foundation::Exception("Cannot open the replay file \"" + host + "\"" + (why.empty() ? "" : ": " + why));
  // Everything is read and checked before the first line runs.
  const std::vector<std::string> lines = ParseReplayRecords(InflateReplay(*bytes, host), host);
  // In "E&R5;7;" the command letter is at index 2 and the seeds start at 3; the size test covers
  // both accesses. Other start lines are not checked here.
  for (const std::string& line : lines)
    if (line.size() > 2 && line[0] == 'E' && line[2] == 'R' && !parse_random_command(std::string_view(line).substr(3)))
      damaged(host, "the start line \"" + line + "\" holds a seed that is no number");
  for (const std::string& line : lines) {
    if (line[0] == 'E')
      globalni_prikaz(line, 2);
    else
      msg_add(line, true);
  }
}

// ---- Start of a mission and seam entries ------------------------------------------------

void ReplayStartMission(const std::string& mission_name) {
  if (!ReplayFilename.empty()) {
    const std::string name = ReplayFilename;
    // Cleared before Load, so a replay that fails is not tried again at the next mission start.
    ReplayFilename.clear();
    try {
      ReplaySystem.Load(name);
    } catch (...) {
      // The last game's recording, saved at its close, is not saved again
      // at this mission's close.
      ReplaySystem.NewGame(false, mission_name);
      throw;
    }
    ReplayPlaying = true;
    ReplaySystem.NewGame(false, mission_name);
    return;
  }
  // This order is needed: AddRandoms and AddSpeed record nothing while ReplayPlaying is set, and
  // NewGame would wipe any line added before it.
  ReplayPlaying = false;
  ReplaySystem.NewGame(ReplayEnabled, mission_name);
  ReplaySystem.AddRandoms(true);
  ReplaySystem.AddSpeed(world::current_speed);
  ReplaySystem.AddMessage("E&D" + std::to_string(world::game_difficulty) + ";", false);
}

void ReplayAddMessage(std::string_view text, bool with_tick) { ReplaySystem.AddMessage(text, with_tick); }

void ReplayAddExecuted(std::string_view text) {
  if (!world::Multiplayer) return ReplaySystem.AddMessage(text, false);
  // An order "000000&..." executed at tick 1234 is recorded as "001234&...". With the digits kept,
  // playback would queue it for tick 0 instead.
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  ReplaySystem.AddMessage(text.substr(digits), true);
}

void ReplaySave() {
  try {
    ReplaySystem.Save();
  } catch (const foundation::Exception& e) {
    foundation::DebugLog(foundation::LOG_ENGINE, e.message(), true);
  }
}

void ReplayAddRandoms(bool at_start) { ReplaySystem.AddRandoms(at_start); }

void ReplayTakeRandoms() {
  if (!ReplayPlaying) return;
  // The recorder wrote the streams as one seed line of this tick, or two
  // when they did not fit one message; nothing was recorded between.
  std::size_t fields = 0;
  while (fields < std::size_t(foundation::kRandomStreams) && queue_b && queue_b->ontick == tick) {
    const std::string& body = queue_b->body;
    std::size_t digits = 0;
    while (digits < body.size() && body[digits] >= '0' && body[digits] <= '9') ++digits;
    // Any other order at the head of the queue stays there for the normal processing of the tick.
    if (digits == 0 || body.compare(digits, 2, "&R") != 0) return;
    std::string line;
    msg_get(line, kMaxOrderMessage);
    // digits + 1 is the index of the 'R', 7 in "000123&R...", just as Load passes 2 for "E&R...".
    globalni_prikaz(line, digits + 1);
    // Empty fields count too. A first line with 20 seeds gives 20, so the loop takes the second,
    // whose 20 empty and 2 filled fields give 22. A full line ends the loop at once, which leaves
    // the seed line of another re-seed in the same tick queued.
    fields = std::size_t(std::count(line.begin() + std::ptrdiff_t(digits), line.end(), ';'));
  }
}

}  // namespace simulation
