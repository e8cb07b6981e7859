#include "DistBuilder.h"

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string_view>

#include "DistText.h"
#include "EntryTwins.h"
#include "FileBytes.h"
#include "FreshFolder.h"
#include "SetupDatWriter.h"
#include "TermsText.h"
#include "archive/EntryName.h"
#include "archive/ZLBWriter.h"
#include "platform/WinPath.h"
#include "product/Layout.h"

namespace distkit {

namespace fs = std::filesystem;

namespace {

// Where the uninstaller lies in the main program's archive, and so in the installation: its
// folder as an archive spells it ("Bin\") and its name.
const std::string kUninstallerFolder = platform::ExtractFilePath(product::kUninstaller).substr(1);
const std::string kUninstallerName = platform::ExtractFileName(product::kUninstaller);

// Archive names come from the manifest and become file names in the output folder, so only
// plain names are accepted: no separators, drive colons, wildcards or other characters that
// Windows refuses in a file name.
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 ||
        std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      return false;
  return true;
}

// A file at `folder`/`names`... with each name matched as Windows would find it on extraction
// (zlb::WindowsNameKey: on a case-sensitive file system "Bin" and "bin" may both be there, and
// "UnInstal.exe." is one more file).
std::optional<fs::path> FindIgnoringCase(const fs::path& folder,
                                         std::span<const std::string_view> names) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::u8string leaf = entry.path().filename().u8string();
    if (zlb::WindowsNameKey(std::string(leaf.begin(), leaf.end())) !=
        zlb::WindowsNameKey(names.front()))
      continue;
    if (names.size() == 1) {
      if (entry.is_regular_file(error)) return entry.path();
    } else if (std::optional<fs::path> found = FindIgnoringCase(entry.path(), names.subspan(1))) {
      return found;
    }
  }
  return std::nullopt;
}

// The uninstaller goes into the first component's archive, which must be made here and must
// not hold a file of that name already (it would be extracted twice, the second copy winning).
void CheckUninstallerPlace(const Manifest& manifest, const fs::path& uninstaller) {
  if (!fs::is_regular_file(uninstaller))
    throw platform::Exception("uninstaller '" + PathText(uninstaller) + "' does not exist");
  if (manifest.Sources.empty())
    throw platform::Exception(manifest.SourceName +
                              ": the uninstaller goes into the first component, and there is none");
  const ComponentSource& first = manifest.Sources.front();
  const auto error = [&](const std::string& message) {
    return EManifestError(manifest.SourceName, first.Line, message);
  };
  if (!first.Folder)
    throw error("the uninstaller goes into the first component, which names no files to pack");
  const std::string_view place[] = {product::kBinFolderName, kUninstallerName};
  if (const std::optional<fs::path> file = FindIgnoringCase(*first.Folder, place))
    throw error("'" + PathText(*file) + "' would be replaced by the uninstaller");
}

void CheckSigningFiles(const SigningOptions& signing) {
  if (!fs::is_regular_file(signing.Certificate))
    throw platform::Exception("certificate '" + PathText(signing.Certificate) +
                              "' does not exist");
  if (signing.PasswordFile && !fs::is_regular_file(*signing.PasswordFile))
    throw platform::Exception("password file '" + PathText(*signing.PasswordFile) +
                              "' does not exist");
}

// Checks what the manifest names on disk and the archive names, before anything is written.
void CheckSources(const Manifest& manifest, const BuildOptions& options) {
  std::set<std::string> archives;
  for (std::size_t i = 0; i < manifest.Sources.size(); ++i) {
    const ComponentSource& source = manifest.Sources[i];
    if (!source.Folder) continue;
    const auto error = [&](const std::string& message) {
      return EManifestError(manifest.SourceName, source.Line, message);
    };
    const std::string& archive = manifest.Data.Components[i].Archive;
    if (!IsPlainFileName(archive))
      throw error("archive '" + archive + "' is not a plain file name");
    // The distribution's folder is read on Windows, where "Архив.zlb" and "АРХИВ.zlb" are one.
    if (!archives.insert(platform::UpperCaseLetters(archive)).second)
      throw error("archive '" + archive + "' is made by an earlier component already");
    if (!fs::is_directory(*source.Folder))
      throw error("folder '" + PathText(*source.Folder) + "' does not exist");
  }
  if (options.Uninstaller) CheckUninstallerPlace(manifest, *options.Uninstaller);
  if (options.SetupProgram && !fs::is_regular_file(*options.SetupProgram))
    throw platform::Exception("setup program '" + PathText(*options.SetupProgram) +
                              "' does not exist");
  if (options.Signing) CheckSigningFiles(*options.Signing);
  if (options.Level < 0 || options.Level > 12)
    throw platform::Exception("compression level " + std::to_string(options.Level) +
                              " is not 0..12");
}

