/*
 * Answers file requests by name from an ordered set of archive and folder layers, where the first
 * layer that holds the name wins. Each request builds its layer list afresh from the global pack
 * pointers and switches, so a changed mod or editor setting counts from the next call. Existence
 * tests, reads, text files, bitmaps and localized names all go through the same few search
 * helpers. The rest is support code: size texts, folder deletion, and UTF-16 versions of path,
 * file search, character class and replace functions, which keep Windows conventions such as
 * backslashes, attribute bits and 1-based positions.
 */
#include "foundation/pakhelpers.h"

#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/text.h"
#include "platform/fs.h"
#include "platform/sysinfo.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace foundation {

namespace fs = std::filesystem;

std::unique_ptr<TPak> SoundPak;
std::unique_ptr<TPak> SoundPak_Dir;
std::unique_ptr<TPak> SoundPak2;
std::unique_ptr<TPak> SoundPak_Dir2;

namespace {

// The game layers in the order they are asked.
std::vector<TPak*> game_layers(bool only_mod) {
  std::vector<TPak*> out;
  // The order is the priority: the mod folder hides the community map pack, which hides the editor
  // folder and the base archive. The pointers are borrowed from the global owners, so a list must
  // not be kept after a pack is replaced.
  if (UseMod && GamePak_Dir) out.push_back(GamePak_Dir.get());
  if (CommunityMapPak) out.push_back(CommunityMapPak.get());
  if (!only_mod) {
    if (UseEditor && Editor_Dir) out.push_back(Editor_Dir.get());
    if (GamePak) out.push_back(GamePak.get());
  }
  return out;
}

std::vector<TPak*> sound_layers(bool only_mod) {
  std::vector<TPak*> out;
  // Unlike the game layers, the sound folder is asked whenever it is loaded, without looking at
  // UseMod.
  if (SoundPak_Dir) out.push_back(SoundPak_Dir.get());
  if (!only_mod && SoundPak) out.push_back(SoundPak.get());
  return out;
}

std::vector<TPak*> face_layers() {
  std::vector<TPak*> out;
  if (UseMod && GamePak_Dir) out.push_back(GamePak_Dir.get());
  if (FacePak) out.push_back(FacePak.get());
  return out;
}

TPak* first_holding(const std::vector<TPak*>& layers, const std::string& name) {
  // The name is passed on as given, so callers that want it in lower case convert it first.
  for (TPak* p : layers)
    if (p->VFS.FileExists(name)) return p;
  return nullptr;
}

TMemBlock read_first(const std::vector<TPak*>& layers, std::string_view name, int32_t& size) {
  size = 0;
  // A layer reporting a negative size does not end the search, since a later layer may still
  // deliver the file. Only when none does is size set to -1; 0 then means that no layer reported
  // an error.
  bool unreadable = false;
  for (TPak* p : layers) {
    int32_t s = 0;
    TMemBlock b = p->GetMemAndReadFile_RS(name, s);
    if (b) {
      size = s;
      return b;
    }
    if (s < 0) unreadable = true;
  }
  if (unreadable) size = -1;
  return std::nullopt;
}

void unassign(TextFile& f) {
  // The name and text are cleared too, so a reused TextFile can't show what it held before.
  f.mode = TextFile::Mode::closed;
  f.name.clear();
  f.data.clear();
  f.pos = 0;
}

// The layer's variant search: the first language folder unless it is
// English, then the second one.
bool has_variant(TPak& p, std::string_view name) {
  auto variant = [&](const std::string& sig) {
    return ExtractFilePathGame(name) + sig + "\\" + ExtractFileNameGame(name);
  };
  // English is passed over as first language because it has no variant search of its own. The
  // second language is passed over only when empty or equal to the first, so #ENG is looked up
  // there.
  if (!LangSignature.empty() && !Identical(LangSignature, "#ENG") && p.VFS.FileExists(variant(LangSignature)))
    return true;
  return !LangSignature2.empty() && !Identical(LangSignature2, LangSignature) &&
         p.VFS.FileExists(variant(LangSignature2));
}

// A relative name that no layer holds may still be a file a mission wrote
// below Missions\: writers put such names into the game folder (the
// fallback of GamePakGetAbsoluteName).  Its full game path when it lies there, with
// "." and ".." taken out, else empty.
std::string written_file(std::string_view name) {
  // Absolute names and names with a colon are refused, so only names relative to the game folder
  // go on.
  if (name.empty() || IsAbsoluteName(name) || name.find(':') != std::string_view::npos) return {};
  std::vector<std::string_view> parts;
  if (!FoldPathParts(name, parts)) return {};  // above the game folder
  // Missions write their files for the next mission into the Missions
  // folder; nothing else of the game folder is served this way.
  if (parts.size() < 2 || !equals_nocase(parts[0], "Missions")) return {};
  std::string rel;
  for (std::string_view p : parts) {
    if (!rel.empty()) rel += '\\';
    rel += p;
  }
  std::string full = PakGamePath(PakHostPath(rel));
  return FileExistsOnDisk(full) ? full : std::string();
}

}  // namespace

