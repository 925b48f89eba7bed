// A fuzz target's own folder under the system's temporary folder, made
// empty at its first use and removed when the process ends normally (the
// end of a run, or of a fork-mode job).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

class TempFolder {
 public:
  explicit TempFolder(const std::string& stem)
      : path_(std::filesystem::temp_directory_path() / (stem + std::to_string(::getpid()))) {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace fuzz
