#pragma once
// The scenario's account, printed line by line as it runs, and the failure that ends a
// scenario. Texts are in the ANSI code page of the program (1251); the account is written in
// UTF-8 for the Linux side (or in wide characters to a console).

#include <stdexcept>
#include <string>

namespace e2e {

struct ScenarioFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One line of the account.
void Report(const std::string& line);
// Raises ScenarioFailure with `what` when `ok` is false; reports it otherwise.
void Check(bool ok, const std::string& what);

// Texts between the program's code page (1251, whatever the system's) and UTF-8 (the account,
// the installation log).
std::string AnsiToUtf8(const std::string& ansi);
std::string Utf8ToAnsi(const std::string& utf8);
// The text between double quotes, as the account shows texts.
std::string Quote(const std::string& text);

}  // namespace e2e