// ---- Game files ---------------------------------------------------------------

bool DoesGamePakFileExist(std::string_view name, bool only_mod) {
  const std::vector<TPak*> layers = game_layers(only_mod);
  if (first_holding(layers, lower(name)) != nullptr) return true;
  // A written file belongs to no mod layer, so a mod-only question ends here.
  if (only_mod) return false;
  const std::string written = written_file(name);
  return !written.empty() && first_holding(layers, written) != nullptr;
}

TMemBlock GamePakGetMemAndReadFile_WE(std::string_view name) {
  // The size is dropped, so a caller of this variant can't tell a missing file from an unreadable
  // one; GamePakGetMemAndReadFile_RS reports the difference.
  int32_t size;
  return read_first(game_layers(false), name, size);
}

TMemBlock GamePakGetMemAndReadFile_RS(std::string_view name, int32_t& size) {
  return read_first(game_layers(false), name, size);
}

TMemBlock GamePakGetMemAndReadFile(std::string_view name) {
  int32_t size;
  return read_first(game_layers(false), name, size);
}

std::string GamePakGetAbsoluteName(std::string_view name) {
  if (TPak* p = first_holding(game_layers(false), std::string(name))) return p->GetAbsoluteName(name);
  // With the editor on, a name no layer holds still gets a full path, which lets new files be
  // created. The mod's copy is chosen only when it is already on disk; otherwise the path points
  // into the game folder, whether or not a file is there.
  if (UseEditor && (name.starts_with("Missions") || lower(name).starts_with("groundbi"))) {
    std::string in_mod = PakExeDir + "mods\\" + ModDir + "\\" + std::string(name);
    if (Editor_Dir && FileExistsOnDisk(in_mod)) return in_mod;
    return PakExeDir + std::string(name);
  }
  return std::string(name);
}

void GamePakAssignTextFile(TextFile& f, std::string_view name) {
  const std::vector<TPak*> layers = game_layers(false);
  // l holds the name under which the layer was found, first the lower-case one and then the full
  // path of a written file, and that same name must go to AssignTextFile.
  std::string l = lower(name);
  TPak* p = first_holding(layers, l);
  if (p == nullptr) {
    l = written_file(name);
    if (!l.empty()) p = first_holding(layers, l);
  }
  if (p != nullptr)
    p->AssignTextFile(f, l);
  else
    unassign(f);
}

void GamePakLoadBitmap(TBitmapTarget& bitmap, std::string_view name) {
  // When no layer holds the name, the bitmap stays as it was and the caller is not told.
  if (TPak* p = first_holding(game_layers(false), std::string(name))) p->LoadBitmap(bitmap, name);
}

std::string GamePakLocalize(std::string_view name, bool only_mod) {
  // The layer is chosen by its language variant, not by the plain file, so a lower layer with a
  // translation is used even if a higher one holds the untranslated file.
  for (TPak* p : game_layers(only_mod))
    if (has_variant(*p, name)) return p->Localize(name);
  return std::string(name);
}

