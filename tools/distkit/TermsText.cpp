#include "TermsText.h"

#include "DistText.h"

namespace distkit {

std::string TermsToSetupTxt(std::string_view utf8) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    utf8.remove_prefix(kByteOrderMark.size());

  std::string ansi;
  std::size_t lineNumber = 1;
  while (!utf8.empty()) {
    const std::size_t end = utf8.find_first_of("\r\n");
    const std::string_view line = utf8.substr(0, end);
    try {
      ansi += DistTextFromUtf8(line);
    } catch (const ETextConversion& e) {
      throw ETextConversion("line " + std::to_string(lineNumber) + " " + e.Message());
    }
    if (end == std::string_view::npos) break;
    ansi += "\r\n";
    const bool crLf = utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n';
    utf8.remove_prefix(end + (crLf ? 2 : 1));
    ++lineNumber;
  }
  return ansi;
}

}  // namespace distkit
