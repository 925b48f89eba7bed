// The services stand-in (tools/service_standin.py) for the network tests: a
// test authority and a server certificate made with openssl in a temporary
// folder, the stand-in serving HTTPS on a free port of 127.0.0.1, and the
// forms it recorded.
#pragma once

#include "foundation/globaldec.h"
#include "net/shttp.h"
#include "platform/time.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace net::testing {

// One form: its pairs in order, names and values decoded.
using TForm = std::vector<std::pair<std::string, std::string>>;

inline std::string decode_part(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size()) {
      out += char(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

inline TForm decode_form(std::string_view body) {
  TForm form;
  while (!body.empty()) {
    const std::size_t amp = body.find('&');
    const std::string_view pair = body.substr(0, amp);
    const std::size_t eq = pair.find('=');
    form.emplace_back(decode_part(pair.substr(0, eq)),
                      eq == std::string_view::npos ? std::string() : decode_part(pair.substr(eq + 1)));
    if (amp == std::string_view::npos) break;
    body.remove_prefix(amp + 1);
  }
  return form;
}

// The value of the first pair of that name; "<none>" without one.
inline std::string field(const TForm& form, std::string_view name) {
  for (const auto& [n, v] : form)
    if (n == name) return v;
  return "<none>";
}

inline std::vector<std::string> names_of(const TForm& form) {
  std::vector<std::string> names;
  for (const auto& p : form) names.push_back(p.first);
  return names;
}

class ServiceStandIn {
 public:
  explicit ServiceStandIn(const std::vector<std::string>& serve_args = {}) {
    char pattern[] = "/tmp/zarn_standin_XXXXXX";
    if (!mkdtemp(pattern)) return;
    dir_ = pattern;
    if (run_and_wait({"make-certs", dir_}) != 0) return;
    std::vector<std::string> args = {"serve", "--certs", dir_, "--port-file", dir_ + "/port",
                                     "--record", dir_ + "/forms"};
    args.insert(args.end(), serve_args.begin(), serve_args.end());
    pid_ = spawn(args);
    for (int i = 0; i < 1000 && port_ == 0; ++i) {
      std::ifstream f(dir_ + "/port");
      if (!(f >> port_)) platform::sleep_ms(10);
    }
  }
  ~ServiceStandIn() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  ServiceStandIn(const ServiceStandIn&) = delete;
  ServiceStandIn& operator=(const ServiceStandIn&) = delete;

  bool ok() const { return port_ != 0; }
  int port() const { return port_; }
  // The address of a service: "ms1", "ms2", "ladder" or "control".
  std::string url(std::string_view service, std::string_view scheme = "https") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + "/" + std::string(service);
  }
  std::string ca_file() const { return dir_ + "/ca.pem"; }
  std::string other_ca_file() const { return dir_ + "/other_ca.pem"; }

  // The next reply of a service is `reply`, with that HTTP status.
  void queue_reply(std::string_view service, std::string_view reply, int status = 200) const {
    std::string form;
    POSTData_AddParam(form, "path", "/" + std::string(service));
    POSTData_AddParam(form, "reply", reply);
    POSTData_AddParam(form, "status", std::to_string(status));
    POSTData_Reply(url("control"), form);
  }

  // The next game list of a master server ("ms1", "ms2") is `list`.
  void queue_list(std::string_view service, std::string_view list) const {
    std::string form;
    POSTData_AddParam(form, "path", "/" + std::string(service));
    POSTData_AddParam(form, "list", list);
    POSTData_Reply(url("control"), form);
  }

  // The forms the stand-in received, in order, with their service.
  std::vector<std::pair<std::string, TForm>> forms() const {
    std::vector<std::pair<std::string, TForm>> out;
    std::ifstream f(dir_ + "/forms");
    std::string line;
    while (std::getline(f, line)) {
      const std::size_t blank = line.find(' ');
      out.emplace_back(line.substr(1, blank - 1), decode_form(line.substr(blank + 1)));
    }
    return out;
  }
  std::vector<TForm> forms_of(std::string_view service) const {
    std::vector<TForm> out;
    for (auto& [s, form] : forms())
      if (s == service) out.push_back(form);
    return out;
  }

 private:
  static std::string python() { return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }
  static std::string script() { return std::string(ZARN_SOURCE_DIR) + "/tools/service_standin.py"; }

  static pid_t spawn(const std::vector<std::string>& args) {
    std::vector<std::string> all = {python(), script()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      execvp(argv[0], argv.data());
      _exit(127);
    }
    return pid;
  }
  static int run_and_wait(const std::vector<std::string>& args) {
    const pid_t pid = spawn(args);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// Trusts the stand-in's authority for the test's lifetime and starts the
// poster module.
class TrustStandIn {
 public:
  explicit TrustStandIn(const ServiceStandIn& s) {
    foundation::ServiceCAFile = s.ca_file();
    SHTTPInit();
  }
  ~TrustStandIn() {
    SHTTPDone();
    foundation::ServiceCAFile.clear();
  }
};

}  // namespace net::testing
