// UnInstal.dat: the writer's bytes in both forms, and the reading rules as a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/UninstallLog.h"
#include "support/Bytes.h"
#include "support/ExpectError.h"
#include "support/ScratchFolderTest.h"

namespace {

using install::UninstallLogReader;
using test_support::Cp1251;
using test_support::kMissingParentCode;

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

std::vector<std::string> AllLines(const std::string& bytes, int extraReads = 0) {
  UninstallLogReader reader(bytes);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  for (int i = 0; i < extraReads; ++i) lines.push_back("after:" + reader.ReadLine());
  return lines;
}

TEST(UninstallLogReaderTest, ReadingRules) {
  using Lines = std::vector<std::string>;
  const struct {
    const char* what;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"CR LF ends each line", "a\r\nb\r\n", {"a", "b"}},
      {"CR alone ends a line", "a\rb\r", {"a", "b"}},
      {"a lone LF is part of the line", "a\nb\r\nc", {"a\nb", "c"}},
      {"LF after CR LF starts a line", "a\r\n\nb\r\n", {"a", "\nb"}},
      {"empty lines are lines", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
      {"no line end at the end of the file", "a\r\nlast", {"a", "last"}},
      {"byte 26 ends the text",
       std::string("a\r\nb\x1A"
                   "c\r\nd\r\n"),
       {"a", "b"}},
      {"byte 26 right after CR", std::string("a\r\x1A\nb\r\n"), {"a"}},
      {"byte 26 at the start",
       std::string("\x1A"
                   "a\r\n"),
       {}},
      {"empty file", "", {}},
      {"long line read whole", std::string(70000, 'x') + "\r\n", {std::string(70000, 'x')}},
      {"1251 text", Cp1251("C:\\ЛИРК 3.0\r\nBin\\Ф.exe\r\n"), {"C:\\ЛИРК 3.0", "Bin\\Ф.exe"}},
      {"1251's undefined byte",
       "a\x98"
       "b\r\n",
       {"a\xC2\x98"
        "b"}},
      {"UTF-8 after the mark",
       kUtf8Mark + std::string("C:\\Αλέξης\\ЛИРК\r\nBin\r\n"),
       {"C:\\Αλέξης\\ЛИРК", "Bin"}},
      {"the mark alone", kUtf8Mark, {}},
      {"byte 26 in the UTF-8 form",
       kUtf8Mark + std::string("a\r\n\x1A"
                               "b\r\n"),
       {"a"}},
      {"UTF-8 without the mark is 1251", "\xD0\x9B\r\n", {"\xD0\xA0\xE2\x80\xBA"}},  // "Р›"
  };
  for (const auto& c : cases) EXPECT_EQ(AllLines(c.bytes), c.lines) << c.what;
  // A line read after the end of the text is empty, however often it is asked for.
  EXPECT_EQ(AllLines("a\r\n", 2), (Lines{"a", "after:", "after:"}));
  EXPECT_EQ(AllLines(std::string("a\r\n\x1A" "b\r\n"), 1), (Lines{"a", "after:"}));
}

class UninstallLogFileTest : public test_support::ScratchFolderTest {};

TEST_F(UninstallLogFileTest, WriterReplacesTheFileAndEndsEveryLineWithCrLf) {
  const std::string name = PlatformPath("UnInstal.dat");
  test_support::WriteWholeFile(name, "an older installation's log\r\nwith lines\r\n");
  install::UninstallLogWriter log(name, "C:\\ЛИРК 3.0", "C:\\Menu\\ЛИРК 3.0");
  log.WriteLines({"Bin\\LIRK.exe", "readme.txt"});
  log.WriteLines({});
  log.WriteLines({"Doc\\manual.doc"});
  log.Close();
  EXPECT_EQ(test_support::ReadWholeFile(name),
            Cp1251("C:\\ЛИРК 3.0\r\nC:\\Menu\\ЛИРК 3.0\r\nBin\\LIRK.exe\r\nreadme.txt\r\n"
                   "Doc\\manual.doc\r\n"));

  const install::UninstallLogContents read = install::ReadUninstallLog(name);
  EXPECT_EQ(read.InstallDir, "C:\\ЛИРК 3.0");
  EXPECT_EQ(read.GroupDir, "C:\\Menu\\ЛИРК 3.0");
  EXPECT_EQ(read.Entries, (std::vector<std::string>{"Bin\\LIRK.exe", "readme.txt", "Doc\\manual.doc"}));
}

// A folder whose name 1251 cannot spell turns the whole log into UTF-8 after the mark, from the
// line that needs it on, whether that line is a head line or one written later; a log whose
// lines all fit stays in 1251. Each reads back as it was written, and the same lines written one
// at a time give the same bytes.
TEST_F(UninstallLogFileTest, ALineThatDoesNotFit1251MakesTheWholeLogUtf8) {
  const struct {
    const char* What;
    std::string InstallDir, GroupDir;
    std::vector<std::vector<std::string>> Writes;
    bool Utf8;
  } cases[] = {
      {"every line fits", "C:\\ЛИРК 3.0", "C:\\Меню\\ЛИРК 3.0", {{"Bin\\Ф.exe"}}, false},
      {"a Greek profile",
       "C:\\ЛИРК 3.0",
       "C:\\users\\Αλέξης\\Programs\\ЛИРК 3.0",
       {{"Bin\\Ф.exe", "readme.txt"}, {"Doc\\Руководство.doc"}},
       true},
      {"a Kazakh folder", "C:\\Бағдарлама\\ЛИРК", "C:\\Меню", {{"Bin\\LIRK.exe"}}, true},
      {"the first entry that does not fit comes late",
       "C:\\ЛИРК",
       "C:\\Меню",
       {{"Bin\\a.exe", "Bin\\b.exe"}, {}, {"Doc\\日本.txt", "Doc\\c.txt"}},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string name = PlatformPath("UnInstal.dat");
    const std::string lineByLine = PlatformPath("line by line.dat");
    std::vector<std::string> lines = {c.InstallDir, c.GroupDir};
    {
      install::UninstallLogWriter log(name, c.InstallDir, c.GroupDir);
      install::UninstallLogWriter single(lineByLine, c.InstallDir, c.GroupDir);
      for (const auto& write : c.Writes) {
        log.WriteLines(write);
        for (const std::string& line : write) single.WriteLine(line);
        lines.insert(lines.end(), write.begin(), write.end());
      }
      log.Close();
      single.Close();
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    EXPECT_EQ(test_support::ReadWholeFile(name), c.Utf8 ? kUtf8Mark + text : Cp1251(text));
    EXPECT_EQ(test_support::ReadWholeFile(lineByLine), test_support::ReadWholeFile(name));

    const install::UninstallLogContents read = install::ReadUninstallLog(name);
    EXPECT_EQ(read.InstallDir, c.InstallDir);
    EXPECT_EQ(read.GroupDir, c.GroupDir);
    EXPECT_EQ(read.Entries, std::vector<std::string>(lines.begin() + 2, lines.end()));
  }
}

TEST_F(UninstallLogFileTest, ShortLogsAndMissingFiles) {
  const std::string name = PlatformPath("UnInstal.dat");
  test_support::WriteWholeFile(name, "C:\\only the folder");
  const install::UninstallLogContents read = install::ReadUninstallLog(name);
  EXPECT_EQ(read.InstallDir, "C:\\only the folder");
  EXPECT_EQ(read.GroupDir, "");
  EXPECT_TRUE(read.Entries.empty());

  test_support::ExpectInOutError([&] { install::ReadUninstallLog(PlatformPath("missing.dat")); }, 2,
                                 "File not found");
  // The folder the log goes into must exist: the writer makes no folder.
  test_support::ExpectInOutError(
      [&] { install::UninstallLogWriter(PlatformPath("no folder\\UnInstal.dat"), "a", "b"); },
      kMissingParentCode, test_support::kMissingParentMessage);
}

}  // namespace
