// Small value types of the world model.
//
// parray<T, Lo, Hi> is an array indexed from Lo to Hi, as the game's tables
// are numbered (units 1 to 20000, sides 0 to 8, skills 1 to 4).  Every index
// is checked in every build: an index outside the bounds raises "Range check
// error" instead of reaching memory outside the table, so a full table is
// refused where its owner checks its capacity, and a missed check fails
// loudly rather than corrupting the world.
//
// ShortString<N> is a text of at most N one-byte characters (Windows-1252)
// stored in place: assigning a longer text keeps its first N characters.
// It copies as plain bytes, so a unit record holding one stays trivially
// copyable.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace world {

// Raises "Range check error" naming the index and the bounds.
[[noreturn]] void range_check_failed(long long index, long long lo, long long hi);

// A consistency failure with its own text: raised as
// "<text> (<module>, line <n>)" when the program runs with assertions,
// passed over otherwise.
void consistency_failure(const char* text, const char* module, int line);

template <class T, int Lo, int Hi>
struct parray {
  static_assert(Hi >= Lo, "empty array");
  static constexpr int low = Lo;
  static constexpr int high = Hi;
  static constexpr std::size_t count = static_cast<std::size_t>(Hi - Lo + 1);

  // Every element value-initialised.  (A constructor rather than a default
  // member initializer: g++ 12 then still accepts `table = {}`.)
  constexpr parray() : v{} {}
  // From the elements in order: parray<int, 1, 3> a = {{4, 5, 6}}; missing
  // ones are value-initialised.
  constexpr parray(const T (&init)[count]) : v{} { std::copy(init, init + count, v); }

  T v[count];

  constexpr T& operator[](long long i) {
    if (i < Lo || i > Hi) range_check_failed(i, Lo, Hi);
    return v[i - Lo];
  }
  constexpr const T& operator[](long long i) const {
    if (i < Lo || i > Hi) range_check_failed(i, Lo, Hi);
    return v[i - Lo];
  }
  static constexpr bool in_range(long long i) { return i >= Lo && i <= Hi; }
  static constexpr std::size_t size() { return count; }

  T* begin() { return v; }
  T* end() { return v + count; }
  const T* begin() const { return v; }
  const T* end() const { return v + count; }
  void fill(const T& x) { std::fill(begin(), end(), x); }

  bool operator==(const parray&) const = default;
};

template <std::size_t N>
class ShortString {
  static_assert(N >= 1 && N <= 255, "a short string holds 1 to 255 characters");

 public:
  static constexpr std::size_t capacity = N;

  ShortString() = default;
  ShortString(std::string_view s) { assign(s); }
  ShortString(const std::string& s) { assign(s); }
  ShortString(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }
  template <std::size_t M>
  ShortString(const ShortString<M>& s) { assign(s.view()); }

  ShortString& operator=(std::string_view s) { assign(s); return *this; }
  ShortString& operator=(const std::string& s) { assign(s); return *this; }
  ShortString& operator=(const char* s) { assign(s ? std::string_view(s) : std::string_view()); return *this; }
  template <std::size_t M>
  ShortString& operator=(const ShortString<M>& s) { assign(s.view()); return *this; }

  void assign(std::string_view s) {
    len_ = static_cast<std::uint8_t>(std::min(s.size(), N));
    std::copy_n(s.data(), len_, chars_);
    std::fill(chars_ + len_, chars_ + N, '\0');
  }
  void clear() { assign({}); }

  std::string_view view() const { return std::string_view(chars_, len_); }
  std::string str() const { return std::string(view()); }
  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }

  friend bool operator==(const ShortString& a, const ShortString& b) { return a.view() == b.view(); }
  friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const ShortString& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const ShortString& a, const char* b) { return a.view() == std::string_view(b); }

 private:
  std::uint8_t len_ = 0;
  char chars_[N]{};
};

// A position of two integers.
struct TPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const TPoint&) const = default;
};

}  // namespace world
