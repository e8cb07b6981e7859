#include "platform/FileStream.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

namespace platform {
namespace {

class UntypedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("lirk-untyped-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Name(const char* leaf) const { return (folder_ / leaf).string(); }

  std::filesystem::path folder_;
};

TEST_F(UntypedFileTest, ReadsWhatWasWrittenAndFailsPastTheEnd) {
  UntypedFile out;
  out.Rewrite(Name("a.dat"));
  out.BlockWrite("abcdef", 6);
  out.Close();

  UntypedFile in;
  in.ResetReadOnly(Name("a.dat"));
  EXPECT_EQ(in.FileSize(), 6);
  char buffer[4] = {};
  in.BlockRead(buffer, 4);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(in.FilePos(), 4);
  try {
    in.BlockRead(buffer, 4);
    FAIL() << "a read past the end must raise";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), 100);
    EXPECT_EQ(e.Message(), "Read beyond end of file");
  }
  in.Close();
}

TEST_F(UntypedFileTest, MissingFileAndClosingAFileNotOpenGiveTheirIoErrors) {
  UntypedFile file;
  try {
    file.ResetReadOnly(Name("missing.dat"));
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "File not found");
  }
  try {
    file.Close();
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "I/O error 103");
  }
}

TEST_F(UntypedFileTest, StreamsRaiseTheirOwnMessagesWhenTheyCannotBeMade) {
  EXPECT_THROW(FileStream(Name("missing.zlb"), FileStream::Mode::OpenReadDenyWrite), EFOpenError);
  EXPECT_THROW(FileStream(Name("no\\such\\x"), FileStream::Mode::CreateExclusive), EFCreateError);
}

TEST_F(UntypedFileTest, ForceDirectoriesMakesEveryMissingParent) {
  const std::string deep = Name("a") + "\\b\\c\\";
  EXPECT_TRUE(ForceDirectories(deep));
  EXPECT_TRUE(DirectoryExists(Name("a") + "\\b\\c"));
  EXPECT_FALSE(ForceDirectories(""));
}

}  // namespace
}  // namespace platform