void GamePakMakeDirList(std::string_view DestDir, std::string_view FileMask,
                        std::string_view DirMask, const std::vector<std::string>* DisallowList,
                        const std::vector<std::string>* AllowList, std::unique_ptr<TFileList>& FL) {
  bool first = true;
  for (TPak* p : game_layers(false)) {
    // The first flag is true for one layer only, and the others are called with false on the same
    // list. The allow list is passed ahead of the disallow list, the reverse of this function's
    // own parameters; both have the same type, so the compiler would not notice a swap.
    p->MakeDirList(DestDir, FileMask, DirMask, FL, first, AllowList, DisallowList);
    first = false;
  }
  // Without any layer the caller still receives an empty list instead of a null pointer or an old
  // result.
  if (first) FL = std::make_unique<TFileList>();
}

// ---- Sounds and faces --------------------------------------------------------------

bool DoesSoundPakFileExist(std::string_view name, bool only_mod) {
  return first_holding(sound_layers(only_mod), lower(name)) != nullptr;
}

TMemBlock SoundPakGetMemAndReadFile_RS(std::string_view name, int32_t& size) {
  return read_first(sound_layers(false), name, size);
}

bool DoesFacePakFileExist(std::string_view name) {
  return first_holding(face_layers(), std::string(name)) != nullptr;
}

TMemBlock FacePakGetMemAndReadFile_WE(std::string_view name) {
  int32_t size;
  return read_first(face_layers(), name, size);
}

void FacePakAssignTextFile(TextFile& f, std::string_view name) {
  if (TPak* p = first_holding(face_layers(), std::string(name)))
    p->AssignTextFile(f, name);
  else
    unassign(f);
}

// ---- Small utilities ----------------------------------------------------------------

void Pip() {
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

int32_t min3(int32_t a, int32_t b, int32_t c) { return std::min({a, b, c}); }
int32_t max3(int32_t a, int32_t b, int32_t c) { return std::max({a, b, c}); }
// Clears in a the bits that are set in b, which is not a logical NAND: nand(7, 2) is 5.
uint8_t nand(uint8_t a, uint8_t b) { return uint8_t(a & ~b); }
int32_t BoolToInt(bool value) { return value ? 1 : 0; }

void (*CAL_Proc)(const std::string& text) = nullptr;

void ConsoleAddLine(const std::string& text) {
  // Without a hook the line is dropped.
  if (CAL_Proc) CAL_Proc(text);
}

std::string BytesToString(uint32_t count) {
  static const char* const kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB"};
  // Tries the largest unit first and takes the first whose quotient is above 1. The test is
  // strict: 1536 gives 1.50KiB, but exactly 1024 gives 1024B and 1048576 gives 1024.00KiB. A
  // 32-bit count never gets past GiB.
  for (int unit = 5; unit >= 1; --unit) {
    double q = double(count);
    for (int i = 0; i < unit; ++i) q /= 1024.0;
    if (q > 1.0) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.2f", q);
      return std::string(buf) + kUnits[unit - 1];
    }
  }
  return std::to_string(count) + "B";
}

std::string TM::Text(uint64_t allocated, uint64_t overhead) {
  // Counts above 4 GiB wrap, as BytesToString takes 32 bits.
  return " MA: " + BytesToString(uint32_t(allocated)) + " MO: " + BytesToString(uint32_t(overhead));
}

std::string TM::GetAlocated() const {
  const platform::HeapFacts heap = platform::heap_facts();
  return Text(heap.allocated, heap.overhead);
}

