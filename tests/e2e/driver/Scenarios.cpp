// The wizard's scenarios: each a short list of steps and checks, run against a distribution
// built by mkdist from tests/e2e/fixtures (copied into the scenario's own folder first), and the
// table of all scenarios with what each needs around it.

#include <windows.h>

#include <functional>

#include "AccessibilityScenarios.h"
#include "DpiChangeScenario.h"
#include "EarlierScenarios.h"
#include "Fixtures.h"
#include "InstallScenarios.h"
#include "KeyboardScenario.h"
#include "LayoutScenarios.h"
#include "ProgressScenarios.h"
#include "Steps.h"
#include "UnattendedScenarios.h"
#include "UninstallerScenarios.h"
#include "platform/Utf16.h"

namespace e2e {

namespace {

constexpr char kCurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// The free figure is the free space of `folder`'s drive, within what other programs may have
// written meanwhile.
void ExpectFreeSpaceOf(Wizard& w, const std::string& folder) {
  const std::int64_t shown = KilobytesIn(w.Text(ControlId::StaticText_FreeSpace));
  const std::int64_t expected = FreeBytes(folder) / 1024;
  const std::int64_t slack = 64 * 1024 + expected / 200;
  Check(shown >= expected - slack && shown <= expected + slack,
        "free figure " + std::to_string(shown) + " Кбайт. is the free space of the drive of " +
            folder + " (" + std::to_string(expected) + " Кбайт.)");
}

// ---------------------------------------------------------------------------------------------

void AgreementToggles(Scenario& s) {
  Wizard w = Start(s, s.Distribution("standard"));
  w.ExpectPage(0);
  w.ExpectButtons(kHidden, kDisabled, kEnabled);
  w.ExpectLines(ControlId::RichEdit_Intro, {"Условия использования проверочного дистрибутива ЛИРК 3.0.",
                                   "Вторая строка условий.", "Третья строка условий."});
  w.Click(ControlId::CheckBox_Agree);
  w.ExpectButtons(kHidden, kEnabled, kEnabled);
  w.Click(ControlId::CheckBox_Agree);
  w.ExpectButtons(kHidden, kDisabled, kEnabled);
  w.Click(ControlId::CheckBox_Agree);
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(1);
  w.ExpectButtons(kEnabled, kEnabled, kEnabled);
  w.Click(ControlId::SpdBtn_Prev);
  w.ExpectPage(0);
  w.ExpectButtons(kHidden, kEnabled, kEnabled);
  Check(w.Checked(ControlId::CheckBox_Agree), "the agreement box is still checked");
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Cancelled);
}

void TermsText(Scenario& s) {
  // Without setup.txt the built-in terms stay.
  const std::string folder = s.Distribution("standard");
  RemoveFile(folder + "\\setup.txt");
  {
    Wizard w = Start(s, folder);
    w.ExpectPage(0);
    const std::vector<std::string> terms = w.Lines(ControlId::RichEdit_Intro);
    Check(terms.size() >= 25 && terms.front() == "УСЛОВИЯ ИСПОЛЬЗОВАНИЯ ПРОГРАММНОГО КОМПЛЕКСА ЛИРК 3.0",
          "the built-in terms text is shown (" + std::to_string(terms.size()) + " lines)");
    w.Click(ControlId::SpdBtn_Exit);
    w.ExpectExit(SetupExitCode::Cancelled);
  }
  // An empty setup.txt empties the box.
  WriteTextFile(folder + "\\setup.txt", "");
  {
    Wizard w = Start(s, folder);
    w.ExpectPage(0);
    w.ExpectText(ControlId::RichEdit_Intro, "");
    w.Click(ControlId::SpdBtn_Exit);
    w.ExpectExit(SetupExitCode::Cancelled);
  }
  // A text that looks like RTF is shown as it stands.
  WriteTextFile(folder + "\\setup.txt",
                Cp1251Bytes("{\\rtf1 \\b не форматирование\\b0}\r\nвторая строка"));
  {
    Wizard w = Start(s, folder);
    w.ExpectLines(ControlId::RichEdit_Intro, {"{\\rtf1 \\b не форматирование\\b0}", "вторая строка"});
    w.Click(ControlId::SpdBtn_Exit);
    w.ExpectExit(SetupExitCode::Cancelled);
  }
}

// Runs in a prefix of its own: it changes HKLM.
void DefaultPathFromRegistry(Scenario& s) {
  const std::string folder = s.Distribution("standard");
  {
    SetMachineString(kCurrentVersionKey, "ProgramFilesDir", "D:\\Программы");
    Wizard w = Start(s, folder);
    Agree(w);
    w.ExpectText(ControlId::Edit_Path, "D:\\Программы\\ЛИРК 3.0");
    // Back and Next again leave a filled path field as it is.
    w.Type(ControlId::Edit_Path, "E:\\Свой путь");
    w.Click(ControlId::SpdBtn_Prev);
    w.Click(ControlId::SpdBtn_Next);
    w.ExpectPage(1);
    w.ExpectText(ControlId::Edit_Path, "E:\\Свой путь");
    w.Click(ControlId::SpdBtn_Exit);
    w.ExpectExit(SetupExitCode::Cancelled);
  }
  {
    DeleteMachineValue(kCurrentVersionKey, "ProgramFilesDir");
    Wizard w = Start(s, folder);
    Agree(w);
    w.ExpectText(ControlId::Edit_Path, "\\ЛИРК 3.0");
    w.Click(ControlId::SpdBtn_Exit);
    w.ExpectExit(SetupExitCode::Cancelled);
  }
  {
    SetMachineString(kCurrentVersionKey, "ProgramFilesDir", "D:\\Программы");
    MakeMachineKeyReadOnly(kCurrentVersionKey);
    Check(!MachineKeyOpensForFullAccess(kCurrentVersionKey),
          "the key no longer opens for full access");
    Wizard w = Start(s, folder);
    Agree(w);
    w.ExpectText(ControlId::Edit_Path, "C:\\ЛИРК 3.0");
    w.Click(ControlId::SpdBtn_Exit);
    w.ExpectExit(SetupExitCode::Cancelled);
  }
}

void DefaultPathOfThisSystem(Scenario& s) {
  const std::string programFiles = MachineString(kCurrentVersionKey, "ProgramFilesDir");
  Wizard w = Start(s, s.Distribution("standard"));
  Agree(w);
  w.ExpectText(ControlId::Edit_Path, programFiles + "\\ЛИРК 3.0");
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Cancelled);
}

