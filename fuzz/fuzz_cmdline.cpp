// Reads arbitrary bytes as command-line words (one per line or NUL) and runs
// both passes over them.  Checks that a bad number ends the pass with its
// conversion message naming the switch, that every number read converts back, and that
// an address taken as canonical reads back to the same address.  "/J" is
// left out of the passes: a bad address after it ends the program, as it
// should; the address reader is checked on every word instead.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/cmdline.h"
#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/text.h"

using namespace foundation;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// Blanks, one optional sign, then decimal digits or '$' or "0x" and
// hexadecimal digits, nothing after.
bool integer_form(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return false;
  s.remove_prefix(b);
  if (s[0] == '+' || s[0] == '-') s.remove_prefix(1);
  size_t digits = 0;
  if (!s.empty() && s[0] == '$') digits = 1;
  else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) digits = 2;
  if (digits > 0)
    return s.size() > digits && s.find_first_not_of("0123456789abcdefABCDEF", digits) == std::string_view::npos;
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

void number(const std::string& w) {
  std::optional<std::int32_t> v = TryStrToInt(w);
  if (v) check(integer_form(w) && TryStrToInt(std::to_string(*v)) == v && StrToIntDef(w, 0) == *v);
  try {
    check(StrToInt(w) == v);
  } catch (const Exception& e) {
    check(!v && e.message() == "'" + w + "' is not a valid integer value");
  }
}

void address(const std::string& w) {
  TWinsockAddr addr;
  TZoneIP r = ReadZoneIP(w, addr);
  check((r == TZoneIP::Empty) == w.empty());
  if (r != TZoneIP::Valid) return;
  std::string plain = std::to_string(addr.ip_addr[0]) + "." + std::to_string(addr.ip_addr[1]) + "." +
                      std::to_string(addr.ip_addr[2]) + "." + std::to_string(addr.ip_addr[3]);
  check(w == plain || w == plain + ":" + std::to_string(from_network_port(addr.ip_port)));
  TWinsockAddr again;
  check(ReadZoneIP(plain, again) == TZoneIP::Valid && again.ip_addr == addr.ip_addr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  for (size_t pos = 0; pos <= bytes.size();) {
    size_t end = bytes.find_first_of(std::string_view("\n\0", 2), pos);
    if (end == std::string_view::npos) end = bytes.size();
    words.emplace_back(bytes.substr(pos, end - pos));
    pos = end + 1;
  }

  TCommandLine line;
  for (const std::string& w : words) {
    number(w);
    address(w);
    check(CleanNumStr(w).find_first_not_of("0123456789") == std::string::npos);
    ProcessMPJoin(w, line);
    KQResolution = NormalizeKQResolution(w);
    std::int32_t width = 0, height = 0;
    ExtractKQResolution(width, height);
    if (KQResolution.find(' ') == std::string::npos) check(width == 1024 && height == 768);
  }

  CommandLinePass1(words, line);
  std::vector<std::string> pass2;
  for (const std::string& w : words)
    if (!equals_nocase(w, "/J")) pass2.push_back(w);
  try {
    CommandLinePass2(pass2, line);
  } catch (const Exception& e) {
    const std::string& m = e.message();
    // "<SWITCH>: '<word>' is not a valid integer value"
    static constexpr std::string_view kTail = "' is not a valid integer value";
    const size_t quote = m.find(": '");
    check(quote != std::string::npos && m.ends_with(kTail) && quote + 3 + kTail.size() <= m.size());
    const std::string sw = m.substr(0, quote);
    check(sw == "CUSTOMRES" || sw == "MULTISAMPLE" || sw == "CUSTOMBPP" || sw == "KQLINK");
  }
  GlobalDecReset();
  return 0;
}
