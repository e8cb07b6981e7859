/*
 * Sorts the process's account by its SID first and by its profile second, falling back to an
 * ordinary account when the token tells nothing.
 */
#include "install/win32/InstallingAccount.h"

// (after windows.h)
#include <userenv.h>

namespace install {

AccountKind KindOfAccount(PSID user, bool hasProfile) {
  // Tested before the profile, so LocalSystem keeps its own kind even with hasProfile false.
  if (IsWellKnownSid(user, WinLocalSystemSid)) return AccountKind::LocalSystem;
  if (IsWellKnownSid(user, WinLocalServiceSid) || IsWellKnownSid(user, WinNetworkServiceSid) ||
      !hasProfile)
    return AccountKind::ServiceWithoutProfile;
  return AccountKind::Ordinary;
}

AccountKind InstallingAccountKind() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return AccountKind::Ordinary;
  // The SID is written into this same buffer, behind the structure that points to it, hence the
  // room for the longest SID.
  alignas(TOKEN_USER) BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
  DWORD size = 0;
  AccountKind kind = AccountKind::Ordinary;
  if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size)) {
    // Asked for the length only: an account with a profile answers that the buffer is short.
    DWORD length = 0;
    const bool hasProfile = GetUserProfileDirectoryW(token, nullptr, &length) ||
                            GetLastError() == ERROR_INSUFFICIENT_BUFFER;
    kind = KindOfAccount(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, hasProfile);
  }
  CloseHandle(token);
  return kind;
}

}  // namespace install
