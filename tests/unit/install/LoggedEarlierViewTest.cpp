// The earlier-installation check's logged view: what the check finds, asks and removes is written
// to the log once, whichever face answers, and every call still reaches the face's own view.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "install/InstallLog.h"
#include "install/LoggedView.h"
#include "support/ScratchFolderTest.h"

namespace {

// The face's view: answers the question as told and records what reached it.
class RecordingView : public install::EarlierInstallationView {
 public:
  // The flag is the face's fixed answer to AskRemoveEarlier, so one class plays both the Yes and
  // the No.
  explicit RecordingView(bool remove) : remove_(remove) {}

  void ShowNewerVersionInstalled(const std::string& message) override {
    Calls.push_back("newer: " + message);
  }
  bool AskRemoveEarlier(const std::string& question) override {
    Calls.push_back("ask: " + question);
    return remove_;
  }
  void SetInstallPath(const std::string& path) override { Calls.push_back("path: " + path); }
  // A fixed path unlike the one the tests set: getting "C:\Было" back after
  // SetInstallPath("C:\ЛИРК 3.0") shows that the logged view asked the face and did not answer
  // from what it had passed on.
  std::string InstallPath() const override { return "C:\\Было"; }
  // Keeps just the two counts; the paths themselves are checked through the log's lines.
  void EarlierRemoved(const install::RemovalReport& report) override {
    Calls.push_back("removed " + std::to_string(report.Removed.size()) + ", left " +
                    std::to_string(report.Left.size()));
  }

  std::vector<std::string> Calls;

 private:
  bool remove_;
};

class LoggedEarlierViewTest : public test_support::ScratchFolderTest {
 protected:
  std::string LogFile() const { return PlatformPath("setup.log"); }
  // The clock handed to the log. Its text is 23 characters long, and Lines() relies on that length
  // to cut the time off.
  static std::string FixedTime() { return "2026-12-16 17:05:09.042"; }
  // The log's lines without their time.
  std::vector<std::string> Lines() const {
    // Each line is taken as the time, one separator and the text, ended by CRLF, the last line
    // too. With the 23-character time the text starts 24 characters in, and its length is the
    // distance to the CRLF less those 24.
    std::vector<std::string> lines;
    const std::string text = Read("setup.log");
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at + FixedTime().size() + 1, end - at - FixedTime().size() - 1));
      at = end + 2;
    }
    return lines;
  }
};

TEST_F(LoggedEarlierViewTest, LogsWhatTheCheckFindsAsksAndRemovesAndPassesItOn) {
  const struct {
    const char* Name;
    bool Remove;
    // Goes to the log's line after "is kept" as it stands, so it brings its own leading space and
    // brackets.
    std::string KeptReason;
    const char* Answer;  // the log's line for the answer
  } cases[] = {
      {"removed (the wizard's Yes)", true, "", "the earlier installation is removed"},
      {"kept (the wizard's No)", false, "", "the earlier installation is kept"},
      {"kept by /NOREMOVE", false, " (/NOREMOVE)", "the earlier installation is kept (/NOREMOVE)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordingView face(c.Remove);
    {
      // The inner block ends the log's life before Lines() reads the file. The cases share one
      // setup.log and each expects just its own four lines, so a new InstallLog has to start the
      // file afresh.
      install::InstallLog log(LogFile(), FixedTime);
      install::LoggedEarlierView logged(face, &log, c.KeptReason);
      logged.SetInstallPath("C:\\ЛИРК 3.0");
      EXPECT_EQ(logged.AskRemoveEarlier("Удалить?"), c.Remove);
      EXPECT_EQ(logged.InstallPath(), "C:\\Было");
      logged.EarlierRemoved({.Left = {"C:\\ЛИРК 3.0\\Bin\\занят.dll"},
                             .Removed = {"C:\\ЛИРК 3.0\\Bin\\LIRK.exe"}});
    }
    // The removed file comes before the one left in place, although the report above names Left
    // first. Reading InstallPath() adds no line.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "earlier installation found in C:\\ЛИРК 3.0", c.Answer,
                           "removed: C:\\ЛИРК 3.0\\Bin\\LIRK.exe",
                           "left in place: C:\\ЛИРК 3.0\\Bin\\занят.dll"}));
    EXPECT_EQ(face.Calls, (std::vector<std::string>{"path: C:\\ЛИРК 3.0", "ask: Удалить?",
                                                    "removed 1, left 1"}));
  }
}

TEST_F(LoggedEarlierViewTest, LogsTheNewerVersionMessageAndPassesItOn) {
  RecordingView face(false);
  {
    install::InstallLog log(LogFile(), FixedTime);
    // Without the third argument no reason for keeping is given; this test asks no question, so
    // none would be logged.
    install::LoggedEarlierView logged(face, &log);
    logged.ShowNewerVersionInstalled("Установлена более новая версия");
  }
  EXPECT_EQ(Lines(), std::vector<std::string>{"Установлена более новая версия"});
  EXPECT_EQ(face.Calls, std::vector<std::string>{"newer: Установлена более новая версия"});
}

TEST_F(LoggedEarlierViewTest, WithoutALogOnlyTheFaceHearsOfIt) {
  RecordingView face(true);
  // A null log is allowed: the calls and the answer still go through the face, and no setup.log
  // appears.
  install::LoggedEarlierView logged(face, nullptr);
  logged.SetInstallPath("C:\\ЛИРК 3.0");
  EXPECT_TRUE(logged.AskRemoveEarlier("Удалить?"));
  EXPECT_EQ(face.Calls, (std::vector<std::string>{"path: C:\\ЛИРК 3.0", "ask: Удалить?"}));
  EXPECT_FALSE(std::filesystem::exists(*this / "setup.log"));
}

}  // namespace
