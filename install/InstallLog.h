#pragma once
// The installation log (setup.exe /LOG=file): UTF-8 text, one line per step, each beginning with
// the local time. Every line is written through at once, so a run that fails, or is killed,
// leaves the log complete up to its last step. The log also observes the registry store the
// installation writes through, so each value written and each key deleted has its line.

#include <functional>
#include <string>

#include "platform/FileStream.h"
#include "platform/ObservedRegistry.h"

namespace install {

class InstallLog : public platform::RegistryObserver {
 public:
  // The time text that begins a line ("2026-12-16 17:05:09.042").
  using Clock = std::function<std::string()>;
  static std::string LocalTime();

  // How the log's file is opened: created or emptied, or added to at its end (each line goes to
  // the end as the file then is, so two processes may add to one log in turn).
  enum class Opening { Replace, Append };

  // Opens `fileName` as `opening` says; raises the file layer's error when it cannot (a link
  // or a file with other names at the name is refused: platform/NativeFile.h).
  explicit InstallLog(const std::string& fileName, Clock clock = LocalTime,
                      Opening opening = Opening::Replace);

  // One line: the time, a blank, then `text` (UTF-8, as the program's strings are). A text of
  // several lines (CR LF, LF or CR between them) gives as many lines, each with the time.
  void Line(const std::string& text);

  void ValueWritten(platform::RegistryRoot root, const std::string& keyPath,
                    const std::string& name, platform::RegistryDataType type,
                    const std::string& data) override;
  void ValueDeleted(platform::RegistryRoot root, const std::string& keyPath,
                    const std::string& name) override;
  void TreeDeleted(platform::RegistryRoot root, const std::string& keyPath) override;

 private:
  platform::UntypedFile file_;  // others may read it while the run goes on
  Clock clock_;
};

}  // namespace install