void MissingFolder(Scenario& s) {
  const std::string existing = s.Folder("target");
  const std::string missing = existing + "\\новая папка";
  Wizard w = Start(s, s.Distribution("standard"));
  Agree(w);
  // An empty path counts as a missing folder.
  w.Type(ControlId::Edit_Path, "");
  w.Click(ControlId::SpdBtn_Next);
  ExpectFolderQuestion(w, IDNO);
  w.ExpectPage(1);
  // No keeps page 1.
  w.Type(ControlId::Edit_Path, missing);
  w.Click(ControlId::SpdBtn_Next);
  ExpectFolderQuestion(w, IDNO);
  w.ExpectPage(1);
  w.ExpectText(ControlId::Edit_Path, missing);
  // Yes goes on without making the folder.
  w.Click(ControlId::SpdBtn_Next);
  ExpectFolderQuestion(w, IDYES);
  w.ExpectPage(2);
  Check(GetFileAttributesW(platform::Wide(missing).c_str()) == INVALID_FILE_ATTRIBUTES,
        "the missing folder was not made");
  w.Click(ControlId::SpdBtn_Next);
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(4);
  Check(w.Lines(ControlId::Memo_Summary).at(3) == "  " + missing, "the summary names the missing folder");
  // An existing folder asks nothing.
  w.Click(ControlId::SpdBtn_Prev);
  w.Click(ControlId::SpdBtn_Prev);
  w.Click(ControlId::SpdBtn_Prev);
  w.ExpectPage(1);
  w.Type(ControlId::Edit_Path, existing);
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(2);
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Cancelled);
}

// The rule of /DIR in the wizard: a path it takes goes on from page 1 as Windows reads it; one
// it refuses (a root once read, a relative path) goes on as typed, so that its drive's free
// space is seen, and is refused with a message when the summary page is left, which stays. The
// folder page refuses a name that leaves the Programs folder.
void PathAndFolderJudged(Scenario& s) {
  const std::string existing = s.Folder("target");
  Wizard w = Start(s, s.Distribution("standard"));
  Agree(w);
  const struct {
    std::string path;
    bool asked;  // whether the folder question comes first (the folder cannot be entered)
    std::string fault;
  } refused[] = {
      {"C:\\.", false,
       "папка установки «C:\\.» — корень диска или сетевого ресурса; нужна папка в нем."},
      {"C:\\Windows\\..", false,
       "папка установки «C:\\Windows\\..» — корень диска или сетевого ресурса; нужна папка в нем."},
      {"ЛИРК", true,
       "папка установки «ЛИРК» задана не полным путем; нужен путь вида C:\\папка или "
       "\\\\сервер\\ресурс\\папка."},
  };
  for (const auto& c : refused) {
    Report("case: " + c.path);
    w.Type(ControlId::Edit_Path, c.path);
    w.Click(ControlId::SpdBtn_Next);
    if (c.asked) ExpectFolderQuestion(w, IDYES);
    w.ExpectPage(2);
    w.ExpectText(ControlId::Edit_Path, c.path);
    w.Click(ControlId::SpdBtn_Next);
    w.Click(ControlId::SpdBtn_Next);
    w.ExpectPage(4);
    w.Click(ControlId::SpdBtn_Next);
    w.ExpectMessage(kTitle, "Путь установки не подходит: " + c.fault, MessageIcon::Error,
                    MessageButtons::Ok, IDOK);
    w.ExpectPage(4);
    w.Click(ControlId::SpdBtn_Prev);
    w.Click(ControlId::SpdBtn_Prev);
    w.Click(ControlId::SpdBtn_Prev);
    w.ExpectPage(1);
  }
  w.Type(ControlId::Edit_Path, existing + "\\x\\..\\\\.");
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(2);
  w.ExpectText(ControlId::Edit_Path, existing);
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(3);
  w.Type(ControlId::Edit_Folder, "..\\..\\ЛИРК");
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectMessage(kTitle,
                  "Папка программы не подходит: папка ярлыков «..\\..\\ЛИРК»: имя «..» из одних "
                  "точек и пробелов выводит за папку «Программы» или теряется.",
                  MessageIcon::Error, MessageButtons::Ok, IDOK);
  w.ExpectPage(3);
  w.Type(ControlId::Edit_Folder, "Моделирование\\ЛИРК");
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(4);
  Check(w.Lines(ControlId::Memo_Summary).at(3) == "  " + existing,
        "the summary names the folder as Windows reads it");
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Cancelled);
}

