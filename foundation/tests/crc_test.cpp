/*
 * Checks the CRC-32 routines and two text ciphers that shift characters by the decimal digits of a
 * key. TENDE takes its keys from the caller and stays within printable characters, while
 * TQuillEncryptionType derives two keys from the sine and cosine of small numbers and works on
 * whole bytes. Both decrypt by applying the opposite shifts, so the tests pair known results with
 * round trips.
 */
#include "foundation/crc.h"
#include "foundation/dcpt2.h"
#include "foundation/exception.h"
#include "foundation/kqp.h"
#include "foundation/vorn_encryption.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace foundation {
namespace {

// Taking a view with an explicit length lets text with zero bytes through; a plain literal would
// end at the first one.
std::string bytes_of(std::string_view s) { return std::string(s); }

TEST(Crc32, CheckValuesHold) {
  const std::string nine = "123456789";
  // UpdateCRC32 works on the raw register: the caller starts it at all ones and inverts the
  // result. ComputeCrc does both itself, so no data gives ~0xFFFFFFFF = 0. 0xCBF43926 is the
  // standard CRC-32 check value for these nine digits.
  EXPECT_EQ(~UpdateCRC32(0xFFFFFFFFu, nine.data(), nine.size()), 0xCBF43926u);
  EXPECT_EQ(ComputeCrc(reinterpret_cast<const uint8_t*>("abc"), 3), 0x352441C2u);
  EXPECT_EQ(ComputeCrc(nullptr, 0), 0u);
  EXPECT_EQ(Crc32Tab[1], 0x77073096u);
  EXPECT_EQ(Crc32Tab[255], 0x2D02EF8Du);
}

TEST(Crc32, RegisterRunsOnAcrossBuffers) {
  const std::string a = "12345", b = "6789";
  uint32_t r = UpdateCRC32(0xFFFFFFFFu, a.data(), a.size());
  r = UpdateCRC32(r, b.data(), b.size());
  EXPECT_EQ(~r, 0xCBF43926u);
  const auto* p = reinterpret_cast<const uint8_t*>("123456789");
  // UpdateCrc32 takes the data first, then the register and the length. The inner call covers 4
  // bytes and its register feeds the outer call for the other 5.
  EXPECT_EQ(~UpdateCrc32(p + 4, UpdateCrc32(p, 0xFFFFFFFFu, 4), 5), 0xCBF43926u);
}

class FileCrc : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& data) {
    std::string p = (dir_ / name).string();
    // The temporary stream closes at the end of the statement, so the data is on disk before the
    // path is returned.
    std::ofstream(p, std::ios::binary) << data;
    return p;
  }
  zarn_testing::TempFolder dir_{"zarn_crc_"};
};

TEST_F(FileCrc, ReadsWholeFileEmptyKeepsValueMissingFails) {
  uint32_t crc = 0;
  EXPECT_TRUE(FileCRC32(write("nine.bin", "123456789"), crc));
  EXPECT_EQ(crc, 0xCBF43926u);

  // An empty file counts as success but leaves the caller's value alone, so this odd start value
  // must survive. A caller that wants 0 for an empty file has to set it beforehand.
  crc = 0x12345678u;
  EXPECT_TRUE(FileCRC32(write("empty.bin", ""), crc));
  EXPECT_EQ(crc, 0x12345678u);

  EXPECT_FALSE(FileCRC32((dir_ / "missing.bin").string(), crc));
  EXPECT_FALSE(FileCRC32(dir_.string(), crc));  // a folder cannot be read
}

// ---- TENDE --------------------------------------------------------------

TEST(Tende, ShiftWrapsWithinPrintableRange) {
  // The range is 32 to 126, 95 characters, so one step past the tilde lands on the space and one
  // step back returns.
  EXPECT_EQ(TENDE::DoEnDeChar('~', 1, 1), ' ');
  EXPECT_EQ(TENDE::DoEnDeChar(' ', -1, 1), '~');
  EXPECT_EQ(TENDE::DoEnDeChar('A', 1, 9), 'J');
  EXPECT_EQ(TENDE::DoEnDeChar('A', -1, 0), 'A');
}

TEST(Tende, KeyDigitsMeetPositionsForwardAndReversed) {
  struct Case {
    std::string key;
    bool reversed;
    std::string text, want;
  };
  // Each digit is the shift for one position and the key repeats along longer text. Reversed keys
  // count positions from the end, so with "12" the result depends on whether the length is odd or
  // even.
  const Case cases[] = {
      {"3", false, "AAAA", "DDDD"},
      {"3", true, "AAAA", "DDDD"},
      {"12", false, "AAA", "BCB"},   // first, second, first
      {"12", true, "AAA", "BCB"},    // from the last character: first, second, first
      {"12", true, "AAAA", "CBCB"},  // second, first, second, first
      {"123", false, "", ""},
  };
  for (const Case& c : cases) {
    TENDE t;
    t.AddKey(c.key, c.reversed);
    EXPECT_EQ(t.DoEnDe(c.text, 1), c.want) << c.key << (c.reversed ? " reversed" : "");
    EXPECT_EQ(t.DecryptText(c.want), c.text);
  }
  // With no keys added, the text passes through unchanged.
  TENDE none;
  EXPECT_EQ(none.DoEnDe("abc", 1), "abc");
}

