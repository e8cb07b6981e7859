#pragma once
// Windows' list of files to delete when it starts next (MoveFileEx with
// MOVEFILE_DELAY_UNTIL_REBOOT, kept in PendingFileRenameOperations). Deployment tools and other
// installers read an entry there as a restart that is due, and stop or wait for it, so a removal
// lists a file there only when it is still in use at the removal's end and cannot go otherwise;
// such a removal needs a restart to be complete, which its outcome is to say.

#include <string>

namespace install {

// Lists `file` (a full name) for deletion at the next start of Windows (which needs
// administrator rights). False when the system refuses.
bool DeleteAtRestart(const std::string& file);

}  // namespace install