// Runs in a prefix of its own whose drive D: is another file system than the distribution's.
void FreeSpace(Scenario& s) {
  const std::string folder = s.Distribution("standard");
  const std::string otherDrive = "D:\\";
  Check(FreeBytes(otherDrive) / (1024 * 1024) != FreeBytes(folder) / (1024 * 1024),
        "drive D: and the distribution's drive have different free space");
  Wizard w = Start(s, folder);
  Agree(w);
  // A missing folder: the free space of the drive that is current, the distribution's.
  w.Type(ControlId::Edit_Path, "D:\\нет такой папки");
  w.Click(ControlId::SpdBtn_Next);
  ExpectFolderQuestion(w, IDYES);
  w.ExpectPage(2);
  ExpectFreeSpaceOf(w, folder);
  Check(KilobytesIn(w.Text(ControlId::StaticText_FreeSpace)) > 4 * 1024 * 1024,
        "a free space above 4 GiB is shown in full");
  // An existing folder on D: becomes current: D:'s free space. (A folder of the scenario's own:
  // D:'s root, which anyone may write there, is refused as an installation folder.)
  const std::string existing =
      otherDrive + "ЛИРК e2e свободное место " + std::to_string(GetCurrentProcessId());
  MakeFolder(existing);
  struct RemoveExisting {
    std::string Folder;
    ~RemoveExisting() { RemoveDirectoryW(platform::Wide(Folder).c_str()); }
  } removeExisting{existing};
  w.Click(ControlId::SpdBtn_Prev);
  w.ExpectPage(1);
  w.Type(ControlId::Edit_Path, existing);
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(2);
  ExpectFreeSpaceOf(w, otherDrive);
  // Missing again: now D: is the current drive. A file written on D: meanwhile takes 512 MiB of
  // its space (more than the slack of the comparison), so the figure must be read anew: the one
  // page 2 showed before no longer matches.
  const std::int64_t before = KilobytesIn(w.Text(ControlId::StaticText_FreeSpace));
  w.Click(ControlId::SpdBtn_Prev);
  w.ExpectPage(1);
  const std::string filler = otherDrive + "заполнитель e2e.bin";
  struct RemoveFiller {
    std::string File;
    ~RemoveFiller() { DeleteFileW(platform::Wide(File).c_str()); }
  } removeFiller{filler};
  WriteFillerFile(filler, 512);
  w.Type(ControlId::Edit_Path, "D:\\нет такой папки");
  w.Click(ControlId::SpdBtn_Next);
  ExpectFolderQuestion(w, IDYES);
  w.ExpectPage(2);
  ExpectFreeSpaceOf(w, otherDrive);
  const std::int64_t after = KilobytesIn(w.Text(ControlId::StaticText_FreeSpace));
  Check(after <= before - 256 * 1024,
        "the free figure went down with the file written on D: (" + std::to_string(before) +
            " Кбайт. before, " + std::to_string(after) + " Кбайт. now)");
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Cancelled);
}

void ComponentsAndNeed(Scenario& s) {
  Wizard w = Start(s, s.Distribution("standard"));
  GoTo(w, 2, s.Folder("target"));
  w.ExpectCheckList(kStandardMarks);
  w.ExpectText(ControlId::StaticText_NeedSpace, "1027 Кбайт.");
  w.ToggleByMouse(3);  // 1048576 off: 3523
  w.ExpectText(ControlId::StaticText_NeedSpace, "3 Кбайт.");
  w.ToggleBySpace(2);  // 700 on: 4223
  w.ExpectText(ControlId::StaticText_NeedSpace, "4 Кбайт.");
  w.ToggleByMouse(2);  // off again: back to 3523
  w.ExpectText(ControlId::StaticText_NeedSpace, "3 Кбайт.");
  w.ToggleBySpace(1);  // 2500 off: 1023
  w.ExpectText(ControlId::StaticText_NeedSpace, "0 Кбайт.");
  w.ToggleByMouse(4);  // 1024 on: 2047
  w.ExpectText(ControlId::StaticText_NeedSpace, "1 Кбайт.");
  w.ToggleByMouse(0);  // 1023 off: 1024
  w.ExpectText(ControlId::StaticText_NeedSpace, "1 Кбайт.");
  w.ToggleBySpace(4);  // nothing checked
  w.ExpectText(ControlId::StaticText_NeedSpace, "0 Кбайт.");
  w.ExpectCheckList({{"Программа ЛИРК 3.0", false},
                     {"Справочная система", false},
                     {"Библиотеки блоков", false},
                     {"Документация", false},
                     {"Исходные тексты и примеры моделей блоков", false}});
  // A click on an item's text selects it and leaves its mark.
  w.ClickListItem(ControlId::CheckListBox_Select, 3);
  w.ExpectText(ControlId::StaticText_NeedSpace, "0 Кбайт.");
  w.ToggleByMouse(3);
  // Marks and figures stay when going back and on again.
  w.Click(ControlId::SpdBtn_Prev);
  w.ExpectPage(1);
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(2);
  w.ExpectCheckList({{"Программа ЛИРК 3.0", false},
                     {"Справочная система", false},
                     {"Библиотеки блоков", false},
                     {"Документация", true},
                     {"Исходные тексты и примеры моделей блоков", false}});
  w.ExpectText(ControlId::StaticText_NeedSpace, "1024 Кбайт.");
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Cancelled);
}

