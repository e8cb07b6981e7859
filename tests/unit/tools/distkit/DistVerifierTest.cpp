#include <gtest/gtest.h>

#include <functional>

#include "DistBuilder.h"
#include "DistText.h"
#include "DistVerifier.h"
#include "FileBytes.h"
#include "SetupDatParser.h"
#include "SetupDatWriter.h"
#include "TestData.h"
#include "ToolProcess.h"
#include "support/ExpectError.h"
#include "support/ScratchFolder.h"

namespace distkit::test {
namespace {

namespace fs = std::filesystem;
using namespace test_support;

// A small distribution as a package maker builds it: a program with its uninstaller, help, and
// a block-library component carrying the one library the settings list; terms and a wizard.
class DistVerifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_.Write("files/program/Bin/LIRK.exe", std::string(3000, 'p'));
    source_.Write("files/help/Bin/LIRK.hlp", "help");
    source_.Write(PathFromUtf8("files/blocks/Bin/" + std::string("Блоки.dll")), "library");
    source_.Write("terms.txt", std::string("Условия\n"));
    source_.Write("setup.exe", "MZ wizard");
    source_.Write("UnInstal.exe", "MZ uninstaller");
    Build();
  }

  fs::path Manifest(const std::string& libraries = "Блоки.dll") const {
    return source_.Write(
        "dist.toml",
        std::string(
            "modification = 30001\nterms = \"terms.txt\"\nlibraries = [\"" + libraries +
            "\"]\n"
            "[[component]]\nname = \"Программа\"\narchive = \"lirk\"\nfiles = \"files/program\"\n"
            "[[component]]\nname = \"Справка\"\narchive = \"help\"\nfiles = \"files/help\"\n"
            "[[component]]\nname = \"Библиотеки\"\narchive = \"blocks\"\n"
            "files = \"files/blocks\"\n"));
  }

  // The distribution anew in an empty target folder.
  void Build(const std::string& libraries = "Блоки.dll") const {
    target_.Clear();
    BuildOptions options;
    options.SetupProgram = source_ / "setup.exe";
    options.Uninstaller = source_ / "UnInstal.exe";
    BuildDistribution(ReadManifest(Manifest(libraries)), dist_, options);
  }

  ScratchFolder source_{"verify-source"};
  ScratchFolder target_{"verify-target"};
  fs::path dist_ = target_ / "dist";
};

// setup.dat of the distribution in `dist`, rewritten after `change` to its model.
void ChangeSetupDat(const fs::path& dist, const std::function<void(SetupData&)>& change) {
  SetupData data = LoadSetupDat(dist / "setup.dat").Data;
  change(data);
  SaveSetupDat(data, dist / "setup.dat");
}

std::vector<std::string> Texts(const Verification& verification) {
  std::vector<std::string> texts;
  for (const Finding& finding : verification.Findings) texts.push_back(finding.Text);
  return texts;
}

// The byte in the middle of a file, flipped.
void FlipByte(const fs::path& file) {
  std::string bytes = ReadFileBytes(file);
  bytes[bytes.size() / 2] ^= 0x01;
  WriteFileBytes(file, bytes);
}

TEST_F(DistVerifierTest, FindsTheBuiltDistributionSound) {
  const Verification verification = VerifyDistribution(dist_, {});
  EXPECT_EQ(Texts(verification), std::vector<std::string>{});
  EXPECT_EQ(verification.Archives, 3);
  EXPECT_EQ(verification.Entries, 4);  // LIRK.exe, UnInstal.exe, LIRK.hlp, the library
  EXPECT_EQ(verification.Bytes, 3000 + 14 + 4 + 7);
  EXPECT_EQ(verification.Summary(), "sound: 3 archives, 4 entries, 3025 bytes unpacked");
}

