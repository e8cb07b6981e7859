#pragma once
// Whose Start-menu Programs folder an unattended installation puts its program folder in.
//
// A deployment tool runs setup.exe as the machine's LocalSystem account (or as a service's):
// shortcuts made in that account's own Programs folder land in a profile no person logs on to,
// and nobody ever sees them. So unless the run is told (/ALLUSERS, /CURRENTUSER, or the answers
// file's Shortcuts), it takes the common Programs folder when it runs as LocalSystem or as a
// service account without a profile of its own, and the installing account's own otherwise. The
// wizard does not ask this: its program-folder page is always the person's own.

#include <optional>
#include <string>

#include "install/SetupCommandLine.h"

namespace install {

// The account that runs setup.exe, as far as the choice of Programs folder cares (the Win32 build
// reads it from the process's token: InstallingAccountKind).
enum class AccountKind {
  Ordinary,               // a person's account (an administrator's, as an installation needs)
  LocalSystem,            // the machine's own account: SYSTEM
  ServiceWithoutProfile,  // LocalService, NetworkService, or an account with no profile loaded
};

struct ProgramsFolderDecision {
  ShortcutsFor For = ShortcutsFor::CurrentUser;
  // Why, for the log: the option or answer that asked, or the account whose default it is.
  std::string Reason;

  bool operator==(const ProgramsFolderDecision&) const = default;
};

// The Programs folder a run with `asked` (the options, the answers file applied) takes when it
// runs as `account`: what was asked, else the account's default.
ProgramsFolderDecision DecideProgramsFolder(const std::optional<ShortcutsChoice>& asked,
                                            AccountKind account);

// The log's line for `decision` taken with the folder `programsFolder`:
// "programs folder: C:\ProgramData\...\Programs (all users: /ALLUSERS)".
std::string ProgramsFolderLine(const ProgramsFolderDecision& decision,
                               const std::string& programsFolder);

}  // namespace install
