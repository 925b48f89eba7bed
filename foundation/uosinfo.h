// The operating system's version, for the crash report.  Read once, at the
// first call.
#pragma once

#include <string>

namespace foundation {

class TOSInfo {
 public:
  // "Debian GNU/Linux 12 (bookworm)"; the kernel's name and release when the
  // system has no os-release file.
  static std::string Product();
  static std::string KernelName();     // "Linux"
  static std::string KernelRelease();  // "6.1.0-18-amd64"
  static std::string KernelVersion();  // the kernel's build text
  static std::string Machine();        // "x86_64"
  static int MajorVersion();           // kernel version numbers
  static int MinorVersion();
  static int BuildNumber();
};

}  // namespace foundation
