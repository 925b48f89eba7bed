// A real IRC server for the tests: Debian's ngircd, started as a child
// process on a free loopback port with a configuration written into a
// temporary folder, and stopped with the fixture.  Tests skip with a clear
// message when the program is not installed.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Handed to posix_spawn below, so the server runs with the test's own environment.
extern char** environ;

namespace net_test {

// A full path, because posix_spawn, unlike posix_spawnp, does not search PATH.
inline const char* kNgircd = "/usr/sbin/ngircd";

// A port that was free a moment ago (bound to port 0, read back, closed).
inline std::uint16_t free_loopback_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // sin_port stays 0 here, which lets the kernel pick the port. Nothing holds the port after the
  // close, so another process can take it before ngircd binds. StartServer sees that as an early
  // exit of its child, and SetUp tries again with a new port.
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  socklen_t len = sizeof sa;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
  ::close(fd);
  return ntohs(sa.sin_port);
}

// Used as the readiness test: the connection is closed at once and sends nothing.
inline bool port_accepts(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
  ::close(fd);
  return ok;
}

class NgircdTest : public ::testing::Test {
 protected:
  static constexpr const char* kServerName = "irc.zarn.test";

  void SetUp() override {
    if (::access(kNgircd, X_OK) != 0) GTEST_SKIP() << kNgircd << " is not installed (apt-get install ngircd)";
    char tmpl[] = "/tmp/zarn_ngircd_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    // Set only once the folder exists. After a skip it stays empty and pid_ stays -1, so TearDown,
    // which gtest still runs then, does nothing.
    dir_ = tmpl;
    ::chmod(dir_.c_str(), 0755);
    // StartServer leaves pid_ at -1 when it fails, so each further attempt gets a new port, and
    // the first success ends the loop.
    for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) StartServer();
    ASSERT_GT(pid_, 0) << "ngircd did not open its port; log in " << dir_ << "/ngircd.log";
  }

  void TearDown() override {
    StopServer();
    // After a failure the folder stays, so that the configuration and the server's log can be
    // read.
    if (!dir_.empty() && !HasFailure()) std::filesystem::remove_all(dir_);
  }

  std::uint16_t port() const { return port_; }
  std::string port_text() const { return std::to_string(port_); }

 public:
  // Runs `step` (polling the clients) until `done` or 10 seconds.
  static bool pump(const std::function<void()>& step, const std::function<bool()>& done, int timeout_ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // `done` is asked before the clock, so a result brought by the last step still counts even
    // when the time is up.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  // On return pid_ is positive only if the port accepted a connection.
  void StartServer() {
    port_ = free_loopback_port();
    const std::string conf = dir_ + "/ngircd.conf";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the server reads it.
    std::ofstream(conf) << "[Global]\n"
                        << "Name = " << kServerName << "\n"
                        << "Info = zarn test server\n"
                        << "Listen = 127.0.0.1\n"
                        << "Ports = " << port_ << "\n"
                        << "MotdPhrase = \"Welcome to the test server\"\n"
                        << "ServerUID = 0\nServerGID = 0\n"
                        << "[Limits]\nMaxNickLength = 30\nMaxPenaltyTime = 0\nMaxConnectionsIP = 0\n"
                        << "PingTimeout = 120\nPongTimeout = 20\n"
                        << "[Options]\nPAM = no\nIdent = no\nDNS = no\n";
    const std::string log = dir_ + "/ngircd.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Needs descriptor 1 opened first: stderr becomes a copy of it and lands in the same log.
    // O_APPEND keeps the output of earlier attempts.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> args = {kNgircd, "--nodaemon", "--config", conf};
    std::vector<char*> argv;
    // The pointers go into the strings of `args`, which must not change until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, kNgircd, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return;
    pid_ = pid;
    // 500 rounds of 10 ms, so roughly 5 s for the server to open its port.
    for (int i = 0; i < 500; ++i) {
      if (port_accepts(port_)) return;
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {  // it ended: the port was taken meanwhile
        // waitpid has reaped the child, so its id may be reused. Clearing it keeps StopServer from
        // signalling a stranger.
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    StopServer();
  }

  void StopServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // Waits about 3 s for a clean end. If this loop reaps the child, the waitpid below returns -1
    // rather than 0 and the SIGKILL is left out.
    for (int i = 0; i < 300 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }

  std::string dir_;
  std::uint16_t port_ = 0;
  // Values of 0 or below mean no child; they must not reach kill, where they address whole groups
  // of processes.
  pid_t pid_ = -1;
};

}  // namespace net_test
