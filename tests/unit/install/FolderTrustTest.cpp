// Whether the installer and the uninstaller trust a folder, and what they say when they do not.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "install/FolderTrust.h"
#include "platform/FolderAccess.h"

namespace {

using platform::AccessList;

// Each case hands the function a ready-made access list and compares the whole Russian message, so
// a change of wording fails here as surely as a change of verdict.
TEST(FolderTrustTest, ReasonsTable) {
  // Taken at run time, because the case of the account's own folder must match whoever runs the
  // test.
  const std::string me = platform::CurrentAccountSid();
  constexpr char kOther[] = "S-1-5-21-7-8-9-1001";
  const std::string lead = "В папку 'C:\\LIRK' может записывать не только администратор: ";
  struct Case {
    const char* Name;
    // Empty means the list could not be read, which is itself a reason for distrust.
    std::optional<AccessList> Access;
    bool BelowProgramFiles;
    std::optional<std::string> Reason;
  };
  // The trusted baseline: Users may read and execute, which is no reason. The variants below are
  // copies with an addition or a new owner.
  const AccessList adminsOnly{true,
                              platform::kAdministratorsSid,
                              {{platform::kAdministratorsSid, platform::kFullControl, 3},
                               {platform::kUsersSid, platform::kReadAndExecute, 3}}};
  AccessList everyone = adminsOnly;
  // The right to add files is enough for a refusal; full control is not needed.
  everyone.Entries.push_back({platform::kEveryoneSid, platform::kAddFile, 0});
  AccessList account = adminsOnly;
  account.Entries.push_back({kOther, platform::kFullControl, 0});
  AccessList mine = adminsOnly;
  mine.Owner = me;
  mine.Entries.push_back({me, platform::kFullControl, 0});
  AccessList owned = adminsOnly;
  // The entries stay those of the baseline, so ownership alone must produce the reason.
  owned.Owner = kOther;
  const Case cases[] = {
      {"administrators only", adminsOnly, false, std::nullopt},
      {"the installing account's own", mine, false, std::nullopt},
      {"Everyone may add files", everyone, false, lead + "право записи есть у группы \"Все\"."},
      {"another account may write", account, false,
       lead + "право записи есть у учётной записи " + kOther + "."},
      {"another account owns it", owned, false,
       lead + "её владелец — учётная запись " + kOther +
           ", а владелец может изменить права на неё."},
      {"below Program Files", everyone, true, std::nullopt},
      {"no list could be read", std::nullopt, false,
       "Не удалось прочитать права доступа к папке 'C:\\LIRK'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(install::UntrustedFolderReason("C:\\LIRK", c.Access, c.BelowProgramFiles), c.Reason);
  }
}

TEST(FolderTrustTest, AMissingFolderIsNoReason) {
  // Unlike an unreadable list, a folder that does not exist yields no reason.
  EXPECT_EQ(install::UntrustedFolderReason("\\no such folder\\ЛИРК 3.0"), std::nullopt);
}

}  // namespace
