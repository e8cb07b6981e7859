#include "support/ExpectError.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace test_support {

bool ExpectedMessage::Matches(std::string_view message) const {
  switch (kind_) {
    case Kind::Whole: return message == text_;
    case Kind::Start: return message.substr(0, text_.size()) == text_;
    case Kind::Part: return message.find(text_) != std::string_view::npos;
  }
  return false;
}

std::string ExpectedMessage::Describe() const {
  const std::string quoted = ::testing::PrintToString(text_);
  switch (kind_) {
    case Kind::Whole: return quoted;
    case Kind::Start: return "starting with " + quoted;
    case Kind::Part: return "containing " + quoted;
  }
  return quoted;
}

ExpectedMessage StartsWith(std::string start) {
  return ExpectedMessage(ExpectedMessage::Kind::Start, std::move(start));
}

ExpectedMessage Contains(std::string part) {
  return ExpectedMessage(ExpectedMessage::Kind::Part, std::move(part));
}

namespace detail {

namespace {

// The class's name as written in the source ("platform::EInOutError").
std::string ClassName(const std::type_info& type) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? name.get() : type.name();
}

std::string Expectation(const std::type_info& expected, const ExpectedMessage& message) {
  return "Expected: " + ClassName(expected) + " with the message " + message.Describe();
}

void Report(const std::source_location& where, const std::string& text) {
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << text;
}

}  // namespace

bool CheckRaised(const std::type_info& expected, const ExpectedMessage& message,
                 const std::type_info& raised, std::string_view raisedMessage,
                 const std::source_location& where) {
  const bool sameClass = raised == expected;
  if (!sameClass || !message.Matches(raisedMessage)) {
    Report(where, Expectation(expected, message) + "\n  Raised: " + ClassName(raised) +
                      " with the message " +
                      ::testing::PrintToString(std::string(raisedMessage)));
  }
  return sameClass;
}

void ReportNotAnException(const std::type_info& expected, const ExpectedMessage& message,
                          const std::source_location& where) {
  Report(where,
         Expectation(expected, message) + "\n  Raised: something that is not a std::exception");
}

void ReportNothingRaised(const std::type_info& expected, const ExpectedMessage& message,
                         const std::source_location& where) {
  Report(where, Expectation(expected, message) + "\n  Raised: nothing");
}

}  // namespace detail
}  // namespace test_support
