/*
 * Weighs the facts of a run into one exit code, message and icon. Stages that ended the run early
 * are answered at once from the stage and its reason. The two stages that reach the registry step
 * go on, and there files left and then registry results change or extend the first answer, so the
 * order of the checks matters.
 */
#include "install/removal/UninstallOutcome.h"

#include "product/UninstallTexts.h"

namespace install {

namespace {

// The log's line for an answer No, which nobody is shown.
constexpr char kDeclinedLine[] = "the removal was not confirmed";

MessageIcon IconOf(SetupExitCode code) {
  if (code == SetupExitCode::Installed) return MessageIcon::Information;
  return code == SetupExitCode::Failed ? MessageIcon::Warning : MessageIcon::Error;
}

UninstallOutcome Outcome(SetupExitCode code, std::string message, bool shown = true) {
  return {code, std::move(message), IconOf(code), shown};
}

}  // namespace

UninstallOutcome UninstallOutcomeOf(const UninstallFacts& facts) {
  switch (facts.Stage) {
    case UninstallStage::Declined:
      return Outcome(SetupExitCode::Cancelled, kDeclinedLine, /*shown=*/false);
    case UninstallStage::CommandLineRefused:
    case UninstallStage::CopyNotRun:
    case UninstallStage::LogRefused:
      return Outcome(SetupExitCode::Refused, facts.Reason);
    case UninstallStage::CopyGone:
      // Never "nothing removed": the copy may have removed much before it ended.
      return Outcome(SetupExitCode::OutcomeUnknown,
                     facts.Reason + "\r\n" + product::kOutcomeUnknownMessage);
    case UninstallStage::LogUnreadable:
    case UninstallStage::FilesRemoved:
      break;
  }
  UninstallOutcome outcome = facts.Stage == UninstallStage::LogUnreadable
                                 ? Outcome(SetupExitCode::Refused, facts.Reason)
                                 : Outcome(SetupExitCode::Installed, product::kUninstalledMessage);
  // Files left outrank the stage: even an unreadable log's Refused becomes Failed, and its Reason
  // gives way to the list.
  if (!facts.Left.empty()) outcome = Outcome(SetupExitCode::Failed, LeftFilesMessage(facts.Left));
  const bool removed = outcome.ExitCode == SetupExitCode::Installed;
  if (facts.RegistryError) {
    // Keys that may still be there make a removal that was whole a partial one.
    if (removed) outcome = Outcome(SetupExitCode::Failed, product::kUninstalledMessage);
    // Added whatever the outcome, so a Refused or Failed run keeps its own code and text and gains
    // this line.
    outcome.Message += "\r\n" + *facts.RegistryError;
  } else if (facts.OtherInstallationKeys && removed) {
    outcome.Message += std::string("\r\n") + product::kOtherInstallationKeys;
  }
  return outcome;
}

std::string LeftFilesMessage(const std::vector<std::string>& left) {
  std::string message =
      product::kPartlyUninstalledMessage + std::to_string(left.size()) + ".";
  // With seven left and a limit of five, the message gives the count 7, five names and the closing
  // line for the rest.
  for (std::size_t i = 0; i < left.size() && i < product::kLeftFilesNamed; ++i)
    message += "\r\n" + left[i];
  if (left.size() > product::kLeftFilesNamed)
    message += std::string("\r\n") + product::kMoreFilesLeft;
  return message;
}

}  // namespace install
