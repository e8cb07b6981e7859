#pragma once
// The program's strings as the wide (UTF-16) functions of Windows take and give them (Windows
// only). The program's strings are UTF-8; every system call takes its texts through these two,
// never through the system's ANSI code page, so what the program shows, names and stores does
// not depend on the language Windows was set to for programs that are not Unicode, nor on the
// letters of the user's name.

#include <string>
#include <string_view>

namespace platform {

// `text` (UTF-8) in UTF-16. A byte that is not part of well-formed UTF-8 becomes U+FFFD.
std::wstring Wide(std::string_view text);
// `wide` in UTF-8. A lone surrogate becomes U+FFFD; every other character is kept.
std::string Narrow(std::wstring_view wide);

// `name` as the file and folder functions take it: in UTF-16, and, when it is a full path as long
// as the old limit of MAX_PATH or longer, made whole by the system's rules and given the "\\?\"
// prefix (or "\\?\UNC\" for a share), with which those functions take paths of any length.
std::wstring SystemPath(std::string_view name);

// The path the system resolves the open file or folder `handle` (a HANDLE) to, as
// GetFinalPathNameByHandleW gives it (with its "\\?\" prefix); empty when it cannot tell.
std::wstring FinalPathOf(void* handle);

}  // namespace platform
