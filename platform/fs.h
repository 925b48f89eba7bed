// The file-system layer: game paths and the game folder.
//
// Inside the game every path keeps the '\' separator and is compared without
// regard to letter case, as on the system the data was made for.  On disk a
// game path is resolved component by component against the real names in
// each folder, so "Data\GameInit\SIDES.TXT" finds data/gameinit/sides.txt.
// The game folder holds the programs' data, settings, logs, crash reports,
// profiles and saves: the folder of the running program, or $ZARN_HOME.
#pragma once

#include <cstdint>
#include <cstdio>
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

// Reads the whole regular file at the host path into `bytes`; false (and
// `bytes` empty) for a folder, a missing file or a read error.
bool read_host_file(const std::string& host_path, std::string& bytes);

// Creates the folder with missing parents; false when that fails.
bool make_dirs(std::string_view game_path);

// Creates a new folder of its own: the host path `prefix` followed by six
// random characters, made exclusively, so that no other writer shares it;
// its host path goes to `made`.  False, with errno set, when none could be
// made.
bool make_unique_dir(const std::string& prefix, std::string& made);

// Why $ZARN_HOME cannot be the game folder ("ZARN_HOME names no folder: ..."
// with the system's reason), or empty when it is unset or names a folder.
// A game folder is never created on the strength of the variable alone.
std::string game_dir_problem();

// ---- Files written whole ------------------------------------------------------
//
// A file that replaces another is written to a temporary file in the
// target's folder and renamed over the target once it is complete and on
// the disk.  Each writer creates its own temporary file, exclusively, under
// a short name of its own:
//
//     "." + at most 24 bytes of the target's name + "." + 6 random + ".~tmp"
//
// so two writers of one target never share a file, a target whose name is
// near the system's limit still gets one, and a temporary file left by a
// killed writer never ends in the target's extension (a lookup of "*.kqp"
// never meets one).

// Creates the temporary file for the host path `target` and opens it for
// writing; its path goes to `temp`.  nullptr, with errno set, when none
// could be made.
std::FILE* create_temp_beside(const std::string& target, std::string& temp);
// Flushes the stream and the file's data to the disk; false with errno set.
bool sync_file(std::FILE* file);
// Cuts the file to `size` bytes and places the stream's position there;
// false with errno set.
bool truncate_file(std::FILE* file, std::int64_t size);
// Gives the temporary file the target's permissions (for a new target the
// ones a plain create would give) and renames it over the target; false
// with errno set.  The temporary file is left for the caller to remove.
bool replace_with_temp(const std::string& temp, const std::string& target);
// Gives the complete temporary file the name `target` only when no file of
// that name exists (a new file is never put over an old one): false with
// errno EEXIST when one does, another errno when the name cannot be made.
// The temporary file is removed when it got the name, else left.
bool publish_temp_new(const std::string& temp, const std::string& target);
// Whether a file name (without folder) is one that create_temp_beside makes.
bool is_temp_name(std::string_view leaf);

// ---- Files one process writes -------------------------------------------------

// Opens the host file `path` for writing, emptied, and holds it until it
// is closed; nullptr with errno EWOULDBLOCK when another writer holds it
// (it is then left as it is), another errno when it cannot be opened.
std::FILE* create_held_file(const std::string& path);

}  // namespace platform
