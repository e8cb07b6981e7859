#include "install/win32/OleError.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "platform/SystemError.h"

namespace install {

std::string OleErrorMessage(HRESULT code) {
  const std::string message = platform::SystemErrorText(static_cast<std::uint32_t>(code));
  if (!message.empty()) return message;

  char fallback[32];
  std::snprintf(fallback, sizeof fallback, "OLE error %.8" PRIx32,
                static_cast<std::uint32_t>(code));
  return fallback;
}

platform::EOleSysError OleSysError(HRESULT code) {
  return platform::EOleSysError(OleErrorMessage(code), static_cast<std::int32_t>(code));
}

void OleCheck(HRESULT result) {
  if (FAILED(result)) throw OleSysError(result);
}

}  // namespace install
