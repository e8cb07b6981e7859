#pragma once
// Scenarios of the uninstaller: the demo is installed, then the command of the system's
// uninstall entry is run as the system's list of programs runs it, and what the removal leaves
// is checked: the installed files, the shortcuts and the registry keys gone, the user's own
// files and the folders holding them still there, and the uninstaller's copy in the temporary
// folder marked for deletion at the next start of Windows.

#include <windows.h>

#include <string>

#include "Scenario.h"

namespace e2e {

// Runs a quiet uninstall command (QuietUninstallString, maybe with more options) as a deployment
// tool runs it, waits for the program it started and for that program's copy, and returns the
// exit code, which must be the copy's; nothing may be shown meanwhile.
DWORD UninstallQuietly(const std::string& command);

// UninstallString: the question answered No (nothing goes, exit code 2), then Yes, then the final
// message.
void UninstallDemo(Scenario& s);
// QuietUninstallString (with /S), as a deployment tool runs it: no message at all, exit code
// 0, and everything gone, the uninstaller's own file and Bin too, when the program started has
// ended.
void UninstallDemoSilently(Scenario& s);
// The log deleted: with /S exit code 1 and nothing shown, without it an error message; the
// files stay, the keys go.
void UninstallWithoutLog(Scenario& s);
// The log's installation folder another one: nothing goes, exit code 1 and the reason; the same
// folder spelt otherwise: removed.
void UninstallRefusedLog(Scenario& s);
// An uninstaller left in another folder than the registry's "InstallPath": the keys stay.
void UninstallOtherFolder(Scenario& s);
// A file held open stays and is named in the message; exit code 5.
void UninstallFileInUse(Scenario& s);
// Bin\UnInstal.exe read-only: it stays, with Bin, and is named; exit code 5, also in the log.
void UninstallReadOnlyUninstaller(Scenario& s);
// The copy killed while it removes (UnInstal.exe /quiet /LOG=...): exit code 7, the outcome not
// known; the log holds the program started's first line, the copy's lines with each file removed
// up to the kill, and the program started's last lines.
void UninstallCopyKilled(Scenario& s);
// Started with an inheritable pipe as its output, UnInstal.exe's pipe ends when it ends, while
// its copy still runs (held up by Bin held open): the copy inherits none of the caller's handles.
void UninstallOutputPipe(Scenario& s);
// Installed on drive D: (another file system than the temporary folder's): when the program
// started ends, its own file and Bin are out of the installation folder (on Windows the file lies
// beside them under a name of its own, since a rename cannot cross volumes; Wine copies it into
// the copy's folder), and once the copy has ended the installation folder is gone too.
void UninstallOtherVolume(Scenario& s);
// UnInstal.exe /S leaves Windows nothing to do at its next start (PendingFileRenameOperations as
// before), removes the folder an earlier copy left in the temporary folder and leaves its own
// copy's, which the next run of setup.exe removes.
void UninstallNoRestartLeft(Scenario& s);
// An unknown option, with /quiet and /LOG (nothing shown, the reason logged) and without (the
// reason in a message box): exit code 1, nothing removed.
void UninstallBadOption(Scenario& s);

}  // namespace e2e
