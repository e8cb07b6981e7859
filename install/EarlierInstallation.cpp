#include "install/EarlierInstallation.h"

#include "platform/Exceptions.h"
#include "product/ProductTexts.h"

namespace install {

namespace {

constexpr char kNewerVersionMessage[] =
    "Вы пытаетесь установить старую версию ПК ЛИРК. У вас уже установлена более новая.";
constexpr char kRemoveQuestion[] = "Найдена предыдущая версия ПК ЛИРК. Удалить ее?";

}  // namespace

EarlierInstallation CheckEarlierInstallation(platform::TRegistry& registry,
                                             std::int32_t modification,
                                             EarlierInstallationView& view,
                                             const RemovalScope& scope) {
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  if (!registry.OpenKey(product::kProductKey, false)) return EarlierInstallation::None;
  try {
    if (registry.ReadInteger(product::kModificationValue) > modification) {
      registry.CloseKey();
      view.ShowNewerVersionInstalled(kNewerVersionMessage);
      return EarlierInstallation::WindowClosed;
    }
    view.SetInstallPath(registry.ReadString(product::kInstallPathValue));
    registry.CloseKey();
    if (!view.AskRemoveEarlier(kRemoveQuestion)) return EarlierInstallation::WindowClosed;
    // "Bin" as the install sequence spells it: the same folder on Windows, and the one that
    // exists where names are case-sensitive.
    view.EarlierRemoved(
        RemoveLoggedFiles(view.InstallPath() + "\\" + product::kBinFolderName, scope));
  } catch (...) {
    // The keys go whatever failed, so that the next attempt does not stop at them again.
    RemoveRegistryKeys(registry);
    throw;
  }
  RemoveRegistryKeys(registry);
  return EarlierInstallation::Removed;
}

}  // namespace install
