/*
 * Finds game files by name in an archive, a disk folder or linked sub-archives, and serves them
 * through integer handles or as whole decoded buffers. FindFile marks an item as handed out and
 * UnFindFile takes the mark back, so a successful find needs a matching release; FileOpen and
 * FileClose wrap that pair. Linking copies a sub-archive's items into the parent's table with a
 * pointer to the layer that holds the bytes. Opening such an item opens a second handle in that
 * layer, and reads, seeks and the close are passed on to it.
 */
#include "foundation/pak.h"

#include "foundation/globaldec.h"
#include "foundation/kqp_writer.h"
#include "foundation/pdebug.h"
#include "platform/fs.h"
#include "platform/msgbox.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace foundation {

namespace fs = std::filesystem;

// ---- Module state -------------------------------------------------------------

std::string PakExeDir = "\\";
bool LogOpenFiles = true;
// Counts the bytes FileRead delivers over all layers. A read passed on to a sub-layer is counted
// there only, so nothing is counted twice.
std::atomic<int64_t> Stat_BytesRead{0};

const std::array<const char*, 8> DefLangTab = {"FRA", "GER", "ITA", "SPA",
                                                "CZE", "JAP", "POL", "RUS"};
std::string LangSignature, LangSignature2;
std::string LangDirExt = "\\", LangDirExt2 = "\\";
std::string LangDirExtForMake = "\\", LangSignatureForMake;

const std::array<const char*, 81> Disk2KQPs = {
    "am01",          "am01_cont_data", "am01_data",      "am02",           "am02_data",
    "am03",          "am03_data",      "am04",           "am04_data",      "am05",
    "am05_cont_data", "am06",          "am06_cont_data", "am07",           "am07_data",
    "am08",          "am09",           "am09_cont_data", "am10",           "am10_cont_data",
    "am10_data",     "am11",           "am11_cont_data", "am11_data",      "am12",
    "am12_data",     "am12a",          "am12a_cont_data", "am12a_data",    "am13",
    "am13_cont_data", "am13_data",     "am13a",          "am13a_data",     "am14",
    "am14_data",     "am14a",          "am14a_cont_data", "am14a_data",    "am15",
    "am15_data",     "am15a",          "Data5",          "ru01",           "ru01_cont_data",
    "ru01_data",     "ru02",           "ru02_data",      "ru03",           "ru03_data",
    "ru04",          "ru04_data",      "ru05",           "ru05_cont_data", "ru06",
    "ru06_data",     "ru07",           "ru07_data",      "ru08",           "ru08_data",
    "ru09",          "ru10",           "ru10_cont_data", "ru11",           "ru11_cont_data",
    "ru12",          "ru12_data",      "ru12a",          "ru12a_cont_data", "ru12a_data",
    "ru12b",         "ru13",           "ru13_cont_data", "ru13_data",      "ru13a",
    "ru14",          "ru14_cont_data", "ru14a",          "ru15",           "ru15_data",
    "ru15a"};
bool AllPacksExist = false;

// When set, it takes the place of the message box that AddPakFile shows for an archive it cannot
// find.
std::function<void(const std::string&)> NotFoundDialog;

namespace {

const char* const kCRLF = "\r\n";

// The registry of live layers (OpenPAKs).  It is never destroyed, so that a
// layer still held by a global when the program exits can leave it
// whatever order the program's statics are destroyed in.
struct Registry {
  std::mutex mutex;
  // Two layers may have the same name and folder, so keys can repeat. A layer must therefore be
  // removed by its pointer and not by its key.
  std::multimap<std::string, TPak*> paks;
};
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

// The steady clock keeps measured durations right when the wall clock is set during a run.
int64_t now_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string ms_text(int64_t us) { return std::to_string(us / 1000); }

// The extension of a game path's file-name part, with its dot.
std::string_view file_ext(std::string_view name) {
  size_t dot = name.rfind('.');
  size_t sep = name.find_last_of("\\:");
  // A dot before the last separator belongs to a folder name, so "a.b\c" has no extension.
  if (dot == std::string_view::npos || (sep != std::string_view::npos && sep > dot)) return {};
  return name.substr(dot);
}

// "." and ".." components of an absolute game path folded away.
std::string expand_game_path(std::string_view path) {
  std::string prefix;
  std::string_view rest = path;
  if (rest.size() >= 2 && rest[0] == '\\' && rest[1] == '\\') {
    prefix = "\\\\";
    rest.remove_prefix(2);
  } else if (rest.size() >= 2 && rest[1] == ':') {
    prefix = std::string(rest.substr(0, 2)) + "\\";
    rest.remove_prefix(2);
  } else {
    prefix = "\\";
  }
  // Noted before folding, because the parts no longer show a final separator. For "C:\a\..\b\" the
  // prefix is "C:\", the only part left is "b", and the result is "C:\b\".
  bool trailing = !rest.empty() && (rest.back() == '\\' || rest.back() == '/');
  std::vector<std::string_view> parts;
  FoldPathParts(rest, parts);
  std::string out = prefix;
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k) out += '\\';
    out += parts[k];
  }
  if (trailing && !parts.empty()) out += '\\';
  return out;
}

// Non-overlapping doubled '\' replaced by one, left to right.
std::string undouble_backslashes(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    out += name[i];
    // Skipping the second of a pair means it cannot start another pair, so three in a row become
    // two, and four also become two.
    if (name[i] == '\\' && i + 1 < name.size() && name[i + 1] == '\\') ++i;
  }
  return out;
}

// False means there is no regular file or its size cannot be read. A time that cannot be read is
// no failure and gives the stamp 0.
bool disk_file_info(const std::string& host, int64_t& size, uint32_t& dos_time) {
  std::error_code ec;
  fs::file_status st = fs::status(host, ec);
  if (ec || !fs::is_regular_file(st)) return false;
  uintmax_t sz = fs::file_size(host, ec);
  if (ec) return false;
  size = int64_t(sz);
  auto ft = fs::last_write_time(host, ec);
  dos_time = 0;
  if (!ec) {
    auto sys = std::chrono::file_clock::to_sys(ft);
    dos_time = DosDateTime(std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys)));
  }
  return true;
}

}  // namespace

