#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "DistBuilder.h"
#include "DistText.h"
#include "FileBytes.h"
#include "SetupDatParser.h"
#include "TermsText.h"
#include "TestData.h"
#include "archive/ZLIBArchive.h"

namespace distkit::test {
namespace {

namespace fs = std::filesystem;

// Names of the files directly in a folder, sorted.
std::vector<std::string> FolderListing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(PathText(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

// FilePath + FileName of every entry of an archive, in directory order (ANSI texts).
std::vector<std::string> ArchiveEntries(const fs::path& archive) {
  zlb::TZLBArchive zlb;
  zlb.OpenArchive(archive.string());
  std::vector<std::string> names;
  for (int i = 0; i < zlb.FileCount(); ++i) {
    zlb::TZLBFileRec record;
    zlb.GetFileRec(i, record);
    names.push_back(record.FilePath.Text() + record.FileName.Text());
  }
  return names;
}

class DistBuilderTest : public ::testing::Test {
 protected:
  // A package maker's folder: a manifest, a terms text, two folders to pack, a fake wizard.
  void SetUp() override {
    source_.Write("files/program/Bin/LIRK.exe", "program");
    source_.Write(PathFromUtf8("files/program/" + Utf8("Проекты/Пример.prj")), "example!");
    source_.Write("files/help/Bin/LIRK.hlp", "help");
    source_.Write("terms.txt", Utf8("Условия\nстрока 2\n"));
    source_.Write("setup.exe", "MZ wizard");
  }

  std::string Manifest(const std::string& extra = "") const {
    return Utf8(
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
  EXPECT_EQ(FolderListing(target_.Path()), std::vector<std::string>{"out"});  // no staging left

  const SetupData data = LoadSetupDat(out_ / "setup.dat").Data;
  EXPECT_EQ(data.Modification, 30001);
  ASSERT_EQ(data.Components.size(), 3u);
  EXPECT_EQ(data.Components[0], (Component{"Программа", 1, 7 + 8, "lirk"}));  // the files' total
  EXPECT_EQ(data.Components[1], (Component{"Справка", 0, 77, "help"}));       // as given
  EXPECT_EQ(data.Components[2], (Component{"Отдельно", 1, 5, "extra"}));      // no archive made

  EXPECT_EQ(ReadFileBytes(out_ / "setup.txt"), "Условия\r\nстрока 2\r\n");
  EXPECT_EQ(ReadFileBytes(out_ / "setup.exe"), "MZ wizard");
  EXPECT_EQ(ArchiveEntries(out_ / "lirk.zlb"),
            (std::vector<std::string>{"Bin\\LIRK.exe", "Проекты\\Пример.prj"}));
  EXPECT_EQ(ArchiveEntries(out_ / "help.zlb"), std::vector<std::string>{"Bin\\LIRK.hlp"});
}

TEST_F(DistBuilderTest, ReplacesTheFilesOfAnEarlierBuildAndKeepsOthers) {
  target_.Write("out/setup.dat", "old");
  target_.Write("out/keep.me", "mine");
  Build(Manifest());
  EXPECT_EQ(LoadSetupDat(out_ / "setup.dat").Data.Modification, 30001);
  EXPECT_EQ(ReadFileBytes(out_ / "keep.me"), "mine");
}

TEST_F(DistBuilderTest, WritesNoTermsWhenTheManifestHasNone) {
  Build(Utf8("modification = 1\n[[component]]\nname = \"a\"\narchive = \"a\"\nsize = 1\n"));
  EXPECT_EQ(FolderListing(out_), std::vector<std::string>{"setup.dat"});
}

TEST_F(DistBuilderTest, AFailedBuildLeavesTheOutputFolderAsItWas) {
  const struct {
    const char* name;
    std::function<void(ScratchFolder&)> prepare;
    std::string extra;    // appended to the manifest
    const char* message;  // the start of the error, after the manifest's name
  } cases[] = {
      {"missing folder", nullptr,
       "[[component]]\nname = \"x\"\narchive = \"x\"\nfiles = \"files/none\"\n", ":17: folder '"},
      {"archive used twice", nullptr,
       "[[component]]\nname = \"x\"\narchive = \"LIRK\"\nfiles = \"files/help\"\n",
       ":17: archive 'LIRK' is made by an earlier component already"},
      {"archive with a path", nullptr,
       "[[component]]\nname = \"x\"\narchive = \"../x\"\nfiles = \"files/help\"\n",
       ":17: archive '../x' is not a plain file name"},
      {"terms outside 1251",
       [](ScratchFolder& s) { s.Write("terms.txt", "ok\nnot \xE4\xB8\xAD ok\n"); }, "",
       ":2: terms file '"},
      {"missing terms", [](ScratchFolder& s) { fs::remove(s / "terms.txt"); }, "",
       ":2: terms file '"},
      {"file name outside 1251",
       [](ScratchFolder& s) { s.Write(PathFromUtf8("files/help/\xE4\xB8\xAD.txt"), "x"); }, "",
       ":7: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder source;
    ScratchFolder target;
    source.Write("files/program/Bin/LIRK.exe", "program");
    source.Write("files/help/Bin/LIRK.hlp", "help");
    source.Write("terms.txt", "terms");
    if (c.prepare) c.prepare(source);
    target.Write("out/setup.dat", "before");
    const fs::path manifest = source.Write("dist.toml", Manifest() + c.extra);
    try {
      BuildDistribution(ReadManifest(manifest), target / "out", {});
      ADD_FAILURE() << "built";
    } catch (const EManifestError& e) {
      const std::string expected = PathText(manifest) + c.message;
      EXPECT_EQ(e.Message().rfind(expected, 0), 0u) << e.Message();
    }
    EXPECT_EQ(FolderListing(target / "out"), std::vector<std::string>{"setup.dat"});
    EXPECT_EQ(ReadFileBytes(target / "out/setup.dat"), "before");
    EXPECT_EQ(FolderListing(target.Path()), std::vector<std::string>{"out"});
  }
}

TEST_F(DistBuilderTest, RefusesAMissingWizardBeforeWritingAnything) {
  BuildOptions options;
  options.SetupProgram = source_ / "nowhere/setup.exe";
  EXPECT_THROW(Build(Manifest(), options), platform::Exception);
  EXPECT_FALSE(fs::exists(out_));
}

TEST(TermsText, EndsEveryLineWithCrLfInCodePage1251) {
  const struct {
    std::string utf8;
    std::string ansi;
  } cases[] = {
      {Utf8("Раз\nДва\n"), "Раз\r\nДва\r\n"},
      {Utf8("Раз\r\nДва"), "Раз\r\nДва"},
      {Utf8("Раз\rДва\n\n"), "Раз\r\nДва\r\n\r\n"},
      {"\xEF\xBB\xBF" + Utf8("«Ё» — №"), "«Ё» — №"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TermsToSetupTxt(c.utf8), c.ansi);
}

TEST(TermsText, NamesTheLineOfACharacterOutside1251) {
  try {
    TermsToSetupTxt("one\r\ntwo\nthree \xE4\xB8\xAD\n");
    ADD_FAILURE() << "converted";
  } catch (const ETextConversion& e) {
    EXPECT_EQ(e.Message(), "line 3 holds the character U+4E2D, which code page 1251 cannot hold");
  }
  EXPECT_THROW(TermsToSetupTxt("bad \xC0\x80 bytes"), ETextConversion);
}

}  // namespace
}  // namespace distkit::test
