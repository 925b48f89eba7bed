// The archive writer: builds KQP archives (layout in foundation/kqp.h).
//
// An archive is built in three ways: anew from a folder, refreshed in place
// from its folder (an update keeps the data area and the entries of files
// whose size and time did not change, appends the changed ones and rewrites
// the directory), or from the module's explicit lists of folders and files,
// each with its own base folder (the folder marker "A:\"), as the saved-game
// and sound-pack builders do.  SaveKqp writes entries copied out of other
// archives into a new one.
//
// Each file gets its kind by extension: ".WAV" files that are valid PCM WAV
// files become sound entries (16-bit sounds without markers outside a
// "\Effects\" folder coded as ADPCM), every other file a zlib entry, or an
// XOR or plain entry when the switches say so.  Every archive gets a KQP3
// trailer with "EIH3" extra information.
//
// Nothing is written over an existing archive until the new one is whole:
// KqpWriter writes a temporary file of its own beside the target (an
// OutFile, foundation/ufiles.h) and renames it over the target only after
// a complete write that is on the disk.  Two writers of one archive thus
// leave one of their two archives, whole.  An update reads the old
// directory and copies the old data area from one open file, so that the
// two always belong together.  Any failure raises an error naming the file
// and the reason and keeps the old archive as it was.
//
// Files are packed as streams: the zlib, XOR and plain kinds read and code
// a file in pieces (foundation/kqp.h, ZlibEntryEncoder), so memory stays
// bounded whatever the file's size.  Sound files are read whole: their
// markers follow the samples.
//
// Folders are walked in a fixed order: the files of a folder first, then
// its sub-folders, each sorted by name without regard to letter case, so
// the same folder always gives the same archive.  No progress window
// program exists here; progress goes to the optional Report and Progress
// callbacks.
#pragma once

#include "foundation/kqp.h"
#include "foundation/ufiles.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Explicit build lists (callers clear and fill them, then build with the
// folder "A:\").  ExplicitDirs end in '\'; ExplicitDirs2 and ExplicitFiles2
// hold, index for index, the base folder cut from the entry names.
extern std::vector<std::string> ExplicitDirs;
extern std::vector<std::string> ExplicitDirs2;
extern std::vector<std::string> ExplicitFiles;
extern std::vector<std::string> ExplicitFiles2;

constexpr std::string_view kExplicitPakDir = "A:\\";
constexpr int kMaxKqpPassword = 41;  // the KQP3 trailer must stay within 56 bytes

// Parameters of a KQP3 trailer: scrambler keys 2..6, the official byte.
struct KqpTrailerParams {
  uint8_t Num1 = 2;
  uint8_t Num2 = 2;
  uint8_t OfficialByte = 0;
};

// Random keys and official byte (bit 0 = official), from a clock-seeded
// generator that is not one of the game's random streams.
KqpTrailerParams RandomTrailerParams(bool official);

// "KQP3", version 1, "EIH3", keys, scrambled password, official byte.
// Raises for a password longer than 41 characters.
std::vector<uint8_t> BuildKQP3Trailer(const TExtraInfo& info, const KqpTrailerParams& p);

// Writes the trailer at the file's current end; true when a write came up
// short.
bool WriteKQP3(OutFile& file, const TExtraInfo& info, const KqpTrailerParams& p);

// The compressed directory followed by the 20-byte directory header.
std::vector<uint8_t> BuildKqpDirectory(const std::vector<TPakItem>& files);

// The stored form of one source file chosen by its path's extension.
struct KqpStored {
  TPakFileCompType CompType = CT_None;
  std::vector<uint8_t> Bytes;
  bool PlainSound = false;  // a sound entry stored without coding
};
KqpStored EncodeKqpFile(std::string_view path, std::span<const uint8_t> data, bool DisableZLIB,
                        bool DisableXOR);

