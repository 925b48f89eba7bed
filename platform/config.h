// The user's configuration folder and whole-file reads and writes.
//
// Options that the programs keep per user live under the configuration
// folder of the XDG base-directory rules: $XDG_CONFIG_HOME when it names an
// absolute path, else ~/.config, with a folder of the product below it.
// Files there are read whole and written whole: a write goes to a temporary
// file in the same folder, is flushed to the disk, and only then renamed
// over the old file, so a reader sees the old file or the new one, never a
// part.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The product's folder in the user's configuration folder, without a
// trailing '/' ("/home/u/.config/zarnfall").  Follows the environment as it
// is at each call.  Empty when no home folder can be found.
std::string config_dir();

// Creates a host folder with its missing parents; true when it exists after.
bool make_host_dirs(std::string_view host_dir);

// The bytes of a host file; none when it is missing or cannot be read (the
// reason in *error when given).
std::optional<std::string> read_host_file(const std::string& host_path, std::string* error = nullptr);

// Writes the bytes through a temporary file beside the target and a rename
// (platform/fs.h).  False (the old file left as it was, no temporary file
// left behind, errno telling why) when any step fails.
bool write_host_file_atomic(const std::string& host_path, std::string_view bytes);

// Identity of a file's current content, to notice changes by other writers.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t mtime_ns = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp host_file_stamp(const std::string& host_path);

}  // namespace platform
