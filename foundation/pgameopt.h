// The options tree (module PGameOpt).
//
// User options that survive a restart and belong in no settings file are
// named text values under keys "Software\Brenn\<sub key>".  TRegTree reads
// and writes the values of one key; the program holds three of them:
// CommonOpt ("Zarnfall", the installation's options), GameOpt ("Zarnfall\"
// + profile path, the current profile's, foundation/pglobal.h) and EditorOpt
// ("Editor", the mission editor's, foundation/global.h).
//
// The keys live in text files, one per key tree: everything under
// "Software\Brenn\Zarnfall" in <config>/zarnfall/Zarnfall.reg, everything
// under "Software\Brenn\Editor" in Editor.reg, where <config> is
// $XDG_CONFIG_HOME or ~/.config.  A file holds key sections and quoted
// value lines:
//
//     [Software\Brenn\Zarnfall]
//     "DisableSounds"="0"
//     "normal\\profile"="Player"
//
//     [Software\Brenn\Zarnfall\normal\Player]
//     "Gamma"="0"
//
// Texts are UTF-8 in the file; inside quotes '\' and '"' are escaped with
// '\', control characters (and UTF-16 halves without a partner) are written
// as \uXXXX.  Key paths and value names compare without regard to case, as
// the registry's do.  Values are held as UTF-16, as the registry holds
// REG_SZ data: 8-bit texts are converted from and to Windows-1252.
//
// Every read takes the file as it is on disk (a write by any instance, or by
// another process, is seen by the next read); every write rewrites the file
// through a temporary file and a rename.  Nothing is reported: a missing,
// empty or damaged file reads as holding no values, a line that cannot be
// read is skipped, and writes that fail are dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace foundation {

// The open key: 0 when opening failed.
using TRegKey = std::uint32_t;

class TRegTree {
 public:
  TRegTree() = default;
  ~TRegTree();
  TRegTree(const TRegTree&) = delete;
  TRegTree& operator=(const TRegTree&) = delete;

  // A text of at most 250 bytes (wide: 125 characters) up to its first zero
  // character; the default when the value is missing, longer, or the key is
  // not open.
  std::string ReadString(std::string_view name, std::string_view def) const;
  std::u16string ReadWideString(std::string_view name, std::u16string_view def) const;
  // True exactly when the text is "1".
  bool ReadBool(std::string_view name, bool def) const;
  // The decimal number, or the default when the text is not one.
  std::int32_t ReadInt(std::string_view name, std::int32_t def) const;

  void WriteString(std::string_view name, std::string_view value);
  void WriteWideString(std::string_view name, std::u16string_view value);
  void WriteBool(std::string_view name, bool value);    // "1" or "0"
  void WriteInt(std::string_view name, std::int32_t value);

  TRegKey RegKey = 0;
  std::u16string LastKey;  // "Software\Brenn\" + SubKey
  std::u16string SubKey;

 private:
  friend void InitRegTree(std::unique_ptr<TRegTree>& tree, std::u16string_view sub_key);
  bool query(std::string_view name, std::u16string& out) const;
  void set(std::string_view name, std::u16string_view value);

  std::string file_;   // host path of the key tree's file
};

// Makes a TRegTree on "Software\Brenn\" + sub_key, creating the key when it
// does not exist, and stores it in the variable (freeing one already there).
void InitRegTree(std::unique_ptr<TRegTree>& tree, std::u16string_view sub_key);

// The options of the installation: sub key "Zarnfall".
extern std::unique_ptr<TRegTree> CommonOpt;

// Read limits of a text value.
inline constexpr std::size_t kRegReadLimitBytes = 250;
inline constexpr std::size_t kRegReadLimitWide = 125;

// Module start (creates CommonOpt) and end (frees it).
void PGameOptInit();
void PGameOptDone();

// The host path of the file that holds the key tree of a sub key (tests).
std::string RegTreeFile(std::u16string_view sub_key);

// ---- The file form ----------------------------------------------------------------

struct TRegFileValue {
  std::u16string name;   // as first written
  std::u16string data;
};

struct TRegFileKey {
  std::u16string path;   // as first written
  std::map<std::u16string, TRegFileValue> values;   // by upper-case name
};

using TRegFileModel = std::map<std::u16string, TRegFileKey>;   // by upper-case path

// The keys and values of a key tree file's text; damaged counts the lines
// skipped.  RegTreeText writes a model as the file of the tree "Software\Brenn\"
// + tree, which ParseRegTreeText reads back unchanged.
TRegFileModel ParseRegTreeText(std::string_view text, std::size_t& damaged);
std::string RegTreeText(const TRegFileModel& model, std::u16string_view tree);

}  // namespace foundation
