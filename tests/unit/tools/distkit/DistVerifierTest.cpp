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
#include "archive/ZLBWriter.h"
#include "support/Bytes.h"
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

// An entry of an archive a test packs: FilePath, FileName, and its bytes.
struct Entry {
  std::string Path;
  std::string Name;
  std::string Bytes;
};

// Replaces `archive` with one that holds `entries`, in that order, packed by the archive writer
// itself: a build refuses entries that Windows takes for one file.
void PackArchive(const fs::path& archive, const std::vector<Entry>& entries) {
  fs::remove(archive);
  zlb::ArchiveWriter writer(archive, {});
  for (const Entry& entry : entries) writer.AddBytes(entry.Path, entry.Name, entry.Bytes);
  writer.Finish();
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

// Entries that Windows takes for one file are damage, whatever else is right with them: the
// installer extracts the later over the earlier. The finding names both.
TEST_F(DistVerifierTest, ReportsEntriesThatWindowsTakesForOneFile) {
  const std::string program(3000, 'p');
  const std::string uninstaller = "MZ uninstaller";
  const struct {
    const char* Name;
    const char* Archive;
    std::vector<Entry> Entries;
    std::string Text;  // the one finding; empty: none
  } cases[] = {
      {"the uninstaller in Latin letters of the other case",
       "lirk.zlb",
       {{"Bin\\", "LIRK.exe", program},
        {"Bin\\", "UnInstal.exe", uninstaller},
        {"bin\\", "uninstal.exe", uninstaller}},
       "entries 1 (Bin\\UnInstal.exe) and 2 (bin\\uninstal.exe)"},
      {"the uninstaller with a trailing dot, first",
       "lirk.zlb",
       {{"Bin\\", "UnInstal.exe.", uninstaller},
        {"Bin\\", "LIRK.exe", program},
        {"Bin\\", "UnInstal.exe", uninstaller}},
       "entries 0 (Bin\\UnInstal.exe.) and 2 (Bin\\UnInstal.exe)"},
      {"a folder with a trailing space",
       "lirk.zlb",
       {{"Bin\\", "LIRK.exe", program},
        {"Bin\\", "UnInstal.exe", uninstaller},
        {"Bin \\", "UnInstal.exe", uninstaller}},
       "entries 1 (Bin\\UnInstal.exe) and 2 (Bin \\UnInstal.exe)"},
      {"a folder with a leading backslash",
       "lirk.zlb",
       {{"\\Bin\\", "LIRK.exe", program},
        {"Bin\\", "UnInstal.exe", uninstaller},
        {"Bin\\", "LIRK.exe", ""}},
       "entries 0 (\\Bin\\LIRK.exe) and 2 (Bin\\LIRK.exe)"},
      {"a block library in Cyrillic letters of the other case",
       "blocks.zlb",
       {{"Bin\\", "Блоки.dll", "library"}, {"BIN\\", "БЛОКИ.DLL", ""}},
       "entries 0 (Bin\\Блоки.dll) and 1 (BIN\\БЛОКИ.DLL)"},
      {"names that differ in a sign, in another folder",
       "lirk.zlb",
       {{"Bin\\", "LIRK.exe", program},
        {"Bin\\", "UnInstal.exe", uninstaller},
        {"Bin\\", "UnInstal_exe", ""},
        {"Doc\\", "UnInstal.exe", ""}},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Build();
    PackArchive(dist_ / c.Archive, c.Entries);
    const Verification verification = VerifyDistribution(dist_, {});
    if (c.Text.empty()) {
      EXPECT_EQ(Texts(verification), std::vector<std::string>{});
    } else {
      EXPECT_EQ(Texts(verification),
                std::vector<std::string>{std::string(c.Archive) + ": " + c.Text +
                                         " are one file on Windows, where the later replaces "
                                         "the earlier"});
    }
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
class SigningTest : public DistVerifierTest {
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

class SigningFailureTest : public SigningTest {};

// A program osslsigncode signs: the headers of a 32-bit PE file without sections, 512 bytes.
std::string MinimalProgram() {
  std::string bytes(512, '\0');
  bytes[0] = 'M';
  bytes[1] = 'Z';
  PutInt32(bytes, 0x3C, 0x40);        // where the PE header starts
  PutInt32(bytes, 0x40, 0x00004550);  // "PE\0\0"
  PutInt32(bytes, 0x44, 0x014C);      // i386, no sections
  PutInt32(bytes, 0x54, 0x010200E0);  // the optional header's size; an executable for 32 bits
  PutInt32(bytes, 0x58, 0x010B);      // the optional header of PE32
  PutInt32(bytes, 0x78, 0x1000);      // section alignment
  PutInt32(bytes, 0x7C, 0x200);       // file alignment
  PutInt32(bytes, 0x90, 0x1000);      // size of the image
  PutInt32(bytes, 0x94, 0x200);       // size of the headers
  PutInt32(bytes, 0x9C, 2);           // a GUI program
  PutInt32(bytes, 0xB4, 16);          // data directories, the certificates' among them
  return bytes;
}

// The signatures are checked on every entry that Windows extracts to the uninstaller's or a
// block library's place, not only on the one spelled as the settings spell it: a signed program
// with an unsigned twin packed beside it (after it or before) leaves the unsigned one installed
// or loaded, and the twin is found wanting besides.
TEST_F(SigningTest, ChecksEveryEntryThatWindowsPutsInAProgramsPlace) {
  MakeCertificate();
  const std::string program = MinimalProgram();
  source_.Write("setup.exe", program);
  source_.Write("UnInstal.exe", program);
  // The library the settings list as "Блоки.dll", in letters of the other case: Windows loads it.
  fs::remove(source_ / PathFromUtf8("files/blocks/Bin/Блоки.dll"));
  source_.Write(PathFromUtf8("files/blocks/BIN/БЛОКИ.DLL"), program);
  const SigningOptions signing{source_ / "cert.p12", source_ / "pass.txt", {}, true};
  const auto buildSigned = [&] {
    target_.Clear();
    BuildOptions options;
    options.SetupProgram = source_ / "setup.exe";
    options.Uninstaller = source_ / "UnInstal.exe";
    options.Signing = signing;
    BuildDistribution(ReadManifest(Manifest()), dist_, options);
  };
  VerifyOptions verify;
  verify.Signed = true;
  verify.SignedLibraries = true;
  verify.TrustedCertificates = source_ / "cert.pem";
  buildSigned();
  ASSERT_EQ(Texts(VerifyDistribution(dist_, verify)), std::vector<std::string>{});

  const fs::path signedCopy = source_ / "signed/UnInstal.exe";
  fs::create_directories(signedCopy.parent_path());
  SignProgram(source_ / "UnInstal.exe", signedCopy, signing);
  const std::string signedProgram = ReadFileBytes(signedCopy);
  const struct {
    const char* Name;
    const char* Archive;
    std::vector<Entry> Entries;
    std::string Twins;     // as the finding names them
    std::string Unsigned;  // the entry found wanting
  } cases[] = {
      {"an unsigned uninstaller after the signed one",
       "lirk.zlb",
       {{"Bin\\", "LIRK.exe", "p"},
        {"Bin\\", "UnInstal.exe", signedProgram},
        {"bin\\", "uninstal.exe", program}},
       "entries 1 (Bin\\UnInstal.exe) and 2 (bin\\uninstal.exe)",
       "bin\\uninstal.exe"},
      {"an unsigned uninstaller with a trailing dot before the signed one",
       "lirk.zlb",
       {{"Bin\\", "UnInstal.exe.", program}, {"Bin\\", "UnInstal.exe", signedProgram}},
       "entries 0 (Bin\\UnInstal.exe.) and 1 (Bin\\UnInstal.exe)",
       "Bin\\UnInstal.exe."},
      {"an unsigned library after the signed one",
       "blocks.zlb",
       {{"Bin\\", "Блоки.dll", signedProgram}, {"bin \\", "блоки.dll.", program}},
       "entries 0 (Bin\\Блоки.dll) and 1 (bin \\блоки.dll.)",
       "bin \\блоки.dll."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    buildSigned();
    PackArchive(dist_ / c.Archive, c.Entries);
    // The sizes the archives now unpack to are no finding of this test.
    ChangeSetupDat(dist_, [](SetupData& d) {
      for (Component& component : d.Components) component.Size = 1 << 20;
    });
    const std::vector<std::string> texts = Texts(VerifyDistribution(dist_, verify));
    ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0], std::string(c.Archive) + ": " + c.Twins +
                            " are one file on Windows, where the later replaces the earlier");
    const std::string wanting =
        std::string(c.Archive) + ": " + c.Unsigned + ": not validly signed: ";
    EXPECT_EQ(texts[1].rfind(wanting, 0), 0u) << texts[1];
  }
}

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