TEST(Tende, ServiceKeysRoundTripInAnyKeyOrder) {
  std::string text;
  for (int c = 32; c <= 126; ++c) text += char(c);
  text += "irc.example.net:6667";
  TENDE forward;
  forward.AddKey(TENDE_ServiceKey1, false);
  forward.AddKey(TENDE_ServiceKey2, true);
  // Shifts add up modulo 95, so the order of the keys does not matter and this object must decrypt
  // what the other one scrambled.
  TENDE backward;
  backward.AddKey(TENDE_ServiceKey2, true);
  backward.AddKey(TENDE_ServiceKey1, false);
  std::string scrambled = forward.DoEnDe(text, 1);
  EXPECT_NE(scrambled, text);
  for (char c : scrambled) EXPECT_TRUE(c >= 32 && c <= 126);
  EXPECT_EQ(forward.DecryptText(scrambled), text);
  EXPECT_EQ(backward.DecryptText(scrambled), text);
  EXPECT_EQ(std::string(TENDE_ServiceKey1).size(), 200u);
  EXPECT_EQ(std::string(TENDE_ServiceKey2).size(), 200u);
}

TEST(Tende, NonDigitKeyRaisesConversionError) {
  TENDE t;
  // Adding the key does not check it, so this stays outside the try block. The error comes when
  // the third character is read as a digit during encryption.
  t.AddKey("12x4", false);
  try {
    t.DoEnDe("hello", 1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "'x' is not a valid integer value");
  }
}

// ---- TQuillEncryptionType -----------------------------------------------

TEST(Quill, KeysAreNonZeroDigitsOfSineAndCosine) {
  // The key is the number's decimal text with the sign, point and zeros removed. Sine of 2 radians
  // is 0.909297426825682, which leaves 99297426825682. For 0 the sine leaves nothing and the
  // cosine leaves "1".
  struct Case {
    uint8_t n;
    const char* first;   // sin n
    const char* second;  // cos n
  };
  const Case cases[] = {
      {2, "99297426825682", "416146836547142"},  {3, "14112859867", "9899924966445"},
      {4, "7568249537928", "65364362863612"},    {5, "958924274663138", "283662185463226"},
      {6, "279415498198926", "961728665366"},
  };
  for (const Case& c : cases) {
    TQuillEncryptionType q(c.n, c.n);
    EXPECT_EQ(q.GetQuillKey(true), c.first) << int(c.n);
    EXPECT_EQ(q.GetQuillKey(false), c.second) << int(c.n);
  }
  EXPECT_EQ(TQuillEncryptionType(0, 0).GetQuillKey(true), "");
  EXPECT_EQ(TQuillEncryptionType(0, 0).GetQuillKey(false), "1");
}

TEST(Quill, GeneralFormatOfFifteenDigits) {
  EXPECT_EQ(FloatToStrGeneral15(std::sin(2.0L)), "0.909297426825682");
  // Fifteen significant digits, so zeros after the point do not count towards them. Much smaller
  // values switch to an exponent, written without padding zeros.
  EXPECT_EQ(FloatToStrGeneral15(-0.00885130929040388L), "-0.00885130929040388");
  EXPECT_EQ(FloatToStrGeneral15(0.5L), "0.5");
  EXPECT_EQ(FloatToStrGeneral15(100.0L), "100");
  EXPECT_EQ(FloatToStrGeneral15(123.25L), "123.25");
  EXPECT_EQ(FloatToStrGeneral15(1e-10L), "1E-10");
  EXPECT_EQ(FloatToStrGeneral15(1.5e-7L), "1.5E-7");
  EXPECT_EQ(FloatToStrGeneral15(0.0L), "0");
  // The E goes as well, but the exponent's digit stays and becomes part of the key.
  EXPECT_EQ(RemoveDotsAndZeros("-1.05E-7"), "157");
}

TEST(Quill, PassesAddDigitsForwardThenReversed) {
  EXPECT_EQ(TEncryptionType::EncryptText2("12", bytes_of({"\0\0\0", 3}), false),
            bytes_of({"\1\2\1", 3}));
  // The flag also turns the text round: abc shifted by 1 is bcd, which comes out as dcb.
  // Decrypting with the same flag undoes both.
  EXPECT_EQ(TEncryptionType::EncryptText2("1", "abc", true), "dcb");
  // Bytes wrap: 255 + 9 = 264, which is 8 modulo 256.
  EXPECT_EQ(TEncryptionType::EncryptText2("9", "\xFF", false), "\x08");  // modulo 256
  EXPECT_EQ(TEncryptionType::DecryptText2("1", "dcb", true), "abc");
}

TEST(Quill, EncryptThenDecryptGivesAnyBytesBack) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += char(c);
  // Uneven steps sample the pairs instead of trying them all. The first number starts at 1 because
  // its sine key would be empty at 0; the second may be 0, as the cosine key is then "1".
  for (int a = 1; a < 256; a += 7)
    for (int b = 0; b < 256; b += 11) {
      TQuillEncryptionType q{uint8_t(a), uint8_t(b)};
      std::string s = q.Encrypt(all);
      ASSERT_EQ(s.size(), all.size());
      ASSERT_EQ(q.Decrypt(s), all) << a << "," << b;
    }
  TQuillEncryptionType q(2, 3);
  EXPECT_NE(q.Encrypt("password"), "password");
  EXPECT_EQ(q.Encrypt(""), "");
}

TEST(Quill, EmptyKeyFailsOnNonEmptyText) {
  TQuillEncryptionType q(0, 2);  // sin 0 gives no digit
  EXPECT_THROW(q.Encrypt("x"), Exception);
  EXPECT_THROW(q.Decrypt("x"), Exception);
  // Empty text needs no key digit, so it succeeds even with an empty key.
  EXPECT_EQ(q.Decrypt(""), "");
}

}  // namespace
}  // namespace foundation
