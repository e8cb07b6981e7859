// mkdist: the package maker's distribution builder.
//
//   mkdist build MANIFEST.toml OUTDIR [--setup PATH/setup.exe] [--uninstaller PATH/UnInstal.exe]
//                [--level N] [--threads N] [--sign-cert CERT.p12 [--sign-pass-file FILE]
//                [--sign-libraries] [--timestamp URL]]
//   mkdist verify DIST [--signed] [--signed-libraries] [--trust CERTS.pem]
//   mkdist dump setup.dat
//
// Errors are one line on stderr and exit status 1; a failed build writes nothing to OUTDIR.
// `verify` prints one line per finding and a summary, and exits with 1 when there are findings.
// On a terminal, the packing and the check of each archive show a progress bar on stderr.

#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "DistBuilder.h"
#include "DistVerifier.h"
#include "Manifest.h"
#include "ManifestPrinter.h"
#include "ProgressBar.h"
#include "SetupDatParser.h"
#include "Terminal.h"

namespace {

namespace fs = std::filesystem;

struct BuildCommand {
  std::string Manifest;
  std::string OutFolder;
  std::string SetupProgram;
  std::string Uninstaller;
  int Level = 9;
  unsigned Threads = 0;
  std::string Certificate;
  std::string PasswordFile;
  std::string TimestampUrl;
  bool SignLibraries = false;
};

struct VerifyCommand {
  std::string Folder;
  bool Signed = false;
  bool SignedLibraries = false;
  std::string Trusted;
};

// One bar per archive while it is packed or checked, on a terminal only.
class ArchiveBars : public distkit::ArchiveProgress {
 public:
  void BeginArchive(const std::string& name, std::int64_t bytes) override {
    bar_.emplace(bytes);
    bar_->StartEntry(name, bytes);
  }
  void Advance(std::int64_t bytes) override {
    if (bar_) bar_->Advance(bytes);
  }
  void EndArchive() override {
    if (!bar_) return;
    bar_->FinishEntry();
    bar_->Close();
    bar_.reset();
  }

 private:
  std::optional<toolconsole::ProgressBar> bar_;
};

distkit::ArchiveProgress* TerminalProgress() {
  static ArchiveBars bars;
  return toolconsole::StderrIsTerminal() ? &bars : nullptr;
}

std::optional<fs::path> OptionalPath(const std::string& argument) {
  if (argument.empty()) return std::nullopt;
  return fs::path(argument);
}

void RunBuild(const BuildCommand& command) {
  const distkit::Manifest manifest = distkit::ReadManifest(fs::path(command.Manifest));
  distkit::BuildOptions options;
  if (!command.SetupProgram.empty()) options.SetupProgram = fs::path(command.SetupProgram);
  if (!command.Uninstaller.empty()) options.Uninstaller = fs::path(command.Uninstaller);
  options.Level = command.Level;
  options.Threads = command.Threads;
  if (!command.Certificate.empty()) {
    distkit::SigningOptions signing;
    signing.Certificate = fs::path(command.Certificate);
    signing.PasswordFile = OptionalPath(command.PasswordFile);
    if (!command.TimestampUrl.empty()) signing.TimestampUrl = command.TimestampUrl;
    signing.Libraries = command.SignLibraries;
    options.Signing = signing;
  }
  options.Progress = TerminalProgress();
  options.Warn = [](const std::string& finding) {
    std::cerr << "mkdist: warning: " << finding << "\n";
  };
  for (const distkit::BuiltFile& file :
       distkit::BuildDistribution(manifest, fs::path(command.OutFolder), options))
    std::cout << file.Name << "  " << file.Bytes << " bytes\n";
}

// Exit status 0 when the distribution is sound, 1 with its findings.
int RunVerify(const VerifyCommand& command) {
  distkit::VerifyOptions options;
  options.Signed = command.Signed || command.SignedLibraries;
  options.SignedLibraries = command.SignedLibraries;
  options.TrustedCertificates = OptionalPath(command.Trusted);
  options.Progress = TerminalProgress();
  const distkit::Verification verification =
      distkit::VerifyDistribution(fs::path(command.Folder), options);
  for (const distkit::Finding& finding : verification.Findings) std::cout << finding.Text << "\n";
  std::cout << command.Folder << ": " << verification.Summary() << "\n";
  return verification.Sound() ? 0 : 1;
}

void RunDump(const std::string& setupDat) {
  const distkit::ParsedSetupDat parsed = distkit::LoadSetupDat(fs::path(setupDat));
  std::cout << distkit::PrintManifest(parsed.Data);
  if (parsed.TrailingBytes > 0)
    std::cerr << "mkdist: warning: the " << parsed.TrailingBytes
              << " bytes after the help files section are not part of the manifest\n";
}

// One line, whatever the message holds.
std::string OneLine(std::string message) {
  for (char& c : message)
    if (c == '\n' || c == '\r') c = ' ';
  return message;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Builds a distribution folder of the LIRK setup wizard from a manifest, checks one, "
      "or prints the manifest of a setup.dat."};
  app.require_subcommand(1);
  app.allow_windows_style_options(false);  // "/work/m.toml" is a path, not an option

