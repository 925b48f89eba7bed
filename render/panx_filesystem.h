// The data-file hook (module PANX_Filesystem).
//
// The renderer, the shader loader, the font loaders, the texture manager's
// animation descriptors and the picture engine's layer font open their data
// files through the one hook foundation::CustomFileLoader.  Until the game
// installs its archive-aware loader (KQ_FileLoader, which looks in the
// archive layers first) the hook is empty and OpenDataFile falls back to
// FileLoader, which reads the file from disk beside the program.
#pragma once

#include "foundation/sfilehandler.h"

#include <string>
#include <string_view>

namespace render {

// The game folder as a game path with a trailing '\'.
std::string EXEDir();

// The name unchanged when it is absolute: "C:\..." longer than two
// characters, or a path of this machine from its root (it begins with the
// game folder, or its first folder lies in the host's root); else
// EXEDir() + name, a leading '\' included ("\interface\x" is the game
// folder's interface folder).
std::string GetAbsolute(std::string_view file_name);

// The default hook: the file GetAbsolute(name) opened for reading, or
// nullptr when it does not exist; localize is ignored.
foundation::TKQStream FileLoader(std::string_view file_name, bool localize);

// Opens a data file through CustomFileLoader, or FileLoader while none is
// installed; nullptr when the file is missing.  The caller owns the stream.
foundation::TKQStream OpenDataFile(std::string_view file_name, bool localize = false);

}  // namespace render
