#include "DistVerifier.h"

#include <map>
#include <optional>
#include <string_view>

#include "CodeSigning.h"
#include "DistText.h"
#include "EntryTwins.h"
#include "FileBytes.h"
#include "FreshFolder.h"
#include "SetupDatParser.h"
#include "archive/EntryName.h"
#include "archive/ZLIBArchive.h"
#include "platform/Exceptions.h"
#include "platform/WinPath.h"
#include "product/Layout.h"

namespace distkit {

namespace fs = std::filesystem;

namespace {

// The uninstaller's and a block library's names inside an archive ("Bin\UnInstal.exe"), as the
// archive's directory spells an entry's folder and name. Windows finds them under every spelling
// of the same name (zlb::WindowsNameKey), so that is how entries are matched with them.
const std::string kUninstallerEntry = std::string(product::kUninstaller).substr(1);
std::string LibraryEntry(const std::string& library) {
  return std::string(product::kBinFolderName) + "\\" + library;
}

// The entries whose files Windows finds under `name`.
std::vector<int> EntriesNamed(const std::vector<std::string>& entryNames, const std::string& name) {
  const std::string key = zlb::WindowsNameKey(name);
  std::vector<int> entries;
  for (int i = 0; i < static_cast<int>(entryNames.size()); ++i)
    if (zlb::WindowsNameKey(entryNames[i]) == key) entries.push_back(i);
  return entries;
}

// A name the archive component gives (Windows separators) as a path of the standard library.
fs::path PathFromPlatform(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return PathFromUtf8(name);
}

// An archive opened and tested whole, with what it unpacks to.
struct TestedArchive {
  std::string FileName;  // in the distribution folder (UTF-8)
  std::string PlatformName;  // as the archive component opens it
  std::int64_t Bytes = 0;
  int Entries = 0;
  std::vector<std::string> Names;  // FilePath + FileName of each entry
  // The entries that Windows puts where the uninstaller goes, and where each library of the
  // settings goes: one each in a sound archive, more when twins are packed.
  std::vector<int> Uninstallers;
  std::vector<std::vector<int>> Libraries;
};

class Verifier {
 public:
  Verifier(const fs::path& folder, const VerifyOptions& options)
      : folder_(folder), options_(options) {}

  Verification Run() {
    if (!fs::is_directory(folder_))
      throw platform::Exception(PathText(folder_) + ": not a folder");
    const std::optional<SetupData> data = ReadSetupDat();
    CheckTerms();
    CheckSetupProgram();
    if (data) CheckComponents(*data);
    return std::move(result_);
  }

 private:
  void Find(const std::string& line) {
    result_.Findings.push_back({Finding::Kind::Damage, line});
  }
  void FindMisleading(const std::string& line) {
    result_.Findings.push_back({Finding::Kind::Misleading, line});
  }

  // setup.dat through the installer's own readers (setupdat's head reader and settings walk).
  std::optional<SetupData> ReadSetupDat() {
    const fs::path file = folder_ / product::kSetupDatName;
    if (!fs::is_regular_file(file)) {
      Find(std::string(product::kSetupDatName) + ": missing");
      return std::nullopt;
    }
    try {
      return LoadSetupDat(file).Data;
    } catch (const platform::Exception& e) {
      Find(std::string(product::kSetupDatName) + ": " + e.Message());
      return std::nullopt;
    }
  }

  // The wizard shows setup.txt's bytes as 1251 text, up to the first zero byte.
  void CheckTerms() {
    const fs::path file = folder_ / product::kTermsFileName;
    const std::string name = product::kTermsFileName;
    if (!fs::is_regular_file(file)) {
      if (options_.RequireTerms) Find(name + ": missing");
      return;
    }
    const std::string bytes = ReadFileBytes(file);
    if (const std::size_t zero = bytes.find('\0'); zero != std::string::npos)
      Find(name + ": a zero byte at offset " + std::to_string(zero) +
           " ends the text the wizard shows");
    // 0x98 is the one byte code page 1251 leaves undefined.
    if (const std::size_t undefined = bytes.find('\x98'); undefined != std::string::npos)
      Find(name + ": byte 0x98 at offset " + std::to_string(undefined) +
           " is no character of code page 1251");
  }