// Each damage a distribution meets on its way to a customer, and the line that reports it.
TEST_F(DistVerifierTest, ReportsEachDamageOnALineOfItsOwn) {
  const struct {
    const char* Name;
    std::function<void(const fs::path& dist)> Damage;
    std::string Text;  // the finding's, from its start
    Finding::Kind What = Finding::Kind::Damage;
  } cases[] = {
      {"a flipped byte in an archive", [](const fs::path& dist) { FlipByte(dist / "help.zlb"); },
       "help.zlb: "},
      {"a missing archive", [](const fs::path& dist) { fs::remove(dist / "help.zlb"); },
       "help.zlb: missing"},
      {"a cut setup.dat",
       [](const fs::path& dist) {
         const fs::path setupDat = dist / "setup.dat";
         WriteFileBytes(setupDat, ReadFileBytes(setupDat).substr(0, 70));
       },
       "setup.dat: "},
      {"a missing setup.dat", [](const fs::path& dist) { fs::remove(dist / "setup.dat"); },
       "setup.dat: missing"},
      {"a declared size too small",
       [](const fs::path& dist) {
         ChangeSetupDat(dist, [](SetupData& d) { d.Components[0].Size = 2000; });
       },
       std::string("lirk.zlb: unpacks to 3014 bytes, but setup.dat declares 2000 for component 0 "
                   "(Программа)"),
       Finding::Kind::Misleading},
      {"a listed block library missing from its archive",
       [](const fs::path& dist) {
         ChangeSetupDat(dist, [](SetupData& d) { d.Settings.Libraries.push_back("absent.dll"); });
       },
       "blocks.zlb: holds no Bin\\absent.dll, a block library setup.dat lists",
       Finding::Kind::Misleading},
      {"block libraries listed without a library component",
       [](const fs::path& dist) {
         ChangeSetupDat(dist, [](SetupData& d) { d.Components.resize(2); });
       },
       "setup.dat: block libraries are listed, but there is no block-library component with an "
       "archive to carry them",
       Finding::Kind::Misleading},
      {"the main archive without the uninstaller",
       [](const fs::path& dist) {
         WriteFileBytes(dist / "lirk.zlb", ReadFileBytes(dist / "help.zlb"));
       },
       "lirk.zlb: holds no Bin\\UnInstal.exe, which the uninstall entry points at"},
      {"a missing setup.exe", [](const fs::path& dist) { fs::remove(dist / "setup.exe"); },
       "setup.exe: missing"},
      {"a missing setup.txt", [](const fs::path& dist) { fs::remove(dist / "setup.txt"); },
       "setup.txt: missing"},
      {"a byte 1251 leaves undefined in setup.txt",
       [](const fs::path& dist) { WriteFileBytes(dist / "setup.txt", "ab\x98"); },
       "setup.txt: byte 0x98 at offset 2 is no character of code page 1251"},
      {"a zero byte in setup.txt",
       [](const fs::path& dist) { WriteFileBytes(dist / "setup.txt", std::string("ab\0cd", 5)); },
       "setup.txt: a zero byte at offset 2 ends the text the wizard shows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Build();  // each case damages a fresh build
    c.Damage(dist_);
    const Verification verification = VerifyDistribution(dist_, {});
    ASSERT_EQ(verification.Findings.size(), 1u) << ::testing::PrintToString(Texts(verification));
    EXPECT_EQ(verification.Findings[0].Text.rfind(c.Text, 0), 0u) << verification.Findings[0].Text;
    EXPECT_EQ(verification.Findings[0].What, c.What);
    EXPECT_EQ(verification.Summary(), "1 finding");
  }
}

// A declared size a little below the real one (a package maker's rounding) is no finding.
TEST_F(DistVerifierTest, AcceptsADeclaredSizeNearTheRealOne) {
  ChangeSetupDat(dist_, [](SetupData& d) { d.Components[0].Size = 2800; });  // 3014 unpacked
  EXPECT_TRUE(VerifyDistribution(dist_, {}).Sound());
}

// Each archive's test is shown as it goes: begun with its size, advanced by the bytes of each
// entry tested (one step for each entry here, all smaller than 4096 bytes), ended exactly at
// that size.
TEST_F(DistVerifierTest, ReportsEachArchiveToTheProgress) {
  class Recorder : public ArchiveProgress {
   public:
    void BeginArchive(const std::string& name, std::int64_t bytes) override {
      Events.push_back(name + " " + std::to_string(bytes));
      advanced_ = 0;
      advances_ = 0;
    }
    void Advance(std::int64_t bytes) override {
      advanced_ += bytes;
      ++advances_;
    }
    void EndArchive() override {
      Events.push_back("end at " + std::to_string(advanced_) + " in " +
                       std::to_string(advances_));
    }
    std::vector<std::string> Events;

   private:
    std::int64_t advanced_ = 0;
    int advances_ = 0;
  } recorder;
  VerifyOptions options;
  options.Progress = &recorder;
  EXPECT_TRUE(VerifyDistribution(dist_, options).Sound());
  // lirk.zlb: 3000 bytes of the program and 14 of the uninstaller.
  EXPECT_EQ(recorder.Events,
            (std::vector<std::string>{"lirk.zlb 3014", "end at 3014 in 2", "help.zlb 4",
                                      "end at 4 in 1", "blocks.zlb 7", "end at 7 in 1"}));
}

// The build shows each archive packed, then each checked: the packing counts every byte of the
// archive's files (the uninstaller's in the first), in as many steps as entries.
TEST_F(DistVerifierTest, TheBuildReportsEachArchivePackedAndChecked) {
  class Recorder : public ArchiveProgress {
   public:
    void BeginArchive(const std::string& name, std::int64_t bytes) override {
      Events.push_back(name + " " + std::to_string(bytes));
      advanced_ = 0;
    }
    void Advance(std::int64_t bytes) override { advanced_ += bytes; }
    void EndArchive() override { Events.push_back("end at " + std::to_string(advanced_)); }
    std::vector<std::string> Events;

   private:
    std::int64_t advanced_ = 0;
  } recorder;
  target_.Clear();
  BuildOptions options;
  options.SetupProgram = source_ / "setup.exe";
  options.Uninstaller = source_ / "UnInstal.exe";
  options.Progress = &recorder;
  BuildDistribution(ReadManifest(Manifest()), dist_, options);
  // lirk.zlb: 3000 bytes of the program and 14 of the uninstaller.
  const std::vector<std::string> packed = {"lirk.zlb 3014", "end at 3014", "help.zlb 4",
                                           "end at 4",      "blocks.zlb 7", "end at 7"};
  ASSERT_EQ(recorder.Events.size(), 2 * packed.size()) << ::testing::PrintToString(recorder.Events);
  EXPECT_EQ(std::vector<std::string>(recorder.Events.begin(), recorder.Events.begin() + 6), packed);
  // The check that follows begins each archive with the same size (its steps are the test's).
  for (std::size_t i = 0; i < packed.size(); i += 2)
    EXPECT_EQ(recorder.Events[packed.size() + i], packed[i]);
}

// The build checks what it made before it moves it into place: what the manifest says that the
// files do not bear out is a warning, and the distribution is made.
TEST_F(DistVerifierTest, TheBuildWarnsOfMisleadingFindings) {
  target_.Clear();
  std::vector<std::string> warnings;
  BuildOptions options;
  options.SetupProgram = source_ / "setup.exe";
  options.Warn = [&](const std::string& warning) { warnings.push_back(warning); };
  BuildDistribution(ReadManifest(Manifest("absent.dll")), dist_, options);
  EXPECT_EQ(warnings, std::vector<std::string>{
                          "blocks.zlb: holds no Bin\\absent.dll, a block library setup.dat lists"});
  EXPECT_TRUE(fs::exists(dist_ / "setup.dat"));
}

#ifndef _WIN32
// osslsigncode runs in the Linux build only.
TEST_F(DistVerifierTest, FindsAnUnsignedProgramWhenSignaturesAreAsked) {
  VerifyOptions options;
  options.Signed = true;
  const Verification verification = VerifyDistribution(dist_, options);
  const std::vector<std::string> texts = Texts(verification);
  ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts[0].rfind("setup.exe: not validly signed: ", 0), 0u);
  EXPECT_EQ(texts[1].rfind("lirk.zlb: Bin\\UnInstal.exe: not validly signed: ", 0), 0u);
}

