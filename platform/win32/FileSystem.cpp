/*
 * Does the file and folder work through the wide-character Windows calls, turning UTF-8 names into
 * UTF-16 on the way in and results back on the way out. The existence and link tests read one
 * attribute word through Attributes. WithBuffer serves the calls whose text has no known length,
 * and SamePath and GetCurrentDir are built on it. Failure shows as false, -1 or an empty result.
 */
#include "platform/FileSystem.h"

#include <windows.h>

#include "platform/Utf16.h"

namespace platform {

namespace {
DWORD Attributes(const std::string& name) { return GetFileAttributesW(SystemPath(name).c_str()); }
}  // namespace

bool FileExists(const std::string& name) {
  const DWORD a = Attributes(name);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& name) {
  const DWORD a = Attributes(name);
  // INVALID_FILE_ATTRIBUTES has all its bits set, so without the first test a missing name would
  // pass as a folder.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateDir(const std::string& name) {
  return CreateDirectoryW(SystemPath(name).c_str(), nullptr) != 0;
}

bool RemoveDir(const std::string& name) { return RemoveDirectoryW(SystemPath(name).c_str()) != 0; }
bool RemoveFile(const std::string& name) { return ::DeleteFileW(SystemPath(name).c_str()) != 0; }
bool SetCurrentDir(const std::string& name) {
  return SetCurrentDirectoryW(Wide(name).c_str()) != 0;
}

bool IsReparsePoint(const std::string& name) {
  const DWORD a = Attributes(name);
  // The attributes are those of the link itself, not of what it leads to.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

namespace {
// Calls `call(buffer, size)`, which answers the length it wrote or the size it needs, with a
// buffer large enough; empty when it fails.
template <class Call>
std::wstring WithBuffer(Call&& call) {
  std::wstring buffer(MAX_PATH, L'\0');
  // The text can grow between two calls, as when another thread changes the current folder, so the
  // size is tried again, but at most four times.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD length = call(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return buffer.substr(0, length);
    // A call that lacks room answers the size with the terminator, one that succeeds the length
    // without it. For 300 characters the first call answers 301, the buffer grows to 302, and the
    // second answers 300, which fits.
    buffer.resize(length + 1);
  }
  return {};
}

// The full path of `name` with its long names where it exists ("/" and doubled separators,
// "." and "..", trailing dots and 8.3 names resolved), without a trailing separator.
std::wstring CanonicalPath(const std::string& name) {
  const std::wstring wide = Wide(name);
  std::wstring full = WithBuffer([&](wchar_t* buffer, DWORD size) {
    return GetFullPathNameW(wide.c_str(), size, buffer, nullptr);
  });
  if (full.empty()) return {};
  // This fails for a name that does not exist; the full path is then used as it stands.
  const std::wstring longName = WithBuffer([&](wchar_t* buffer, DWORD size) {
    return GetLongPathNameW(full.c_str(), buffer, size);
  });
  if (!longName.empty()) full = longName;
  // "C:\" keeps its separator; any other folder loses it.
  while (full.size() > 3 && full.back() == L'\\') full.pop_back();
  return full;
}
}  // namespace

bool SamePath(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  const std::wstring first = CanonicalPath(a);
  const std::wstring second = CanonicalPath(b);
  // Two names that both fail to resolve must not count as equal. The comparison ignores letter
  // case by the system's own table, whatever the user's language.
  return !first.empty() && !second.empty() &&
         CompareStringOrdinal(first.data(), static_cast<int>(first.size()), second.data(),
                              static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

std::string GetCurrentDir() {
  return Narrow(WithBuffer(
      [](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); }));
}

std::int64_t FreeBytesOnCurrentDrive() {
  ULARGE_INTEGER available{};
  // The second argument receives the bytes free to the calling user, which a disk quota can make
  // smaller than the free space of the disk.
  if (!GetDiskFreeSpaceExW(nullptr, &available, nullptr, nullptr)) return -1;
  return static_cast<std::int64_t>(available.QuadPart);
}

std::vector<FolderEntry> FindFiles(const std::string& pattern, std::uint32_t attributes) {
  std::vector<FolderEntry> entries;
  const std::uint32_t excluded = ~attributes & (faHidden | faSysFile | faVolumeID | faDirectory);
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(SystemPath(pattern).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return entries;
  // FindFirstFileW has already filled `data` with the first entry, so the test comes after the
  // body.
  do {
    const std::uint32_t a = data.dwFileAttributes & faAnyFile;
    // Only the four kinds in `excluded` can keep an entry out; a read-only or archive bit does
    // not.
    if ((a & excluded) == 0) entries.push_back({Narrow(data.cFileName), a});
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return entries;
}

}  // namespace platform
