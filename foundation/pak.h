// Archive layers (module PPak): TPak and its handle table TPakVFS.
//
// Every file of game data is read through a layer.  A layer is one of two
// forms: an archive layer mounts one KQP archive (foundation/kqp.h) and
// serves its entries; a folder layer serves the files of one disk folder by
// their paths relative to it.  Either form can link further archives into
// itself as sub-archives, each with a reference count and a link rule, and
// then serves their entries too, merged with its own in one name table.
//
// The name table is sorted, compares without regard to letter case (the
// fixed fold of foundation/text.h) and keeps duplicates.  A name added when
// it is present already goes in front of the present ones, and a lookup
// takes the first of equal names: an archive linked later overrides entries
// of the same name, unless its link rule keeps names already held.  '\' is
// the folder separator of every name; '/' is an ordinary character here
// (the file loader turns '/' into '\' before it looks up).  A folder layer
// resolves names on disk component by component without regard to case, so
// "Data\GameInit\SIDES.TXT" finds data/gameinit/sides.txt on Linux.
//
// Game paths are 8-bit (Windows-1252) texts with '\'.  Absolute game paths
// are host paths written with '\' ("\home\x\game\data1.KQP"), or the drive
// and share forms "C:\..." and "\\...", which never exist on Linux.
// PakExeDir is the game folder in that form (the archive module's ExeDir;
// PDebug's ExeDir() names the debug folder).
//
// Items handed out by FindFile stay counted in ActivePPI until they are
// given back with UnFindFile; a handle of the table counts as handed out
// while it is open.  A sub-archive cannot be unlinked while one of its
// names is handed out, and such an unlink changes nothing.
//
// Threads: the registry of live layers (OpenPAKs) is the only shared state
// and has its own mutex.  A layer's tables are not locked: a layer is used
// by one thread at a time, its owner (SetNewOwnerThread).
#pragma once

#include "foundation/exception.h"
#include "foundation/kqp.h"
#include "foundation/text.h"
#include "foundation/ufiles.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace foundation {

class TFileList;

struct NoCaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return compare_nocase(a, b) < 0; }
};

// ---- Module state ---------------------------------------------------------

extern std::string PakExeDir;       // the game folder as a game path, ending in '\'
extern bool LogOpenFiles;           // log opening, lookups, links, closing
extern std::atomic<int64_t> Stat_BytesRead;

extern const std::array<const char*, 8> DefLangTab;    // "FRA" ... "RUS"
extern std::string LangSignature, LangSignature2;      // "#GER" or empty
extern std::string LangDirExt, LangDirExt2;            // "\" or ".GER\"
extern std::string LangDirExtForMake, LangSignatureForMake;

extern const std::array<const char*, 81> Disk2KQPs;
extern bool AllPacksExist;          // all of Disk2KQPs lie in ExeDir + "Disk2\"

// Replaces the "KQP Error" message box for an archive that AddPakFile
// cannot find; given the archive name.
extern std::function<void(const std::string&)> NotFoundDialog;

// Starts the module: PakExeDir from the game folder, the language switch of
// the first command-line parameter (LangSignature, LangDirExt, JapMode),
// "_make_params.txt", AllPacksExist.
void PakInit(std::string_view first_param = {});
// Logs the totals and every layer still registered.
void FinalizePPak();

// ---- Path helpers -----------------------------------------------------------

// "C:\...", "\\..." and, on Linux, any path that begins with '\'.
bool IsAbsoluteName(std::string_view name);
std::string AddBackSlash(std::string_view s);
bool ForceDirectories(std::string_view dir);   // raises "ForceDirectories failed" for ""
bool DirectoryExists(std::string_view dir);
bool FileExistsOnDisk(std::string_view path);
bool Identical(std::string_view a, std::string_view b);
bool BegWith(std::string_view prefix, std::string_view s);       // s begins with prefix
bool StrStartMatch(std::string_view s, std::string_view prefix); // lower-cased copies
int32_t CheckMax(int32_t a, int32_t b);
std::unique_ptr<TPakItem> CopyPPI(const TPakItem& item);
void CopyTPI(const TPakItem& src, TPakItem& dst);

// The folder part of a game path up to and including its last '\' (or ':').
std::string ExtractFilePathGame(std::string_view name);
std::string ExtractFileNameGame(std::string_view name);
// The host (UTF-8, '/') form of a game path, resolved without regard to case.
std::string PakHostPath(std::string_view game_path);
// A host path in game form.
std::string PakGamePath(std::string_view host_path);

