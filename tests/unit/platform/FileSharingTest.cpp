// Sharing between the program's own opens of one file. On Windows the share modes are the
// system's; the POSIX backend keeps them itself for the files this process holds open. The same
// table runs in both, so the POSIX answers are checked against the real ones under Wine.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/NativeFile.h"
#include "support/ExpectError.h"
#include "support/ScratchFolderTest.h"

namespace platform {
namespace {

using namespace test_support;

constexpr int kSharingViolation = 32;
const std::string kContent = "the bytes of the file being read";

struct OpenMode {
  FileAccess Access;
  FileShare Share;
  FileDisposition Disposition;
};

constexpr OpenMode kReadDenyWrite{FileAccess::Read, FileShare::DenyWrite,
                                  FileDisposition::OpenExisting};
constexpr OpenMode kReadDenyNone{FileAccess::Read, FileShare::DenyNone,
                                 FileDisposition::OpenExisting};
constexpr OpenMode kWriteDenyNone{FileAccess::ReadWrite, FileShare::DenyNone,
                                  FileDisposition::OpenExisting};
constexpr OpenMode kCreateExclusive{FileAccess::ReadWrite, FileShare::Exclusive,
                                    FileDisposition::CreateAlways};
constexpr OpenMode kCreateDenyNone{FileAccess::ReadWrite, FileShare::DenyNone,
                                   FileDisposition::CreateAlways};

int OpenWith(NativeFile& file, const std::string& name, const OpenMode& mode) {
  return file.Open(name, mode.Access, mode.Share, mode.Disposition);
}

struct SharingCase {
  const char* Name;
  OpenMode Held;
  OpenMode Second;
  int Expected;  // 0 or the sharing violation
};

class FileSharingTest : public ScratchFolderTest,
                        public ::testing::WithParamInterface<SharingCase> {};

TEST_P(FileSharingTest, SecondOpenIsLetInOrRefusedAsWindowsDoes) {
  const SharingCase& c = GetParam();
  const std::string name = PlatformPath("shared.dat");
  Write("shared.dat", kContent);

  NativeFile held;
  ASSERT_EQ(OpenWith(held, name, c.Held), 0);
  NativeFile second;
  EXPECT_EQ(OpenWith(second, name, c.Second), c.Expected);
  EXPECT_EQ(second.IsOpen(), c.Expected == 0);
  second.Close();
  held.Close();

  // A refused CreateAlways leaves the file as it was; one let in empties it.
  const auto creates = [](const OpenMode& mode) {
    return mode.Disposition == FileDisposition::CreateAlways;
  };
  const bool emptied = creates(c.Held) || (c.Expected == 0 && creates(c.Second));
  EXPECT_EQ(Read("shared.dat"), emptied ? "" : kContent);

  // Once both are closed nothing of them is left behind: any open is let in.
  NativeFile after;
  EXPECT_EQ(OpenWith(after, name, kCreateExclusive), 0);
}

const SharingCase kSharingCases[] = {
    // An archive being read: other readers are welcome, writers are kept out.
    {"TwoReadersThatDenyWriting", kReadDenyWrite, kReadDenyWrite, 0},
    {"ReaderThatSharesBesideOneDenyingWrites", kReadDenyWrite, kReadDenyNone, 0},
    {"ExtractingOverTheArchive", kReadDenyWrite, kCreateExclusive, kSharingViolation},
    {"RewritingTheArchive", kReadDenyWrite, kCreateDenyNone, kSharingViolation},
    {"OpeningTheArchiveForWriting", kReadDenyWrite, kWriteDenyNone, kSharingViolation},
    // A file being written exclusively: nobody else gets in.
    {"ReadingAFileBeingExtracted", kCreateExclusive, kReadDenyNone, kSharingViolation},
    {"CreatingAFileBeingExtracted", kCreateExclusive, kCreateExclusive, kSharingViolation},
    // Opens that share everything do not stand in each other's way.
    {"RewritingAFileReadWithFullSharing", kReadDenyNone, kCreateDenyNone, 0},
    {"TwoWritersThatShare", kWriteDenyNone, kWriteDenyNone, 0},
    // Denying writes to a file that someone already writes is refused as well.
    {"DenyingWritesToAFileBeingWritten", kWriteDenyNone, kReadDenyWrite, kSharingViolation},
    {"ExclusiveBesideASharingReader", kReadDenyNone, kCreateExclusive, kSharingViolation},
};

INSTANTIATE_TEST_SUITE_P(Opens, FileSharingTest, ::testing::ValuesIn(kSharingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

using FileHoldTest = ScratchFolderTest;

// The hold goes with the open file, not with the object that made it, and a refused open adds
// nothing that outlives it.
TEST_F(FileHoldTest, HoldMovesWithTheFileAndEndsWithItsClose) {
  const std::string name = PlatformPath("a.zlb");
  Write("a.zlb", kContent);
  NativeFile moved;
  {
    NativeFile reader;
    ASSERT_EQ(OpenWith(reader, name, kReadDenyWrite), 0);
    moved = std::move(reader);
  }
  NativeFile writer;
  EXPECT_EQ(OpenWith(writer, name, kCreateExclusive), kSharingViolation);
  EXPECT_EQ(OpenWith(writer, name, kCreateExclusive), kSharingViolation);
  EXPECT_EQ(moved.Close(), 0);
  EXPECT_EQ(OpenWith(writer, name, kCreateExclusive), 0);
  writer.Close();
  EXPECT_EQ(Read("a.zlb"), "");
}

// The file is one file whatever name leads to it.
TEST_F(FileHoldTest, AnotherNameOfTheSameFileIsHeldAsWell) {
  Write("a.zlb", kContent);
  std::filesystem::create_hard_link(*this / "a.zlb", *this / "link.zlb");
  NativeFile reader;
  ASSERT_EQ(OpenWith(reader, PlatformPath("a.zlb"), kReadDenyWrite), 0);
  NativeFile writer;
  EXPECT_EQ(OpenWith(writer, PlatformPath("link.zlb"), kCreateExclusive), kSharingViolation);
  EXPECT_EQ(Read("link.zlb"), kContent);
}

// The stream classes turn the refusal into their own errors.
TEST_F(FileHoldTest, StreamsReportTheRefusalInTheirOwnWords) {
  const std::string name = PlatformPath("a.zlb");
  Write("a.zlb", kContent);
  FileStream archive(name, FileStream::Mode::OpenReadDenyWrite);
  ExpectError<EFCreateError>([&] { FileStream(name, FileStream::Mode::CreateExclusive); },
                             "Cannot create file " + name);
  UntypedFile file;
  ExpectInOutError([&] { file.Rewrite(name); }, kSharingViolation, "I/O error 32");
  EXPECT_EQ(Read("a.zlb"), kContent);
}

}  // namespace
}  // namespace platform
