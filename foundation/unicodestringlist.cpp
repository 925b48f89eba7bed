/*
 * Decodes two-byte text into lists of lines and serves them by checked index.
 * TUnicodeStringList::LoadFromFile chooses its path by extension: .wri bytes go through
 * SplitWriLines, which decodes them with Utf16LEAfterMark, while other files are split as 8-bit
 * text and widened line by line. TSUnicodeStringList reads from a stream instead and passes each
 * piece through AddLine, which filters it. Both loaders empty their list before they fill it, and
 * both classes report a bad index through index_error.
 */
#include "foundation/unicodestringlist.h"

#include "foundation/exception.h"
#include "foundation/pakhelpers.h"
#include "foundation/sfilehandler.h"
#include "foundation/text.h"
#include "foundation/ufiles.h"

#include <iterator>

namespace foundation {

namespace {

[[noreturn]] void index_error(int32_t index) {
  throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

bool has_wri_extension(std::string_view name) {
  // The last dot, backslash or colon must be a dot, so a dot in a folder name does not count:
  // "a.wri\b" stops at the backslash and gives false.
  size_t dot = name.find_last_of(".\\:");
  return dot != std::string_view::npos && name[dot] == '.' && lower(name.substr(dot)) == ".wri";
}

}  // namespace

std::u16string Utf16LEAfterMark(std::span<const uint8_t> bytes) {
  std::u16string out;
  // Must come before the subtraction below, which is unsigned and would wrap for 0 or 1 byte.
  // Seven bytes give (7 - 2) / 2 = 2 characters.
  if (bytes.size() < 2) return out;
  size_t n = (bytes.size() - 2) / 2;
  out.resize(n);
  for (size_t i = 0; i < n; ++i)
    out[i] = char16_t(bytes[2 + 2 * i] | (uint16_t(bytes[3 + 2 * i]) << 8));
  return out;
}

std::vector<std::u16string> SplitWriLines(std::span<const uint8_t> bytes) {
  std::u16string text = Utf16LEAfterMark(bytes);
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') {
      start = i + 1;
    } else if (text[i] == u'\r') {
      lines.emplace_back(text, start, i - start);
      start = i + 1;
    }
  }
  // Text that ends in CR or LF has start equal to its size here, so no extra empty item is added.
  if (start < text.size()) lines.emplace_back(text, start);
  return lines;
}

// ---- TUnicodeStringList ------------------------------------------------------------

void TUnicodeStringList::Destroy() {
  // clear alone keeps the capacity, hence the request to shrink. The flag then makes Count 0, so
  // item() refuses every index.
  Items.clear();
  Items.shrink_to_fit();
  Destroyed = true;
}

const TUnicodeStringList::TItem& TUnicodeStringList::item(int32_t index) const {
  if (index < 0 || index >= Count()) index_error(index);
  return Items[size_t(index)];
}

TUnicodeStringList::TItem& TUnicodeStringList::item(int32_t index) {
  if (index < 0 || index >= Count()) index_error(index);
  return Items[size_t(index)];
}

int32_t TUnicodeStringList::AddObject(std::u16string_view s, void* obj) {
  if (Destroyed) return -1;
  Items.push_back({std::u16string(s), obj});
  return int32_t(Items.size()) - 1;
}

void TUnicodeStringList::InsertObject(int32_t index, std::u16string_view s, void* obj) {
  if (Destroyed) return;
  // Unlike item(), this accepts Count itself, which appends.
  if (index < 0 || index > Count()) index_error(index);
  Items.insert(Items.begin() + index, TItem{std::u16string(s), obj});
}

void TUnicodeStringList::Delete(int32_t index) {
  if (Destroyed) return;
  // Called only for its range check, since erasing at a bad position is undefined.
  item(index);
  Items.erase(Items.begin() + index);
}

void TUnicodeStringList::Clear() { Items.clear(); }

const std::u16string& TUnicodeStringList::GetString(int32_t index) const { return item(index).WS; }

void TUnicodeStringList::SetString(int32_t index, std::u16string_view s) { item(index).WS = s; }

