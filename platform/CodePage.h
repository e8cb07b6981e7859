#pragma once
// Conversions between UTF-8, the program's strings, and the single-byte code page of the files
// whose encoding is fixed: setup.dat, setup.txt, the names in ZLB archives, UnInstal.dat and
// the block libraries' texts are Windows-1251 whatever the system's own code page. Each of
// those readers and writers converts here, with the page named, never the system's.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The code page of the package's fixed formats.
constexpr int kPackageCodePage = 1251;

// The code pages are single-byte. A byte that the page leaves undefined (0x98 in 1251) stands
// for the C1 control of the same value (U+0098), as in Windows' own conversion, so every byte
// converts and comes back; this only fails for an unknown code page.
std::string AnsiToUtf8(std::string_view ansi, int codePage = kPackageCodePage);
// Empty when the text is not valid UTF-8 or holds a character the code page cannot hold.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8, int codePage = kPackageCodePage);

// Length of the well-formed UTF-8 sequence at the start of `text` (no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when there is none (or `text` is empty).
std::size_t Utf8SequenceLength(std::string_view text);
// Whether `text` is well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);

// The byte-order mark that starts a UTF-8 text file.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace platform
