#pragma once
// The product's own names, in one place: what the wizard shows, what an installation is called on
// disk, in the Start menu and in the registry. Installing and removing read the same constants, so
// the names they use can never drift apart. Texts are UTF-8. Where the files lie is in
// Layout.h.

#include "product/Layout.h"

namespace product {

// The application's title: the window's caption and every message box's.
constexpr char kApplicationTitle[] = "Установка ЛИРК 3.0";

// The product's name, as the description of its programs' signatures says it.
constexpr char kProductName[] = "ЛИРК 3.0";

// The package's folder under the program-files folder, and the default Start-menu folder name.
constexpr char kPackageFolderName[] = "ЛИРК 3.0";
// The installation path offered when the program-files folder cannot be read.
constexpr char kFallbackInstallPath[] = "C:\\ЛИРК 3.0";

// Start-menu shortcuts: names (also their link files' names without ".lnk") and description.
constexpr char kProgramShortcut[] = "ЛИРК 3.0";
constexpr char kHelpShortcut[] = "Справка ЛИРК 3.0";
constexpr char kDocumentationShortcut[] = "Документация ЛИРК 3.0";
constexpr char kUninstallShortcut[] = "Удалить ЛИРК 3.0";
constexpr char kShortcutDescription[] = "Лирконика";

// The Start-menu shortcuts, in the order they are made and deleted: the component whose check
// mark makes one (or kAlways), its name and the file of the installation it opens.
constexpr int kAlways = -1;
struct ShortcutDef {
  int Item;  // a component position, or kAlways
  const char* Name;
  const char* Target;
};
constexpr ShortcutDef kShortcuts[] = {
    {kProgramItem, kProgramShortcut, kProgramFile},
    {kHelpItem, kHelpShortcut, kHelpFile},
    {kDocumentationItem, kDocumentationShortcut, kDocumentationFile},
    {kAlways, kUninstallShortcut, kUninstaller},
};
// The name the system's list of programs shows for the package, and its publisher.
constexpr char kDisplayName[] = "Лирконика";
constexpr char kPublisher[] = "Лирконика";

// Registry keys under HKEY_LOCAL_MACHINE, absolute paths with a leading backslash.
constexpr char kProductKey[] = "\\Software\\LIRK";
constexpr char kUninstallKey[] = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LIRK";
// Where Windows keeps the program-files folder (value "ProgramFilesDir").
constexpr char kWindowsCurrentVersionKey[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr char kProgramFilesDirValue[] = "ProgramFilesDir";

}  // namespace product
