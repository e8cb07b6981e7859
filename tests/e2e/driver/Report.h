#pragma once
// The scenario's account, printed line by line as it runs, and the failure that ends a
// scenario. Texts are UTF-8, as the program's are; the account is written in UTF-8 for the Linux
// side (or in wide characters to a console).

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

// The text (UTF-8) in code page 1251, as the package's fixed files hold it (setup.txt); Windows'
// own conversion, not the program's. "?" for a character 1251 lacks.
std::string Cp1251Bytes(const std::string& text);
// UnInstal.dat's bytes for its lines' text (UTF-8): code page 1251 when every character fits it,
// else the UTF-8 byte-order mark and the text; and the text of such bytes. Windows' own
// conversion, not the program's.
std::string UninstallLogBytes(const std::string& text);
std::string UninstallLogText(const std::string& bytes);
// The text between double quotes, as the account shows texts.
std::string Quote(const std::string& text);

}  // namespace e2e
