#include "platform/Utf16.h"

#include <windows.h>

namespace platform {

std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

std::wstring SystemPath(std::string_view name) {
  std::wstring wide = Wide(name);
  // CreateDirectory keeps 12 characters of the limit for an 8.3 name within the folder.
  constexpr std::size_t kOldLimit = MAX_PATH - 12;
  if (wide.size() < kOldLimit || wide.starts_with(L"\\\\?\\")) return wide;
  const bool drive = wide.size() > 2 && wide[1] == L':' && (wide[2] == L'\\' || wide[2] == L'/');
  const bool share = (wide.starts_with(L"\\\\") || wide.starts_with(L"//")) &&
                     !wide.starts_with(L"\\\\.\\");  // a device's name is left alone
  if (!drive && !share) return wide;                 // a relative name keeps the system's own rules
  // The prefix turns off the system's own clean-up of the name ("/", "." and "..", trailing dots
  // and blanks), so that is done first.
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::wstring FinalPathOf(void* handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    const DWORD length =
        GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length + 1);  // the length asked for, with its terminating zero
  }
  return {};
}

}  // namespace platform
