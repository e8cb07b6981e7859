// The uninstaller's copy of itself, against the system's files (under Wine for win64 and win32):
// its folder of its own with a random name, the same bytes, held so that nobody else may change,
// rename or delete it until it is let go, and nothing left when it cannot be made. And the copy's
// command line as the system splits it back.
#include "install/win32/ProgramCopy.h"

#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/CommandLine.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Utf16.h"
#include "platform/WinPath.h"
#include "support/ExpectError.h"
#include "support/ScratchFolderTest.h"

namespace {

using test_support::ExpectError;
using test_support::StartsWith;

bool IsHex(const std::string& text) {
  return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool Exists(const std::string& name) {
  return GetFileAttributesW(platform::Wide(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Whether another program may open `file` for writing, or delete or rename it, just now.
struct OthersMay {
  bool Write, Delete, Rename;
};
bool OthersMayOpen(const std::string& file, DWORD access) {
  const install::Handle opened(CreateFileW(platform::Wide(file).c_str(), access,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, 0, nullptr));
  return opened.Get() != INVALID_HANDLE_VALUE;
}
OthersMay WhatOthersMay(const std::string& file) {
  const bool write = OthersMayOpen(file, GENERIC_WRITE);
  const bool remove = OthersMayOpen(file, DELETE);
  const std::string moved = file + ".moved";
  const bool rename = MoveFileW(platform::Wide(file).c_str(), platform::Wide(moved).c_str()) != 0;
  if (rename) MoveFileW(platform::Wide(moved).c_str(), platform::Wide(file).c_str());
  return {write, remove, rename};
}

class ProgramCopyTest : public test_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::ForceDirectories(PlatformPath("Temp")));
    ASSERT_TRUE(platform::ForceDirectories(PlatformPath("Bin")));
    // Larger than one block of the reading loop, and not a whole number of them.
    for (int i = 0; i < 150000; ++i) bytes_ += static_cast<char>(i * 7 + i / 256);
    test_support::WriteWholeFile(program_, bytes_);
  }

  const std::string program_ = PlatformPath("Bin\\UnInstal.exe");
  const std::string temp_ = PlatformPath("Temp\\");
  std::string bytes_;
};

// The entries of `folder` (ending in `\`) besides "." and "..".
std::size_t EntriesIn(const std::string& folder) {
  std::size_t count = 0;
  for (const platform::FolderEntry& entry : platform::FindFiles(folder + "*", platform::faAnyFile))
    count += entry.Name != "." && entry.Name != "..";
  return count;
}

TEST_F(ProgramCopyTest, TheCopyLiesInAFolderOfItsOwnWithARandomName) {
  install::ProgramCopy first(program_, temp_);
  install::ProgramCopy second(program_, temp_);
  for (const install::ProgramCopy* copy : {&first, &second}) {
    const std::string folderName = platform::ExtractFileName(copy->Folder());
    EXPECT_EQ(platform::ExtractFilePath(copy->Folder()), temp_);
    EXPECT_EQ(folderName.size(), 5u + 32u) << folderName;
    EXPECT_TRUE(folderName.starts_with("LIRK-") && IsHex(folderName.substr(5))) << folderName;
    EXPECT_EQ(copy->File(), copy->Folder() + "\\UnInstal.exe");
  }
  EXPECT_NE(first.Folder(), second.Folder());
  const std::string hex = install::RandomHex(8);
  EXPECT_EQ(hex.size(), 16u);
  EXPECT_TRUE(IsHex(hex)) << hex;
}

TEST_F(ProgramCopyTest, HeldUntilReleasedThenDiscardedWithItsFolder) {
  install::ProgramCopy copy(program_, temp_);
  EXPECT_EQ(test_support::ReadWholeFile(copy.File()), bytes_);
  // Held: others may read it (the system, to start it) but neither change, delete nor rename it.
  const OthersMay held = WhatOthersMay(copy.File());
  EXPECT_FALSE(held.Write);
  EXPECT_FALSE(held.Delete);
  EXPECT_FALSE(held.Rename);
  EXPECT_EQ(test_support::ReadWholeFile(copy.File()), bytes_);

  copy.Release();
  const OthersMay released = WhatOthersMay(copy.File());
  EXPECT_TRUE(released.Write);
  EXPECT_TRUE(released.Delete);
  EXPECT_TRUE(released.Rename);

  const std::string folder = copy.Folder();
  copy.Discard();
  EXPECT_FALSE(Exists(copy.File()));
  EXPECT_FALSE(Exists(folder));
  EXPECT_TRUE(Exists(program_));
}

// The next run removes the folder of a copy that has ended, never that of a copy about to start.
TEST_F(ProgramCopyTest, TheNextRunRemovesTheFolderOnceTheCopyIsLetGo) {
  install::ProgramCopy copy(program_, temp_);
  const std::string folderName = platform::ExtractFileName(copy.Folder());
  EXPECT_TRUE(install::IsCopyFolderName(folderName)) << folderName;
  EXPECT_TRUE(install::RemoveLeftCopies(temp_).empty());
  EXPECT_EQ(test_support::ReadWholeFile(copy.File()), bytes_) << "held: it stays";

  copy.Release();
  EXPECT_EQ(install::RemoveLeftCopies(temp_), std::vector<std::string>{folderName});
  EXPECT_FALSE(Exists(copy.Folder()));
  EXPECT_EQ(EntriesIn(temp_), 0u);
  EXPECT_TRUE(Exists(program_));
}

TEST_F(ProgramCopyTest, ACopyThatCannotBeMadeLeavesNothing) {
  ExpectError<platform::Exception>(
      [&] { install::ProgramCopy copy(PlatformPath("Bin\\missing.exe"), temp_); },
      StartsWith("Не удалось прочитать " + PlatformPath("Bin\\missing.exe") + ": "));
  EXPECT_EQ(EntriesIn(temp_), 0u) << "the copy's folder is gone";
  // A temporary folder that is not there: the folder cannot be made.
  ExpectError<platform::Exception>(
      [&] { install::ProgramCopy copy(program_, PlatformPath("Gone\\")); },
      StartsWith("Не удалось создать папку " + PlatformPath("Gone\\LIRK-")));
}

// The system splits the copy's command line back into the very arguments the original wrote.
TEST(CopyCommandLineTest, SplitsBackIntoItsArguments) {
  const std::vector<std::string> arguments = {
      "/ORIGINAL=124",
      "/PROGRAM=C:\\Program Files\\LIRK 3.0\\Bin\\UnInstal.exe",
      "/LOG=C:\\my logs\\",
      "/LOG=C:\\a\\\\b",
      "say \"hi\" \\\"there\\\"",
      "",
      "\\\\server\\share\\a\tb",
      "/S",
  };
  const std::string program = "C:\\Temp\\LIRK-0a1b\\UnInstal.exe";
  const std::string text = install::CommandLineText(program, arguments);
  const std::wstring wide(text.begin(), text.end());  // the text is plain ASCII
  int count = 0;
  LPWSTR* split = CommandLineToArgvW(wide.c_str(), &count);
  ASSERT_NE(split, nullptr);
  std::vector<std::string> seen;
  for (int i = 0; i < count; ++i) {
    const std::wstring argument = split[i];
    seen.emplace_back(argument.begin(), argument.end());
  }
  LocalFree(split);
  std::vector<std::string> expected = {program};
  expected.insert(expected.end(), arguments.begin(), arguments.end());
  EXPECT_EQ(seen, expected) << text;
}

}  // namespace