void Promaz_Soubory(std::string_view folder) {
  std::error_code ec;
  // All errors are swallowed: a missing folder ends the loop at once, and a file that can't be
  // removed is skipped.
  for (fs::directory_iterator it(PakHostPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (!it->is_directory(e2)) fs::remove(it->path(), e2);
  }
}

void Promaz_Pod_Adresare(std::string_view folder) {
  std::string host = PakHostPath(folder);
  std::error_code ec;
  std::vector<fs::path> subdirs;
  for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    // Subfolders are collected before anything is deleted, so the iteration never runs over a
    // changing folder. Links to directories are left out, otherwise the recursion would empty
    // folders outside this tree.
    if (it->is_directory(e2) && !it->is_symlink(e2)) subdirs.push_back(it->path());
  }
  for (const fs::path& d : subdirs) Promaz_Pod_Adresare(PakGamePath(d.string()));
  Promaz_Soubory(folder);
  // Removes only an empty folder, so it has to come after the subfolders and files; if something
  // is left, the folder stays and no error is reported.
  fs::remove(host, ec);
}

// ---- Wide texts and files --------------------------------------------------------------

std::u16string WideTrimLeft(std::u16string_view s) {
  // Everything up to code 32 is trimmed, control characters included, but not wider blanks such as
  // the no-break space.
  size_t i = 0;
  while (i < s.size() && s[i] <= 32) ++i;
  return std::u16string(s.substr(i));
}

std::u16string WideTrimRight(std::u16string_view s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] <= 32) --n;
  return std::u16string(s.substr(0, n));
}

std::u16string WideTrim(std::u16string_view s) { return WideTrimLeft(WideTrimRight(s)); }

bool WideIsPathDelimiter(std::u16string_view s, int32_t index) {
  // The index counts from 1, so index 2 of a\b is the backslash; 0 and values past the end give
  // false.
  return index >= 1 && size_t(index) <= s.size() && s[size_t(index) - 1] == u'\\';
}

std::u16string WideExcludeTrailingBackslash(std::u16string_view s) {
  if (!s.empty() && s.back() == u'\\') s.remove_suffix(1);
  return std::u16string(s);
}

int32_t WideFileGetAttr(std::u16string_view name) {
  if (name.empty()) return -1;
  std::string host = platform::host_path(utf16_to_utf8(name));
  std::error_code ec;
  fs::file_status st = fs::status(host, ec);
  if (ec || !fs::exists(st)) return -1;
  // The attribute bits are put together from what the host knows: type, owner write permission and
  // a leading dot for hidden.
  int32_t attr = fs::is_directory(st) ? faDirectory : faArchive;
  if ((st.permissions() & fs::perms::owner_write) == fs::perms::none) attr |= faReadOnly;
  std::string leaf = fs::path(host).filename().string();
  if (!leaf.empty() && leaf[0] == '.') attr |= faHidden;
  return attr;
}

bool WideDirectoryExists(std::u16string_view name) {
  int32_t a = WideFileGetAttr(name);
  // -1 has every bit set, the directory bit too, so a missing name must be ruled out before the
  // bit test.
  return a != -1 && (a & faDirectory) != 0;
}

int32_t WideLastDelimiter(std::u16string_view delimiters, std::u16string_view s) {
  // The result counts from 1, with 0 for none, and so doubles as the length of the prefix up to
  // and including the delimiter. WideExtractFilePath relies on this: C:\a\b.txt gives 5 and thus
  // C:\a\.
  for (size_t i = s.size(); i > 0; --i)
    if (delimiters.find(s[i - 1]) != std::u16string_view::npos) return int32_t(i);
  return 0;
}

std::u16string WideExtractFilePath(std::u16string_view name) {
  return std::u16string(name.substr(0, size_t(WideLastDelimiter(u"\\:", name))));
}

bool WideForceDirectories(std::u16string_view dir) {
  if (dir.empty()) throw Exception("ForceDirectories failed");
  std::u16string d = WideExcludeTrailingBackslash(dir);
  // Names shorter than three characters, such as C:, count as existing, which also ends the
  // recursion at the drive.
  if (d.size() < 3 || WideDirectoryExists(d)) return true;
  std::u16string parent = WideExcludeTrailingBackslash(WideExtractFilePath(d));
  // Parents are made first because create_directory makes one level only. The result of the inner
  // call is ignored, as a missing parent makes the creation below fail anyway.
  if (!parent.empty() && parent != d) WideForceDirectories(parent);
  std::error_code ec;
  return fs::create_directory(platform::host_path(utf16_to_utf8(d)), ec) && !ec;
}

