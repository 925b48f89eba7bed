/*
 * Parses a mission's numbered texts into LocalLangs and hands them out by number. LoadLocalLang
 * empties the table, cuts the stream into lines and passes each one through process_line to store.
 * The setters here write through store, because emptying the table relies on its record of filled
 * entries.
 */
#include "foundation/slocallang.h"

#include "foundation/pakhelpers.h"
#include "foundation/plang.h"
#include "foundation/sfilehandler.h"

#include <iterator>

namespace foundation {

std::vector<std::u16string> LocalLangs(size_t(kLocalLangMax) + 1);

namespace {

// The entries given a text since the table was last emptied: a mission's
// file holds a few of the 40,001, so emptying goes through those only.
std::vector<uint32_t> g_filled;

void empty_all() {
  // The ids in g_filled are valid indexes only while the table has its full size; otherwise it is
  // rebuilt.
  if (LocalLangs.size() != size_t(kLocalLangMax) + 1) {
    LocalLangs.assign(size_t(kLocalLangMax) + 1, std::u16string());
  } else {
    // The swap gives the text's memory back, which clear() need not do.
    for (uint32_t id : g_filled) std::u16string().swap(LocalLangs[id]);
  }
  g_filled.clear();
}

void store(uint32_t id, std::u16string text) {
  if (LocalLangs[id].empty() && !text.empty()) g_filled.push_back(id);
  LocalLangs[id] = std::move(text);
}

void process_line(std::u16string_view line) {
  uint32_t id = 0;
  std::u16string text;
  if (!ParseLangLine(WideTrim(line), id, text)) return;
  if (id <= uint32_t(kLocalLangMax)) store(id, std::move(text));
}

}  // namespace

void InitLocalLang() { empty_all(); }

void FreeLocalLangs() { empty_all(); }

void SetLocalLangs(int32_t number, std::u16string_view text) {
  if (number < 0 || number > kLocalLangMax) return;
  if (LocalLangs.size() != size_t(kLocalLangMax) + 1) empty_all();
  store(uint32_t(number), std::u16string(text));
}

std::u16string GetLocalLang(int32_t number) {
  if (number < 0 || number > kLocalLangMax || size_t(number) >= LocalLangs.size()) return {};
  return LocalLangs[size_t(number)];
}

void LoadLocalLang(std::istream& stream) {
  empty_all();
  // An end-of-file state left by an earlier read would make the read below fail.
  stream.clear();
  stream.seekg(2, std::ios::beg);
  if (!stream) return;
  std::string raw((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  std::u16string line;
  // An odd last byte is dropped.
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
  // The last line may lack its CR.
  if (!line.empty()) process_line(line);
}

void LoadLocalLangFile(std::string_view name) {
  if (!CustomFileLoader) return;
  TKQStream s = CustomFileLoader(name, true);
  if (s) LoadLocalLang(*s);
}

}  // namespace foundation