// Writes one archive file through a temporary file.
class KqpWriter {
 public:
  // `host_path` is the archive on disk; `name` names it in messages.
  KqpWriter(const std::string& host_path, std::string name);
  ~KqpWriter();
  KqpWriter(const KqpWriter&) = delete;
  KqpWriter& operator=(const KqpWriter&) = delete;

  const std::string& host_path() const { return host_; }
  const std::string& temp_path() const { return out_.temp_path(); }

  // Starts from the first `data_end` bytes of the existing archive `old`,
  // so that its entries can be kept (update).  Only before anything else
  // is added.
  void KeepOldData(KqpSource& old, int32_t data_end);

  // Appends the stored bytes of an entry; sets its Pos and Size (Sign,
  // CompType, Time, OrigSize and FileName as given).
  void Add(TPakItem item, std::span<const uint8_t> stored);

  // An entry written piece by piece: BeginEntry, AppendEntry for each
  // piece, PatchEntry to replace bytes already appended, EndEntry.  `what`
  // names the entry in messages.
  void BeginEntry();
  void AppendEntry(std::span<const uint8_t> bytes, const std::string& what);
  void PatchEntry(int64_t offset, std::span<const uint8_t> bytes, const std::string& what);
  void EndEntry(TPakItem item);
  // Lists an entry whose bytes already are in the kept data area.
  void Keep(TPakItem item);

  int64_t WritePosition() const { return pos_; }
  const std::vector<TPakItem>& Items() const { return items_; }

  // Directory, header, trailer; flush; rename over the target.
  void Finish(const TExtraInfo& info, const KqpTrailerParams& p);
  void Finish(const TExtraInfo& info) { Finish(info, RandomTrailerParams(info.IsOfficial)); }
  // Drops the temporary file; the target stays as it was.
  void Abandon();

 private:
  void write(const void* data, size_t n, const std::string& what);

  std::string host_, name_;
  OutFile out_;
  int64_t pos_ = 0;
  int64_t entry_start_ = -1;  // of the entry being written piece by piece
  std::vector<TPakItem> items_;
  bool started_ = false;
};

// One build of an archive (the writer side of an archive layer).
struct KqpBuild {
  std::string PakName;              // game path of the archive file
  std::string PakDir = "\\";        // folder ending in '\', "\" none, "A:\" explicit lists
  bool DisableZLIB = false;
  bool DisableXOR = false;
  TExtraInfo ExtraInfo;             // written into the trailer
  std::function<void(int index, int count)> Progress;       // per directory entry
  std::function<void(const std::string& text)> Report;      // "Adding: ..." texts
  std::vector<std::string> PlainSounds;  // sounds stored without coding (filled by the build)
};

// Builds the archive anew, or with `Update` refreshes it from its folder;
// `MakeEmpty` writes an archive without entries.  Returns the directory
// written.  Raises (the old archive unchanged) when a file cannot be read or
// the archive cannot be written.
std::vector<TPakItem> RebuildKqp(KqpBuild& build, bool MakeEmpty, bool Update);

// Packs one folder (a game path ending in '\') into <archive>.kqp, entries
// named from the folder, scrambled, compressed when `zlib` is set.  The old
// archive is replaced only by a whole new one; the explicit lists are left
// as they were.
void PackFolder(const std::string& folder, const std::string& archive, bool zlib);

// An entry to copy into a new archive, with the host path of the archive
// file that holds its stored bytes.
struct KqpSaveEntry {
  TPakItem Item;
  std::string SourceArchive;
};

// Writes the entries, in the given order, into a new archive `host_path`.
// Raises, leaving any existing file unchanged, when a source cannot be read.
void SaveKqp(const std::string& host_path, const std::vector<KqpSaveEntry>& entries,
             const TExtraInfo& info);

// The entry name of a source path: the path without a leading base folder
// (compared without regard to case), cut to 127 characters.
std::string KqpEntryName(std::string_view path, std::string_view base);

}  // namespace foundation
