// The answers file's reader over any file, against its writer: what the reader accepts the
// writer must write, and the file so written must read back the same answers.

#include <string>

#include "FuzzSupport.h"
#include "install/SetupAnswers.h"
#include "platform/Exceptions.h"
#include "support/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Both files are replaced on every run, so the folder needs no emptying.
  static const test_support::ScratchFolder scratch("setup_answers");
  scratch.Write("answers.inf", fuzz_support::Text(data, size));
  install::SetupAnswers answers;
  try {
    answers = install::ReadSetupAnswers(scratch.PlatformPath("answers.inf"));
  } catch (const install::CommandLineError&) {
    return 0;  // refused, naming the file and the line
  }

  const std::string copy = scratch.PlatformPath("copy.inf");
  if (const std::optional<std::string> fault = install::AnswersWriteFault(copy, answers))
    fuzz_support::Broken("the answers read cannot be written: " + *fault);
  try {
    install::WriteSetupAnswers(copy, answers);
  } catch (const platform::Exception& e) {
    fuzz_support::Broken("the answers read could not be written: " + e.Message());
  }
  if (!(install::ReadSetupAnswers(copy) == answers))
    fuzz_support::Broken("the answers read, written and read again differ");
  return 0;
}