char16_t* WStrLCopy(char16_t* dest, const char16_t* source, size_t max_len) {
  size_t i = 0;
  for (; i < max_len && source[i]; ++i) dest[i] = source[i];
  // The terminator comes on top of max_len, so dest needs room for max_len + 1 units: a limit of 3
  // on abcdef writes abc and a zero.
  dest[i] = 0;
  return dest;
}

char16_t* WStrPLCopy(char16_t* dest, std::u16string_view source, size_t max_len) {
  size_t n = std::min(max_len, source.size());
  std::copy_n(source.data(), n, dest);
  dest[n] = 0;
  return dest;
}

char16_t* WStrPCopy(char16_t* dest, std::string_view source) {
  std::u16string w = cp1252_to_utf16(source);
  // There is no limit here; dest must hold the whole converted text and its terminator.
  std::copy(w.begin(), w.end(), dest);
  dest[w.size()] = 0;
  return dest;
}

namespace {

int32_t next_found(TSearchRecW& f) {
  if (f.Next >= f.Found.size()) return 18;
  const TFileInfoW& e = f.Found[f.Next++];
  f.Name = e.Name;
  f.Time = e.Time;
  f.Size = e.Size;
  // Mask holds the folder part, not the pattern, and keeps its trailing delimiter so that the name
  // can be appended directly. Attributes are looked up only now, so a file deleted since the
  // search began gets -1.
  std::u16string full = f.Mask + e.Name;
  f.Attr = WideFileGetAttr(full);
  return 0;
}

}  // namespace

int32_t WideFindFirst(std::u16string_view path, int32_t attr, TSearchRecW& f) {
  f = TSearchRecW{};
  std::u16string folder = WideExtractFilePath(path);
  std::u16string mask(path.substr(folder.size()));
  // Keeps the special attributes the caller did not ask for. Ordinary files are always listed,
  // folders and dot names only when their bit is in attr.
  f.ExcludeAttr = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
  f.Mask = folder;
  if (!folder.empty() && !WideDirectoryExists(folder)) return 3;
  std::u16string dir = folder.empty() ? u"." : folder;

  std::unique_ptr<TFileListW> dirs, files;
  // Folders and files come from separate calls, with the pattern given once as folder mask and
  // once as file mask. The whole result is gathered here, and WideFindNext merely steps through
  // it.
  if ((f.ExcludeAttr & faDirectory) == 0) WideMakeDirList(dir, u"", mask, dirs, true, nullptr, nullptr);
  WideMakeDirList(dir, mask, u"", files, true, nullptr, nullptr);
  auto take = [&](const std::unique_ptr<TFileListW>& l) {
    if (!l) return;
    for (const TFileInfoW& e : l->Items) {
      bool hidden = !e.Name.empty() && e.Name[0] == u'.';
      if (hidden && (f.ExcludeAttr & faHidden)) continue;
      f.Found.push_back(e);
    }
  };
  take(dirs);
  take(files);
  // Folders and files are merged into one order by name, ignoring case. The stable sort keeps
  // names that differ only in case in the order they were taken, folders first.
  std::stable_sort(f.Found.begin(), f.Found.end(), [](const TFileInfoW& a, const TFileInfoW& b) {
    return compare_nocase(a.Name, b.Name) < 0;
  });
  int32_t r = next_found(f);
  if (r != 0) {
    WideFindClose(f);
    return 2;
  }
  f.FindHandle = 1;
  return 0;
}

int32_t WideFindNext(TSearchRecW& f) { return next_found(f); }

void WideFindClose(TSearchRecW& f) {
  f.Found.clear();
  f.Next = 0;
  f.FindHandle = 0;
}