// A certificate of the test's own, made by openssl as a package maker makes a test one.
class SigningFailureTest : public DistVerifierTest {
 protected:
  void MakeCertificate() {
    const fs::path key = source_ / "key.pem";
    const fs::path cert = source_ / "cert.pem";
    ASSERT_EQ(RunTool({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                       PathText(key), "-out", PathText(cert), "-days", "2", "-subj",
                       "/CN=Test Package Maker"})
                  .ExitCode,
              0);
    source_.Write("pass.txt", "test password");
    ASSERT_EQ(RunTool({"openssl", "pkcs12", "-export", "-in", PathText(cert), "-inkey",
                       PathText(key), "-out", PathText(source_ / "cert.p12"), "-passout",
                       "file:" + PathText(source_ / "pass.txt")})
                  .ExitCode,
              0);
  }
};

// A signing that fails stops the build with the tool's message; nothing reaches the output.
TEST_F(SigningFailureTest, StopsTheBuildWithTheToolsMessageAndWritesNothing) {
  MakeCertificate();
  source_.Write("wrong.txt", "another password");
  source_.Write("bad.p12", "no certificate");
  const struct {
    const char* Name;
    const char* Certificate;
    const char* Password;
    const char* Program;  // signed as setup.exe
  } cases[] = {
      {"not a certificate", "bad.p12", "pass.txt", "setup.exe"},
      {"a wrong password", "cert.p12", "wrong.txt", "setup.exe"},
      {"a program that is no PE file", "cert.p12", "pass.txt", "terms.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    BuildOptions options;
    options.SetupProgram = source_ / c.Program;
    options.Signing = SigningOptions{source_ / c.Certificate, source_ / c.Password, {}, false};
    const fs::path out = target_ / "signed";
    const std::optional<platform::Exception> error = ExpectError<platform::Exception>(
        [&] { BuildDistribution(ReadManifest(Manifest()), out, options); },
        StartsWith("signing '" + PathText(source_ / c.Program) + "' failed: "));
    ASSERT_TRUE(error);
    EXPECT_NE(error->Message().find("failed: ") + 8, error->Message().size());  // a message
    EXPECT_FALSE(fs::exists(out));
  }
}
#endif

}  // namespace
}  // namespace distkit::test
