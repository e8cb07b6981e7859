#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Literals are compiled to 1251, so UTF-8 texts are spelled out as bytes.
constexpr const char* kLirkUtf8 = "\xD0\x9B\xD0\x98\xD0\xA0\xD0\x9A 3.0";  // "ЛИРК 3.0"

TEST(CodePage, RussianTextRoundTripsThrough1251) {
  const std::string ansi = "ЛИРК 3.0";
  ASSERT_EQ(ansi.size(), 8u);
  EXPECT_EQ(AnsiToUtf8(ansi, 1251), kLirkUtf8);
  EXPECT_EQ(Utf8ToAnsi(kLirkUtf8, 1251), ansi);
}

TEST(CodePage, TextThe1251PageCannotHoldIsRefused) {
  EXPECT_FALSE(Utf8ToAnsi("\xE6\x97\xA5\xE6\x9C\xAC", 1251).has_value());  // two CJK characters
  EXPECT_FALSE(Utf8ToAnsi("\xff\xfe", 1251).has_value());                   // not UTF-8 at all
}

// 0x98 is undefined in 1251; it crosses as U+0098 and back, so no name or text is lost.
TEST(CodePage, TheUndefinedByteCrossesAsItsC1Control) {
  EXPECT_EQ(AnsiToUtf8("a\x98" "b", 1251), "a\xC2\x98" "b");
  EXPECT_EQ(Utf8ToAnsi("a\xC2\x98" "b", 1251), "a\x98" "b");
  std::string everyByte;
  for (int byte = 1; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(everyByte, 1251), 1251), everyByte);
}

}  // namespace
}  // namespace platform
