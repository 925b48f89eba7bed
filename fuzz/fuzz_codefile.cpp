// Feeds arbitrary bytes to the code.bin reader.  A file it accepts must
// write back to bytes that read as the same program, and installing it in
// the script machine must give that program back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "script/velmcodefile.h"
#include "script/velmidents.h"
#include "script/velmprocessor.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  script::CodeImage im;
  try {
    im = script::read_code_image(data, size, "fuzz");
  } catch (const foundation::Exception&) {
    return 0;
  }
  const std::vector<std::uint8_t> again = script::write_code_image(im);
  check(script::read_code_image(again.data(), again.size(), "fuzz") == im);
  script::install_code_image(im);
  script::CodeImage installed = script::current_code_image();
  // The counts of section 1 give way to the name lists' counts.
  im.nglob = std::int32_t(im.globals.size());
  im.nexp = std::int32_t(im.exports.size());
  im.nloc = std::int32_t(im.locals.size());
  // A variable's name is kept cut to the identifier length.
  for (auto* names : {&im.globals, &im.exports, &im.locals})
    for (std::string& n : *names) n.resize(std::min(n.size(), script::kIdentNameLength));
  // The machine keeps one handler per event, the file's last, by number.
  std::map<std::int32_t, script::CodeFileTrigger> by_event;
  for (const auto& [e, t] : im.events) by_event[e] = t;
  im.events.assign(by_event.begin(), by_event.end());
  check(installed == im);
  script::destroy_triggers();
  script::destroy_strings();
  script::destroy_ranges();
  return 0;
}
