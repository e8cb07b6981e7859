#pragma once
// HRESULTs of failed COM calls as the platform's EOleSysError: the one place that words them.

#include <windows.h>

#include <string>

#include "platform/Exceptions.h"

namespace install {

// The system's message text for `code` without its trailing line break, or "OLE error " and
// the code as eight lowercase hexadecimal digits when the system has no text for it.
std::string OleErrorMessage(HRESULT code);

// The error for `code`, carrying the code and its message.
platform::EOleSysError OleSysError(HRESULT code);

// Raises OleSysError(result) when `result` is a failure (top bit set); success codes, S_FALSE
// among them, pass.
void OleCheck(HRESULT result);

}  // namespace install
