#pragma once
// Scenarios of setup.exe's command line as a deployment tool uses it: the quiet and the passive
// installation of the demo with their logs, each exit code, the answers the wizard saves and a
// quiet run replays, and the quiet removal through the uninstall entry. Unattended runs are
// started from a current folder away from the distribution, and watched from their start to
// their end for every window of their process.

#include "Scenario.h"

namespace e2e {

// /quiet: no window at any time, exit code 0, the installation of install_demo, the log's steps.
void QuietInstall(Scenario& s);
// /passive: the progress page is the one page ever seen, the window closes itself, exit code 0.
void PassiveInstall(Scenario& s);

// Exit code 1: bad command lines in the quiet mode (no window, nothing installed) and in the
// interactive mode (a message box).
void ExitBadOptionQuiet(Scenario& s);
void ExitBadOptionWindow(Scenario& s);
// Exit code 1: an installation folder that anyone may write, outside Program Files, refused by
// the quiet run (the log says why) and by the wizard's path page (a message).
void ExitFolderOthersMayWrite(Scenario& s);
// Exit code 2: no /ACCEPTTERMS, quiet and passive; nothing installed.
void ExitTermsNotAccepted(Scenario& s);
// Exit code 3: the product key names a newer version; nothing installed.
void ExitNewerVersion(Scenario& s);
// Exit code 4: /NOREMOVE over an earlier installation, which stays as it was.
void ExitEarlierKept(Scenario& s);
// Exit code 5: a missing archive (the log names it) and a damaged one.
void ExitMissingArchive(Scenario& s);
void ExitDamagedArchive(Scenario& s);
// A quiet run failing in the second archive (damaged, or its entry failing its check): its own
// Bin\UnInstal.exe /S removes everything the run wrote, exit code 0.
void UninstallFailedRun(Scenario& s);
// Exit code 5: a block library replaced between its extraction and its loading is refused by
// name, and its code never runs.
void PlantedLibraryNeverRuns(Scenario& s);

// The wizard's answers saved with /SAVEINF, replayed by /quiet /LOADINF over a prefix cleared
// of the first installation: the same files, shortcuts and registry.
void AnswersReplayed(Scenario& s);
// /DIR with `.`, `..` and a doubled separator: installed into the folder it names, recorded so,
// and removed by its own uninstaller with exit code 0.
void DirMadeCanonical(Scenario& s);
// /quiet /ALLUSERS: the program folder with its four shortcuts in the common Programs folder,
// none in the account's own; the quiet uninstall command removes them.
void AllUsersShortcuts(Scenario& s);
// QuietUninstallString with /LOG after a quiet installation: everything goes, exit code 0, the
// log lists the removed files.
void QuietUninstall(Scenario& s);
// Exit code 1 of the quiet uninstall command: an installation whose Bin anyone may write is
// left whole, and the log says why.
void UninstallFolderOthersMayWrite(Scenario& s);

}  // namespace e2e
