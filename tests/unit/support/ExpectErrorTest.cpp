// The error check must pass only on the exact class and message, and its failures must say what
// was raised instead, at the caller's line.

#include "support/ExpectError.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace test_support {
namespace {

// The failures `check` reports, captured instead of failing this test.
std::vector<::testing::TestPartResult> FailuresOf(const std::function<void()>& check) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    check();
  }
  std::vector<::testing::TestPartResult> failures;
  for (int i = 0; i < results.size(); ++i) failures.push_back(results.GetTestPartResult(i));
  return failures;
}

[[noreturn]] void RaiseNotFound() { throw platform::EInOutError(2); }
[[noreturn]] void RaiseOpenError() { throw platform::EFOpenError("a.zlb"); }

TEST(ExpectError, PassesOnlyOnTheExactClassAndMessage) {
  const struct {
    const char* What;
    std::function<void()> Check;
    const char* Failure;  // a part of the one failure reported; nullptr when the check passes
  } cases[] = {
      {"the class and the whole message",
       [] { ExpectError<platform::EFOpenError>(RaiseOpenError, "Cannot open file a.zlb"); },
       nullptr},
      {"a class derived from the expected one",
       [] { ExpectError<platform::Exception>(RaiseOpenError, "Cannot open file a.zlb"); },
       "Raised: platform::EFOpenError with the message \"Cannot open file a.zlb\""},
      {"the base of the expected class",
       [] {
         ExpectError<platform::EFOpenError>(
             [] { throw platform::Exception("Cannot open file a.zlb"); }, "Cannot open file a.zlb");
       },
       "Expected: platform::EFOpenError with the message \"Cannot open file a.zlb\"\n"
       "  Raised: platform::Exception with the message \"Cannot open file a.zlb\""},
      {"another message",
       [] { ExpectError<platform::EFOpenError>(RaiseOpenError, "Cannot open file b.zlb"); },
       "Raised: platform::EFOpenError with the message \"Cannot open file a.zlb\""},
      {"only the start of the message given as the whole",
       [] { ExpectError<platform::EFOpenError>(RaiseOpenError, "Cannot open file"); },
       "with the message \"Cannot open file\""},
      {"nothing raised", [] { ExpectError<platform::Exception>([] {}, "x"); }, "Raised: nothing"},
      {"something that is not an exception class",
       [] { ExpectError<platform::Exception>([] { throw 5; }, "x"); },
       "Raised: something that is not a std::exception"},
      {"the start of the message",
       [] { ExpectError<platform::EFOpenError>(RaiseOpenError, StartsWith("Cannot open ")); },
       nullptr},
      {"another start",
       [] { ExpectError<platform::EFOpenError>(RaiseOpenError, StartsWith("open file")); },
       "with the message starting with \"open file\""},
      {"a part of the message",
       [] { ExpectError<platform::EFOpenError>(RaiseOpenError, Contains("file a.z")); }, nullptr},
      {"a part the message lacks",
       [] { ExpectError<platform::EFOpenError>(RaiseOpenError, Contains("b.zlb")); },
       "with the message containing \"b.zlb\""},
      {"the I/O error's code and message",
       [] { ExpectInOutError(RaiseNotFound, 2, "File not found"); }, nullptr},
      {"another I/O error code",
       [] { ExpectInOutError(RaiseNotFound, 3, "File not found"); },
       "EInOutError with code 2, expected code 3"},
      {"another I/O error message",
       [] { ExpectInOutError(RaiseNotFound, 2, "Path not found"); },
       "Raised: platform::EInOutError with the message \"File not found\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::vector<::testing::TestPartResult> failures = FailuresOf(c.Check);
    if (c.Failure == nullptr) {
      EXPECT_TRUE(failures.empty()) << failures.front().message();
    } else if (failures.size() != 1) {
      ADD_FAILURE() << failures.size() << " failures reported, expected one";
    } else {
      EXPECT_TRUE(failures[0].nonfatally_failed());
      EXPECT_NE(std::string(failures[0].message()).find(c.Failure), std::string::npos)
          << failures[0].message();
    }
  }
}

TEST(ExpectError, ReportsAtTheCallersLine) {
  const int line = __LINE__ + 1;
  const auto failures = FailuresOf([] { ExpectError<platform::Exception>([] {}, "x"); });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].line_number(), line);
  EXPECT_STREQ(failures[0].file_name(), __FILE__);
}

TEST(ExpectError, GivesBackTheErrorOfTheExpectedClass) {
  const std::optional<platform::EInOutError> error =
      ExpectError<platform::EInOutError>(RaiseNotFound, "File not found");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorCode(), 2);

  std::optional<platform::EInOutError> otherMessage;
  std::optional<platform::Exception> otherClass;
  FailuresOf([&] {
    otherMessage = ExpectError<platform::EInOutError>(RaiseNotFound, "I/O error 2");
    otherClass = ExpectError<platform::Exception>(RaiseNotFound, "File not found");
  });
  EXPECT_TRUE(otherMessage);  // the class is right: the test may check more of it
  EXPECT_FALSE(otherClass);
}

}  // namespace
}  // namespace test_support
