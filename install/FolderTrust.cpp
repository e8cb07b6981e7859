#include "install/FolderTrust.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

namespace install {

std::optional<std::string> UntrustedFolderReason(const std::string& folder,
                                                 const std::optional<platform::AccessList>& access,
                                                 bool belowProgramFiles) {
  if (belowProgramFiles) return std::nullopt;
  if (!access) return "Не удалось прочитать права доступа к папке '" + folder + "'.";
  const std::optional<platform::OtherWriter> writer =
      platform::OtherWhoMayWrite(*access, platform::CurrentAccountSid());
  if (!writer) return std::nullopt;
  const std::string name = platform::TrusteeName(writer->Trustee);
  const bool group = platform::IsGroupOfUsers(writer->Trustee);
  const std::string lead = "В папку '" + folder + "' может записывать не только администратор: ";
  if (writer->IsOwner)
    return lead + "её владелец — " +
           (group ? "группа \"" + name + "\"" : "учётная запись " + name) +
           ", а владелец может изменить права на неё.";
  return lead + "право записи есть у " +
         (group ? "группы \"" + name + "\"" : "учётной записи " + name) + ".";
}

std::optional<std::string> UntrustedFolderReason(const std::string& folder) {
  if (!platform::DirectoryExists(folder)) return std::nullopt;
  if (platform::IsBelowProgramFiles(folder)) return std::nullopt;
  return UntrustedFolderReason(folder, platform::ReadFolderAccess(folder), false);
}

std::string UntrustedInstallFolderMessage(const std::string& reason) {
  return reason +
         " Устанавливать программу в такую папку небезопасно: выберите другую папку или оставьте "
         "право записи в неё только администраторам.";
}

std::string UntrustedUninstallFolderMessage(const std::string& reason) {
  return reason +
         " Журналу удаления в такой папке нельзя доверять: ничего не удалено. Оставьте право "
         "записи "
         "в папку только администраторам и повторите удаление.";
}

void RefuseUntrustedInstallFolder(const std::string& folder) {
  if (const std::optional<std::string> reason = UntrustedFolderReason(folder))
    throw platform::Exception(UntrustedInstallFolderMessage(*reason));
}

}  // namespace install
