#pragma once
// Builds a distribution folder from a manifest: setup.dat, setup.txt, one archive per component
// that names a folder, and a copy of the wizard as setup.exe. The uninstaller, when given, is
// packed into the first component's archive (the main program's) as Bin\UnInstal.exe, so that
// it is installed and logged with the program.
//
// With signing options, setup.exe, the uninstaller (before it is packed) and, when asked, the
// block libraries of the library component are signed; the package maker's own files are not
// touched, their signed copies are made in the staging folder.
//
// Everything that can be checked is checked first (folders, terms, archive names, the setup
// program, the certificate); the files are then made in a staging folder beside the output
// folder, checked there as `mkdist verify` checks a distribution (DistVerifier.h), and moved into
// it only when all of them were made and none is damaged, so that a failure leaves the output
// folder as it was. Misleading findings (what the manifest says that the files do not bear out)
// are warnings: the distribution is still made.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CodeSigning.h"
#include "DistVerifier.h"
#include "Manifest.h"

namespace distkit {

struct BuildOptions {
  std::optional<std::filesystem::path> SetupProgram;  // copied as setup.exe
  std::optional<std::filesystem::path> Uninstaller;   // packed as Bin\UnInstal.exe of component 0
  int Level = 9;                                      // compression level of the archives, 0..12
  unsigned Threads = 0;                               // threads that compress; 0: one per core
  std::optional<SigningOptions> Signing;              // sign the programs
  ArchiveProgress* Progress = nullptr;                // told of each archive's packing and check
  std::function<void(const std::string&)> Warn;       // told of each misleading finding
};

struct BuiltFile {
  std::string Name;      // file name in the output folder (UTF-8 on POSIX, native elsewhere)
  std::uintmax_t Bytes;  // its size
};

// Raises EManifestError for a problem that a manifest line causes (a missing folder, a terms
// text that 1251 cannot hold, an archive name that is not a plain file name or is used twice,
// files too large for a 32-bit size, a first component that cannot take the uninstaller, two
// files of one archive that Windows takes for one, EntryTwins.h),
// platform::Exception for the others: among them a signing that failed (with the signing tool's
// message) and a distribution in which its check found damage (with the findings).
std::vector<BuiltFile> BuildDistribution(const Manifest& manifest,
                                          const std::filesystem::path& outFolder,
                                          const BuildOptions& options);

}  // namespace distkit
