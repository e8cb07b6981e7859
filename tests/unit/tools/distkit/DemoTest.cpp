// The demo distribution's manifest (examples/demo): it must keep the fixed roles of the first
// four components, use every kind of settings entry, and build.

#include <gtest/gtest.h>

#include <algorithm>

#include "DistBuilder.h"
#include "DistText.h"
#include "ManifestPrinter.h"
#include "SetupDatParser.h"
#include "SetupDatWriter.h"
#include "TestData.h"
#include "archive/ZLIBArchive.h"
#include "support/ScratchFolder.h"

namespace distkit::test {
namespace {

namespace fs = std::filesystem;

const Manifest& Demo() {
  static const Manifest manifest = ReadManifest(LIRK_DEMO_MANIFEST);
  return manifest;
}

fs::path Folder(std::size_t component) { return Demo().Sources.at(component).Folder.value(); }

TEST(Demo, FirstFourComponentsHoldTheFilesOfTheirRoles) {
  const SetupData& data = Demo().Data;
  ASSERT_GE(data.Components.size(), 5u);  // the four with roles and plain ones
  EXPECT_TRUE(fs::is_regular_file(Folder(0) / "Bin/LIRK.exe"));
  EXPECT_TRUE(fs::is_regular_file(Folder(1) / "Bin/LIRK.hlp"));
  EXPECT_TRUE(fs::is_regular_file(Folder(3) / "Doc/manual.doc"));
  ASSERT_FALSE(data.Settings.Libraries.empty());
  for (const std::string& library : data.Settings.Libraries)  // loaded from the installed Bin
    EXPECT_TRUE(fs::is_regular_file(Folder(2) / "Bin" / PathFromUtf8(library))) << library;
  ASSERT_FALSE(data.Settings.HelpFiles.empty());
  for (const HelpFile& help : data.Settings.HelpFiles)  // registered under the installed Doc
    EXPECT_TRUE(
        fs::is_regular_file(Folder(3) / "Doc" / PathFromUtf8(help[HelpFileField::File].Text)))
        << help[HelpFileField::File].Text;
  for (const ComponentSource& source : Demo().Sources)
    EXPECT_TRUE(source.Folder && !source.SizeGiven);
  EXPECT_TRUE(Demo().Terms);
}

TEST(Demo, UsesEveryKindOfSettingsEntry) {
  const Settings& s = Demo().Data.Settings;
  const auto hasValueType = [&](auto test) {
    return std::any_of(s.Values.begin(), s.Values.end(),
                       [&](const ValueEntry& v) { return test(v.Type); });
  };
  EXPECT_TRUE(hasValueType([](int type) { return type == kValueString; }));
  EXPECT_TRUE(hasValueType([](int type) { return type == kValueInt; }));
  EXPECT_TRUE(hasValueType([](int type) { return type == kValueFlag; }));
  EXPECT_TRUE(hasValueType([](int type) { return type > kValueFlag; }));
  EXPECT_FALSE(s.PortTypes.empty());
  EXPECT_FALSE(s.Palette.Default.empty());
  EXPECT_FALSE(s.Palette.Entries.empty());
  const auto shortWith = [&](bool parameters) {
    return std::any_of(s.ShortBlocks.begin(), s.ShortBlocks.end(),
                       [&](const ShortBlock& b) { return b.Parameters.empty() != parameters; });
  };
  EXPECT_TRUE(shortWith(true));
  EXPECT_TRUE(shortWith(false));
  const auto fullWith = [&](auto test) {
    return std::any_of(s.FullBlocks.begin(), s.FullBlocks.end(), test);
  };
  EXPECT_TRUE(fullWith([](const FullBlock& b) { return b.Inputs.Count == 0; }));
  EXPECT_TRUE(fullWith([](const FullBlock& b) { return b.Inputs.Count > 0; }));
  EXPECT_TRUE(fullWith([](const FullBlock& b) { return b.Outputs.Count > 0; }));
  EXPECT_TRUE(fullWith([](const FullBlock& b) { return !b.Parameters.empty(); }));
  EXPECT_FALSE(s.Libraries.empty());
  EXPECT_FALSE(s.HelpFiles.empty());
}

// The archives are opened as the installer opens them: by the ANSI names setup.dat gives.
TEST(Demo, BuildsAndItsDumpRebuildsTheSameSetupDat) {
  test_support::ScratchFolder out;
  BuildDistribution(Demo(), out.NativeRoot(), {});

  const std::string bytes = out.Read("setup.dat");
  const ParsedSetupDat parsed = ParseSetupDat(bytes);
  EXPECT_EQ(parsed.TrailingBytes, 0u);
  const Manifest dumped = ParseManifest(PrintManifest(parsed.Data), "dump.toml", out.NativeRoot());
  EXPECT_EQ(WriteSetupDat(dumped.Data), bytes);

  for (const Component& component : parsed.Data.Components) {
    zlb::TZLBArchive archive;
    ASSERT_TRUE(archive.OpenArchive(out.PlatformPath(component.Archive + ".zlb")));
    EXPECT_GT(archive.FileCount(), 0) << component.Archive;
  }
  zlb::TZLBArchive program;
  program.OpenArchive(out.PlatformPath("lirk.zlb"));
  EXPECT_GE(program.IndexOfFile("Bin\\LIRK.exe"), 0);
  EXPECT_TRUE(fs::is_regular_file(out / "setup.txt"));
}

}  // namespace
}  // namespace distkit::test
