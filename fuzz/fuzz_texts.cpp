// Reads arbitrary bytes as a texts.bin, as a .wri line file, as a language
// table and as a mission text file.  Checks that every offset of an accepted
// texts.bin lies inside it, that a texts.bin built from the texts read gives
// them back, and that the formatter ends with a text or its own errors.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/plang.h"
#include "foundation/sfilehandler.h"
#include "foundation/slocallang.h"
#include "foundation/unicodestringlist.h"

using namespace foundation;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void texts_bin(const std::vector<uint8_t>& bytes) {
  std::optional<TTextsBin> tb = ReadTextsBin(bytes);
  if (!tb) return;
  check(tb->Offsets.size() == tb->NumItems);
  std::vector<std::u16string> texts;
  for (uint32_t i = 0; i < tb->NumItems; ++i) {
    check(tb->Offsets[i] <= tb->Data.size());
    if (i > 0) check(tb->Offsets[i] >= tb->Offsets[i - 1]);
  }
  for (int64_t n = 1; n < int64_t(tb->NumItems) && n <= 256; ++n) texts.push_back(*tb->Text(n));
  check(!tb->Text(0) && !tb->Text(int64_t(tb->NumItems)));
  std::optional<TTextsBin> again = ReadTextsBin(BuildTextsBin(tb->Stamp, texts));
  check(again.has_value() && again->Stamp == tb->Stamp);
  for (size_t i = 0; i < texts.size(); ++i) check(again->Text(int64_t(i) + 1) == texts[i]);
}

void format(const std::u16string& text) {
  static const std::vector<TLangArg> args = {7, "eight", u"nine", 1.5, -3};
  try {
    LangFormat(text, args);
  } catch (const Exception& e) {
    const std::string& m = e.message();
    check(m == "Invalid format parameters" || m.rfind("Unexpected %", 0) == 0);
  }
  Vever2Revor(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool campaign_three = [] {
    GetMissCamp = [] { return int32_t(3); };
    MultiLangVevCap = u"VEVEROVO";
    MultiLangVevLow = u"vev";
    return true;
  }();
  (void)campaign_three;
  const std::vector<uint8_t> bytes(data, data + size);
  texts_bin(bytes);

  for (const std::u16string& line : SplitWriLines(bytes)) {
    check(line.find(u'\r') == std::u16string::npos);
    check(line.find(u'\n') == std::u16string::npos);
  }

  TKQMemoryStream s(bytes);
  TSUnicodeStringList lines;
  lines.LoadFromStream(s);
  for (int32_t i = 0; i < lines.Count(); ++i) {
    const std::u16string& line = lines.GetLine(i);
    check(!line.empty());
    for (char16_t c : line) check(c > 13);
    uint32_t id = 0;
    std::u16string text;
    if (ParseLangLine(line, id, text)) check(id <= 0x7FFFFFFFu);
    format(line);
  }

  TKQMemoryStream s2(bytes);
  LoadLocalLang(s2);
  check(LocalLangs.size() == size_t(kLocalLangMax) + 1);
  return 0;
}
