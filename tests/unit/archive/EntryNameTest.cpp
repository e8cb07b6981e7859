#include "archive/EntryName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
  const char* FilePath;
  const char* FileName;
  bool Safe;
};

// Which FilePath + FileName pairs may be extracted. Windows takes `\` and `/` as separators,
// drops trailing dots and spaces, and opens devices for reserved names with any extension.
TEST(EntryNameTest, AcceptsOnlyNamesInsideTheDestination) {
  const NameCase cases[] = {
      // The normal forms.
      {"", "setup.exe", true},
      {"Bin\\BMP\\", "logo.bmp", true},
      {"\\Bin\\BMP\\", "logo.bmp", true},
      {"Bin\\\\BMP\\", "logo.bmp", true},          // doubled separators are collapsed
      {"Док\\", "Отчёт.doc", true},                 // 1251 letters
      {"", ".profile", true},
      {"a.b\\", "x..y", true},
      {"", "CONSOLE.txt", true},                    // only the exact device names are devices
      {"", "LPT10", true},
      {"", "COM", true},
      {"", "CONIN", true},
      {"", "CONOUT$$", true},
      {"", "AUXI", true},
      // Climbing out or vanishing components.
      {"..\\", "x", false},
      {"Bin\\..\\..\\", "x", false},
      {"Bin/../", "x", false},
      {"\\.\\", "x", false},
      {"...\\", "x", false},
      {".. \\", "x", false},
      {" \\", "x", false},
      {"", "..", false},
      {"", ".", false},
      {"", ". .", false},
      // Drives, streams, separators in the name, an empty name.
      {"C:\\Windows\\", "x", false},
      {"", "C:x", false},
      {"", "file.txt:stream", false},
      {"", "sub\\x", false},
      {"", "sub/x", false},
      {"", "", false},
      {"Bin\\", "", false},
      // Characters Windows does not allow in names.
      {"", "a<b", false},
      {"", "a>b", false},
      {"", "a\"b", false},
      {"", "a|b", false},
      {"", "a?b", false},
      {"", "a*b", false},
      {"", "tab\tname", false},
      {"bad\x01\\", "x", false},
      // Devices, with or without an extension, in any case, in the path too.
      {"", "CON", false},
      {"", "prn.txt", false},
      {"", "Aux.log", false},
      {"", "nul", false},
      {"", "NUL .txt", false},
      {"", "COM1", false},
      {"", "com9.dat", false},
      {"", "LPT1", false},
      {"", "lpt9.x.y", false},
      {"", "COM0", false},
      {"", "lpt0.txt", false},
      {"", "CONIN$", false},
      {"", "conout$.log", false},
      {"ConIn$ \\", "x", false},
      {"Bin\\", "CONOUT$ .txt", false},
      {"CON\\", "x", false},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(zlb::IsSafeEntryName(c.FilePath, c.FileName), c.Safe)
        << "FilePath '" << c.FilePath << "' FileName '" << c.FileName << "'";
  }
}

}  // namespace
