#include "platform/NativeFile.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/Exceptions.h"
#include "platform/Utf16.h"

namespace platform {

namespace {
HANDLE AsHandle(void* h) { return static_cast<HANDLE>(h); }

}  // namespace

int LastSystemErrorCode() {
  const DWORD error = GetLastError();
  return error == 0 ? 1 : static_cast<int>(error);
}

NativeFile::~NativeFile() { Close(); }

NativeFile::NativeFile(NativeFile&& other) noexcept : handle_(other.handle_) {
  other.handle_ = INVALID_HANDLE_VALUE;
}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = INVALID_HANDLE_VALUE;
  }
  return *this;
}

namespace {

bool SameNameIgnoringCase(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether the file `handle` opened by `name` (with FILE_FLAG_OPEN_REPARSE_POINT) is the plain
// file of that name with no other name: no reparse point, one link, and the file the name
// leads to in its own folder (Wine opens a Unix symbolic link's target even so; its final path
// then is the target's). A device has no such questions to answer.
bool IsPlainFile(HANDLE handle, const std::wstring& name) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return true;
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) return false;
  if (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))
    return false;
  if (information.nNumberOfLinks != 1) return false;
  wchar_t final[MAX_PATH * 4];
  const DWORD finalLength = GetFinalPathNameByHandleW(handle, final, MAX_PATH * 4, 0);
  wchar_t full[MAX_PATH * 4];
  const DWORD fullLength = GetFullPathNameW(name.c_str(), MAX_PATH * 4, full, nullptr);
  if (finalLength == 0 || finalLength >= MAX_PATH * 4 || fullLength == 0 ||
      fullLength >= MAX_PATH * 4)
    return true;  // a name the system cannot give: the checks on the handle stand
  std::wstring_view finalPath(final, finalLength);
  std::wstring_view fullPath(full, fullLength);
  for (std::wstring_view* path : {&finalPath, &fullPath}) {
    if (path->starts_with(L"\\\\?\\UNC\\"))
      path->remove_prefix(7);  // as "\\server"
    else if (path->starts_with(L"\\\\?\\"))
      path->remove_prefix(4);
  }
  // The folder part in its long names, as the final path spells it.
  const std::size_t folderEnd = fullPath.rfind(L'\\');
  std::wstring longFolder(MAX_PATH * 4, L'\0');
  const std::wstring folder(
      fullPath.substr(0, folderEnd == std::wstring_view::npos ? 0 : folderEnd));
  const DWORD longLength =
      GetLongPathNameW(folder.c_str(), longFolder.data(), static_cast<DWORD>(longFolder.size()));
  std::wstring expected(fullPath);
  if (longLength > 0 && longLength < longFolder.size() && folderEnd != std::wstring_view::npos)
    expected = longFolder.substr(0, longLength) + std::wstring(fullPath.substr(folderEnd));
  if (finalPath.starts_with(L"UNC\\")) return true;  // a share: compared by the handle's checks
  return SameNameIgnoringCase(finalPath, expected) || SameNameIgnoringCase(finalPath, fullPath);
}

}  // namespace

int NativeFile::Open(const std::string& name, FileAccess access, FileShare share,
                     FileDisposition disposition) {
  Close();
  const bool append = disposition == FileDisposition::AppendPlain;
  // Appending only (FILE_APPEND_DATA without FILE_WRITE_DATA): the system puts each write at
  // the end of the file.
  DWORD desired = access == FileAccess::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  if (append) desired = GENERIC_READ | FILE_APPEND_DATA;
  DWORD shareMode = 0;
  if (share == FileShare::DenyNone) shareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;
  if (share == FileShare::DenyWrite) shareMode = FILE_SHARE_READ;
  DWORD creation = CREATE_ALWAYS;
  if (disposition == FileDisposition::OpenExisting) creation = OPEN_EXISTING;
  if (disposition == FileDisposition::CreateNew) creation = CREATE_NEW;
  const bool replacePlain = disposition == FileDisposition::ReplacePlain || append;
  // A link at the name is opened as itself, to be refused, never followed to be written.
  if (replacePlain) creation = OPEN_ALWAYS;
  const std::wstring systemName = SystemPath(name);
  HANDLE h = CreateFileW(systemName.c_str(), desired, shareMode, nullptr, creation,
                         FILE_ATTRIBUTE_NORMAL | (replacePlain ? FILE_FLAG_OPEN_REPARSE_POINT : 0),
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastSystemErrorCode();
  if (replacePlain) {
    if (!IsPlainFile(h, systemName)) {
      CloseHandle(h);
      return EInOutError::kNotPlainFile;
    }
    // Emptied through the handle that was checked.
    if (!append && GetFileType(h) == FILE_TYPE_DISK && !SetEndOfFile(h)) {
      const int error = LastSystemErrorCode();
      CloseHandle(h);
      return error;
    }
  }
  handle_ = h;
  return 0;
}

bool NativeFile::IsOpen() const { return AsHandle(handle_) != INVALID_HANDLE_VALUE; }

int NativeFile::Read(void* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  auto* out = static_cast<char*>(buffer);
  while (count > 0) {
    const DWORD ask = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
    DWORD got = 0;
    if (!ReadFile(AsHandle(handle_), out + done, ask, &got, nullptr)) return LastSystemErrorCode();
    if (got == 0) break;
    done += got;
    count -= got;
  }
  return 0;
}

int NativeFile::Write(const void* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  const auto* in = static_cast<const char*>(buffer);
  while (count > 0) {
    const DWORD ask = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
    DWORD put = 0;
    if (!WriteFile(AsHandle(handle_), in + done, ask, &put, nullptr)) return LastSystemErrorCode();
    if (put == 0) break;
    done += put;
    count -= put;
  }
  return 0;
}

int NativeFile::Seek(std::int64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = position;
  return SetFilePointerEx(AsHandle(handle_), to, nullptr, FILE_BEGIN) ? 0 : LastSystemErrorCode();
}

int NativeFile::Tell(std::int64_t& position) const {
  LARGE_INTEGER zero{}, at{};
  if (!SetFilePointerEx(AsHandle(handle_), zero, &at, FILE_CURRENT)) return LastSystemErrorCode();
  position = at.QuadPart;
  return 0;
}

int NativeFile::Size(std::int64_t& size) const {
  LARGE_INTEGER s{};
  if (!GetFileSizeEx(AsHandle(handle_), &s)) return LastSystemErrorCode();
  size = s.QuadPart;
  return 0;
}

int NativeFile::TruncateHere() {
  return SetEndOfFile(AsHandle(handle_)) ? 0 : LastSystemErrorCode();
}

int NativeFile::Close() {
  if (!IsOpen()) return 0;
  const BOOL ok = CloseHandle(AsHandle(handle_));
  handle_ = INVALID_HANDLE_VALUE;
  return ok ? 0 : LastSystemErrorCode();
}

std::string ToNativePath(const std::string& windowsPath) { return windowsPath; }

}  // namespace platform
