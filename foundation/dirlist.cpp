/*
 * Builds file lists from two sources, folders on disk and the name table of an archive layer. The
 * disk path reads a folder once through scan_folder and filters the entries by wildcard and by
 * DisallowName. The layer path selects names from Files with TMaska and the same DisallowName,
 * then lays the disk listing over the result. The two matchers differ on some names, so one mask
 * can select a name on disk and pass over the same name in an archive.
 */
#include "foundation/dirlist.h"

#include "foundation/exception.h"
#include "foundation/kqp.h"
#include "foundation/pak.h"
#include "foundation/text.h"
#include "platform/fs.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <system_error>

namespace foundation {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void index_error(int32_t index) {
  throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

// The two overloads let the glob template below serve both 8-bit and UTF-16 names.
char fold(char c) { return to_upper_1252(c); }
char16_t fold(char16_t c) { return to_upper_wide(c); }

// '*' and '?' with backtracking on folded characters.
template <class Ch>
bool glob(std::basic_string_view<Ch> m, std::basic_string_view<Ch> n) {
  // star is the place of the last '*' seen in the mask, and back is where the name resumes after
  // the run that '*' covers.
  size_t mi = 0, ni = 0, star = std::basic_string_view<Ch>::npos, back = 0;
  while (ni < n.size()) {
    if (mi < m.size() && m[mi] == Ch('*')) {
      star = mi++;
      back = ni;
    } else if (mi < m.size() && (m[mi] == Ch('?') || fold(m[mi]) == fold(n[ni]))) {
      ++mi;
      ++ni;
    } else if (star != std::basic_string_view<Ch>::npos) {
      // Lets the last '*' swallow one more character and tries again. With "*.TXT" on "A.TXT.TXT"
      // the mask is used up at the first ".TXT" while name characters remain, and the retries
      // reach the second one.
      mi = star + 1;
      ni = ++back;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == Ch('*')) ++mi;
  return mi == m.size();
}

template <class Ch>
bool disk_match(std::basic_string_view<Ch> m, std::basic_string_view<Ch> n) {
  // An empty mask selects nothing, so a caller can pass one to leave out the folders or the files.
  if (m.empty()) return false;
  if (glob(m, n)) return true;
  // Only names without a point get the second try: "README" fails "*.*" for want of a '.', then
  // matches the "*" left after cutting ".*".
  if (n.find(Ch('.')) != std::basic_string_view<Ch>::npos) return false;
  // A name without an extension also matches "x.*" and "x.".
  if (m.size() >= 2 && m[m.size() - 2] == Ch('.') && m.back() == Ch('*'))
    return glob(m.substr(0, m.size() - 2), n);
  if (m.back() == Ch('.')) return glob(m.substr(0, m.size() - 1), n);
  return false;
}

// Holds the name in both forms, so that the 8-bit and the wide listing share one scan; the allow
// and disallow lists are compared with name8.
struct DiskEntry {
  std::string name8;
  std::u16string name16;
  bool dir = false;
  uint32_t time = 0;
  uint32_t size = 0;
};

// The folder's sub-folders and regular files, in name order.
std::vector<DiskEntry> scan_folder(const std::string& host_dir) {
  std::vector<DiskEntry> out;
  std::error_code ec;
  fs::directory_iterator it(host_dir, ec), end;
  // A folder that is missing or cannot be opened gives an empty list, not an error.
  if (ec) return out;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::directory_entry& e = *it;
    std::error_code e2;
    DiskEntry d;
    d.dir = e.is_directory(e2);
    // Leaves out whatever is neither a folder nor a regular file, and entries whose type cannot be
    // read.
    if (!d.dir && !e.is_regular_file(e2)) continue;
    std::string utf8 = e.path().filename().string();
    d.name8 = utf8_to_cp1252(utf8);
    d.name16 = utf8_to_utf16(utf8);
    if (!d.dir) {
      uintmax_t sz = e.file_size(e2);
      // The size field has 32 bits, so larger files are listed with the greatest value it holds;
      // an unreadable size is listed as 0.
      d.size = e2 ? 0 : uint32_t(std::min<uintmax_t>(sz, UINT32_MAX));
    }
    auto ft = e.last_write_time(e2);
    if (!e2) {
      auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
          std::chrono::file_clock::to_sys(ft));
      d.time = DosDateTime(std::chrono::system_clock::to_time_t(sys));
    }
    out.push_back(std::move(d));
  }
  // Names that differ only in letter case can coexist on some file systems. The plain comparison
  // breaks that tie, as std::sort alone promises no order for equal items.
  std::sort(out.begin(), out.end(), [](const DiskEntry& a, const DiskEntry& b) {
    int c = compare_nocase(a.name16, b.name16);
    return c != 0 ? c < 0 : a.name16 < b.name16;
  });
  return out;
}

std::string lower_az(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return out;
}

}  // namespace

