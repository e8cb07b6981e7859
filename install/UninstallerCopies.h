#pragma once
// The folders the uninstaller's copies run from (win32/ProgramCopy.h): each a new folder of its
// own in the temporary folder, named "LIRK-" and 32 random hexadecimal digits, that holds the
// copy and, once the copy has taken it out of the installation, the original's file.
//
// A running program cannot delete its own file, so a copy leaves its folder behind when it ends.
// Having Windows delete it at the next start (MoveFileEx with MOVEFILE_DELAY_UNTIL_REBOOT) puts
// it in PendingFileRenameOperations, which deployment tools and other installers read as a
// restart that is due: they stop or wait for one. Starting another program to delete the folder
// once the copy has ended would run something from the temporary folder with administrator
// rights. So the folder stays, and the next run of UnInstal.exe or setup.exe removes every such
// folder left in its temporary folder (RemoveLeftCopies): each found from the temporary folder
// held open, one name at a time (platform/HeldFolder.h), so that a link planted under such a name
// by someone who may write the temporary folder (C:\Windows\Temp, which every user may write, is
// SYSTEM's) sends the deletion nowhere, and only the two files a copy's folder holds are deleted:
// a folder that holds anything else stays, with it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FolderAccess.h"

namespace install {

// A copy's folder is this prefix and that many random bytes as lower-case hexadecimal digits.
inline constexpr char kCopyFolderPrefix[] = "LIRK-";
inline constexpr std::size_t kCopyFolderRandomBytes = 16;
// The copy's file in its folder.
inline constexpr char kCopyFileName[] = "UnInstal.exe";
// The name the original's file takes in the copy's folder once it is taken out.
inline constexpr char kTakenOutName[] = "original.old";

// Whether `name` (one name) is that of a copy's folder.
bool IsCopyFolderName(std::string_view name);

// The access list a copy's folder is made with: the copy runs with administrator rights from
// it, and Windows looks in a program's own folder first for the libraries it loads, so only the
// administrators and SYSTEM may write it (nothing inherited from the temporary folder, which the
// user's programs without those rights, or every user, may write), as Program Files has it.
platform::AccessList CopyFolderAccess();

// Removes each copy's folder in `tempFolder` whose copy has ended: its two files, then the
// folder once it is empty. A copy still running holds its file (Windows refuses to delete a
// running program's file) and the original's file while it has it taken out, so its folder
// stays. A link of such a name is left alone; a folder that holds another name besides the two
// stays, with that name in it. Returns the names of the folders removed. Errors are not raised:
// what cannot be removed stays for the run after.
std::vector<std::string> RemoveLeftCopies(const std::string& tempFolder);

}  // namespace install
