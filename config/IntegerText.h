#pragma once
// Texts read as integers the way the run time's StrToInt reads them: leading blanks skipped, an
// optional sign, decimal digits, or hexadecimal digits after "$" or "0x"; nothing may follow.

#include <cstdint>
#include <string>

namespace config {

// Raises platform::EConvertError "'%s' is not a valid integer value" for any other text, and for
// a decimal number outside the signed 32-bit range. Hexadecimal takes up to 32 bits, so
// "$FFFFFFFF" is -1.
std::int32_t StrToInt(const std::string& text);

}  // namespace config
