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

// Which two entry names (FilePath + FileName) make one file on Windows: letter case of Latin
// and Cyrillic letters, trailing dots and spaces of every name and the separators' spelling do
// not count; every other character does.
TEST(EntryNameTest, TakesTwoNamesForOneFileAsWindowsDoes) {
  const struct {
    const char* A;
    const char* B;
    bool OneFile;
  } cases[] = {
      {"Bin\\UnInstal.exe", "Bin\\UnInstal.exe", true},
      {"Bin\\UnInstal.exe", "bin\\uninstal.EXE", true},              // Latin case
      {"Док\\Отчёт.doc", "ДОК\\ОТЧЁТ.DOC", true},                    // Cyrillic case, ё and Ё
      {"Бин\\ЇЄЎЂЉЊЋЌЏЃІЅЈҐ.dll", "бин\\їєўђљњћќџѓіѕјґ.dll", true},  // the rest of 1251's
      {"Bin\\Café.txt", "BIN\\CAFÉ.TXT", true},                      // Latin-1
      {"Bin\\UnInstal.exe", "Bin\\UnInstal.exe.", true},             // a trailing dot
      {"Bin\\UnInstal.exe", "Bin\\UnInstal.exe . .", true},          // trailing dots and spaces
      {"Bin\\UnInstal.exe", "Bin \\UnInstal.exe", true},             // in a folder's name too
      {"Bin\\UnInstal.exe", "Bin.\\UnInstal.exe", true},
      {"Bin\\UnInstal.exe", "\\Bin\\UnInstal.exe", true},      // a leading separator
      {"Bin\\UnInstal.exe", "Bin\\\\UnInstal.exe", true},      // a doubled one
      {"Bin\\UnInstal.exe", "Bin/UnInstal.exe", true},         // the other separator
      {"Bin\\UnInstal.exe", "bin. \\\\UNINSTAL.exe. ", true},  // all of it at once
      {"Bin\\UnInstal.exe", "Doc\\UnInstal.exe", false},       // another folder
      {"Bin\\UnInstal.exe", "UnInstal.exe", false},            // no folder
      {"Bin\\UnInstal.exe", "Bin\\Bin\\UnInstal.exe", false},
      {"Bin\\UnInstal.exe", "Bin\\UnInstal.ex", false},
      {"Bin\\UnInstal.exe", "Bin\\UnInstal_exe", false},   // a non-letter differs
      {"Bin\\UnInstal.exe", "Bin\\ UnInstal.exe", false},  // a leading space counts
      {"Bin\\UnInstal.exe", "Bin\\.UnInstal.exe", false},  // a leading dot counts
      {"Bin\\a.b.exe", "Bin\\a.b exe", false},             // inner dots and spaces count
      {"Bin\\1.txt", "Bin\\!.txt", false},                 // digits and signs have no case
      {"Bin\\[.txt", "Bin\\{.txt", false},
      {"Bin\\µ.txt", "Bin\\Μ.txt", false},  // no Latin-1 capital: as it is
      {"Док\\Е.txt", "Док\\Ё.txt", false},  // letters that only look alike
      {"Bin\\C.txt", "Bin\\С.txt", false},  // Latin C, Cyrillic С
      {"Bin\\a.txt", "Bin\\а.txt", false},  // Latin a, Cyrillic а
      {"Bin\\Ѕ.txt", "Bin\\S.txt", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zlb::WindowsNameKey(c.A) == zlb::WindowsNameKey(c.B), c.OneFile)
        << "'" << c.A << "' and '" << c.B << "': '" << zlb::WindowsNameKey(c.A) << "', '"
        << zlb::WindowsNameKey(c.B) << "'";
  }
}

// The key is Windows' own spelling of the name, in capitals, so that it reads in a message.
TEST(EntryNameTest, KeepsTheNamesOfAKeyReadable) {
  EXPECT_EQ(zlb::WindowsNameKey("\\bin. \\\\Блоки.dll. "), "BIN\\БЛОКИ.DLL");
  EXPECT_EQ(zlb::WindowsNameKey("setup.exe"), "SETUP.EXE");
  EXPECT_EQ(zlb::WindowsNameKey(""), "");
}

}  // namespace
