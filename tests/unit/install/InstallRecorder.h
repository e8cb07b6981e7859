#pragma once
// Recorders of what the installation reports, one line per call in an EventLog:
//   ShowStatus        "status <text>"          ShowEntryPercent  "entry <percent>"
//   ShowCurrentEntry  "current <full name>"    ShowTotalPercent  "total <percent>"
//   AskForDisk        "disk <message>"         KeepAlive         "alive"
//   ShowPhase         "phase <status>"
//   CreateShellLink   "link <linkFile> | <target> | <workingFolder> | <description> |
//                      <arguments> | <iconFile>,<iconIndex>"
// A test may hand AskForDisk something to do (put the archive in place, for one).

#include <functional>
#include <string>

#include "install/InstallView.h"
#include "install/Shortcut.h"
#include "support/EventLog.h"

namespace install_test {

class RecordingView : public install::InstallView {
 public:
  explicit RecordingView(test_support::EventLog& log) : log_(log) {}
  void ShowStatus(const std::string& text) override { log_.Add("status " + text); }
  void ShowEntryPercent(int percent) override { log_.Add("entry " + std::to_string(percent)); }
  void ShowPhase(const std::string& status) override { log_.Add("phase " + status); }
  void ShowCurrentEntry(const std::string& name) override { log_.Add("current " + name); }
  void ShowTotalPercent(int percent) override { log_.Add("total " + std::to_string(percent)); }
  void AskForDisk(const std::string& message) override {
    log_.Add("disk " + message);
    if (onDisk) onDisk();
  }
  void KeepAlive() override { log_.Add("alive"); }

  std::function<void()> onDisk;

 private:
  test_support::EventLog& log_;
};

class RecordingLinks : public install::ShellLinks {
 public:
  explicit RecordingLinks(test_support::EventLog& log) : log_(log) {}
  void CreateShellLink(const std::string& description, const std::string& target,
                       const std::string& workingFolder, const std::string& arguments,
                       const std::string& iconFile, const std::string& linkFile,
                       std::int32_t iconIndex) override {
    log_.Add("link " + linkFile + " | " + target + " | " + workingFolder + " | " + description +
             " | " + arguments + " | " + iconFile + "," + std::to_string(iconIndex));
  }

 private:
  test_support::EventLog& log_;
};

}  // namespace install_test
