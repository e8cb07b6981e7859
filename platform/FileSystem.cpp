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

}  // namespace platform
