// The system's wording of an error code (Windows only: under Wine for win64 and win32): the text
// without its line break, or the code itself where the system has no text.
#include "platform/SystemError.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SystemErrorTest, TheSystemsTextWithoutItsLineBreakOrTheCode) {
  for (const DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION}) {
    const std::string text = platform::SystemErrorText(code);
    EXPECT_FALSE(text.empty()) << code;
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_EQ(platform::SystemErrorTextOrCode(code), text);
  }
  // No system has words for a code from the application's own range of customer codes.
  constexpr DWORD kUnknown = 0x2000F00D;
  EXPECT_EQ(platform::SystemErrorText(kUnknown), "");
  EXPECT_EQ(platform::SystemErrorTextOrCode(kUnknown), "код ошибки 536932365");
}

}  // namespace
