#include "platform/FileSystem.h"

#include "platform/WinPath.h"

namespace platform {

bool ForceDirectories(const std::string& name) {
  const std::string dir = ExcludeTrailingBackslash(name);
  if (dir.empty()) return false;
  if (DirectoryExists(dir)) return true;
  const std::string parent = ExcludeTrailingBackslash(ExtractFilePath(dir));
  if (!parent.empty() && parent != dir && !ForceDirectories(parent)) return false;
  return CreateDir(dir) || DirectoryExists(dir);
}

std::string FirstReparsePointBelow(const std::string& base, const std::string& relative) {
  std::string path = ExcludeTrailingBackslash(base);
  std::size_t at = 0;
  while (at < relative.size()) {
    std::size_t end = relative.find_first_of("\\/", at);
    if (end == std::string::npos) end = relative.size();
    if (end > at) {
      path += '\\';
      path.append(relative, at, end - at);
      if (IsReparsePoint(path)) return path;
    }
    at = end + 1;
  }
  return {};
}

}  // namespace platform
