// The lookup helpers of the archive layers and small utilities (modules
// Global and GlobalDec).
//
// Game data can come from several layers at once.  The helpers here are the
// one place where the rest of the program asks for a data file: each walks
// its layers in a fixed order and uses the first one that holds the name.
//
//   game files   GamePak_Dir (mod), CommunityMapPak, Editor_Dir (mission
//                editor only, UseEditor), GamePak
//   sounds       SoundPak_Dir (mod), SoundPak
//   faces        GamePak_Dir (mod), FacePak
//
// The existence tests and the text-file binding of game files lower-case the
// name first; a name below Missions\ that no layer holds is looked for in the
// game folder on disk, where the writers put it.  The readers ask each layer to read and go on to the next one
// when it gives none.  With "only mod", the existence test and the language
// variant ask the mod and community-map layers alone.  GamePakMakeDirList
// lets every present layer add to one list.
#pragma once

#include "foundation/dirlist.h"
#include "foundation/pak.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// The sound layers, made by the sound system's start-up: the main sound
// archives and the mod's sound archive or folder, and their twins that the
// sound-effect thread alone reads.
extern std::unique_ptr<TPak> SoundPak;
extern std::unique_ptr<TPak> SoundPak_Dir;
extern std::unique_ptr<TPak> SoundPak2;
extern std::unique_ptr<TPak> SoundPak_Dir2;

using TMemBlock = std::optional<std::vector<uint8_t>>;

// ---- Game files ---------------------------------------------------------------

bool DoesGamePakFileExist(std::string_view name, bool only_mod = false);
TMemBlock GamePakGetMemAndReadFile_WE(std::string_view name);
// size: the decoded length; 0 when no layer holds it; -1 when a layer holds
// it but could not read it.
TMemBlock GamePakGetMemAndReadFile_RS(std::string_view name, int32_t& size);
TMemBlock GamePakGetMemAndReadFile(std::string_view name);
// The holding layer's full name of the file; the name itself when no layer
// holds it (in the mission editor, "Missions..." and "groundbi..." names
// point into the mod's folder or the game folder).
std::string GamePakGetAbsoluteName(std::string_view name);
// Binds the text file to the first layer's entry; unassigned when no layer
// holds the name.
void GamePakAssignTextFile(TextFile& f, std::string_view name);
void GamePakLoadBitmap(TBitmapTarget& bitmap, std::string_view name);
// The language variant of the first layer that holds one, else the name.
std::string GamePakLocalize(std::string_view name, bool only_mod = false);
// Every present layer adds the names under DestDir to FL (the first one
// makes a new list).  Note the order of the two lists.
void GamePakMakeDirList(std::string_view DestDir, std::string_view FileMask,
                        std::string_view DirMask, const std::vector<std::string>* DisallowList,
                        const std::vector<std::string>* AllowList, std::unique_ptr<TFileList>& FL);

// ---- Sounds and faces --------------------------------------------------------------

bool DoesSoundPakFileExist(std::string_view name, bool only_mod = false);
TMemBlock SoundPakGetMemAndReadFile_RS(std::string_view name, int32_t& size);
bool DoesFacePakFileExist(std::string_view name);
TMemBlock FacePakGetMemAndReadFile_WE(std::string_view name);
void FacePakAssignTextFile(TextFile& f, std::string_view name);

// ---- Small utilities ----------------------------------------------------------------

void Pip();                                   // the terminal bell
int32_t min3(int32_t a, int32_t b, int32_t c);
int32_t max3(int32_t a, int32_t b, int32_t c);
uint8_t nand(uint8_t a, uint8_t b);           // the bits of a that are not in b
int32_t BoolToInt(bool value);

// The console function; the game client sets none.
extern void (*CAL_Proc)(const std::string& text);
void ConsoleAddLine(const std::string& text);

// "1024B", "1.00KiB", "1.50MiB" ...: the largest unit whose quotient is
// above 1, with two decimals.
std::string BytesToString(uint32_t count);

// The memory statistics object (Mem, foundation/global.h).
class TM {
 public:
  // " MA: " + the allocated bytes + " MO: " + the allocator's overhead,
  // both through BytesToString.
  std::string GetAlocated() const;
  static std::string Text(uint64_t allocated, uint64_t overhead);
};

// Deletes the files of a folder (game path), not its sub-folders.
void Promaz_Soubory(std::string_view folder);
// Deletes a folder with everything in it; failures are ignored.
void Promaz_Pod_Adresare(std::string_view folder);

// ---- Wide texts and files --------------------------------------------------------------

std::u16string WideTrimLeft(std::u16string_view s);
std::u16string WideTrimRight(std::u16string_view s);
std::u16string WideTrim(std::u16string_view s);
// index from 1.
bool WideIsPathDelimiter(std::u16string_view s, int32_t index);
std::u16string WideExcludeTrailingBackslash(std::u16string_view s);

constexpr int32_t faReadOnly = 0x01, faHidden = 0x02, faSysFile = 0x04, faVolumeID = 0x08,
                  faDirectory = 0x10, faArchive = 0x20, faAnyFile = 0x3F;
// faDirectory or faArchive (plus faReadOnly for a file the user cannot
// write, faHidden for a name that begins with '.'), -1 when it does not exist.
int32_t WideFileGetAttr(std::u16string_view name);
bool WideDirectoryExists(std::u16string_view name);
// From 1; 0 when no character of the text is one of the delimiters.
int32_t WideLastDelimiter(std::u16string_view delimiters, std::u16string_view s);
std::u16string WideExtractFilePath(std::u16string_view name);
// Raises "ForceDirectories failed" for an empty name.
bool WideForceDirectories(std::u16string_view dir);

// Copy at most max_len characters and a terminating zero; dest must hold
// max_len + 1 characters.
char16_t* WStrLCopy(char16_t* dest, const char16_t* source, size_t max_len);
char16_t* WStrPLCopy(char16_t* dest, std::u16string_view source, size_t max_len);
char16_t* WStrPCopy(char16_t* dest, std::string_view source);

struct TSearchRecW {
  uint32_t Time = 0;         // packed DOS date and time
  int64_t Size = 0;
  int32_t Attr = 0;
  std::u16string Name;
  int32_t ExcludeAttr = 0;
  std::u16string Mask;
  std::vector<TFileInfoW> Found;  // the entries not yet returned
  size_t Next = 0;
  int32_t FindHandle = 0;
};
// 0 or an error code (2 no file found, 3 path not found, 18 no more files).
int32_t WideFindFirst(std::u16string_view path, int32_t attr, TSearchRecW& f);
int32_t WideFindNext(TSearchRecW& f);
void WideFindClose(TSearchRecW& f);

bool IsWideCharSpace(char16_t c);
bool IsWideCharPunct(char16_t c);
bool IsWideCharMappableToAnsi(char16_t c);
constexpr uint16_t C1_UPPER = 0x01, C1_LOWER = 0x02, C1_DIGIT = 0x04, C1_SPACE = 0x08,
                   C1_PUNCT = 0x10, C1_CNTRL = 0x20, C1_BLANK = 0x40, C1_ALPHA = 0x100;
bool WideCharType(char16_t c, uint16_t kind);
std::u16string Tnt_WideUpperCase(std::u16string_view s);
char16_t TntWideLastChar(std::u16string_view s);

constexpr int32_t rfReplaceAll = 1, rfIgnoreCase = 2;
std::u16string WideStringReplace(std::u16string_view s, std::u16string_view old_pattern,
                                 std::u16string_view new_pattern, int32_t flags,
                                 bool whole_words = false);

}  // namespace foundation