// The components of a path split at '\' and '/', with empty parts and "."
// left out and each ".." taking back the part before it; false when a ".."
// would lead above the path's start (it is then passed over).
bool FoldPathParts(std::string_view path, std::vector<std::string_view>& parts);

// Whether the official flag of a KQP3 trailer is set; false for a file that
// cannot be opened or has no such trailer.
bool IsKQPOfficial(std::string_view path);

// ---- Name table -----------------------------------------------------------

class TPakFiles {
 public:
  using Map = std::multimap<std::string, std::unique_ptr<TPakItem>, NoCaseLess>;

  // The newest entry of that name, or none.
  TPakItem* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return map_.find(name) != map_.end(); }
  // In front of the entries of the same name.
  TPakItem* Add(std::string name, std::unique_ptr<TPakItem> item);
  // Removes and frees exactly this item; false when it is not in the table.
  bool Remove(const TPakItem* item);
  // Removes and frees every item that belongs to the sub-archive.
  size_t RemoveOf(const TPak* sub);
  void Clear() { map_.clear(); }
  size_t Count() const { return map_.size(); }

  // Sorted order; entries of equal names newest first.
  Map::const_iterator begin() const { return map_.begin(); }
  Map::const_iterator end() const { return map_.end(); }
  Map::const_iterator lower_bound(std::string_view name) const { return map_.lower_bound(name); }

 private:
  Map map_;
};

// ---- Handle table -----------------------------------------------------------

enum class TFileOpenFlag : uint8_t { CalledFromGMARF = 1 };
using TFileOpenFlags = uint8_t;
constexpr TFileOpenFlags CalledFromGMARF = uint8_t(TFileOpenFlag::CalledFromGMARF);

class TPak;

// One open handle.
struct TPakVF {
  int32_t Handle = 0;
  std::FILE* RealFH = nullptr;  // a disk file read directly
  int32_t SubFH = 0;            // the handle in the sub-archive's table
  int64_t VPos = 0;             // read position inside an archive entry
  TPakItem* PPI = nullptr;      // handed out by FindFile, given back on close
};

class TPakVFS {
 public:
  explicit TPakVFS(TPak* pak) : PakObj(pak) {}
  ~TPakVFS();
  TPakVFS(const TPakVFS&) = delete;
  TPakVFS& operator=(const TPakVFS&) = delete;

  // A handle (1000000 and up, never reused) or -1.
  int32_t FileOpen(std::string_view name, TFileOpenFlags flags = 0);
  int32_t FileRead(int32_t handle, void* buffer, int32_t count);
  // Origin 0 from the start, 1 from the current position, 2 from the end;
  // the new position or -1.
  int64_t FileSeek(int32_t handle, int64_t offset, int origin);
  int32_t GetFileSize(int32_t handle) const;
  TPakVF* VFilesFindHandle(int32_t handle);
  bool FileExists(std::string_view name);
  void FileClose(int32_t handle);
  size_t OpenCount() const { return VFiles.size(); }

  std::map<int32_t, std::unique_ptr<TPakVF>> VFiles;
  TPak* PakObj;
  int32_t LastHandle = 1000000;

 private:
  // Stored bytes of an archive entry from this layer's archive file.
  int32_t ReadArchive(TPakVF& vf, void* buffer, int32_t count);
};

// Something a layer can load a bitmap picture into.
class TBitmapTarget {
 public:
  virtual ~TBitmapTarget() = default;
  virtual void LoadFromMemory(std::span<const uint8_t> bytes) = 0;
};

// ---- The layer ----------------------------------------------------------------

struct TPakStat {
  int64_t TimeOpenUs = 0;   // opening files
  int64_t TimeReadUs = 0;   // reading archive data
};

struct TSubPak {
  std::string Name;         // as given to AddPakFile
  int32_t Count = 0;        // references
  std::unique_ptr<TPak> Pak;
};

class TPak {
 public:
  // APakDir: absolute, relative to ExeDir, or empty for none.  APakName:
  // empty for a folder layer, a name relative to ExeDir without extension,
  // or '|' followed by a full path without extension.  An archive layer with
  // a folder builds or updates its archive from the folder first.
  TPak(std::string APakVarName, std::string_view APakDir, std::string_view APakName,
       bool ADisableZLIB = false, bool ADisableProgress = false, bool ADisableXOR = false,
       bool MakeEmpty = false);
  ~TPak();
  TPak(const TPak&) = delete;
  TPak& operator=(const TPak&) = delete;

  // Reads trailer and directory anew; the previous items go.
  void MountPakFile(bool Updating = false);
  void UnMountPakFile();

