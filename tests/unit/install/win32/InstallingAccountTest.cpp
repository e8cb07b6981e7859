// The installing account's kind as the Win32 build reads it: the well-known service accounts by
// their SIDs, an account without a profile, and the account these tests run as.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "install/win32/InstallingAccount.h"

namespace {

using install::AccountKind;

std::vector<BYTE> WellKnownSid(WELL_KNOWN_SID_TYPE type) {
  std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
  DWORD size = static_cast<DWORD>(sid.size());
  EXPECT_TRUE(CreateWellKnownSid(type, nullptr, sid.data(), &size)) << GetLastError();
  return sid;
}

// The SID of the account the test runs as.
std::vector<BYTE> OwnSid() {
  HANDLE token = nullptr;
  EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  std::vector<BYTE> buffer(sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE);
  DWORD size = 0;
  EXPECT_TRUE(GetTokenInformation(token, TokenUser, buffer.data(),
                                  static_cast<DWORD>(buffer.size()), &size));
  CloseHandle(token);
  const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  const BYTE* bytes = static_cast<const BYTE*>(sid);
  return std::vector<BYTE>(bytes, bytes + GetLengthSid(sid));
}

TEST(InstallingAccountTest, TheServiceAccountsAreKnownByTheirSids) {
  const struct {
    const char* what;
    std::vector<BYTE> sid;
    bool hasProfile;
    AccountKind expected;
  } cases[] = {
      {"LocalSystem", WellKnownSid(WinLocalSystemSid), true, AccountKind::LocalSystem},
      {"LocalService", WellKnownSid(WinLocalServiceSid), true, AccountKind::ServiceWithoutProfile},
      {"NetworkService", WellKnownSid(WinNetworkServiceSid), true,
       AccountKind::ServiceWithoutProfile},
      {"this account", OwnSid(), true, AccountKind::Ordinary},
      {"this account without a profile", OwnSid(), false, AccountKind::ServiceWithoutProfile},
      {"the Administrators group's SID", WellKnownSid(WinBuiltinAdministratorsSid), true,
       AccountKind::Ordinary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<BYTE> sid = c.sid;
    EXPECT_EQ(install::KindOfAccount(sid.data(), c.hasProfile), c.expected);
  }
}

// The tests run as a person's account, with its profile (under Wine, always: it has no SYSTEM
// token), so the token read gives an ordinary account and not one whose shortcuts would go to
// every user.
TEST(InstallingAccountTest, TheTestsOwnAccountIsAnOrdinaryOne) {
  EXPECT_EQ(install::InstallingAccountKind(), AccountKind::Ordinary);
}

}  // namespace
