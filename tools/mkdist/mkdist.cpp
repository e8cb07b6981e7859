// mkdist: the package maker's distribution builder.
//
//   mkdist build MANIFEST.toml OUTDIR [--setup PATH/setup.exe] [--uninstaller PATH/UnInstal.exe]
//                [--level N] [--threads N]
//   mkdist dump setup.dat
//
// Errors are one line on stderr and exit status 1; a failed build writes nothing to OUTDIR.

#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "DistBuilder.h"
#include "Manifest.h"
#include "ManifestPrinter.h"
#include "SetupDatParser.h"

namespace {

namespace fs = std::filesystem;

struct BuildCommand {
  std::string Manifest;
  std::string OutFolder;
  std::string SetupProgram;
  std::string Uninstaller;
  int Level = 9;
  unsigned Threads = 0;
};

void RunBuild(const BuildCommand& command) {
  const distkit::Manifest manifest = distkit::ReadManifest(fs::path(command.Manifest));
  distkit::BuildOptions options;
  if (!command.SetupProgram.empty()) options.SetupProgram = fs::path(command.SetupProgram);
  if (!command.Uninstaller.empty()) options.Uninstaller = fs::path(command.Uninstaller);
  options.Level = command.Level;
  options.Threads = command.Threads;
  for (const distkit::BuiltFile& file :
       distkit::BuildDistribution(manifest, fs::path(command.OutFolder), options))
    std::cout << file.Name << "  " << file.Bytes << " bytes\n";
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
      "Builds a distribution folder of the LIRK setup wizard from a manifest, or prints "
      "the manifest of a setup.dat."};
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
  } catch (const std::exception& e) {
    std::cerr << "mkdist: " << OneLine(e.what()) << "\n";
    return 1;
  }
  return 0;
}