  void CheckSetupProgram() {
    const fs::path file = folder_ / product::kSetupProgramName;
    if (!fs::is_regular_file(file)) {
      if (options_.RequireSetupProgram) Find(std::string(product::kSetupProgramName) + ": missing");
      return;
    }
    if (options_.Signed) CheckSignature(product::kSetupProgramName, file);
  }

  void CheckSignature(const std::string& name, const fs::path& file) {
    const std::string problem = SignatureProblem(file, options_.TrustedCertificates);
    if (!problem.empty()) Find(name + ": not validly signed: " + problem);
  }

  void CheckComponents(const SetupData& data) {
    const std::vector<std::string>& libraries = data.Settings.Libraries;
    for (std::size_t i = 0; i < data.Components.size(); ++i) {
      const Component& component = data.Components[i];
      if (component.Archive.empty() ||
          options_.ArchivesMadeElsewhere.count(platform::LowerCaseLatin(component.Archive)))
        continue;
      const std::optional<TestedArchive> archive = TestArchive(component.Archive, libraries);
      if (!archive) continue;
      CheckDeclaredSize(i, component, *archive);
      if (i == product::kProgramItem) CheckUninstaller(*archive);
      if (i == product::kLibrariesItem) CheckLibraries(*archive, libraries);
    }
    const bool librariesArchived =
        data.Components.size() > product::kLibrariesItem &&
        !data.Components[product::kLibrariesItem].Archive.empty();
    if (!libraries.empty() && !librariesArchived)
      FindMisleading(std::string(product::kSetupDatName) +
                     ": block libraries are listed, but there is no block-library component "
                     "with an archive to carry them");
  }

  // Opening checks the archive's CRC and reads its directory; TestAll reads, inflates and
  // CRC-checks every entry as extraction does.
  std::optional<TestedArchive> TestArchive(const std::string& archiveName,
                                           const std::vector<std::string>& libraries) {
    TestedArchive tested;
    const fs::path file = folder_ / ArchiveFileName(archiveName);
    tested.FileName = PathText(ArchiveFileName(archiveName));
    if (!fs::is_regular_file(file)) {
      Find(tested.FileName + ": missing");
      return std::nullopt;
    }
    tested.PlatformName =
        PlatformPath(file);  // a folder the code page cannot name stops the checks
    try {
      zlb::TZLBArchive archive;
      archive.OpenArchive(tested.PlatformName);
      tested.Entries = archive.FileCount();
      for (int i = 0; i < tested.Entries; ++i) {
        zlb::TZLBFileRec record;
        archive.GetFileRec(i, record);
        tested.Bytes += record.FileSize;
        tested.Names.push_back(archive.EntryName(i));
      }
      for (const EntryTwin& twin : FindEntryTwins(tested.Names))
        Find(tested.FileName + ": " + TwinText(twin, tested.Names));
      tested.Uninstallers = EntriesNamed(tested.Names, kUninstallerEntry);
      for (const std::string& library : libraries)
        tested.Libraries.push_back(EntriesNamed(tested.Names, LibraryEntry(library)));

      if (options_.Progress) {
        options_.Progress->BeginArchive(tested.FileName, tested.Bytes);
        archive.OnBytesDone = [this](std::int64_t bytes) { options_.Progress->Advance(bytes); };
      }
      const zlb::EntryTestResult result = archive.TestAll();
      if (options_.Progress) options_.Progress->EndArchive();
      if (result.Damaged()) {
        Find(tested.FileName + ": entry " + std::to_string(result.Index) + " (" +
             archive.EntryName(result.Index) + "): " + result.Message);
        return std::nullopt;
      }
    } catch (const platform::Exception& e) {
      if (options_.Progress) options_.Progress->EndArchive();
      Find(tested.FileName + ": " + e.Message());
      return std::nullopt;
    }
    ++result_.Archives;
    result_.Entries += tested.Entries;
    result_.Bytes += tested.Bytes;
    return tested;
  }

