#pragma once
// Conversions between the single-byte ANSI code page of the package's texts and UTF-8. The
// program itself never converts; the POSIX file backend and the tools do, at their edges.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

constexpr int kDefaultAnsiCodePage = 1251;

// The code page that ANSI names are taken to be in by the POSIX backend (1251 unless set).
int AnsiCodePage();
void SetAnsiCodePage(int codePage);

// The code pages are single-byte. A byte that the page leaves undefined (0x98 in 1251) stands
// for the C1 control of the same value (U+0098), as in Windows' own conversion, so every byte
// converts and comes back; this only fails for an unknown code page.
std::string AnsiToUtf8(std::string_view ansi, int codePage = AnsiCodePage());
// Empty when the text is not valid UTF-8 or holds a character the code page cannot hold.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8, int codePage = AnsiCodePage());

}  // namespace platform
