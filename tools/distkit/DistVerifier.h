#pragma once
// Checks a distribution folder as the wizard will meet it on a customer's machine, so that a
// damaged or incomplete one is found before it ships: setup.dat read whole by the installer's
// own readers, setup.txt, every component's archive tested by the archive component's own test,
// the sizes setup.dat declares against what the archives unpack to, setup.exe, the uninstaller
// the uninstall entry points at, the block libraries the settings register, and, when asked,
// the programs' signatures. `mkdist verify` runs every check; `mkdist build` runs them on what it
// has just made, before it moves it into place.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace distkit {

// Told of each archive's packing or test, to show its progress.
class ArchiveProgress {
 public:
  virtual ~ArchiveProgress() = default;
  // `name` is the archive's file name (UTF-8); `bytes` what its entries unpack to. Advance
  // counts unpacked bytes packed or tested.
  virtual void BeginArchive(const std::string& name, std::int64_t bytes) = 0;
  virtual void Advance(std::int64_t bytes) = 0;
  virtual void EndArchive() = 0;
};

struct VerifyOptions {
  bool Signed = false;           // setup.exe and the uninstaller must carry valid signatures
  bool SignedLibraries = false;  // and the block libraries too
  // PEM certificates trusted besides the system's, for the signatures.
  std::optional<std::filesystem::path> TrustedCertificates;
  // A build checks only what it was asked to make: a distribution without terms, wizard or
  // uninstaller, and archives made elsewhere (names as setup.dat holds them, in lower case).
  bool RequireTerms = true;
  bool RequireSetupProgram = true;
  bool RequireUninstaller = true;
  std::set<std::string> ArchivesMadeElsewhere;
  ArchiveProgress* Progress = nullptr;
};

// What is wrong, on one line (UTF-8). Damage: a file missing, cut, corrupt or unsigned, or two
// entries of an archive that Windows takes for one file (EntryTwins.h), which no installation
// survives. A signature is checked on every entry that Windows puts in the program's place.
// Misleading: files that are whole but do not hold what setup.dat says (a declared size too small,
// a listed block library not there), which the manifest causes; a build warns of these rather than
// failing.
struct Finding {
  enum class Kind { Damage, Misleading };
  Kind What = Kind::Damage;
  std::string Text;
};

struct Verification {
  std::vector<Finding> Findings;      // in the order found; none when the folder is sound
  int Archives = 0;                   // archives tested and found sound
  int Entries = 0;                    // their entries
  std::int64_t Bytes = 0;             // what those entries unpack to

  bool Sound() const { return Findings.empty(); }
  // One line: "sound: ..." or the number of findings.
  std::string Summary() const;
};

// A declared size below this share of the real one makes the wizard's space figure lie.
constexpr double kLeastDeclaredShare = 0.9;

// Raises only for what stops the checking itself (no such folder); everything wrong with the
// distribution is a finding.
Verification VerifyDistribution(const std::filesystem::path& folder, const VerifyOptions& options);

}  // namespace distkit