void EmptyComponentTable(Scenario& s) {
  const std::string target = s.Folder("target");
  Wizard w = Start(s, s.Distribution("empty"));
  w.ExpectPage(0);
  Check(!w.Lines(ControlId::RichEdit_Intro).empty(), "without setup.txt the built-in terms are shown");
  GoTo(w, 2, target);
  w.ExpectCheckList({});
  w.ExpectText(ControlId::StaticText_NeedSpace, "0 Кбайт.");
  w.Click(ControlId::SpdBtn_Next);
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(4);
  w.ExpectLines(ControlId::Memo_Summary, Summary(target, {}, "ЛИРК 3.0"));
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Cancelled);
}

void SummaryAndBackNext(Scenario& s) {
  const std::string target = s.Folder("target");
  Wizard w = Start(s, s.Distribution("standard"));
  GoTo(w, 4, target);
  w.ExpectLines(ControlId::Memo_Summary,
                Summary(target, {"Программа ЛИРК 3.0", "Справочная система", "Документация"},
                        "ЛИРК 3.0"));
  // Back to the components: take every mark off; the summary lists no component.
  w.Click(ControlId::SpdBtn_Prev);
  w.Click(ControlId::SpdBtn_Prev);
  w.ExpectPage(2);
  for (int item : {0, 1, 3}) w.ToggleByMouse(item);
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(3);
  w.ExpectText(ControlId::Edit_Folder, "ЛИРК 3.0");
  w.Type(ControlId::Edit_Folder, "Моделирование\\ЛИРК");
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(4);
  w.ExpectLines(ControlId::Memo_Summary, Summary(target, {}, "Моделирование\\ЛИРК"));
  // All the way back: every value stays.
  for (int page = 3; page >= 0; --page) {
    w.Click(ControlId::SpdBtn_Prev);
    w.ExpectPage(page);
  }
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectText(ControlId::Edit_Path, target);
  w.Click(ControlId::SpdBtn_Next);
  w.ToggleBySpace(4);
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectText(ControlId::Edit_Folder, "Моделирование\\ЛИРК");
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectLines(ControlId::Memo_Summary,
                Summary(target, {"Исходные тексты и примеры моделей блоков"}, "Моделирование\\ЛИРК"));
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Cancelled);
}

// Changes the Programs folder; it removes what it made at the start and at the end.
void ProgramFolderList(Scenario& s) {
  const std::string programs = ProgramsFolder();
  const std::string visible = programs + "\\Моделирование e2e";
  const std::string hidden = programs + "\\Скрытая папка e2e";
  const std::string system = programs + "\\Системная папка e2e";
  const std::string file = programs + "\\Просто файл e2e";
  const auto clean = [&] {
    for (const std::string& folder : {visible, hidden, system}) RemoveTree(folder);
    DeleteFileW(platform::Wide(file).c_str());
  };
  clean();
  // What the folder holds before: the subfolders a person would see in it.
  std::vector<std::string> expected;
  {
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW(platform::Wide(programs + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::string name = platform::Narrow(found.cFileName);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) &&
            name != "." && name != "..")
          expected.push_back(name);
      } while (FindNextFileW(find, &found));
      FindClose(find);
    }
  }
  MakeFolder(visible);
  MakeFolder(hidden, FILE_ATTRIBUTE_HIDDEN);
  MakeFolder(system, FILE_ATTRIBUTE_SYSTEM);
  WriteTextFile(file, "не папка");
  expected.push_back("Моделирование e2e");

  struct Cleanup {
    std::function<void()> Run;
    ~Cleanup() { Run(); }
  } cleanup{clean};

  const std::string target = s.Folder("target");
  Wizard w = Start(s, s.Distribution("standard"));
  GoTo(w, 3, target);
  w.ExpectText(ControlId::Edit_Folder, "ЛИРК 3.0");
  w.ExpectListItems(ControlId::ListBox_Folders, expected, /*anyOrder=*/true);
  // Showing the page again lists each folder once.
  w.Click(ControlId::SpdBtn_Prev);
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(3);
  w.ExpectListItems(ControlId::ListBox_Folders, expected, /*anyOrder=*/true);
  // A click on an item replaces the typed name.
  const std::vector<std::string> listed = w.ListItems(ControlId::ListBox_Folders);
  int index = 0;
  while (listed.at(index) != "Моделирование e2e") ++index;
  w.Type(ControlId::Edit_Folder, "набранное имя");
  w.ClickListItem(ControlId::ListBox_Folders, index);
  w.ExpectText(ControlId::Edit_Folder, "Моделирование e2e");
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(4);
  w.ExpectLines(ControlId::Memo_Summary,
                Summary(target, {"Программа ЛИРК 3.0", "Справочная система", "Документация"},
                        "Моделирование e2e"));
  // Leaving the page twice gives the name once: Back shows the folder page with the name kept,
  // Next the same summary again.
  w.Click(ControlId::SpdBtn_Prev);
  w.ExpectPage(3);
  w.ExpectText(ControlId::Edit_Folder, "Моделирование e2e");
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(4);
  w.ExpectLines(ControlId::Memo_Summary,
                Summary(target, {"Программа ЛИРК 3.0", "Справочная система", "Документация"},
                        "Моделирование e2e"));
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Cancelled);
}

