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

// The SIDs of users' own accounts, local or of a domain.
constexpr char kAccountSidPrefix[] = "S-1-5-21-";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

AccessList InstallationFolderAccess() {
  constexpr std::uint8_t kBelow = kFilesInherit | kFoldersInherit;
  return AccessList{/*Protected=*/true,
                    /*Owner=*/"",
                    {
                        {kAdministratorsSid, kFullControl, kBelow},
                        {kLocalSystemSid, kFullControl, kBelow},
                        {kUsersSid, kReadAndExecute, kBelow},
                    }};
}

std::optional<OtherWriter> OtherWhoMayWrite(const AccessList& list, const std::string& account) {
  // A group of users, or a user's account other than the one that installs. (Administrators,
  // SYSTEM, TrustedInstaller, CREATOR OWNER and the like are neither.)
  const auto other = [&](const std::string& sid) {
    if (FindOtherUsers(sid)) return true;
    return sid.rfind(kAccountSidPrefix, 0) == 0 && sid != account;
  };
  if (!list.Owner.empty() && other(list.Owner)) return OtherWriter{list.Owner, true};
  for (const AccessEntry& entry : list.Entries)
    if ((entry.Mask & kWriteRights) != 0 && other(entry.Trustee))
      return OtherWriter{entry.Trustee, false};
  return std::nullopt;
}

std::string TrusteeName(const std::string& sid) {
  const OtherUsers* users = FindOtherUsers(sid);
  return users ? users->Name : sid;
}

bool IsGroupOfUsers(const std::string& sid) { return FindOtherUsers(sid) != nullptr; }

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