std::optional<std::string> SetupTxtBytes(const Manifest& manifest) {
  if (!manifest.Terms) return std::nullopt;
  const auto error = [&](const std::string& message) {
    return EManifestError(manifest.SourceName, manifest.TermsLine, message);
  };
  if (!fs::is_regular_file(*manifest.Terms))
    throw error("terms file '" + PathText(*manifest.Terms) + "' does not exist");
  try {
    return TermsToSetupTxt(ReadFileBytes(*manifest.Terms));
  } catch (const ETextConversion& e) {
    throw error("terms file '" + PathText(*manifest.Terms) + "' " + e.Message());
  }
}

// A fresh folder beside the output folder (so that moving files into it is a rename), removed
// with everything left in it when the build ends.
FreshFolder StagingFolder(const fs::path& outFolder) {
  const fs::path target = fs::absolute(outFolder).lexically_normal();
  const fs::path leaf = target.has_filename() ? target.filename() : target.parent_path().filename();
  const fs::path parent =
      target.has_filename() ? target.parent_path() : target.parent_path().parent_path();
  fs::path prefix = ".";
  prefix += leaf;
  prefix += ".mkdist-";
  return FreshFolder(parent, prefix);
}

// What the build packs and copies in place of the package maker's files: their signed copies,
// made in the staging folder's "signed" subfolder, which is never moved out.
struct PackedSources {
  std::optional<fs::path> Uninstaller;
  std::optional<fs::path> LibraryFolder;  // the library component's folder, libraries signed
};

fs::path SignedFolder(const fs::path& staging) { return staging / "signed"; }

// A copy of the library component's folder whose listed block libraries (in its Bin folder,
// found as Windows finds them) are signed; a library that is not there is left to the check.
fs::path SignLibraries(const Manifest& manifest, const fs::path& staging,
                       const SigningOptions& signing) {
  const fs::path folder = *manifest.Sources[product::kLibrariesItem].Folder;
  const fs::path copy = SignedFolder(staging) / "libraries";
  fs::copy(folder, copy, fs::copy_options::recursive);
  for (const std::string& library : manifest.Data.Settings.Libraries) {
    const std::string& name = library;
    const std::string_view place[] = {product::kBinFolderName, name};
    const std::optional<fs::path> file = FindIgnoringCase(folder, place);
    if (!file) continue;
    const fs::path signedCopy = copy / file->lexically_relative(folder);
    fs::remove(signedCopy);
    SignProgram(*file, signedCopy, signing);
  }
  return copy;
}

PackedSources SignSources(const Manifest& manifest, const fs::path& staging,
                          const BuildOptions& options) {
  PackedSources sources;
  sources.Uninstaller = options.Uninstaller;
  if (!options.Signing) return sources;
  fs::create_directory(SignedFolder(staging));
  if (options.Uninstaller) {
    sources.Uninstaller = SignedFolder(staging) / kUninstallerName;
    SignProgram(*options.Uninstaller, *sources.Uninstaller, *options.Signing);
  }
  if (options.Signing->Libraries && manifest.Sources.size() > product::kLibrariesItem &&
      manifest.Sources[product::kLibrariesItem].Folder)
    sources.LibraryFolder = SignLibraries(manifest, staging, *options.Signing);
  return sources;
}