bool IsWideCharSpace(char16_t c) {
  return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

bool IsWideCharPunct(char16_t c) {
  if (c < 0x80)
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
  // The excluded codes within this range are ordinal signs, superscript digits, the micro sign and
  // fractions, which are not punctuation.
  return (c >= 0xA1 && c <= 0xBF && c != 0xAA && c != 0xB2 && c != 0xB3 && c != 0xB5 &&
          c != 0xB9 && c != 0xBA && c != 0xBC && c != 0xBD && c != 0xBE) ||
         c == 0xD7 || c == 0xF7 || (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) ||
         (c >= 0x20A0 && c <= 0x20CF) || (c >= 0x3001 && c <= 0x3003) ||
         (c >= 0x3008 && c <= 0x3011) || (c >= 0xFF01 && c <= 0xFF0F);
}

bool IsWideCharMappableToAnsi(char16_t c) {
  // A failed conversion is recognised by the result ?, so a real question mark has to be accepted
  // beforehand.
  if (c == u'?') return true;
  return utf16_to_cp1252(std::u16string(1, c)) != "?";
}

bool WideCharType(char16_t c, uint16_t kind) {
  bool is_alpha = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                  (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x3FF) ||
                  (c >= 0x400 && c <= 0x52F);
  // A letter that to_upper_wide leaves unchanged counts as upper case, even if it has no case at
  // all.
  bool is_upper = is_alpha && to_upper_wide(c) == c;
  bool is_lower = is_alpha && to_upper_wide(c) != c;
  uint16_t t = 0;
  if (is_upper) t |= C1_UPPER;
  if (is_lower) t |= C1_LOWER;
  if (c >= u'0' && c <= u'9') t |= C1_DIGIT;
  if (IsWideCharSpace(c)) t |= C1_SPACE;
  if (IsWideCharPunct(c)) t |= C1_PUNCT;
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) t |= C1_CNTRL;
  if (c == u' ' || c == u'\t' || c == 0xA0) t |= C1_BLANK;
  if (is_alpha) t |= C1_ALPHA;
  // One character can carry several classes, a tab for example space, control and blank; a single
  // match with kind is enough.
  return (t & kind) != 0;
}

std::u16string Tnt_WideUpperCase(std::u16string_view s) { return upper(s); }

char16_t TntWideLastChar(std::u16string_view s) { return s.empty() ? 0 : s.back(); }

std::u16string WideStringReplace(std::u16string_view s, std::u16string_view old_pattern,
                                 std::u16string_view new_pattern, int32_t flags, bool whole_words) {
  // An empty pattern would match at every position without moving forward, so the loop would never
  // end.
  if (old_pattern.empty()) return std::u16string(s);
  const bool ignore_case = (flags & rfIgnoreCase) != 0;
  // The search runs on upper-cased copies while the output is cut from s, which keeps the original
  // spelling. The offsets are shared, so upper must not change the length of a text.
  std::u16string search_text = ignore_case ? upper(s) : std::u16string(s);
  std::u16string search_old = ignore_case ? upper(old_pattern) : std::u16string(old_pattern);
  auto separator = [](char16_t c) { return c == 0 || c == u' ' || IsWideCharSpace(c) || IsWideCharPunct(c); };

  std::u16string out;
  size_t pos = 0;
  while (pos <= s.size()) {
    size_t hit = search_text.find(search_old, pos);
    if (hit == std::u16string::npos) break;
    out.append(s.substr(pos, hit - pos));
    size_t end = hit + old_pattern.size();
    if (whole_words) {
      char16_t before = out.empty() ? 0 : out.back();
      char16_t after = end < s.size() ? s[end] : 0;
      // Both neighbours must be separators, and the start and end of the text count as such
      // through the 0. Replacing cat by dog as a whole word in "cat concat" gives "dog concat".
      if (!separator(before) || !separator(after)) {
        out.append(s.substr(hit, old_pattern.size()));
        pos = end;
        // A rejected match is copied unchanged and skips the rfReplaceAll test, so it does not use
        // up the one replacement made without that flag.
        continue;
      }
    }
    out.append(new_pattern);
    pos = end;
    if ((flags & rfReplaceAll) == 0) break;
  }
  if (pos < s.size()) out.append(s.substr(pos));
  return out;
}

}  // namespace foundation
