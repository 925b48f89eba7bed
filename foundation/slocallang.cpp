#include "foundation/slocallang.h"

#include "foundation/pakhelpers.h"
#include "foundation/plang.h"
#include "foundation/sfilehandler.h"

#include <iterator>

namespace foundation {

std::vector<std::u16string> LocalLangs(size_t(kLocalLangMax) + 1);

namespace {

void empty_all() {
  LocalLangs.assign(size_t(kLocalLangMax) + 1, std::u16string());
}

void process_line(std::u16string_view line) {
  uint32_t id = 0;
  std::u16string text;
  if (!ParseLangLine(WideTrim(line), id, text)) return;
  if (id <= uint32_t(kLocalLangMax)) LocalLangs[id] = std::move(text);
}

}  // namespace

void InitLocalLang() { empty_all(); }

void FreeLocalLangs() { empty_all(); }

void SetLocalLangs(int32_t number, std::u16string_view text) {
  if (number < 0 || number > kLocalLangMax) return;
  if (LocalLangs.size() != size_t(kLocalLangMax) + 1) empty_all();
  LocalLangs[size_t(number)] = std::u16string(text);
}

std::u16string GetLocalLang(int32_t number) {
  if (number < 0 || number > kLocalLangMax || size_t(number) >= LocalLangs.size()) return {};
  return LocalLangs[size_t(number)];
}

void LoadLocalLang(std::istream& stream) {
  empty_all();
  stream.clear();
  stream.seekg(2, std::ios::beg);
  if (!stream) return;
  std::string raw((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  std::u16string line;
  for (size_t i = 0; i + 1 < raw.size(); i += 2) {
    const char16_t c = char16_t(uint8_t(raw[i]) | (uint16_t(uint8_t(raw[i + 1])) << 8));
    if (c == u'\n') continue;
    if (c == u'\r') {
      process_line(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) process_line(line);
}

void LoadLocalLangFile(std::string_view name) {
  if (!CustomFileLoader) return;
  TKQStream s = CustomFileLoader(name, true);
  if (s) LoadLocalLang(*s);
}

}  // namespace foundation
