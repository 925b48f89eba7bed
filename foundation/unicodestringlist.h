// Wide-string line lists for UTF-16 text files.
//
// TUnicodeStringList is the general list: wide strings, each with an untyped
// reference, loaded from a .wri file of the archive layers (UTF-16LE after
// a two-byte byte-order mark, lines ended by CR) or from any other file of
// the layers read line by line as 8-bit text.  Empty lines are kept, so
// files of alternating key and value lines keep their pairing.
//
// TSUnicodeStringList is the lean list that the language tables load: it
// takes a stream from the file loader (foundation/sfilehandler.h), splits it
// at CR, removes every character with a code of 13 or less from each piece
// and keeps the pieces that are not empty.
//
// .wri line splitting of TUnicodeStringList, walking the characters:
//
//   LF      the next line starts after it (what stood before it is dropped)
//   CR      ends the line: the characters from the line's start to the CR
//           become an item, and the next line starts after it
//   end     characters left after the last line end become a last item
//
// So "a\r\nb" gives a, b; "a\r\r" gives a and an empty item; "a\nb" gives b.
#pragma once

#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// The UTF-16LE characters after the first two bytes; an odd last byte is
// ignored.
std::u16string Utf16LEAfterMark(std::span<const uint8_t> bytes);

// The items of a .wri file's bytes, split as above.
std::vector<std::u16string> SplitWriLines(std::span<const uint8_t> bytes);

class TUnicodeStringList {
 public:
  struct TItem {
    std::u16string WS;
    void* Obj = nullptr;
  };

  TUnicodeStringList() = default;
  ~TUnicodeStringList() { Destroy(); }
  TUnicodeStringList(const TUnicodeStringList&) = delete;
  TUnicodeStringList& operator=(const TUnicodeStringList&) = delete;

  // Frees the items; afterwards the list stays empty: Count is 0, AddObject
  // gives -1 and changes nothing.
  void Destroy();

  int32_t Add(std::u16string_view s) { return AddObject(s, nullptr); }
  int32_t AddObject(std::u16string_view s, void* obj);
  // index 0 to Count.
  void InsertObject(int32_t index, std::u16string_view s, void* obj);
  void Delete(int32_t index);
  void Clear();
  int32_t Count() const { return Destroyed ? 0 : int32_t(Items.size()); }

  // An index outside 0 to Count - 1 raises "List index out of bounds (<i>)".
  const std::u16string& GetString(int32_t index) const;
  void SetString(int32_t index, std::u16string_view s);
  void* GetObj(int32_t index) const;
  void SetObj(int32_t index, void* obj);

  // The first item equal to s without regard to case (compared in their
  // 8-bit forms), or -1.
  int32_t IndexOf(std::u16string_view s) const;

  // Clears the list and reads a game file through the archive layers: a
  // ".wri" file (only when the layers hold it; "Cannot open <name>" when it
  // cannot be read) as UTF-16 lines, any other file line by line as 8-bit
  // text ("Cannot open <name>" when no layer holds it).
  void LoadFromFile(std::string_view name);

  std::vector<TItem> Items;
  bool Destroyed = false;

 private:
  const TItem& item(int32_t index) const;
  TItem& item(int32_t index);
};

class TSUnicodeStringList {
 public:
  // Asks the file loader for the file (its language variant with localize,
  // the main archive layer alone with only_vanilla); false when it gives no
  // stream.
  bool LoadFromFile(std::string_view name, bool localize, bool only_vanilla);
  // Replaces the lines with those of the stream from byte 2 on.
  void LoadFromStream(std::istream& stream);
  // Appends s without its characters of code 13 or less, unless nothing is
  // left.
  void AddLine(std::u16string_view s);
  // An index outside 0 to Count - 1 raises "List index out of bounds (<i>)".
  const std::u16string& GetLine(int32_t index) const;
  const std::u16string& Line(int32_t index) const { return GetLine(index); }
  int32_t Count() const { return FCount; }
  void Clear();

 private:
  std::vector<std::u16string> FLines;  // grown 50 lines at a time
  int32_t FCount = 0;
};

}  // namespace foundation
