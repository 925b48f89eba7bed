// Tokenizes arbitrary bytes as 8-bit and as UTF-16 text.  Checks that every
// read ends, that numbers convert or fail cleanly, and that the words read
// are written and read back identically.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/ufiles.h"

using namespace foundation;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void numbers(const std::string& w) {
  try {
    text_to_integer(w);
  } catch (const Exception&) {
  }
  try {
    double v = text_to_real(w);
    if (!std::isnan(v)) {
      double back = text_to_real(real_to_text(v));
      check(back == v && std::signbit(back) == std::signbit(v));
    }
  } catch (const Exception&) {
  }
}

void eight_bit(const std::string& bytes) {
  tsoubor f;
  open_text_buffer(f, "fuzz.txt", bytes);
  std::vector<std::string> words;
  bool ended = false;
  for (size_t i = 0; i <= bytes.size() + 1; ++i) {  // every word takes at least one byte
    std::string w = cti_slovo(f);
    if (is_eof_word(w)) {
      ended = true;
      break;
    }
    words.push_back(w);
    numbers(w);
  }
  check(ended);
  // A quoted word can hold a lone NUL; past the real end every read is the end.
  if (f.znak == '\0') check(is_eof_word(cti_slovo(f)));

  // Write what was read, laid out by the input's own bytes, and read it back.
  std::vector<std::string> writable;
  tsoubor out;
  open_text_output_memory(out, "fuzz_out.txt");
  size_t k = 0;
  for (const std::string& w : words) {
    if (!is_writable_word(w)) continue;
    uint8_t b = bytes.empty() ? 0 : uint8_t(bytes[k++ % bytes.size()]);
    if (b % 5 == 0) ukonci_radek(out);
    if (b % 7 == 0) odsad(out, b % 3);
    if (b % 11 == 0) prisad(out, b % 4);
    zapis_slovo(out, w);
    writable.push_back(w);
  }
  zavri_soubor(out);
  tsoubor back;
  open_text_buffer(back, "fuzz_out.txt", out.txt.out.bytes());
  for (const std::string& w : writable) check(cti_slovo(back) == w);
  check(is_eof_word(cti_slovo(back)));

  tsoubor h;
  open_text_buffer(h, "fuzz.txt", bytes);
  for (size_t i = 0; i < 4; ++i) cti_hexa(h);
}

void wide(const std::string& bytes) {
  TUniSoubor f;
  open_wide_buffer(f, bytes);
  check(f.Len == int32_t(bytes.size() < 2 ? 0 : (bytes.size() - 2) / 2));
  bool ended = false;
  for (int32_t i = 0; i <= f.Len + 1; ++i) {  // every word takes at least one character
    int32_t pos = f.Pos;
    std::u16string w = cti_slovo(f);
    if (is_eof_word(w) && f.Pos >= f.Len) {
      ended = true;
      break;
    }
    check(f.Pos > pos);
  }
  check(ended);
  open_wide_buffer(f, bytes);
  for (int i = 0; i < 3; ++i) {
    try {
      cti_integer(f);
    } catch (const Exception&) {
    }
    try {
      cti_TrueFalse(f);
    } catch (const Exception&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  eight_bit(bytes);
  wide(bytes);
  return 0;
}
