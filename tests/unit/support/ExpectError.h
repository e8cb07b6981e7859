#pragma once
// The one way the unit tests expect an error: the action must raise exactly the class `Error`
// (not a class derived from it, nor its base) with the expected message. A failure is reported
// at the caller's line and names what was raised instead, class and message, or that nothing
// was.
//
//   ExpectError<platform::EInOutError>([&] { file.Close(); }, "I/O error 103");
//   ExpectError<distkit::EManifestError>(parse, StartsWith("m.toml:2: "));
//   ExpectInOutError([&] { file.BlockRead(buffer, 4); }, 100, "Read beyond end of file");

#include <gtest/gtest.h>

#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "platform/Exceptions.h"

namespace test_support {

// The message an error must carry: the whole of it, or only its start or a part of it where
// the rest is not the test's to know (a parser's own wording, a path the system chose).
class ExpectedMessage {
 public:
  ExpectedMessage(const char* whole) : ExpectedMessage(Kind::Whole, whole) {}
  ExpectedMessage(std::string whole) : ExpectedMessage(Kind::Whole, std::move(whole)) {}

  bool Matches(std::string_view message) const;
  // "\"...\"", "starting with \"...\"" or "containing \"...\"", the text escaped as gtest does.
  std::string Describe() const;

 private:
  enum class Kind { Whole, Start, Part };
  ExpectedMessage(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
  friend ExpectedMessage StartsWith(std::string start);
  friend ExpectedMessage Contains(std::string part);

  Kind kind_;
  std::string text_;
};

ExpectedMessage StartsWith(std::string start);
ExpectedMessage Contains(std::string part);

namespace detail {
// Reports a failure at `where` unless `raised` is `expected` and its message matches; returns
// whether the class is the expected one.
bool CheckRaised(const std::type_info& expected, const ExpectedMessage& message,
                 const std::type_info& raised, std::string_view raisedMessage,
                 const std::source_location& where);
void ReportNotAnException(const std::type_info& expected, const ExpectedMessage& message,
                          const std::source_location& where);
void ReportNothingRaised(const std::type_info& expected, const ExpectedMessage& message,
                         const std::source_location& where);
}  // namespace detail

// Runs `action` and expects it to raise `Error` with `message`. Returns the error when its class
// is the expected one, whatever its message, so that a test can check more of it.
template <class Error, class Action>
std::optional<Error> ExpectError(
    Action&& action, const ExpectedMessage& message,
    const std::source_location& where = std::source_location::current()) {
  try {
    std::forward<Action>(action)();
  } catch (const std::exception& raised) {
    if (detail::CheckRaised(typeid(Error), message, typeid(raised), raised.what(), where))
      return dynamic_cast<const Error&>(raised);
    return std::nullopt;
  } catch (...) {
    detail::ReportNotAnException(typeid(Error), message, where);
    return std::nullopt;
  }
  detail::ReportNothingRaised(typeid(Error), message, where);
  return std::nullopt;
}

// The code the system gives for a file or folder whose parent folder does not exist: "path not
// found" on Windows; on POSIX "no such file", the run time's "File not found".
// kMissingParentMessage is the run time's message for that code.
#ifdef _WIN32
constexpr int kMissingParentCode = platform::EInOutError::kPathNotFound;
constexpr const char* kMissingParentMessage = "I/O error 3";
#else
constexpr int kMissingParentCode = platform::EInOutError::kFileNotFound;
constexpr const char* kMissingParentMessage = "File not found";
#endif

// The same for the run time's I/O error, whose code is checked as well as its message.
template <class Action>
void ExpectInOutError(Action&& action, int errorCode, const ExpectedMessage& message,
                      const std::source_location& where = std::source_location::current()) {
  const std::optional<platform::EInOutError> error =
      ExpectError<platform::EInOutError>(std::forward<Action>(action), message, where);
  if (error && error->ErrorCode() != errorCode) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "EInOutError with code " << error->ErrorCode() << ", expected code " << errorCode;
  }
}

}  // namespace test_support
