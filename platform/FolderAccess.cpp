#include "platform/FolderAccess.h"

#include <algorithm>
#include <array>

#include "platform/WinPath.h"

namespace platform {

namespace {

// The groups of users that are not administrators: an entry that lets one of them write makes
// the folder writable by people other than those who installed.
struct OtherUsers {
  const char* Sid;
  const char* Name;
};
constexpr std::array<OtherUsers, 5> kOtherUsers{{
    {kEveryoneSid, "Все"},
    {kAuthenticatedUsersSid, "Прошедшие проверку"},
    {kUsersSid, "Пользователи"},
    {kInteractiveSid, "Интерактивные"},
    {kGuestsSid, "Гости"},
}};

const OtherUsers* FindOtherUsers(const std::string& sid) {
  for (const OtherUsers& users : kOtherUsers)
    if (sid == users.Sid) return &users;
  return nullptr;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

AccessList InstallationFolderAccess() {
  constexpr std::uint8_t kBelow = kFilesInherit | kFoldersInherit;
  return AccessList{/*Protected=*/true,
                    {
                        {kAdministratorsSid, kFullControl, kBelow},
                        {kLocalSystemSid, kFullControl, kBelow},
                        {kUsersSid, kReadAndExecute, kBelow},
                    }};
}

std::optional<AccessEntry> EntryLettingOthersWrite(const AccessList& list) {
  for (const AccessEntry& entry : list.Entries)
    if ((entry.Mask & kWriteRights) != 0 && FindOtherUsers(entry.Trustee)) return entry;
  return std::nullopt;
}

std::string TrusteeName(const std::string& sid) {
  const OtherUsers* users = FindOtherUsers(sid);
  return users ? users->Name : sid;
}

bool IsBelowFolder(std::string_view path, std::string_view folder) {
  while (!folder.empty() && IsSeparator(folder.back())) folder.remove_suffix(1);
  if (folder.empty() || path.size() <= folder.size() + 1) return false;
  if (!IsSeparator(path[folder.size()])) return false;
  // Something must follow the separator: the folder itself with a trailing one is not below.
  const std::string_view rest = path.substr(folder.size() + 1);
  if (std::all_of(rest.begin(), rest.end(), IsSeparator)) return false;
  for (std::size_t i = 0; i < folder.size(); ++i) {
    if (IsSeparator(folder[i]) && IsSeparator(path[i])) continue;
    if (LowerCaseLatin(folder[i]) != LowerCaseLatin(path[i])) return false;
  }
  return true;
}

}  // namespace platform
