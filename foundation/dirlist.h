// Directory listings and name masks.
//
// One listing facility serves every module that lists files: the saves of
// a profile, the maps of the menus, fonts, explosion sounds, the profiles.
// A listing of a disk folder gives its sub-folders that match the folder
// mask first, then its files that match the file mask; a listing of an
// archive layer (TPak::MakeDirList, foundation/pak.h) gives what the layer's
// name table holds under a folder name.  The allow and disallow lists of
// the mod's content lists filter both.
//
// Disk masks follow the usual wildcard rules of the game's file system:
// '*' any run, '?' one character, letter case ignored, "*.*" and "*" every
// name, a trailing ".*" or "." also names without an extension.  Disk
// folders are enumerated in name order (letter case ignored), so listings
// are the same on every machine.
//
// Archive listings use the archive module's own matcher TMaska, which is
// stricter: sub-masks split at ';', compared in capitals, a '.' appended to
// a name without one, and fragments after a '*' taken at their first
// occurrence without backtracking (*.TXT does not match A.TXT.TXT).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

struct TFileInfo {
  std::string Name;   // the bare name, without folder
  uint32_t Time = 0;  // packed DOS date and time; 0 for an archive folder
  uint32_t Size = 0;
};

struct TFileInfoW {
  std::u16string Name;
  uint32_t Time = 0;
  uint32_t Size = 0;
};

// The listed items in the order they were added.
class TFileList {
 public:
  int32_t Count() const { return int32_t(Items.size()); }
  const TFileInfo& GetItem(int32_t index) const;
  TFileInfo& GetItem(int32_t index);
  void Add(TFileInfo info) { Items.push_back(std::move(info)); }
  // Index of an item of that name (letter case ignored), -1 for none.
  int32_t IndexOf(std::string_view name) const;

  std::vector<TFileInfo> Items;
};

class TFileListW {
 public:
  int32_t Count() const { return int32_t(Items.size()); }
  const TFileInfoW& GetItem(int32_t index) const;
  // The item's name in the 8-bit code page.
  const std::string& GetString(int32_t index) const;
  void Add(TFileInfoW info);
  int32_t IndexOf(std::string_view name) const;

  std::vector<TFileInfoW> Items;
  std::vector<std::string> Strings;
};

// A compiled archive mask.
class TMaska {
 public:
  TMaska() = default;
  explicit TMaska(std::string_view mask) { NovaMaska(mask); }
  void NovaMaska(std::string_view mask);
  bool Vyhovuje(std::string_view file_name) const;

  std::vector<std::string> SubMasky;  // in capitals
};

// The matcher of one sub-mask on a name (both in capitals): the position
// (from 1) where the match starts, -1 for none.
int32_t Obsahuje(std::string_view name, std::string_view mask);

// Wildcard match of a disk mask (letter case ignored).
bool DiskMaskMatches(std::string_view mask, std::string_view name);
bool DiskMaskMatches(std::u16string_view mask, std::u16string_view name);

// Whether the lists reject a name: with an allow list, every name not on
// it; else with a disallow list, the names on it.  Whole names, A-Z folded.
bool DisallowName(std::string_view name, const std::vector<std::string>* AllowList,
                  const std::vector<std::string>* DisalowList);

bool FileInFileListExists(std::string_view name, const TFileList& FL);

// Lists a disk folder (game path): folders matching DirMask, then files
// matching FileMask.  Create makes a new list in FL; otherwise the items are
// appended (FL is made when it has no list).
void MakeDirList(std::string_view DestDir, std::string_view FileMask, std::string_view DirMask,
                 std::unique_ptr<TFileList>& FL, bool Create,
                 const std::vector<std::string>* AllowList,
                 const std::vector<std::string>* DisalowList);

void WideMakeDirList(std::u16string_view DestDir, std::u16string_view FileMask,
                     std::u16string_view DirMask, std::unique_ptr<TFileListW>& FL, bool Create,
                     const std::vector<std::string>* AllowList,
                     const std::vector<std::string>* DisalowList);

}  // namespace foundation