  BuildCommand build;
  CLI::App* buildCommand =
      app.add_subcommand("build", "Build a distribution folder from a manifest");
  buildCommand->add_option("MANIFEST", build.Manifest, "Manifest (TOML)")->required();
  buildCommand->add_option("OUTDIR", build.OutFolder, "Folder to write the distribution into")
      ->required();
  buildCommand->add_option("--setup", build.SetupProgram, "The wizard, copied as setup.exe");
  buildCommand->add_option("--uninstaller", build.Uninstaller,
                           "The uninstaller, packed into the first component as Bin\\UnInstal.exe");
  buildCommand->add_option("--level", build.Level,
                           "Compression level of the archives (10 to 12: libdeflate's strongest)")
      ->check(CLI::Range(0, 12));
  buildCommand->add_option("--threads", build.Threads, "Threads that compress (0: one per core)")
      ->check(CLI::Range(0, 64));
  CLI::Option* certificate = buildCommand->add_option(
      "--sign-cert", build.Certificate,
      "Sign setup.exe and the uninstaller with this PKCS#12 certificate (osslsigncode)");
  buildCommand
      ->add_option("--sign-pass-file", build.PasswordFile,
                   "File whose first line is the certificate's password")
      ->needs(certificate);
  buildCommand
      ->add_flag("--sign-libraries", build.SignLibraries,
                 "Sign the block libraries of the library component too")
      ->needs(certificate);
  buildCommand
      ->add_option("--timestamp", build.TimestampUrl,
                   "RFC 3161 time-stamping service to stamp the signatures")
      ->needs(certificate);

  VerifyCommand verify;
  CLI::App* verifyCommand = app.add_subcommand(
      "verify", "Check a distribution folder as the wizard will meet it");
  verifyCommand->add_option("DIST", verify.Folder, "Distribution folder")->required();
  verifyCommand->add_flag("--signed", verify.Signed,
                          "setup.exe and the uninstaller must be validly signed");
  verifyCommand->add_flag("--signed-libraries", verify.SignedLibraries,
                          "the block libraries too (implies --signed)");
  verifyCommand->add_option("--trust", verify.Trusted,
                            "PEM certificates to trust besides the system's");

  std::string setupDat;
  CLI::App* dumpCommand =
      app.add_subcommand("dump", "Print the manifest that reproduces a setup.dat");
  dumpCommand->add_option("SETUP_DAT", setupDat, "setup.dat to read")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "mkdist: " << OneLine(e.what()) << " (see mkdist --help)\n";
    return 1;
  }

  try {
    if (*buildCommand) RunBuild(build);
    if (*dumpCommand) RunDump(setupDat);
    if (*verifyCommand) return RunVerify(verify);
  } catch (const std::exception& e) {
    std::cerr << "mkdist: " << OneLine(e.what()) << "\n";
    return 1;
  }
  return 0;
}
