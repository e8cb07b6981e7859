#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(CodePage, RussianTextRoundTripsThrough1251) {
  const struct {
    std::string Utf8;
    std::string Ansi;
  } cases[] = {
      {"ЛИРК 3.0", "\xCB\xC8\xD0\xCA 3.0"},
      {"Ёё Жж Яя", "\xA8\xB8 \xC6\xE6 \xDF\xFF"},
      {"«№1» – — €",
       "\xAB\xB9"
       "1\xBB \x96 \x97 \x88"},
      {"plain ASCII", "plain ASCII"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Utf8);
    EXPECT_EQ(AnsiToUtf8(c.Ansi, 1251), c.Utf8);
    EXPECT_EQ(Utf8ToAnsi(c.Utf8, 1251), c.Ansi);
  }
}

TEST(CodePage, TextThe1251PageCannotHoldIsRefused) {
  for (const char* text :
       {"日本", "Αλέξης", "қазақ", "a\xF0\x9F\x98\x80", "\xff\xfe", "cut \xD0"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Utf8ToAnsi(text, 1251).has_value());
  }
}

TEST(CodePage, TellsWellFormedUtf8FromEverythingElse) {
  const struct {
    const char* Text;
    bool Utf8;
  } cases[] = {
      {"", true},
      {"ASCII", true},
      {"ЛИРК 3.0 Αλέξης 日本 \xF0\x9F\x98\x80", true},
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
      {"\xCB\xC8\xD0\xCA", false},  // "ЛИРК" in 1251
      {"\xC0\xAF", false},          // an overlong "/"
      {"\xE0\x80\xAF", false},      // another
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xD0", false},              // cut
      {"\x80", false},              // a continuation byte alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(IsUtf8(c.Text), c.Utf8);
  }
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
