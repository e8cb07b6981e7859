#pragma once
// The program's strings as the wide (UTF-16) functions of Windows take and give them (Windows
// only). Every system call takes its texts through these two, never through the system's ANSI
// code page, so what the program shows, names and stores does not depend on the language
// Windows was set to for programs that are not Unicode.
//
// The program's strings are single-byte text in code page 1251 (kTextCodePage), the code page of
// the package's fixed formats and of its literals.

#include <string>
#include <string_view>

namespace platform {

constexpr unsigned kTextCodePage = 1251;

// `text` in UTF-16. Every byte has its character, so nothing is lost.
std::wstring Wide(std::string_view text);
// `wide` as the program's string; a character that the program's strings cannot hold becomes
// "?", as the system's own conversion makes it.
std::string Narrow(std::wstring_view wide);

}  // namespace platform
