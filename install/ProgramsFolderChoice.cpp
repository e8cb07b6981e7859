#include "install/ProgramsFolderChoice.h"

#include "install/SetupAnswers.h"

namespace install {

ProgramsFolderDecision DecideProgramsFolder(const std::optional<ShortcutsChoice>& asked,
                                            AccountKind account) {
  if (asked) {
    const bool allUsers = asked->For == ShortcutsFor::AllUsers;
    if (asked->Source == ChoiceSource::CommandLine)
      return {asked->For, allUsers ? "/ALLUSERS" : "/CURRENTUSER"};
    return {asked->For,
            std::string("Shortcuts=") + ShortcutsText(asked->For) + " in the answers file"};
  }
  switch (account) {
    case AccountKind::LocalSystem:
      return {ShortcutsFor::AllUsers,
              "the default for LocalSystem, whose own Start menu no one sees"};
    case AccountKind::ServiceWithoutProfile:
      return {ShortcutsFor::AllUsers,
              "the default for a service account without a profile of its own"};
    case AccountKind::Ordinary:
      break;
  }
  return {ShortcutsFor::CurrentUser, "the default for an ordinary account"};
}

std::string ProgramsFolderLine(const ProgramsFolderDecision& decision,
                               const std::string& programsFolder) {
  const char* whose = decision.For == ShortcutsFor::AllUsers ? "all users" : "this account";
  return "programs folder: " + programsFolder + " (" + whose + ": " + decision.Reason + ")";
}

}  // namespace install
