// zlb: the ZLB archive tool for package makers.
//   zlb create ARCHIVE.zlb FOLDER [--level N] [--threads N] [--store] [--plain-dir]
//              [--codepage 1251]
//   zlb list ARCHIVE.zlb
//   zlb test ARCHIVE.zlb [--threads N]
//   zlb extract ARCHIVE.zlb DEST [--threads N]
// Exit status 0 on success; 1 with a one-line message on standard error on failure.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Commands.h"
#include "platform/CodePage.h"

#ifdef _WIN32
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "platform/Utf16.h"
#endif

int main(int argc, char** argv) {
  CLI::App app{"Packs, lists, tests and extracts ZLB archives."};
  app.name("zlb");
  app.require_subcommand(1);
  app.fallthrough();  // --codepage may follow the command
  app.allow_windows_style_options(false);  // "/dir/a.zlb" is a name, not an option

  int codePage = platform::kPackageCodePage;
  app.add_option("--codepage", codePage, "Code page of the names in the archive")
      ->capture_default_str();

  zlbtool::CreateOptions create;
  CLI::App* createCommand = app.add_subcommand("create", "Pack every file under FOLDER");
  createCommand->add_option("ARCHIVE", create.Archive, "Archive to write")->required();
  createCommand->add_option("FOLDER", create.Folder, "Folder to pack")->required();
  createCommand->add_option("--level", create.Level,
                            "Compression level of the entries (10 to 12: libdeflate's strongest)")
      ->check(CLI::Range(0, 12))
      ->capture_default_str();
  createCommand->add_option("--threads", create.Threads, "Threads that compress (0: one per core)")
      ->check(CLI::Range(0, 64))
      ->capture_default_str();
  createCommand->add_flag("--store", create.Store, "Store the entries as they are");
  createCommand->add_flag("--plain-dir", create.PlainDirectory,
                          "Write the directory as plain records");

  zlbtool::ArchiveOptions archive;
  std::string dest;
  int threads = 0;
  const auto addThreads = [&threads](CLI::App* command) {
    command->add_option("--threads", threads,
                        "Threads decoding entries ahead (0: one per core, 1: none)")
        ->check(CLI::Range(0, 64))
        ->capture_default_str();
  };
  CLI::App* listCommand = app.add_subcommand("list", "List the entries");
  listCommand->add_option("ARCHIVE", archive.Archive, "Archive to read")->required();
  CLI::App* testCommand = app.add_subcommand("test", "Check the archive and every entry");
  testCommand->add_option("ARCHIVE", archive.Archive, "Archive to check")->required();
  addThreads(testCommand);
  CLI::App* extractCommand = app.add_subcommand("extract", "Extract every entry under DEST");
  extractCommand->add_option("ARCHIVE", archive.Archive, "Archive to extract")->required();
  extractCommand->add_option("DEST", dest, "Destination folder")->required();
  addThreads(extractCommand);

  try {
#ifdef _WIN32
    // The arguments as the system has them, in UTF-16, so that no name is lost to the system's
    // ANSI code page; the console shows the UTF-8 the tool writes.
    SetConsoleOutputCP(CP_UTF8);
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = count - 1; i >= 1; --i) arguments.push_back(platform::Narrow(wide[i]));
    LocalFree(wide);
    app.parse(arguments);  // CLI11 takes them last first
#else
    app.parse(argc, argv);
#endif
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "zlb: %s (see zlb --help)\n", e.what());
    return 1;
  }

  try {
    create.CodePage = codePage;
    archive.CodePage = codePage;
    if (*createCommand) zlbtool::Create(create);
    if (*listCommand) zlbtool::List(archive);
    if (*testCommand) zlbtool::Test(archive, threads);
    if (*extractCommand) zlbtool::Extract(archive, dest, threads);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zlb: %s\n", e.what());
    return 1;
  }
  return 0;
}