  // Builds the archive file from PakDir (or the explicit lists of
  // foundation/kqp_writer.h when PakDir is "A:\"), or with Update refreshes
  // it in place; the old archive stays whole when the build fails.
  void RebuildPak(bool MakeEmpty, bool Update,
                  std::function<void(int index, int count)> progress = {});
  // Writes the entries of the name table, in its order, into a new archive.
  void SavePak(std::string_view Filename);

  TPakItem* FindFile(std::string_view name);
  void UnFindFile(TPakItem* item);

  std::string GetAbsoluteName(std::string_view name) const;
  std::string RemoveBasePath(std::string_view path) const;
  bool HasFolder() const { return PakDir != "\\"; }

  // True when a new sub-archive was linked; false when it was linked
  // already (its count grows) or cannot be found.
  bool AddPakFile(std::string_view FName, bool UseMod, int32_t AddRule, bool IsFolder = false);
  void RemovePakFile(std::string_view FName);
  bool IsSubPakFile(std::string_view FName) const;
  int32_t SubPakRefCount(std::string_view FName) const;   // 0 when not linked

  void SetNewOwnerThread();
  void SetNewOwnerThread(std::thread::id PTID);

  std::string Localize(std::string_view name);

  // Whole entries, decoded; the caller owns the block.
  std::optional<std::vector<uint8_t>> GetMemAndReadFile_PlusInfo(std::string_view name,
                                                                 TPakItem* info);
  // size: the decoded length; 0 when missing or empty; -1 when unreadable.
  std::optional<std::vector<uint8_t>> GetMemAndReadFile_RS(std::string_view name, int32_t& size);
  std::optional<std::vector<uint8_t>> GetMemAndReadFile(std::string_view name);
  std::optional<std::vector<uint8_t>> GetMemAndReadFile_WE(std::string_view name);
  // Writes the decoded entry to a disk file (game path) with the entry's
  // date; true when it was written whole.
  bool SaveFileTo(std::string_view name, std::string_view dest);
  // Binds a text-file variable to an entry for line-wise reading: on
  // success the variable holds the decoded bytes and its name.
  void AssignTextFile(TextFile& f, std::string_view name);
  // Raises "Cannot load bitmap <name>" when the entry is missing.
  void LoadBitmap(TBitmapTarget& bitmap, std::string_view name);

  // Lists what the layer holds under a folder name (foundation/dirlist.h).
  void MakeDirList(std::string_view DestDir, std::string_view FileMask, std::string_view DirMask,
                   std::unique_ptr<TFileList>& FL, bool Create,
                   const std::vector<std::string>* AllowList,
                   const std::vector<std::string>* DisalowList);

  // The archive file's stored bytes (Size bytes at Pos of an own entry).
  bool ReadArchiveBytes(int64_t pos, void* dst, size_t n);
  int64_t ArchiveFileSize();

  bool ReadOnly = false;
  std::multiset<std::string, NoCaseLess> ActivePPI;
  bool FFFromFE = false;
  std::vector<TSubPak> SubPaks;
  std::unique_ptr<KqpFileSource> FH;
  std::string PakName;
  int32_t LastHeaderStart = 0;
  TSPakHeader SPakHeader;
  TSPakHeaderv2 SPakHeaderv2;
  TExtraInfo ExtraInfo;
  std::string PakDir;          // ends in '\'; "\" alone: no folder
  TPakVFS VFS;
  TPakFiles Files;
  bool DisableZLIB = false, DisableXOR = false;
  std::string PakVarName;
  std::thread::id PakThreadID;
  bool DisableProgress = false;
  int32_t LastProgressHW = 0, LastReportTime = 0;
  TPakStat Stat;

 private:
  friend class TPakVFS;
  std::string RegistryKey;
  // Disk items of a folder layer handed out by FindFile, freed on return.
  std::map<const TPakItem*, std::unique_ptr<TPakItem>> LooseItems;
  // The full path of every disk item (FileName keeps 127 characters only).
  std::map<const TPakItem*, std::string> DiskPaths;

  std::string DiskPathOf(const TPakItem* item, std::string_view name) const;

  std::unique_ptr<TPakItem> MakeDiskItem(const std::string& full_path) const;
  TPakItem* HandOut(TPakItem* item);
  bool PassesRule(const std::string& name, int32_t AddRule) const;
  std::string FindSubArchive(std::string_view FName) const;
};

// The link rule filters of AddPakFile, for tests and tools.
bool PakRuleTakes(std::string_view name, int32_t AddRule, bool held);

// Logs a line to the used-files channel when LogOpenFiles is on.
void PakLog(const std::string& text);

}  // namespace foundation
