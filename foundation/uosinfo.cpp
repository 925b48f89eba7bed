/*
 * Turns the facts held by platform::os_facts() into the values that callers print. Texts are
 * converted from UTF-8 to code page 1252 on the way out, and the numbers pass unchanged.
 */
#include "foundation/uosinfo.h"

#include "foundation/text.h"
#include "platform/sysinfo.h"

namespace foundation {

std::string TOSInfo::Product() {
  const platform::OsFacts& f = platform::os_facts();
  if (!f.pretty_name.empty()) return utf8_to_cp1252(f.pretty_name);
  // Only the kernel's name decides this; an empty release would still give the name and a space.
  if (f.sysname.empty()) return "Unknown OS";
  return utf8_to_cp1252(f.sysname + " " + f.release);
}

std::string TOSInfo::KernelName() { return utf8_to_cp1252(platform::os_facts().sysname); }
std::string TOSInfo::KernelRelease() { return utf8_to_cp1252(platform::os_facts().release); }
std::string TOSInfo::KernelVersion() { return utf8_to_cp1252(platform::os_facts().version); }
std::string TOSInfo::Machine() { return utf8_to_cp1252(platform::os_facts().machine); }
int TOSInfo::MajorVersion() { return platform::os_facts().kernel_major; }
int TOSInfo::MinorVersion() { return platform::os_facts().kernel_minor; }
int TOSInfo::BuildNumber() { return platform::os_facts().kernel_patch; }

}  // namespace foundation