void SetupDatMissing(Scenario& s) {
  const std::string folder = s.Distribution("standard");
  RemoveFile(folder + "\\setup.dat");
  Wizard w = Start(s, folder);
  ExpectError(w, "File not found");
  // The window opens all the same, on page 0, with an empty component list.
  w.ExpectPage(0);
  w.ExpectButtons(kHidden, kDisabled, kEnabled);
  GoTo(w, 2, s.Folder("target"));
  w.ExpectCheckList({});
  w.ExpectText(ControlId::StaticText_NeedSpace, "0 Кбайт.");
  // Closing the file that never opened fails, and says so, while the window goes.
  w.Click(ControlId::SpdBtn_Exit);
  ExpectError(w, "I/O error 103");
  w.ExpectExit(SetupExitCode::Refused);
}

void SetupDatCutOff(Scenario& s) {
  const std::string folder = s.Distribution("standard");
  const std::string setupDat = folder + "\\setup.dat";
  // Cut inside the third record: the two records read in full are listed.
  CutFile(setupDat, 5 + 60 * 2 + 30);
  {
    Wizard w = Start(s, folder);
    ExpectError(w, "Read beyond end of file");
    GoTo(w, 2, s.Folder("target"));
    w.ExpectCheckList({kStandardMarks[0], kStandardMarks[1]});
    w.ExpectText(ControlId::StaticText_NeedSpace, "3 Кбайт.");
    w.Click(ControlId::SpdBtn_Exit);
    w.ExpectExit(SetupExitCode::Refused);
  }
  // Cut inside the head.
  CutFile(setupDat, 3);
  {
    Wizard w = Start(s, folder);
    ExpectError(w, "Read beyond end of file");
    w.ExpectPage(0);
    w.Click(ControlId::SpdBtn_Exit);
    w.ExpectExit(SetupExitCode::Refused);
  }
}

void SetupDatRefused(Scenario& s) {
  const std::string folder = s.Distribution("standard");
  const std::string setupDat = folder + "\\setup.dat";
  // More records than the table holds: refused before any is read.
  WriteByte(setupDat, 4, 11);
  {
    Wizard w = Start(s, folder);
    ExpectError(w,
                "Файл setup.dat повреждён: в нём 11 компонентов, а программа установки "
                "поддерживает не более 10.");
    GoTo(w, 2, s.Folder("target"));
    w.ExpectCheckList({});
    w.Click(ControlId::SpdBtn_Exit);
    w.ExpectExit(SetupExitCode::Refused);
  }
  // A name longer than its field: the records before it are listed.
  WriteByte(setupDat, 4, 5);
  WriteByte(setupDat, 5 + 60 * 1, 45);
  {
    Wizard w = Start(s, folder);
    ExpectError(w,
                "Файл setup.dat повреждён: у компонента 2 длина поля Name равна 45, а "
                "допускается не более 40.");
    GoTo(w, 2, s.Folder("target"));
    w.ExpectCheckList({kStandardMarks[0]});
    w.Click(ControlId::SpdBtn_Exit);
    w.ExpectExit(SetupExitCode::Refused);
  }
}

// Runs in a prefix of its own: the installation changes it.
void ExitOnEachPage(Scenario& s) {
  const std::string folder = s.Distribution("standard");
  const std::string target = s.Folder("target");
  for (int page = 0; page <= 4; ++page) {
    Wizard w = Start(s, folder);
    if (page > 0) GoTo(w, page, target);
    w.ExpectPage(page);
    w.Click(ControlId::SpdBtn_Exit);
    w.ExpectExit(SetupExitCode::Cancelled);
  }
  // Next on the summary installs, and the installation ends on the end page, where Exit is the
  // one button left.
  Wizard w = Start(s, folder);
  GoTo(w, 4, target);
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(6);
  w.ExpectButtons(kHidden, kHidden, kEnabled);
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Installed);
}

