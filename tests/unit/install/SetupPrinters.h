#pragma once
// How a failing check shows the command line's options and the answers: field by field, texts
// quoted, an absent one as "none".

#include <optional>
#include <ostream>
#include <string>

#include "install/SetupAnswers.h"
#include "install/SetupCommandLine.h"

namespace install {

inline std::string PrintedText(const std::optional<std::string>& value) {
  return value ? "\"" + *value + "\"" : std::string("none");
}

inline void PrintTo(const SetupOptions& o, std::ostream* out) {
  *out << "{Mode " << static_cast<int>(o.Mode) << ", Help " << o.Help << ", AcceptTerms "
       << o.AcceptTerms << ", NoRemove " << o.NoRemove << ", InstallDir "
       << PrintedText(o.InstallDir) << ", Components " << PrintedText(o.Components)
       << ", GroupName " << PrintedText(o.GroupName) << ", Shortcuts "
       << (o.Shortcuts ? std::string(o.Shortcuts->For == ShortcutsFor::AllUsers ? "AllUsers"
                                                                                : "CurrentUser") +
                             (o.Shortcuts->Source == ChoiceSource::AnswersFile ? " (file)" : "")
                       : std::string("none"))
       << ", LogFile " << PrintedText(o.LogFile) << ", SaveAnswers " << PrintedText(o.SaveAnswers)
       << ", LoadAnswers " << PrintedText(o.LoadAnswers) << "}";
}

inline void PrintTo(const SetupAnswers& a, std::ostream* out) {
  *out << "{InstallDir " << PrintedText(a.InstallDir) << ", Components "
       << PrintedText(a.Components) << ", GroupName " << PrintedText(a.GroupName) << ", Shortcuts "
       << PrintedText(a.Shortcuts) << "}";
}

}  // namespace install
