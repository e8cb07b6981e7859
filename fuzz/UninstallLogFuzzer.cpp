// The uninstall log reader over any file: the installation folder, the program folder and the
// entry lines. What it reads must also survive the writer: written as a log and read again, the
// same lines come back (no line it returns holds a line end or the end-of-text byte).

#include <string>

#include "FuzzSupport.h"
#include "support/ScratchFolder.h"
#include "install/UninstallLog.h"
#include "platform/Exceptions.h"

namespace {

bool operator==(const install::UninstallLogContents& a, const install::UninstallLogContents& b) {
  return a.InstallDir == b.InstallDir && a.GroupDir == b.GroupDir && a.Entries == b.Entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Both files are replaced on every run, so the folder needs no emptying.
  static const test_support::ScratchFolder scratch("uninstall_log");
  scratch.Write("UnInstal.dat", fuzz_support::Text(data, size));
  const std::string name = scratch.PlatformPath("UnInstal.dat");
  install::UninstallLogContents contents;
  try {
    contents = install::ReadUninstallLog(name);
  } catch (const platform::Exception&) {
    fuzz_support::Broken("a log that exists could not be read");
  }

  const std::string copy = scratch.PlatformPath("copy.dat");
  try {
    install::UninstallLogWriter writer(copy, contents.InstallDir, contents.GroupDir);
    writer.WriteLines(contents.Entries);
    writer.Close();
  } catch (const platform::Exception& e) {
    fuzz_support::Broken("the lines read could not be written: " + e.Message());
  }
  if (!(install::ReadUninstallLog(copy) == contents))
    fuzz_support::Broken("the lines read, written and read again differ");
  return 0;
}
