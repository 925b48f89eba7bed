#include "platform/config.h"

#include "platform/fs.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

constexpr const char* kProductFolder = "zarnfall";

std::string home_dir() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

std::string strip_slashes(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool write_all(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

}  // namespace

std::string config_dir() {
  // The XDG rules ignore a relative $XDG_CONFIG_HOME.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') {
    base = strip_slashes(xdg);
  } else {
    std::string home = home_dir();
    if (home.empty()) return {};
    base = strip_slashes(home) + "/.config";
  }
  if (base == "/") base.clear();
  return base + "/" + kProductFolder;
}

bool make_host_dirs(std::string_view host_dir) {
  std::string full(host_dir);
  if (full.empty()) return false;
  for (size_t i = 1; i <= full.size(); ++i) {
    if (i == full.size() || full[i] == '/') {
      std::string part = full.substr(0, i);
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat st;
  return ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> read_host_file(const std::string& host_path, std::string* error) {
  auto fail = [&](const char* what) -> std::optional<std::string> {
    if (error) *error = std::string(what) + ": " + std::strerror(errno);
    return std::nullopt;
  };
  int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("cannot open");
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (error) *error = "not a regular file";
    return std::nullopt;
  }
  std::string data;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      errno = e;
      return fail("cannot read");
    }
    if (n == 0) break;
    data.append(buf, size_t(n));
  }
  ::close(fd);
  return data;
}

bool write_host_file_atomic(const std::string& host_path, std::string_view bytes) {
  std::string temp;
  std::FILE* f = create_temp_beside(host_path, temp);
  if (!f) return false;
  bool ok = write_all(::fileno(f), bytes) && sync_file(f);
  if (std::fclose(f) != 0) ok = false;
  if (ok) ok = replace_with_temp(temp, host_path);
  if (!ok) {
    const int err = errno;
    ::unlink(temp.c_str());
    errno = err;
  }
  return ok;
}

FileStamp host_file_stamp(const std::string& host_path) {
  FileStamp s;
  struct stat st;
  if (::stat(host_path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.device = std::uint64_t(st.st_dev);
  s.inode = std::uint64_t(st.st_ino);
  s.size = std::uint64_t(st.st_size);
  s.mtime_ns = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}

}  // namespace platform
