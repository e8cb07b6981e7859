// setup.dat as the installer reads it: the input is written as the file, an installation session
// reads its head (version number and component table) through the open file, and the settings
// phase walks the seven sections into an in-memory registry, registering block libraries from a
// small table of modules when the libraries component is checked. The choices are the file's own: the
// components checked in its table are the ones installed.
//
// The same bytes then go through the package makers' reader (mkdist dump), and what it reads
// must survive being written and read again unchanged.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "LibraryAnswers.h"
#include "support/ScratchFolder.h"
#include "SetupDatParser.h"
#include "SetupDatWriter.h"
#include "config/BlockLibrary.h"
#include "config/SettingsView.h"
#include "install/InstallSession.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"

namespace {

// The view checks what the phase shows: the overall bar stays within 0..100.
class View : public config::SettingsView {
 public:
  void ShowPhase(const std::string&) override {}
  void ShowTotalPercent(int percent) override {
    if (percent < 0 || percent > 100)
      fuzz_support::Broken("a progress bar was set to " + std::to_string(percent) + "%");
  }
};

// The block libraries a setup.dat may list, answered from tables: one with blocks whose ports
// follow each rule of their counts (n > 0 with texts, -n default ports), parameters and
// functions, and one that has nothing.
const std::map<std::string, blocklibs::LibraryAnswers>& Modules() {
  static const std::map<std::string, blocklibs::LibraryAnswers> modules = {
      {"blocks.dll",
       {.Palette = "Main",
        .Blocks = {{.Name = "Sum",
                    .Default = "Sum",
                    .Title = "Adder",
                    .Image = "sum.bmp",
                    .Index = 1,
                    .Type = 2,
                    .HelpFile = "sum.hlp",
                    .HelpIndex = 7,
                    .Structure = 1,
                    .Function = "Sum",
                    .Inputs = {.Count = 2, .Side = "0 0 ", .Type = "1 1 ", .Choice = "0"},
                    .Outputs = {.Count = 1, .Side = "1 ", .Type = "1 ", .Choice = "0"},
                    .Parameters = {{.Default = "k1", .Value = "1", .Type = "1", .Size = "8"},
                                   {.Default = "k2", .Size = ""}}},
                   {.Name = "Gain", .Inputs = {.Count = -1}, .Outputs = {.Count = -1}}},
        .Functions = {{"sin", "f(x)", 1}, {"cos", "f(x)", 1}}}},
      {"empty.dll", {}},
  };
  return modules;
}

class TableLibrary : public config::BlockLibrary {
 public:
  explicit TableLibrary(const blocklibs::LibraryAnswers& answers) : answers_(answers) {}

  void GetLibInfo(config::LibInfoQuery query, std::int32_t* index, std::int32_t* value,
                  char* text) override {
    blocklibs::Answer(answers_, query, index, value, text);
  }

 private:
  const blocklibs::LibraryAnswers& answers_;
};

class TableLoader : public config::BlockLibraryLoader {
 public:
  std::unique_ptr<config::BlockLibrary> Load(const std::string&, const std::string& name,
                                             const config::WrittenFile*) override {
    const auto found = Modules().find(name);
    if (found == Modules().end())
      throw platform::Exception("cannot load the block library '" + name + "'");
    return std::make_unique<TableLibrary>(found->second);
  }
};

void InstallerReading(const test_support::ScratchFolder& scratch, std::string_view bytes) {
  const std::string installDir = scratch.PlatformPath("LIRK");
  static const bool made = std::filesystem::create_directories(scratch / "LIRK" / "bin");
  (void)made;
  scratch.Write("setup.dat", bytes);
  const std::string fileName = scratch.PlatformPath("setup.dat");

  install::InstallSession session;
  session.LoadSetupHead(fileName);
  session.SetInstallDir(installDir);
  platform::TRegistry registry(std::make_shared<platform::MemoryRegistry>());
  TableLoader loader;
  View view;
  session.SaveSettings(view, registry, loader);
}

void MakersReading(std::string_view bytes) {
  distkit::ParsedSetupDat parsed;
  try {
    parsed = distkit::ParseSetupDat(bytes);
  } catch (const platform::Exception&) {
    return;
  }
  std::string again;
  try {
    again = distkit::WriteSetupDat(parsed.Data);
  } catch (const platform::Exception& e) {
    fuzz_support::Broken("a setup.dat that reads cannot be written again: " + e.Message());
  }
  if (!(distkit::ParseSetupDat(again).Data == parsed.Data))
    fuzz_support::Broken("a setup.dat read, written and read again differs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // setup.dat is replaced on every run and nothing else is written, so the folder needs no
  // emptying.
  static const test_support::ScratchFolder scratch("setupdat");
  const std::string_view bytes = fuzz_support::Text(data, size);
  // The phase makes the installed bin folder current; the fuzzer's own files are written
  // relative to the folder it started in.
  const std::filesystem::path startFolder = std::filesystem::current_path();
  try {
    InstallerReading(scratch, bytes);
  } catch (const platform::Exception&) {
    // "Read beyond end of file", a head fault, a library that cannot be loaded: clean errors.
  }
  std::filesystem::current_path(startFolder);
  MakersReading(bytes);
  return 0;
}
