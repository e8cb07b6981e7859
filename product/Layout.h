#pragma once
// Where things lie: the folders and files of an installation, relative to its folder, the
// registry values that find it again, and the files of a distribution in its folder. The wizard,
// the uninstaller, the removal and mkdist all spell them from here.

#include <cstddef>

namespace product {

// ---------------------------------------------------------------------------------------------
// An installation, relative to the installation folder (a leading backslash joins them).

// The package's folder tree, parents first, as the installation makes it.
constexpr const char* kFolderTree[] = {"", "\\Bin", "\\Bin\\BMP", "\\Doc", "\\Demo", "\\Projects"};
// The folders a removal removes when they are left empty, in this order; Bin, which holds the
// uninstaller and its log, and the installation folder are left to the end.
constexpr const char* kRemovedFolders[] = {"\\Bin\\BMP", "\\Doc", "\\Demo", "\\Projects"};
// The folder of the programs, the uninstaller and its log.
constexpr char kBinFolderName[] = "Bin";
// The settings phase enters that folder and loads the block libraries from it by this spelling;
// names ignore case on Windows, so it is the same folder.
constexpr char kLibraryFolder[] = "\\bin";
// The help files registered by the settings phase lie here.
constexpr char kDocFolder[] = "\\Doc\\";
// The package's projects, named in the product key as "PrjDir".
constexpr char kProjectsFolder[] = "\\Projects";

constexpr char kProgramFile[] = "\\Bin\\LIRK.exe";
constexpr char kHelpFile[] = "\\Bin\\LIRK.hlp";
constexpr char kDocumentationFile[] = "\\Doc\\manual.doc";
constexpr char kUninstaller[] = "\\Bin\\UnInstal.exe";
constexpr char kUninstallLog[] = "\\Bin\\UnInstal.dat";
constexpr char kUninstallLogName[] = "UnInstal.dat";  // its name in kBinFolderName
// A shortcut's link file is its name with this extension, in the program folder.
constexpr char kLinkExtension[] = ".lnk";
// The uninstaller's switch for a removal that asks and shows nothing.
constexpr char kSilentSwitch[] = "/S";

// Values of the product key that find the installation again: its version number and folder.
constexpr char kModificationValue[] = "Modification";
constexpr char kInstallPathValue[] = "InstallPath";

// ---------------------------------------------------------------------------------------------
// A distribution: the files in its folder, and the component list's positions with fixed roles
// (positions 4 to 9 are plain components).

constexpr std::size_t kProgramItem = 0;        // the main program
constexpr std::size_t kHelpItem = 1;           // its help
constexpr std::size_t kLibrariesItem = 2;      // the block libraries
constexpr std::size_t kDocumentationItem = 3;  // the documentation

constexpr char kSetupProgramName[] = "setup.exe";
constexpr char kSetupDatName[] = "setup.dat";
constexpr char kTermsFileName[] = "setup.txt";
// A component's archive is its archive name (at most 8 characters) with this extension.
constexpr char kArchiveExtension[] = ".zlb";

}  // namespace product
