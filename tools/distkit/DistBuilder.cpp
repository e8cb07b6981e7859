#include "DistBuilder.h"

#include <cstdint>
#include <random>
#include <set>
#include <span>
#include <string_view>

#include "DistText.h"
#include "FileBytes.h"
#include "SetupDatWriter.h"
#include "TermsText.h"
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

// The archive's file name in the output folder.
fs::path ArchiveFileName(const std::string& archive) {
  return PathFromUtf8(Utf8FromDistText(archive) + product::kArchiveExtension);
}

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

// A file at `folder`/`names`... with each name matched case-insensitively, as Windows would
// find it on extraction (on a case-sensitive file system "Bin" and "bin" may both be there).
std::optional<fs::path> FindIgnoringCase(const fs::path& folder,
                                         std::span<const std::string_view> names) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::u8string leaf = entry.path().filename().u8string();
    if (platform::LowerCaseLatin(std::string(leaf.begin(), leaf.end())) !=
        platform::LowerCaseLatin(names.front()))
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
      throw error("archive '" + Utf8FromDistText(archive) + "' is not a plain file name");
    if (!archives.insert(platform::LowerCaseLatin(archive)).second)
      throw error("archive '" + Utf8FromDistText(archive) +
                  "' is made by an earlier component already");
    if (!fs::is_directory(*source.Folder))
      throw error("folder '" + PathText(*source.Folder) + "' does not exist");
  }
  if (options.Uninstaller) CheckUninstallerPlace(manifest, *options.Uninstaller);
  if (options.SetupProgram && !fs::is_regular_file(*options.SetupProgram))
    throw platform::Exception("setup program '" + PathText(*options.SetupProgram) +
                              "' does not exist");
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
class StagingFolder {
 public:
  explicit StagingFolder(const fs::path& outFolder) {
    const fs::path target = fs::absolute(outFolder).lexically_normal();
    const fs::path leaf =
        target.has_filename() ? target.filename() : target.parent_path().filename();
    const fs::path parent =
        target.has_filename() ? target.parent_path() : target.parent_path().parent_path();
    fs::create_directories(parent);
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
      fs::path name = ".";
      name += leaf;
      name += ".mkdist-" + std::to_string(random());
      path_ = parent / name;
      if (fs::create_directory(path_)) break;
      if (attempt == 100)
        throw platform::Exception("cannot make a staging folder in '" + PathText(parent) + "'");
    }
  }
  ~StagingFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Packs the components that name a folder; fills in the sizes the manifest leaves open.
SetupData PackComponents(const Manifest& manifest, const fs::path& staging,
                          const BuildOptions& options, std::vector<fs::path>& made) {
  SetupData data = manifest.Data;
  zlb::WriteOptions zlbOptions;
  zlbOptions.Level = options.Level;
  zlbOptions.Threads = options.Threads;
  for (std::size_t i = 0; i < manifest.Sources.size(); ++i) {
    const ComponentSource& source = manifest.Sources[i];
    if (!source.Folder) continue;
    Component& component = data.Components[i];
    const fs::path archive = ArchiveFileName(component.Archive);
    std::int64_t total = 0;
    try {
      zlb::ArchiveWriter writer(staging / archive, zlbOptions);
      zlb::AddFolder(writer, staging / archive, *source.Folder, kDistributionCodePage);
      if (i == 0 && options.Uninstaller)
        writer.AddFile(kUninstallerFolder, kUninstallerName, *options.Uninstaller);
      writer.Finish();
      total = writer.TotalFileSize();
    } catch (const platform::Exception& e) {
      throw EManifestError(manifest.SourceName, source.Line, e.Message());
    }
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

}  // namespace

std::vector<BuiltFile> BuildDistribution(const Manifest& manifest, const fs::path& outFolder,
                                          const BuildOptions& options) {
  CheckSources(manifest, options);
  const std::optional<std::string> setupTxt = SetupTxtBytes(manifest);

  StagingFolder staging(outFolder);
  std::vector<fs::path> made;
  const SetupData data = PackComponents(manifest, staging.Path(), options, made);
  SaveSetupDat(data, staging.Path() / product::kSetupDatName);
  made.push_back(product::kSetupDatName);
  if (setupTxt) {
    WriteFileBytes(staging.Path() / product::kTermsFileName, *setupTxt);
    made.push_back(product::kTermsFileName);
  }
  if (options.SetupProgram) {
    fs::copy_file(*options.SetupProgram, staging.Path() / product::kSetupProgramName);
    made.push_back(product::kSetupProgramName);
  }

  std::vector<BuiltFile> built;
  for (const fs::path& name : made)
    built.push_back({PathText(name), fs::file_size(staging.Path() / name)});
  MoveInto(staging.Path(), made, outFolder);
  return built;
}

}  // namespace distkit