void* TUnicodeStringList::GetObj(int32_t index) const { return item(index).Obj; }

void TUnicodeStringList::SetObj(int32_t index, void* obj) { item(index).Obj = obj; }

int32_t TUnicodeStringList::IndexOf(std::u16string_view s) const {
  // The key is converted once, each item anew as the scan reaches it.
  const std::string key = utf16_to_cp1252(s);
  for (int32_t i = 0; i < Count(); ++i)
    if (equals_nocase(utf16_to_cp1252(Items[size_t(i)].WS), key)) return i;
  return -1;
}

void TUnicodeStringList::LoadFromFile(std::string_view name) {
  // Runs before anything can fail, so an error leaves the list empty rather than with old lines.
  Clear();
  if (Destroyed) return;
  if (has_wri_extension(name)) {
    if (!DoesGamePakFileExist(name)) return;
    int32_t size = 0;
    TMemBlock block = GamePakGetMemAndReadFile_RS(name, size);
    if (!block) {
      // A null block alone does not tell an empty file from a failed read; the size does.
      if (size == 0) return;  // an empty file
      throw Exception("Cannot open " + std::string(name));
    }
    for (std::u16string& line : SplitWriLines(*block)) Items.push_back({std::move(line), nullptr});
    return;
  }
  TextFile f;
  GamePakAssignTextFile(f, name);
  if (f.name.empty()) throw Exception("Cannot open " + std::string(name));
  const std::string& d = f.data;
  size_t pos = 0;
  while (pos < d.size()) {
    size_t end = d.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = d.size();
    Items.push_back({cp1252_to_utf16(std::string_view(d).substr(pos, end - pos)), nullptr});
    // CR, LF and CR LF each end one line: "a\r\n\r\nb" gives a, an empty item and b. A final line
    // end adds no item, because pos then equals the size.
    pos = end;
    if (pos < d.size() && d[pos] == '\r') ++pos;
    if (pos < d.size() && d[pos] == '\n') ++pos;
  }
}

// ---- TSUnicodeStringList -----------------------------------------------------------

bool TSUnicodeStringList::LoadFromFile(std::string_view name, bool localize, bool only_vanilla) {
  TKQStream s = KQ_FileLoader_Internal(name, localize, only_vanilla);
  // The old lines stay when there is no stream, as only LoadFromStream clears them.
  if (!s) return false;
  LoadFromStream(*s);
  return true;
}

void TSUnicodeStringList::LoadFromStream(std::istream& stream) {
  Clear();
  // Drops a leftover fail state first, since seekg does nothing useful on a failed stream.
  stream.clear();
  stream.seekg(2, std::ios::beg);
  if (!stream) return;
  std::string raw((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  std::u16string text;
  text.resize(raw.size() / 2);
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = char16_t(uint8_t(raw[2 * i]) | (uint16_t(uint8_t(raw[2 * i + 1])) << 8));
  size_t start = 0;
  // Runs one step past the end so that the last piece needs no CR. "a\r\nb" gives the pieces "a"
  // and "\nb", and AddLine strips the LF.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == u'\r') {
      AddLine(std::u16string_view(text).substr(start, i - start));
      start = i + 1;
    }
  }
}

void TSUnicodeStringList::AddLine(std::u16string_view s) {
  std::u16string line;
  line.reserve(s.size());
  for (char16_t c : s)
    if (c > 13) line += c;
  if (line.empty()) return;
  // The size of FLines is the room and FCount the lines in use, so entries from FCount on are
  // spare and empty.
  if (size_t(FCount) == FLines.size()) FLines.resize(FLines.size() + 50);
  FLines[size_t(FCount++)] = std::move(line);
}

const std::u16string& TSUnicodeStringList::GetLine(int32_t index) const {
  // Tests FCount, not the vector's size, to keep the spare entries out of reach.
  if (index < 0 || index >= FCount) index_error(index);
  return FLines[size_t(index)];
}

void TSUnicodeStringList::Clear() {
  FLines.clear();
  FCount = 0;
}

}  // namespace foundation
