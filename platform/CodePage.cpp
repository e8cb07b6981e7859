#include "platform/CodePage.h"

#include "platform/Exceptions.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#include <cerrno>
#endif

namespace platform {

namespace {
int g_ansiCodePage = kDefaultAnsiCodePage;

#ifndef _WIN32
// Converts the whole text with iconv; empty when iconv refuses any of it.
std::optional<std::string> Convert(std::string_view text, const std::string& from,
                                   const std::string& to) {
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) throw Exception("Unknown code page " + from + " or " + to);
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

std::string IconvName(int codePage) { return "CP" + std::to_string(codePage); }
#endif
}  // namespace

int AnsiCodePage() { return g_ansiCodePage; }
void SetAnsiCodePage(int codePage) { g_ansiCodePage = codePage; }

#ifdef _WIN32
std::string AnsiToUtf8(std::string_view ansi, int codePage) {
  if (ansi.empty()) return {};
  const int n = static_cast<int>(ansi.size());
  std::wstring wide(MultiByteToWideChar(codePage, 0, ansi.data(), n, nullptr, 0), L'\0');
  MultiByteToWideChar(codePage, 0, ansi.data(), n, wide.data(), static_cast<int>(wide.size()));
  std::string utf8(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                      static_cast<int>(utf8.size()), nullptr, nullptr);
  return utf8;
}

std::optional<std::string> Utf8ToAnsi(std::string_view utf8, int codePage) {
  if (utf8.empty()) return std::string();
  const int n = static_cast<int>(utf8.size());
  const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), n, nullptr, 0);
  if (wideLength == 0) return std::nullopt;
  std::wstring wide(wideLength, L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), n, wide.data(), wideLength);
  BOOL usedDefault = FALSE;
  const int ansiLength = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength,
                                             nullptr, 0, nullptr, &usedDefault);
  if (ansiLength == 0 || usedDefault) return std::nullopt;
  std::string ansi(ansiLength, '\0');
  WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, ansi.data(),
                      ansiLength, nullptr, &usedDefault);
  return ansi;
}
#else
std::string AnsiToUtf8(std::string_view ansi, int codePage) {
  auto utf8 = Convert(ansi, IconvName(codePage), "UTF-8");
  if (!utf8) throw Exception("Text cannot be read in code page " + std::to_string(codePage));
  return *utf8;
}

std::optional<std::string> Utf8ToAnsi(std::string_view utf8, int codePage) {
  return Convert(utf8, "UTF-8", IconvName(codePage));
}
#endif

}  // namespace platform
