/*
 * Turns the game folder into a cached base path and builds absolute game paths on it. The cache
 * fills on the first GetBasePath or by an explicit KTE_UtilsInit, which also refreshes it, and
 * GetAbsolutePathRet falls back to it when no base is given.
 */
#include "foundation/kte_utils.h"

#include <algorithm>

#include "foundation/text.h"
#include "platform/fs.h"

namespace foundation {

std::string BasePath;

namespace {

bool g_base_path_set = false;

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

void KTE_UtilsInit() {
  std::string dir = utf8_to_cp1252(platform::game_dir());
  std::replace(dir.begin(), dir.end(), '/', '\\');
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  BasePath = std::move(dir);
  g_base_path_set = true;
}

std::string GetBasePath() {
  if (!g_base_path_set) KTE_UtilsInit();
  return BasePath;
}

std::string GetVideoPath() { return AddTrailer(AddTrailer(GetBasePath()) + "videos"); }

bool IsAbsolutePath(std::string_view Path) {
  // A fourth character is required, so "C:\a" is absolute but the bare root "C:\" is not.
  if (Path.size() >= 4 && is_letter(Path[0]) && Path[1] == ':' && Path[2] == '\\') return true;
  return Path.size() >= 2 && Path[0] == '\\' && Path[1] != '\\';
}

std::string GetAbsolutePathRet(std::string_view Path, std::string_view Base) {
  if (IsAbsolutePath(Path)) return std::string(Path);
  // Base is joined as it stands, so it must already end in a separator.
  std::string out = Base.empty() ? GetBasePath() : std::string(Base);
  out.append(Path);
  return out;
}

void GetAbsolutePath(std::string& Path, std::string_view Base) { Path = GetAbsolutePathRet(Path, Base); }

std::string AddTrailer(std::string_view Path) {
  std::string s(Path);
  if (s.size() <= 3 || s.back() == '\\') return s;
  if (s.back() == '/')
    s.back() = '\\';
  else
    s += '\\';
  return s;
}

}  // namespace foundation
