#pragma once
// Whether the elevated installer and uninstaller may trust a folder: one whose access list lets a
// group of users other than the administrators write it (Everyone, Users, Authenticated Users,
// ...) may hold anything by the time it is used, a block library that runs inside the installer
// or an uninstall log that names files elsewhere. Such a folder is refused before anything is
// changed, unless it lies below the system's Program Files, whose rights Windows keeps.

#include <optional>
#include <string>

#include "platform/FolderAccess.h"

namespace install {

// Why `folder` is not to be trusted, for a person: which group may write it. None when the folder
// is below Program Files or `access` lets no group of users write it. An existing folder whose
// list could not be read (`access` none) is not trusted either.
std::optional<std::string> UntrustedFolderReason(const std::string& folder,
                                                 const std::optional<platform::AccessList>& access,
                                                 bool belowProgramFiles);

// The same of the folder as it is on disk; none when there is no folder of that name.
std::optional<std::string> UntrustedFolderReason(const std::string& folder);

// What the installation says when it refuses `folder` for `reason`.
std::string UntrustedInstallFolderMessage(const std::string& reason);

// What the uninstaller says when it refuses the log of a folder for `reason`.
std::string UntrustedUninstallFolderMessage(const std::string& reason);

// Raises platform::Exception with that message when `folder` exists and is not to be trusted.
void RefuseUntrustedInstallFolder(const std::string& folder);

}  // namespace install
