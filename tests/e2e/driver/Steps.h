#pragma once
// Steps and texts that scenarios share: starting the wizard, going on to a page, the summary a
// page shows, and the message boxes the wizard asks and reports with.
//
// Fixture "standard": terms text and five components,
//   0 "Программа ЛИРК 3.0"        checked       1023 bytes
//   1 "Справочная система"        checked (2)   2500
//   2 "Библиотеки блоков"         -              700
//   3 "Документация"              checked    1048576
//   4 "Исходные тексты и примеры моделей блоков" (40 characters)   -   1024
// Fixture "empty": no component, no terms text.

#include <string>
#include <vector>

#include "Scenario.h"

namespace e2e {

constexpr Shown kHidden = Shown::Hidden;
constexpr Shown kDisabled = Shown::Disabled;
constexpr Shown kEnabled = Shown::Enabled;

constexpr char kTitle[] = "Установка ЛИРК 3.0";

extern const std::vector<CheckItem> kStandardMarks;

// Starts the setup.exe of a distribution folder, in that folder.
Wizard Start(Scenario& s, const std::string& folder);
// Page 0 to page 1: agree and go on.
void Agree(Wizard& w);
// From page 0 on to `page`, with `path` (an existing folder) as the installation path.
void GoTo(Wizard& w, int page, const std::string& path);

// The summary's lines for an installation into `path` of the components `items` with the
// program folder `folder`.
std::vector<std::string> Summary(const std::string& path, const std::vector<std::string>& items,
                                 const std::string& folder);

// The question asked when the installation path names no folder, answered with `answer`
// (IDYES or IDNO).
void ExpectFolderQuestion(Wizard& w, int answer);
// An error shown by the wizard's default error handler, acknowledged.
void ExpectError(Wizard& w, const std::string& text);

}  // namespace e2e
