#pragma once
// The account setup.exe runs as, read from the process's token, for the choice of the Programs
// folder that an unattended run's shortcuts go to (ProgramsFolderChoice.h).

#include <windows.h>

#include "install/ProgramsFolderChoice.h"

namespace install {

// The kind of the account `user` (a SID), which has a profile of its own or not: LocalSystem by
// its SID; LocalService, NetworkService, or any account without a profile, a service account
// without one; every other account is an ordinary one.
AccountKind KindOfAccount(PSID user, bool hasProfile);

// The kind of the account of the running process's token. A token that cannot be read counts as
// an ordinary account's: the Programs folder is then the account's own, as the wizard's is.
AccountKind InstallingAccountKind();

}  // namespace install
