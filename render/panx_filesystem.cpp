#include "render/panx_filesystem.h"

#include "foundation/pak.h"
#include "platform/fs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace render {

std::string EXEDir() {
  std::string dir = foundation::PakGamePath(platform::game_dir());
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

namespace {

// Whether a name from the root is a path of this machine (the counterpart
// of a drive path): it begins with the game folder, or its first folder is
// one of the host's root.  Any other name from the root, such as
// "\interface\x.png", means the game folder's.
bool names_host_root(std::string_view name) {
  const std::string exe = EXEDir();
  if (name.size() >= exe.size() && std::equal(exe.begin(), exe.end(), name.begin(), [](char a, char b) {
        return (a == '/' ? '\\' : a) == (b == '/' ? '\\' : b);
      }))
    return true;
  std::size_t end = 1;
  while (end < name.size() && name[end] != '\\' && name[end] != '/') ++end;
  if (end == 1) return false;
  std::error_code ec;
  return std::filesystem::exists("/" + std::string(name.substr(1, end - 1)), ec);
}

}  // namespace

std::string GetAbsolute(std::string_view file_name) {
  if (file_name.size() > 2 && std::isalpha(static_cast<unsigned char>(file_name[0])) && file_name[1] == ':' &&
      file_name[2] == '\\')
    return std::string(file_name);
  if (!file_name.empty() && (file_name[0] == '\\' || file_name[0] == '/') && names_host_root(file_name))
    return std::string(file_name);
  return EXEDir() + std::string(file_name);
}

foundation::TKQStream FileLoader(std::string_view file_name, bool) {
  if (file_name.empty()) return nullptr;
  const std::string host = foundation::PakHostPath(GetAbsolute(file_name));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(host, ec)) return nullptr;
  auto f = std::make_unique<std::ifstream>(host, std::ios::binary);
  if (!f->is_open()) return nullptr;
  return f;
}

foundation::TKQStream OpenDataFile(std::string_view file_name, bool localize) {
  if (foundation::CustomFileLoader) return foundation::CustomFileLoader(file_name, localize);
  return FileLoader(file_name, localize);
}

}  // namespace render