// The bytes of the files packing will count, for the progress display only: a file that
// cannot be looked at counts nothing here, and packing reports it.
std::int64_t FileBytes(const fs::path& file) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  return error ? 0 : static_cast<std::int64_t>(size);
}

std::int64_t FolderBytes(const fs::path& folder) {
  std::int64_t bytes = 0;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error))
    if (it->is_regular_file(error)) bytes += FileBytes(it->path());
  return bytes;
}

// Tells `progress` (when there is one) of one archive's packing, from its start to its end
// however that comes.
class PackingReport {
 public:
  PackingReport(ArchiveProgress* progress, const fs::path& archive, std::int64_t bytes)
      : progress_(progress) {
    if (progress_) progress_->BeginArchive(PathText(archive), bytes);
  }
  ~PackingReport() {
    if (progress_) progress_->EndArchive();
  }
  PackingReport(const PackingReport&) = delete;
  PackingReport& operator=(const PackingReport&) = delete;

  std::function<void(std::int64_t)> Counter() {
    if (!progress_) return nullptr;
    return [progress = progress_](std::int64_t bytes) { progress->Advance(bytes); };
  }

 private:
  ArchiveProgress* progress_;
};

// A folder on a case-sensitive file system may hold files that Windows takes for one ("Bin/a.dll"
// and "bin/A.DLL", "a.dll."): the installation would hold only the last of them. The archive's
// own directory is what the installer reads, so it is what is looked at.
void RefuseTwins(const Manifest& manifest, const ComponentSource& source, const fs::path& file) {
  zlb::TZLBArchive archive;
  archive.NameCodePage = kDistributionCodePage;
  archive.OpenArchive(PlatformPath(file));
  std::vector<std::string> names;
  for (int i = 0; i < archive.FileCount(); ++i) names.push_back(archive.EntryName(i));
  const std::vector<EntryTwin> twins = FindEntryTwins(names);
  if (!twins.empty())
    throw EManifestError(manifest.SourceName, source.Line,
                         PathText(file.filename()) + ": " + TwinText(twins.front(), names));
}

// Packs the components that name a folder; fills in the sizes the manifest leaves open.
SetupData PackComponents(const Manifest& manifest, const fs::path& staging,
                          const BuildOptions& options, const PackedSources& sources,
                          std::vector<fs::path>& made) {
  SetupData data = manifest.Data;
  zlb::WriteOptions zlbOptions;
  zlbOptions.Level = options.Level;
  zlbOptions.Threads = options.Threads;
  zlbOptions.NameCodePage = kDistributionCodePage;
  for (std::size_t i = 0; i < manifest.Sources.size(); ++i) {
    const ComponentSource& source = manifest.Sources[i];
    if (!source.Folder) continue;
    Component& component = data.Components[i];
    const fs::path archive = ArchiveFileName(component.Archive);
    std::int64_t total = 0;
    try {
      const fs::path folder = i == product::kLibrariesItem && sources.LibraryFolder
                                  ? *sources.LibraryFolder
                                  : *source.Folder;
      const bool withUninstaller = i == 0 && sources.Uninstaller;
      PackingReport report(
          options.Progress, archive,
          FolderBytes(folder) + (withUninstaller ? FileBytes(*sources.Uninstaller) : 0));
      zlbOptions.OnEntryWritten = report.Counter();
      zlb::ArchiveWriter writer(staging / archive, zlbOptions);
      zlb::AddFolder(writer, staging / archive, folder);
      if (withUninstaller)
        writer.AddFile(kUninstallerFolder, kUninstallerName, *sources.Uninstaller);
      writer.Finish();
      total = writer.TotalFileSize();
    } catch (const platform::Exception& e) {
      throw EManifestError(manifest.SourceName, source.Line, e.Message());
    }
    RefuseTwins(manifest, source, staging / archive);
    made.push_back(archive);
    if (source.SizeGiven) continue;
    if (total > INT32_MAX)
      throw EManifestError(manifest.SourceName, source.Line,
                           "the files of '" + PathText(*source.Folder) + "' hold " +
                               std::to_string(total) + " bytes, more than a 32-bit size can count");
    component.Size = static_cast<std::int32_t>(total);
  }
  return data;
}

