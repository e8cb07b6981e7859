#include "TermsText.h"

#include "DistText.h"
#include "platform/CodePage.h"

namespace distkit {

std::string TermsToSetupTxt(std::string_view utf8) {
  if (utf8.starts_with(platform::kUtf8ByteOrderMark))
    utf8.remove_prefix(platform::kUtf8ByteOrderMark.size());

  std::string ansi;
  std::size_t lineNumber = 1;
  while (!utf8.empty()) {
    const std::size_t end = utf8.find_first_of("\r\n");
    const std::string_view line = utf8.substr(0, end);
    try {
      ansi += platform::Utf8ToAnsi(DistTextFromUtf8(line)).value();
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
