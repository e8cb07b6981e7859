#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/WinPath.h"
#include "support/ExpectError.h"
#include "support/ScratchFolderTest.h"

namespace platform {
namespace {

using namespace test_support;

using UntypedFileTest = ScratchFolderTest;

TEST_F(UntypedFileTest, ReadsWhatWasWrittenAndFailsPastTheEnd) {
  UntypedFile out;
  out.Rewrite(PlatformPath("a.dat"));
  out.BlockWrite("abcdef", 6);
  out.Close();

  UntypedFile in;
  in.ResetReadOnly(PlatformPath("a.dat"));
  EXPECT_EQ(in.FileSize(), 6);
  char buffer[4] = {};
  in.BlockRead(buffer, 4);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(in.FilePos(), 4);
  ExpectInOutError([&] { in.BlockRead(buffer, 4); }, 100, "Read beyond end of file");
  in.Close();
}

TEST_F(UntypedFileTest, MissingFileAndClosingAFileNotOpenGiveTheirIoErrors) {
  UntypedFile file;
  ExpectInOutError([&] { file.ResetReadOnly(PlatformPath("missing.dat")); }, 2, "File not found");
  ExpectInOutError([&] { file.Close(); }, 103, "I/O error 103");
}

TEST_F(UntypedFileTest, StreamsRaiseTheirOwnMessagesWhenTheyCannotBeMade) {
  ExpectError<EFOpenError>(
      [&] { FileStream(PlatformPath("missing.zlb"), FileStream::Mode::OpenReadDenyWrite); },
      "Cannot open file " + PlatformPath("missing.zlb"));
  ExpectError<EFCreateError>(
      [&] { FileStream(PlatformPath("no\\such\\x"), FileStream::Mode::CreateExclusive); },
      "Cannot create file " + PlatformPath("no\\such\\x"));
}

// CreateNew makes a file only where nothing has its name: the extractor relies on it to skip
// its look for a planted link before creating a file.
TEST_F(UntypedFileTest, CreateNewMakesAFileOnlyWhereNothingHasItsName) {
  Write("old.txt", "kept");
  std::filesystem::create_directories(*this / "folder");
  std::vector<std::string> taken = {"old.txt", "folder"};
#ifndef _WIN32
  std::filesystem::create_symlink(*this / "old.txt", *this / "link");
  std::filesystem::create_symlink(*this / "missing", *this / "dangling");
  taken.insert(taken.end(), {"link", "dangling"});
#endif
  for (const std::string& name : taken) {
    SCOPED_TRACE(name);
    ExpectError<EFCreateError>([&] { FileStream(PlatformPath(name), FileStream::Mode::CreateNew); },
                               "Cannot create file " + PlatformPath(name));
  }
  EXPECT_EQ(Read("old.txt"), "kept");
  EXPECT_FALSE(std::filesystem::exists(*this / "missing"));

  {
    FileStream made(PlatformPath("new.txt"), FileStream::Mode::CreateNew);
    made.WriteBuffer("abc", 3);
  }
  EXPECT_EQ(Read("new.txt"), "abc");
}

// Rewriting (the logs, the answers file, UnInstal.dat) makes the file or empties a plain one, and
// never writes through a link at the name or into a file that has other names: those would
// change a file elsewhere, which a user may have planted the name to reach.
TEST_F(UntypedFileTest, RewriteEmptiesOnlyAPlainFileWithOneName) {
  const std::string other = PlatformPath("Чужой.txt");
  WriteWholeFile(other, "not to be changed");
  const auto rewrite = [](const std::string& name) {
    UntypedFile file;
    file.Rewrite(name);
    file.BlockWrite("new", 3);
    file.Close();
  };

  rewrite(PlatformPath("Новый.log"));  // made where nothing was
  EXPECT_EQ(ReadWholeFile(PlatformPath("Новый.log")), "new");
  WriteWholeFile(PlatformPath("Прежний.log"), "an older, longer text");
  rewrite(PlatformPath("Прежний.log"));  // a plain file: emptied
  EXPECT_EQ(ReadWholeFile(PlatformPath("Прежний.log")), "new");

#ifndef _WIN32
  // (A symbolic link to a file needs rights on Windows that the tests do not have, and Wine
  // makes none; the Windows build checks the reparse attribute on the handle it opened as the
  // link itself.)
  std::filesystem::create_symlink(*this / Utf8Path("Чужой.txt"), *this / Utf8Path("Ссылка.log"));
  ExpectInOutError([&] { rewrite(PlatformPath("Ссылка.log")); }, EInOutError::kNotPlainFile,
                   "Not a plain file: a link, or a file with other names");
#endif
  std::filesystem::create_hard_link(*this / Utf8Path("Чужой.txt"),
                                    *this / Utf8Path("Вторая ссылка.log"));
  ExpectInOutError([&] { rewrite(PlatformPath("Вторая ссылка.log")); }, EInOutError::kNotPlainFile,
                   "Not a plain file: a link, or a file with other names");
  EXPECT_EQ(ReadWholeFile(other), "not to be changed");
}

// Appending (the uninstaller's log, which the program started and its copy add to in turn) keeps
// what the file holds and puts every write at the end, wherever another handle has written
// meanwhile; a link at the name or a file with other names is refused as Rewrite refuses it.
TEST_F(UntypedFileTest, AppendAddsAtTheEndOfAPlainFileWithOneName) {
  const std::string log = PlatformPath("Журнал.log");
  UntypedFile first;
  first.Append(log);  // made where nothing was
  first.BlockWrite("1 ", 2);
  {
    UntypedFile second;
    second.Append(log);
    second.BlockWrite("2 ", 2);
    first.BlockWrite("3 ", 2);
    second.BlockWrite("4 ", 2);
    second.Close();
  }
  first.Close();
  EXPECT_EQ(ReadWholeFile(log), "1 2 3 4 ");
  UntypedFile again;
  again.Append(log);
  again.BlockWrite("5", 1);
  again.Close();
  EXPECT_EQ(ReadWholeFile(log), "1 2 3 4 5");

  const std::string other = PlatformPath("Чужой.txt");
  WriteWholeFile(other, "not to be changed");
  std::vector<std::string> refused = {"Вторая ссылка.log"};
  std::filesystem::create_hard_link(*this / Utf8Path("Чужой.txt"),
                                    *this / Utf8Path("Вторая ссылка.log"));
#ifndef _WIN32
  std::filesystem::create_symlink(*this / Utf8Path("Чужой.txt"), *this / Utf8Path("Ссылка.log"));
  refused.push_back("Ссылка.log");
#endif
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    UntypedFile file;
    ExpectInOutError([&] { file.Append(PlatformPath(name)); }, EInOutError::kNotPlainFile,
                     "Not a plain file: a link, or a file with other names");
  }
  EXPECT_EQ(ReadWholeFile(other), "not to be changed");
}

TEST_F(UntypedFileTest, ForceDirectoriesMakesEveryMissingParent) {
  EXPECT_TRUE(ForceDirectories(PlatformPath("a\\b\\c\\")));
  EXPECT_TRUE(DirectoryExists(PlatformPath("a\\b\\c")));
  EXPECT_FALSE(ForceDirectories(""));
}

// A file made by the program's name for it is the one the standard library finds under the same
// name, and the other way round, for names 1251 cannot spell as well: the names of the package's
// files, and the folders of users named in other alphabets, reach the system whole.
TEST_F(UntypedFileTest, ProgramNamesAndNativeNamesLeadToTheSameFiles) {
  const char* const names[] = {
      "Отчёт.txt",
      "Ёлка «№1» — €.dat",
      "Папка\\Вложенная папка\\ЛИРК.exe",
      "Αλέξης\\日本\\қазақ.txt",
  };
  for (const char* name : names) {
    const std::string programName = PlatformPath(name);
    SCOPED_TRACE(programName);
    std::string utf8 = name;
    for (char& c : utf8) {
      if (c == '\\') c = '/';
    }
    ASSERT_TRUE(ForceDirectories(ExtractFilePath(programName)));
    WriteWholeFile(programName, "by the program's name");
    EXPECT_EQ(Read(Utf8Path(utf8)), "by the program's name");
    Write(Utf8Path(utf8), "by the native name");
    EXPECT_EQ(ReadWholeFile(programName), "by the native name");
    EXPECT_TRUE(FileExists(programName));
  }
}

// A device that takes no byte: every write fails for lack of room (ENOSPC on Linux; Wine
// reports it as ERROR_DISK_FULL, and sees the Linux file system as drive Z:).
#ifdef _WIN32
const char* const kFullDevice = "Z:\\dev\\full";
#else
const char* const kFullDevice = "\\dev\\full";
#endif

// Both kinds of file report a write that finds no room as "Disk full", not as a failure of some
// other kind, so that the person is told that space ran out.
TEST(DiskFullTest, AWriteThatFindsNoRoomIsDiskFull) {
  const std::string bytes(65536, 'x');
  {
    FileStream stream(kFullDevice, FileStream::Mode::CreateExclusive);
    ExpectInOutError([&] { stream.WriteBuffer(bytes.data(), bytes.size()); },
                     EInOutError::kDiskFull, "Disk full");
  }

  UntypedFile file;
  file.Rewrite(kFullDevice);
  ExpectInOutError([&] { file.BlockWrite(bytes.data(), bytes.size()); }, EInOutError::kDiskFull,
                   "Disk full");
  file.Close();
}

}  // namespace
}  // namespace platform
