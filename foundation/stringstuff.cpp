/*
 * Splits text at separators and manages zero-terminated buffers handed out as raw pointers. The
 * buffers come from sized_alloc, which returns the address just behind its size header, so they
 * must be freed through sized_free, which steps back to the start of the block.
 */
#include "foundation/stringstuff.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace foundation {
namespace {

constexpr std::size_t kHeader = sizeof(std::uint32_t);

// A zeroed block of `bytes` after a header holding bytes + 4.
void* sized_alloc(std::uint64_t bytes) {
  // Summed in 64 bits so that a huge request throws instead of wrapping: 0x80000000 wide
  // characters need 2^32 bytes plus the header.
  std::uint64_t total = bytes + kHeader;
  if (total > UINT32_MAX) throw std::bad_alloc();
  auto* block = static_cast<unsigned char*>(std::calloc(1, std::size_t(total)));
  if (!block) throw std::bad_alloc();
  std::uint32_t size = std::uint32_t(total);
  std::memcpy(block, &size, kHeader);
  return block + kHeader;
}

void sized_free(void* p) {
  if (p) std::free(static_cast<unsigned char*>(p) - kHeader);
}

}  // namespace

void SplitString(std::string_view Spliter, std::string_view Input, std::string& First, std::string& Rest) {
  std::size_t pos = Spliter.empty() ? std::string_view::npos : Input.find(Spliter);
  if (pos == std::string_view::npos) {
    First = std::string(Input);
    Rest.clear();
  } else {
    // Input may view the string that Rest refers to, as in SplitStringIntoStringList, so both
    // pieces are copied out before Rest is overwritten.
    std::string rest(Input.substr(pos + 1));
    First = std::string(Input.substr(0, pos));
    Rest = std::move(rest);
  }
}

void SplitStringIntoStringList(std::string_view Input, std::vector<std::string>& SL) {
  SL.clear();
  std::string rest(Input), first;
  while (!rest.empty()) {
    SplitString(";", rest, first, rest);
    SL.push_back(first);
  }
}

void SplitStringIntoStringList(std::string_view Input, std::unique_ptr<std::vector<std::string>>& SL) {
  if (!SL) SL = std::make_unique<std::vector<std::string>>();
  SplitStringIntoStringList(Input, *SL);
}

char16_t* WStrAlloc(std::uint32_t Size) {
  return static_cast<char16_t*>(sized_alloc(std::uint64_t(Size) * sizeof(char16_t)));
}

void WStrDispose(char16_t* Str) { sized_free(Str); }

char16_t* WStrMove(char16_t* Dest, const char16_t* Source, std::uint32_t Count) {
  if (Count) std::memmove(Dest, Source, std::size_t(Count) * sizeof(char16_t));
  return Dest;
}

const char16_t* WStrEnd(const char16_t* Str) {
  while (*Str) ++Str;
  return Str;
}

char16_t* WStrEnd(char16_t* Str) {
  while (*Str) ++Str;
  return Str;
}

std::uint32_t WStrLen(const char16_t* Str) { return std::uint32_t(WStrEnd(Str) - Str); }

std::uint32_t AllocatePWideChar(const char16_t* Source, char16_t*& Dest) {
  // Dest must be nullptr or an earlier result, and Source must not point into it, since it is
  // freed before Source is read.
  FreePWideChar(Dest);
  if (!Source) return 0;
  // The terminator counts: "ab" gives 3, and a block of 3 x 2 + 4 = 10 bytes.
  std::uint32_t n = WStrLen(Source) + 1;
  Dest = WStrAlloc(n);
  WStrMove(Dest, Source, n);
  return n;
}

void FreePWideChar(char16_t*& P) {
  WStrDispose(P);
  P = nullptr;
}

std::uint32_t AllocatePAnsiChar(const char* Source, char*& Dest) {
  FreePAnsiChar(Dest);
  if (!Source) return 0;
  std::uint32_t n = std::uint32_t(std::strlen(Source)) + 1;
  Dest = static_cast<char*>(sized_alloc(n));
  std::memcpy(Dest, Source, n);
  return n;
}

void FreePAnsiChar(char*& P) {
  sized_free(P);
  P = nullptr;
}

std::u16string WCToWS(const char16_t* P) { return P ? std::u16string(P) : std::u16string(); }

}  // namespace foundation
