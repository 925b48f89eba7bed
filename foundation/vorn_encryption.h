// Byte scramblers.  TQuillEncryptionType is a two-key additive scrambler:
// its keys are the digits 1..9 of sin(Num1) and cos(Num2) written with 15
// significant digits; scrambling adds the first key's digits forwards, then
// the second key's digits over the reversed text (sums modulo 256).  The
// KQP3 archive trailer keeps the archive password scrambled this way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace foundation {

class TEncryptionType {
 public:
  virtual ~TEncryptionType() = default;
  virtual std::string Encrypt(const std::string& text) = 0;
  virtual std::string Decrypt(const std::string& text) = 0;

  // One pass: output x = input x (or n-x+1 with Reverse) + next key digit.
  static std::string EncryptText2(std::string_view key, std::string_view text, bool Reverse);
  // Subtracts the digits from the input in order; with Reverse the output
  // comes out reversed.
  static std::string DecryptText2(std::string_view key, std::string_view text, bool Reverse);
};

class TQuillEncryptionType : public TEncryptionType {
 public:
  TQuillEncryptionType() = default;
  TQuillEncryptionType(uint8_t num1, uint8_t num2) : Num1(num1), Num2(num2) {}

  std::string Encrypt(const std::string& text) override { return EncryptWithQuill(text); }
  std::string Decrypt(const std::string& text) override { return DecryptWithQuill(text); }

  // The first key (from sin Num1) or the second (from cos Num2).
  std::string GetQuillKey(bool first) const;
  std::string EncryptWithQuill(const std::string& text) const;
  std::string DecryptWithQuill(const std::string& text) const;

  uint8_t Num1 = 3;
  uint8_t Num2 = 5;
};

// Keeps only the characters '1' to '9'.
std::string RemoveDotsAndZeros(std::string_view text);

// A real as decimal text with 15 significant digits in the general format,
// '.' as the separator ("0.909297426825682", "1E-10").
std::string FloatToStrGeneral15(long double value);

}  // namespace foundation