// The parts are views into `path`, so its text must outlive them. A ".." with nothing left to drop
// is ignored but makes the result false: "a\..\..\b" gives the single part "b" and false.
bool FoldPathParts(std::string_view path, std::vector<std::string_view>& parts) {
  parts.clear();
  bool inside = true;
  size_t i = 0;
  // The index may equal the length when the path is empty or ends in a separator. That round
  // yields an empty part, which is skipped, and the next index ends the loop.
  while (i <= path.size()) {
    size_t j = path.find_first_of("\\/", i);
    if (j == std::string_view::npos) j = path.size();
    std::string_view part = path.substr(i, j - i);
    if (part == "..") {
      if (parts.empty()) inside = false;
      else parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  return inside;
}

void PakLog(const std::string& text) {
  if (LogOpenFiles) DebugLog(LOG_UsedFiles, text);
}

// ---- Path helpers ---------------------------------------------------------------

bool IsAbsoluteName(std::string_view name) {
  // Three characters are enough here, so a bare root "C:\" counts as absolute, unlike in
  // IsAbsolutePath. A network path passes through the next test.
  if (name.size() >= 3 && name[1] == ':' && name[2] == '\\') return true;
  return !name.empty() && (name[0] == '\\' || name[0] == '/');
}

std::string AddBackSlash(std::string_view s) {
  if (!s.empty() && s.back() == '\\') return std::string(s);
  return std::string(s) + '\\';
}

bool ForceDirectories(std::string_view dir) {
  if (dir.empty()) throw Exception("ForceDirectories failed");
  std::string d(dir);
  if (d.back() == '\\') d.pop_back();
  // What is left of a root, such as "C:" from "C:\", counts as done without touching the disk.
  if (d.size() < 3) return true;
  return platform::make_dirs(cp1252_to_utf8(d));
}

bool DirectoryExists(std::string_view dir) {
  return !dir.empty() && platform::dir_exists(cp1252_to_utf8(dir));
}

bool FileExistsOnDisk(std::string_view path) {
  return !path.empty() && platform::file_exists(cp1252_to_utf8(path));
}

bool Identical(std::string_view a, std::string_view b) { return equals_nocase(a, b); }

// The prefix comes first here but second in StrStartMatch; swapping them compiles and gives wrong
// answers.
bool BegWith(std::string_view prefix, std::string_view s) { return starts_with_nocase(s, prefix); }

bool StrStartMatch(std::string_view s, std::string_view prefix) {
  return lower(s).starts_with(lower(prefix));
}

// The result is the smaller value, so `b` acts as an upper limit: CheckMax(5, 3) gives 3.
int32_t CheckMax(int32_t a, int32_t b) { return a < b ? a : b; }

std::unique_ptr<TPakItem> CopyPPI(const TPakItem& item) { return std::make_unique<TPakItem>(item); }

void CopyTPI(const TPakItem& src, TPakItem& dst) { dst = src; }

std::string ExtractFilePathGame(std::string_view name) {
  // Cutting after the last '\' or ':' keeps the separator with the folder: "snd\a.wav" splits into
  // "snd\" and "a.wav". A '/' does not count as a separator here.
  size_t i = name.find_last_of("\\:");
  return i == std::string_view::npos ? std::string() : std::string(name.substr(0, i + 1));
}

std::string ExtractFileNameGame(std::string_view name) {
  size_t i = name.find_last_of("\\:");
  return std::string(i == std::string_view::npos ? name : name.substr(i + 1));
}

std::string PakHostPath(std::string_view game_path) {
  return platform::host_path(cp1252_to_utf8(game_path));
}

std::string PakGamePath(std::string_view host_path) {
  std::string s = utf8_to_cp1252(host_path);
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

// An archive that cannot be opened, has another kind of trailer or fails with a KqpError while its
// trailer is read counts as not official.
bool IsKQPOfficial(std::string_view path) {
  KqpFileSource src(PakHostPath(path));
  if (!src.is_open()) return false;
  try {
    KqpTrailer t = ReadKqpTrailer(src, path);
    return t.Kind == KqpTrailerKind::KQP3 && t.ExtraInfo.IsOfficial;
  } catch (const KqpError&) {
    return false;
  }
}

// ---- Module start and end ---------------------------------------------------------

void PakInit(std::string_view first_param) {
  // The local file cache of folder layers is not kept: on Linux a folder
  // layer's files lie on a local disk already.
  XorSeq();
  // Set first, because the parameter file and the Disk2 archives looked for below are found
  // relative to it.
  PakExeDir = AddBackSlash(PakGamePath(platform::game_dir()));
  LangDirExt = "\\";
  LangDirExt2 = "\\";
  LangSignature.clear();
  LangSignature2.clear();

  std::string param = upper(first_param);
  // The comparison is made in upper case, but the signature keeps the caller's spelling. "#fra"
  // matches "#FRA" and gives the extension ".FRA\" and the signature "#fra". Without a match the
  // values reset above stay.
  for (const char* code : DefLangTab) {
    if (param == std::string("#") + code) {
      LangDirExt = std::string(".") + code + "\\";
      LangSignature = std::string(first_param);
      JapMode = std::string_view(code) == "JAP";
      break;
    }
  }

  LangDirExtForMake = "\\";
  LangSignatureForMake.clear();
  std::string make_params = PakExeDir + "_make_params.txt";
  if (FileExistsOnDisk(make_params)) {
    if (std::FILE* f = std::fopen(PakHostPath(make_params).c_str(), "rb")) {
      std::string line;
      // An int rather than a char, so that EOF stays distinct from every byte value. Only the
      // first line is read.
      int c;
      while ((c = std::fgetc(f)) != EOF && c != '\r' && c != '\n') line += char(c);
      std::fclose(f);
      std::string first = upper(line);
      for (const char* code : DefLangTab) {
        if (first == std::string("#") + code) {
          LangDirExtForMake = std::string(".") + code + "\\";
          LangSignatureForMake = line;
          break;
        }
      }
    }
  }

  // One absent archive is enough to clear the flag, and the search stops there.
  AllPacksExist = true;
  for (const char* name : Disk2KQPs) {
    if (!FileExistsOnDisk(PakExeDir + "Disk2\\" + name + ".kqp")) {
      AllPacksExist = false;
      break;
    }
  }
}

void FinalizePPak() {
  PakLog("Total: " + std::to_string(Stat_BytesRead.load()) + " bytes read.");
  {
    std::lock_guard lock(registry().mutex);
    for (const auto& [text, pak] : registry().paks) PakLog("WARNING: PAK file not closed:" + text);
    // This empties the list but destroys no layer. A layer that ends later finds no entry of its
    // own, and its search in the destructor simply runs out.
    registry().paks.clear();
  }
  PakLog("PPAK shutdown.");
}

// ---- Name table -----------------------------------------------------------------

TPakItem* TPakFiles::Find(std::string_view name) const {
  // lower_bound stops at the first of several equal names. Add puts the newest item there, so a
  // later item hides earlier ones of the same name until it is removed.
  auto it = map_.lower_bound(name);
  if (it == map_.end() || compare_nocase(it->first, name) != 0) return nullptr;
  return it->second.get();
}

TPakItem* TPakFiles::Add(std::string name, std::unique_ptr<TPakItem> item) {
  // The pointer is taken before the move empties `item`. It stays valid while the table holds the
  // item, since inserting others does not move it.
  TPakItem* p = item.get();
  auto hint = map_.lower_bound(name);
  map_.emplace_hint(hint, std::move(name), std::move(item));  // goes in front of equals
  return p;
}

// Searches by address through the whole table, because equal names can occur more than once and
// only this one item may go.
bool TPakFiles::Remove(const TPakItem* item) {
  for (auto it = map_.begin(); it != map_.end(); ++it) {
    if (it->second.get() == item) {
      map_.erase(it);
      return true;
    }
  }
  return false;
}

size_t TPakFiles::RemoveOf(const TPak* sub) {
  return std::erase_if(map_, [&](const auto& kv) { return kv.second->PakFile == sub; });
}

// ---- Link rules -------------------------------------------------------------------

bool PakRuleTakes(std::string_view name, int32_t AddRule, bool held) {
  std::string l = lower(name);
  bool wav = equals_nocase(file_ext(name), ".wav");
  auto starts = [&](std::string_view p) { return l.starts_with(p); };
  auto has = [&](std::string_view p) { return l.find(p) != std::string::npos; };
  if (AddRule < 0) return true;
  // `held` tells whether the target table already has the name. Rules 0, 1, 3, 4, 5 and 999 then
  // leave it alone, while 2, 6, 7 and 8 take the entry anyway, and the copy goes in front of the
  // held one. For a held "a.wav", rule 4 says no and rule 6 says yes. Negative and unlisted
  // numbers take everything.
  switch (AddRule) {
    case 0: return starts("missions") && !held;
    case 1: return starts("groundbi") && !held;
    case 2: return wav && (has("dialogs") || has("videos"));
    case 3:
      return (starts("missions") || starts("groundbi") || starts("interface/loadimgs") ||
              starts("interface\\loadimgs")) &&
             !held;
    case 4: return wav && !held;
    case 5: return !wav && !held;
    case 6: return wav;
    case 7: return !wav;
    case 8: return has("preview.tga");
    case 999: return !held;
    default: return true;
  }
}

bool TPak::PassesRule(const std::string& name, int32_t AddRule) const {
  return PakRuleTakes(name, AddRule, Files.Contains(name));
}

// ---- The layer ----------------------------------------------------------------------

TPak::TPak(std::string APakVarName, std::string_view APakDir, std::string_view APakName,
           bool ADisableZLIB, bool ADisableProgress, bool ADisableXOR, bool MakeEmpty)
    : VFS(this) {
  PakVarName = std::move(APakVarName);
  PakThreadID = std::this_thread::get_id();
  DisableZLIB = ADisableZLIB;
  DisableProgress = ADisableProgress;
  DisableXOR = ADisableXOR;
  RegistryKey = std::string(APakName) + " | " + std::string(APakDir);
  {
    std::lock_guard lock(registry().mutex);
    registry().paks.emplace(RegistryKey, this);
  }
  // The destructor does not run when a constructor throws, so the catch block must take this layer
  // out of the registry, or a dangling pointer would stay there.
  try {
    PakLog("Opening: " + RegistryKey);

    if (APakDir.empty()) {
      PakDir = "\\";
    } else {
      std::string dir = IsAbsoluteName(APakDir) ? std::string(APakDir) : PakExeDir + std::string(APakDir);
      dir = AddBackSlash(dir);
      // The explicit-list marker "A:\" comes through unchanged: its prefix is kept and there are
      // no parts to fold.
      PakDir = dir == "\\" ? dir : AddBackSlash(expand_game_path(dir));
    }
    // The archive name alone decides the kind of layer. With a name, the layer reads through its
    // table and archive file; without one, it serves loose files from PakDir.
    ReadOnly = !APakName.empty();

    if (ReadOnly) {
      // A leading '|' marks a path that is already complete, as AddPakFile passes it. Other names
      // are taken relative to the game folder.
      PakName = APakName[0] == '|' ? std::string(APakName.substr(1)) + ".KQP"
                                   : PakExeDir + std::string(APakName) + ".KQP";
    }
    if (ReadOnly && !MakeEmpty) {
      bool exists = FileExistsOnDisk(PakName);
      if (!exists && !HasFolder()) ShowFatalErr("File not found: " + PakName);
      // With a folder, the archive is brought up to date before it is mounted: refreshed when the
      // file exists, built anew when it does not. Mounting must follow, because RebuildPak does
      // not load the new directory.
      if (HasFolder()) RebuildPak(false, exists);
      MountPakFile(false);
    }
  } catch (...) {
    std::lock_guard lock(registry().mutex);
    for (auto it = registry().paks.begin(); it != registry().paks.end(); ++it) {
      if (it->second == this) {
        registry().paks.erase(it);
        break;
      }
    }
    throw;
  }
}

TPak::~TPak() {
  for (const std::string& name : ActivePPI) PakLog("NOT CLOSED: " + name);
  PakLog("Closing: " + PakName + " | " + PakDir + " : TotalOpenTime:" + ms_text(Stat.TimeOpenUs) +
         " TotalReadTime:" + ms_text(Stat.TimeReadUs));
  VFS.VFiles.clear();
  LooseItems.clear();
  Files.Clear();
  // Items copied into Files point at these layers, so the table is emptied first.
  SubPaks.clear();
  FH.reset();
  std::lock_guard lock(registry().mutex);
  for (auto it = registry().paks.begin(); it != registry().paks.end(); ++it) {
    if (it->second == this) {
      registry().paks.erase(it);
      break;
    }
  }
}

void TPak::MountPakFile(bool Updating) {
  (void)Updating;
  Files.Clear();
  // DiskPaths is keyed by item address, and the items of Files have just been freed. A path left
  // behind could be taken for that of a new item at the same address. Loose items live on, so
  // their paths are kept.
  for (auto it = DiskPaths.begin(); it != DiskPaths.end();)
    it = LooseItems.contains(it->first) ? std::next(it) : DiskPaths.erase(it);
  FH.reset();
  LastHeaderStart = 0;
  // Reset here so that a missing archive does not leave the information of the one mounted before.
  ExtraInfo = TExtraInfo{};
  auto src = std::make_unique<KqpFileSource>(PakHostPath(PakName));
  if (!src->is_open()) {
    // An archive that is there but cannot be read is an error of its own;
    // a missing one has no entries.
    if (src->open_error() != ENOENT)
      throw KqpError("Cannot open " + PakName + " (" + std::strerror(src->open_error()) + ")");
    return;
  }
  KqpDirectory d = ReadKqpDirectory(*src, PakName);
  SPakHeader = d.Trailer.SPakHeader;
  SPakHeaderv2 = d.Trailer.SPakHeaderv2;
  ExtraInfo = d.Trailer.ExtraInfo;
  LastHeaderStart = d.LastHeaderStart;
  for (TPakItem& item : d.Files) {
    // Null means that the bytes lie in this layer's own archive; AddPakFile sets the pointer only
    // in its copies.
    item.PakFile = nullptr;
    // The key is copied out first, because the item is moved from in the next statement.
    std::string key = item.FileName;
    Files.Add(std::move(key), std::make_unique<TPakItem>(std::move(item)));
  }
  // Handed over last, so an error while the directory is read leaves the layer without an open
  // archive instead of one with half a table.
  FH = std::move(src);
}

// Only the file is closed. The table and ExtraInfo stay, and RebuildPak relies on this to pass the
// old information to the new archive.
void TPak::UnMountPakFile() { FH.reset(); }

void TPak::RebuildPak(bool MakeEmpty, bool Update, std::function<void(int, int)> progress) {
  if (Update) {
    MountPakFile(true);  // the old entries and the password and official flag
    UnMountPakFile();
  }
  KqpBuild b;
  b.PakName = PakName;
  b.PakDir = PakDir;
  b.DisableZLIB = DisableZLIB;
  b.DisableXOR = DisableXOR;
  b.ExtraInfo = ExtraInfo;
  b.Progress = std::move(progress);
  // The returned directory is not used, so the layer must be mounted again before the new entries
  // can be found.
  RebuildKqp(b, MakeEmpty, Update);
  for (const std::string& s : b.PlainSounds) {
    PakLog("Stored without compression: " + s);
    UseLogsInFinal = true;
  }
}

void TPak::SavePak(std::string_view Filename) {
  std::vector<KqpSaveEntry> entries;
  for (const auto& [key, item] : Files) {
    // Entries of linked archives are saved too, so the bytes are fetched from the archive of the
    // layer that owns them.
    TPak* owner = item->PakFile ? item->PakFile : this;
    if (item->Sign == 0 && IsAbsoluteName(key)) continue;  // a disk file, not an entry
    // A folder layer has no archive file to copy stored bytes from.
    if (!owner->ReadOnly) continue;
    entries.push_back(KqpSaveEntry{*item, PakHostPath(owner->PakName)});
    // The pointer means nothing outside this layer; SourceArchive now tells where the bytes lie.
    entries.back().Item.PakFile = nullptr;
  }
  SaveKqp(PakHostPath(Filename), entries, ExtraInfo);
}

bool TPak::ReadArchiveBytes(int64_t pos, void* dst, size_t n) {
  return FH && FH->read_at(pos, dst, n);
}

// Zero without an open archive, which makes ReadArchive and read_whole treat any stored range as
// out of reach.
int64_t TPak::ArchiveFileSize() { return FH ? FH->size() : 0; }

std::string TPak::GetAbsoluteName(std::string_view name) const {
  if (!HasFolder() || IsAbsoluteName(name)) return std::string(name);
  return PakDir + std::string(name);
}

std::string TPak::RemoveBasePath(std::string_view path) const {
  // The limit of 255 characters applies only when the folder is cut off; other paths come back
  // whole.
  if (HasFolder() && BegWith(PakDir, path)) return std::string(path.substr(PakDir.size(), 255));
  return std::string(path);
}

std::unique_ptr<TPakItem> TPak::MakeDiskItem(const std::string& full_path) const {
  int64_t size = 0;
  uint32_t time = 0;
  if (!disk_file_info(PakHostPath(full_path), size, time)) return nullptr;
  // Item sizes are 32-bit signed, so a larger file could not be described and is treated as not
  // available.
  if (size > INT32_MAX) {
    PakLog("*********** WARNING *********: Cannot open: " + full_path + " (larger than 2 GiB)");
    return nullptr;
  }
  auto item = std::make_unique<TPakItem>();
  // Sign 0 marks a disk file; FileOpen tests it to choose between a file of its own and the
  // layer's archive.
  item->Sign = 0;
  item->CompType = CT_None;
  item->Time = time;
  item->Size = int32_t(size);
  item->OrigSize = int32_t(size);
  item->Pos = 0;
  // The name may be cut here, so FindFile records the full path in DiskPaths for opening the file
  // later.
  item->FileName = full_path.substr(0, kMaxEntryName);
  return item;
}

TPakItem* TPak::HandOut(TPakItem* item) {
  // UnFindFile looks for this name when the item is given back, and RemovePakFile refuses to
  // unlink an archive while one of its names is listed.
  ActivePPI.insert(item->FileName);
  return item;
}

// A folder layer tries the disk first and makes a loose item for the caller. An archive layer goes
// to the disk only for absolute names and otherwise relies on its table. A found item counts as in
// use until UnFindFile.
TPakItem* TPak::FindFile(std::string_view name) {
  std::string S(name);
  // The mission editor takes mission and ground files that the table does
  // not hold from the disk: the active mod's folder first, then the game's.
  if (UseEditor && !Files.Contains(S) &&
      (S.find("Missions") != std::string::npos || lower(S).find("groundbi") != std::string::npos)) {
    std::string in_mod = PakExeDir + "mods\\" + ModDir + "\\" + S;
    S = UseMod && FileExistsOnDisk(in_mod) ? in_mod : PakExeDir + S;
  }
  // A name the table holds, such as an entry of a linked archive, is left as it is; another name
  // is taken relative to the layer's folder.
  if (!ReadOnly && !Files.Contains(S)) S = GetAbsoluteName(S);

  if (IsAbsoluteName(S) && FileExistsOnDisk(S)) {
    if (!ReadOnly) {
      if (std::unique_ptr<TPakItem> item = MakeDiskItem(S)) {
        TPakItem* p = item.get();
        // Loose items stay out of Files and belong to this one lookup, so UnFindFile can free them
        // without touching the table.
        LooseItems.emplace(p, std::move(item));
        DiskPaths[p] = S;
        return HandOut(p);
      }
    } else {
      // A disk file named by its full path.  An earlier item of the same
      // path that is not handed out is brought up to date instead of piling
      // up a new one for every lookup.
      TPakItem* old = Files.Find(S);
      // An item still handed out must not change under its user. In that case the new item is
      // added in front of it, and later lookups get the new one.
      std::unique_ptr<TPakItem> item = MakeDiskItem(S);
      if (item && old && old->Sign == 0 && !old->PakFile && old->Pos == 0 &&
          !ActivePPI.contains(old->FileName)) {
        *old = *item;
      } else if (item) {
        DiskPaths[Files.Add(S, std::move(item))] = S;
      }
    }
  }

  // A folder layer gets here when no disk item could be made, and may still find an entry copied
  // from a linked archive.
  if (TPakItem* p = Files.Find(S)) return HandOut(p);
  if (FFFromFE)
    PakLog("NEGATIVE result for FileExists: " + S);
  else
    PakLog("*********** WARNING *********: Cannot open: " + S);
  return nullptr;
}

void TPak::UnFindFile(TPakItem* item) {
  // Null is accepted, and FileExists relies on this after a failed lookup.
  if (!item) return;
  auto it = ActivePPI.find(item->FileName);
  if (it == ActivePPI.end())
    throw Exception("TPak.UnFindFile failed. FileName=\"" + item->FileName + "\"");
  ActivePPI.erase(it);
  // In a folder layer this frees the item, so the caller's pointer is dead afterwards. The second
  // erase uses only the address as a key. Items in the table stay for later lookups.
  if (!ReadOnly && !item->PakFile && LooseItems.erase(item)) DiskPaths.erase(item);
}

std::string TPak::DiskPathOf(const TPakItem* item, std::string_view name) const {
  // The recorded path is preferred because an item's FileName may have been cut to the entry-name
  // limit.
  auto it = DiskPaths.find(item);
  return it != DiskPaths.end() ? it->second : GetAbsoluteName(name);
}

std::string TPak::FindSubArchive(std::string_view FName) const {
  // Second-disk folder, the game folder, then the name as given (absolute,
  // or relative to the working folder).  There is no CD drive to search.
  for (const std::string& place : {PakExeDir + "Disk2\\", PakExeDir}) {
    // The path is returned without ".KQP", because the layer's constructor adds that itself. An
    // empty result means not found.
    std::string path = place + std::string(FName);
    if (FileExistsOnDisk(path + ".KQP")) return path;
  }
  std::string path(FName);
  if (!IsAbsoluteName(path)) {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (ec) return {};
    path = AddBackSlash(PakGamePath(cwd.string())) + path;
  }
  if (FileExistsOnDisk(path + ".KQP")) return path;
  return {};
}

bool TPak::AddPakFile(std::string_view FName, bool UseMod, int32_t AddRule, bool IsFolder) {
  auto link = [&](TSubPak& sp) {
    if (sp.Count != 0)
      PakLog(kCRLF + PakVarName + "Link: Increasing reference counter for " + std::string(FName) + kCRLF);
    ++sp.Count;
  };
  for (TSubPak& sp : SubPaks) {
    // A repeated link only raises the counter and opens nothing. It returns false, as a missing
    // archive does, so the result tells whether a new layer was added and not whether the name is
    // linked.
    if (Identical(sp.Name, FName)) {
      link(sp);
      return false;
    }
  }

  std::unique_ptr<TPak> sub;
  if (IsFolder) {
    sub = std::make_unique<TPak>("newpak in AddPakFile", FName, "");
  } else {
    PakLog(kCRLF + PakVarName + "Link: Opening " + std::string(FName) + kCRLF);
    std::string found = FindSubArchive(FName);
    if (found.empty()) {
      // With UseMod set, a missing archive is passed over without a message.
      if (!UseMod) {
        std::string name(FName);
        if (NotFoundDialog)
          NotFoundDialog(name);
        else
          platform::show_message("KQP Error", cp1252_to_utf8("Error: Unable to find KQP <" + name + ">"),
                                 platform::MessageIcon::Error);
      }
      return false;
    }
    sub = std::make_unique<TPak>("newpak in AddPakFile", "", "|" + found);
  }

  // Copy the entries the rule takes.  Whether a name is held is decided
  // before any entry of that name is copied, and equal names are copied
  // oldest first, so that the sub-archive's own newest entry stays in front.
  const auto& table = sub->Files;
  for (auto it = table.begin(); it != table.end();) {
    // Equal names lie side by side in the table, so one pass forward finds the whole group.
    auto group_end = it;
    while (group_end != table.end() && compare_nocase(group_end->first, it->first) == 0) ++group_end;
    bool held = Files.Contains(it->first);
    std::vector<std::pair<std::string, TPakItem*>> take;
    for (auto g = it; g != group_end; ++g)
      if (PakRuleTakes(g->first, AddRule, held)) take.emplace_back(g->first, g->second.get());
    // The table lists a group newest first, and Add puts each copy in front. With entries n (new)
    // and o (old), going backwards adds o and then n, so the copy again reads n, o.
    for (auto t = take.rbegin(); t != take.rend(); ++t) {
      std::unique_ptr<TPakItem> copy = CopyPPI(*t->second);
      copy->PakFile = sub.get();
      Files.Add(t->first, std::move(copy));
    }
    it = group_end;
  }

  // Moving the unique_ptr does not move the layer, so the PakFile pointers set above stay valid.
  // The count starts at 0 and `link` raises it to 1, without the message for a repeated link.
  SubPaks.push_back(TSubPak{std::string(FName), 0, std::move(sub)});
  link(SubPaks.back());
  return true;
}

void TPak::RemovePakFile(std::string_view FName) {
  auto sp = std::find_if(SubPaks.begin(), SubPaks.end(),
                         [&](const TSubPak& s) { return Identical(s.Name, FName); });
  if (sp == SubPaks.end()) return;
  // The layer closes only with its last link: a count of 2 becomes 1 and stops here, while a count
  // of 1 becomes 0 and goes on to the unlinking.
  int32_t count = sp->Count - 1;
  if (count < 0) throw Exception("Invalid reference counter for " + std::string(FName));
  if (count >= 1) {
    sp->Count = count;
    PakLog(kCRLF + PakVarName + "Unlink: Decreasing reference counter for " + std::string(FName) + kCRLF);
    return;
  }

  // Refuse before anything changes when one of its entries is handed out.
  TPak* sub = sp->Pak.get();
  std::vector<const TPakItem*> own;
  for (const auto& [key, item] : Files)
    if (item->PakFile == sub) own.push_back(item.get());
  for (auto it = own.rbegin(); it != own.rend(); ++it) {
    // The test goes by name, so an open file of the same name from another source holds the
    // archive too.
    if (ActivePPI.contains((*it)->FileName))
      throw Exception("Cannot unlink pak file \"" + std::string(FName) + "\" because one of its files (" +
                      (*it)->FileName + ") is currently in use");
  }

  PakLog(kCRLF + PakVarName + "Unlink: Closing " + std::string(FName) + kCRLF);
  // The copies must go before the layer they point to; erasing the list entry then destroys that
  // layer and closes its archive.
  Files.RemoveOf(sub);
  SubPaks.erase(sp);
}

bool TPak::IsSubPakFile(std::string_view FName) const {
  return std::any_of(SubPaks.begin(), SubPaks.end(),
                     [&](const TSubPak& s) { return Identical(s.Name, FName); });
}

int32_t TPak::SubPakRefCount(std::string_view FName) const {
  for (const TSubPak& s : SubPaks)
    if (Identical(s.Name, FName)) return s.Count;
  return 0;
}

void TPak::SetNewOwnerThread() { SetNewOwnerThread(std::this_thread::get_id()); }

void TPak::SetNewOwnerThread(std::thread::id PTID) {
  PakThreadID = PTID;
  // Linked layers serve this layer's reads, so they change owner with it, down through their own
  // links.
  for (TSubPak& s : SubPaks) s.Pak->SetNewOwnerThread(PTID);
}

std::string TPak::Localize(std::string_view name) {
  auto variant = [&](const std::string& sig) {
    if (sig.empty()) return std::string(name);
    // The signature becomes a folder just above the file: "snd\a.wav" with "#FRA" gives
    // "snd\#FRA\a.wav".
    return ExtractFilePathGame(name) + sig + "\\" + ExtractFileNameGame(name);
  };
  std::string v = variant(LangSignature);
  if (VFS.FileExists(v)) return v;
  // The second signature is tried only when it differs from the first, which saves a repeated
  // lookup. If neither variant exists the plain name is returned, without a check that it exists.
  if (!LangSignature2.empty() && !Identical(LangSignature2, LangSignature)) {
    v = variant(LangSignature2);
    if (VFS.FileExists(v)) return v;
  }
  return std::string(name);
}

// ---- Whole entries -------------------------------------------------------------------

namespace {

// The failures are kept apart because GetMemAndReadFile_RS reports an unreadable entry as -1, but
// a missing or empty one as 0.
enum class ReadResult { Missing, Empty, Unreadable, Ok };

ReadResult read_whole(TPak& pak, std::string_view name, TPakItem* info,
                             std::vector<uint8_t>& out) {
  if (info) *info = TPakItem{};
  // The flag lifts FileOpen's refusal of zlib and XOR entries, since the stored bytes are decoded
  // further down.
  int32_t h = pak.VFS.FileOpen(name, CalledFromGMARF);
  if (h <= 0) return ReadResult::Missing;
  // Closes the handle on each way out, including an error raised while decoding. `item` belongs to
  // the open handle and may be freed by the close, so it must be copied before then.
  struct Closer {
    TPak& pak;
    int32_t h;
    ~Closer() { pak.VFS.FileClose(h); }
  } closer{pak, h};

  // This is the stored size, not the decoded one.
  int32_t size = pak.VFS.GetFileSize(h);
  if (size <= 0) return ReadResult::Empty;
  TPakVF* vf = pak.VFS.VFilesFindHandle(h);
  const TPakItem& item = *vf->PPI;

  // Stored bytes that the archive file cannot hold are not read at all.
  if (!vf->RealFH) {
    TPak* owner = item.PakFile ? item.PakFile : &pak;
    // The sum is formed in 64 bits, because two large 32-bit values could overflow. Testing before
    // the buffer is made also keeps a wrong size in the directory from causing a huge allocation.
    if (item.Pos < 0 || int64_t(item.Pos) + size > owner->ArchiveFileSize()) {
      if (info) *info = item;
      return ReadResult::Unreadable;
    }
  }
  std::vector<uint8_t> stored(static_cast<size_t>(size));
  int32_t n = pak.VFS.FileRead(h, stored.data(), size);
  if (info) *info = item;
  // A short read counts as a failure; no part of the entry is handed on, though `info` is already
  // filled.
  if (n != size) return ReadResult::Unreadable;

  if (item.CompType == CT_None) {
    out = std::move(stored);
  } else {
    out = DecodeEntry(item, stored, item.PakFile ? item.PakFile->PakName : pak.PakName);
  }
  if (info) {
    // For ADPCM both sizes become the decoded length. For zlib and XOR entries Size keeps the
    // stored length, and only OrigSize gives the decoded one.
    if (item.CompType == CT_ADPCM) info->Size = int32_t(out.size());
    info->OrigSize = int32_t(out.size());
  }
  return ReadResult::Ok;
}

}  // namespace

std::optional<std::vector<uint8_t>> TPak::GetMemAndReadFile_PlusInfo(std::string_view name,
                                                                     TPakItem* info) {
  std::vector<uint8_t> out;
  // Missing, empty and unreadable entries look alike to the caller; GetMemAndReadFile_RS tells an
  // unreadable one from the others.
  if (read_whole(*this, name, info, out) != ReadResult::Ok) return std::nullopt;
  return out;
}

std::optional<std::vector<uint8_t>> TPak::GetMemAndReadFile_RS(std::string_view name, int32_t& size) {
  std::vector<uint8_t> out;
  switch (read_whole(*this, name, nullptr, out)) {
    case ReadResult::Missing:
    case ReadResult::Empty: size = 0; return std::nullopt;
    case ReadResult::Unreadable: size = -1; return std::nullopt;
    case ReadResult::Ok: break;
  }
  size = int32_t(out.size());
  return out;
}

std::optional<std::vector<uint8_t>> TPak::GetMemAndReadFile(std::string_view name) {
  return GetMemAndReadFile_PlusInfo(name, nullptr);
}

std::optional<std::vector<uint8_t>> TPak::GetMemAndReadFile_WE(std::string_view name) {
  return GetMemAndReadFile_PlusInfo(name, nullptr);
}

bool TPak::SaveFileTo(std::string_view name, std::string_view dest) {
  TPakItem info;
  std::optional<std::vector<uint8_t>> data = GetMemAndReadFile_PlusInfo(name, &info);
  if (!data) return false;
  std::string host = PakHostPath(dest);
  OutFile out;
  try {
    out.open(host, std::string(dest));
  } catch (const Exception&) {
    return false;
  }
  // A short write drops the output before commit, so an existing target is not replaced by part of
  // a file.
  if (out.write(data->data(), data->size()) != data->size()) {
    out.abandon();
    return false;
  }
  try {
    out.commit();
  } catch (const Exception&) {
    return false;
  }
  // The stamp is set after commit, when the file stands under its final name. Zero means that no
  // time is known, and a failure to set the time does not make the save fail.
  if (info.Time != 0) {
    std::time_t t = DosDateTimeToTime(info.Time);
    std::error_code ec;
    auto sys = std::chrono::system_clock::from_time_t(t);
    fs::last_write_time(host, std::chrono::file_clock::from_sys(sys), ec);
  }
  return true;
}

void TPak::AssignTextFile(TextFile& f, std::string_view name) {
  f.mode = TextFile::Mode::closed;
  f.name.clear();
  f.data.clear();
  f.pos = 0;
  TPakItem* p = FindFile(name);
  if (!p) return;
  // Copied before UnFindFile, which may free the item.
  int32_t stored = p->Size;
  // The entry is read whole now; text reading never touches the archive
  // again, so it is given back at once.
  UnFindFile(p);
  int32_t size = 0;
  std::optional<std::vector<uint8_t>> data = GetMemAndReadFile_RS(name, size);
  // An entry with stored size 0 is a valid empty text and passes. Unreadable data, or no data
  // where the item promised some, raises.
  if (!data && (size < 0 || stored != 0)) throw Exception("Cannot open " + std::string(name));
  if (data) f.data.assign(data->begin(), data->end());
  // Set last, so after a lookup that found nothing the name is still empty.
  f.name = std::string(name.substr(0, 259));
}

void TPak::LoadBitmap(TBitmapTarget& bitmap, std::string_view name) {
  std::optional<std::vector<uint8_t>> data = GetMemAndReadFile(name);
  // An empty entry raises as well, because it yields no data.
  if (!data) throw Exception("Cannot load bitmap " + std::string(name));
  bitmap.LoadFromMemory(*data);
}

// ---- Handle table ------------------------------------------------------------------------

TPakVFS::~TPakVFS() {
  for (auto& [h, vf] : VFiles)
    if (vf->RealFH) std::fclose(vf->RealFH);
}

TPakVF* TPakVFS::VFilesFindHandle(int32_t handle) {
  auto it = VFiles.find(handle);
  return it == VFiles.end() ? nullptr : it->second.get();
}

int32_t TPakVFS::FileOpen(std::string_view name, TFileOpenFlags flags) {
  TPak& pak = *PakObj;
  // The item stays handed out while the handle is open; the failure returns below give it back
  // before leaving.
  TPakItem* p = pak.FindFile(name);
  if (!p) return -1;
  auto vf = std::make_unique<TPakVF>();
  vf->PPI = p;

  if (p->PakFile && p->PakFile != &pak) {
    // The layer that owns the bytes opens the same name in its own table. Its handle is kept in
    // SubFH, and later calls are passed on through it.
    int32_t sub = p->PakFile->VFS.FileOpen(name, flags);
    if (sub == -1) {
      pak.UnFindFile(p);
      return -1;
    }
    vf->SubFH = sub;
  } else {
    PakLog("FileOpen: " + pak.RemoveBasePath(name));
    // Handles deliver stored bytes, which would be useless to a plain reader of these kinds, so
    // only a caller that decodes them may open them. ADPCM entries do open and deliver their coded
    // bytes.
    if ((p->CompType == CT_ZLIB || p->CompType == CT_XOR) && !(flags & CalledFromGMARF)) {
      pak.UnFindFile(p);
      throw Exception("VFS.FileOpen not supported on compressed/crypted files (" + std::string(name) + ")");
    }
    // A disk file gets a stream of its own. Archive entries share the layer's one open archive,
    // and each handle keeps its own position in VPos.
    if (p->Sign == 0) {
      int64_t t0 = now_us();
      vf->RealFH = std::fopen(PakHostPath(pak.DiskPathOf(p, name)).c_str(), "rb");
      pak.Stat.TimeOpenUs += now_us() - t0;
      if (!vf->RealFH) {
        pak.UnFindFile(p);
        return -1;
      }
    }
  }
  vf->VPos = 0;
  // Zero must not be given out as a handle: SubFH 0 means there is no sub-handle, and read_whole
  // takes values up to 0 as a failed open.
  int32_t handle = LastHandle++;
  vf->Handle = handle;
  VFiles.emplace(handle, std::move(vf));
  return handle;
}

int32_t TPakVFS::ReadArchive(TPakVF& vf, void* buffer, int32_t count) {
  TPak& pak = *PakObj;
  const TPakItem& item = *vf.PPI;
  if (vf.VPos < 0 || vf.VPos >= item.Size || item.Pos < 0) return 0;
  int64_t pos = int64_t(item.Pos) + vf.VPos;
  int64_t file_size = pak.ArchiveFileSize();
  if (pos >= file_size) return 0;
  // The count is cut at the end of the entry and then at the end of the archive. With Size 100,
  // VPos 90 and a count of 20, n is 10; if the archive ends 95 bytes after Pos, n is 5.
  int64_t n = std::min<int64_t>(count, int64_t(item.Size) - vf.VPos);
  n = std::min<int64_t>(n, file_size - pos);
  // A failed read returns 0 and leaves VPos where it was.
  if (!pak.ReadArchiveBytes(pos, buffer, size_t(n))) return 0;
  vf.VPos += n;
  return int32_t(n);
}

int32_t TPakVFS::FileRead(int32_t handle, void* buffer, int32_t count) {
  if (count <= 0) return 0;
  TPakVF* vf = VFilesFindHandle(handle);
  if (!vf) return 0;
  // Returns before the timing and counting below, which the sub-layer does for itself.
  if (vf->SubFH) return vf->PPI->PakFile->VFS.FileRead(vf->SubFH, buffer, count);
  int64_t t0 = now_us();
  int32_t n;
  if (vf->RealFH)
    n = int32_t(std::fread(buffer, 1, size_t(count), vf->RealFH));
  else
    n = ReadArchive(*vf, buffer, count);
  PakObj->Stat.TimeReadUs += now_us() - t0;
  Stat_BytesRead += n;
  return n;
}

int64_t TPakVFS::FileSeek(int32_t handle, int64_t offset, int origin) {
  TPakVF* vf = VFilesFindHandle(handle);
  if (!vf) return -1;
  if (vf->SubFH) return vf->PPI->PakFile->VFS.FileSeek(vf->SubFH, offset, origin);
  if (vf->RealFH) {
    static const int whence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2) return -1;
    if (std::fseek(vf->RealFH, long(offset), whence[origin]) != 0) return -1;
    return std::ftell(vf->RealFH);
  }
  // The new position is not checked against the entry. One before its start or past its end is
  // accepted, and ReadArchive then delivers 0 bytes. From the end, Size 100 and offset -10 give
  // position 90.
  switch (origin) {
    case 0: vf->VPos = offset; break;
    case 1: vf->VPos += offset; break;
    case 2: vf->VPos = int64_t(vf->PPI->Size) + offset; break;
    default: return -1;
  }
  return vf->VPos;
}

int32_t TPakVFS::GetFileSize(int32_t handle) const {
  auto it = VFiles.find(handle);
  // Gives the stored size, which for a coded entry differs from the length of its decoded data; -1
  // means an unknown handle.
  return it == VFiles.end() ? -1 : it->second->PPI->Size;
}

bool TPakVFS::FileExists(std::string_view name) {
  std::string n = undouble_backslashes(name);
  TPak& pak = *PakObj;
  // Makes FindFile log a miss as a plain negative answer instead of a warning. It must be cleared
  // on an error too, or later failed opens would be logged wrongly.
  pak.FFFromFE = true;
  TPakItem* p;
  try {
    p = pak.FindFile(n);
  } catch (...) {
    pak.FFFromFE = false;
    throw;
  }
  pak.FFFromFE = false;
  // The lookup was only a question, so the item is given back at once. It may be freed here, and
  // the return line only compares the pointer with null.
  pak.UnFindFile(p);
  return p != nullptr;
}

void TPakVFS::FileClose(int32_t handle) {
  auto it = VFiles.find(handle);
  // An unknown handle is ignored, so closing the same handle twice does nothing the second time.
  if (it == VFiles.end()) return;
  std::unique_ptr<TPakVF> vf = std::move(it->second);
  VFiles.erase(it);
  if (vf->RealFH) std::fclose(vf->RealFH);
  if (vf->SubFH) vf->PPI->PakFile->VFS.FileClose(vf->SubFH);
  // Comes last, because it may free the item whose PakFile was needed to close the sub-handle.
  PakObj->UnFindFile(vf->PPI);
}

}  // namespace foundation
