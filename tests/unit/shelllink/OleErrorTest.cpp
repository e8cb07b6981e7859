#include "install/win32/OleError.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "LinkFile.h"
#include "platform/Exceptions.h"
#include "support/ExpectError.h"

namespace install {
namespace {

// A code's message: the system's text without its line break, or "OLE error" and the code as
// eight lowercase hexadecimal digits (leading zeros kept) when the system has no text.
TEST(OleError, MessageIsTheSystemsTextOrTheCodeInHexadecimal) {
  struct Case {
    HRESULT code;
    bool systemHasText;
    const char* fallback;  // the message when the system has no text
  };
  const Case cases[] = {
      {static_cast<HRESULT>(0x8FFF1234), false, "OLE error 8fff1234"},
      {static_cast<HRESULT>(0x00ABCDEF), false, "OLE error 00abcdef"},
      {static_cast<HRESULT>(0xCAFEBABE), false, "OLE error cafebabe"},
      {E_FAIL, true, nullptr},
      {HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), true, nullptr},
      {HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE), true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<std::uint32_t>(c.code));
    ASSERT_EQ(SystemHasText(c.code), c.systemHasText);
    const std::string message = OleErrorMessage(c.code);
    if (c.systemHasText) {
      EXPECT_EQ(message, ExpectedOleMessage(c.code));
      ASSERT_FALSE(message.empty());
      EXPECT_NE(message.back(), '\n');
      EXPECT_NE(message.back(), '\r');
    } else {
      EXPECT_EQ(message, c.fallback);
    }
    const platform::EOleSysError error = OleSysError(c.code);
    EXPECT_EQ(error.Message(), message);
    EXPECT_EQ(error.ErrorCode(), static_cast<std::int32_t>(c.code));
  }
}

// Only failures (top bit set) raise; success codes pass, S_FALSE and other positive ones too.
TEST(OleError, OnlyFailedCodesRaise) {
  struct Case {
    HRESULT code;
    bool raises;
  };
  const Case cases[] = {
      {S_OK, false},
      {S_FALSE, false},
      {static_cast<HRESULT>(0x00000002), false},
      {static_cast<HRESULT>(0x7FFFFFFF), false},
      {E_FAIL, true},
      {E_NOINTERFACE, true},
      {HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), true},
      {static_cast<HRESULT>(0x80000000), true},
      {static_cast<HRESULT>(0x8FFF1234), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<std::uint32_t>(c.code));
    if (c.raises) {
      const auto error = test_support::ExpectError<platform::EOleSysError>(
          [&] { OleCheck(c.code); }, ExpectedOleMessage(c.code));
      if (error) {
        EXPECT_EQ(error->ErrorCode(), static_cast<std::int32_t>(c.code));
      }
    } else {
      EXPECT_NO_THROW(OleCheck(c.code));
    }
  }
}

}  // namespace
}  // namespace install
