#pragma once
// The terms of use: a UTF-8 text file in the package maker's hands, setup.txt in the
// distribution (code page 1251, CR LF line ends, as the wizard's rich-text box shows it).

#include <string>
#include <string_view>

namespace distkit {

// Converts the text (a leading byte order mark is dropped; LF, CR LF and CR all end a line).
// Raises ETextConversion naming the line that holds a character 1251 cannot hold.
std::string TermsToSetupTxt(std::string_view utf8);

}  // namespace distkit