void BrowseForFolder(Scenario& s) {
  const std::string target = s.Folder("цель");
  Wizard w = Start(s, s.Distribution("standard"));
  Agree(w);
  // The dialog starts at the folder the field names; OK keeps it.
  w.Type(ControlId::Edit_Path, target);
  w.BrowseAndPress(IDOK);
  Check(lstrcmpiA(w.Text(ControlId::Edit_Path).c_str(), target.c_str()) == 0,
        "OK in the dialog gives the folder it started at");
  // Cancel changes nothing.
  w.Type(ControlId::Edit_Path, "X:\\не папка");
  w.BrowseAndPress(IDCANCEL);
  w.ExpectText(ControlId::Edit_Path, "X:\\не папка");
  // A field naming no folder starts the dialog at the root of the current drive.
  w.BrowseAndPress(IDOK);
  w.ExpectText(ControlId::Edit_Path, CurrentFolder().substr(0, 3));
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Cancelled);
}

// The Russian texts of a page's buttons and labels, read back through the wide messages and
// compared, and each label measured in its own font, which must have every letter of it: the
// same on every Windows, whatever its code page for programs that are not Unicode.
void ExpectPageTexts(Wizard& w, int page) {
  struct PageText {
    int Page;  // -1: every page
    ControlId Control;
    const char* Text;
    bool Label;  // drawn by the system in the font the control was given
  };
  static const PageText kTexts[] = {
      {-1, ControlId::SpdBtn_Prev, "< Назад", false},
      {-1, ControlId::SpdBtn_Next, "Дальше >", false},
      {-1, ControlId::SpdBtn_Exit, "Выход", false},
      {0, ControlId::CheckBox_Agree, "Я согласен", true},
      {1, ControlId::StaticText_Path, "Выберите путь для установки ПК ЛИРК", true},
      {2, ControlId::StaticText_Select, "Выберите необходимые компоненты", true},
      {2, ControlId::StaticText_Need, "Для установки необходимо :", true},
      {2, ControlId::StaticText_Free, "На диске доступно :", true},
      {3, ControlId::StaticText_Folder, "Выберите папку для установки ПК ЛИРК", true},
      {6, ControlId::StaticText1, "Поздравляем с установкой ПК ЛИРК", true},
  };
  for (const PageText& t : kTexts) {
    if (t.Page != -1 && t.Page != page) continue;
    w.ExpectText(t.Control, t.Text);
    if (!t.Label) continue;
    w.TextSizeInOwnFont(t.Control);  // fails for a letter the font lacks
    Report("  ok: " + NameOf(t.Control) + " is drawn in a font that has its letters");
  }
}

// The demo distribution, every page with its defaults, each page's state printed and its texts
// compared as it goes; Next on the summary installs it. Runs in a prefix of its own: the
// installation changes it.
void Walkthrough(Scenario& s) {
  Wizard w = Start(s, s.Distribution("demo"));
  w.ExpectPage(0);
  ExpectPageTexts(w, 0);
  w.Describe();
  w.Click(ControlId::CheckBox_Agree);
  w.ExpectPage(0);
  Check(w.Checked(ControlId::CheckBox_Agree), "the agreement box is checked");
  w.Describe();
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(1);
  ExpectPageTexts(w, 1);
  w.Describe();
  // The default folder of a fresh prefix does not exist yet: the wizard asks to make it.
  const std::string path = w.Text(ControlId::Edit_Path);
  Check(!FolderExists(path), "the default installation folder " + path + " does not exist yet");
  w.Click(ControlId::SpdBtn_Next);
  ExpectFolderQuestion(w, IDYES);
  for (int page = 2; page <= 4; ++page) {
    w.ExpectPage(page);
    ExpectPageTexts(w, page);
    w.Describe();
    w.Click(ControlId::SpdBtn_Next);
  }
  w.ExpectPage(6);
  ExpectPageTexts(w, 6);
  w.Describe();
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Installed);
}

}  // namespace

