// Reads arbitrary bytes as a settings file (zarn.ini, eset.ini) and as an
// options-tree file.  Checks that every number read converts back, that the
// resolution text is stable, and that an options file written from what was
// read reads back to the same keys and values and the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/global.h"
#include "foundation/pgameopt.h"

using namespace foundation;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// Blanks, one optional sign, then decimal digits or "0x" and hexadecimal
// digits, then blanks.
bool integer_form(std::string_view s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  if (b == std::string_view::npos) return false;
  s = s.substr(b, e - b + 1);
  if (s[0] == '+' || s[0] == '-') s.remove_prefix(1);
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
    return s.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string_view::npos;
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

void number(std::string_view text) {
  auto v = IniStrToInt(text);
  if (!v) return;
  check(integer_form(text));
  check(IniStrToInt(std::to_string(*v)) == *v);
}

void settings(std::string_view text) {
  TIniFile ini;
  if (!ini.Parse(text)) {
    check(ini.empty() && !ini.error().empty());
    return;
  }
  // The keys the program reads, plus one section and key that the input names.
  static constexpr std::string_view kKeys[][2] = {
      {"Main", "Language"},         {"Main", "EnableVSync"},   {"Main", "ServerPort"},
      {"Main", "MasterServerURL"},  {"General", "Log"},        {"General", "Resolution"},
      {"Server", "Server_AskTicksLimit"},
  };
  for (const auto& [section, key] : kKeys) {
    std::string v = ini.ReadString(section, key, "\x01");
    check(ini.ValueExists(section, key) == (v != "\x01" || ini.ReadString(section, key, "\x02") != "\x02"));
    number(v);
    std::int32_t n = ini.ReadInteger(section, key, 12345);
    check(ini.ReadBool(section, key, true) == (n != 0));
    std::string r = NormalizeKQResolution(v);
    check(NormalizeKQResolution(r) == r);
  }
  size_t eq = text.find('=');
  size_t open = text.find('[');
  size_t close = text.find(']', open == std::string_view::npos ? 0 : open);
  if (eq != std::string_view::npos && open != std::string_view::npos && close != std::string_view::npos &&
      close > open) {
    std::string_view section = text.substr(open + 1, close - open - 1);
    std::string_view key = text.substr(close + 1, eq > close ? eq - close - 1 : 0);
    number(ini.ReadString(section, key, ""));
  }
}

bool same(const TRegFileModel& a, const TRegFileModel& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->first != j->first || i->second.path != j->second.path ||
        i->second.values.size() != j->second.values.size())
      return false;
    for (auto v = i->second.values.begin(), w = j->second.values.begin(); v != i->second.values.end();
         ++v, ++w)
      if (v->first != w->first || v->second.name != w->second.name || v->second.data != w->second.data)
        return false;
  }
  return true;
}

void options(std::string_view text) {
  size_t damaged = 0;
  TRegFileModel model = ParseRegTreeText(text, damaged);
  std::string written = RegTreeText(model, u"Zarnfall");
  size_t damaged_again = 0;
  TRegFileModel again = ParseRegTreeText(written, damaged_again);
  check(damaged_again == 0);
  check(same(model, again));
  check(RegTreeText(again, u"Zarnfall") == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  settings(text);
  number(text);
  options(text);
  return 0;
}
