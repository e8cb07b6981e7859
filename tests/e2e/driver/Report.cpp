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

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// The text in 1251, and whether a character had to become "?".
std::string InCp1251(const std::string& text, BOOL& lost) {
  const std::wstring wide = platform::Wide(text);
  lost = FALSE;
  std::string bytes(wide.size(), '\0');
  bytes.resize(static_cast<std::size_t>(
      WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                          bytes.data(), static_cast<int>(bytes.size()), nullptr, &lost)));
  return bytes;
}

}  // namespace

std::string Cp1251Bytes(const std::string& text) {
  BOOL lost = FALSE;
  return InCp1251(text, lost);
}

std::string UninstallLogBytes(const std::string& text) {
  BOOL lost = FALSE;
  const std::string bytes = InCp1251(text, lost);
  return lost ? kUtf8Mark + text : bytes;
}

std::string UninstallLogText(const std::string& bytes) {
  if (bytes.rfind(kUtf8Mark, 0) == 0) return bytes.substr(3);
  std::wstring wide(bytes.size(), L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(1251, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                          static_cast<int>(wide.size()))));
  return platform::Narrow(wide);
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

void Report(const std::string& line) { Write(line + "\n"); }

void Check(bool ok, const std::string& what) {
  if (!ok) throw ScenarioFailure(what);
  Report("  ok: " + what);
}

}  // namespace e2e
