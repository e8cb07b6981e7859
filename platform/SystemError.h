#pragma once
// The system's own wording of an error code (Windows only).

#include <cstdint>
#include <string>

namespace platform {

// The system's message text for `code` (a Win32 error or an HRESULT), without its trailing line
// break; empty when the system has no text for it.
std::string SystemErrorText(std::uint32_t code);
// The same, or "код ошибки <code>" (in decimal) when the system has no text for it.
std::string SystemErrorTextOrCode(std::uint32_t code);

}  // namespace platform
