/*
 * Opens game files by name as input streams, giving null when nothing is found. KQ_ExpandPath
 * first normalizes the name; KQ_FileLoader_Internal then tries the game pak, the sound pak and
 * finally the disk. Pak contents arrive as memory blocks wrapped in TKQMemoryStream, while disk
 * files are opened directly. CustomFileLoader is null until SFileHandlerInit sets it.
 */
#include "foundation/sfilehandler.h"

#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/text.h"

#include <algorithm>
#include <fstream>

namespace foundation {

TFileLoaderProc CustomFileLoader = nullptr;
std::function<std::u16string()> ProfilePathProc;

// ---- Memory stream ------------------------------------------------------------------

TKQMemoryStream::TKQMemoryStream(std::vector<uint8_t> bytes) : std::istream(nullptr) {
  // The bytes must move in before start(), which takes pointers into them. The base was built
  // without a buffer, as buf_ did not exist yet; rdbuf attaches it and clears the resulting error
  // state.
  buf_.bytes = std::move(bytes);
  buf_.start();
  rdbuf(&buf_);
}

void TKQMemoryStream::Buf::start() {
  char* p = reinterpret_cast<char*>(bytes.data());
  setg(p, p, p + bytes.size());
}

TKQMemoryStream::Buf::pos_type TKQMemoryStream::Buf::seekoff(off_type off, std::ios_base::seekdir dir,
                                                             std::ios_base::openmode mode) {
  off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? off_type(gptr() - eback())
                                                                            : off_type(egptr() - eback());
  return seekpos(pos_type(base + off), mode);
}

TKQMemoryStream::Buf::pos_type TKQMemoryStream::Buf::seekpos(pos_type pos, std::ios_base::openmode) {
  off_type p = off_type(pos);
  // The end itself is a valid position; beyond it the seek fails and the read position stays. In
  // 10 bytes, -4 from the end gives 6.
  if (p < 0 || p > off_type(egptr() - eback())) return pos_type(off_type(-1));
  setg(eback(), eback() + p, egptr());
  return pos;
}

// ---- Loader ---------------------------------------------------------------------------

namespace {

TKQStream memory_stream(TMemBlock block) {
  if (!block) return nullptr;
  return std::make_unique<TKQMemoryStream>(std::move(*block));
}

// One macro: everything up to its end is replaced.
bool apply_macro(std::string& path, std::string_view macro, const std::string& replacement) {
  // The search runs on a lower-cased copy, so macro must be passed in lower case. Text before it
  // is dropped too: "x\%missions%\a" becomes "\missions\a".
  size_t at = lower(path).find(macro);
  if (at == std::string::npos) return false;
  path = replacement + path.substr(at + macro.size());
  return true;
}

}  // namespace

// For example, "%Missions%/m1" becomes "\missions\m1" and then, unless that exists on disk,
// "missions\m1".
std::string KQ_ExpandPath(std::string_view FN) {
  std::string path(FN);
  std::replace(path.begin(), path.end(), '/', '\\');
  std::string single;
  for (size_t i = 0; i < path.size(); ++i) {
    single += path[i];
    if (path[i] == '\\' && i + 1 < path.size() && path[i + 1] == '\\') ++i;
  }
  path = single;

  if (path.size() > 5) apply_macro(path, "%kq%\\", "");
  // Tested first so that ProfilePathProc is called only for names that need it.
  if (lower(path).find("%profile%") != std::string::npos) {
    std::string profile = ProfilePathProc ? utf16_to_cp1252(ProfilePathProc()) : std::string();
    apply_macro(path, "%profile%", "\\UserProfiles\\" + profile);
  }
  apply_macro(path, "%missions%", "\\missions");

  // A host path of an existing file keeps its root; any other leading '\'
  // only says "from the game's root".
  if (!path.empty() && path[0] == '\\' && !FileExistsOnDisk(path)) path.erase(0, 1);
  return path;
}

TKQStream KQ_FileLoader_Internal(std::string_view FN, bool Localize, bool OnlyVanilla) {
  std::string path = KQ_ExpandPath(FN);
  size_t dot = path.rfind('.'), sep = path.rfind('\\');
  // The dot must follow the last separator, or a dot in a folder name would count as the
  // extension. Files ending in ".wri" are localized even when Localize is false.
  bool wri = dot != std::string::npos && (sep == std::string::npos || dot > sep) &&
             lower(path.substr(dot)) == ".wri";
  if (Localize || wri) path = GamePakLocalize(path);

  int32_t size = 0;
  // The first pak that knows the name decides: its result is returned even if null. OnlyVanilla
  // reads through the pak object itself.
  if (DoesGamePakFileExist(path)) {
    if (OnlyVanilla) return memory_stream(GamePak ? GamePak->GetMemAndReadFile_RS(path, size) : std::nullopt);
    return memory_stream(GamePakGetMemAndReadFile_RS(path, size));
  }
  if (DoesSoundPakFileExist(path)) {
    if (OnlyVanilla) return memory_stream(SoundPak ? SoundPak->GetMemAndReadFile_RS(path, size) : std::nullopt);
    return memory_stream(SoundPakGetMemAndReadFile_RS(path, size));
  }
  std::string beside = IsAbsoluteName(path) ? path : PakExeDir + path;
  if (FileExistsOnDisk(beside)) {
    auto f = std::make_unique<std::ifstream>(PakHostPath(beside), std::ios::binary);
    if (f->is_open()) return f;
  }
  return nullptr;
}

TKQStream KQ_FileLoader(std::string_view path, bool Localize) {
  return KQ_FileLoader_Internal(path, Localize, false);
}

// Reads from the game pak alone and passes the name on as given, without KQ_ExpandPath.
TKQStream GetFileData(std::string_view name) {
  int32_t size = 0;
  return memory_stream(GamePakGetMemAndReadFile_RS(name, size));
}

void SFileHandlerInit() { CustomFileLoader = &KQ_FileLoader; }

}  // namespace foundation
