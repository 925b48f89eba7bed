// The script file loader (module SFileHandler).
//
// KQ_FileLoader opens a data file for the GUI toolkit, its Lua scripts and
// several media readers.  The path may use '/' or '\' and may hold one of
// the path macros
//
//   "%kq%\"      nothing: the game's data root
//   "%profile%"  "\UserProfiles\" + the current profile
//   "%missions%" "\missions"
//
// A macro replaces everything in front of it ("abc%missions%\x" is
// "missions\x").  The file is then looked up in the game layers (mod,
// community maps, editor, main), then in the sound layers, then beside the
// program; files of the layers come as memory streams, files beside the
// program as file streams, each positioned at its start.  ".wri" files and
// files asked for with Localize are taken in their language variant.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// A read stream over bytes it owns; seekable.
class TKQMemoryStream : public std::istream {
 public:
  explicit TKQMemoryStream(std::vector<uint8_t> bytes);
  size_t size() const { return buf_.bytes.size(); }
  const std::vector<uint8_t>& bytes() const { return buf_.bytes; }

 private:
  struct Buf : std::streambuf {
    std::vector<uint8_t> bytes;
    void start();
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode mode) override;
  };
  Buf buf_;
};

using TKQStream = std::unique_ptr<std::istream>;

// The toolkit's file-loader hook; SFileHandlerInit stores KQ_FileLoader.
using TFileLoaderProc = TKQStream (*)(std::string_view path, bool localize);
extern TFileLoaderProc CustomFileLoader;

// The current profile's path below UserProfiles (the world model's Profile:
// the mod folder or "normal", '\', the profile name); set by the world
// model, none before it starts.
extern std::function<std::u16string()> ProfilePathProc;

TKQStream KQ_FileLoader(std::string_view path, bool Localize);
TKQStream KQ_FileLoader_Internal(std::string_view FN, bool Localize, bool OnlyVanilla);
// A memory stream with a data file's bytes from the game layers, or none.
TKQStream GetFileData(std::string_view name);

// Steps 1 to 3 of the loader: separators, macros, the leading '\'.
std::string KQ_ExpandPath(std::string_view FN);

void SFileHandlerInit();

}  // namespace foundation
