/*
 * Recognises the folders that uninstaller copies run from, gives the access list for making them,
 * and deletes leftover ones. The cleanup lists matching names first, then opens the temporary
 * folder and works through that handle, reporting only the folders it really removed.
 */
#include "install/UninstallerCopies.h"

#include <optional>

#include "platform/FileSystem.h"
#include "platform/HeldFolder.h"
#include "platform/WinPath.h"

namespace install {

// The length test, 5 + 2 * 16 = 37 characters, leaves exactly 32 to check after the prefix.
// Upper-case digits do not match.
bool IsCopyFolderName(std::string_view name) {
  const std::string_view prefix = kCopyFolderPrefix;
  return name.size() == prefix.size() + 2 * kCopyFolderRandomBytes && name.starts_with(prefix) &&
         name.find_first_not_of("0123456789abcdef", prefix.size()) == std::string_view::npos;
}

platform::AccessList CopyFolderAccess() {
  // Both inheritance flags are needed for files and subfolders made in the folder later to get the
  // same two entries.
  constexpr std::uint8_t kBelow = platform::kFilesInherit | platform::kFoldersInherit;
  return platform::AccessList{/*Protected=*/true,
                              /*Owner=*/"",
                              {
                                  {platform::kAdministratorsSid, platform::kFullControl, kBelow},
                                  {platform::kLocalSystemSid, platform::kFullControl, kBelow},
                              }};
}

std::vector<std::string> RemoveLeftCopies(const std::string& tempFolder) {
  std::vector<std::string> removed;
  // The names only; each is then looked at through the held folder, never by its path.
  std::vector<std::string> names;
  for (const platform::FolderEntry& entry : platform::FindFiles(
           platform::IncludeTrailingBackslash(tempFolder) + "*", platform::faAnyFile))
    if (entry.IsDirectory() && IsCopyFolderName(entry.Name)) names.push_back(entry.Name);
  if (names.empty()) return removed;
  const std::optional<platform::HeldFolder> temp = platform::HeldFolder::Open(tempFolder);
  if (!temp) return removed;
  for (const std::string& name : names) {
    {
      const std::optional<platform::HeldFolder> folder = temp->Subfolder(name);
      if (!folder) continue;  // a link, or gone meanwhile
      // Neither result is looked at: a file that could not be deleted keeps the folder from being
      // empty, so the removal below does not report Done and the name is left out of the result.
      folder->RemoveFile(kTakenOutName);
      folder->RemoveFile(kCopyFileName);
    }  // let go of it before it is removed
    if (temp->RemoveEmptyFolder(name) == platform::HeldOutcome::Done) removed.push_back(name);
  }
  return removed;
}

}  // namespace install
