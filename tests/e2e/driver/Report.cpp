#include "Report.h"

#include <windows.h>

#include "platform/Utf16.h"

namespace e2e {

namespace {

void Write(const std::string& utf8) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(out, &mode)) {
    // A console takes wide characters; anything else gets the UTF-8 bytes.
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(
        CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
        static_cast<int>(wide.size()))));
    DWORD written = 0;
    WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    DWORD written = 0;
    WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  }
}

// `text` in code page `from` as code page `to` has it, through UTF-16.
std::string Recoded(const std::string& text, UINT from, UINT to) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(static_cast<std::size_t>(MultiByteToWideChar(
      from, 0, text.data(), static_cast<int>(text.size()), wide.data(),
      static_cast<int>(wide.size()))));
  std::string recoded(wide.size() * 4, '\0');
  recoded.resize(static_cast<std::size_t>(WideCharToMultiByte(
      to, 0, wide.data(), static_cast<int>(wide.size()), recoded.data(),
      static_cast<int>(recoded.size()), nullptr, nullptr)));
  return recoded;
}

}  // namespace

// The driver's strings are the program's: code page 1251 whatever the system's.
std::string AnsiToUtf8(const std::string& ansi) {
  return Recoded(ansi, platform::kTextCodePage, CP_UTF8);
}

std::string Utf8ToAnsi(const std::string& utf8) {
  return Recoded(utf8, CP_UTF8, platform::kTextCodePage);
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

void Report(const std::string& line) { Write(AnsiToUtf8(line) + "\n"); }

void Check(bool ok, const std::string& what) {
  if (!ok) throw ScenarioFailure(what);
  Report("  ok: " + what);
}

}  // namespace e2e
