#include "install/win32/OleError.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "LinkFile.h"
#include "platform/Exceptions.h"
#include "support/ExpectError.h"

namespace install {
namespace {

// A code's message: the system's text without its line break, or "OLE error" and the code as
// eight lowercase hexadecimal digits (leading zeros kept) when the system has no text. The texts
// are written out for each system; E_NOINTERFACE has a text on Windows but none under Wine, so it
// shows the fallback there.
TEST(OleError, MessageIsTheSystemsTextOrTheCodeInHexadecimal) {
  struct Case {
    HRESULT code;
    SystemTexts texts;
  };
  const Case cases[] = {
      {static_cast<HRESULT>(0x8FFF1234),
       {"OLE error 8fff1234", "OLE error 8fff1234", "OLE error 8fff1234", "OLE error 8fff1234"}},
      {static_cast<HRESULT>(0x00ABCDEF),
       {"OLE error 00abcdef", "OLE error 00abcdef", "OLE error 00abcdef", "OLE error 00abcdef"}},
      {static_cast<HRESULT>(0xCAFEBABE),
       {"OLE error cafebabe", "OLE error cafebabe", "OLE error cafebabe", "OLE error cafebabe"}},
      {E_FAIL, {"Сбой вызова.", "Call failed.", "Неопознанная ошибка", "Unspecified error"}},
      {E_NOINTERFACE,
       {"OLE error 80004002", "OLE error 80004002", "Интерфейс не поддерживается",
        "No such interface supported"}},
      {HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND),
       {"Путь не найден.", "Path not found.", "Системе не удается найти указанный путь.",
        "The system cannot find the path specified."}},
      {HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE),
       {"Слишком длинное имя файла.", "File name is too long.",
        "Имя файла или его расширение имеет недопустимую длину.",
        "The filename or extension is too long."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<std::uint32_t>(c.code));
    const std::string message = OleErrorMessage(c.code);
    EXPECT_EQ(message, c.texts.OnThisSystem());
    const platform::EOleSysError error = OleSysError(c.code);
    EXPECT_EQ(error.Message(), message);
    EXPECT_EQ(error.ErrorCode(), static_cast<std::int32_t>(c.code));
  }
}

// Only failures (top bit set) raise; success codes pass, S_FALSE and other positive ones too. A
// failure raises the message pinned by the test above.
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
          [&] { OleCheck(c.code); }, OleErrorMessage(c.code));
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