// ---- Lists ----------------------------------------------------------------------

const TFileInfo& TFileList::GetItem(int32_t index) const {
  // The negative test must come before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= Count()) index_error(index);
  return Items[size_t(index)];
}

TFileInfo& TFileList::GetItem(int32_t index) {
  if (index < 0 || index >= Count()) index_error(index);
  return Items[size_t(index)];
}

int32_t TFileList::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < Items.size(); ++i)
    if (equals_nocase(Items[i].Name, name)) return int32_t(i);
  return -1;
}

const TFileInfoW& TFileListW::GetItem(int32_t index) const {
  if (index < 0 || index >= Count()) index_error(index);
  return Items[size_t(index)];
}

const std::string& TFileListW::GetString(int32_t index) const {
  if (index < 0 || index >= Count()) index_error(index);
  return Strings[size_t(index)];
}

void TFileListW::Add(TFileInfoW info) {
  // Strings and Items run in parallel under one index. The 8-bit name has to be made first,
  // because the next line moves info away.
  Strings.push_back(utf16_to_cp1252(info.Name));
  Items.push_back(std::move(info));
}

int32_t TFileListW::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < Strings.size(); ++i)
    if (equals_nocase(Strings[i], name)) return int32_t(i);
  return -1;
}

// ---- Masks ----------------------------------------------------------------------

void TMaska::NovaMaska(std::string_view mask) {
  SubMasky.clear();
  // With no sub-masks left, Vyhovuje rejects every name.
  if (mask.empty()) return;
  size_t i = 0;
  while (true) {
    size_t j = mask.find(';', i);
    SubMasky.push_back(upper(mask.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i)));
    if (j == std::string_view::npos) break;
    i = j + 1;
  }
}

bool TMaska::Vyhovuje(std::string_view file_name) const {
  std::string n = upper(file_name);
  // The added point lets "*.*" accept "README". It also means that the plain mask "README" does
  // not match that name, which is compared as "README.".
  if (n.find('.') == std::string::npos) n += '.';
  for (const std::string& m : SubMasky)
    if (Obsahuje(n, m) != -1) return true;
  return false;
}

int32_t Obsahuje(std::string_view N, std::string_view M) {
  if (M.empty()) return -1;
  size_t np = 0, mi = 0;
  // Up to the first '*' the mask is tied to the start of the name, so each match starts at
  // position 1, the only positive result.
  while (mi < M.size() && M[mi] != '*') {
    if (np >= N.size()) return -1;
    if (M[mi] != '?' && M[mi] != N[np]) return -1;
    ++np;
    ++mi;
  }
  if (mi == M.size()) return np == N.size() ? 1 : -1;

  ++mi;  // past the first '*'
  while (true) {
    size_t next = M.find('*', mi);
    std::string_view frag = M.substr(mi, next == std::string_view::npos ? std::string_view::npos : next - mi);
    // An empty fragment comes from "**" or from a '*' at the end, and uses up no characters.
    if (!frag.empty()) {
      bool found = false;
      for (size_t p = np; p + frag.size() <= N.size(); ++p) {
        size_t k = 0;
        while (k < frag.size() && (frag[k] == '?' || frag[k] == N[p + k])) ++k;
        if (k == frag.size()) {
          // The search goes on behind this first hit and never returns to it.
          np = p + frag.size();
          found = true;
          break;
        }
      }
      if (!found) return -1;
    }
    if (next == std::string_view::npos) break;
    mi = next + 1;
  }
  // A mask that does not end in '*' must use up the whole name: for "*.TXT" on "A.TXT.TXT" the
  // fragment ends at 5 of 9 characters, so there is no match.
  if (M.back() != '*' && np != N.size()) return -1;
  return 1;
}

bool DiskMaskMatches(std::string_view mask, std::string_view name) { return disk_match(mask, name); }

bool DiskMaskMatches(std::u16string_view mask, std::u16string_view name) {
  return disk_match(mask, name);
}

bool DisallowName(std::string_view name, const std::vector<std::string>* AllowList,
                  const std::vector<std::string>* DisalowList) {
  std::string n = lower_az(name);
  if (AllowList) {
    for (const std::string& a : *AllowList)
      if (lower_az(a) == n) return false;
    // An allow list that is present but empty rejects every name, and the disallow list is not
    // consulted when an allow list is given.
    return true;
  }
  if (DisalowList) {
    for (const std::string& d : *DisalowList)
      if (lower_az(d) == n) return true;
  }
  return false;
}

bool FileInFileListExists(std::string_view name, const TFileList& FL) { return FL.IndexOf(name) >= 0; }

// ---- Disk listings -------------------------------------------------------------------

