// The game's loading hooks of the interface toolkit (the first step of the
// game-API registration).
//
// KQ_TextureLoader opens the interface's pictures for the texture manager
// and the element masks.  The name chooses the folder by the first macro it
// holds (compared without regard to case):
//
//   "%profile%"   "\UserProfiles\" + the current profile + the rest
//   "%missions%"  "\missions" + the rest
//   "%custom%"    the rest, from the root of the data layers
//   none          "\interface\" + the name
//
// The path is opened through KQ_FileLoader (archives first), as it stands,
// then with the extension ".png" unless it came with it, then ".tga" unless
// it came with it; the caller's name takes the extension of the last path
// tried, so the decoder and the ".anim" descriptor follow the file found.
#pragma once

#include "foundation/sfilehandler.h"

#include <string>

namespace frontend {

// The picture's stream, or none; FileName may change its extension.
foundation::TKQStream KQ_TextureLoader(std::string& FileName);

// Opens Path, then its ".png" and ".tga" variants; Path ends as the last
// name tried.
foundation::TKQStream KQ_TextureLoader_Try(std::string& Path);

// Installs KQ_TextureLoader as the texture hook and KQ_FileLoader as the
// data-file hook; they stay until the program ends.
void KQLUA_InstallLoadingHooks();

// The script lookup of LUA_Include: a name holding "%map%" runs
// <name without the macro>.lua from the archives when they hold it (and
// nothing otherwise); any other name runs lua\<name>.lua from the archives,
// or else the loose file beside the program.
void KQ_Include(const std::string& name);
// Runs an archive file as a text chunk named after the file.
void GPInclude(const std::string& file_name);

// The game's registration into a freshly opened Lua state (the host's
// LUA_CustomRegister): the loading hooks and KQ_Include, the game's names
// (kqlua_api.h), the custom-texture and custom-settings names, the constant
// tables and the empty FROMKQ_ callbacks that an engine call may reach
// before the scripts define their own.
void KQLUA_Register();

}  // namespace frontend