// Moves the staged files into the output folder, replacing files of the same names.
void MoveInto(const fs::path& staging, const std::vector<fs::path>& names,
              const fs::path& outFolder) {
  fs::create_directories(outFolder);
  for (const fs::path& name : names) {
    const fs::path target = outFolder / name;
    fs::remove(target);
    std::error_code renameError;
    fs::rename(staging / name, target, renameError);
    if (renameError) fs::copy_file(staging / name, target, fs::copy_options::overwrite_existing);
  }
}

// The certificates the built signatures are checked against: the signing certificate's own
// (a package maker's test certificate is its own root) and the system's.
fs::path TrustedCertificates(const fs::path& staging, const SigningOptions& signing) {
  const fs::path pem = SignedFolder(staging) / "trusted.pem";
  ExportCertificates(signing, pem);
  const fs::path systemBundle = "/etc/ssl/certs/ca-certificates.crt";
  std::error_code error;
  if (fs::is_regular_file(systemBundle, error))
    WriteFileBytes(pem, ReadFileBytes(pem) + "\n" + ReadFileBytes(systemBundle));
  return pem;
}

// The distribution just made, checked as `mkdist verify` checks one, for what this build was
// asked to make: damage stops the build, misleading findings are passed on as warnings.
void CheckBuilt(const Manifest& manifest, const fs::path& staging, const BuildOptions& options) {
  VerifyOptions check;
  check.RequireTerms = manifest.Terms.has_value();
  check.RequireSetupProgram = options.SetupProgram.has_value();
  check.RequireUninstaller = options.Uninstaller.has_value();
  for (std::size_t i = 0; i < manifest.Sources.size(); ++i)
    if (!manifest.Sources[i].Folder)
      check.ArchivesMadeElsewhere.insert(
          platform::LowerCaseLatin(manifest.Data.Components[i].Archive));
  if (options.Signing) {
    check.Signed = true;
    check.SignedLibraries = options.Signing->Libraries;
    check.TrustedCertificates = TrustedCertificates(staging, *options.Signing);
  }
  check.Progress = options.Progress;
  std::string damage;
  for (const Finding& finding : VerifyDistribution(staging, check).Findings) {
    if (finding.What == Finding::Kind::Damage)
      damage += (damage.empty() ? "" : "; ") + finding.Text;
    else if (options.Warn)
      options.Warn(finding.Text);
  }
  if (!damage.empty()) throw platform::Exception("the distribution built is damaged: " + damage);
}

}  // namespace

std::vector<BuiltFile> BuildDistribution(const Manifest& manifest, const fs::path& outFolder,
                                          const BuildOptions& options) {
  CheckSources(manifest, options);
  const std::optional<std::string> setupTxt = SetupTxtBytes(manifest);

  const FreshFolder staging = StagingFolder(outFolder);
  std::vector<fs::path> made;
  const PackedSources sources = SignSources(manifest, staging.Path(), options);
  const SetupData data = PackComponents(manifest, staging.Path(), options, sources, made);
  SaveSetupDat(data, staging.Path() / product::kSetupDatName);
  made.push_back(product::kSetupDatName);
  if (setupTxt) {
    WriteFileBytes(staging.Path() / product::kTermsFileName, *setupTxt);
    made.push_back(product::kTermsFileName);
  }
  if (options.SetupProgram) {
    const fs::path setupProgram = staging.Path() / product::kSetupProgramName;
    if (options.Signing)
      SignProgram(*options.SetupProgram, setupProgram, *options.Signing);
    else
      fs::copy_file(*options.SetupProgram, setupProgram);
    made.push_back(product::kSetupProgramName);
  }
  CheckBuilt(manifest, staging.Path(), options);

  std::vector<BuiltFile> built;
  for (const fs::path& name : made)
    built.push_back({PathText(name), fs::file_size(staging.Path() / name)});
  MoveInto(staging.Path(), made, outFolder);
  return built;
}

}  // namespace distkit
