// Path helpers of the engine library (module KTE_Utils).
//
// Paths here are game paths with '\' between folders.  BasePath is the game
// folder in that form, with a trailing '\' ("\home\x\game\"), taken from
// the game folder on first use or by KTE_UtilsInit.  Absolute paths are the
// drive form "C:\..." and, on this system, a path that begins with a single
// '\' (how BasePath and every path built on it begin); a network path
// "\\..." is not absolute.
#pragma once

#include <string>
#include <string_view>

namespace foundation {

extern std::string BasePath;

// Sets BasePath from the current game folder (module start; tests).
void KTE_UtilsInit();

std::string GetBasePath();
// The videos folder below BasePath, with a trailing '\'.
std::string GetVideoPath();

bool IsAbsolutePath(std::string_view Path);
// Path when absolute, else Base (BasePath when Base is empty) followed by Path.
std::string GetAbsolutePathRet(std::string_view Path, std::string_view Base = {});
void GetAbsolutePath(std::string& Path, std::string_view Base = {});

// Path with a final '\': unchanged when 3 characters or shorter or already
// ending in '\'; a final '/' becomes '\'; otherwise '\' is appended.
std::string AddTrailer(std::string_view Path);

}  // namespace foundation