// The one list of scenarios: the build makes one test of each (e2e_driver --list).
const std::vector<ScenarioDef>& AllScenarios() {
  static const std::vector<ScenarioDef> scenarios = {
      {.Name = "agreement",
       .Summary = "Next follows the agreement box; Back hides on page 0",
       .Body = AgreementToggles},
      {.Name = "terms_text",
       .Summary = "built-in terms without setup.txt; empty and RTF-like setup.txt",
       .Body = TermsText},
      {.Name = "default_path_registry",
       .Summary = "default path from ProgramFilesDir: set, missing, key read-only",
       .Body = DefaultPathFromRegistry,
       .Prefix = PrefixNeed::Own},
      {.Name = "default_path",
       .Summary = "default path from this system's ProgramFilesDir",
       .Body = DefaultPathOfThisSystem},
      {.Name = "missing_folder",
       .Summary = "empty and missing path: the question, No and Yes",
       .Body = MissingFolder},
      {.Name = "path_and_folder_judged",
       .Summary = "a root and a relative path refused when the summary is left, a climbing "
                  "program folder on its page; the path goes on as Windows reads it",
       .Body = PathAndFolderJudged,
       .Prefix = PrefixNeed::Own},
      {.Name = "free_space",
       .Summary = "free figure of the chosen or the current drive, 64-bit",
       .Body = FreeSpace,
       .Prefix = PrefixNeed::Own,
       .DriveD = DriveNeed::OtherFileSystem},
      {.Name = "components",
       .Summary = "check list from setup.dat; need figure follows mouse and space toggles",
       .Body = ComponentsAndNeed},
      {.Name = "empty_table",
       .Summary = "no component: empty list, need 0, summary without components",
       .Body = EmptyComponentTable},
      {.Name = "summary",
       .Summary = "summary with and without components; Back and Next keep values",
       .Body = SummaryAndBackNext},
      {.Name = "program_folder",
       .Summary = "Programs subfolders without hidden, system and files; item click",
       .Body = ProgramFolderList,
       .Prefix = PrefixNeed::Own},
      {.Name = "setup_dat_missing",
       .Summary = "File not found at start, window opens, I/O error 103 at exit",
       .Body = SetupDatMissing},
      {.Name = "setup_dat_cut",
       .Summary = "setup.dat cut inside a record and inside the head",
       .Body = SetupDatCutOff},
      {.Name = "setup_dat_refused",
       .Summary = "more than 10 components, a name longer than 40",
       .Body = SetupDatRefused},
      {.Name = "exit_each_page",
       .Summary = "Exit on pages 0 to 4, and on the end page after installing",
       .Body = ExitOnEachPage,
       .Prefix = PrefixNeed::Own},
      {.Name = "browse",
       .Summary = "the folder field's browse dialog: start folder, OK, Cancel",
       .Body = BrowseForFolder},
      {.Name = "dpi_change",
       .Summary = "the window told its DPI changed (another monitor): fonts, places and logo "
                  "made for 192 DPI and back",
       .Body = DpiChanges},
      {.Name = "keyboard",
       .Summary = "Tab order, Enter, Esc, Space, focus after pages, boxes and window switches",
       .Body = KeyboardOnly},
      {.Name = "accessible_names",
       .Summary = "a screen reader's names of every control of every page; the logo a decoration",
       .Body = AccessibleNames},
      {.Name = "accessible_checklist",
       .Summary = "the check list's items to a screen reader: names, marks, Space, default "
                  "action, places, focus and the events it follows",
       .Body = AccessibleCheckList},
      {.Name = "keyboard_install",
       .Summary = "Enter in the summary installs; the end page has Exit alone",
       .Body = KeyboardThroughInstallation,
       .Prefix = PrefixNeed::Own},
      {.Name = "walkthrough",
       .Summary = "the demo distribution, page by page, installed",
       .Body = Walkthrough,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "layout",
       .Summary = "every page: controls inside their parents, none over another, texts whole, "
                  "the check box's glyph whole, the window scaled, the browse button drawn",
       .Body = LayoutAtThisScale,
       .Prefix = PrefixNeed::Own},
      {.Name = "install_demo",
       .Summary = "the demo with its defaults: files, folders, UnInstal.dat, shortcuts, end page",
       .Body = InstallDemo,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "install_split_folders",
       .Summary = "archives beside setup.exe, setup.dat in the current folder: installs",
       .Body = InstallSplitFolders,
       .Prefix = PrefixNeed::Own},
      {.Name = "install_nothing_checked",
       .Summary = "no component: UnInstal.dat has the head lines, only the uninstall shortcut",
       .Body = InstallNothingChecked,
       .Prefix = PrefixNeed::Own},
      {.Name = "install_missing_archive",
       .Summary = "a missing archive asks for the disk until it is there, then installs",
       .Body = InstallMissingArchive,
       .Prefix = PrefixNeed::Own},
      {.Name = "install_damaged",
       .Summary = "damaged archive, entry failing its CRC: error, page 5 without buttons",
       .Body = InstallDamaged,
       .Prefix = PrefixNeed::Own},
      {.Name = "install_over_existing",
       .Summary = "existing folders: UnInstal.dat replaced, the user's file stays",
       .Body = InstallOverExisting,
       .Prefix = PrefixNeed::Own},
      {.Name = "install_needs_setup_dat",
       .Summary = "setup.dat missing, cut or refused: Next on the summary repeats the error",
       .Body = InstallNeedsSetupDat,
       .Prefix = PrefixNeed::Own},
      {.Name = "progress_library_loading",
       .Summary = "while a block library loads, the overall bar shows the share of the ones before",
       .Body = ProgressWhileALibraryLoads,
       .Prefix = PrefixNeed::Own},
      {.Name = "progress_between_components",
       .Summary = "the overall bar stops at 0, 12, 37, 75 % before each component, ends at 87 %",
       .Body = ProgressBetweenComponents,
       .Prefix = PrefixNeed::Own},
      {.Name = "earlier_kept",
       .Summary = "a newer installed version is refused; No to the removal keeps everything",
       .Body = EarlierKept,
       .Prefix = PrefixNeed::Own},
      {.Name = "earlier_removed",
       .Summary = "Yes removes the earlier installation; the path field holds its folder",
       .Body = EarlierRemoved,
       .Prefix = PrefixNeed::Own},
      {.Name = "earlier_log_untrusted",
       .Summary = "a tampered log deletes nothing outside the installation folder",
       .Body = EarlierLogUntrusted,
       .Prefix = PrefixNeed::Own},
      {.Name = "earlier_missing_bin",
       .Summary = "a missing bin folder: the error after the keys are gone, then page 1",
       .Body = EarlierMissingBin,
       .Prefix = PrefixNeed::Own},
      {.Name = "space_figures_one_line",
       .Summary = "free and need figures fit one line; need of 2^31 bytes is negative",
       .Body = SpaceFiguresOnOneLine},
      {.Name = "uninstall_demo",
       .Summary =
           "UninstallString: No keeps everything (exit code 2); Yes removes files, shortcuts, "
           "keys; user files stay",
       .Body = UninstallDemo,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "uninstall_demo_silent",
       .Summary = "QuietUninstallString (/S): removes without a message, exit code 0",
       .Body = UninstallDemoSilently,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "uninstall_without_log",
       .Summary = "UnInstal.dat deleted: /S exits 1 silently, else an error; files stay, keys go",
       .Body = UninstallWithoutLog,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "uninstall_refused_log",
       .Summary = "a log naming another folder deletes nothing and exits 1; its own folder "
                  "spelt otherwise removes",
       .Body = UninstallRefusedLog,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "uninstall_other_folder",
       .Summary =
           "a leftover uninstaller elsewhere removes its copy, keeps the installed one's keys",
       .Body = UninstallOtherFolder,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "uninstall_file_in_use",
       .Summary = "a file held open stays and is named; the rest goes; exit code 5",
       .Body = UninstallFileInUse,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "uninstall_read_only_uninstaller",
       .Summary = "a read-only Bin\\UnInstal.exe stays with Bin and is named; exit code 5",
       .Body = UninstallReadOnlyUninstaller,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "uninstall_copy_killed",
       .Summary = "the copy killed part way: exit code 7, the log kept with each file removed",
       .Body = UninstallCopyKilled,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "uninstall_output_pipe",
       .Summary = "an output pipe ends with UnInstal.exe, not with its copy",
       .Body = UninstallOutputPipe,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "uninstall_other_volume",
       .Summary = "installed on another volume: the uninstaller set aside there, then all gone",
       .Body = UninstallOtherVolume,
       .Prefix = PrefixNeed::Own,
       .DriveD = DriveNeed::OtherFileSystem,
       .Distribution = DistributionNeed::Demo},
      {.Name = "uninstall_no_restart_left",
       .Summary = "/S leaves no restart pending; the copies' folders go at the next run",
       .Body = UninstallNoRestartLeft,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "uninstall_bad_option",
       .Summary = "an unknown option: exit code 1, logged with /quiet, a message box without",
       .Body = UninstallBadOption,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "quiet_install",
       .Summary = "/quiet from another folder: no window, exit code 0, installed as install_demo, "
                  "the log's steps",
       .Body = QuietInstall,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "passive_install",
       .Summary = "/passive: only the progress page seen, closes itself, exit code 0, installed",
       .Body = PassiveInstall,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "exit_bad_option_quiet",
       .Summary = "bad command lines with /quiet: exit code 1, no window, nothing installed",
       .Body = ExitBadOptionQuiet,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "exit_bad_option_window",
       .Summary = "a bad option without /quiet: the message box, exit code 1",
       .Body = ExitBadOptionWindow,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "exit_terms_not_accepted",
       .Summary = "/quiet and /passive without /ACCEPTTERMS: exit code 2, nothing installed",
       .Body = ExitTermsNotAccepted,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "exit_newer_version",
       .Summary = "a newer Modification in the product key: exit code 3, nothing installed",
       .Body = ExitNewerVersion,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "exit_earlier_kept",
       .Summary = "/NOREMOVE over an earlier installation: exit code 4, the earlier one untouched",
       .Body = ExitEarlierKept,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "exit_missing_archive",
       .Summary = "a missing archive: exit code 5, the log names it",
       .Body = ExitMissingArchive,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "exit_folder_others_may_write",
       .Summary =
           "an installation folder that anyone may write: exit code 1, the wizard refuses it",
       .Body = ExitFolderOthersMayWrite,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "uninstall_folder_others_may_write",
       .Summary = "an installation whose Bin anyone may write is not removed: exit code 1",
       .Body = UninstallFolderOthersMayWrite,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "planted_library_never_runs",
       .Summary = "a block library replaced after its extraction is refused: exit code 5",
       .Body = PlantedLibraryNeverRuns,
       .Prefix = PrefixNeed::Own},
      {.Name = "exit_damaged_archive",
       .Summary = "a damaged archive: exit code 5",
       .Body = ExitDamagedArchive,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "uninstall_failed_run",
       .Summary =
           "a quiet run failing in its second archive: its UnInstal.exe removes all it wrote",
       .Body = UninstallFailedRun,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "answers_replayed",
       .Summary =
           "the wizard's /SAVEINF answers replayed by /quiet /LOADINF: the same installation",
       .Body = AnswersReplayed,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "allusers_shortcuts",
       .Summary = "/quiet /ALLUSERS: the shortcuts in the common Programs folder, none in the "
                  "account's own; the uninstaller removes them",
       .Body = AllUsersShortcuts,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
      {.Name = "quiet_uninstall",
       .Summary = "QuietUninstallString with /LOG after /quiet: all removed, exit code 0, the log",
       .Body = QuietUninstall,
       .Prefix = PrefixNeed::Own,
       .Distribution = DistributionNeed::Demo},
  };
  return scenarios;
}

}  // namespace e2e
