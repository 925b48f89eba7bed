// Text helpers (module StringStuff): splitting at a separator, and
// zero-terminated character buffers for interfaces that take C strings.
//
// Wide buffers made by WStrAlloc carry a 4-byte header before the first
// character holding the buffer's total byte size (characters x 2 + 4); the
// 8-bit buffers of AllocatePAnsiChar carry the same kind of header.  A
// buffer is freed only by the matching function.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// First: the text before the first Spliter; Rest: the text after the
// separator's first character.  Without the separator First is Input and
// Rest empty.
void SplitString(std::string_view Spliter, std::string_view Input, std::string& First, std::string& Rest);

// Empties SL and fills it with the pieces of Input between ";" ("a;;b"
// gives a, "" and b; a trailing ";" adds nothing; "" gives no piece).  The
// pointer form makes the list when SL holds none.
void SplitStringIntoStringList(std::string_view Input, std::vector<std::string>& SL);
void SplitStringIntoStringList(std::string_view Input, std::unique_ptr<std::vector<std::string>>& SL);

// A zeroed buffer for Size wide characters.
char16_t* WStrAlloc(std::uint32_t Size);
void WStrDispose(char16_t* Str);  // nullptr ignored
char16_t* WStrMove(char16_t* Dest, const char16_t* Source, std::uint32_t Count);
const char16_t* WStrEnd(const char16_t* Str);
char16_t* WStrEnd(char16_t* Str);
std::uint32_t WStrLen(const char16_t* Str);

// Frees Dest, then makes it a copy of Source with its terminator; returns
// the characters copied including the terminator (0, and Dest nullptr, for a
// nullptr Source).
std::uint32_t AllocatePWideChar(const char16_t* Source, char16_t*& Dest);
void FreePWideChar(char16_t*& P);
std::uint32_t AllocatePAnsiChar(const char* Source, char*& Dest);
void FreePAnsiChar(char*& P);

// A zero-terminated wide text as a string; nullptr gives "".
std::u16string WCToWS(const char16_t* P);

}  // namespace foundation
