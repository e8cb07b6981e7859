#include "support/Bytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "support/ExpectError.h"

namespace test_support {
namespace {

using namespace std::string_literals;

TEST(Bytes, Int32BytesAreLittleEndianTwosComplement) {
  const struct {
    std::int32_t Value;
    std::string Bytes;
  } cases[] = {
      {0, "\0\0\0\0"s},
      {1, "\x01\0\0\0"s},
      {0x01020304, "\x04\x03\x02\x01"s},
      {-1, "\xFF\xFF\xFF\xFF"s},
      {-2, "\xFE\xFF\xFF\xFF"s},
      {INT32_MIN, "\0\0\0\x80"s},
      {INT32_MAX, "\xFF\xFF\xFF\x7F"s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Int32Bytes(c.Value), c.Bytes) << c.Value;
    EXPECT_EQ(Int32At(c.Bytes, 0), c.Value);
  }
}

TEST(Bytes, StringsAreALengthByteAndTheirCharacters) {
  const struct {
    std::string Built;
    std::string Bytes;
  } cases[] = {
      {CountedString(""), "\0"s},
      {CountedString("Рус"), "\x03\xD0\xF3\xF1"s},
      {CountedBytes("\x98\xFF"), "\x02\x98\xFF"s},
      {Cp1251("ЁёАяЖ «№1» – — €"),
       "\xA8\xB8\xC0\xFF\xC6 \xAB\xB9"
       "1\xBB \x96 \x97 \x88"s},
      {CountedString(std::string(255, 'x')), "\xFF"s + std::string(255, 'x')},
      {CountedStrings({"a", "", "bc"}),
       "\x01"
       "a"
       "\x00"
       "\x02"
       "bc"s},
      {CountedStrings({}), ""},
      {FixedString("ab", 4),
       "\x02"
       "ab\0\0"s},
      {FixedString("ab", 4, 'Z'),
       "\x02"
       "abZZ"s},
      {FixedString("", 2, 'Z'), "\0ZZ"s},
      {FixedString("abcd", 4, 'Z'),
       "\x04"
       "abcd"s},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Built, c.Bytes);

  ExpectError<std::length_error>([] { CountedString(std::string(256, 'x')); },
                                 "a counted string holds at most 255 characters, not 256");
  ExpectError<std::length_error>([] { FixedString("abc", 2); },
                                 "3 characters do not fit a field of 2");
  ExpectError<std::invalid_argument>([] { Cp1251("\xCE\xB1"); },  // α
                                     "U+03B1 is not in the table of 1251");
}

TEST(Bytes, PutInt32OverwritesFourBytesInsideTheBuffer) {
  std::string bytes(8, '.');
  PutInt32(bytes, 2, 0xA1B2C3D4u);
  EXPECT_EQ(bytes, "..\xD4\xC3\xB2\xA1..");
  EXPECT_EQ(Int32At(bytes, 2), static_cast<std::int32_t>(0xA1B2C3D4u));
  PutInt32(bytes, 4, 7);
  EXPECT_EQ(bytes, "..\xD4\xC3\x07\0\0\0"s);

  ExpectError<std::out_of_range>([&] { PutInt32(bytes, 5, 0); },
                                 "no 32-bit integer at offset 5 of 8 bytes");
  ExpectError<std::out_of_range>([&] { Int32At(bytes, 9); },
                                 "no 32-bit integer at offset 9 of 8 bytes");
  EXPECT_EQ(bytes.size(), 8u);
}

}  // namespace
}  // namespace test_support
