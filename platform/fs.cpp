/*
 * Turns game paths into paths on disk and reads, creates and replaces files there. Functions that
 * take a game path go through host_path and host_path_in, which look up its components with
 * find_entry; those for files written whole take host paths as given. To replace a file, a caller
 * makes a temporary one with create_temp_beside, writes it, calls sync_file and then
 * replace_with_temp, or publish_temp_new when an old file must stay. The game folder is shared by
 * the process and settled on first use.
 */
#include "platform/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

namespace platform {
namespace {

std::mutex g_dir_mutex;
std::string g_game_dir;
bool g_game_dir_set = false;

// Folds ASCII letters only, whatever the locale, so the bytes of other UTF-8 characters must match
// exactly.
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
  // The exact spelling wins over entries that differ in case and saves reading the folder. lstat
  // lets a dangling link count as an entry.
  if (::lstat(direct.c_str(), &st) == 0) return std::string(name);
  // host_path_in starts an absolute path from an empty string, which stands for the root here.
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
  // readlink writes no terminating zero, so the length must come from n.
  std::string p(buf.data(), size_t(n));
  auto slash = p.rfind('/');
  return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

const std::string& game_dir() {
  std::lock_guard lock(g_dir_mutex);
  if (!g_game_dir_set) {
    const char* env = std::getenv("ZARN_HOME");
    // An empty variable counts as unset. The trimming below stops at one character, so "/" stays
    // whole.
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

std::string game_dir_problem() {
  const char* env = std::getenv("ZARN_HOME");
  if (!env || !*env) return {};
  struct stat st;
  if (::stat(env, &st) != 0) return "ZARN_HOME names no folder: " + std::string(env) + " (" + std::strerror(errno) + ")";
  // stat succeeded here, so errno holds no reason and ENOTDIR supplies it.
  if (!S_ISDIR(st.st_mode)) return "ZARN_HOME names no folder: " + std::string(env) + " (" + std::strerror(ENOTDIR) + ")";
  return {};
}

std::string host_path_in(std::string_view host_dir, std::string_view game_path) {
  std::string path;
  bool absolute = !game_path.empty() && (game_path[0] == '/' || game_path[0] == '\\');
  path = absolute ? std::string() : std::string(host_dir);
  // Once a component is missing, nothing below it can be matched, so the rest is kept as written.
  // With only /g/data on disk, "Data\New\A.TXT" under "/g" gives "/g/data/New/A.TXT".
  bool resolving = true;
  size_t i = 0;
  while (i <= game_path.size()) {
    size_t j = i;
    while (j < game_path.size() && game_path[j] != '\\' && game_path[j] != '/') ++j;
    std::string_view part = game_path.substr(i, j - i);
    // Doubled separators and "." add nothing to the path; ".." is copied without a lookup and left
    // to the system.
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
  // An absolute path without components, such as "\", means the root.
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

bool read_host_file(const std::string& host_path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // Opening a folder for reading succeeds, so the type is checked on the open descriptor.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    bytes.resize(std::size_t(st.st_size));
    std::size_t at = 0;
    while (ok && at < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + at, bytes.size() - at);
      // A signal may interrupt the read before any byte arrives; it is simply tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ok = n == 0;  // a file cut short while read ends early
      if (n <= 0) break;
      at += std::size_t(n);
    }
    bytes.resize(at);
  }
  ::close(fd);
  if (!ok) bytes.clear();
  return ok;
}

bool make_dirs(std::string_view game_path) {
  std::string full = host_path(game_path);
  // Starting at 1 skips the leading '/'. "/g/save/a" makes "/g", "/g/save" and "/g/save/a" in
  // turn, parents first.
  for (size_t i = 1; i <= full.size(); ++i) {
    if (i == full.size() || full[i] == '/') {
      std::string part = full.substr(0, i);
      if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat st;
  // EEXIST is also what mkdir gives for a plain file of that name, so the result is checked to be
  // a folder.
  return ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool make_unique_dir(const std::string& prefix, std::string& made) {
  std::vector<char> buf(prefix.begin(), prefix.end());
  // mkdtemp overwrites the six X in place, so it needs a writable, zero-terminated copy.
  buf.insert(buf.end(), {'X', 'X', 'X', 'X', 'X', 'X', '\0'});
  if (::mkdtemp(buf.data()) == nullptr) return false;
  made.assign(buf.data());
  return true;
}

// ---- Files written whole ------------------------------------------------------

namespace {

constexpr std::string_view kTempSuffix = ".~tmp";
constexpr size_t kTempStem = 24;  // bytes of the target's name kept

// The permission bits a plain create gives: 0666 without the umask.
mode_t create_mode() {
  // Read once and kept. The umask() call can only tell the mask by changing it, which other
  // threads would notice; /proc shows it without that.
  static const mode_t mode = [] {
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("Umask:", 0) == 0) {
        // The value is octal text after the six characters of "Umask:". 0022 gives 0666 & ~0022 =
        // 0644.
        mask = mode_t(std::strtoul(line.c_str() + 6, nullptr, 8));
        break;
      }
    return mode_t(0666 & ~mask);
  }();
  return mode;
}

}  // namespace

std::FILE* create_temp_beside(const std::string& target, std::string& temp) {
  const size_t slash = target.rfind('/');
  // The target's own folder keeps both names on one file system, which rename and link require.
  const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string_view leaf = std::string_view(target).substr(slash == std::string::npos ? 0 : slash + 1);
  size_t keep = std::min(leaf.size(), kTempStem);
  while (keep > 0 && keep < leaf.size() && (uint8_t(leaf[keep]) & 0xC0) == 0x80) --keep;  // whole UTF-8 characters
  // "save/game.kqp" gives a name like "save/.game.kqp.aB3xY9.~tmp".
  std::string name = dir + "." + std::string(leaf.substr(0, keep)) + ".XXXXXX" + std::string(kTempSuffix);
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  // The suffix length tells mkostemps where the six X end. The file starts with mode 0600, which
  // is why it gets a chmod before it takes the target's name.
  const int fd = ::mkostemps(buf.data(), int(kTempSuffix.size()), O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    // close and unlink may change errno, so the reason fdopen failed is kept across them.
    const int err = errno;
    ::close(fd);
    ::unlink(buf.data());
    errno = err;
    return nullptr;
  }
  temp.assign(buf.data());
  return f;
}

bool sync_file(std::FILE* file) {
  // fsync sees only what the kernel has, so the stream's buffer must go out first.
  if (std::fflush(file) != 0) return false;
  return ::fsync(::fileno(file)) == 0;
}

std::FILE* create_held_file(const std::string& path) {
  // No O_TRUNC here: it would empty a file another writer holds. The file is cut only after the
  // lock is won, and the lock lasts as long as the open file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 ||
      (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0)) {
    const int e = errno == EAGAIN ? EWOULDBLOCK : errno;
    ::close(fd);
    errno = e;
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    const int e = errno;
    ::close(fd);
    errno = e;
  }
  return file;
}

bool truncate_file(std::FILE* file, std::int64_t size) {
  // Bytes still buffered would otherwise be written after the cut and lengthen the file again.
  if (std::fflush(file) != 0) return false;
  if (::ftruncate(::fileno(file), off_t(size)) != 0) return false;
  // ftruncate leaves the position alone; a write from beyond the new end would leave a gap of
  // zeros.
  return ::fseeko(file, off_t(size), SEEK_SET) == 0;
}

bool replace_with_temp(const std::string& temp, const std::string& target) {
  struct stat st;
  // The mask drops the file type and keeps the permission, set-id and sticky bits.
  const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : create_mode();
  if (::chmod(temp.c_str(), mode) != 0) return false;
  if (::rename(temp.c_str(), target.c_str()) != 0) return false;
  // The new name on the disk too; a folder that cannot be synced changes nothing.
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool publish_temp_new(const std::string& temp, const std::string& target) {
  if (::chmod(temp.c_str(), create_mode()) != 0) return false;
  // From here both names lead to the same file, so removing the temporary one loses no data.
  if (::link(temp.c_str(), target.c_str()) != 0) return false;  // refuses an existing target atomically
  ::unlink(temp.c_str());
  return true;
}

bool is_temp_name(std::string_view leaf) {
  // The two dots, six random characters and five-byte suffix make 13, so valid names have 13 to 37
  // bytes.
  constexpr size_t kFixed = 1 + 1 + 6 + kTempSuffix.size();
  if (leaf.size() < kFixed || leaf.size() > kFixed + kTempStem || leaf[0] != '.') return false;
  if (leaf.substr(leaf.size() - kTempSuffix.size()) != kTempSuffix) return false;
  // Counted from the end, because the kept part of the name may hold dots itself.
  // ".game.kqp.aB3xY9.~tmp" has 21 bytes, so dot is 9.
  const size_t dot = leaf.size() - kTempSuffix.size() - 7;
  if (leaf[dot] != '.') return false;
  for (size_t i = dot + 1; i < dot + 7; ++i) {
    const char c = leaf[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

}  // namespace platform
