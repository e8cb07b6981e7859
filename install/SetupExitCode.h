#pragma once
// The exit codes of setup.exe, which a deployment tool reads after an unattended run.

namespace install {

enum class SetupExitCode : int {
  // Installed, and the final page was due; also: the usage text was shown (/?).
  Installed = 0,
  // The command line, setup.dat or setup.txt was refused; nothing was changed.
  Refused = 1,
  // The terms were not accepted (no /ACCEPTTERMS in an unattended mode), or the person
  // cancelled.
  Cancelled = 2,
  // A newer version of the package is installed; nothing was changed.
  NewerVersionInstalled = 3,
  // An earlier installation was kept (/NOREMOVE, or the answer No to its removal); nothing was
  // installed.
  EarlierKept = 4,
  // The installation began and failed; what was extracted stays.
  Failed = 5,
  // UnInstal.exe only: its copy, which does the removal, ended without reporting (it was
  // killed), so what was removed is not known; its log of /LOG says what was done.
  OutcomeUnknown = 7,
};

}  // namespace install
