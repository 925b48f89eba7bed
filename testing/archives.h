// Small helpers for tests of the layers below the game core: a game folder
// of the test's own, and archives written by the project's own writer.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/kqp.h"
#include "foundation/kqp_writer.h"
#include "foundation/pak.h"
#include "platform/fs.h"

namespace zarn_testing {

// A new empty folder under the system's temporary folder, named after the
// running test and the process, made the game folder for its lifetime.
class ScopedGameDir {
 public:
  explicit ScopedGameDir(const std::string& prefix)
      : path_(std::filesystem::temp_directory_path() /
              (prefix + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name())),
        previous_(platform::game_dir()) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    platform::set_game_dir(path_.string());
  }
  ~ScopedGameDir() {
    platform::set_game_dir(previous_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScopedGameDir(const ScopedGameDir&) = delete;
  ScopedGameDir& operator=(const ScopedGameDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::string previous_;
};

struct ArchiveEntry {
  std::string name;
  std::string data;
};

// Writes the archive `rel` under `root` with zlib entries.
inline void write_test_kqp(const std::filesystem::path& root, const std::string& rel,
                           const std::vector<ArchiveEntry>& entries, bool official = false) {
  using namespace foundation;
  const std::filesystem::path host = root / rel;
  std::filesystem::create_directories(host.parent_path());
  KqpWriter w(host.string(), rel);
  for (const ArchiveEntry& e : entries) {
    TPakItem it;
    it.Sign = kPakItemSign;
    it.CompType = CT_ZLIB;
    it.FileName = e.name;
    it.OrigSize = std::int32_t(e.data.size());
    it.Time = DosDateTime(1700000000);
    std::vector<std::uint8_t> bytes(e.data.begin(), e.data.end());
    w.Add(it, EncodeZlibEntry(bytes));
  }
  TExtraInfo info;
  info.IsOfficial = official;
  w.Finish(info);
}

// A temporary folder holding one archive with the mission folder
// Missions\<name>\: a description without map or modules, and code.bin
// unless it is empty.  `name()` is what a game archive links it by.
class MissionArchive {
 public:
  MissionArchive(const std::string& mission, const std::vector<std::uint8_t>& code_bin)
      : root_(std::filesystem::temp_directory_path() / ("velm_mission_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root_);
    const std::string folder = "Missions\\" + mission + "\\";
    std::vector<ArchiveEntry> files = {{folder + "description.txt", "MISSION\r\nEND_OF_MISSION\r\n"}};
    if (!code_bin.empty()) files.push_back({folder + "code.bin", std::string(code_bin.begin(), code_bin.end())});
    write_test_kqp(root_, "mission.kqp", files);
  }
  ~MissionArchive() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  MissionArchive(const MissionArchive&) = delete;
  MissionArchive& operator=(const MissionArchive&) = delete;

  std::string name() const { return foundation::PakGamePath((root_ / "mission").string()); }

 private:
  std::filesystem::path root_;
};

}  // namespace zarn_testing
