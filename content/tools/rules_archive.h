// The rules set a content generator reads: the built Data1.kqp mounted as
// the game's archive, its rules files read as the game reads them.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "world/ugameinit.h"

namespace content_tools {

// `archive` is named with or without its ".kqp"; a missing file throws an
// error naming it.
inline void read_rules_from_archive(const std::string& archive) {
  std::string stem = std::filesystem::absolute(archive).string();
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".kqp") == 0) stem.resize(stem.size() - 4);
  if (!std::filesystem::is_regular_file(stem + ".kqp")) throw std::runtime_error(stem + ".kqp: no such archive");
  foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", "", "|" + foundation::PakGamePath(stem));
  world::UGameInitInit();
  world::read_gameinit();
}

}  // namespace content_tools
