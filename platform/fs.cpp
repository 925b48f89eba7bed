#include "platform/fs.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform {
namespace {

std::mutex g_dir_mutex;
std::string g_game_dir;
bool g_game_dir_set = false;

char fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool same_fold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

// The real name of `name` inside `dir`, or empty when there is none.
std::string find_entry(const std::string& dir, std::string_view name) {
  struct stat st;
  std::string direct = dir + "/" + std::string(name);
  if (::lstat(direct.c_str(), &st) == 0) return std::string(name);
  DIR* d = ::opendir(dir.empty() ? "/" : dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (same_fold(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string program_dir() {
  std::vector<char> buf(4096);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return ".";
  std::string p(buf.data(), size_t(n));
  auto slash = p.rfind('/');
  return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

const std::string& game_dir() {
  std::lock_guard lock(g_dir_mutex);
  if (!g_game_dir_set) {
    const char* env = std::getenv("ZARN_HOME");
    g_game_dir = (env && *env) ? env : program_dir();
    while (g_game_dir.size() > 1 && g_game_dir.back() == '/') g_game_dir.pop_back();
    g_game_dir_set = true;
  }
  return g_game_dir;
}

void set_game_dir(std::string dir) {
  std::lock_guard lock(g_dir_mutex);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  g_game_dir = std::move(dir);
  g_game_dir_set = true;
}

std::string host_path_in(std::string_view host_dir, std::string_view game_path) {
  std::string path;
  bool absolute = !game_path.empty() && (game_path[0] == '/' || game_path[0] == '\\');
  path = absolute ? std::string() : std::string(host_dir);
  bool resolving = true;
  size_t i = 0;
  while (i <= game_path.size()) {
    size_t j = i;
    while (j < game_path.size() && game_path[j] != '\\' && game_path[j] != '/') ++j;
    std::string_view part = game_path.substr(i, j - i);
    if (!part.empty() && part != ".") {
      std::string real;
      if (resolving && part != "..") {
        real = find_entry(path, part);
        if (real.empty()) resolving = false;
      }
      path += '/';
      path += real.empty() ? std::string(part) : real;
    }
    i = j + 1;
  }
  if (path.empty()) path.push_back('/');
  return path;
}

std::string host_path(std::string_view game_path) { return host_path_in(game_dir(), game_path); }

bool file_exists(std::string_view game_path) {
  struct stat st;
  return ::stat(host_path(game_path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool dir_exists(std::string_view game_path) {
  struct stat st;
  return ::stat(host_path(game_path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool make_dirs(std::string_view game_path) {
  std::string full = host_path(game_path);
  for (size_t i = 1; i <= full.size(); ++i) {
    if (i == full.size() || full[i] == '/') {
      std::string part = full.substr(0, i);
      if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat st;
  return ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
