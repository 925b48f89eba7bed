// Small helpers for tests of the layers below the game core: a game folder
// of the test's own, and archives written by the project's own writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/kqp.h"
#include "foundation/kqp_writer.h"
#include "foundation/pak.h"
#include "platform/fs.h"
#include "testing/files.h"

namespace zarn_testing {

// A new empty folder of its own (TempFolder), made the game folder for its
// lifetime.
class ScopedGameDir {
 public:
  explicit ScopedGameDir(const std::string& prefix) : dir_(prefix), previous_(platform::game_dir()) {
    platform::set_game_dir(dir_.string());
  }
  ~ScopedGameDir() { platform::set_game_dir(previous_); }
  ScopedGameDir(const ScopedGameDir&) = delete;
  ScopedGameDir& operator=(const ScopedGameDir&) = delete;

  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempFolder dir_;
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
      : root_("velm_mission_") {
    const std::string folder = "Missions\\" + mission + "\\";
    std::vector<ArchiveEntry> files = {{folder + "description.txt", "MISSION\r\nEND_OF_MISSION\r\n"}};
    if (!code_bin.empty()) files.push_back({folder + "code.bin", std::string(code_bin.begin(), code_bin.end())});
    write_test_kqp(root_.path(), "mission.kqp", files);
  }
  MissionArchive(const MissionArchive&) = delete;
  MissionArchive& operator=(const MissionArchive&) = delete;

  std::string name() const { return foundation::PakGamePath((root_ / "mission").string()); }

 private:
  TempFolder root_;
};

}  // namespace zarn_testing
