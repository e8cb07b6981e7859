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

}  // namespace
}  // namespace platform
