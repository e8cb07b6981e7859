#include "platform/NativeFile.h"

#include <windows.h>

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

int NativeFile::Open(const std::string& name, FileAccess access, FileShare share,
                     FileDisposition disposition) {
  Close();
  const DWORD desired = access == FileAccess::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  DWORD shareMode = 0;
  if (share == FileShare::DenyNone) shareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;
  if (share == FileShare::DenyWrite) shareMode = FILE_SHARE_READ;
  DWORD creation = CREATE_ALWAYS;
  if (disposition == FileDisposition::OpenExisting) creation = OPEN_EXISTING;
  if (disposition == FileDisposition::CreateNew) creation = CREATE_NEW;
  HANDLE h = CreateFileW(SystemPath(name).c_str(), desired, shareMode, nullptr, creation,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastSystemErrorCode();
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

int NativeFile::Close() {
  if (!IsOpen()) return 0;
  const BOOL ok = CloseHandle(AsHandle(handle_));
  handle_ = INVALID_HANDLE_VALUE;
  return ok ? 0 : LastSystemErrorCode();
}

std::string ToNativePath(const std::string& windowsPath) { return windowsPath; }

}  // namespace platform