void MakeDirList(std::string_view DestDir, std::string_view FileMask, std::string_view DirMask,
                 std::unique_ptr<TFileList>& FL, bool Create,
                 const std::vector<std::string>* AllowList,
                 const std::vector<std::string>* DisalowList) {
  if (Create || !FL) FL = std::make_unique<TFileList>();
  std::vector<DiskEntry> entries = scan_folder(PakHostPath(AddBackSlash(DestDir)));
  // Two passes over the sorted entries put folders before files and keep the name order within
  // each group.
  for (int pass = 0; pass < 2; ++pass) {
    const bool dirs = pass == 0;
    std::string_view mask = dirs ? DirMask : FileMask;
    for (const DiskEntry& e : entries) {
      if (e.dir != dirs || !DiskMaskMatches(mask, e.name8)) continue;
      if (DisallowName(e.name8, AllowList, DisalowList)) continue;
      FL->Add(TFileInfo{e.name8, e.time, e.size});
    }
  }
}

void WideMakeDirList(std::u16string_view DestDir, std::u16string_view FileMask,
                     std::u16string_view DirMask, std::unique_ptr<TFileListW>& FL, bool Create,
                     const std::vector<std::string>* AllowList,
                     const std::vector<std::string>* DisalowList) {
  if (Create || !FL) FL = std::make_unique<TFileListW>();
  std::u16string dir(DestDir);
  if (dir.empty() || dir.back() != u'\\') dir += u'\\';
  std::vector<DiskEntry> entries = scan_folder(platform::host_path(utf16_to_utf8(dir)));
  for (int pass = 0; pass < 2; ++pass) {
    const bool dirs = pass == 0;
    std::u16string_view mask = dirs ? DirMask : FileMask;
    for (const DiskEntry& e : entries) {
      if (e.dir != dirs || !DiskMaskMatches(mask, e.name16)) continue;
      // The content lists hold 8-bit names, so the wide listing also filters by name8.
      if (DisallowName(e.name8, AllowList, DisalowList)) continue;
      FL->Add(TFileInfoW{e.name16, e.time, e.size});
    }
  }
}

// ---- Layer listings --------------------------------------------------------------------

void TPak::MakeDirList(std::string_view DestDir, std::string_view FileMask, std::string_view DirMask,
                       std::unique_ptr<TFileList>& FL, bool Create,
                       const std::vector<std::string>* AllowList,
                       const std::vector<std::string>* DisalowList) {
  // Stays null for a read-only layer, which skips the merge at the end.
  std::unique_ptr<TFileList> disk;
  if (!ReadOnly) {
    std::string abs = IsAbsoluteName(DestDir) ? std::string(DestDir) : GetAbsoluteName(DestDir);
    // Without sub-archives the disk listing is the whole answer and goes straight into FL, with
    // the disk mask rules applied.
    if (SubPaks.empty()) {
      foundation::MakeDirList(abs, FileMask, DirMask, FL, Create, AllowList, DisalowList);
      return;
    }
    foundation::MakeDirList(abs, FileMask, DirMask, disk, true, AllowList, DisalowList);
  }
  if (Create || !FL) FL = std::make_unique<TFileList>();

  TMaska mask(FileMask);
  std::string dir = AddBackSlash(DestDir);
  std::set<std::string, NoCaseLess> folders;
  // Visits just the names under the folder. This relies on Files keeping names with a common
  // prefix next to each other.
  for (auto it = Files.lower_bound(dir); it != Files.end() && starts_with_nocase(it->first, dir); ++it) {
    std::string_view rest = std::string_view(it->first).substr(dir.size());
    size_t sep = rest.find('\\');
    // A further backslash means the file lies deeper, so only its first folder is noted: under
    // "MAPS\" the name "MAPS\A\X.DAT" yields "A". The set keeps a folder with many files from
    // being listed repeatedly.
    if (sep != std::string_view::npos) {
      folders.emplace(rest.substr(0, sep));
      continue;
    }
    // FL may hold items from an earlier call when Create is false, and those win over archive
    // names.
    if (!mask.Vyhovuje(rest) || FileInFileListExists(rest, *FL) ||
        DisallowName(rest, AllowList, DisalowList))
      continue;
    FL->Add(TFileInfo{std::string(rest), it->second->Time, uint32_t(it->second->Size)});
  }

  // Folders follow the files here, unlike in a disk listing, since they are known only after the
  // walk over Files.
  if (!DirMask.empty()) {
    TMaska dmask(DirMask);
    for (const std::string& f : folders) {
      if (!dmask.Vyhovuje(f) || FileInFileListExists(f, *FL) || DisallowName(f, AllowList, DisalowList))
        continue;
      FL->Add(TFileInfo{f, 0, 0});
    }
  }

  if (disk) {
    for (const TFileInfo& d : disk->Items) {
      // The disk takes precedence: an entry with the same name replaces the listed item in its
      // place, and a new one goes to the end.
      int32_t i = FL->IndexOf(d.Name);
      if (i < 0)
        FL->Add(d);
      else
        FL->GetItem(i) = d;
    }
  }
}

}  // namespace foundation
