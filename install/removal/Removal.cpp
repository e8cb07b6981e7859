#include "install/removal/Removal.h"

#include "install/UninstallLog.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/WinPath.h"
#include "product/ProductTexts.h"

namespace install {

RemovalReport RemoveLoggedFiles(const std::string& binFolder, const RemovalScope& scope,
                                RemovalListener* listener) {
  if (!platform::SetCurrentDir(binFolder)) {
    throw platform::EInOutError(platform::LastSystemErrorCode(), binFolder);
  }
  const UninstallLogContents log =
      ReadUninstallLog(platform::ExtractFileName(product::kUninstallLog));
  const RemovalPlan plan = PlanRemoval(log, binFolder, scope, DiskFacts());
  RemovalReport report{plan.InstallFolder};
  ApplyRemoval(plan, report, listener);
  return report;
}

bool RemoveDeferred(const RemovalReport& report, const RemovalScope& scope) {
  if (report.InstallFolder.empty() || scope.DeferredFile.empty()) return true;
  RemovalReport deferred{report.InstallFolder};
  ApplyRemoval(PlanDeferredRemoval(report.InstallFolder, scope, DiskFacts()), deferred);
  return !platform::FileExists(scope.DeferredFile);
}

void RemoveRegistryKeys(platform::TRegistry& registry) {
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  registry.DeleteKey(product::kProductKey);
  registry.SetRootKey(platform::RegistryRoot::CurrentUser);
  if (registry.OpenKey(product::kProductKey, false)) {
    registry.CloseKey();
    registry.DeleteKey(product::kProductKey);
  }
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  registry.DeleteKey(product::kUninstallKey);
}

bool RemoveRegistryKeysOf(platform::TRegistry& registry, const std::string& installFolder) {
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  if (registry.OpenKey(product::kProductKey, false)) {
    std::string named;
    try {
      named = registry.ReadString(product::kInstallPathValue);
    } catch (...) {
      registry.CloseKey();
      throw;
    }
    registry.CloseKey();
    if (!named.empty() && !platform::SamePath(named, installFolder)) return false;
  }
  RemoveRegistryKeys(registry);
  return true;
}

}  // namespace install