  // The wizard's space figures add up the declared sizes; a size far below the real one lets it
  // start an installation that the disk cannot hold.
  void CheckDeclaredSize(std::size_t index, const Component& component,
                         const TestedArchive& archive) {
    if (component.Size >= static_cast<double>(archive.Bytes) * kLeastDeclaredShare) return;
    FindMisleading(archive.FileName + ": unpacks to " + std::to_string(archive.Bytes) +
                   " bytes, but setup.dat declares " + std::to_string(component.Size) +
                   " for component " + std::to_string(index) + " (" + component.Name + ")");
  }

  // The uninstall entry and the Start-menu shortcut point at Bin\UnInstal.exe, which only the
  // main program's archive puts there.
  void CheckUninstaller(const TestedArchive& archive) {
    if (archive.Uninstallers.empty()) {
      if (options_.RequireUninstaller)
        Find(archive.FileName + ": holds no " + kUninstallerEntry +
             ", which the uninstall entry points at");
      return;
    }
    if (options_.Signed) CheckSignedEntries(archive, archive.Uninstallers);
  }

  // The settings phase loads each listed library from Bin, where only this archive puts it.
  void CheckLibraries(const TestedArchive& archive, const std::vector<std::string>& libraries) {
    std::vector<int> present;
    for (std::size_t i = 0; i < libraries.size(); ++i) {
      if (!archive.Libraries[i].empty())
        present.insert(present.end(), archive.Libraries[i].begin(), archive.Libraries[i].end());
      else
        FindMisleading(archive.FileName + ": holds no " + LibraryEntry(libraries[i]) +
                       ", a block library setup.dat lists");
    }
    if (options_.SignedLibraries && !present.empty()) CheckSignedEntries(archive, present);
  }

  // Signatures are checked on files, so the archive is extracted into a temporary folder. Each
  // entry asked for is checked as soon as it is written, before a twin packed after it can
  // replace it there, and the findings follow the directory's order.
  void CheckSignedEntries(const TestedArchive& archive, const std::vector<int>& entries) {
    // Entry -> why its signature is not valid (empty when it is), once it has been checked.
    std::map<int, std::optional<std::string>> problems;
    for (const int entry : entries) problems[entry];
    try {
      // Programs taken out of the archive to have their signatures checked.
      const FreshFolder temporary(fs::temp_directory_path(), "mkdist-verify-");
      zlb::TZLBArchive extractor;
      extractor.ExtractWithPath = true;
      extractor.OnFileExtracted = [&](const std::string& fileName, int index) {
        const auto problem = problems.find(index);
        if (problem != problems.end())
          problem->second =
              SignatureProblem(PathFromPlatform(fileName), options_.TrustedCertificates);
      };
      extractor.OpenArchive(archive.PlatformName);
      extractor.ExtractAll(platform::IncludeTrailingBackslash(PlatformPath(temporary.Path())));
    } catch (const platform::Exception& e) {
      Find(archive.FileName + ": " + e.Message());
      return;
    }
    for (const auto& [entry, problem] : problems) {
      const std::string name = archive.FileName + ": " + archive.Names[entry];
      if (!problem)
        Find(name + ": not taken out of the archive to have its signature checked");
      else if (!problem->empty())
        Find(name + ": not validly signed: " + *problem);
    }
  }

  const fs::path folder_;
  const VerifyOptions& options_;
  Verification result_;
};

}  // namespace

std::string Verification::Summary() const {
  if (!Sound())
    return std::to_string(Findings.size()) + (Findings.size() == 1 ? " finding" : " findings");
  return "sound: " + std::to_string(Archives) + " archives, " + std::to_string(Entries) +
         " entries, " + std::to_string(Bytes) + " bytes unpacked";
}

Verification VerifyDistribution(const fs::path& folder, const VerifyOptions& options) {
  return Verifier(folder, options).Run();
}

}  // namespace distkit
