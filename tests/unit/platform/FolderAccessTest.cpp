// The access lists of folders: the list the installer gives the installation folder it makes,
// the rule that finds an entry letting others write, and the lists the system reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/FolderAccess.h"
#include "support/ScratchFolderTest.h"

namespace platform {

// How a failed comparison shows an entry.
void PrintTo(const AccessEntry& entry, std::ostream* out) {
  *out << entry.Trustee << " mask 0x" << std::hex << entry.Mask << " flags 0x"
       << static_cast<int>(entry.Flags) << std::dec;
}

namespace {

constexpr char kInstallingAccount[] = "S-1-5-21-1-2-3-1000";
constexpr char kOtherAccount[] = "S-1-5-21-1-2-3-1001";

// The list as data, entry by entry: who, which rights, how inherited; and nothing from above.
TEST(InstallationFolderAccessTest, AdministratorsAndSystemFullUsersReadInheritedBelowProtected) {
  const AccessList list = InstallationFolderAccess();
  EXPECT_TRUE(list.Protected);
  struct Expected {
    const char* Trustee;
    std::uint32_t Mask;
    std::uint8_t Flags;
  };
  const Expected expected[] = {
      {"S-1-5-32-544", 0x001F01FF, 0x03},  // Administrators: full control, files and folders
      {"S-1-5-18", 0x001F01FF, 0x03},      // SYSTEM: full control, files and folders
      {"S-1-5-32-545", 0x001200A9, 0x03},  // Users: read and execute, files and folders
  };
  ASSERT_EQ(list.Entries.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.Entries[i].Trustee, expected[i].Trustee);
    EXPECT_EQ(list.Entries[i].Mask, expected[i].Mask);
    EXPECT_EQ(list.Entries[i].Flags, expected[i].Flags);
  }
  // Read and execute changes nothing: none of the rights that write.
  EXPECT_EQ(kReadAndExecute & kWriteRights, 0u);
  EXPECT_TRUE(list.Owner.empty());
  EXPECT_FALSE(OtherWhoMayWrite(list, kInstallingAccount));
}

TEST(OtherWhoMayWriteTest, EntriesTable) {
  constexpr std::uint8_t kBoth = kFilesInherit | kFoldersInherit;
  struct Case {
    const char* Name;
    AccessEntry Entry;
    bool Writes;  // the entry lets someone else write
  };
  const Case cases[] = {
      {"Administrators full", {kAdministratorsSid, kFullControl, kBoth}, false},
      {"SYSTEM full", {kLocalSystemSid, kFullControl, 0}, false},
      {"TrustedInstaller full",
       {"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", kFullControl, 0},
       false},
      {"CREATOR OWNER full, inherit only", {"S-1-3-0", kGenericAll, kInheritOnly | kBoth}, false},
      {"Users read and execute", {kUsersSid, kReadAndExecute, kBoth}, false},
      {"Users full", {kUsersSid, kFullControl, 0}, true},
      {"Users add file", {kUsersSid, kAddFile, 0}, true},
      {"Users add subfolder", {kUsersSid, kAddSubfolder, 0}, true},
      {"Everyone delete child", {kEveryoneSid, kDeleteChild, 0}, true},
      {"Everyone delete", {kEveryoneSid, kDelete, 0}, true},
      {"Everyone change the list", {kEveryoneSid, kWriteAccessList, 0}, true},
      {"Everyone take ownership", {kEveryoneSid, kWriteOwner, 0}, true},
      // C:\'s entry for what is made below it, inherited by a folder made there.
      {"Authenticated Users modify, inherited", {kAuthenticatedUsersSid, 0x001301BF, 0x13}, true},
      {"Authenticated Users generic write, inherit only",
       {kAuthenticatedUsersSid, kGenericWrite, kInheritOnly | kBoth},
       true},
      {"Interactive generic all", {kInteractiveSid, kGenericAll, 0}, true},
      {"Guests add file", {kGuestsSid, kAddFile, 0}, true},
      {"Everyone read and execute", {kEveryoneSid, kReadAndExecute, 0}, false},
      {"the installing account full", {kInstallingAccount, kFullControl, 0}, false},
      {"another account full", {kOtherAccount, kFullControl, 0}, true},
      {"another account read and execute", {kOtherAccount, kReadAndExecute, 0}, false},
      // A Unix owner or group (Wine, POSIX) is not a Windows account.
      {"Unix group full", {"S-1-22-2-1000", kFullControl, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const AccessList list{false, kAdministratorsSid, {{kLocalSystemSid, kFullControl, 0}, c.Entry}};
    const std::optional<OtherWriter> found = OtherWhoMayWrite(list, kInstallingAccount);
    EXPECT_EQ(found.has_value(), c.Writes);
    if (found) {
      EXPECT_EQ(*found, (OtherWriter{c.Entry.Trustee, false}));
    }
  }
}

// An owner may always change the list: one who is neither an administrator nor the installing
// account may write the folder, whatever the entries say (a folder a user made first, then gave
// their own account alone).
TEST(OtherWhoMayWriteTest, OwnersTable) {
  struct Case {
    const char* Owner;
    bool Writes;
  } cases[] = {
      {kAdministratorsSid, false}, {kLocalSystemSid, false},
      {kInstallingAccount, false}, {"", false},
      {kOtherAccount, true},       {kUsersSid, true},
      {kEveryoneSid, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Owner);
    const AccessList list{true, c.Owner, {{kAdministratorsSid, kFullControl, 0}}};
    const std::optional<OtherWriter> found = OtherWhoMayWrite(list, kInstallingAccount);
    EXPECT_EQ(found.has_value(), c.Writes);
    if (found) {
      EXPECT_EQ(*found, (OtherWriter{c.Owner, true}));
    }
  }
}

TEST(TrusteeNameTest, GroupsByNameOthersBySid) {
  EXPECT_EQ(TrusteeName(kEveryoneSid), "Все");
  EXPECT_EQ(TrusteeName(kUsersSid), "Пользователи");
  EXPECT_EQ(TrusteeName(kAuthenticatedUsersSid), "Прошедшие проверку");
  EXPECT_EQ(TrusteeName(kOtherAccount), kOtherAccount);
  EXPECT_TRUE(IsGroupOfUsers(kGuestsSid));
  EXPECT_FALSE(IsGroupOfUsers(kOtherAccount));
  EXPECT_FALSE(IsGroupOfUsers(kAdministratorsSid));
}

TEST(IsBelowFolderTest, Table) {
  struct Case {
    const char* Path;
    const char* Folder;
    bool Below;
  };
  const Case cases[] = {
      {"C:\\Program Files\\ЛИРК 3.0", "C:\\Program Files", true},
      {"C:\\Program Files\\ЛИРК 3.0", "C:\\Program Files\\", true},
      {"c:\\program files\\a\\b", "C:\\Program Files", true},
      {"C:\\Program Files", "C:\\Program Files", false},
      {"C:\\Program Files\\", "C:\\Program Files", false},
      {"C:\\Program Files (x86)\\ЛИРК 3.0", "C:\\Program Files", false},
      {"C:\\Program FilesX", "C:\\Program Files", false},
      {"C:\\LIRK", "C:\\Program Files", false},
      {"C:\\Program Files\\x", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Path) + " below " + c.Folder);
    EXPECT_EQ(IsBelowFolder(c.Path, c.Folder), c.Below);
  }
}

using FolderAccessTest = test_support::ScratchFolderTest;

// A folder made with the installation's list lets no group of users write it, as the system
// reports it (under Wine: from the Unix mode the folder was made with).
TEST_F(FolderAccessTest, FolderMadeWithTheListLetsNoOthersWrite) {
  const std::string folder = PlatformPath("made");
  ASSERT_TRUE(CreateDirWithAccess(folder, InstallationFolderAccess()));
  EXPECT_TRUE(DirectoryExists(folder));
  const std::optional<AccessList> read = ReadFolderAccess(folder);
  ASSERT_TRUE(read);
  EXPECT_FALSE(OtherWhoMayWrite(*read, CurrentAccountSid()));
  // The folder is the installing account's, or the administrators'.
  EXPECT_FALSE(read->Owner.empty());
  // Made once: a second time the name is taken.
  EXPECT_FALSE(CreateDirWithAccess(folder, InstallationFolderAccess()));
}

TEST_F(FolderAccessTest, MissingFolderHasNoList) {
  EXPECT_FALSE(ReadFolderAccess(PlatformPath("missing")));
}

#ifdef _WIN32
// The security descriptor the folder is made with holds the list entry by entry, protected.
// (Wine keeps no list a program sets, so this is where it can be seen there.)
TEST(BuiltDescriptorTest, HoldsTheInstallationList) {
  const std::optional<AccessList> built = BuiltDescriptorAccess(InstallationFolderAccess());
  ASSERT_TRUE(built);
  EXPECT_EQ(*built, InstallationFolderAccess());
  const AccessList open{false, "", {{kEveryoneSid, kFullControl, 0}}};
  EXPECT_EQ(BuiltDescriptorAccess(open), open);
  EXPECT_FALSE(BuiltDescriptorAccess(AccessList{true, "", {{"S-1-2-3-unknown", kFullControl, 0}}}));
}

TEST(IsBelowProgramFilesTest, Table) {
  struct Case {
    const char* Path;
    bool Below;
  };
  const Case cases[] = {
      {"C:\\Program Files\\ЛИРК 3.0", true}, {"C:\\PROGRAM FILES\\a\\b", true},
      {"C:\\Program Files", false},          {"C:\\Program Files\\..\\LIRK", false},
      {"C:\\Program Files\\.", false},       {"C:\\LIRK", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(IsBelowProgramFiles(c.Path), c.Below);
  }
}
#else
// The world's write bit is Everyone's write: the case the installer refuses.
TEST_F(FolderAccessTest, WorldWritableFolderLetsEveryoneWrite) {
  struct Case {
    std::filesystem::perms Mode;
    bool Writes;
  };
  using P = std::filesystem::perms;
  const Case cases[] = {
      {P::owner_all | P::group_read | P::group_exec | P::others_read | P::others_exec, false},
      {P::owner_all, false},
      {P::all, true},
      {P::owner_all | P::others_write | P::others_exec, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    const std::filesystem::path folder = NativeRoot() / "mode";
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, c.Mode);
    const std::optional<AccessList> read = ReadFolderAccess(PlatformPath("mode"));
    ASSERT_TRUE(read);
    const std::optional<OtherWriter> writer = OtherWhoMayWrite(*read, CurrentAccountSid());
    EXPECT_EQ(writer.has_value(), c.Writes);
    if (writer) {
      EXPECT_EQ(*writer, (OtherWriter{kEveryoneSid, false}));
    }
    std::filesystem::remove(folder);
  }
}

TEST(IsBelowProgramFilesTest, NoneOnPosix) { EXPECT_FALSE(IsBelowProgramFiles("/opt/lirk")); }
#endif

}  // namespace
}  // namespace platform
