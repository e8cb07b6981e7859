#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "DistBuilder.h"
#include "DistText.h"
#include "SetupDatParser.h"
#include "TermsText.h"
#include "TestData.h"
#include "support/ArchiveEntries.h"
#include "support/Bytes.h"
#include "support/ExpectError.h"
#include "support/ScratchFolder.h"

namespace distkit::test {
namespace {

namespace fs = std::filesystem;
using namespace test_support;

// Names of the files directly in a folder, sorted.
std::vector<std::string> FolderListing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(PathText(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

class DistBuilderTest : public ::testing::Test {
 protected:
  // A package maker's folder: a manifest, a terms text, two folders to pack, a fake wizard.
  void SetUp() override {
    source_.Write("files/program/Bin/LIRK.exe", "program");
    source_.Write(PathFromUtf8("files/program/" + std::string("Проекты/Пример.prj")), "example!");
    source_.Write("files/help/Bin/LIRK.hlp", "help");
    source_.Write("terms.txt", std::string("Условия\nстрока 2\n"));
    source_.Write("setup.exe", "MZ wizard");
  }

  std::string Manifest(const std::string& extra = "") const {
    return std::string(
               "modification = 30001\n"
               "terms = \"terms.txt\"\n"
               "[[component]]\nname = \"Программа\"\narchive = \"lirk\"\nfiles = "
               "\"files/program\"\n"
               "[[component]]\nname = \"Справка\"\nchecked = false\narchive = \"help\"\nfiles = "
               "\"files/help\"\nsize = 77\n"
               "[[component]]\nname = \"Отдельно\"\narchive = \"extra\"\nsize = 5\n") +
           extra;
  }

  std::vector<BuiltFile> Build(const std::string& manifestText,
                                const BuildOptions& options = {}) const {
    const fs::path manifest = source_.Write("dist.toml", manifestText);
    return BuildDistribution(ReadManifest(manifest), out_, options);
  }

  ScratchFolder source_;
  ScratchFolder target_;
  fs::path out_ = target_ / "out";
};

TEST_F(DistBuilderTest, WritesArchivesSetupDatSetupTxtAndTheWizard) {
  BuildOptions options;
  options.SetupProgram = source_ / "setup.exe";
  const std::vector<BuiltFile> built = Build(Manifest(), options);

  EXPECT_EQ(FolderListing(out_), (std::vector<std::string>{"help.zlb", "lirk.zlb", "setup.dat",
                                                           "setup.exe", "setup.txt"}));
  EXPECT_EQ(built.size(), 5u);
  EXPECT_EQ(FolderListing(target_.NativeRoot()), std::vector<std::string>{"out"});  // no staging

  const SetupData data = LoadSetupDat(out_ / "setup.dat").Data;
  EXPECT_EQ(data.Modification, 30001);
  ASSERT_EQ(data.Components.size(), 3u);
  EXPECT_EQ(data.Components[0], (Component{"Программа", 1, 7 + 8, "lirk"}));  // the files' total
  EXPECT_EQ(data.Components[1], (Component{"Справка", 0, 77, "help"}));       // as given
  EXPECT_EQ(data.Components[2], (Component{"Отдельно", 1, 5, "extra"}));      // no archive made

  EXPECT_EQ(target_.Read("out/setup.txt"), test_support::Cp1251("Условия\r\nстрока 2\r\n"));
  EXPECT_EQ(target_.Read("out/setup.exe"), "MZ wizard");
  EXPECT_EQ(EntryNames(target_.PlatformPath("out\\lirk.zlb")),
            (std::vector<std::string>{"Bin\\LIRK.exe", "Проекты\\Пример.prj"}));
  EXPECT_EQ(EntryNames(target_.PlatformPath("out\\help.zlb")),
            std::vector<std::string>{"Bin\\LIRK.hlp"});
}

TEST_F(DistBuilderTest, ReplacesTheFilesOfAnEarlierBuildAndKeepsOthers) {
  target_.Write("out/setup.dat", "old");
  target_.Write("out/keep.me", "mine");
  Build(Manifest());
  EXPECT_EQ(LoadSetupDat(out_ / "setup.dat").Data.Modification, 30001);
  EXPECT_EQ(target_.Read("out/keep.me"), "mine");
}

TEST_F(DistBuilderTest, WritesNoTermsWhenTheManifestHasNone) {
  Build(std::string("modification = 1\n[[component]]\nname = \"a\"\narchive = \"a\"\nsize = 1\n"));
  EXPECT_EQ(FolderListing(out_), std::vector<std::string>{"setup.dat"});
}

// The error names the manifest and its line, then what is wrong, naming files by their paths.
TEST_F(DistBuilderTest, AFailedBuildLeavesTheOutputFolderAsItWas) {
  const char* const kOutside1251 = "holds the character U+4E2D, which code page 1251 cannot hold";
  const struct {
    const char* Name;
    std::function<void(ScratchFolder&)> Prepare;
    std::string Extra;  // appended to the manifest
    // The error after the manifest's name, given the folder of the manifest.
    std::function<std::string(const fs::path&)> Message;
  } cases[] = {
      {"missing folder", nullptr,
       "[[component]]\nname = \"x\"\narchive = \"x\"\nfiles = \"files/none\"\n",
       [](const fs::path& source) {
         return ":17: folder '" + PathText(source / PathFromUtf8("files/none")) +
                "' does not exist";
       }},
      {"archive used twice", nullptr,
       "[[component]]\nname = \"x\"\narchive = \"LIRK\"\nfiles = \"files/help\"\n",
       [](const fs::path&) {
         return std::string(":17: archive 'LIRK' is made by an earlier component already");
       }},
      {"archive used twice, in Cyrillic letters of the other case", nullptr,
       "[[component]]\nname = \"x\"\narchive = \"архив\"\nfiles = \"files/help\"\n"
       "[[component]]\nname = \"y\"\narchive = \"АРХИВ\"\nfiles = \"files/help\"\n",
       [](const fs::path&) {
         return std::string(":21: archive 'АРХИВ' is made by an earlier component already");
       }},
      {"archive with a path", nullptr,
       "[[component]]\nname = \"x\"\narchive = \"../x\"\nfiles = \"files/help\"\n",
       [](const fs::path&) { return std::string(":17: archive '../x' is not a plain file name"); }},
      {"terms outside 1251",
       [](ScratchFolder& s) { s.Write("terms.txt", "ok\nnot \xE4\xB8\xAD ok\n"); }, "",
       [&](const fs::path& source) {
         return ":2: terms file '" + PathText(source / PathFromUtf8("terms.txt")) + "' line 2 " +
                kOutside1251;
       }},
      {"missing terms", [](ScratchFolder& s) { fs::remove(s / "terms.txt"); }, "",
       [](const fs::path& source) {
         return ":2: terms file '" + PathText(source / PathFromUtf8("terms.txt")) +
                "' does not exist";
       }},
      {"file name outside 1251",
       [](ScratchFolder& s) { s.Write(PathFromUtf8("files/help/\xE4\xB8\xAD.txt"), "x"); }, "",
       [](const fs::path& source) {
         return ":7: Name cannot be written in code page 1251: " +
                PathText(source / PathFromUtf8("files/help") / PathFromUtf8("\xE4\xB8\xAD.txt"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ScratchFolder source;
    ScratchFolder target;
    source.Write("files/program/Bin/LIRK.exe", "program");
    source.Write("files/help/Bin/LIRK.hlp", "help");
    source.Write("terms.txt", "terms");
    if (c.Prepare) c.Prepare(source);
    target.Write("out/setup.dat", "before");
    const fs::path manifest = source.Write("dist.toml", Manifest() + c.Extra);
    ExpectError<EManifestError>(
        [&] { BuildDistribution(ReadManifest(manifest), target / "out", {}); },
        PathText(manifest) + c.Message(manifest.parent_path()));
    EXPECT_EQ(FolderListing(target / "out"), std::vector<std::string>{"setup.dat"});
    EXPECT_EQ(target.Read("out/setup.dat"), "before");
    EXPECT_EQ(FolderListing(target.NativeRoot()), std::vector<std::string>{"out"});
  }
}

TEST_F(DistBuilderTest, RefusesAMissingWizardBeforeWritingAnything) {
  BuildOptions options;
  options.SetupProgram = source_ / "nowhere/setup.exe";
  ExpectError<platform::Exception>(
      [&] { Build(Manifest(), options); },
      "setup program '" + PathText(*options.SetupProgram) + "' does not exist");
  EXPECT_FALSE(fs::exists(out_));
}

// The uninstaller joins the main program's files, last, and counts in its size; the other
// archives stay as they were.
TEST_F(DistBuilderTest, PacksTheUninstallerIntoTheFirstComponentAsBinUnInstalExe) {
  BuildOptions options;
  options.Uninstaller = source_.Write("build/UnInstal.exe", "MZ uninstaller");
  Build(Manifest(), options);

  EXPECT_EQ(
      EntryNames(target_.PlatformPath("out\\lirk.zlb")),
      (std::vector<std::string>{"Bin\\LIRK.exe", "Проекты\\Пример.prj", "Bin\\UnInstal.exe"}));
  EXPECT_EQ(EntryNames(target_.PlatformPath("out\\help.zlb")),
            std::vector<std::string>{"Bin\\LIRK.hlp"});
  EXPECT_EQ(LoadSetupDat(out_ / "setup.dat").Data.Components[0].Size, 7 + 8 + 14);
}

// The place of the uninstaller is checked before anything is written.
TEST_F(DistBuilderTest, RefusesAnUninstallerWithoutAFirstComponentToTakeIt) {
  const fs::path uninstaller = source_.Write("build/UnInstal.exe", "MZ uninstaller");
  const struct {
    const char* Name;
    std::string Manifest;
    std::function<void()> Prepare;
    fs::path Uninstaller;
    bool ManifestLine;  // the error names a line of the manifest
    std::function<std::string(const fs::path& manifest)> Message;
  } cases[] = {
      {"no component", "modification = 1\n", nullptr, uninstaller, false,
       [](const fs::path& manifest) {
         return PathText(manifest) +
                ": the uninstaller goes into the first component, and there is none";
       }},
      {"first component without files",
       "modification = 1\n[[component]]\nname = \"a\"\narchive = \"a\"\nsize = 1\n"
       "[[component]]\nname = \"b\"\narchive = \"b\"\nfiles = \"files/help\"\n",
       nullptr, uninstaller, true,
       [](const fs::path& manifest) {
         return PathText(manifest) +
                ":2: the uninstaller goes into the first component, which names no files to pack";
       }},
      {"first component has one already", Manifest(),
       [&] { source_.Write("files/program/bin/uninstal.EXE", "old"); }, uninstaller, true,
       [](const fs::path& manifest) {
         // Beside "Bin" here; in "Bin" itself where names do not differ by case.
#ifdef _WIN32
         const char* const kFolder = "Bin";
#else
         const char* const kFolder = "bin";
#endif
         return PathText(manifest) + ":3: '" +
                PathText(manifest.parent_path() / PathFromUtf8("files/program") / kFolder /
                         "uninstal.EXE") +
                "' would be replaced by the uninstaller";
       }},
#ifndef _WIN32
      // Windows drops the dot, so a file the case-sensitive system keeps apart would be replaced.
      {"first component has one with a trailing dot", Manifest(),
       [&] { source_.Write("files/program/Bin/UnInstal.exe.", "old"); }, uninstaller, true,
       [](const fs::path& manifest) {
         return PathText(manifest) + ":3: '" +
                PathText(manifest.parent_path() / PathFromUtf8("files/program/Bin/UnInstal.exe.")) +
                "' would be replaced by the uninstaller";
       }},
#endif
      {"missing uninstaller", Manifest(), nullptr, source_ / "nowhere/UnInstal.exe", false,
       [&](const fs::path&) {
         return "uninstaller '" + PathText(source_ / "nowhere/UnInstal.exe") + "' does not exist";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Prepare) c.Prepare();
    const fs::path manifest = source_.Write("dist.toml", c.Manifest);
    BuildOptions options;
    options.Uninstaller = c.Uninstaller;
    const auto build = [&] { BuildDistribution(ReadManifest(manifest), out_, options); };
    if (c.ManifestLine)
      ExpectError<EManifestError>(build, c.Message(manifest));
    else
      ExpectError<platform::Exception>(build, c.Message(manifest));
    EXPECT_FALSE(fs::exists(out_));
  }
}

#ifndef _WIN32
// Files that a case-sensitive file system keeps apart but Windows takes for one (letter case of
// Latin and Cyrillic letters, trailing dots and spaces of a file's or a folder's name) would be
// extracted one over the other: such an archive is not made, and nothing reaches the output.
// (Windows cannot hold such files, so there is nothing to build from there.)
TEST_F(DistBuilderTest, RefusesFilesThatWindowsTakesForOne) {
  const struct {
    const char* Name;
    const char* File;  // added to the program's files (Bin/LIRK.exe, Проекты/Пример.prj)
    const char* Twins;  // the entries reported, as they appear in the error; empty: none
  } cases[] = {
      {"Latin letters of the other case", "bin/lirk.EXE",
       "entries 0 (Bin\\LIRK.exe) and 1 (bin\\lirk.EXE)"},
      {"Cyrillic letters of the other case", "ПРОЕКТЫ/пример.prj",
       "entries 1 (ПРОЕКТЫ\\пример.prj) and 2 (Проекты\\Пример.prj)"},
      {"a trailing dot", "Bin/LIRK.exe.", "entries 0 (Bin\\LIRK.exe) and 1 (Bin\\LIRK.exe.)"},
      {"a folder with a trailing space", "Bin /LIRK.exe",
       "entries 0 (Bin\\LIRK.exe) and 1 (Bin \\LIRK.exe)"},
      {"a name that differs in a sign", "Bin/LIRK_exe", ""},
      {"the same name in another folder", "Doc/LIRK.exe", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    target_.Clear();
    source_.Write(PathFromUtf8(std::string("files/program/") + c.File), "twin");
    const fs::path manifest = source_.Write("dist.toml", Manifest());
    if (*c.Twins) {
      ExpectError<EManifestError>(
          [&] { BuildDistribution(ReadManifest(manifest), out_, {}); },
          PathText(manifest) + ":3: lirk.zlb: " + c.Twins +
              " are one file on Windows, where the later replaces the earlier");
      EXPECT_FALSE(fs::exists(out_));
      EXPECT_EQ(FolderListing(target_.NativeRoot()), std::vector<std::string>{});  // no staging
    } else {
      BuildDistribution(ReadManifest(manifest), out_, {});
      EXPECT_EQ(EntryNames(target_.PlatformPath("out\\lirk.zlb")).size(), 3u);
    }
    fs::remove(source_ / PathFromUtf8(std::string("files/program/") + c.File));
  }
}
#endif

TEST(TermsText, EndsEveryLineWithCrLfInCodePage1251) {
  const struct {
    std::string Utf8;
    std::string Text;  // as setup.txt holds it, in 1251
  } cases[] = {
      {std::string("Раз\nДва\n"), "Раз\r\nДва\r\n"},
      {std::string("Раз\r\nДва"), "Раз\r\nДва"},
      {std::string("Раз\rДва\n\n"), "Раз\r\nДва\r\n\r\n"},
      {"\xEF\xBB\xBF" + std::string("«Ё» — №"), "«Ё» — №"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TermsToSetupTxt(c.Utf8), test_support::Cp1251(c.Text));
}

TEST(TermsText, NamesTheLineOfACharacterOutside1251) {
  ExpectError<ETextConversion>(
      [] { TermsToSetupTxt("one\r\ntwo\nthree \xE4\xB8\xAD\n"); },
      "line 3 holds the character U+4E2D, which code page 1251 cannot hold");
  ExpectError<ETextConversion>([] { TermsToSetupTxt("bad \xC0\x80 bytes"); },
                               "line 1 holds bytes that are not UTF-8");
}

}  // namespace
}  // namespace distkit::test
