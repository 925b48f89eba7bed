// The file-system layer: game paths and the game folder.
//
// Inside the game every path keeps the '\' separator and is compared without
// regard to letter case, as on the system the data was made for.  On disk a
// game path is resolved component by component against the real names in
// each folder, so "Data\GameInit\SIDES.TXT" finds data/gameinit/sides.txt.
// The game folder holds the programs' data, settings, logs, crash reports,
// profiles and saves: the folder of the running program, or $ZARN_HOME.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Folder of the running executable, without a trailing '/'.
std::string program_dir();

// The game folder ($ZARN_HOME, else program_dir()), without a trailing '/'.
// set_game_dir() replaces it (tests, tools with a folder argument).
const std::string& game_dir();
void set_game_dir(std::string dir);

// Maps a game path ('\' or '/' separators, any letter case) onto the disk:
// relative paths are taken from the game folder; each existing component is
// matched case-insensitively, missing ones are kept as written.
std::string host_path(std::string_view game_path);

// Same, relative to an explicit host folder.
std::string host_path_in(std::string_view host_dir, std::string_view game_path);

bool file_exists(std::string_view game_path);
bool dir_exists(std::string_view game_path);

// Creates the folder with missing parents; false when that fails.
bool make_dirs(std::string_view game_path);

}  // namespace platform
