#pragma once
// Folder and file operations on Windows-form names (UTF-8). Each returns whether it worked; the
// callers decide what a failure means (several are probes by design).

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// File attributes as Windows reports them.
enum FileAttribute : std::uint32_t {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faSysFile = 0x04,
  faVolumeID = 0x08,
  faDirectory = 0x10,
  faArchive = 0x20,
  faAnyFile = 0x3F,
};

struct FolderEntry {
  std::string Name;
  std::uint32_t Attributes = 0;
  bool IsDirectory() const { return (Attributes & faDirectory) != 0; }
};

bool FileExists(const std::string& name);       // a file, not a folder
bool DirectoryExists(const std::string& name);
bool CreateDir(const std::string& name);        // one level
bool ForceDirectories(const std::string& name); // with every missing parent
bool RemoveDir(const std::string& name);   // an empty folder, or a link to a folder (unlinked)
bool RemoveFile(const std::string& name);    // deletes a file (DeleteFile is a macro of windows.h)
bool SetCurrentDir(const std::string& name);
std::string GetCurrentDir();

// Whether `name` itself is a reparse point (a junction, a symbolic link, a mount point; on POSIX
// a symbolic link), without following it. False when it does not exist.
bool IsReparsePoint(const std::string& name);
// The first name on the way from `base` down through `relative` (names separated by `\` or `/`, `base`
// itself not included) that is a reparse point, as `base` + `\` + that part of `relative`;
// empty when there is none. What a name below `base` denotes depends only on `base` when this
// is empty: no junction or link there sends a write or a delete elsewhere.
std::string FirstReparsePointBelow(const std::string& base, const std::string& relative);

// Whether two names denote the same folder or file, compared as the file system compares them:
// each made a full path with its long names (where it exists) and without a trailing separator,
// then compared as the system compares names (on Windows over UTF-16 without regard to case,
// Cyrillic included; on POSIX byte for byte after symbolic links are resolved).
bool SamePath(const std::string& a, const std::string& b);

// Bytes available to the current user on the drive of the current directory, or -1.
std::int64_t FreeBytesOnCurrentDrive();

// The entries that match `pattern` (a folder, a separator and a name pattern such as `*.*`),
// as FindFirst gives them: plain files always, and entries that are hidden, system, volume
// labels or folders only when `attributes` asks for that kind. "." and ".." come through as the
// system reports them. An enumeration that cannot start gives an empty list. On POSIX only the
// name patterns `*` and `*.*` are supported, and names starting with '.' count as hidden.
std::vector<FolderEntry> FindFiles(const std::string& pattern, std::uint32_t attributes);

}  // namespace platform
