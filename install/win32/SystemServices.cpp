/*
 * Builds the services of one installation run. Links, Registry and Loader must be declared before
 * Context, because members are constructed in declaration order and Context is initialised from
 * those three. The constructor's body then fills in the removal folders, the common Programs
 * folder and the account kind.
 */
#include "install/win32/SystemServices.h"

#include <shlobj.h>

#include "install/LoggedView.h"
#include "install/win32/InstallingAccount.h"
#include "install/win32/SystemFolders.h"
#include "platform/WinPath.h"

namespace install {

SystemServices::SystemServices(InstallLog* log)
    : Registry(LoggedSystemRegistry(log)),
      Loader(config::MakeSystemLibraryLoader()),
      Context{{Links, Registry, *Loader},
              platform::ExtractFilePath(ProgramFileName()),
              SpecialFolderPath(nullptr, CSIDL_PROGRAMS),
              {},
              log} {
  Context.Removal.ProgramsFolders = RemovalProgramsFolders();
  Context.CommonProgramsFolder = SpecialFolderPath(nullptr, CSIDL_COMMON_PROGRAMS);
  Context.Account = InstallingAccountKind();
}

}  // namespace install
